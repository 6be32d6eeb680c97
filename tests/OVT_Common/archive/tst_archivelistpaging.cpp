/*
 * Compares the paged study and document lists with plain grouped SQL that serves as the expected
 * result. A ListCase describes a list; makeList() and listRows() read it through the model, while
 * reference() and referenceRows() build and run the grouped statement for the same case. The tests
 * then compare count, values and order, at rest and after writes from the GUI thread, a worker
 * thread, an open transaction or another process. They share one archive, filled by
 * openListFixture() and addGeneratedRows(), so a test that writes has to undo its changes or build
 * the archive again before it ends.
 */
#include "ovt_testmain.h"

#include "archive/filters/listfilters.h"
#include "archive/ovt_storage.h"
#include "archive/querycondition.h"
#include "archive/searchcounts.h"
#include "archive/transactionscope.h"
#include "archivelistfixture.h"
#include "settings/configflags.h"

#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtConcurrent>

#include <optional>

using namespace ovt::test;

namespace {

// The study and document lists as one grouped statement each, the way they were read before they
// were paged: the rows every paged list must show, in the same order, ties broken by row id.
QString patientName()
{
    // A missing or empty last name leaves the first name alone, and a missing first name leaves
    // the comma: patient 11 gives "Last2, first3", patient 12 with an empty last name "first0",
    // patient 14 without a first name "Last5, ", and patient 35 with neither gives NULL.
    // searchesAreCountedAhead() rewrites the "patients." prefix in this text, so the table has to
    // stay spelled out.
    return QStringLiteral("CASE WHEN patients.last_name IS NULL OR patients.last_name = '' THEN patients.first_name "
                          "ELSE patients.last_name || ', ' || IFNULL(patients.first_name, '') END");
}

QString groupedStudies()
{
    // The left joins keep a study whose patient, operator, institute or plug-in is missing.
    // Joining protocols yields a row per link, so study 12, linked to protocols 1 and 2, is two
    // rows until reference() adds the GROUP BY. numdocs and all_protocols are subselects of their
    // own: the join can't multiply the document count, and a condition on the joined protocols
    // can't shorten the full list of names. A study without documents has NULL in numdocs, not 0.
    return QLatin1String("SELECT patients.id_ovt AS patient_id_ovt, ") + patientName() +
           QLatin1String(" AS patient_fullname, patients.sex AS sex, studies.id_ovt AS study_id_ovt, "
                         "(SELECT NULLIF(COUNT(*), 0) FROM documents AS counted WHERE counted.study_id = studies.id) "
                         "AS numdocs, plugins.name AS name, studies.plugin_uuid AS plugin_uuid, "
                         "studies.study_type AS study_type, studies.id AS study_id, "
                         "creators.last_name || ', ' || creators.first_name AS creator_fullname, "
                         "modifiers.last_name || ', ' || modifiers.first_name AS modifier_fullname, "
                         "institutes.name AS institute_name, creators.id AS id, "
                         "institutes.id AS id, studies.creation_date AS study_creation_date, "
                         "studies.modification_date AS study_modification_date, "
                         "GROUP_CONCAT(protocols.id, ',') AS protocol_id, "
                         "GROUP_CONCAT(protocols.name, ',') AS protocol_name, "
                         "(SELECT GROUP_CONCAT(every.name, ',') FROM studies_protocols AS linked "
                         "JOIN protocols AS every ON every.id = linked.protocol_id "
                         "WHERE linked.study_id = studies.id) AS all_protocols "
                         "FROM studies "
                         "LEFT JOIN patients ON patients.id = studies.patient_id "
                         "LEFT JOIN operators AS creators ON creators.id = studies.creator_id "
                         "LEFT JOIN operators AS modifiers ON modifiers.id = studies.last_modifier_id "
                         "LEFT JOIN institutes ON institutes.id = studies.institute_id "
                         "LEFT JOIN plugins ON plugins.uuid = studies.plugin_uuid "
                         "LEFT JOIN studies_protocols ON studies_protocols.study_id = studies.id "
                         "LEFT JOIN protocols ON protocols.id = studies_protocols.protocol_id");
}

QString groupedDocuments()
{
    // tag_id and tag_name come from the joined tags, which a condition can narrow, while all_tags
    // is gathered by a subselect. When USE_CUSTOM_TAGS is off, all_tags holds just the tags with
    // an id below 0, so tag 7 can appear in tag_id and be absent from all_tags. The flag is read
    // at each call. The name is wrapped in IFNULL, so a document without a patient sorts by an
    // empty string, where a study without one sorts by NULL.
    return QLatin1String("SELECT documents.id AS document_id, documents.id_ovt AS document_id_ovt, "
                         "documents.study_id AS sd_studyID, GROUP_CONCAT(tags.id, ',') AS tag_id, "
                         "GROUP_CONCAT(tags.name, ',') AS tag_name, "
                         "(SELECT GROUP_CONCAT(tags.id || '#' || tags.name, ',') FROM documents_tags AS linked "
                         "JOIN tags ON tags.id = linked.tag_id WHERE linked.document_id = documents.id") +
           (ConfigFlags::value(QStringLiteral("USE_CUSTOM_TAGS")).toBool() ? QLatin1String("")
                                                                           : QLatin1String(" AND tags.id < 0 ")) +
           QLatin1String(") AS all_tags, studies.id_ovt AS study_id_ovt, "
                         "studies.study_type AS study_type, patients.id_ovt AS doc_patient_id_ovt, IFNULL(") +
           patientName() +
           QLatin1String(", '') AS doc_patient_fullname, "
                         "creators.last_name || ', ' || creators.first_name AS doc_creator_fullname, "
                         "modifiers.last_name || ', ' || modifiers.first_name AS doc_modifier_fullname, "
                         "documents.creation_date AS doc_creation_date, "
                         "documents.modification_date AS doc_modification_date, "
                         "documents.document_type AS document_type "
                         "FROM documents "
                         "LEFT JOIN operators AS creators ON creators.id = documents.creator_id "
                         "LEFT JOIN operators AS modifiers ON modifiers.id = documents.last_modifier_id "
                         "LEFT JOIN documents_tags ON documents_tags.document_id = documents.id "
                         "LEFT JOIN tags ON tags.id = documents_tags.tag_id "
                         "LEFT JOIN studies ON studies.id = documents.study_id "
                         "LEFT JOIN patients ON patients.id = studies.patient_id");
}

// One list to read: which kind, its conditions and its order. The data rows fill it by position,
// so the order of the fields is part of their meaning; swapping the two trailing flags would still
// compile and quietly change what the rows test. An empty sortColumn leaves the order to the row
// id.
struct ListCase
{
    bool studies = true;
    QVariantList conditions;
    QString sortColumn;
    bool ascending = true;
    bool caseSensitive = true;
};

// A statement with named placeholders and the values to bind to them. The two travel together
// because a restricted statement also carries the placeholders of the statement inside it.
struct Reference
{
    QString sql;
    QMap<QString, QString> values;
};

// The grouped statement of `list`; `inner` restricts it as the lists restrict each other.
Reference reference(const ListCase& list, const QString& prefix, const Reference* inner = nullptr)
{
    QueryTextInput input;
    input.conditions = list.conditions;
    // The two statements of a restricted list are merged into one, with one map of values. They
    // need different prefixes, such as "ref_" and "inner_", or a value of one would replace the
    // other's under the same name.
    input.placeholderPrefix = prefix;
    input.groupingSuffix = list.studies ? QStringLiteral(" GROUP BY studies.id") : QStringLiteral(" GROUP BY documents.id");
    input.sortColumn = list.sortColumn;
    input.sortAscending = list.ascending;
    input.sortCaseSensitive = list.caseSensitive;
    // Accepts whatever column the data rows name, be it an alias such as patient_fullname or a
    // table column such as studies.modification_date.
    input.knownColumn = [](const QString&) { return true; };
    // The text search of each list, as one placeholder repeated: arg() fills every %1, so a single
    // bound pattern is compared with the codes and the names alike. The names are the aliases of
    // the grouped statement, which SQLite accepts in a WHERE clause.
    input.customCondition = [&list](const QString& p) {
        return (list.studies ? QStringLiteral("(study_id_ovt LIKE %1 OR patient_fullname LIKE %1 OR "
                                              "creator_fullname LIKE %1)")
                             : QStringLiteral("(document_id_ovt LIKE %1 OR study_id_ovt LIKE %1 OR "
                                              "doc_patient_fullname LIKE %1 OR doc_creator_fullname LIKE %1)"))
            .arg(p);
    };
    const QueryText built = buildQueryText(list.studies ? groupedStudies() : groupedDocuments(), input);
    Reference out;
    out.values = built.boundValues;
    QString restriction;
    if (inner) {
        // The study id ties the two kinds of list together: studies are kept when a document of
        // the inner statement belongs to them, documents when their study is among the inner rows.
        // So `inner` has to be of the other kind than `list`, since the column it is asked for
        // exists in that kind alone.
        restriction = (list.studies ? QStringLiteral(" AND studies.id IN (SELECT sd_studyID FROM ( %1 ) rs)")
                                    : QStringLiteral(" AND sd_studyID IN (SELECT study_id FROM ( %1 ) rs)"))
                          .arg(inner->sql);
        out.values.insert(inner->values);
    }
    out.sql = replaceInnerClauseMarker(built.text, restriction);
    // Equal sort values need a fixed order, or equal lists could differ by chance. The row id
    // breaks the tie in the direction of the sort: studies 10, 30 and 50 all have the creation
    // date 2024-05-11, so newest first shows 50, 30, 10. With a sort column the built text already
    // ends in its ORDER BY, so the id follows after a comma; without one the whole clause is
    // added, ascending whatever list.ascending says.
    const QString id = list.studies ? QStringLiteral("studies.id") : QStringLiteral("documents.id");
    if (list.sortColumn.isEmpty())
        out.sql += QLatin1String(" ORDER BY ") + id + QLatin1String(" ASC");
    else
        out.sql += QLatin1String(", ") + id + (list.ascending ? QLatin1String(" ASC") : QLatin1String(" DESC"));
    return out;
}

// Runs the grouped statement and returns its rows column by column. A statement that can't be
// prepared or run is reported and gives no rows, the same as one that finds nothing; that is why
// several tests first demand that the expected rows are not empty.
QList<QVariantList> referenceRows(const Reference& ref)
{
    QList<QVariantList> rows;
    QSqlQuery q(*storage::db());
    if (!q.prepare(ref.sql)) {
        storage::queryFailed(QStringLiteral("reference"), q);
        return rows;
    }
    for (auto it = ref.values.cbegin(); it != ref.values.cend(); ++it)
        q.bindValue(it.key(), it.value());
    if (!q.exec()) {
        storage::queryFailed(QStringLiteral("reference"), q);
        return rows;
    }
    while (q.next()) {
        QVariantList row;
        // Values are taken by position because the study statement has two columns named id, which
        // a lookup by name could not tell apart.
        for (int c = 0; c < q.record().count(); ++c)
            row.append(q.value(c));
        rows.append(row);
    }
    return rows;
}

QList<QVariantList> listRows(OVTQueryModel& model)
{
    // The model hands out its rows in pages, so all of them are fetched before rowCount() is used.
    // The tests compare count() separately, which tells the size of the whole list before this
    // loop has run.
    while (model.canFetchMore())
        model.fetchMore();
    QList<QVariantList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row.append(model.data(model.index(r, c)));
        rows.append(row);
    }
    return rows;
}

