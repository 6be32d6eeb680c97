/*
 * Keeps per-patient totals and an index of three-letter grams in the archive, and builds from them
 * the SQL that counts a search's hits. The SQL of the tables, triggers and first fill is made from
 * templates with {row}-like marks, and prepare hands it to prepareKeptTables. From then on the
 * triggers maintain the figures as studies and documents change. countStatement picks the text's
 * rarest gram to narrow the codes to read, and returns an empty string where these tables cannot
 * give the count. The grams are cut by the same SQL expression in triggers, fill and search, and
 * the three must stay alike.
 */
#include "archive/searchcounts.h"

#include "archive/schematriggers.h"
#include "archive/statementrunner.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

using archive::SearchCounts;

QString filled(QString text, const char* row, const char* sign = "+")
{
    // {long} is the longest code whose grams all have a position: with 64 positions the last gram
    // starts at letter 64 and ends at 66, so {long} is 66 and a code of 67 letters also gets the
    // empty gram.
    return text.replace(QLatin1String("{row}"), QLatin1String(row))
        .replace(QLatin1String("{sign}"), QLatin1String(sign))
        .replace(QLatin1String("{patients}"), QLatin1String(SearchCounts::patientsTable))
        .replace(QLatin1String("{positions}"), QLatin1String(SearchCounts::positionsTable))
        .replace(QLatin1String("{long}"), QString::number(SearchCounts::positions + 2));
}

// The patient of a document is its study's: a document of a study that is not there counts for none.
QString documentPatient(const char* row, const char* sign)
{
    QString text = QStringLiteral("UPDATE {patients} SET documents = documents {sign} 1 WHERE patient_id = (SELECT "
                                  "patient_id FROM studies WHERE id = {row}.study_id);");
    // Adding needs a row to update, so one with zeros is put in first; OR IGNORE leaves a
    // patient's existing row as it is. Taking away needs none: without a row the UPDATE changes
    // nothing.
    if (QLatin1String(sign) == QLatin1String("+"))
        text.prepend(QStringLiteral("INSERT OR IGNORE INTO {patients} (patient_id, studies, documents) SELECT "
                                    "patient_id, 0, 0 FROM studies WHERE id = {row}.study_id AND patient_id IS NOT "
                                    "NULL; "));
    return filled(text, row, sign);
}

// A study counts for its patient with the documents that name it.
QString studyPatient(const char* row, const char* sign)
{
    // The documents are counted at the moment the trigger runs. A study inserted after documents
    // that already name it therefore brings them along, though documentPatient counted them for
    // none. When a study with 3 documents moves from one patient to another, the first loses 1
    // study and 3 documents and the second gains the same.
    QString text = QStringLiteral("UPDATE {patients} SET studies = studies {sign} 1, documents = documents {sign} "
                                  "(SELECT COUNT(*) FROM documents WHERE documents.study_id = {row}.id) WHERE "
                                  "patient_id = {row}.patient_id;");
    if (QLatin1String(sign) == QLatin1String("+"))
        text.prepend(QStringLiteral("INSERT OR IGNORE INTO {patients} (patient_id, studies, documents) SELECT "
                                    "{row}.patient_id, 0, 0 WHERE {row}.patient_id IS NOT NULL; "));
    return filled(text, row, sign);
}

// The grams of a row's code as SQLite's own lower() and substr() cut them (LIKE folds the same
// letters); a code too long for the positions keeps the empty gram.
QString addGrams(const char* table, const char* row)
{
    // "AB12" gives "ab1" and "b12". A code that repeats a gram, such as "aaaa", would insert the
    // same key twice, hence OR IGNORE. A code below three letters, or a NULL one, gives no rows.
    return filled(QStringLiteral("INSERT OR IGNORE INTO %1 (gram, id) SELECT substr(lower({row}.id_ovt), n, 3), "
                                 "{row}.id FROM {positions} WHERE n <= length({row}.id_ovt) - 2; INSERT OR IGNORE INTO "
                                 "%1 (gram, id) SELECT '', {row}.id WHERE length({row}.id_ovt) > {long};")
                      .arg(QLatin1String(table)),
                  row);
}

