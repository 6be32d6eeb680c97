/*
 * Generates the SQL that records ids named by child rows but absent from their parent table, and
 * hands it over to be installed. Two link descriptions drive everything: text() puts a link's
 * names into SQL patterns, triggers() builds six triggers per link from them, and prepare()
 * bundles tables, triggers and a refill step for prepareKeptTables. From then on SQLite itself
 * keeps the tables current as rows change.
 */
#include "archive/missinglinks.h"

#include "archive/schematriggers.h"
#include "archive/statementrunner.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// A link of `child`.`column` to the rows of `parent` (by their id), whose missing targets `table`
// keeps in its column `key`.
struct Link
{
    const char* table;
    const char* key;
    const char* child;
    const char* column;
    const char* parent;
};

// The studies table is the parent in the first link and the child in the second, so it carries
// triggers for both.
const Link links[] = {
    {archive::MissingLinks::studiesTable, "study_id", "documents", "study_id", "studies"},
    {archive::MissingLinks::patientsTable, "patient_id", "studies", "patient_id", "patients"},
};

QString text(const char* pattern, const Link& link)
{
    return QString::fromLatin1(pattern)
        .replace(QLatin1String("{table}"), QLatin1String(link.table))
        .replace(QLatin1String("{key}"), QLatin1String(link.key))
        .replace(QLatin1String("{child}"), QLatin1String(link.child))
        .replace(QLatin1String("{column}"), QLatin1String(link.column))
        .replace(QLatin1String("{parent}"), QLatin1String(link.parent));
}

// A child that names a missing row adds it; the last child of a missing row that goes (or moves away)
// takes it; a parent row that comes takes it, one that goes adds it while children name it.
QList<QPair<QString, QString>> triggers()
{
    // Several children may name the same missing id; OR IGNORE keeps the second one from failing
    // on the primary key.
    static const char* const childNames =
        "INSERT OR IGNORE INTO {table} ({key}) SELECT NEW.{column} WHERE NEW.{column} IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM {parent} WHERE {parent}.id = NEW.{column});";
    // Runs after the change, so the child row that left no longer counts and only other children
    // can keep the id listed.
    static const char* const childLeaves =
        "DELETE FROM {table} WHERE {key} = OLD.{column} AND NOT EXISTS (SELECT 1 FROM {child} WHERE "
        "{child}.{column} = OLD.{column});";
    static const char* const parentComes = "DELETE FROM {table} WHERE {key} = NEW.id;";
    // The parent test matters for an update that leaves the id as it was: with 7 set to 7,
    // parentComes deletes 7 and this must not add it back.
    static const char* const parentGoes =
        "INSERT OR IGNORE INTO {table} ({key}) SELECT OLD.id WHERE EXISTS (SELECT 1 FROM {child} WHERE "
        "{child}.{column} = OLD.id) AND NOT EXISTS (SELECT 1 FROM {parent} WHERE {parent}.id = OLD.id);";
    QList<QPair<QString, QString>> all;
    for (const Link& link : links) {
        const auto make = [&](const char* table, const char* event, const char* when, const QString& body) {
            // Starting with the link's own table keeps names distinct where both links watch
            // studies: list_missing_studies_studies_insert and
            // list_missing_patients_studies_insert.
            const QString name = QLatin1String(link.table) + u'_' + QLatin1String(table) + u'_' + QLatin1String(event);
            all.append({name, QLatin1String("CREATE TRIGGER ") + name + QLatin1String(" AFTER ") + text(when, link) +
                                  QLatin1String(" BEGIN ") + body + QLatin1String(" END")});
        };
        make(link.child, "insert", "INSERT ON {child}", text(childNames, link));
        make(link.child, "delete", "DELETE ON {child}", text(childLeaves, link));
        // The old id is released before the new one is recorded, so an unchanged missing id ends
        // up listed either way.
        make(link.child, "update", "UPDATE OF {column} ON {child}",
             text(childLeaves, link) + u' ' + text(childNames, link));
        make(link.parent, "insert", "INSERT ON {parent}", text(parentComes, link));
        make(link.parent, "delete", "DELETE ON {parent}", text(parentGoes, link));
        make(link.parent, "update", "UPDATE OF id ON {parent}", text(parentComes, link) + u' ' + text(parentGoes, link));
    }
    return all;
}

bool run(QSqlDatabase& database, const QString& sql)
{
    QSqlQuery query(database);
    return archive::runStatement(query, QStringLiteral("MissingLinks::prepare"), sql);
}

} // namespace

namespace archive {

QStringList MissingLinks::triggerNames()
{
    // Taken from the same list that prepare() installs, so the names cannot drift from the
    // triggers.
    return archive::triggerNames(triggers());
}

bool MissingLinks::present(QSqlDatabase& database)
{
    return schemaHolds(database, QStringLiteral("table"),
                       {QLatin1String(studiesTable), QLatin1String(patientsTable)});
}

bool MissingLinks::prepare(QSqlDatabase& database, bool* madeAny)
{
    KeptTables kept;
    kept.where = QStringLiteral("MissingLinks::prepare");
    kept.name = QStringLiteral("missing links of the lists");
    kept.without = QStringLiteral("lists sorted by a name look for them in every row");
    // Read before any table is created, so it tells the state the archive came with.
    kept.present = present(database);
    for (const Link& link : links)
        kept.tables.append(text("CREATE TABLE IF NOT EXISTS {table} ({key} INTEGER PRIMARY KEY)", link));
    kept.triggers = triggers();
    kept.fill = [&database] {
        bool ok = true;
        for (const Link& link : links) {
            // Emptying first lets the plain INSERT start clean, and DISTINCT gives one row for an
            // id that many children name. After a failure, ok skips the remaining statements.
            ok = ok && run(database, text("DELETE FROM {table}", link)) &&
                 run(database, text("INSERT INTO {table} ({key}) SELECT DISTINCT {column} FROM {child} WHERE "
                                    "{column} IS NOT NULL AND {column} NOT IN (SELECT id FROM {parent})",
                                    link));
        }
        return ok;
    };
    return prepareKeptTables(database, kept, madeAny);
}

} // namespace archive