std::unique_ptr<OVTQueryModel> makeList(const ListCase& list)
{
    std::unique_ptr<OVTQueryModel> model;
    if (list.studies)
        model = std::make_unique<StudyQueryFilter>();
    else
        model = std::make_unique<DocumentQueryFilter>();
    // With the rebuild disconnected, the four setters don't each run a query on a half-configured
    // list; the one refresh() below reads it. The connection is restored before that, because
    // later tests change the sort of a finished list and expect it to rebuild without calling
    // refresh().
    model->disconnectRebuildQuery();
    model->setConditions(list.conditions);
    model->setSortColumn(list.sortColumn);
    model->setSortOrder(list.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    model->setSortCaseSensitive(list.caseSensitive);
    model->connectRebuildQuery();
    model->refresh();
    return model;
}

// Makes a condition map for one column. The same map goes to the model's setConditions() and,
// through reference(), to buildQueryText(), so both sides of a comparison start from the same
// condition. Ids are passed as text, as in "1".
QVariantMap equal(const QString& table, const QString& column, const QString& value)
{
    return {{"data_type", "single_value"}, {"table", table}, {"table_column", column},
            {"comparison_type", "equal"}, {"value", value}};
}

QVariantMap like(const QString& table, const QString& column, const QString& value)
{
    return {{"data_type", "single_value"}, {"table", table}, {"table_column", column},
            {"comparison_type", "like"}, {"value", value}};
}

QVariantMap search(const QString& text)
{
    return {{"data_type", "custom"}, {"pattern", text}};
}

// Several pages of studies and documents with ties in every sort key, NULL names, missing patients,
// operators, institutes, plug-ins and studies, and tags and protocols on some of them.
bool addGeneratedRows()
{
    // Counts i from 10 up to the limit put in for %1: 59 gives 50 patients, 709 gives 700 studies
    // and 1509 gives 1500 documents. Starting at 10 leaves the lower ids to the fixture's own
    // rows.
    const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    const QStringList statements{
        // Rows whose links are gone, as an archive may hold them.
        "PRAGMA foreign_keys = OFF",
        n.arg(59) + "INSERT INTO patients (id, id_ovt, first_name, last_name, sex, birthdate, creation_date, "
                    "modification_date) SELECT i, 'P' || i, CASE WHEN i % 7 = 0 THEN NULL ELSE 'first' || (i % 4) END, "
                    "CASE WHEN i % 5 = 0 THEN NULL WHEN i % 6 = 0 THEN '' ELSE 'Last' || (i % 9) END, "
                    "CASE i % 3 WHEN 0 THEN 'F' WHEN 1 THEN 'M' ELSE 'U' END, '1970-01-01', '2024-01-01', "
                    "'2024-01-01' FROM n",
        n.arg(709) + "INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, patient_id, institute_id, creator_id, "
                     "last_modifier_id, creation_date, modification_date) SELECT i, 'S' || (i % 97), "
                     "CASE WHEN i % 19 = 0 THEN 'gone' ELSE 'car' END, CASE WHEN i % 2 = 0 THEN 'Carotid' ELSE 'FMD' END, "
                     "CASE WHEN i % 13 = 0 THEN NULL WHEN i % 17 = 0 THEN 9999 ELSE 10 + i % 50 END, "
                     "CASE WHEN i % 4 = 0 THEN NULL ELSE 1 END, CASE WHEN i % 11 = 0 THEN NULL ELSE 1 + i % 3 END, "
                     "1 + i % 2, '2024-05-' || printf('%02d', 1 + i % 20), '2024-06-' || printf('%02d', 1 + i % 7) "
                     "FROM n",
        n.arg(709) + "INSERT INTO studies_protocols (study_id, protocol_id) SELECT i, 1 FROM n WHERE i % 3 = 0",
        n.arg(709) + "INSERT INTO studies_protocols (study_id, protocol_id) SELECT i, 2 FROM n WHERE i % 4 = 0",
        n.arg(1509) + "INSERT INTO documents (id, id_ovt, study_id, document_type, creator_id, last_modifier_id, "
                      "creation_date, modification_date) SELECT i, 'D' || (i % 211), "
                      "CASE WHEN i % 97 = 0 THEN 99999 ELSE 10 + i % 700 END, "
                      "CASE i % 3 WHEN 0 THEN 'IMT' WHEN 1 THEN 'Plaque' ELSE 'FMD' END, "
                      "CASE WHEN i % 23 = 0 THEN NULL ELSE 1 + i % 3 END, 1 + i % 2, "
                      "'2024-05-' || printf('%02d', 1 + i % 25), '2024-07-' || printf('%02d', 1 + i % 9) FROM n",
        n.arg(1509) + "INSERT INTO documents_tags (document_id, tag_id) SELECT i, 7 FROM n WHERE i % 5 = 0",
        n.arg(1509) + "INSERT INTO documents_tags (document_id, tag_id) SELECT i, -1 FROM n WHERE i % 3 = 0",
        n.arg(1509) + "INSERT INTO documents_tags (document_id, tag_id) SELECT i, -2 FROM n WHERE i % 7 = 0",
    };
    // Stops at the first statement that fails, since the later ones build on the rows before them;
    // the caller's QVERIFY then ends the test.
    for (const QString& statement : statements) {
        if (!execSql(statement))
            return false;
    }
    return true;
}

// What differs between the search counts the archive keeps and the same counts read from the rows
// (empty when nothing does).
QString keptCountsDiffer()
{
    // Each pair holds a query on a kept table and one that works out the same rows from the
    // archive itself. Patients whose two counts are both 0 are left out of the kept side, because
    // grouping the studies yields no row for them. Grams are the three-letter pieces of a code in
    // lower case: 'S123' gives 's12' and '123'. A code of more than 66 characters has an extra row
    // with an empty gram.
    const QList<QPair<const char*, const char*>> sets{
        {"SELECT patient_id, studies, documents FROM list_search_patients WHERE studies <> 0 OR documents <> 0",
         "SELECT studies.patient_id, COUNT(*), SUM((SELECT COUNT(*) FROM documents WHERE documents.study_id = "
         "studies.id)) FROM studies WHERE studies.patient_id IS NOT NULL GROUP BY studies.patient_id"},
        {"SELECT gram, id FROM list_search_document_grams",
         "SELECT substr(lower(id_ovt), n, 3), id FROM documents CROSS JOIN list_search_positions WHERE n <= "
         "length(id_ovt) - 2 UNION SELECT '', id FROM documents WHERE length(id_ovt) > 66"},
        {"SELECT gram, id FROM list_search_study_grams",
         "SELECT substr(lower(id_ovt), n, 3), id FROM studies CROSS JOIN list_search_positions WHERE n <= "
         "length(id_ovt) - 2 UNION SELECT '', id FROM studies WHERE length(id_ovt) > 66"},
    };
    for (const auto& [kept, counted] : sets) {
        QSqlQuery q(*storage::db());
        // Takes the rows of the first query missing from the second and those of the second
        // missing from the first, and counts both. A patient kept with 14 studies and 30 documents
        // but counted with 31 documents adds 2, one row from each side. Each EXCEPT sits in a
        // SELECT of its own because SQLite would otherwise work through the chain from left to
        // right.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM (SELECT * FROM (%1) EXCEPT SELECT * FROM "
                                           "(%2)) UNION ALL SELECT * FROM (SELECT * FROM (%2) EXCEPT SELECT * FROM (%1)))")
                                .arg(QLatin1String(kept), QLatin1String(counted));
        // A comparison that can't be read is returned as a difference, so a missing table can't
        // pass for agreement.
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("not read: ") + sql;
        if (q.value(0).toInt() != 0)
            return QStringLiteral("%1 rows differ: %2").arg(q.value(0).toInt()).arg(QLatin1String(kept));
    }
    return QString();
}

