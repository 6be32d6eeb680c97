/*
 * Runs SQL writes against a fixture archive and compares what ListChangeLog tells of them with the
 * rows they touched. A test notes the number of the last change, writes, then asks
 * ListChangeLog::since() for the changes after that number, up to a limit. The answer holds sets
 * of ids, the last number read and a complete flag; the id sets are compared only where the flag
 * is true. Further tests cover rollbacks, gaps in the numbers, restarts, and archives whose log
 * table or triggers were dropped. The shared state is the archive behind storage::db(), opened
 * before each test and closed after it.
 */
#include "ovt_testmain.h"

#include "archive/listchanges.h"
#include "archive/ovt_storage.h"
#include "archivelistfixture.h"

#include <QSqlQuery>
#include <QtConcurrent>

using namespace ovt::test;
using archive::ListChangeLog;
using archive::ListChanges;

namespace {

using Ids = QList<qint64>;

// A QSet has no fixed order, so the ids are put in ascending order before they are compared with a
// literal list such as {1, 2}.
Ids sorted(const QSet<qint64>& ids)
{
    Ids list = ids.values();
    std::sort(list.begin(), list.end());
    return list;
}

// The number of the newest change: 0 for a log that has logged nothing yet, -1 where the table is
// not there. Tests take it before a write as the place to read from.
qint64 lastChange()
{
    return ListChangeLog::last(*storage::db());
}

// A failed statement and an empty result both give an invalid QVariant, which toInt() turns into
// 0.
QVariant scalar(const QString& sql)
{
    QSqlQuery query(*storage::db());
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

// SQLite raises this number with each change of the schema, so two equal readings show that
// nothing was created or dropped in between.
int schemaVersion()
{
    return scalar(QStringLiteral("PRAGMA schema_version")).toInt();
}

bool execAll(const QStringList& statements)
{
    bool ok = true;
    // The call stands to the left of &&, so the statements after a failed one still run; one
    // failure is enough to make the result false.
    for (const QString& statement : statements)
        ok = execSql(statement) && ok;
    return ok;
}

// What since() has to give for one data row. Where complete is false the test stops before it
// looks at the ids, so those rows leave the lists empty.
struct Expected
{
    bool complete = true;
    Ids documents;
    // The studies that changed documents belong to, kept apart from studies whose own row or
    // protocol links changed: saving document 2 gives study 1 here and nothing in studies.
    Ids documentStudies;
    Ids studies;
    Ids patients;
};

} // namespace

// Qt Test holds column values by their meta type, so the struct needs this before addColumn and
// QFETCH can carry it. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Expected)

// The archive's log of the writes the lists follow: each write of a row the lists read is logged in
// its own transaction, by any connection, and a log that cannot tell every change says so.
class TestListChangeLog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row, not just around each test function.
    // The rows count on that: several of them remove or renumber document 3.
    void init() { QVERIFY(openListFixture()); }
    void cleanup() { closeArchive(); }

    void everyWriteOfAListedRowIsLogged_data();
    void everyWriteOfAListedRowIsLogged();
    void commitsOfEveryConnectionAreLoggedAndRollbacksAreNot();
    void aLogThatCannotTellEveryChangeSaysSo();
    void startUpMakesTheLogOnceAndMendsItsTriggers();
    void anArchiveWithoutTheLogGetsIt();
};

