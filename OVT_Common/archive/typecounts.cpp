/*
 * Keeps document and study counts in two tables beside the archive's own, so that a list can be
 * counted without going through its documents. Triggers on documents and studies change the rows
 * per study and type; triggers on those rows carry the change on into the rows per patient and
 * type. prepare() describes the tables, their triggers and the filling from existing rows.
 * condition() turns a list's conditions into SQL text for one table, and studyCount() and
 * documentCount() build sums from such texts.
 */
#include "archive/typecounts.h"

#include "archive/querycondition.h"
#include "archive/schematriggers.h"
#include "archive/statementrunner.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

// Fills in the table names and the trigger row: "{row}.id" with "OLD" becomes "OLD.id". Delete
// triggers must pass "OLD", since SQLite has no NEW row there.
QString text(const char* pattern, const char* row = "NEW")
{
    return QString::fromLatin1(pattern)
        .replace(QLatin1String("{studies}"), QLatin1String(archive::TypeCounts::studiesTable))
        .replace(QLatin1String("{patients}"), QLatin1String(archive::TypeCounts::patientsTable))
        .replace(QLatin1String("{row}"), QLatin1String(row));
}

// A document that comes or goes counts in its study's row of its type: a row is made with the first
// document and taken with the last. NULLs are keys like any value (IS).
const char* const documentComes =
    "UPDATE {studies} SET documents = documents + 1 WHERE study_id IS {row}.study_id AND document_type IS "
    "{row}.document_type; INSERT INTO {studies} (study_id, document_type, documents, patient_id, present) SELECT "
    "{row}.study_id, {row}.document_type, 1, (SELECT studies.patient_id FROM studies WHERE studies.id = "
    "{row}.study_id), EXISTS (SELECT 1 FROM studies WHERE studies.id = {row}.study_id) WHERE NOT EXISTS (SELECT 1 "
    "FROM {studies} WHERE study_id IS {row}.study_id AND document_type IS {row}.document_type);";
// The DELETE has to come first. With 1 document the row goes and the UPDATE finds nothing; with 2
// the UPDATE leaves 1. The other way round, 2 would drop to 1 and the row would be deleted with a
// document still to count.
const char* const documentGoes =
    "DELETE FROM {studies} WHERE study_id IS {row}.study_id AND document_type IS {row}.document_type AND documents "
    "<= 1; UPDATE {studies} SET documents = documents - 1 WHERE study_id IS {row}.study_id AND document_type IS "
    "{row}.document_type;";
// A study that comes or goes takes its rows into or out of its patient's counts (documents may name a
// study that is not there).
const char* const studyComes = "UPDATE {studies} SET present = 1, patient_id = {row}.patient_id WHERE study_id = {row}.id;";
// The study's rows stay, because its documents may still be there; they only stop counting for a
// patient. The change of `present` sets off the update trigger on these rows, which takes them out
// of the patient's counts.
const char* const studyGoes = "UPDATE {studies} SET present = 0, patient_id = NULL WHERE study_id = {row}.id AND present;";
// A study's row of a type, while the study is there, is one study and its documents in its patient's
// row of that type; that row goes with its last study.
const char* const studyRowCounts =
    "INSERT INTO {patients} (document_type, patient_id, documents, studies) SELECT {row}.document_type, "
    "{row}.patient_id, 0, 0 WHERE {row}.present AND NOT EXISTS (SELECT 1 FROM {patients} WHERE document_type IS "
    "{row}.document_type AND patient_id IS {row}.patient_id); UPDATE {patients} SET documents = documents + "
    "{row}.documents, studies = studies + 1 WHERE {row}.present AND document_type IS {row}.document_type AND "
    "patient_id IS {row}.patient_id;";
// `present` is tested in the statements too, as the update trigger has no WHEN clause. A patient's
// row with 5 documents in 2 studies becomes 2 in 1 when a study row with 3 leaves, and is deleted
// once the other study leaves.
const char* const studyRowLeaves =
    "UPDATE {patients} SET documents = documents - {row}.documents, studies = studies - 1 WHERE {row}.present AND "
    "document_type IS {row}.document_type AND patient_id IS {row}.patient_id; DELETE FROM {patients} WHERE "
    "{row}.present AND document_type IS {row}.document_type AND patient_id IS {row}.patient_id AND studies <= 0;";

// `when` is still a pattern, which texts() fills in; `body` already holds the final SQL.
struct Trigger
{
    const char* name;
    const char* when; // "AFTER ... ON ..." and its WHEN clause
    QString body;
};

// The triggers on the studies' rows of the counts keep the patients' rows: the fill leaves them out.
QList<Trigger> rowTriggers()
{
    // An update takes the old row out and counts the new one, which covers a change of documents,
    // patient or presence alike. When a study row goes from 3 to 4 documents, a patient's row of
    // 10 documents in 2 studies passes through 7 in 1 and ends at 11 in 2.
    return {
        {"list_type_patients_rows_insert", "AFTER INSERT ON {studies} WHEN NEW.present", text(studyRowCounts)},
        {"list_type_patients_rows_delete", "AFTER DELETE ON {studies} WHEN OLD.present", text(studyRowLeaves, "OLD")},
        {"list_type_patients_rows_update", "AFTER UPDATE ON {studies}",
         text(studyRowLeaves, "OLD") + u' ' + text(studyRowCounts)},
    };
}