// Closes the archive and goes through the start on the same file again, keeping its rows.
// openListFixture() would give the fixture's rows instead, which is no use where the start has to
// deal with an archive as it was left.
bool reopenArchive()
{
    closeArchive();
    return storage::initDirectories() && storage::initDatabase();
}

} // namespace

// The declaration lets a ListCase travel through QTest::addColumn() and QFETCH. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace and after the
// complete type.
Q_DECLARE_METATYPE(ListCase)

// The paged lists against the grouped statements they replace: the same count, the same rows with
// the same values, in the same order, across pages.
class TestArchiveListPaging : public QObject
{
    Q_OBJECT

private slots:
    // Built once for the whole class, not per test, so the archive a test leaves behind is the one
    // the next test reads.
    void initTestCase()
    {
        QVERIFY(openListFixture());
        QVERIFY(addGeneratedRows());
    }
    void cleanupTestCase() { closeArchive(); }

    // Qt Test runs these in the order they are declared, and the function ending in _data before
    // the test it names. Since the archive is shared, that order also decides which rows a test
    // finds if one before it failed halfway.
    void listShowsTheGroupedRows_data();
    void listShowsTheGroupedRows();
    void restrictedListsShowTheGroupedRows_data();
    void restrictedListsShowTheGroupedRows();
    void nameSortsFollowRowsThatLoseTheirPatient_data();
    void nameSortsFollowRowsThatLoseTheirPatient();
    void countsFollowEveryChangeOfTheArchive_data();
    void countsFollowEveryChangeOfTheArchive();
    void countsFollowAnotherArchive();
    void listsFollowWritesBetweenRefreshes_data();
    void listsFollowWritesBetweenRefreshes();
    void sortsTakenInTurnFollowWrites();
    void searchesAreCountedAhead_data();
    void searchesAreCountedAhead();
    void searchCountsMadeForAnArchiveWithoutThem();
};

void TestArchiveListPaging::listShowsTheGroupedRows_data()
{
    QTest::addColumn<ListCase>("list");
    // Shortens the rows below: where the last two arguments are left out, the sort is ascending
    // and case matters.
    const auto add = [](const char* name, bool studies, const QVariantList& conditions, const char* sort,
                        bool ascending = true, bool caseSensitive = true) {
        QTest::newRow(name) << ListCase{studies, conditions, QLatin1String(sort), ascending, caseSensitive};
    };
    add("studies, unsorted", true, {}, "");
    add("studies by creation, newest first", true, {}, "study_creation_date", false);
    add("studies by creation", true, {}, "study_creation_date");
    add("studies by modification", true, {}, "study_modification_date", false);
    // The name is NULL for study 26, which has no patient, for study 34, whose patient is missing,
    // and for studies of a patient without any name. SQLite puts NULLs first in ascending order
    // and last in descending order, and the next row asks for the latter.
    add("studies by patient name (NULLs)", true, {}, "patient_fullname");
    add("studies by patient name, descending", true, {}, "patient_fullname", false);
    add("studies by patient name, any case", true, {}, "patient_fullname", true, false);
    add("studies by document count", true, {}, "numdocs", false);
    add("studies by protocols", true, {}, "all_protocols");
    add("studies by creator", true, {}, "creator_fullname", false);
    add("studies by institute", true, {}, "institute_name");
    add("studies by study code", true, {}, "study_id_ovt", false);
    add("studies by type", true, {}, "study_type");
    // Sorts by the column of the table, where the other rows name an alias of the statement.
    add("studies by table column", true, {}, "studies.modification_date");
    add("women's studies", true, {equal("patients", "sex", "F")}, "study_creation_date", false);
    add("one protocol", true, {equal("protocols", "id", "1")}, "study_creation_date", false);
    // Study 12 is linked to both protocols and so matches through two joined rows; it still has to
    // be shown and counted once.
    add("two protocols", true, {equal("protocols", "id", "1"), equal("protocols", "id", "2")}, "patient_fullname");
    add("protocol and sex", true, {equal("protocols", "id", "2"), equal("patients", "sex", "M")}, "");
    add("protocol name like", true, {like("protocols", "name", "B")}, "study_creation_date");
    add("studies searched", true, {search("ast1")}, "study_creation_date", false);
    add("studies searched by operator", true, {search("smith")}, "patient_fullname");
    // What an empty text finds is left to the grouped statement; the test asks that the list
    // agrees with it and that there are rows at all.
    add("studies searched, empty text", true, {search("")}, "study_id_ovt");
    add("studies of one institute", true, {equal("institutes", "id", "1")}, "numdocs");
    add("studies of an operator", true,
        {QVariantMap{{"data_type", "operators"}, {"table_column", "id"}, {"value", "2"}}}, "study_creation_date");
    add("studies created in a range", true,
        {QVariantMap{{"data_type", "date_range_absolute"}, {"table_role", "studies.creation_date"},
                     {"dateFrom", "2024-05-03"}, {"dateTo", "2024-05-09"}}},
        "study_creation_date", false);
    // The value is a list of study ids joined by a comma and a space, the form in which
    // LastImportQueryFilter::getImport() returns them.
    add("last import", true,
        {QVariantMap{{"data_type", "last_import"}, {"value", "12, 15, 600"}}}, "study_creation_date");

    add("documents, unsorted", false, {}, "");
    add("documents by creation, newest first", false, {}, "doc_creation_date", false);
    add("documents by modification", false, {}, "doc_modification_date");
    add("documents by patient name", false, {}, "doc_patient_fullname");
    add("documents by patient name, descending", false, {}, "doc_patient_fullname", false);
    add("documents by creator (NULLs)", false, {}, "doc_creator_fullname", false);
    add("documents by tags", false, {}, "all_tags");
    add("documents by type", false, {}, "document_type", false);
    add("documents by study type", false, {}, "study_type");
    add("documents by study code", false, {}, "study_id_ovt", false);
    add("documents by document code, any case", false, {}, "document_id_ovt", true, false);
    add("one type", false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false);
    // Tag 7 is on the generated documents whose id divides by 5. Its id is above 0, so with
    // USE_CUSTOM_TAGS off it selects rows without appearing in their all_tags.
    add("one tag", false, {equal("tags", "id", "7")}, "doc_creation_date", false);
    add("two tags", false, {equal("tags", "id", "7"), equal("tags", "id", "-2")}, "doc_patient_fullname");
    add("tag and type", false, {equal("tags", "id", "-2"), equal("documents", "document_type", "FMD")}, "");
    add("tag name like", false, {like("tags", "name", "Left")}, "doc_modification_date");
    add("documents searched", false, {search("ast3")}, "doc_creation_date", false);
    add("documents searched by code", false, {search("D1")}, "doc_creator_fullname");
    add("documents searched by operator", false, {search("jones")}, "doc_patient_fullname", false);
    add("documents searched, empty text", false, {search("")}, "document_id_ovt");
    add("documents of one study", false, {equal("documents", "study_id", "15")}, "doc_creation_date", false);
    add("documents of an operator", false,
        {QVariantMap{{"data_type", "operators"}, {"table_column", "id"}, {"value", "1"}}}, "doc_creation_date");
    // Conditions on the tables a list joins, which its count tests on the list's own rows.
    add("documents of women", false, {equal("patients", "sex", "F")}, "doc_creation_date", false);
    add("documents of women by patient name", false, {equal("patients", "sex", "F")}, "doc_patient_fullname");
    add("documents of one kind of study", false, {equal("studies", "study_type", "Carotid")}, "doc_patient_fullname");
    add("documents of a patient's name", false, {like("patients", "last_name", "ast4")}, "doc_creation_date");
    add("documents of the last import", false,
        {QVariantMap{{"data_type", "last_import"}, {"value", "12, 15, 600"}}}, "doc_creation_date");
    // Ages are relative to the day the test runs. The generated patients are all born on
    // 1970-01-01, so they fall inside or outside this range together.
    add("studies of patients aged 50 to 80", true,
        {QVariantMap{{"data_type", "date_range_relative"}, {"table_role", "patients.birthdate"}, {"min", 50},
                     {"max", 80}}},
        "patient_fullname");
    add("studies of an institute's name", true, {like("institutes", "name", "osp")}, "study_creation_date");
}