void TestListChangeLog::everyWriteOfAListedRowIsLogged_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<Expected>("expected");
    const auto add = [](const char* name, const QStringList& writes, const Expected& expected) {
        QTest::newRow(name) << writes << expected;
    };
    add("document added",
        {"INSERT INTO documents (id, id_ovt, study_id, document_type, creation_date, modification_date) "
         "VALUES (50, 'D50', 2, 'IMT', '2024-01-01', '2024-01-01')"},
        {true, {50}, {2}, {}, {}});
    add("document saved", {"UPDATE documents SET notes = 'seen' WHERE id = 2"}, {true, {2}, {1}, {}, {}});
    // Both the study left and the study joined are told, as the documents of each have changed.
    add("document moved to another study", {"UPDATE documents SET study_id = 2 WHERE id = 1"},
        {true, {1}, {1, 2}, {}, {}});
    // A new id is told as two documents: 3, which is gone, and 40, which is there now.
    add("document renumbered", {"UPDATE documents SET id = 40 WHERE id = 3"}, {true, {3, 40}, {2}, {}, {}});
    add("document removed", {"DELETE FROM documents WHERE id = 3"}, {true, {3}, {2}, {}, {}});
    add("tag linked", {"INSERT INTO documents_tags (document_id, tag_id) VALUES (3, 7)"}, {true, {3}, {2}, {}, {}});
    add("tag unlinked", {"DELETE FROM documents_tags WHERE document_id = 1 AND tag_id = 7"},
        {true, {1}, {1}, {}, {}});
    // There is no document 77 to read a study from, so its id is told and the set of studies stays
    // empty.
    add("tag link of a document that is gone", {"INSERT INTO documents_tags (document_id, tag_id) VALUES (77, 7)"},
        {true, {77}, {}, {}, {}});
    add("study saved", {"UPDATE studies SET notes = 'seen' WHERE id = 2"}, {true, {}, {}, {2}, {}});
    add("study renumbered", {"UPDATE studies SET id = 9 WHERE id = 3"}, {true, {}, {}, {3, 9}, {}});
    // Study 2 turns up in two sets: as the study of the removed document 3, and as a removed study
    // itself.
    add("study removed with its documents",
        {"DELETE FROM documents WHERE study_id = 2", "DELETE FROM studies_protocols WHERE study_id = 2",
         "DELETE FROM studies WHERE id = 2"},
        {true, {3}, {2}, {2}, {}});
    add("protocol linked", {"INSERT INTO studies_protocols (study_id, protocol_id) VALUES (3, 1)"},
        {true, {}, {}, {3}, {}});
    add("patient renamed", {"UPDATE patients SET last_name = 'Bianchi' WHERE id = 1"}, {true, {}, {}, {}, {1}});
    add("patient removed", {"DELETE FROM patients WHERE id = 2"}, {true, {}, {}, {}, {2}});
    // Nothing to tell is not the same as unable to tell: complete stays true with every set empty.
    add("preview written, not read by any list",
        {"INSERT INTO documents_previews (document_id, preview) VALUES (1, 'p')"}, {true, {}, {}, {}, {}});
    // Tables written rarely are logged as a whole.
    const QList<QPair<const char*, const char*>> wholeTables{
        {"operators", "last_name"}, {"institutes", "name"}, {"plugins", "name"}, {"tags", "name"}, {"protocols", "name"}};
    // Setting a column to itself leaves the data as it was, yet SQLite counts it as an update and
    // fires the triggers. They fire per row, so each of these tables needs at least one row in the
    // fixture.
    for (const auto& [table, column] : wholeTables) {
        add((QByteArray(table) + " changed").constData(),
            {QStringLiteral("UPDATE %1 SET %2 = %2").arg(QLatin1String(table), QLatin1String(column))},
            {false, {}, {}, {}, {}});
    }
}

void TestListChangeLog::everyWriteOfAListedRowIsLogged()
{
    QFETCH(QStringList, writes);
    QFETCH(Expected, expected);
    // Taken after the fixture is filled, so that its own inserts are not read as changes. The
    // check for 0 or more rules out the -1 of an archive without the log.
    const qint64 before = lastChange();
    QVERIFY(before >= 0);
    QVERIFY(execAll(writes));
    const ListChanges changes = ListChangeLog::since(*storage::db(), before, 100);
    QCOMPARE(changes.complete, expected.complete);
    if (!expected.complete)
        return;
    QCOMPARE(changes.last, lastChange());
    QCOMPARE(sorted(changes.documents), expected.documents);
    QCOMPARE(sorted(changes.documentStudies), expected.documentStudies);
    QCOMPARE(sorted(changes.studies), expected.studies);
    QCOMPARE(sorted(changes.patients), expected.patients);
    // Read from the last change on, nothing is left.
    const ListChanges none = ListChangeLog::since(*storage::db(), changes.last, 100);
    QVERIFY(none.complete);
    QVERIFY(none.documents.isEmpty() && none.studies.isEmpty() && none.patients.isEmpty());
}

