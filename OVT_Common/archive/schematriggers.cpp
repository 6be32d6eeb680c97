/*
 * Brings tables that mirror other rows, and the triggers that maintain them, into a SQLite schema.
 * prepareKeptTables runs the table statements, makeTriggers and the fill callback in one
 * transaction, so a failed step leaves nothing half made. The text a trigger has in sqlite_master
 * decides whether it is kept, and schemaHolds asks the same table which objects exist.
 */
#include "archive/schematriggers.h"

#include "archive/statementrunner.h"

#include <QDebug>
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
        // The whole text is compared, so even one different space has the trigger dropped and made
        // again.
        if (present && kept.value(0).toString() == text)
            continue;
        // Ends the read of sqlite_master before the statements below change the schema on the same
        // connection.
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

QStringList triggerNames(const QList<QPair<QString, QString>>& triggers)
{
    QStringList names;
    for (const auto& trigger : triggers)
        names.append(trigger.first);
    return names;
}

bool schemaHolds(QSqlDatabase& database, const QString& type, const QStringList& names)
{
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery query(database);
    if (!query.prepare(QLatin1String("SELECT COUNT(DISTINCT name) FROM sqlite_master WHERE type = ? AND name IN (") +
                       marks.join(QLatin1String(", ")) + u')'))
        return false;
    query.addBindValue(type);
    for (const QString& name : names)
        query.addBindValue(name);
    // COUNT(DISTINCT name) is held against the length of the list, so `names` must be free of
    // duplicates: a name given twice counts once against two.
    return query.exec() && query.next() && query.value(0).toLongLong() == names.size();
}

bool prepareKeptTables(QSqlDatabase& database, const KeptTables& kept, bool* madeAny)
{
    if (madeAny)
        *madeAny = false;
    if (!database.transaction()) {
        qWarning().noquote() << QStringLiteral("The %1 could not begin their transaction").arg(kept.name);
        return false;
    }
    bool ok = true;
    for (const QString& statement : kept.tables) {
        QSqlQuery query(database);
        ok = ok && runStatement(query, kept.where, statement);
    }
    bool made = false;
    ok = ok && makeTriggers(database, kept.triggers, kept.where, &made);
    made = made || !kept.present;
    // The fill comes after the tables and triggers exist and before the commit, so no other
    // connection sees the tables unfilled.
    if (ok && made)
        ok = kept.fill();
    if (ok && database.commit()) {
        if (madeAny)
            *madeAny = made;
        return true;
    }
    // A commit that failed ends here too, since its transaction may still be open.
    database.rollback();
    qWarning().noquote() << QStringLiteral("The %1 could not be made: %2").arg(kept.name, kept.without);
    return false;
}

} // namespace archive