void TestArchiveListPaging::listShowsTheGroupedRows()
{
    QFETCH(ListCase, list);
    const std::unique_ptr<OVTQueryModel> model = makeList(list);
    const QList<QVariantList> expected = referenceRows(reference(list, QStringLiteral("ref_")));
    // Two empty lists would agree too, so a case that finds nothing counts as a mistake in the
    // case.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(model->count(), expected.size());
    const QList<QVariantList> shown = listRows(*model);
    QCOMPARE(shown.size(), expected.size());
    // Compared row by row so that a failure names the first row that differs. The sizes were found
    // equal just before, which keeps the index valid on both sides.
    for (int r = 0; r < shown.size(); ++r)
        QVERIFY2(shown.at(r) == expected.at(r), qPrintable(QStringLiteral("row %1").arg(r)));
}

void TestArchiveListPaging::restrictedListsShowTheGroupedRows_data()
{
    // `list` is the list that is read and compared; `other` merely restricts it. In each row the
    // two are of different kinds, as reference() needs in order to join them by study id.
    QTest::addColumn<ListCase>("list");
    QTest::addColumn<ListCase>("other");
    QTest::newRow("women's studies with an IMT document")
        << ListCase{true, {equal("patients", "sex", "F")}, "study_creation_date", false, true}
        << ListCase{false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false, true};
    QTest::newRow("tagged documents of protocol B studies")
        << ListCase{false, {equal("tags", "id", "7")}, "doc_patient_fullname", true, true}
        << ListCase{true, {equal("protocols", "id", "2")}, "patient_fullname", true, true};
    QTest::newRow("searched documents of searched studies")
        << ListCase{false, {search("ast2")}, "doc_creation_date", true, true}
        << ListCase{true, {search("first1")}, "", true, true};
    // Restrictions that pass many rows: pages read in their order, each row tested as it comes.
    QTest::newRow("documents of men's studies, newest first")
        << ListCase{false, {}, "doc_creation_date", false, true}
        << ListCase{true, {equal("patients", "sex", "M")}, "study_creation_date", false, true};
    QTest::newRow("plaque documents of men's studies by patient name")
        << ListCase{false, {like("documents", "document_type", "a")}, "doc_patient_fullname", true, true}
        << ListCase{true, {equal("patients", "sex", "M")}, "", true, true};
    QTest::newRow("studies with a plaque document")
        << ListCase{true, {}, "study_modification_date", true, true}
        << ListCase{false, {like("documents", "document_type", "q")}, "doc_creation_date", false, true};
    // Counted from the counts the archive keeps by type and patient.
    QTest::newRow("IMT documents of women's studies")
        << ListCase{false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false, true}
        << ListCase{true, {equal("patients", "sex", "F")}, "study_creation_date", false, true};
    // LIKE ignores the case of ASCII letters, so "m" matches IMT and FMD but not Plaque among the
    // generated types. In the same way "a" and "q" in the rows above single out Plaque.
    QTest::newRow("documents of every study of two types")
        << ListCase{false, {like("documents", "document_type", "m")}, "doc_patient_fullname", true, true}
        << ListCase{true, {}, "", true, true};
    QTest::newRow("studies of women or men with a document of two types")
        << ListCase{true, {equal("patients", "sex", "F"), equal("patients", "sex", "M")}, "patient_fullname", true, true}
        << ListCase{false, {like("documents", "document_type", "m")}, "doc_creation_date", false, true};
}

void TestArchiveListPaging::restrictedListsShowTheGroupedRows()
{
    QFETCH(ListCase, list);
    QFETCH(ListCase, other);
    // The restricting list is made first because the model takes over the statement it last
    // executed. makeList() has already read `list` once without a restriction, so it needs the
    // second refresh() to apply the inner clause.
    const std::unique_ptr<OVTQueryModel> otherModel = makeList(other);
    const std::unique_ptr<OVTQueryModel> model = makeList(list);
    model->setInnerClause(otherModel->getLastExecutedQuery());
    model->refresh();

    ListCase unordered = other;
    // The order of the inner rows has no effect on an IN test, so the sort is dropped. reference()
    // still ends the statement with an ORDER BY on the row id, and chop() cuts the text from the
    // last " ORDER BY " to the end.
    unordered.sortColumn.clear();
    Reference inner = reference(unordered, QStringLiteral("inner_"));
    inner.sql.chop(inner.sql.size() - inner.sql.lastIndexOf(QLatin1String(" ORDER BY ")));
    const QList<QVariantList> expected = referenceRows(reference(list, QStringLiteral("ref_"), &inner));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(model->count(), expected.size());
    QCOMPARE(listRows(*model), expected);
    // The same list counted from the archive's kept counts wherever they tell its count.
    const std::unique_ptr<OVTQueryModel> kept = makeList(list);
    // Set before the refresh() below, since that rebuild is the one whose count should come from
    // the kept counts. Rows and count have to be the same as for the model above, whichever way
    // they were counted.
    kept->setKeptSetRows(-1);
    kept->setInnerClause(otherModel->getLastExecutedQuery());
    kept->refresh();
    QCOMPARE(kept->count(), expected.size());
    QCOMPARE(listRows(*kept), expected);
}

void TestArchiveListPaging::nameSortsFollowRowsThatLoseTheirPatient_data()
{
    // Each list is tried with both ways of changing the archive. `worker` picks the thread that
    // writes, and with it how the change is taken back at the end.
    QTest::addColumn<ListCase>("list");
    QTest::addColumn<bool>("worker");
    for (const bool worker : {false, true}) {
        const QByteArray where = worker ? " (change on a worker thread)" : " (change on the GUI thread)";
        QTest::newRow(("studies by patient name" + where).constData())
            << ListCase{true, {}, "patient_fullname", true, true} << worker;
        QTest::newRow(("studies by patient name, descending" + where).constData())
            << ListCase{true, {}, "patient_fullname", false, true} << worker;
        QTest::newRow(("documents by patient name" + where).constData())
            << ListCase{false, {}, "doc_patient_fullname", true, true} << worker;
        QTest::newRow(("documents by patient name, descending" + where).constData())
            << ListCase{false, {}, "doc_patient_fullname", false, true} << worker;
    }
}

// A list sorted by patient name keeps the rows without a patient apart from the walk through the
// patients; a study that loses its patient, a study that goes and a document added without a study
// show up at their place in the next rebuild, whichever connection changed the archive.
void TestArchiveListPaging::nameSortsFollowRowsThatLoseTheirPatient()
{
    QFETCH(ListCase, list);
    QFETCH(bool, worker);
    const std::unique_ptr<OVTQueryModel> model = makeList(list);
    QCOMPARE(listRows(*model), referenceRows(reference(list, QStringLiteral("ref_"))));

    // One statement for each way a row can end up without a patient or drop out. Study 152, for
    // example, belongs to patient 12 (10 + 152 % 50) and stays behind when that patient goes;
    // study 21 loses its link to patient 31; study 33 disappears itself; document 5000 names study
    // 88888, which doesn't exist.
    const QStringList changes{
        "DELETE FROM patients WHERE id = 12",
        "UPDATE studies SET patient_id = NULL WHERE id = 21",
        "DELETE FROM studies WHERE id = 33",
        "INSERT INTO documents (id, id_ovt, study_id, document_type, creation_date, modification_date) "
        "VALUES (5000, 'D5000', 88888, 'IMT', '2024-05-01', '2024-07-01')",
    };
    // Asks for storage::db() inside the lambda, so the connection is looked up on the thread that
    // runs it. A statement that fails is reported and the others still run; the result tells
    // whether all succeeded.
    const auto change = [&changes] {
        bool ok = true;
        for (const QString& statement : changes) {
            QSqlQuery q(*storage::db());
            if (!q.exec(statement)) {
                storage::queryFailed(QStringLiteral("change"), q);
                ok = false;
            }
        }
        return ok;
    };
    // The GUI thread's change is undone by its rollback, the worker's by hand (its rows as
    // addGeneratedRows wrote them).
    if (!worker) {
        {
            // The scope is never committed, so the end of this block takes the changes back. Until
            // then the list and the grouped statement both read inside the open transaction and
            // have to show its uncommitted rows.
            const storage::TransactionScope undone;
            QVERIFY(change());
            model->refresh();
            const QList<QVariantList> expected = referenceRows(reference(list, QStringLiteral("ref_")));
            QCOMPARE(model->count(), expected.size());
            QCOMPARE(listRows(*model), expected);
        }
        // After the rollback the rows without a patient are those from before the change again.
        model->refresh();
        const QList<QVariantList> expected = referenceRows(reference(list, QStringLiteral("ref_")));
        QCOMPARE(model->count(), expected.size());
        QCOMPARE(listRows(*model), expected);
        return;
    }
    // result() waits for the worker to finish, so the refresh on the GUI thread comes after all
    // four changes. There is no transaction around them to roll back.
    QVERIFY(QtConcurrent::run(change).result());
    model->refresh();
    const QList<QVariantList> expected = referenceRows(reference(list, QStringLiteral("ref_")));
    QCOMPARE(model->count(), expected.size());
    QCOMPARE(listRows(*model), expected);
    // The values repeat what the remainders in addGeneratedRows() give. For study 33 that is
    // patient 10 + 33 = 43, no creator because 33 % 11 is 0, modifier 1 + 33 % 2 = 2, creation day
    // 1 + 33 % 20 = 14 and modification day 1 + 33 % 7 = 6. If those formulas change, these rows
    // have to change with them.
    const QStringList undo{
        "INSERT INTO patients (id, id_ovt, first_name, last_name, sex, birthdate, creation_date, "
        "modification_date) VALUES (12, 'P12', 'first0', '', 'F', '1970-01-01', '2024-01-01', '2024-01-01')",
        "UPDATE studies SET patient_id = 31 WHERE id = 21",
        "INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, patient_id, institute_id, creator_id, "
        "last_modifier_id, creation_date, modification_date) VALUES (33, 'S33', 'car', 'FMD', 43, 1, NULL, 2, "
        "'2024-05-14', '2024-06-06')",
        "DELETE FROM documents WHERE id = 5000",
    };
    for (const QString& statement : undo)
        QVERIFY2(execSql(statement), qPrintable(statement));
    model->refresh();
    QCOMPARE(listRows(*model), referenceRows(reference(list, QStringLiteral("ref_"))));
}