void TestListChangeLog::commitsOfEveryConnectionAreLoggedAndRollbacksAreNot()
{
    const qint64 before = lastChange();
    // A worker's transaction that rolls back, then one that commits.
    const bool worked = QtConcurrent::run([] {
                            // The connection is asked for inside the lambda because Qt allows a
                            // connection to be used only in the thread that opened it.
                            QSqlDatabase& worker = *storage::db();
                            if (!storage::transaction())
                                return false;
                            QSqlQuery q(worker);
                            if (!q.exec(QStringLiteral("UPDATE studies SET notes = 'x' WHERE id = 1")))
                                return false;
                            // The update undone here must leave neither a change nor a used number
                            // behind; that is why the single committed update ends at before + 1.
                            storage::rollback();
                            return storage::transaction() &&
                                   q.exec(QStringLiteral("UPDATE patients SET sex = 'F' WHERE id = 3")) &&
                                   storage::commit();
                        }).result();
    QVERIFY(worked);
    ListChanges changes = ListChangeLog::since(*storage::db(), before, 100);
    QVERIFY(changes.complete);
    QCOMPARE(changes.last, before + 1);
    QVERIFY(changes.studies.isEmpty());
    QCOMPARE(sorted(changes.patients), (Ids{3}));

    // The GUI connection's own changes show inside its transaction and go with its rollback; the
    // number of a change rolled back is given again.
    QVERIFY(storage::transaction());
    QVERIFY(execSql(QStringLiteral("UPDATE documents SET notes = 'x' WHERE id = 1")));
    changes = ListChangeLog::since(*storage::db(), before + 1, 100);
    QVERIFY(changes.complete);
    QCOMPARE(sorted(changes.documents), (Ids{1}));
    QVERIFY(storage::rollback());
    QCOMPARE(lastChange(), before + 1);
    QVERIFY(execSql(QStringLiteral("UPDATE documents SET notes = 'y' WHERE id = 2")));
    changes = ListChangeLog::since(*storage::db(), before + 1, 100);
    // The update of document 1 that was rolled back had held before + 2, and document 2 now gets
    // that number. A reader that kept the number from inside the transaction would therefore miss
    // the change of document 2.
    QCOMPARE(changes.last, before + 2);
    QCOMPARE(sorted(changes.documents), (Ids{2}));
}

void TestListChangeLog::aLogThatCannotTellEveryChangeSaysSo()
{
    const qint64 start = lastChange();
    QVERIFY(execSql(QStringLiteral("UPDATE documents SET notes = 'a' WHERE id IN (1, 2, 3)")));
    const qint64 afterThree = lastChange();
    // One statement over three rows makes three changes: the log counts rows, not statements.
    QCOMPARE(afterThree, start + 3);
    // More changes than asked for.
    QVERIFY(!ListChangeLog::since(*storage::db(), start, 2).complete);
    // The limit is inclusive: three changes fit a limit of 3 and are one too many for 2.
    QVERIFY(ListChangeLog::since(*storage::db(), start, 3).complete);
    // A change after the last one is no change of this log (another archive's, or a log made anew).
    QVERIFY(!ListChangeLog::since(*storage::db(), afterThree + 5, 100).complete);
    // The start-up drops every change but the last: reading from before them tells nothing, from the
    // last one on everything.
    closeArchive();
    QVERIFY(storage::initDatabase());
    // The numbering goes on across a restart instead of beginning again, so a number that a reader
    // holds does not come to mean another change.
    QCOMPARE(lastChange(), afterThree);
    QVERIFY(!ListChangeLog::since(*storage::db(), start, 100).complete);
    QVERIFY(execSql(QStringLiteral("UPDATE studies SET notes = 'b' WHERE id = 1")));
    const ListChanges changes = ListChangeLog::since(*storage::db(), afterThree, 100);
    QVERIFY(changes.complete);
    QCOMPARE(sorted(changes.studies), (Ids{1}));
    // A gap in the numbers is a change the log cannot tell.
    QVERIFY(execSql(QStringLiteral("UPDATE studies SET notes = 'c' WHERE id IN (1, 2)")));
    // The update of studies 1 and 2 took afterThree + 2 and afterThree + 3. With the first of them
    // deleted, afterThree + 1 is followed by afterThree + 3.
    QVERIFY(execSql(QStringLiteral("DELETE FROM list_changes WHERE seq = %1").arg(afterThree + 2)));
    QVERIFY(!ListChangeLog::since(*storage::db(), afterThree, 100).complete);
}