QList<Trigger> allTriggers()
{
    // An update is a going of the old key followed by a coming of the new one: a document moved
    // from study 4 to 9 lowers the count of 4 and raises that of 9. IS NOT also sees a change from
    // or to NULL, which <> would miss.
    QList<Trigger> all{
        {"list_type_studies_documents_insert", "AFTER INSERT ON documents", text(documentComes)},
        {"list_type_studies_documents_delete", "AFTER DELETE ON documents", text(documentGoes, "OLD")},
        {"list_type_studies_documents_update",
         "AFTER UPDATE OF study_id, document_type ON documents WHEN OLD.study_id IS NOT NEW.study_id OR "
         "OLD.document_type IS NOT NEW.document_type",
         text(documentGoes, "OLD") + u' ' + text(documentComes)},
        {"list_type_studies_studies_insert", "AFTER INSERT ON studies", text(studyComes)},
        {"list_type_studies_studies_delete", "AFTER DELETE ON studies", text(studyGoes, "OLD")},
        {"list_type_studies_studies_update",
         "AFTER UPDATE OF id, patient_id ON studies WHEN OLD.id IS NOT NEW.id OR OLD.patient_id IS NOT "
         "NEW.patient_id",
         text(studyGoes, "OLD") + u' ' + text(studyComes)},
    };
    all.append(rowTriggers());
    return all;
}

QList<QPair<QString, QString>> texts(const QList<Trigger>& triggers)
{
    QList<QPair<QString, QString>> out;
    for (const Trigger& trigger : triggers) {
        const QString name = QLatin1String(trigger.name);
        // Each body ends with its own semicolon, as SQLite requires before END.
        out.append({name, QLatin1String("CREATE TRIGGER ") + name + u' ' + text(trigger.when) +
                              QLatin1String(" BEGIN ") + trigger.body + QLatin1String(" END")});
    }
    return out;
}

bool run(QSqlDatabase& database, const QString& sql)
{
    QSqlQuery query(database);
    return archive::runStatement(query, QStringLiteral("TypeCounts::prepare"), sql);
}

// The tables read from the rows, the triggers on the studies' rows left out while they are filled.
bool fill(QSqlDatabase& database)
{
    bool ok = true;
    // With these triggers in place, filling the studies' rows would already build the patients'
    // rows, and the last INSERT below would add them a second time.
    for (const Trigger& trigger : rowTriggers())
        ok = ok && run(database, QLatin1String("DROP TRIGGER IF EXISTS ") + QLatin1String(trigger.name));
    // The order matters, since the patients' rows are summed from the studies' rows. The LEFT JOIN
    // keeps documents whose study has no row, with present = 0. Study rows of 3 and 2 documents
    // with one type and patient 7 give that patient 5 documents in 2 studies.
    ok = ok && run(database, text("DELETE FROM {studies}")) && run(database, text("DELETE FROM {patients}")) &&
         run(database, text("INSERT INTO {studies} (study_id, document_type, documents, patient_id, present) SELECT "
                            "counted.study_id, counted.document_type, counted.documents, studies.patient_id, "
                            "studies.id IS NOT NULL FROM (SELECT study_id, document_type, COUNT(*) AS documents FROM "
                            "documents GROUP BY study_id, document_type) AS counted LEFT JOIN studies ON studies.id = "
                            "counted.study_id")) &&
         run(database, text("INSERT INTO {patients} (document_type, patient_id, documents, studies) SELECT "
                            "document_type, patient_id, SUM(documents), COUNT(*) FROM {studies} WHERE present GROUP BY "
                            "document_type, patient_id"));
    // The row triggers come back only after every step has succeeded; present() asks for them by
    // name as well.
    return ok && archive::makeTriggers(database, texts(rowTriggers()), QStringLiteral("TypeCounts::prepare"));
}

bool tablesPresent(QSqlDatabase& database)
{
    return archive::schemaHolds(database, QStringLiteral("table"), {text("{studies}"), text("{patients}")});
}

// A relative range's ends, as the condition builder takes them.
bool validRange(const QueryCondition& c)
{
    // A negative end is open. At least one end must be given, and two given ends must not be
    // reversed: 0 with -1 and 3 with 3 pass, -1 with -1 and 5 with 3 do not.
    return (c.min >= 0 || c.max >= 0) && !(c.min >= 0 && c.max >= 0 && c.max < c.min);
}

} // namespace