namespace {

enum class ChangeMode { GuiThread, WorkerThread, RolledBack };

// A list, and the list that restricts it (none when its conditions are empty and it has no sort).
struct CountedLists
{
    ListCase list;
    ListCase other;
    // makeLists() and expectedRows() go by this flag alone; while it is false, `other` is neither
    // built nor applied.
    bool restricted = false;
    bool keptCounts = false; // counted from the archive's kept counts, however few its rows
};

// The restricting list is kept beside the restricted one so that a test can refresh it as well. It
// is null where nothing restricts the list.
struct ListPair
{
    std::unique_ptr<OVTQueryModel> other;
    std::unique_ptr<OVTQueryModel> model;
};

// Builds the lists of a data row in the order they depend on each other: the restricting list
// first, then the list itself, then the restriction and the refresh that applies it.
ListPair makeLists(const CountedLists& lists)
{
    ListPair made;
    if (lists.restricted)
        made.other = makeList(lists.other);
    made.model = makeList(lists.list);
    // This takes effect with the refresh() after setInnerClause(). The data rows that ask for kept
    // counts are all restricted, so they all reach that refresh.
    if (lists.keptCounts)
        made.model->setKeptSetRows(-1);
    if (made.other) {
        made.model->setInnerClause(made.other->getLastExecutedQuery());
        made.model->refresh();
    }
    return made;
}

// Builds and runs the grouped statement anew at each call, so it gives the rows as they are at
// that moment. Call it after a change to learn what the list should show, and keep the result from
// before if the two are to be compared.
QList<QVariantList> expectedRows(const CountedLists& lists)
{
    if (!lists.restricted)
        return referenceRows(reference(lists.list, QStringLiteral("ref_")));
    ListCase unordered = lists.other;
    unordered.sortColumn.clear();
    Reference inner = reference(unordered, QStringLiteral("inner_"));
    inner.sql.chop(inner.sql.size() - inner.sql.lastIndexOf(QLatin1String(" ORDER BY ")));
    return referenceRows(reference(lists.list, QStringLiteral("ref_"), &inner));
}

// Half of the IMT documents become another type and two of the three patients named "Last3" another
// name; the undo turns them back.
const QStringList countedChanges{
    "UPDATE documents SET document_type = 'IMTX' WHERE document_type = 'IMT' AND id % 2 = 0",
    "UPDATE patients SET last_name = 'Lzst3' WHERE last_name = 'Last3' AND id < 40",
};
// The undo finds its rows by the replaced values alone, so 'IMTX' and 'Lzst3' must not occur in
// the archive beforehand. The new name also drops out of the search for "ast3", which is how the
// change reaches the searched lists: patients 21 and 39 leave it and 57 stays.
const QStringList countedUndo{
    "UPDATE documents SET document_type = 'IMT' WHERE document_type = 'IMTX'",
    "UPDATE patients SET last_name = 'Last3' WHERE last_name = 'Lzst3'",
};

bool execAll(const QStringList& statements)
{
    bool ok = true;
    // execSql() stands before `ok` so that it runs for each statement even after one failed; the
    // other way round, the short circuit would skip the rest and could leave an undo half done.
    for (const QString& statement : statements)
        ok = execSql(statement) && ok;
    return ok;
}

} // namespace

Q_DECLARE_METATYPE(CountedLists)
Q_DECLARE_METATYPE(ChangeMode)

void TestArchiveListPaging::countsFollowEveryChangeOfTheArchive_data()
{
    QTest::addColumn<CountedLists>("lists");
    QTest::addColumn<ChangeMode>("mode");
    // The braces fill CountedLists in order: the list, the restricting list, whether it restricts,
    // and whether the kept counts are used. The last is false where it is left out.
    const QList<QPair<const char*, CountedLists>> lists{
        {"searched documents", {{false, {search("ast3")}, "doc_creation_date", false, true}, {}, false}},
        {"searched studies", {{true, {search("ast3")}, "patient_fullname", true, true}, {}, false}},
        {"women's studies with an IMT document",
         {{true, {equal("patients", "sex", "F")}, "study_creation_date", false, true},
          {false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false, true},
          true}},
        {"IMT documents of searched studies",
         {{false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false, true},
          {true, {search("ast3")}, "", true, true},
          true}},
        {"IMT documents of women's studies",
         {{false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false, true},
          {true, {equal("patients", "sex", "F")}, "study_creation_date", false, true},
          true}},
        {"IMT documents of women's studies, from the kept counts",
         {{false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false, true},
          {true, {equal("patients", "sex", "F")}, "study_creation_date", false, true},
          true, true}},
        {"women's studies with an IMT document, from the kept counts",
         {{true, {equal("patients", "sex", "F")}, "study_creation_date", false, true},
          {false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false, true},
          true, true}},
    };
    const QList<QPair<const char*, ChangeMode>> modes{{"change on the GUI thread", ChangeMode::GuiThread},
                                                      {"change on a worker thread", ChangeMode::WorkerThread},
                                                      {"change rolled back", ChangeMode::RolledBack}};
    // Each of the 7 lists meets each of the 3 modes, which makes 21 rows.
    for (const auto& list : lists) {
        for (const auto& mode : modes)
            QTest::addRow("%s, %s", list.first, mode.first) << list.second << mode.second;
    }
}

