/*
 * Checks the tables list_missing_studies and list_missing_patients, which triggers keep, against
 * the same links worked out afresh from the rows. One test takes a single archive through a chain
 * of writes, on the GUI thread or on a worker, and compares both answers after each step. The
 * other drops the tables and triggers, or a single trigger, changes rows meanwhile, and checks
 * that a start-up or MissingLinks::prepare() fills the tables again. Each data row and test opens
 * the fixture anew, while the steps within a chain build on one another.
 */
#include "ovt_testmain.h"

#include "archive/missinglinks.h"
#include "archive/ovt_storage.h"
#include "archivelistfixture.h"

#include <QSqlQuery>
#include <QtConcurrent>

using namespace ovt::test;
using archive::MissingLinks;

namespace {

// Sorted, so that two queries can be compared whatever order SQLite returns their rows in. A
// failed query gives an empty list.
QList<qint64> ids(const QString& sql)
{
    QList<qint64> found;
    QSqlQuery query(*storage::db());
    if (query.exec(sql))
        while (query.next())
            found.append(query.value(0).toLongLong());
    std::sort(found.begin(), found.end());
    return found;
}

// The links as readers take them from the tables (the rows named that are still missing), and as the
// rows have them.
QList<qint64> keptStudies()
{
    // The table may name more than is missing: the outer select drops studies that no document
    // names any more, and NOT EXISTS drops those that have arrived since. What makes this differ
    // from missingStudies() is a missing study the table lacks.
    return ids(QStringLiteral("SELECT DISTINCT study_id FROM documents WHERE study_id IN (SELECT study_id FROM "
                              "list_missing_studies AS missing WHERE NOT EXISTS (SELECT 1 FROM studies WHERE "
                              "studies.id = missing.study_id))"));
}
QList<qint64> missingStudies()
{
    return ids(QStringLiteral("SELECT DISTINCT study_id FROM documents WHERE study_id NOT IN (SELECT id FROM studies)"));
}
QList<qint64> keptPatients()
{
    return ids(QStringLiteral("SELECT DISTINCT patient_id FROM studies WHERE patient_id IN (SELECT patient_id FROM "
                              "list_missing_patients AS missing WHERE NOT EXISTS (SELECT 1 FROM patients WHERE "
                              "patients.id = missing.patient_id))"));
}
QList<qint64> missingPatients()
{
    // A study may have no patient at all, which is no missing link. The NULL test is needed
    // besides NOT IN, because in SQLite NULL NOT IN an empty set is true, so with no patients left
    // such studies would be counted.
    return ids(QStringLiteral("SELECT DISTINCT patient_id FROM studies WHERE patient_id IS NOT NULL AND patient_id "
                              "NOT IN (SELECT id FROM patients)"));
}

bool execAll(const QStringList& statements)
{
    // Runs the remaining statements even after a failure, and then returns false.
    bool ok = true;
    for (const QString& statement : statements)
        ok = execSql(statement) && ok;
    return ok;
}

} // namespace

