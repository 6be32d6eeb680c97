#include "archive/schematriggers.h"

#include "archive/statementrunner.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace archive {

bool makeTriggers(QSqlDatabase& database, const QList<QPair<QString, QString>>& triggers, const QString& where,
                  bool* made)
{
    if (made)
        *made = false;
    for (const auto& [name, text] : triggers) {
        QSqlQuery kept(database);
        if (!runStatement(kept, where,
                          QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = :name"),
                          {{QStringLiteral(":name"), name}}))
            return false;
        const bool present = kept.next();
        if (present && kept.value(0).toString() == text)
            continue;
        kept.finish();
        QSqlQuery change(database);
        if (present && !runStatement(change, where, QLatin1String("DROP TRIGGER ") + name))
            return false;
        if (!runStatement(change, where, text))
            return false;
        if (made)
            *made = true;
    }
    return true;
}

} // namespace archive