QString removeGrams(const char* table, const char* row)
{
    // The grams are worked out again from the old code because the key of the table starts with
    // the gram: each row is found by its key, where the id alone would mean a scan. The empty gram
    // is in the list for codes of any length; deleting it where it is absent does nothing.
    return filled(QStringLiteral("DELETE FROM %1 WHERE id = {row}.id AND gram IN (SELECT substr(lower({row}.id_ovt), "
                                 "n, 3) FROM {positions} WHERE n <= length({row}.id_ovt) - 2 UNION ALL SELECT '');")
                      .arg(QLatin1String(table)),
                  row);
}

// A study that goes takes its documents' counts before they may go with it.
QList<QPair<QString, QString>> triggers()
{
    const char* documentGrams = SearchCounts::documentGramsTable;
    const char* studyGrams = SearchCounts::studyGramsTable;
    QList<QPair<QString, QString>> all;
    const auto make = [&all](const char* name, const char* when, const QString& body) {
        const QString whole = QLatin1String("list_search_") + QLatin1String(name);
        // This text is what makeTriggers compares with the schema. A change to any template or
        // constant that goes into it has the trigger made anew in existing archives at the next
        // prepare, which then also refills the tables.
        all.append({whole, QLatin1String("CREATE TRIGGER ") + whole + u' ' + QLatin1String(when) +
                               QLatin1String(" BEGIN ") + body + QLatin1String(" END")});
    };
    make("documents_insert", "AFTER INSERT ON documents",
         documentPatient("NEW", "+") + u' ' + addGrams(documentGrams, "NEW"));
    make("documents_delete", "AFTER DELETE ON documents",
         documentPatient("OLD", "-") + u' ' + removeGrams(documentGrams, "OLD"));
    // SQLite fires UPDATE OF when the column is named in the SET, even if its value stays the
    // same; the two halves then cancel out. An update that sets both study_id and id_ovt fires
    // this trigger and the next one, each for its own table.
    make("documents_move", "AFTER UPDATE OF study_id ON documents",
         documentPatient("OLD", "-") + u' ' + documentPatient("NEW", "+"));
    make("documents_code", "AFTER UPDATE OF id, id_ovt ON documents",
         removeGrams(documentGrams, "OLD") + u' ' + addGrams(documentGrams, "NEW"));
    make("studies_insert", "AFTER INSERT ON studies", studyPatient("NEW", "+") + u' ' + addGrams(studyGrams, "NEW"));
    // BEFORE, so that the study's documents can still be counted. A document deleted after its
    // study finds no studies row in documents_delete and subtracts nothing, so it is not taken off
    // twice.
    make("studies_delete", "BEFORE DELETE ON studies",
         studyPatient("OLD", "-") + u' ' + removeGrams(studyGrams, "OLD"));
    make("studies_move", "AFTER UPDATE OF id, patient_id ON studies",
         studyPatient("OLD", "-") + u' ' + studyPatient("NEW", "+"));
    make("studies_code", "AFTER UPDATE OF id, id_ovt ON studies",
         removeGrams(studyGrams, "OLD") + u' ' + addGrams(studyGrams, "NEW"));
    return all;
}

// The first value of `sql` on `database` as a whole number, -1 when it cannot be read.
int integer(QSqlDatabase& database, const QString& sql, const archive::Bindings& bindings)
{
    QSqlQuery query(database);
    if (!archive::runStatement(query, QStringLiteral("SearchCounts::countStatement"), sql, bindings) || !query.next())
        return -1;
    bool ok = false;
    const int value = query.value(0).toInt(&ok);
    // Both callers treat -1 as a reason to give up on the fast count, so a failed read is never
    // taken for zero.
    return ok ? value : -1;
}