void TestListChangeLog::startUpMakesTheLogOnceAndMendsItsTriggers()
{
    const QStringList names = ListChangeLog::triggerNames();
    QCOMPARE(names.size(), 30);
    const auto present = [] {
        QSqlQuery query(*storage::db());
        QStringList found;
        // An underscore matches any single character in LIKE, so both are escaped to match only
        // themselves.
        if (query.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                                      "'list\\_changes\\_%' ESCAPE '\\' ORDER BY name")))
            while (query.next())
                found.append(query.value(0).toString());
        return found;
    };
    QStringList expected = names;
    // Matches the ORDER BY of the query: for plain ASCII names both sort in the same order.
    expected.sort();
    QCOMPARE(present(), expected);
    // Made once: a second start-up changes no part of the schema.
    const int version = schemaVersion();
    QVERIFY(ListChangeLog::prepare(*storage::db()));
    QCOMPARE(schemaVersion(), version);

    // A trigger gone and one of another text are made as they should be.
    QVERIFY(execSql(QStringLiteral("DROP TRIGGER list_changes_documents_update")));
    QVERIFY(execSql(QStringLiteral("DROP TRIGGER list_changes_patients_delete")));
    // This trigger has the right name but logs nothing, so present() cannot tell it from the real
    // one. Only the logged removal of patient 3 further down shows that prepare() replaced it.
    QVERIFY(execSql(QStringLiteral("CREATE TRIGGER list_changes_patients_delete AFTER DELETE ON patients BEGIN "
                                   "SELECT 1; END")));
    QVERIFY(ListChangeLog::prepare(*storage::db()));
    QCOMPARE(present(), expected);
    const qint64 before = lastChange();
    QVERIFY(execAll({"UPDATE documents SET notes = 'z' WHERE id = 1", "DELETE FROM patients WHERE id = 3"}));
    const ListChanges changes = ListChangeLog::since(*storage::db(), before, 100);
    QVERIFY(changes.complete);
    QCOMPARE(sorted(changes.documents), (Ids{1}));
    QCOMPARE(sorted(changes.patients), (Ids{3}));
    // Mending has to settle: once the triggers are right, a further prepare() must find nothing to
    // change.
    const int mended = schemaVersion();
    QVERIFY(ListChangeLog::prepare(*storage::db()));
    QCOMPARE(schemaVersion(), mended);
}

// An archive of an earlier build has neither the log nor its triggers: its next start makes them, and
// the rows already there stay as they are.
void TestListChangeLog::anArchiveWithoutTheLogGetsIt()
{
    QStringList drops;
    for (const QString& name : ListChangeLog::triggerNames())
        drops.append(QLatin1String("DROP TRIGGER ") + name);
    drops.append(QStringLiteral("DROP TABLE list_changes"));
    QVERIFY(execAll(drops));
    QCOMPARE(lastChange(), qint64(-1));
    // Without the table the answer is incomplete rather than empty, so a reader does not take it
    // for "nothing changed".
    QVERIFY(!ListChangeLog::since(*storage::db(), 0, 100).complete);
    closeArchive();
    QVERIFY(storage::initDatabase());
    QCOMPARE(lastChange(), qint64(0));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM documents")).toInt(), 3);
    QVERIFY(execSql(QStringLiteral("UPDATE documents SET notes = 'n' WHERE id = 2")));
    // Reading from 0 gives only the update of document 2: making the log did not log the three
    // documents that were already there.
    const ListChanges changes = ListChangeLog::since(*storage::db(), 0, 100);
    QVERIFY(changes.complete);
    QCOMPARE(sorted(changes.documents), (Ids{2}));
}

OVT_TEST_MAIN(TestListChangeLog)
#include "tst_listchanges.moc"
