#include "archive/listchanges.h"

#include "archive/ovt_storage.h"
#include "archive/schematriggers.h"
#include "archive/statementrunner.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// What a log row says: a document (with its study), a study, a patient, or a table logged only as a
// whole.
enum Kind { DocumentKind = 1, StudyKind = 2, PatientKind = 3, TableKind = 4 };

// A logged table: the kind of its rows, and the logged row and reference as expressions of a row
// ("%1" for NEW or OLD); no row for a table logged as a whole.
struct Logged
{
    const char* table;
    Kind kind;
    const char* row;
    const char* reference;
};

const Logged loggedTables[] = {
    {"documents", DocumentKind, "%1.id", "%1.study_id"},
    {"documents_tags", DocumentKind, "%1.document_id",
     "(SELECT documents.study_id FROM documents WHERE documents.id = %1.document_id)"},
    {"studies", StudyKind, "%1.id", nullptr},
    {"studies_protocols", StudyKind, "%1.study_id", nullptr},
    {"patients", PatientKind, "%1.id", nullptr},
    {"operators", TableKind, nullptr, nullptr},
    {"institutes", TableKind, nullptr, nullptr},
    {"plugins", TableKind, nullptr, nullptr},
    {"tags", TableKind, nullptr, nullptr},
    {"protocols", TableKind, nullptr, nullptr},
};

QString expression(const char* text, const char* row)
{
    return text ? QString::fromLatin1(text).arg(QLatin1String(row)) : QStringLiteral("NULL");
}

QString logRow(const Logged& logged, const char* row)
{
    return QString::number(logged.kind) + QLatin1String(", ") + expression(logged.row, row) + QLatin1String(", ") +
           expression(logged.reference, row);
}

QString triggerName(const Logged& logged, const char* event)
{
    return QLatin1String(archive::ListChangeLog::tableName) + u'_' + QLatin1String(logged.table) + u'_' +
           QLatin1String(event);
}

// The triggers by name, each with its whole text as SQLite keeps it in the schema. An update logs the
// row as it is and, where its row or reference changed, as it was.
QList<QPair<QString, QString>> triggers()
{
    const QString insert = QLatin1String("INSERT INTO ") + QLatin1String(archive::ListChangeLog::tableName) +
                           QLatin1String(" (kind, row_id, ref_id) ");
    QList<QPair<QString, QString>> all;
    for (const Logged& logged : loggedTables) {
        const QString on = QLatin1String(" ON ") + QLatin1String(logged.table) + QLatin1String(" BEGIN ");
        const auto make = [&](const char* event, const char* when, const QString& body) {
            const QString name = triggerName(logged, event);
            all.append({name, QLatin1String("CREATE TRIGGER ") + name + QLatin1String(" AFTER ") +
                                  QLatin1String(when) + on + body + QLatin1String(" END")});
        };
        make("insert", "INSERT", insert + QLatin1String("VALUES (") + logRow(logged, "NEW") + QLatin1String(");"));
        make("delete", "DELETE", insert + QLatin1String("VALUES (") + logRow(logged, "OLD") + QLatin1String(");"));
        QString update = insert + QLatin1String("VALUES (") + logRow(logged, "NEW") + QLatin1String(");");
        if (logged.row) {
            update += u' ' + insert + QLatin1String("SELECT ") + logRow(logged, "OLD") + QLatin1String(" WHERE ") +
                      expression(logged.row, "OLD") + QLatin1String(" IS NOT ") + expression(logged.row, "NEW");
            if (logged.reference)
                update += QLatin1String(" OR ") + expression(logged.reference, "OLD") + QLatin1String(" IS NOT ") +
                          expression(logged.reference, "NEW");
            update += u';';
        }
        make("update", "UPDATE", update);
    }
    return all;
}

bool run(QSqlDatabase& database, const QString& sql, const archive::Bindings& bindings = {})
{
    QSqlQuery query(database);
    return archive::runStatement(query, QStringLiteral("ListChangeLog::prepare"), sql, bindings);
}

} // namespace

