/*
 * Checks the study, document and patient lists against the small archive of openListFixture, whose
 * few rows make each expected value countable by hand. The tests set conditions on a filter model,
 * let it rebuild its query and compare row codes or single columns. Helpers sort whatever the
 * database may return in any order. Further tests cover one list restricting another,
 * single-record lookups and the indexes made when an archive opens.
 */
#include "ovt_testmain.h"

#include "archive/filters/listfilters.h"
#include "archive/ovt_storage.h"
#include "archivelistfixture.h"
#include "settings/configflags.h"

#include <QSignalSpy>
#include <QSqlQuery>

using namespace ovt::test;

namespace {

// A condition in the form setConditions takes: the column must equal the value, which is given as
// text even for numeric ids.
QVariantMap equal(const QString& table, const QString& column, const QString& value)
{
    return {{QStringLiteral("data_type"), QStringLiteral("single_value")},
            {QStringLiteral("table"), table},
            {QStringLiteral("table_column"), column},
            {QStringLiteral("comparison_type"), QStringLiteral("equal")},
            {QStringLiteral("value"), value}};
}

// A free-text condition: it names no column, so the list itself decides where to look.
QVariantMap search(const QString& text)
{
    return {{QStringLiteral("data_type"), QStringLiteral("custom")}, {QStringLiteral("pattern"), text}};
}

// The rows of a list by one of its columns, all rows loaded.
QMap<QString, QVariantMap> rowsBy(const OVTQueryModel& model, const char* key)
{
    QMap<QString, QVariantMap> rows;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QVariantMap row = model.get(i);
        // A repeated key would replace the earlier row, so the key column must be unique in the
        // list.
        rows.insert(row.value(QLatin1String(key)).toString(), row);
    }
    return rows;
}

QStringList ids(const OVTQueryModel& model, const char* key)
{
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i)
        out.append(model.get(i).value(QLatin1String(key)).toString());
    // Row order is not under test, so expected lists must be written in sorted order.
    out.sort();
    return out;
}

// Comma lists compared without regard to order (names hold ", "); "<null>" for NULL.
QString sorted(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("<null>");
    // A name such as "Rossi, Mario" must not be split and is returned as it is, while "Proto
    // B,Proto A" becomes "Proto A,Proto B".
    if (value.toString().contains(QLatin1String(", ")))
        return value.toString();
    QStringList parts = value.toString().split(u',');
    parts.sort();
    return parts.join(u',');
}

// Rebuilds the unfiltered list and compares one column of the row whose `key` is `id`.
void checkColumn(OVTQueryModel& model, int rows, const char* key, const QString& id, const QString& column,
                 const QString& expected)
{
    model.refresh();
    // A failing check returns from this helper only, not from the calling test, so callers make it
    // their last step.
    QCOMPARE(model.count(), rows);
    const QVariantMap row = rowsBy(model, key).value(id);
    // A missing column would read as an invalid value and so as "<null>", letting the rows that
    // expect NULL pass for a misspelt name.
    QVERIFY2(row.contains(column), qPrintable(column));
    QCOMPARE(sorted(row.value(column)), expected);
}

} // namespace

// Each test function, and each data row of one, runs between init and cleanup on a newly filled
// archive. Tests may therefore change or close the archive without affecting the next one.
class TestArchiveFilters : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(openListFixture()); }
    void cleanup()
    {
        // documentListColumns changes a flag that outlives its filter; without the reset it would
        // carry over into later tests.
        ConfigFlags::reset();
        closeArchive();
    }

    void studyListColumns_data();
    void studyListColumns();
    void protocolFilterKeepsAllProtocols();
    void studyListSearch_data();
    void studyListSearch();
    void documentListColumns_data();
    void documentListColumns();
    void documentTagFilter();
    void patientList();
    void listsRestrictEachOther();
    void emptyInnerClauseRestrictsNothing();
    void singleRecordLookups();
    void listIndexesAtStartUp();
};