// A list counts its rows again after any change of the archive, whichever connection made it, also
// when a rollback takes it back; until then a rebuild may reuse the count it read.
void TestArchiveListPaging::countsFollowEveryChangeOfTheArchive()
{
    QFETCH(CountedLists, lists);
    QFETCH(ChangeMode, mode);
    const ListPair made = makeLists(lists);
    OVTQueryModel& model = *made.model;
    const QList<QVariantList> before = expectedRows(lists);
    QVERIFY(!before.isEmpty());
    QCOMPARE(model.count(), before.size());
    QCOMPARE(listRows(model), before);
    // Rebuilt with nothing changed, and with only the order changed and changed back.
    model.refresh();
    QCOMPARE(model.count(), before.size());
    // Each call rebuilds the list by itself, because makeList() connected the rebuild. Reversing
    // the order and turning it back must leave count and rows as they were, even if the count is
    // reused in between.
    model.setSortOrder(lists.list.ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
    model.setSortOrder(lists.list.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    QCOMPARE(listRows(model), before);

    // QVERIFY2 returns from the lambda, not from the test. After a failed check the steps that
    // follow still run, among them the undo that the shared archive depends on.
    const auto check = [&](const char* when) {
        model.refresh();
        const QList<QVariantList> expected = expectedRows(lists);
        QVERIFY2(model.count() == expected.size(),
                 qPrintable(QStringLiteral("%1: %2 rows counted, %3 expected")
                                .arg(QLatin1String(when))
                                .arg(model.count())
                                .arg(expected.size())));
        QVERIFY2(listRows(model) == expected, when);
    };
    switch (mode) {
    case ChangeMode::GuiThread:
        QVERIFY(execAll(countedChanges));
        check("after the change");
        // Makes sure that the change moved the count at all. If it didn't, a list that went on
        // showing its old count would pass the check before.
        QVERIFY(expectedRows(lists).size() != before.size());
        QVERIFY(execAll(countedUndo));
        break;
    case ChangeMode::WorkerThread:
        // The worker writes on its own connection, and result() holds the GUI thread until it is
        // done, so the list can't be refreshed halfway through the changes.
        QVERIFY(QtConcurrent::run([] { return execAll(countedChanges); }).result());
        check("after the change");
        QVERIFY(expectedRows(lists).size() != before.size());
        QVERIFY(QtConcurrent::run([] { return execAll(countedUndo); }).result());
        break;
    // The braces bound the life of the transaction scope: it ends without a commit, and so rolls
    // back, before the check after the switch. No undo statements are needed in this mode.
    case ChangeMode::RolledBack: {
        const storage::TransactionScope undone;
        QVERIFY(execAll(countedChanges));
        check("inside the transaction");
        QVERIFY(expectedRows(lists).size() != before.size());
        // Together with the refresh inside check() this rebuilds twice with nothing written in
        // between, still within the transaction, so a count read from uncommitted rows is put to
        // use again.
        model.refresh();
        check("rebuilt again inside the transaction");
    } break;
    }
    check("after the undo");
    QCOMPARE(model.count(), before.size());
}

// The counts a list read stay with the archive they were read from: after the archive is closed and
// another opened, the same statement counts the other archive's rows, even where the other archive's
// connection made as many changes as the first one's.
void TestArchiveListPaging::countsFollowAnotherArchive()
{
    // Both archives start from the same rows and then run one UPDATE over the same documents,
    // those with an even id, among them 750 generated ones. The first gives them codes that "ast3"
    // finds, such as 'Past310'; the second writes each code back unchanged. So the number of
    // changes is equal while the rows found differ.
    const auto openWith = [](const QString& change) {
        closeArchive();
        return openListFixture() && addGeneratedRows() && execSql(change);
    };
    const CountedLists lists{{false, {search("ast3")}, "doc_creation_date", false, true}, {}, false};
    QVERIFY(openWith(QStringLiteral("UPDATE documents SET id_ovt = 'Past3' || id WHERE id % 2 = 0")));
    ListPair made = makeLists(lists);
    const QList<QVariantList> before = expectedRows(lists);
    QCOMPARE(made.model->count(), before.size());
    QVERIFY(openWith(QStringLiteral("UPDATE documents SET id_ovt = id_ovt WHERE id % 2 = 0")));
    // The model was made on the first archive and is kept across the close. Its statement is the
    // same as before, so the archive behind it is all that tells the two counts apart.
    made.model->refresh();
    const QList<QVariantList> expected = expectedRows(lists);
    // Were the sizes equal, a count carried over from the first archive would go unnoticed.
    QVERIFY(expected.size() != before.size());
    QCOMPARE(made.model->count(), expected.size());
    QCOMPARE(listRows(*made.model), expected);
    // The archive the other tests read.
    made = ListPair();
    closeArchive();
    QVERIFY(openListFixture());
    QVERIFY(addGeneratedRows());
}

namespace {

// Who writes between two refreshes. GuiTransaction runs its statements like GuiThread, but inside
// one transaction that stays open over all the groups until the test commits it.
enum class Writer { GuiThread, WorkerThread, GuiTransaction, OtherProcess };

// Writes of every kind the lists follow, each group read by the lists before the next: rows that
// come, go, move into and out of searches, filters and the other list's rows, and rows that lose or
// find their patient or study. Patients 21, 39 and 57 are named "Last3" (what "ast3" finds).
const QList<QPair<const char*, QStringList>> writesBetweenRefreshes{
    {"a document that the search finds added",
     {"INSERT INTO documents (id, id_ovt, study_id, document_type, creator_id, creation_date, modification_date) "
      "VALUES (3000, 'Xast3', 15, 'IMT', 1, '2024-05-03', '2024-07-03')"}},
    {"a document without its study added",
     {"INSERT INTO documents (id, id_ovt, study_id, document_type, creation_date, modification_date) "
      "VALUES (3001, 'D3001', 77777, 'IMT', '2024-05-04', '2024-07-04')"}},
    {"a document removed", {"DELETE FROM documents WHERE id = 20"}},
    {"documents of another type", {"UPDATE documents SET document_type = 'Plaque' WHERE id IN (30, 33, 3000)"}},
    {"a document moved to a study of a patient the search finds",
     {"UPDATE documents SET study_id = 21 WHERE id = 41"}},
    {"patients renamed into and out of the search",
     {"UPDATE patients SET last_name = 'Last3' WHERE id = 11", "UPDATE patients SET last_name = 'Lzst3' WHERE id = 21"}},
    {"studies that change or lose their patient",
     {"UPDATE studies SET patient_id = 39 WHERE id = 100", "UPDATE studies SET patient_id = NULL WHERE id = 101"}},
    {"a study removed, its documents left", {"DELETE FROM studies WHERE id = 60"}},
    {"a patient removed", {"DELETE FROM patients WHERE id = 40"}},
    {"patients' sex changed", {"UPDATE patients SET sex = 'F' WHERE id = 11", "UPDATE patients SET sex = 'M' WHERE id = 12"}},
    {"a study of a patient not there yet, with a document",
     {"INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, patient_id, institute_id, creator_id, "
      "last_modifier_id, creation_date, modification_date) VALUES (800, 'Sast3', 'car', 'FMD', 70, 1, 2, 2, "
      "'2024-05-09', '2024-06-09')",
      "INSERT INTO documents (id, id_ovt, study_id, document_type, creator_id, creation_date, modification_date) "
      "VALUES (3002, 'D3002', 800, 'IMT', 2, '2024-05-09', '2024-07-09')"}},
    {"the patients arrive",
     {"INSERT INTO patients (id, id_ovt, first_name, last_name, sex, birthdate, creation_date, modification_date) "
      "VALUES (70, 'P70', 'first1', 'Last3', 'F', '1970-01-01', '2024-01-01', '2024-01-01')",
      "INSERT INTO patients (id, id_ovt, first_name, last_name, sex, birthdate, creation_date, modification_date) "
      "VALUES (40, 'P40', 'first0', 'Last4', 'M', '1970-01-01', '2024-01-01', '2024-01-01')"}},
    {"tags linked and unlinked",
     {"INSERT INTO documents_tags (document_id, tag_id) VALUES (52, 7), (3001, 7)",
      "DELETE FROM documents_tags WHERE document_id IN (55, 60)"}},
    {"protocols linked and unlinked",
     {"INSERT INTO studies_protocols (study_id, protocol_id) VALUES (11, 2), (800, 2)",
      "DELETE FROM studies_protocols WHERE study_id IN (12, 16)"}},
    {"a study renumbered, its documents left", {"UPDATE studies SET id = 5000 WHERE id = 61"}},
    {"the study of the documents left arrives",
     {"INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, patient_id, institute_id, creator_id, "
      "last_modifier_id, creation_date, modification_date) VALUES (61, 'S61', 'car', 'Carotid', 57, 1, 1, 1, "
      "'2024-05-11', '2024-06-11')"}},
    {"a tag renamed", {"UPDATE tags SET name = 'Seven' WHERE id = 7"}},
    // Rows dated into and out of the first page of the lists newest first, and rows written after it.
    {"rows dated into the first page",
     {"UPDATE documents SET creation_date = '2024-05-30' WHERE id = 13",
      "UPDATE studies SET creation_date = '2024-05-30' WHERE id = 15"}},
    {"rows dated out of the first page",
     {"UPDATE documents SET creation_date = '2024-04-01' WHERE id = 24",
      "UPDATE studies SET creation_date = '2024-04-01' WHERE id = 19"}},
    {"rows saved after the first page",
     {"UPDATE documents SET notes = 'saved', modification_date = '2024-07-30' WHERE id = 26",
      "UPDATE studies SET modification_date = '2024-06-30' WHERE id = 20"}},
    {"a patient renamed into the first names", {"UPDATE patients SET last_name = NULL, first_name = NULL WHERE id = 22"}},
    {"codes changed into and out of the searches",
     {"UPDATE documents SET id_ovt = 'Dast3' WHERE id = 44", "UPDATE documents SET id_ovt = 'D12' WHERE id = 45",
      "UPDATE documents SET id_ovt = 'X' WHERE id IN (12, 123)", "UPDATE studies SET id_ovt = 'S12x' WHERE id = 14",
      "UPDATE studies SET id_ovt = 'Sast3' WHERE id = 30", "UPDATE studies SET id_ovt = 'S9' WHERE id = 109",
      "UPDATE documents SET id_ovt = 'DÄst3' WHERE id = 47"}},
    {"codes longer than their grams reach",
     {"UPDATE documents SET id_ovt = 'D12' || printf('%070d', 0) || 'ast3' WHERE id = 46",
      "UPDATE studies SET id_ovt = printf('%070d', 0) || 'S12' WHERE id = 31"}},
    {"a study removed with its documents",
     {"DELETE FROM documents WHERE study_id = 39", "DELETE FROM studies WHERE id = 39"}},
    {"an operator renamed into the search", {"UPDATE operators SET last_name = 'Opast3' WHERE id = 2"}},
    // More changes than the lists follow one by one: they count again.
    {"every document saved three times",
     {"UPDATE documents SET notes = 'one'", "UPDATE documents SET notes = 'two'",
      "UPDATE documents SET notes = 'three', document_type = 'IMT' WHERE id % 10 = 1"}},
    {"one document saved", {"UPDATE documents SET document_type = 'FMD' WHERE id = 3001"}},
};

// Another process on the archive file, as another instance of the program would write into it: each
// group of statements is written when write() returns.
class OtherProcess
{
public:
    // The helper gets the archive path as its argument and the key as the first line of its input.
    // Its error output goes straight to the test's own, which leaves standard output free for the
    // replies that write() reads. A helper that doesn't start raises nothing here; write() then
    // finds it not running and returns false.
    OtherProcess()
    {
        m_writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_writer.start(QStringLiteral(ARCHIVE_WRITER), {storage::databasePath()});
        if (m_writer.waitForStarted(60000))
            m_writer.write(storage::archiveKey().toUtf8() + '\n');
    }
    // Closing the write channel gives the helper the end of its input, on which it can finish. If
    // it hasn't after 60 seconds it is killed, and the second wait collects the ended process
    // before the QProcess is destroyed.
    ~OtherProcess()
    {
        m_writer.closeWriteChannel();
        if (!m_writer.waitForFinished(60000))
            m_writer.kill();
        m_writer.waitForFinished(60000);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // Sends a group of statements and waits for the answer, so a true result means that the helper
    // has reported the group as written. A helper that is not running, a wait that fails or
    // another reply gives false.
    bool write(const QStringList& statements)
    {
        if (m_writer.state() != QProcess::Running)
            return false;
        // One statement goes on each line and an empty line closes the group, so a statement must
        // not contain a line break itself.
        m_writer.write(statements.join(u'\n').toUtf8() + "\n\n");
        // Data may arrive in pieces, so the loop waits until a whole line is there. The limit of
        // 120 seconds applies to each wait, not to the sum of them.
        while (!m_writer.canReadLine()) {
            if (!m_writer.waitForReadyRead(120000))
                return false;
        }
        return m_writer.readLine().trimmed() == "written";
    }

private:
    QProcess m_writer;
};

// Runs one group of statements as the chosen writer and returns once it is done, so the caller can
// refresh at once. `other` is needed for OtherProcess alone and may be null otherwise. For
// GuiTransaction the caller has to have opened the transaction already.
bool writeOn(Writer writer, const QStringList& statements, OtherProcess* other)
{
    if (writer == Writer::WorkerThread)
        return QtConcurrent::run([statements] { return execAll(statements); }).result();
    if (writer == Writer::OtherProcess)
        return other && other->write(statements);
    return execAll(statements);
}

} // namespace

Q_DECLARE_METATYPE(Writer)

void TestArchiveListPaging::listsFollowWritesBetweenRefreshes_data()
{
    QTest::addColumn<CountedLists>("lists");
    QTest::addColumn<Writer>("writer");
    // Some lists start with little or nothing to show: no generated name or code holds "Äst", and
    // document 47 gets such a code late in the writes. The test compares with the grouped
    // statement and does not demand rows, so a list that fills from empty is covered too.
    const QList<QPair<const char*, CountedLists>> lists{
        {"searched documents", {{false, {search("ast3")}, "doc_creation_date", false, true}, {}, false}},
        {"searched studies by patient name", {{true, {search("ast3")}, "patient_fullname", true, true}, {}, false}},
        {"documents searched by code", {{false, {search("D12")}, "doc_creation_date", false, true}, {}, false}},
        {"studies searched by code", {{true, {search("S12")}, "study_creation_date", false, true}, {}, false}},
        {"documents searched by a letter beyond ASCII",
         {{false, {search("Äst")}, "doc_creation_date", false, true}, {}, false}},
        {"documents searched by a piece of a name", {{false, {search("ast")}, "doc_patient_fullname", true, true}, {}, false}},
        {"IMT documents by patient name",
         {{false, {equal("documents", "document_type", "IMT")}, "doc_patient_fullname", true, true}, {}, false}},
        {"documents by patient name", {{false, {}, "doc_patient_fullname", true, true}, {}, false}},
        {"studies by patient name, descending", {{true, {}, "patient_fullname", false, true}, {}, false}},
        {"tagged documents", {{false, {equal("tags", "id", "7")}, "doc_modification_date", true, true}, {}, false}},
        {"studies of a protocol", {{true, {equal("protocols", "id", "2")}, "study_creation_date", false, true}, {}, false}},
        {"documents of women", {{false, {equal("patients", "sex", "F")}, "doc_creation_date", false, true}, {}, false}},
        {"women's studies with an IMT document",
         {{true, {equal("patients", "sex", "F")}, "study_creation_date", false, true},
          {false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false, true},
          true}},
        {"IMT documents of searched studies",
         {{false, {equal("documents", "document_type", "IMT")}, "doc_patient_fullname", true, true},
          {true, {search("ast3")}, "", true, true},
          true}},
        {"IMT documents of women's studies",
         {{false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false, true},
          {true, {equal("patients", "sex", "F")}, "study_creation_date", false, true},
          true}},
        {"women's studies with an IMT document, from the kept counts",
         {{true, {equal("patients", "sex", "F")}, "study_creation_date", false, true},
          {false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false, true},
          true, true}},
        {"IMT documents of women's studies, from the kept counts",
         {{false, {equal("documents", "document_type", "IMT")}, "doc_creation_date", false, true},
          {true, {equal("patients", "sex", "F")}, "study_creation_date", false, true},
          true, true}},
        {"women's studies with a document of two types, from the kept counts",
         {{true, {equal("patients", "sex", "F")}, "patient_fullname", true, true},
          {false, {like("documents", "document_type", "m")}, "doc_creation_date", false, true},
          true, true}},
        // Lists of more than a page: a refresh takes the first page again where no write reached it.
        {"documents newest first", {{false, {}, "doc_creation_date", false, true}, {}, false}},
        {"studies newest first", {{true, {}, "study_creation_date", false, true}, {}, false}},
        {"documents by modification date", {{false, {}, "doc_modification_date", true, true}, {}, false}},
        {"studies by patient name, any case", {{true, {}, "patient_fullname", true, false}, {}, false}},
        {"studies by patient name, any case, descending", {{true, {}, "patient_fullname", false, false}, {}, false}},
        {"documents of women newest first",
         {{false, {}, "doc_creation_date", false, true}, {true, {equal("patients", "sex", "F")}, "", true, true}, true}},
    };
    const QList<QPair<const char*, Writer>> writers{{"written on the GUI thread", Writer::GuiThread},
                                                    {"written on a worker thread", Writer::WorkerThread},
                                                    {"written in the GUI thread's transaction", Writer::GuiTransaction},
                                                    {"written by another process", Writer::OtherProcess}};
    // 24 lists by 4 writers make 96 rows, and each goes through the whole sequence of writes on an
    // archive of its own.
    for (const auto& list : lists) {
        for (const auto& writer : writers)
            QTest::addRow("%s, %s", list.first, writer.first) << list.second << writer.second;
    }
}

// A list read once shows, after every write of any connection or process, the rows and count of the
// statement it replaces, whether it tests only the rows the writes touched or counts again. Inside a
// transaction of the GUI thread it shows the transaction's rows, and after the commit the committed
// ones.
void TestArchiveListPaging::listsFollowWritesBetweenRefreshes()
{
    QFETCH(CountedLists, lists);
    QFETCH(Writer, writer);
    // The writes insert fixed ids such as document 3000 and can't be run twice on one archive, so
    // each data row starts from a new one.
    closeArchive();
    QVERIFY(openListFixture());
    QVERIFY(addGeneratedRows());
    const ListPair made = makeLists(lists);
    // Compares count and rows after a refresh. setInnerClause() is not called again, so a
    // restricted model goes on with the statement it got in makeLists(). A failed check returns
    // from the lambda alone, and the following groups are still written and checked.
    const auto check = [&](const char* when) {
        if (made.other)
            made.other->refresh();
        made.model->refresh();
        const QList<QVariantList> expected = expectedRows(lists);
        QVERIFY2(made.model->count() == expected.size(),
                 qPrintable(QStringLiteral("%1: %2 rows counted, %3 expected")
                                .arg(QLatin1String(when))
                                .arg(made.model->count())
                                .arg(expected.size())));
        QVERIFY2(listRows(*made.model) == expected, when);
        // Checked after each group, also for lists that don't use the kept counts, so a write that
        // leaves them wrong is reported under the group that caused it.
        const QString differ = keptCountsDiffer();
        QVERIFY2(differ.isEmpty(), qPrintable(QLatin1String(when) + QLatin1String(": ") + differ));
    };
    check("before the writes");
    // Opened after the lists have read once outside a transaction, and just for the one writer
    // that needs it. If the test returns early, the scope is destroyed uncommitted and the writes
    // are rolled back.
    std::optional<storage::TransactionScope> unit;
    if (writer == Writer::GuiTransaction)
        unit.emplace();
    std::optional<OtherProcess> other;
    if (writer == Writer::OtherProcess)
        other.emplace();
    // The groups build on each other and have to run in this order. Document 3001 is added early
    // and tagged later; study 800 names patient 70 before that patient arrives; study 61 is
    // renumbered to 5000, and then a new study 61 takes over the documents left behind.
    for (const auto& [when, statements] : writesBetweenRefreshes) {
        QVERIFY2(writeOn(writer, statements, other ? &*other : nullptr), when);
        check(when);
    }
    // Ends the helper before the archive is closed and replaced below, so no other process is left
    // working on the file.
    other.reset();
    if (unit) {
        // The rows don't change with the commit, but what the list read inside the transaction now
        // has to hold outside it as well.
        QVERIFY(unit->commit());
        check("after the commit");
    }
    // The rows the later tests read.
    closeArchive();
    QVERIFY(openListFixture());
    QVERIFY(addGeneratedRows());
}

// A list sorted by one column and another in turn, with writes in between: each order shows the
// statement's rows, whether its first page is read again or taken from before.
void TestArchiveListPaging::sortsTakenInTurnFollowWrites()
{
    closeArchive();
    QVERIFY(openListFixture());
    QVERIFY(addGeneratedRows());
    for (const bool studies : {false, true}) {
        ListCase list{studies, {}, studies ? "study_creation_date" : "doc_creation_date", false, true};
        const QStringList sorts = studies ? QStringList{"study_creation_date", "study_modification_date"}
                                          : QStringList{"doc_creation_date", "doc_modification_date"};
        const std::unique_ptr<OVTQueryModel> model = makeList(list);
        // Runs on over all the groups and picks the column by its remainder. The first step of a
        // group gives 1 and so the modification date, the second gives 2 and so the creation date.
        // Each group therefore sees the first sort right after its writes and the second with
        // nothing written in between.
        int turn = 0;
        for (const auto& [when, statements] : writesBetweenRefreshes) {
            QVERIFY2(execAll(statements), when);
            for (int i = 0; i < 2; ++i) {
                list.sortColumn = sorts.at(++turn % 2);
                // Changing the column rebuilds the list through the connection makeList()
                // restored; no refresh() is called here.
                model->setSortColumn(list.sortColumn);
                const QList<QVariantList> expected = referenceRows(reference(list, QStringLiteral("ref_")));
                QVERIFY2(model->count() == expected.size(), when);
                QVERIFY2(listRows(*model) == expected, when);
            }
        }
        // The same writes run again for the studies, and their fixed ids would collide with the
        // rows of the first round.
        closeArchive();
        QVERIFY(openListFixture());
        QVERIFY(addGeneratedRows());
    }
}

void TestArchiveListPaging::searchesAreCountedAhead_data()
{
    // `ahead` tells whether SearchCounts::countStatement() is expected to give a statement for the
    // text; the count and rows of the list are compared in either case.
    QTest::addColumn<bool>("studies");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ahead");
    QTest::newRow("documents by a patient's name") << false << "ast3" << true;
    QTest::newRow("documents by a code") << false << "D12" << true;
    QTest::newRow("documents by a study's code") << false << "S12" << true;
    QTest::newRow("documents in capitals") << false << "LAST3" << true;
    // Finding nothing is an answer as well: the kept counts have to give 0, so the test has no
    // check that rows are expected.
    QTest::newRow("documents by a text nothing holds") << false << "zzz" << true;
    QTest::newRow("studies by a piece of a name") << true << "ast" << true;
    QTest::newRow("studies by a code") << true << "S12" << true;
    QTest::newRow("studies by a first name") << true << "first1" << true;
    // The kept pieces are three characters long, so two characters can't be looked up among them.
    QTest::newRow("a text shorter than a gram") << false << "D1" << false;
    // In a LIKE pattern "%" stands for any run of characters and "_" for any single one, so such a
    // text is not a literal piece that could be looked up. The next row covers "_".
    QTest::newRow("a text with a wildcard") << false << "a%t3" << false;
    QTest::newRow("a text with a letter's wildcard") << true << "L_st3" << false;
    QTest::newRow("an operator's name") << false << "smith" << false;
    QTest::newRow("a gram many codes hold") << false << "ddd" << false;
}

// A search whose text the kept counts can answer is counted from them, to the number the grouped
// statement counts; any other is counted from its rows (and the lists show the same either way).
void TestArchiveListPaging::searchesAreCountedAhead()
{
    QFETCH(bool, studies);
    QFETCH(QString, text);
    QFETCH(bool, ahead);
    // The many codes: every code holds "ddd".
    const bool many = text == QLatin1String("ddd");
    // Gives every document and study a code such as 'Ddd10', whose first piece in lower case is
    // 'ddd'. The text in the data row, the comparison above and these codes belong together and
    // have to be changed together.
    if (many)
        QVERIFY(execAll({"UPDATE documents SET id_ovt = 'Ddd' || id", "UPDATE studies SET id_ovt = 'Ddd' || id"}));
    const ListCase list{studies, {search(text)}, QStringLiteral("study_id_ovt"), true, true};
    const QList<QVariantList> expected = referenceRows(reference(list, QStringLiteral("ref_")));
    // The count statement takes the name as an SQL expression over its own aliases, so the table
    // prefix is swapped throughout patientName(). For documents it is wrapped in IFNULL as in
    // groupedDocuments(); the studies leave a missing name NULL.
    QString name = patientName().replace(QLatin1String("patients."), QLatin1String("searched_patient."));
    if (!studies)
        name = QLatin1String("IFNULL(") + name + QLatin1String(", '')");
    const archive::SearchCounts::Names names{name, QStringLiteral("searched.last_name || ', ' || searched.first_name")};
    QMap<QString, QVariant> values;
    const QString pattern = u'%' + text + u'%';
    // An empty result means that the kept counts can't answer this text. Otherwise the call also
    // fills `values` with further bindings, while the pattern under ":searched" is bound by the
    // caller.
    const QString statement = archive::SearchCounts::countStatement(
        *storage::db(), studies ? archive::SearchCounts::List::Studies : archive::SearchCounts::List::Documents,
        names, QStringLiteral(":searched"), pattern, &values);
    QCOMPARE(!statement.isEmpty(), ahead);
    if (ahead) {
        // Runs the statement apart from the list, so its number is compared directly and not by
        // way of a model that might have counted the rows instead.
        QSqlQuery q(*storage::db());
        QVERIFY(q.prepare(statement));
        q.bindValue(QStringLiteral(":searched"), pattern);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            q.bindValue(it.key(), it.value());
        QVERIFY2(q.exec() && q.next(), qPrintable(statement));
        QCOMPARE(q.value(0).toInt(), expected.size());
    }
    const std::unique_ptr<OVTQueryModel> model = makeList(list);
    QCOMPARE(model->count(), expected.size());
    QCOMPARE(listRows(*model), expected);
    // The codes were overwritten in both tables and can't be turned back, so the archive is built
    // again for the tests that follow.
    if (many) {
        closeArchive();
        QVERIFY(openListFixture());
        QVERIFY(addGeneratedRows());
    }
}

// An archive of an older layout, written without the search counts (and its rows changed since): the
// start makes them from the rows, and the searches count as the grouped statements do.
void TestArchiveListPaging::searchCountsMadeForAnArchiveWithoutThem()
{
    // The triggers go before the tables: a trigger left in place could still fire on the changes
    // below and write to a table that is gone.
    QStringList drops;
    for (const QString& trigger : archive::SearchCounts::triggerNames())
        drops.append(QLatin1String("DROP TRIGGER ") + trigger);
    for (const char* table : {archive::SearchCounts::patientsTable, archive::SearchCounts::positionsTable,
                              archive::SearchCounts::documentGramsTable, archive::SearchCounts::studyGramsTable})
        drops.append(QLatin1String("DROP TABLE ") + QLatin1String(table));
    QVERIFY(execAll(drops));
    // Makes sure the counts are really absent; otherwise the check after the start would prove
    // nothing.
    QVERIFY(!archive::SearchCounts::present(*storage::db()));
    // With the triggers gone nothing records these changes, so counts made at the start are right
    // only if they come from the rows as they are now. Patient 21 is one of those named "Last3",
    // and document 77 gets a code that "ast3" finds, so the searches below depend on them.
    QVERIFY(execAll({"UPDATE studies SET patient_id = 21 WHERE id BETWEEN 100 AND 120",
                     "DELETE FROM documents WHERE id % 5 = 0", "UPDATE documents SET id_ovt = 'Nast3' WHERE id = 77"}));
    QVERIFY(reopenArchive());
    QVERIFY(archive::SearchCounts::present(*storage::db()));
    // The kept tables are compared with the rows first; the two lists, one of each kind, then show
    // that searches come out right as well.
    QCOMPARE(keptCountsDiffer(), QString());
    for (const ListCase& list : {ListCase{false, {search("ast3")}, "doc_creation_date", false, true},
                                 ListCase{true, {search("ast3")}, "patient_fullname", true, true}}) {
        const QList<QVariantList> expected = referenceRows(reference(list, QStringLiteral("ref_")));
        const std::unique_ptr<OVTQueryModel> model = makeList(list);
        QCOMPARE(model->count(), expected.size());
        QCOMPARE(listRows(*model), expected);
    }
    closeArchive();
    QVERIFY(openListFixture());
    QVERIFY(addGeneratedRows());
}

OVT_TEST_MAIN(TestArchiveListPaging)
#include "tst_archivelistpaging.moc"
