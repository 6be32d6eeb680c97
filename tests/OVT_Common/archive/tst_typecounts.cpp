/*
 * Checks the tables list_type_studies and list_type_patients, which hold document counts by type,
 * against counts made afresh from the documents and studies. A series of writes is run on
 * different threads and in a transaction that is rolled back, with both sides compared after each
 * write. Further tests falsify the kept counts to see which restricted lists read them, and take
 * the tables away to see start-up make them again, also after a start killed part-way. Each run
 * begins on a fixture enlarged with many more studies and documents.
 */
#include "ovt_testmain.h"

#include "archive/filters/listfilters.h"
#include "archive/ovt_storage.h"
#include "archive/transactionscope.h"
#include "archive/typecounts.h"
#include "archivelistfixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtConcurrent>

#include <memory>
#include <optional>

using namespace ovt::test;
using archive::TypeCounts;

namespace {

// Returns the result as lists of values that can be compared whole, so both sides of a comparison
// need the same columns in the same order. A failed query is logged and gives an empty list.
QList<QVariantList> rows(const QString& sql)
{
    QList<QVariantList> found;
    QSqlQuery query(*storage::db());
    if (!query.exec(sql)) {
        storage::queryFailed(QStringLiteral("type counts test"), query);
        return found;
    }
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < query.record().count(); ++c)
            row.append(query.value(c));
        found.append(row);
    }
    return found;
}

// The patients' counts as the archive keeps them, and as the documents and studies give them.
QList<QVariantList> keptPatients()
{
    return rows(QStringLiteral("SELECT document_type, patient_id, documents, studies FROM list_type_patients ORDER BY "
                               "document_type, patient_id"));
}
QList<QVariantList> countedPatients()
{
    // Three IMT documents spread over two studies of one patient count as 3 documents and 2
    // studies. The inner join leaves out documents whose study is not there; studies without a
    // patient form a group of their own under NULL.
    return rows(QStringLiteral("SELECT documents.document_type, studies.patient_id, COUNT(*), COUNT(DISTINCT "
                               "studies.id) FROM documents JOIN studies ON studies.id = documents.study_id GROUP BY "
                               "documents.document_type, studies.patient_id ORDER BY 1, 2"));
}
// The studies' counts: every study id that documents name, there or not.
QList<QVariantList> keptStudies()
{
    return rows(QStringLiteral("SELECT study_id, document_type, documents, patient_id, present FROM list_type_studies "
                               "ORDER BY study_id, document_type"));
}
QList<QVariantList> countedStudies()
{
    // The left join keeps documents whose study is not there. Their patient is NULL, just as for a
    // study without a patient, and only the last column tells the two apart: 0 for no study, 1 for
    // a study.
    return rows(QStringLiteral("SELECT documents.study_id, documents.document_type, COUNT(*), studies.patient_id, "
                               "studies.id IS NOT NULL FROM documents LEFT JOIN studies ON studies.id = "
                               "documents.study_id GROUP BY documents.study_id, documents.document_type ORDER BY 1, 2"));
}

// Both tables have to agree, as one write can leave one right and the other wrong: removing a
// study alters its "present" mark as well as its patient's counts.
bool countsMatch()
{
    return keptPatients() == countedPatients() && keptStudies() == countedStudies();
}

bool execAll(const QStringList& statements)
{
    bool ok = true;
    // execSql() stands before "&& ok", so each statement runs even after one has failed. The list
    // that switches foreign_keys on relies on this to get it switched off again.
    for (const QString& statement : statements)
        ok = execSql(statement) && ok;
    return ok;
}

// More rows beside the fixture's: studies 10-60 of patients 1-3, none (NULL) or one not there (99),
// with up to three documents each, of one to three types.
const QStringList moreRows{
    "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 60) INSERT INTO studies (id, id_ovt, "
    "plugin_uuid, study_type, patient_id, creation_date, modification_date) SELECT i, 'S' || i, 'car', 'Carotid', "
    "CASE WHEN i % 11 = 0 THEN NULL WHEN i % 13 = 0 THEN 99 ELSE 1 + i % 3 END, '2024-05-01', '2024-05-01' FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 150) INSERT INTO documents (id, id_ovt, "
    "study_id, document_type, creation_date, modification_date) SELECT i, 'D' || i, 10 + i % 50, CASE i % 3 WHEN 0 "
    "THEN 'IMT' WHEN 1 THEN 'Plaque' ELSE 'FMD' END, '2024-05-01', '2024-05-01' FROM n WHERE i % 7 <> 0",
};