void TestArchiveFilters::studyListColumns_data()
{
    QTest::addColumn<QString>("study");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("numdocs") << "S1" << "numdocs" << "2";
    // The count is NULL, not 0, for a study without documents; S1 has D1 and D2 and gives 2.
    QTest::newRow("no documents: numdocs NULL") << "S3" << "numdocs" << "<null>";
    QTest::newRow("full name") << "S1" << "patient_fullname" << "Rossi, Mario";
    QTest::newRow("no last name: first name") << "S2" << "patient_fullname" << "Anna";
    // The two missing names are treated differently: without a last name the first name stands
    // alone, but without a first name the separator stays, giving "Verdi, " with its trailing
    // space.
    QTest::newRow("no first name") << "S3" << "patient_fullname" << "Verdi, ";
    QTest::newRow("creator") << "S1" << "creator_fullname" << "Smith, Ann";
    QTest::newRow("modifier") << "S1" << "modifier_fullname" << "Jones, Bob";
    QTest::newRow("no operator") << "S3" << "creator_fullname" << "<null>";
    QTest::newRow("institute") << "S1" << "institute_name" << "Hospital";
    QTest::newRow("no institute") << "S2" << "institute_name" << "<null>";
    QTest::newRow("plug-in") << "S1" << "name" << "Carotid";
    QTest::newRow("protocols") << "S1" << "protocol_id" << "1,2";
    QTest::newRow("protocol names") << "S1" << "all_protocols" << "Proto A,Proto B";
    QTest::newRow("no protocols") << "S3" << "all_protocols" << "<null>";
    QTest::newRow("sex") << "S2" << "sex" << "F";
    QTest::newRow("study id") << "S2" << "study_id" << "2";
    QTest::newRow("created") << "S2" << "study_creation_date" << "2024-03-01";
}

void TestArchiveFilters::studyListColumns()
{
    QFETCH(QString, study);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    StudyQueryFilter studies;
    // Studies lacking an institute or operators are listed too.
    checkColumn(studies, 3, "study_id_ovt", study, column, expected);
}

void TestArchiveFilters::protocolFilterKeepsAllProtocols()
{
    StudyQueryFilter studies;
    studies.setConditions({equal("protocols", "id", "1")});
    QCOMPARE(studies.count(), 1);
    const QVariantMap row = studies.get(0);
    QCOMPARE(row.value("study_id_ovt").toString(), QStringLiteral("S1"));
    // The condition narrows protocol_id to the matching protocol, while all_protocols still names
    // both protocols of the study.
    QCOMPARE(row.value("protocol_id").toString(), QStringLiteral("1"));
    QCOMPARE(sorted(row.value("all_protocols")), QStringLiteral("Proto A,Proto B"));

    // Two protocols widen each other; sex and protocol restrict each other.
    studies.setConditions({equal("protocols", "id", "1"), equal("protocols", "id", "2")});
    // Conditions on the same column are alternatives: protocol 1 belongs to S1, protocol 2 to S1
    // and S2, so both studies are listed.
    QCOMPARE(ids(studies, "study_id_ovt"), (QStringList{"S1", "S2"}));
    studies.setConditions({equal("protocols", "id", "2"), equal("patients", "sex", "F")});
    // Protocol 2 alone would give S1 and S2; the patient of S1 is male, which leaves S2.
    QCOMPARE(ids(studies, "study_id_ovt"), (QStringList{"S2"}));
}

void TestArchiveFilters::studyListSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("study code") << "S2" << QStringList{"S2"};
    // Lower case on purpose: the stored name is "Rossi", so the search has to ignore case.
    QTest::newRow("patient") << "rossi" << QStringList{"S1"};
    // Ann Smith created studies 1 and 2; study 3 has no creator.
    QTest::newRow("creator") << "Smith" << QStringList{"S1", "S2"};
    QTest::newRow("empty text: rows with a search column") << "" << QStringList{"S1", "S2", "S3"};
    // The quote belongs to the searched text, and no row holds "Rossi'" with it.
    QTest::newRow("quote") << "Rossi'" << QStringList{};
}

void TestArchiveFilters::studyListSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    StudyQueryFilter studies;
    studies.setConditions({search(text)});
    QCOMPARE(ids(studies, "study_id_ovt"), expected);
}

void TestArchiveFilters::documentListColumns_data()
{
    QTest::addColumn<bool>("customTags");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    // Each tag is shown as id#name. The fixture inserts only tag 7, so tag -1 and its name come
    // with the fresh archive.
    QTest::newRow("custom tags shown") << true << "D1" << "all_tags" << "-1#Anterior Left,7#Custom seven";
    QTest::newRow("system tags only") << false << "D1" << "all_tags" << "-1#Anterior Left";
    // The flag affects the displayed names only: tag_id still lists 7 when custom tags are hidden.
    QTest::newRow("tag ids") << false << "D1" << "tag_id" << "-1,7";
    QTest::newRow("no tags") << true << "D3" << "all_tags" << "<null>";
    QTest::newRow("study") << true << "D3" << "study_id_ovt" << "S2";
    QTest::newRow("study row") << true << "D3" << "sd_studyID" << "2";
    QTest::newRow("patient") << true << "D1" << "doc_patient_fullname" << "Rossi, Mario";
    QTest::newRow("patient without last name") << true << "D3" << "doc_patient_fullname" << "Anna";
    QTest::newRow("creator") << true << "D2" << "doc_creator_fullname" << "Jones, Bob";
    QTest::newRow("no creator, still listed") << true << "D3" << "doc_creator_fullname" << "<null>";
    QTest::newRow("type") << true << "D2" << "document_type" << "Plaque";
}