bool run(QSqlDatabase& database, const QString& sql)
{
    QSqlQuery query(database);
    return archive::runStatement(query, QStringLiteral("SearchCounts::prepare"), sql);
}

QString gramsFill(const char* table, const char* rows)
{
    // CROSS JOIN makes SQLite read the coded rows in the outer loop and the positions in the inner
    // one. The sort hands the rows over in the order of the table's key, so they are added at its
    // end instead of all over the tree. %2 is put in twice, once for the grams and once for the
    // long codes.
    return filled(QStringLiteral("INSERT OR IGNORE INTO %1 (gram, id) SELECT gram, id FROM (SELECT "
                                 "substr(lower(coded.id_ovt), n, 3) AS gram, coded.id AS id FROM %2 AS coded CROSS "
                                 "JOIN {positions} WHERE n <= length(coded.id_ovt) - 2 UNION ALL SELECT '', coded.id "
                                 "FROM %2 AS coded WHERE length(coded.id_ovt) > {long}) ORDER BY gram, id")
                      .arg(QLatin1String(table), QLatin1String(rows)),
                  "");
}

QStringList tableStatements()
{
    // WITHOUT ROWID stores the gram tables in the order of their key, so the ids of one gram lie
    // next to each other and a search reads them as one range.
    return {filled(QStringLiteral("CREATE TABLE IF NOT EXISTS {patients} (patient_id INTEGER PRIMARY KEY, studies "
                                  "INTEGER NOT NULL, documents INTEGER NOT NULL)"),
                   ""),
            filled(QStringLiteral("CREATE TABLE IF NOT EXISTS {positions} (n INTEGER PRIMARY KEY)"), ""),
            QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (gram TEXT NOT NULL, id INTEGER NOT NULL, PRIMARY KEY "
                           "(gram, id)) WITHOUT ROWID")
                .arg(QLatin1String(SearchCounts::documentGramsTable)),
            QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (gram TEXT NOT NULL, id INTEGER NOT NULL, PRIMARY KEY "
                           "(gram, id)) WITHOUT ROWID")
                .arg(QLatin1String(SearchCounts::studyGramsTable))};
}

QStringList fillStatements()
{
    // The order matters. The counts and grams are emptied first, since tables that were there
    // before may hold outdated rows and the plain INSERT of the patients would fail on an existing
    // key. The positions must be filled before the two gram fills, which join them; they are the
    // same numbers each time, so they are kept. A patient with two studies of 2 and 3 documents
    // ends with studies 2 and documents 5.
    return {filled(QStringLiteral("DELETE FROM {patients}"), ""),
            QStringLiteral("DELETE FROM %1").arg(QLatin1String(SearchCounts::documentGramsTable)),
            QStringLiteral("DELETE FROM %1").arg(QLatin1String(SearchCounts::studyGramsTable)),
            filled(QStringLiteral("INSERT OR IGNORE INTO {positions} (n) WITH RECURSIVE counted(n) AS (SELECT 1 "
                                  "UNION ALL SELECT n + 1 FROM counted WHERE n < %1) SELECT n FROM counted")
                       .arg(SearchCounts::positions),
                   ""),
            filled(QStringLiteral("INSERT INTO {patients} (patient_id, studies, documents) SELECT patient_id, "
                                  "COUNT(*), SUM(documents) FROM (SELECT studies.patient_id AS patient_id, (SELECT "
                                  "COUNT(*) FROM documents WHERE documents.study_id = studies.id) AS documents FROM "
                                  "studies WHERE studies.patient_id IS NOT NULL) GROUP BY patient_id"),
                   ""),
            gramsFill(SearchCounts::documentGramsTable, "documents"),
            gramsFill(SearchCounts::studyGramsTable, "studies")};
}