// Some of the added rows, worked out: study 20 belongs to patient 3 (1 + 20 % 3), study 22 to none
// and study 26 to the patient 99 who is not there. Document i goes to study 10 + i % 50, so study
// 20 gets documents 10, 60 and 110, one of each type, and study 60 gets none of them.
bool openCountedFixture()
{
    return openListFixture() && execAll(moreRows);
}

// Every kind of write that moves a document between the counts.
const QList<QPair<const char*, QStringList>> writes{
    {"documents added, to a study there, to one not there and of a new type",
     {"INSERT INTO documents (id, id_ovt, study_id, document_type, creation_date, modification_date) VALUES "
      "(500, 'D500', 12, 'IMT', '2024-06-01', '2024-06-01'), (501, 'D501', 88, 'IMT', '2024-06-01', '2024-06-01'), "
      "(502, 'D502', 12, 'Stiffness', '2024-06-01', '2024-06-01')"}},
    {"the last document of its type in a study removed", {"DELETE FROM documents WHERE id = 502"}},
    {"documents of a study removed at once", {"DELETE FROM documents WHERE study_id = 14"}},
    {"a document's type changed", {"UPDATE documents SET document_type = 'Plaque' WHERE id = 500"}},
    {"every document of a type changed at once",
     {"UPDATE documents SET document_type = 'FMD2' WHERE document_type = 'FMD'"}},
    {"a document moved to another study, and one to a study not there",
     {"UPDATE documents SET study_id = 20 WHERE id = 30", "UPDATE documents SET study_id = 89 WHERE id = 31"}},
    {"a document saved", {"UPDATE documents SET notes = 'saved', modification_date = '2024-07-01' WHERE id = 32"}},
    {"a study moved to another patient, one to none, one to a patient not there",
     {"UPDATE studies SET patient_id = 3 WHERE id = 16", "UPDATE studies SET patient_id = NULL WHERE id = 17",
      "UPDATE studies SET patient_id = 98 WHERE id = 18"}},
    {"a patient's sex changed and a patient removed",
     {"UPDATE patients SET sex = 'F' WHERE id = 1", "DELETE FROM patients WHERE id = 3"}},
    {"a study removed, its documents left", {"DELETE FROM studies WHERE id = 19"}},
    {"the study that documents named arrives",
     {"INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, patient_id, creation_date, modification_date) "
      "VALUES (88, 'S88', 'car', 'Carotid', 2, '2024-06-01', '2024-06-01')"}},
    {"a study renumbered, its documents left", {"UPDATE studies SET id = 700 WHERE id = 21"}},
    {"a study put back in place of another",
     {"INSERT OR REPLACE INTO studies (id, id_ovt, plugin_uuid, study_type, patient_id, creation_date, "
      "modification_date) VALUES (22, 'S22b', 'car', 'Carotid', 1, '2024-06-01', '2024-06-01')"}},
    {"a study removed with its documents, the links' cascade on",
     {"PRAGMA foreign_keys = ON", "DELETE FROM studies WHERE id = 23", "PRAGMA foreign_keys = OFF"}},
    {"studies and documents removed in bulk",
     {"DELETE FROM documents WHERE id % 5 = 0", "DELETE FROM studies WHERE id % 4 = 0"}},
};

// How the writes are made: directly on the test's thread, on a pool thread, or on the test's
// thread inside a unit that is never committed.
enum class Writer { GuiThread, WorkerThread, RolledBack };

// The lists that the counts serve, made as the archive screen makes them.
struct CrossLists
{
    // Both lists are kept although just one is counted, because plainCount() also needs the
    // statement and the bound values of the other.
    std::unique_ptr<StudyQueryFilter> studies;
    std::unique_ptr<DocumentQueryFilter> documents;
};

// Builds one condition in the map form that setConditions() takes; condition("patients", "sex",
// "equal", "F") asks for women.
QVariantMap condition(const char* table, const char* column, const char* comparison, const QVariant& value)
{
    return {{"data_type", "single_value"},
            {"table", table},
            {"table_column", column},
            {"comparison_type", comparison},
            {"value", value}};
}