// The studies documents name without a study and the patients studies name without a patient, as
// the archive keeps them for the lists through every write, of any connection.
class TestMissingLinks : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(openListFixture()); }
    void cleanup() { closeArchive(); }

    void linksFollowEveryWrite_data()
    {
        QTest::addColumn<bool>("worker");
        QTest::newRow("written on the GUI thread") << false;
        QTest::newRow("written on a worker thread") << true;
    }
    void linksFollowEveryWrite()
    {
        QFETCH(bool, worker);
        // The order matters, as each step starts from the rows the last one left. Documents 10 and
        // 11 name study 88; removing 10 must keep the link, since 11 still names it, and replacing
        // 11 must end it. The replacing steps are cases of their own because SQLite fires delete
        // triggers for a row that REPLACE drops only with recursive_triggers on.
        const QList<QPair<const char*, QStringList>> writes{
            {"documents of a study not there",
             {"INSERT INTO documents (id, id_ovt, study_id, document_type, creation_date, modification_date) VALUES "
              "(10, 'D10', 88, 'IMT', '2024-01-01', '2024-01-01'), (11, 'D11', 88, 'IMT', '2024-01-01', '2024-01-01')"}},
            {"one of them removed", {"DELETE FROM documents WHERE id = 10"}},
            {"the other replaced in place by one of a study that is there",
             {"INSERT OR REPLACE INTO documents (id, id_ovt, study_id, document_type, creation_date, "
              "modification_date) VALUES (11, 'D11', 1, 'IMT', '2024-01-01', '2024-01-01')"}},
            {"a document moved away from a study not there and back",
             {"UPDATE documents SET study_id = 87 WHERE id = 11", "UPDATE documents SET study_id = 1 WHERE id = 11"}},
            {"a document moved to a study not there", {"UPDATE documents SET study_id = 89 WHERE id = 2"}},
            {"the study arrives",
             {"INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, patient_id, creation_date, "
              "modification_date) VALUES (89, 'S89', 'car', 'Carotid', 1, '2024-01-01', '2024-01-01')"}},
            {"a study with documents removed", {"DELETE FROM studies WHERE id = 2"}},
            {"a study without documents removed", {"DELETE FROM studies WHERE id = 3"}},
            {"a study renumbered", {"UPDATE studies SET id = 90 WHERE id = 1"}},
            {"a patient with studies removed", {"DELETE FROM patients WHERE id = 1"}},
            {"studies of a patient not there",
             {"UPDATE studies SET patient_id = 77 WHERE id = 89", "UPDATE studies SET patient_id = 77 WHERE id = 90"}},
            {"one of them to another patient", {"UPDATE studies SET patient_id = 2 WHERE id = 90"}},
            {"a patient renumbered", {"UPDATE patients SET id = 78 WHERE id = 2"}},
            {"the patient arrives",
             {"INSERT INTO patients (id, id_ovt, first_name, last_name, creation_date, modification_date) VALUES "
              "(77, 'P77', 'A', 'B', '2024-01-01', '2024-01-01')"}},
            {"a study without a patient removed, its documents left",
             {"UPDATE studies SET patient_id = NULL WHERE id = 90", "DELETE FROM studies WHERE id = 90"}},
            {"a study put back in place of another",
             {"INSERT OR REPLACE INTO studies (id, id_ovt, plugin_uuid, study_type, patient_id, creation_date, "
              "modification_date) VALUES (89, 'S89b', 'car', 'Carotid', 5, '2024-01-01', '2024-01-01')"}},
        };
        for (const auto& [when, statements] : writes) {
            // A lambda in C++17 cannot capture a structured binding by name, hence the copy under
            // the same name. result() waits for the worker, so the comparisons below run after its
            // writes are done.
            const bool written = worker ? QtConcurrent::run([statements = statements] { return execAll(statements); }).result()
                                        : execAll(statements);
            QVERIFY2(written, when);
            // Compared after every step, not just at the end, because a later write could cover up
            // a link lost earlier; the message names the step.
            QVERIFY2(keptStudies() == missingStudies(), when);
            QVERIFY2(keptPatients() == missingPatients(), when);
        }
        // Two empty lists would be equal as well, so the chain has to end with links of both
        // kinds. Documents 1 and 11 still name study 1, which was renumbered to 90, and study 89
        // ends up naming patient 5.
        QVERIFY(!missingStudies().isEmpty());
        QVERIFY(!missingPatients().isEmpty());
    }

    // An archive of an earlier build with rows that lack their study or patient gets the tables filled
    // at its next start, and so does one whose triggers were not all there.
    void startUpFillsTheLinksOfAnArchiveWithoutThem()
    {
        QStringList drops;
        for (const QString& name : MissingLinks::triggerNames())
            drops.append(QLatin1String("DROP TRIGGER ") + name);
        drops.append({"DROP TABLE list_missing_studies", "DROP TABLE list_missing_patients"});
        QVERIFY(execAll(drops));
        QVERIFY(!MissingLinks::present(*storage::db()));
        // With the triggers gone nothing records these removals, so the links found after the
        // restart can only come from the rows themselves: document 3 still names study 2, and a
        // remaining study still names patient 3.
        QVERIFY(execAll({"DELETE FROM studies WHERE id = 2", "DELETE FROM patients WHERE id = 3"}));
        closeArchive();
        QVERIFY(storage::initDatabase());
        QVERIFY(MissingLinks::present(*storage::db()));
        QCOMPARE(keptStudies(), (QList<qint64>{2}));
        QCOMPARE(keptPatients(), (QList<qint64>{3}));

        // With just this trigger gone, the new document's link to study 91 goes unrecorded and the
        // table still gives only study 2.
        QVERIFY(execSql(QStringLiteral("DROP TRIGGER list_missing_studies_documents_insert")));
        QVERIFY(execSql(QStringLiteral("INSERT INTO documents (id, id_ovt, study_id, document_type, creation_date, "
                                       "modification_date) VALUES (12, 'D12', 91, 'IMT', '2024-01-01', '2024-01-01')")));
        QCOMPARE(keptStudies(), (QList<qint64>{2}));
        // Putting the trigger back would not be enough, as document 12 is already in. prepare()
        // also fills the tables again from the rows, which adds 91 and keeps 2, here on an open
        // archive without a restart.
        QVERIFY(MissingLinks::prepare(*storage::db()));
        QCOMPARE(keptStudies(), (QList<qint64>{2, 91}));
        QCOMPARE(keptPatients(), (QList<qint64>{3}));
    }
};

OVT_TEST_MAIN(TestMissingLinks)
#include "tst_missinglinks.moc"