void TestArchiveFilters::documentListColumns()
{
    QFETCH(bool, customTags);
    QFETCH(QString, document);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    // Set before the filter is built and refreshed, so that its query is made under this setting.
    ConfigFlags::set(QStringLiteral("USE_CUSTOM_TAGS"), customTags);
    DocumentQueryFilter documents;
    checkColumn(documents, 3, "document_id_ovt", document, column, expected);
}

void TestArchiveFilters::documentTagFilter()
{
    DocumentQueryFilter documents;
    documents.setConditions({equal("tags", "id", "7")});
    QCOMPARE(documents.count(), 1);
    // As with protocols, tag_id holds only the matching tag, while all_tags keeps the complete set
    // of the document.
    QCOMPARE(documents.get(0).value("tag_id").toString(), QStringLiteral("7"));
    // No flag is set in this test, so this also expects custom tags to be shown by default.
    QCOMPARE(sorted(documents.get(0).value("all_tags")), QStringLiteral("-1#Anterior Left,7#Custom seven"));
    documents.setConditions({equal("tags", "id", "7"), equal("tags", "id", "-2")});
    // Two tags widen the result: D1 carries 7 and D2 carries -2.
    QCOMPARE(ids(documents, "document_id_ovt"), (QStringList{"D1", "D2"}));
    documents.setConditions({equal("documents", "document_type", "IMT")});
    QCOMPARE(ids(documents, "document_id_ovt"), (QStringList{"D1", "D3"}));
}

void TestArchiveFilters::patientList()
{
    PatientQueryFilter patients;
    patients.refresh();
    QCOMPARE(patients.count(), 3);
    const QMap<QString, QVariantMap> rows = rowsBy(patients, "id_ovt");
    QCOMPARE(rows.value("P1").value("patient_fullname").toString(), QStringLiteral("Rossi, Mario"));
    // Differs from the study and document lists, which show "Anna" for the same patient: here a
    // missing last name leaves the full name NULL.
    QVERIFY(rows.value("P2").value("patient_fullname").isNull());
    QVERIFY(rows.value("P1").contains("birthdate"));
    patients.setConditions({search("ann")});
    // Only Anna matches. The operator Ann created studies of other patients too, but operators
    // play no part in this search.
    QCOMPARE(ids(patients, "id_ovt"), (QStringList{"P2"}));
    patients.setConditions({equal("patients", "sex", "U")});
    QCOMPARE(ids(patients, "id_ovt"), (QStringList{"P3"}));
}

void TestArchiveFilters::listsRestrictEachOther()
{
    StudyQueryFilter studies;
    DocumentQueryFilter documents;
    // The views hand a list's statement to the other when it changes.
    connect(&documents, &OVTQueryModel::queryChanged, &studies, [&] {
        // Without conditions the document list must not restrict the studies, so an empty clause
        // is passed instead of a statement that selects every document.
        studies.setInnerClause(documents.conditions().isEmpty() ? QString() : documents.getLastExecutedQuery());
        studies.refresh();
    });

    documents.setConditions({equal("documents", "document_type", "Plaque")});
    // Setting the conditions has already run the handler above, so the studies are up to date
    // here: the only Plaque document, D2, belongs to study 1.
    QCOMPARE(ids(studies, "study_id_ovt"), (QStringList{"S1"}));
    documents.setConditions({search("D3")});
    QCOMPARE(ids(studies, "study_id_ovt"), (QStringList{"S2"}));
    // sd_studyID is a column of the document list; the study statement must not take it over from
    // the inner clause.
    QVERIFY(!studies.getLastExecutedQuery().contains(QStringLiteral("sd_studyID")));

    // And the other way: the documents of the women's studies.
    studies.setConditions({equal("patients", "sex", "F")});
    // Cuts the link in the first direction. Otherwise a change of the documents below would
    // rewrite the studies' own inner clause while their statement serves as the filter.
    documents.disconnect(&studies);
    documents.disconnectRebuildQuery();
    documents.clear();
    // The study statement now selects only S2, the study of the one female patient, which leaves
    // its single document D3.
    documents.setInnerClause(studies.getLastExecutedQuery());
    documents.refresh();
    QCOMPARE(ids(documents, "document_id_ovt"), (QStringList{"D3"}));

    // A null clause lifts the restriction, but the list shows all three documents only after the
    // refresh.
    documents.setInnerClause(QString());
    documents.refresh();
    QCOMPARE(documents.count(), 3);
}