// `restricted` the list restricted by the other (the studies, or the documents).
CrossLists crossLists(const QVariantList& studyConditions, const QVariantList& documentConditions, bool studiesRestricted)
{
    CrossLists lists{std::make_unique<StudyQueryFilter>(), std::make_unique<DocumentQueryFilter>()};
    // Counted from the kept counts at any size.
    lists.studies->setKeptSetRows(-1);
    lists.documents->setKeptSetRows(-1);
    lists.studies->setConditions(studyConditions);
    lists.documents->setConditions(documentConditions);
    // Both lists are refreshed first, so that the restricting one has a statement made with its
    // conditions. That statement then becomes the inner clause of the restricted list, which needs
    // a second refresh to use it.
    lists.studies->refresh();
    lists.documents->refresh();
    if (studiesRestricted) {
        lists.studies->setInnerClause(lists.documents->getLastExecutedQuery());
        lists.studies->refresh();
    } else {
        lists.documents->setInnerClause(lists.studies->getLastExecutedQuery());
        lists.documents->refresh();
    }
    return lists;
}

// The rows of the restricted list as its plain statement counts them.
int plainCount(const CrossLists& lists, bool studiesRestricted)
{
    // Gets the expected number without the kept counts, by building the restriction into the
    // list's own statement and counting the rows that come out.
    QSqlQuery query(*storage::db());
    const OVTQueryModel& list = studiesRestricted ? static_cast<const OVTQueryModel&>(*lists.studies) : *lists.documents;
    const OVTQueryModel& other = studiesRestricted ? static_cast<const OVTQueryModel&>(*lists.documents) : *lists.studies;
    // The two statements name the study differently: the documents' one gives sd_studyID, the
    // studies' one study_id. %1 takes the statement of the other list.
    const QString inner = studiesRestricted ? QStringLiteral(" AND studies.id IN (SELECT sd_studyID FROM ( %1 ) rs)")
                                            : QStringLiteral(" AND sd_studyID IN (SELECT study_id FROM ( %1 ) rs)");
    QString sql = list.getLastExecutedQuery();
    // The restriction starts with AND and belongs to the WHERE part, so it goes in ahead of GROUP
    // BY, or of ORDER BY if there is no grouping, or else at the end. Placed after either of them,
    // the statement would not parse.
    qsizetype at = sql.indexOf(QLatin1String(" GROUP BY"));
    if (at < 0)
        at = sql.indexOf(QLatin1String(" ORDER BY"));
    sql.insert(at < 0 ? sql.size() : at, inner.arg(other.getLastExecutedQuery()));
    // The statement is wrapped before counting, so grouped rows count once each, as the list shows
    // them.
    if (!query.prepare(QLatin1String("SELECT COUNT(*) FROM (") + sql + u')'))
        return -1;
    QMap<QString, QString> values = list.boundValues();
    // The joined statement holds the placeholders of both lists, so it needs the values of both.
    values.insert(other.boundValues());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec() || !query.next()) {
        storage::queryFailed(QStringLiteral("plain count"), query);
        return -1;
    }
    return query.value(0).toInt();
}

struct ProbeRun
{
    // NormalExit here is what the killed-start test does not want to see, so a run that was never
    // killed cannot pass by default.
    QProcess::ExitStatus status = QProcess::NormalExit;
    QString out;
};

// A start of the program on the test's archive in a process of its own, killed (SIGKILL) at the first
// statement holding `statement`, when it begins or, `after`, once it has run.
ProbeRun startKilledAt(const QString& statement, bool after)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OVT_PROBE_KILL_AT"), statement);
    env.insert(QStringLiteral("OVT_PROBE_KILL_WHEN"), after ? QStringLiteral("after") : QString());
    process.setProcessEnvironment(env);
    // Both output channels go into one text, which the test prints when the process did not die as
    // intended.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(STORAGE_PROBE), {QStringLiteral("killedcreation")});
    // Waits up to two minutes. A process still running then has not crashed, so its exit status
    // fails the caller's check.
    process.waitForFinished(120000);
    return {process.exitStatus(), QString::fromLocal8Bit(process.readAll())};
}