// The gram of `text` that the fewest codes of `tables` hold (with the long codes, which every search
// reads), empty when the text has none or when even that one is held by too many.
QString rarestGram(QSqlDatabase& database, const QString& text, const QStringList& tables)
{
    const QString where = QStringLiteral("SearchCounts::countStatement");
    QSqlQuery grams(database);
    // A text of one or two letters gives no grams, and the function then ends with an empty
    // string. Of a very long text just the first 64 grams are tried, which is enough: any one of
    // them must occur in a code that contains the text, unless that code is kept under the empty
    // gram.
    if (!archive::runStatement(grams, where,
                               QStringLiteral("SELECT DISTINCT substr(lower(:text), n, 3) FROM %1 WHERE n <= "
                                              "length(:text) - 2")
                                   .arg(QLatin1String(SearchCounts::positionsTable)),
                               {{QStringLiteral(":text"), text}}))
        return QString();
    QStringList texts;
    while (grams.next())
        texts.append(grams.value(0).toString());
    QString rarest;
    // Starting one above the limit means a gram held by 2000 rows can still be chosen and one held
    // by 2001 cannot.
    int fewest = SearchCounts::candidateLimit + 1;
    for (const QString& gram : texts) {
        int held = 0;
        for (const QString& table : tables) {
            // The inner LIMIT stops the count at 2001 rows, enough to know that the gram is too
            // common without reading all of its rows. A long code that also holds the gram has two
            // rows and counts twice, so the sum may be higher than the number of codes.
            const int rows = integer(database,
                                     QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE gram IN (:gram, '') "
                                                    "LIMIT %2)")
                                         .arg(table)
                                         .arg(SearchCounts::candidateLimit + 1),
                                     {{QStringLiteral(":gram"), gram}});
            if (rows < 0)
                return QString();
            held += rows;
        }
        if (held < fewest) {
            fewest = held;
            rarest = gram;
        }
    }
    return fewest <= SearchCounts::candidateLimit ? rarest : QString();
}

} // namespace