namespace archive {

QStringList ListChangeLog::triggerNames()
{
    return archive::triggerNames(triggers());
}

bool ListChangeLog::prepare(QSqlDatabase& database, bool* made)
{
    if (made)
        *made = false;
    if (!database.transaction()) {
        qWarning() << "The list log could not begin its transaction";
        return false;
    }
    // A change gets the number after the last; the last row is never dropped, so no number comes
    // twice. (AUTOINCREMENT would write its counter in every statement that changes a listed row.)
    bool madeTriggers = false;
    const bool ok =
        run(database, QLatin1String("CREATE TABLE IF NOT EXISTS ") + QLatin1String(tableName) +
                          QLatin1String(" (seq INTEGER PRIMARY KEY, kind INTEGER NOT NULL, "
                                        "row_id INTEGER, ref_id INTEGER)")) &&
        makeTriggers(database, triggers(), QStringLiteral("ListChangeLog::prepare"), &madeTriggers) &&
        // No list of this run has read the log yet; the last change stays, so that the log still shows
        // where it goes on.
        run(database, QLatin1String("DELETE FROM ") + QLatin1String(tableName) +
                          QLatin1String(" WHERE seq < (SELECT MAX(seq) FROM ") + QLatin1String(tableName) + u')');
    if (ok && database.commit()) {
        if (made)
            *made = madeTriggers;
        return true;
    }
    database.rollback();
    qWarning() << "The list log could not be made: archive lists count again after every change";
    return false;
}

namespace {

// The number of the last change and of the first one kept, by the same read of the archive; false
// when the log cannot be read.
bool bounds(QSqlDatabase& database, qint64* last, QVariant* first)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const QString table = QLatin1String(ListChangeLog::tableName);
    if (!query.exec(QLatin1String("SELECT (SELECT MAX(seq) FROM ") + table + QLatin1String("), (SELECT MIN(seq) FROM ") +
                    table + u')') ||
        !query.next())
        return false;
    *last = query.value(0).toLongLong();
    *first = query.value(1);
    return true;
}

} // namespace

qint64 ListChangeLog::last(QSqlDatabase& database)
{
    qint64 last = 0;
    QVariant first;
    return bounds(database, &last, &first) ? last : -1;
}

ListChanges ListChangeLog::since(QSqlDatabase& database, qint64 after, int limit)
{
    ListChanges changes;
    qint64 last = 0;
    QVariant first;
    if (after < 0 || !bounds(database, &last, &first) || last < after)
        return changes;
    changes.last = last;
    if (last == after) {
        changes.complete = true;
        return changes;
    }
    // The changes right after `after` must still be there, and no more than asked for.
    if (first.isNull() || first.toLongLong() > after + 1 || last - after > limit)
        return changes;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!archive::runStatement(query, QStringLiteral("ListChangeLog::since"),
                               QLatin1String("SELECT kind, row_id, ref_id FROM ") + QLatin1String(tableName) +
                                   QLatin1String(" WHERE seq > :after AND seq <= :last"),
                               {{QStringLiteral(":after"), after}, {QStringLiteral(":last"), last}}))
        return changes;
    qint64 read = 0;
    while (query.next()) {
        ++read;
        const QVariant row = query.value(1);
        const QVariant reference = query.value(2);
        switch (query.value(0).toInt()) {
        case DocumentKind:
            if (!row.isNull())
                changes.documents.insert(row.toLongLong());
            if (!reference.isNull())
                changes.documentStudies.insert(reference.toLongLong());
            break;
        case StudyKind:
            if (!row.isNull())
                changes.studies.insert(row.toLongLong());
            break;
        case PatientKind:
            if (!row.isNull())
                changes.patients.insert(row.toLongLong());
            break;
        default: return changes; // a table logged as a whole, or a kind of a later build
        }
    }
    // Changes are numbered without gaps: one missing is one this read cannot tell.
    changes.complete = read == last - after;
    return changes;
}

} // namespace archive