// The archive as an earlier build left it: neither the tables nor their triggers.
bool dropTypeCounts()
{
    QStringList drops;
    // Triggers go before the tables. SQLite drops a table's own triggers with it but keeps those
    // on other tables that write to it. In this order no DROP TRIGGER meets a name already gone,
    // and no trigger is left behind to write to a dropped table.
    for (const QString& name : TypeCounts::triggerNames())
        drops.append(QLatin1String("DROP TRIGGER ") + name);
    drops.append({QStringLiteral("DROP TABLE list_type_studies"), QStringLiteral("DROP TABLE list_type_patients")});
    // Dropping without errors is not enough: present() also has to say no, or the next start would
    // have no reason to make the counts.
    return execAll(drops) && !TypeCounts::present(*storage::db());
}

// Matches the whole message, with any number of milliseconds. The tests count its matches to tell
// a start that made the counts from one that found them in place.
const QRegularExpression& upgradeLine()
{
    static const QRegularExpression line(QStringLiteral("^Archive layout upgraded: the lists' type counts made in \\d+ ms$"));
    return line;
}

} // namespace

// Lets the enum travel through addColumn() and QFETCH as a QVariant. The macro has to stand at
// global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(Writer)

// The documents counted by type per study and per patient, as the archive keeps them ahead of every
// write for the restricted lists, and the lists' counts read from them.
class TestTypeCounts : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(openCountedFixture()); }
    void cleanup() { closeArchive(); }

    void countsFollowEveryWrite_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::newRow("written on the GUI thread") << Writer::GuiThread;
        QTest::newRow("written on a worker thread") << Writer::WorkerThread;
        QTest::newRow("written in a transaction rolled back") << Writer::RolledBack;
    }
    void countsFollowEveryWrite()
    {
        QFETCH(Writer, writer);
        QVERIFY(TypeCounts::present(*storage::db()));
        // The counts must be right before the first write, or a mismatch found later would be
        // blamed on the wrong statement.
        QVERIFY(countsMatch());
        const QList<QVariantList> before = keptPatients();
        {
            // Holds a unit in the rolled back case and nothing otherwise. The unit is destroyed
            // uncommitted at the end of the block, which takes back the whole series at once.
            std::optional<storage::TransactionScope> unit;
            if (writer == Writer::RolledBack)
                unit.emplace();
            // The writes build on each other and must stay in order: document 502 is added by the
            // first and removed by the second, and document 501 names study 88 long before that
            // study arrives.
            for (const auto& [when, statements] : writes) {
                // result() waits for the worker, so its writes are done before the counts are read
                // here. The capture makes a copy under the same name because C++17 lambdas cannot
                // capture a structured binding directly.
                const bool written =
                    writer == Writer::WorkerThread
                        ? QtConcurrent::run([statements = statements] { return execAll(statements); }).result()
                        : execAll(statements);
                QVERIFY2(written, when);
                // Compared after each write, so that the message names the one that went wrong. In
                // the rolled back case this reads inside the open unit and sees its uncommitted
                // rows.
                QVERIFY2(countsMatch(), when);
            }
        }
        QVERIFY(countsMatch());
        // After a rollback the counts must be the old ones again. In the other cases they must
        // have changed, which shows that the series really moved documents between counts.
        if (writer == Writer::RolledBack)
            QCOMPARE(keptPatients(), before);
        else
            QVERIFY(keptPatients() != before);
    }

    // The restricted lists of the shapes the counts are kept for read them (a count made wrong on
    // purpose shows), the others count through their rows.
    void restrictedListsReadTheKeptCounts_data()
    {
        // "studiesRestricted" says which list is counted, the other one restricting it. "kept"
        // says whether that count is expected to come from the kept tables.
        QTest::addColumn<QVariantList>("studyConditions");
        QTest::addColumn<QVariantList>("documentConditions");
        QTest::addColumn<bool>("studiesRestricted");
        QTest::addColumn<bool>("kept");
        const QVariantList women{condition("patients", "sex", "equal", "F")};
        const QVariantList imt{condition("documents", "document_type", "equal", "IMT")};
        QTest::newRow("women's studies with an IMT document") << women << imt << true << true;
        QTest::newRow("IMT documents of women's studies") << women << imt << false << true;
        QTest::newRow("IMT documents of every study") << QVariantList() << imt << false << true;
        QTest::newRow("every document of women's studies") << women << QVariantList() << false << true;
        // The birth date belongs to the patient and "laq" fits Plaque alone, so this range and
        // this partial match still come down to whole patients and one type.
        QTest::newRow("studies of patients born in a range with a plaque document")
            << QVariantList{QVariantMap{{"data_type", "date_range_absolute"},
                                        {"table_role", "patients.birthdate"},
                                        {"dateFrom", "1965-01-01"},
                                        {"dateTo", "1990-01-01"}}}
            << QVariantList{condition("documents", "document_type", "like", "laq")} << true << true;
        // Two conditions on the same column are alternatives here; taken together no patient could
        // meet both and the count would be 0. "FMD" sorts before "G", which leaves IMT and Plaque.
        // Adding up types is right for documents, since a document has one type.
        QTest::newRow("documents of two types of men's or women's studies")
            << QVariantList{condition("patients", "sex", "equal", "F"), condition("patients", "sex", "equal", "M")}
            << QVariantList{condition("documents", "document_type", "greater", "G")} << false << true;
        // A study with documents of both types is one study: counted through the rows.
        QTest::newRow("women's studies with a document of two types")
            << women << QVariantList{condition("documents", "document_type", "like", "M")} << true << false;
        const QVariantList men{condition("patients", "sex", "equal", "M")};
        // The remaining rows each bring in something that list_type_patients has no column for,
        // such as a tag, a protocol, a study's type or a document's creator, so their count has to
        // come from the rows themselves.
        QTest::newRow("tagged documents of men's studies")
            << men << QVariantList{condition("tags", "id", "equal", "7")} << false << false;
        QTest::newRow("women's studies of a protocol with an IMT document")
            << QVariantList{condition("patients", "sex", "equal", "F"), condition("protocols", "id", "equal", "2")}
            << imt << true << false;
        QTest::newRow("IMT documents of a study's own column")
            << QVariantList{condition("studies", "study_type", "equal", "Carotid")} << imt << false << false;
        QTest::newRow("documents of a creator of men's studies")
            << men << QVariantList{condition("documents", "creator_id", "equal", "1")} << false << false;
        QTest::newRow("searched studies with an IMT document")
            << QVariantList{QVariantMap{{"data_type", "custom"}, {"pattern", "Ross"}}} << imt << true << false;
    }
    void restrictedListsReadTheKeptCounts()
    {
        QFETCH(QVariantList, studyConditions);
        QFETCH(QVariantList, documentConditions);
        QFETCH(bool, studiesRestricted);
        QFETCH(bool, kept);
        const CrossLists lists = crossLists(studyConditions, documentConditions, studiesRestricted);
        OVTQueryModel& list = studiesRestricted ? static_cast<OVTQueryModel&>(*lists.studies) : *lists.documents;
        // Taken before the kept counts are falsified. It must be above 0, which rules out both the
        // -1 of a failed query and a restriction that matches nothing.
        const int plain = plainCount(lists, studiesRestricted);
        QVERIFY(plain > 0);
        QCOMPARE(list.count(), plain);
        // Adds 1000 to both counts of each patient and type, leaving documents and studies alone.
        // A list reading this table gains 1000 for each group it adds up: a plain 5 over two women
        // becomes 2005. The check therefore asks for at least plain + 1000, while a list counting
        // rows must still give plain.
        QVERIFY(execSql(QStringLiteral("UPDATE list_type_patients SET documents = documents + 1000, studies = studies "
                                       "+ 1000")));
        // Without a refresh, count() could answer with the number from the comparison above.
        list.refresh();
        if (kept)
            QVERIFY2(list.count() >= plain + 1000, qPrintable(QString::number(list.count())));
        else
            QCOMPARE(list.count(), plain);
    }

    // An archive of an earlier build gets the counts at its next start, filled from its rows, with
    // the time in the log; the start after finds nothing to do. A trigger missing makes them anew.
    void startUpMakesTheCountsOfAnArchiveWithoutThem()
    {
        QVERIFY(dropTypeCounts());
        // Written while no trigger exists, so nothing counts documents 500 to 502 as they come in.
        // The following start has to find them in the rows.
        QVERIFY(execAll(writes.first().second));
        closeArchive();
        {
            MessageCatcher log;
            QVERIFY(storage::initDatabase());
            // Exactly one line: the counts are made, and made once.
            QVERIFY2(log.messages().filter(upgradeLine()).size() == 1, qPrintable(log.messages().join(u'\n')));
        }
        QVERIFY(TypeCounts::present(*storage::db()));
        QVERIFY(countsMatch());
        // Two empty lists would match as well, so this makes sure that something was filled in.
        QVERIFY(!keptPatients().isEmpty());
        closeArchive();
        {
            MessageCatcher log;
            QVERIFY(storage::initDatabase());
            QVERIFY(log.messages().filter(upgradeLine()).isEmpty());
        }
        // One trigger gone is enough for present() to say no, although both tables and their
        // content are still there.
        QVERIFY(execSql(QStringLiteral("DROP TRIGGER list_type_studies_documents_delete")));
        QVERIFY(!TypeCounts::present(*storage::db()));
        // With the delete trigger gone this write is not followed and the counts go stale, which
        // the next check confirms. prepare() must therefore count anew and not just put the
        // trigger back.
        QVERIFY(execSql(QStringLiteral("DELETE FROM documents WHERE id < 40")));
        QVERIFY(!countsMatch());
        bool made = false;
        // "made" reports whether prepare() had to build the counts.
        QVERIFY(TypeCounts::prepare(*storage::db(), &made));
        QVERIFY(made);
        QVERIFY(TypeCounts::present(*storage::db()));
        QVERIFY(countsMatch());
    }

    // A start killed (SIGKILL) while it makes and fills the counts leaves the archive as it was; the
    // next start makes them whole.
    void startKilledWhileFillingLeavesTheArchive_data()
    {
        // "statement" is a piece of the SQL that start-up runs, and the kill happens at the first
        // statement holding it. These pieces have to follow the wording of that SQL.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("after");
        QTest::newRow("while the tables are made") << "CREATE TABLE IF NOT EXISTS list_type_studies" << false;
        QTest::newRow("while the studies' counts are filled") << "AS counted LEFT JOIN studies" << false;
        // The same statement as in the row above, but killed once it has run, when the studies'
        // counts are filled and the patients' are not.
        QTest::newRow("after the studies' counts are filled") << "AS counted LEFT JOIN studies" << true;
        QTest::newRow("after the patients' counts are filled") << "GROUP BY document_type, patient_id" << true;
    }
    void startKilledWhileFillingLeavesTheArchive()
    {
        QFETCH(QString, statement);
        QFETCH(bool, after);
        QVERIFY(dropTypeCounts());
        const int documents = rowCount(QStringLiteral("documents"));
        // Closed here so that the other process does not find the archive held open by this one.
        closeArchive();
        const ProbeRun run = startKilledAt(statement, after);
        // A process ended by a signal reports CrashExit. One that ran past the chosen statement
        // ends normally and fails here, with its output as the message.
        QVERIFY2(run.status == QProcess::CrashExit, qPrintable(run.out));
        QVERIFY2(!run.out.contains("NOT KILLED"), qPrintable(run.out));
        // Read from the file before initDatabase() gets a chance to make the tables again.
        const QStringList tables = readTables(storage::databasePath());
        QVERIFY(tables.contains(QStringLiteral("documents")));
        // Neither table may be there, not even when the kill came after the last fill. Making and
        // filling have to be one transaction, which SQLite undoes when the file is next opened.
        QVERIFY2(!tables.contains(QStringLiteral("list_type_studies")), qPrintable(tables.join(u' ')));
        QVERIFY(!tables.contains(QStringLiteral("list_type_patients")));
        {
            MessageCatcher log;
            QVERIFY(storage::initDatabase());
            QCOMPARE(log.messages().filter(upgradeLine()).size(), 1);
        }
        // The killed start and the one after it must not cost any documents; the counts are then
        // compared with these same rows.
        QCOMPARE(rowCount(QStringLiteral("documents")), documents);
        QVERIFY(TypeCounts::present(*storage::db()));
        QVERIFY(countsMatch());
    }
};

OVT_TEST_MAIN(TestTypeCounts)
#include "tst_typecounts.moc"