namespace archive {

QStringList TypeCounts::triggerNames()
{
    QStringList names;
    for (const Trigger& trigger : allTriggers())
        names.append(QLatin1String(trigger.name));
    return names;
}

bool TypeCounts::present(QSqlDatabase& database)
{
    return tablesPresent(database) && schemaHolds(database, QStringLiteral("trigger"), triggerNames());
}

bool TypeCounts::prepare(QSqlDatabase& database, bool* madeAny)
{
    KeptTables kept;
    kept.where = QStringLiteral("TypeCounts::prepare");
    kept.name = QStringLiteral("type counts of the lists");
    kept.without = QStringLiteral("restricted lists count through their rows");
    // Read before the tables are made, so it tells whether they existed before this call.
    kept.present = tablesPresent(database);
    // The indexes are not unique. One row for a key is kept by the NOT EXISTS tests in the
    // triggers and by GROUP BY in the fill.
    kept.tables = {text("CREATE TABLE IF NOT EXISTS {studies} (study_id INTEGER, document_type TEXT, documents "
                        "INTEGER NOT NULL, patient_id INTEGER, present INTEGER NOT NULL)"),
                   text("CREATE INDEX IF NOT EXISTS {studies}_key ON {studies} (study_id, document_type)"),
                   text("CREATE TABLE IF NOT EXISTS {patients} (document_type TEXT, patient_id INTEGER, documents "
                        "INTEGER NOT NULL, studies INTEGER NOT NULL)"),
                   text("CREATE INDEX IF NOT EXISTS {patients}_key ON {patients} (document_type, patient_id)")};
    kept.triggers = texts(allTriggers());
    kept.fill = [&database] { return fill(database); };
    return prepareKeptTables(database, kept, madeAny);
}

// All or nothing: one condition that does not fit this table gives an empty text, because leaving
// it out would count rows the list does not show.
QString TypeCounts::condition(const QueryTextInput& input, const QString& table, const QStringList& columns)
{
    // An empty `columns` leaves the decision to the input's knownColumn; without that function
    // every column is refused.
    const auto allowed = [&](const QString& column) {
        return columns.isEmpty() ? input.knownColumn && input.knownColumn(table + u'.' + column)
                                 : columns.contains(column);
    };
    static const QStringList comparisons{QStringLiteral("equal"), QStringLiteral("greater"), QStringLiteral("smaller"),
                                         QStringLiteral("like")};
    for (const QVariant& item : input.conditions) {
        const QueryCondition c = QueryCondition::fromVariant(item);
        // Kinds that neither branch names stay refused. The role of a date range carries the table
        // name, so "studies.x" is checked as "x".
        bool taken = false;
        if (c.kind == QueryCondition::Kind::SingleValue)
            taken = c.table == table && allowed(c.column) && comparisons.contains(c.comparison);
        else if (c.kind == QueryCondition::Kind::DateRangeAbsolute ||
                 (c.kind == QueryCondition::Kind::DateRangeRelative && validRange(c)))
            taken = c.role.startsWith(table + u'.') && allowed(c.role.mid(table.size() + 1));
        if (!taken)
            return QString();
    }
    // The same conditions in the same order give the same placeholders; written on the table's row.
    QueryTextInput own;
    own.conditions = input.conditions;
    own.andPolicy = input.andPolicy;
    own.placeholderPrefix = input.placeholderPrefix;
    // The loop above has already checked every column.
    own.knownColumn = [](const QString&) { return true; };
    const QString where = buildQueryText(QString(), own).where;
    static const QLatin1String start(" WHERE ");
    if (!where.startsWith(start))
        return QString();
    // The parentheses keep conditions joined by OR together when countOver() puts an AND next to
    // them.
    return u'(' + where.mid(start.size()) + u')';
}

namespace {

// The counts table takes the alias `documents`, so that a condition on documents.document_type
// fits it unchanged. Both texts must be non-empty conditions, as they are joined by AND. The LEFT
// JOIN keeps counts that have no patient.
QString countOver(const char* value, const QString& patients, const QString& types)
{
    return QLatin1String("SELECT ") + QLatin1String(value) + QLatin1String(" FROM ") +
           QLatin1String(TypeCounts::patientsTable) +
           QLatin1String(" AS documents LEFT JOIN patients ON patients.id = documents.patient_id WHERE ") + types +
           QLatin1String(" AND ") + patients;
}

} // namespace

// Gives -1 when the sum cannot tell the number. One type with 2 and 3 studies gives 5, two types
// give -1, no rows give 0. COUNT(DISTINCT) passes over NULL, so the second test catches rows
// without a type.
QString TypeCounts::studyCount(const QString& patients, const QString& types)
{
    // A study with documents of two of the types would count twice.
    return countOver("CASE WHEN COUNT(*) = 0 THEN 0 WHEN COUNT(DISTINCT documents.document_type) = 1 AND "
                     "COUNT(documents.document_type) = COUNT(*) THEN SUM(documents.studies) ELSE -1 END",
                     patients, types);
}

QString TypeCounts::documentCount(const QString& patients, const QString& types)
{
    // A document has one type, so sums over several types hold: 5 and 4 give 9. SUM over no rows
    // is NULL, which IFNULL turns into 0.
    return countOver("IFNULL(SUM(documents.documents), 0)", patients, types);
}

} // namespace archive