void TestArchiveFilters::emptyInnerClauseRestrictsNothing()
{
    StudyQueryFilter studies;
    studies.setInnerClause(QString());
    studies.refresh();
    QCOMPARE(studies.count(), 3);
    // Pins the exact text: with no restriction, the condition is the constant 1, which is true for
    // each row.
    QCOMPARE(studies.getLastExecutedQuery(), StudyQueryFilter::baseQuery() + QStringLiteral(" WHERE 1"));
}

void TestArchiveFilters::singleRecordLookups()
{
    StudyQueryFilter studies;
    // Whole maps are compared here, so an extra or missing field fails as well as a wrong value.
    QCOMPARE(studies.getSingleStudy("1"),
             (QVariantMap{{"id", 1}, {"id_ovt", "S1"}, {"study_type", "Carotid"}, {"plugin_uuid", "car"}}));
    // An unknown record is answered by a map holding only id -1, not by an empty map.
    QCOMPARE(studies.getSingleStudy("99"), (QVariantMap{{"id", -1}}));
    // Taken as SQL, this text would match every study. It has to be treated as one value, which no
    // study has as its id.
    QCOMPARE(studies.getSingleStudy("1 OR 1=1"), (QVariantMap{{"id", -1}}));

    DocumentQueryFilter documents;
    // Documents are looked up by their code, studies by their row id.
    QCOMPARE(documents.getSingleDocument("D2"), (QVariantMap{{"id", 2}, {"id_ovt", "D2"}, {"study_id", "1"}}));
    QCOMPARE(documents.getSingleDocument("D9"), (QVariantMap{{"id", -1}}));

    PatientQueryFilter patients;
    const QVariantMap anna = patients.getSinglePatient("P2");
    QCOMPARE(anna.value("id").toInt(), 2);
    // The stored last name is NULL and reads as an empty string.
    QCOMPARE(anna.value("last_name").toString(), QString());
    QCOMPARE(anna.value("first_name").toString(), QStringLiteral("Anna"));
    QCOMPARE(anna.value("birthdate").toString(), QStringLiteral("1970-05-01"));
    // Fixes the number of fields, so that adding or dropping one is noticed although only four are
    // compared.
    QCOMPARE(anna.size(), 7);

    closeArchive();
    // Has to exist before the lookup, so that the message logged on the closed archive is caught.
    MessageCatcher catcher;
    QCOMPARE(patients.getSinglePatient("P2"), (QVariantMap{{"id", -1}}));
    QVERIFY(catcher.contains(QStringLiteral("PatientQueryFilter::getSinglePatient")));
    // Opens an archive again, so that cleanup finds one to close as after the other tests.
    QVERIFY(openListFixture());
}
// An archive made before the lists had their indexes gets them when it opens; the index on the
// documents' study alone that earlier builds made goes (the one on study and type serves its uses).
void TestArchiveFilters::listIndexesAtStartUp()
{
    // Looks the name up in SQLite's own schema table, so it tells what the archive file really
    // contains.
    const auto hasIndex = [](const char* name) {
        QSqlQuery q(*storage::db());
        return q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = '%1'")
                          .arg(QLatin1String(name))) &&
               q.next();
    };
    QVERIFY(hasIndex("documents_study_id_type_index"));
    QVERIFY(hasIndex("patients_fullname_index"));
    {
        // The query ends with this block, so it holds no statement on the connection when the
        // archive is closed below.
        QSqlQuery change(*storage::db());
        QVERIFY(change.exec(QStringLiteral("DROP INDEX documents_study_id_type_index")));
        QVERIFY(change.exec(QStringLiteral("DROP INDEX patients_fullname_index")));
        // Together with the two drops this recreates the layout of an older archive: the new
        // indexes are absent and the former one is present.
        QVERIFY(change.exec(QStringLiteral("CREATE INDEX documents_study_id_index ON documents (study_id)")));
    }
    QVERIFY(!hasIndex("documents_study_id_type_index"));
    closeArchive();
    // Reopens the same archive instead of filling a new one, so the indexes found next can only
    // come from this opening.
    QVERIFY(storage::initDatabase());
    QVERIFY(hasIndex("documents_study_id_type_index"));
    QVERIFY(hasIndex("patients_fullname_index"));
    QVERIFY(!hasIndex("documents_study_id_index"));
    QVERIFY(storage::ensureIndexes(*storage::db())); // again: nothing to do, no failure
}

// The test class is declared in this source file, so its moc output must be included here for the
// Q_OBJECT code to be compiled.
OVT_TEST_MAIN(TestArchiveFilters)
#include "tst_archivefilters.moc"