namespace archive {

QStringList SearchCounts::triggerNames()
{
    // The namespace has to be named: inside the class, the member of the same name hides the free
    // function.
    return archive::triggerNames(triggers());
}

bool SearchCounts::present(QSqlDatabase& database)
{
    return schemaHolds(database, QStringLiteral("table"),
                       {QLatin1String(patientsTable), QLatin1String(positionsTable),
                        QLatin1String(documentGramsTable), QLatin1String(studyGramsTable)});
}

bool SearchCounts::prepare(QSqlDatabase& database, bool* madeAny)
{
    KeptTables kept;
    kept.where = QStringLiteral("SearchCounts::prepare");
    kept.name = QStringLiteral("search counts of the lists");
    kept.without = QStringLiteral("searches count the rows they find");
    // Must be read before prepareKeptTables creates the tables, or they would look as if they had
    // been there all along and an archive with matching triggers would not be filled.
    kept.present = present(database);
    kept.tables = tableStatements();
    kept.triggers = triggers();
    // The reference to `database` is good for this call, which is as long as prepareKeptTables
    // needs the callback.
    kept.fill = [&database] {
        bool ok = true;
        for (const QString& statement : fillStatements())
            ok = ok && run(database, statement);
        return ok;
    };
    return prepareKeptTables(database, kept, madeAny);
}

QString SearchCounts::countStatement(QSqlDatabase& database, List list, const Names& names,
                                     const QString& placeholder, const QString& pattern,
                                     QMap<QString, QVariant>* values)
{
    // "%text%" as the search binds it, the text without LIKE's own wildcards.
    if (pattern.size() < 2 || !pattern.startsWith(u'%') || !pattern.endsWith(u'%'))
        return QString();
    const QString text = pattern.mid(1, pattern.size() - 2);
    // With a wildcard the text need not occur in the code letter by letter: "a_b" matches "axb",
    // which has no gram "a_b", so the gram tables would miss it.
    if (text.contains(u'%') || text.contains(u'_') || !present(database))
        return QString();
    // An operator's name that matches would need the counts per operator as well.
    const int operators = integer(
        database,
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM operators AS searched WHERE %1 LIKE :pattern)")
            .arg(names.operatorName),
        {{QStringLiteral(":pattern"), pattern}});
    // This also stops at -1, when the operators could not be read.
    if (operators != 0)
        return QString();
    // A document is found by its own code or by that of its study, so a gram is weighed by its
    // rows in both tables; for studies their own table is enough.
    const bool documents = list == List::Documents;
    const QStringList tables = documents ? QStringList{QLatin1String(documentGramsTable), QLatin1String(studyGramsTable)}
                                         : QStringList{QLatin1String(studyGramsTable)};
    const QString gram = rarestGram(database, text, tables);
    if (gram.isEmpty())
        return QString();
    const QString gramName = placeholder + QLatin1String("_gram");
    // The name is derived from the caller's: ":search" gives ":search_gram", which the statement
    // below uses and the caller must bind. `values` must not be null once the search gets this
    // far.
    values->insert(gramName, gram);
    // The rows of the patients that match, summed; then the rows whose code matches (among those that
    // hold the gram) and whose patient does not.
    if (documents) {
        // Suppose patients whose name matches have 4 documents in all, and one document of another
        // patient has a matching code: the result is 5. NOT EXISTS keeps a matching code among
        // those 4 from being counted again, and UNION lists a document once if both its own code
        // and its study's hold the gram. The gram merely narrows the rows; the LIKE at the end
        // decides, since a code can hold the gram without the whole text. IFNULL turns the sum
        // over no patients into 0.
        return QStringLiteral(
                   "SELECT IFNULL((SELECT SUM(kept.documents) FROM patients AS searched_patient CROSS JOIN %3 AS kept "
                   "WHERE %4 LIKE %1 AND kept.patient_id = searched_patient.id), 0) + (SELECT COUNT(*) FROM "
                   "documents WHERE documents.id IN (SELECT gram.id FROM %5 AS gram WHERE gram.gram IN (%2, '') "
                   "UNION SELECT coded.id FROM %6 AS gram CROSS JOIN documents AS coded WHERE gram.gram IN (%2, '') "
                   "AND coded.study_id = gram.id) AND NOT EXISTS (SELECT 1 FROM studies AS searched CROSS JOIN "
                   "patients AS searched_patient WHERE searched.id = documents.study_id AND searched_patient.id = "
                   "searched.patient_id AND %4 LIKE %1) AND (documents.id_ovt LIKE %1 OR EXISTS (SELECT 1 FROM "
                   "studies AS searched WHERE searched.id = documents.study_id AND searched.id_ovt LIKE %1)))")
            .arg(placeholder, gramName, QLatin1String(patientsTable), names.patient, QLatin1String(documentGramsTable),
                 QLatin1String(studyGramsTable));
    }
    // The same sum for studies, with one gram table. The arguments go in with a single arg call,
    // so a percent sign inside the name expression is not taken for a marker of its own.
    return QStringLiteral("SELECT IFNULL((SELECT SUM(kept.studies) FROM patients AS searched_patient CROSS JOIN %3 AS "
                          "kept WHERE %4 LIKE %1 AND kept.patient_id = searched_patient.id), 0) + (SELECT COUNT(*) FROM "
                          "studies WHERE studies.id IN (SELECT gram.id FROM %5 AS gram WHERE gram.gram IN (%2, '')) AND "
                          "NOT EXISTS (SELECT 1 FROM patients AS searched_patient WHERE searched_patient.id = "
                          "studies.patient_id AND %4 LIKE %1) AND studies.id_ovt LIKE %1)")
        .arg(placeholder, gramName, QLatin1String(patientsTable), names.patient, QLatin1String(studyGramsTable));
}

} // namespace archive
