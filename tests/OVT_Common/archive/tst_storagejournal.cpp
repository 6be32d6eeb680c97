/*
 * Checks that file changes in the storage folder follow the database's commits, by comparing the
 * folder's whole listing and the journal's row count with literal expectations. One table-driven
 * test plants files and journal rows as an interrupted run leaves them, reopens the archive and
 * looks at what start-up made of them. The others stage replacements and removals inside
 * transaction units, then commit, drop or interleave those units. Paths in the tables and in the
 * journal rows are relative to the storage folder.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"
#include "archive/storagejournal.h"
#include "archive/transactionscope.h"

#include <QDirIterator>
#include <QSemaphore>
#include <QThread>
#include <QSqlQuery>

using storage::StorageJournal;
using storage::TransactionScope;
using namespace ovt::test;

namespace {

QString storagePath(const QString& relative)
{
    return storage::storageDir().filePath(relative);
}

// The storage folder as "path=content" per file and "path/" per folder, sorted.
QStringList storageListing()
{
    QStringList listing;
    const QDir root = storage::storageDir();
    // Without QDir::Hidden the ".pending" folders would drop out of the listing where a leading
    // dot hides a name, and leftovers there would go unnoticed.
    QDirIterator it(root.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        // The trailing slash keeps an empty folder visible and apart from an empty file, which
        // lists as "path=".
        listing << (it.fileInfo().isDir() ? relative + u'/'
                                          : relative + u'=' + QString::fromUtf8(readFile(path)));
    }
    // The iterator promises no order. Sorted, a folder comes ahead of its content, "1/" before
    // "1/7=old", and the expected lists are written that way.
    listing.sort();
    return listing;
}

// "path=content" makes a file, "path/" a folder.
bool makeEntries(const QStringList& entries)
{
    for (const QString& entry : entries) {
        if (entry.endsWith(u'/')) {
            if (!QDir().mkpath(storagePath(entry)))
                return false;
            continue;
        }
        // The first "=" splits, so content may hold more of them but a path may not. Entries like
        // "1/7=old" come without a "1/" before them and rely on writeFile() to make the folder.
        const qsizetype split = entry.indexOf(u'=');
        if (!writeFile(storagePath(entry.left(split)), entry.mid(split + 1).toUtf8()))
            return false;
    }
    return true;
}

// "action|pending|target", committed as a unit that never got to its work would leave it.
bool addJournalRows(const QStringList& rows)
{
    for (const QString& row : rows) {
        const QStringList parts = row.split(u'|');
        // No unit is open here, so each insert commits by itself. The list's order becomes the
        // order of the commits, which the rows with two saves of one file depend on.
        QSqlQuery query(*storage::db());
        query.prepare(QStringLiteral("INSERT INTO storage_journal (action, pending, target) VALUES (?, ?, ?)"));
        query.addBindValue(parts.at(0));
        // A removal has no pending file: "remove file||1/7" splits into three parts with an empty
        // middle one, which is stored as NULL and not as an empty string.
        query.addBindValue(parts.at(1).isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(parts.at(1)));
        query.addBindValue(parts.at(2));
        if (!query.exec())
            return false;
    }
    return true;
}

// Gives the numbered folders their owners: id 1 becomes study 'S1' of plugin 'p', the plugin that
// init() inserts.
bool addStudyRows(const QList<int>& ids)
{
    for (int id : ids) {
        if (!execSql(QStringLiteral("INSERT INTO studies (id, id_ovt, plugin_uuid, study_type, creation_date, "
                                    "modification_date) VALUES (%1, 'S%1', 'p', 't', '2024-01-01', '2024-01-01')")
                         .arg(id)))
            return false;
    }
    return true;
}

// The start-up as the program makes it.
bool restart()
{
    closeArchive();
    return storage::initDatabase();
}

} // namespace

// A slot with a _data twin runs once per row of that table, with init() and cleanup() around each
// run, so no row sees the files of another.
class TestStorageJournal : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(openFreshArchive());
        QVERIFY(execSql(QStringLiteral("INSERT INTO plugins (uuid, name, version) VALUES ('p', 'test', '1')")));
    }

    void cleanup() { closeArchive(); }

    // "after" is the complete listing, so even an emptied ".pending" folder left behind fails a
    // row.
    void startupFinishesAndClears_data()
    {
        QTest::addColumn<QList<int>>("studies");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("journal");
        QTest::addColumn<QStringList>("after");
        const QList<int> one{1};
        QTest::newRow("committed save not yet moved in")
            << one << QStringList{"1/7=old", "1/.pending/7.a=new"} << QStringList{"replace|1/.pending/7.a|1/7"}
            << QStringList{"1/", "1/7=new"};
        // No journal row names 7.b, which is what marks its save as uncommitted: the pending file
        // goes and the old content stays.
        QTest::newRow("save that never committed")
            << one << QStringList{"1/7=old", "1/.pending/7.b=new"} << QStringList{} << QStringList{"1/", "1/7=old"};
        QTest::newRow("first save that never committed")
            << one << QStringList{"1/.pending/7.b=new", "1/.pending/7.b.tmp=ne"} << QStringList{}
            << QStringList{"1/"};
        // The rows are worked through so that the later commit wins: "first" may reach 1/7, but
        // "second" has to end up there.
        QTest::newRow("two committed saves, neither moved in")
            << one << QStringList{"1/7=old", "1/.pending/7.a=first", "1/.pending/7.b=second"}
            << QStringList{"replace|1/.pending/7.a|1/7", "replace|1/.pending/7.b|1/7"}
            << QStringList{"1/", "1/7=second"};
        // 7.b has a row but no file, since it was moved in already. 7.a is still there, yet moving
        // it in would put "first" over the newer "second"; the later row for the same target rules
        // that out.
        QTest::newRow("older save left behind a newer one already in")
            << one << QStringList{"1/7=second", "1/.pending/7.a=first"}
            << QStringList{"replace|1/.pending/7.a|1/7", "replace|1/.pending/7.b|1/7"}
            << QStringList{"1/", "1/7=second"};
        QTest::newRow("committed removal of a data file")
            << one << QStringList{"1/7=old", "1/8=kept"} << QStringList{"remove file||1/7"}
            << QStringList{"1/", "1/8=kept"};
        QTest::newRow("committed removal of a study folder")
            << one << QStringList{"2/7=old", "2/clip.mp4=media"} << QStringList{"remove folder||2"}
            << QStringList{};
        // Folder 3 goes because it is empty and no study has id 3. The next rows change one of
        // these conditions at a time: files inside, a study row, a name that is not a bare number.
        QTest::newRow("empty folder of a study never committed")
            << QList<int>{} << QStringList{"3/"} << QStringList{} << QStringList{};
        QTest::newRow("folder without a row that holds files")
            << QList<int>{} << QStringList{"4/clip.mp4=media"} << QStringList{}
            << QStringList{"4/", "4/clip.mp4=media"};
        QTest::newRow("empty folder of a stored study")
            << one << QStringList{"1/"} << QStringList{} << QStringList{"1/"};
        QTest::newRow("folder moved aside")
            << QList<int>{} << QStringList{"5_20240101000000/"} << QStringList{}
            << QStringList{"5_20240101000000/"};
        // Both targets climb out of the storage folder. Their rows are dropped without touching
        // anything, including the user file that the test body writes.
        QTest::newRow("entry that leaves the storage folder")
            << one << QStringList{"1/7=old"} << QStringList{"remove file||../outside", "remove folder||.."}
            << QStringList{"1/", "1/7=old"};
    }

    // What a run killed between a commit and its file work left is finished; what units that never
    // committed left is cleared; everything else stays.
    void startupFinishesAndClears()
    {
        QFETCH(QList<int>, studies);
        QFETCH(QStringList, before);
        QFETCH(QStringList, journal);
        QFETCH(QStringList, after);
        QVERIFY(writeFile(getDataLocationDirectory() + QStringLiteral("/outside"), "user file"));
        QVERIFY(addStudyRows(studies));
        QVERIFY(makeEntries(before));
        QVERIFY(addJournalRows(journal));
        QVERIFY(restart());
        QCOMPARE(storageListing(), after);
        // Refused entries are cleared along with the finished ones, so no later start meets them
        // again.
        QCOMPARE(rowCount(QLatin1String(StorageJournal::tableName)), 0);
        QCOMPARE(readFile(getDataLocationDirectory() + QStringLiteral("/outside")), QByteArray("user file"));
    }

    void unitDecidesForTheFiles_data()
    {
        QTest::addColumn<bool>("commits");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("commit") << true << QStringList{"1/", "1/7=new", "1/8=kept"};
        QTest::newRow("rollback") << false << QStringList{"1/", "1/7=old", "1/8=kept", "1/9=doomed"};
    }

    void unitDecidesForTheFiles()
    {
        QFETCH(bool, commits);
        QFETCH(QStringList, after);
        QVERIFY(addStudyRows({1}));
        QVERIFY(makeEntries({"1/7=old", "1/8=kept", "1/9=doomed"}));
        {
            // When "commits" is false the unit reaches the end of this block uncommitted and its
            // destructor rolls back, so the listing is taken after the block.
            TransactionScope unit;
            // stage() hands out a separate path for the new content; 1/7 itself stays as it is
            // until the unit commits.
            const QString pending = StorageJournal::stage(storagePath(QStringLiteral("1/7")));
            QVERIFY(!pending.isEmpty());
            QVERIFY(writeFile(pending, "new"));
            QVERIFY(StorageJournal::removeAfterCommit(storagePath(QStringLiteral("1/9"))));
            // Nothing changes before the commit.
            QCOMPARE(readFile(storagePath(QStringLiteral("1/7"))), QByteArray("old"));
            QVERIFY(QFile::exists(storagePath(QStringLiteral("1/9"))));
            if (commits)
                QVERIFY(unit.commit());
        }
        // Neither expected list has a ".pending" entry: a rollback has to clear the staged file,
        // not just leave the target alone.
        QCOMPARE(storageListing(), after);
        QCOMPARE(rowCount(QLatin1String(StorageJournal::tableName)), 0);
    }

    // Two units replace one file; the older one's work after its commit comes last: the file keeps
    // what was committed last.
    void laterCommitWinsWhateverOrderTheWorkRuns()
    {
        QVERIFY(addStudyRows({1}));
        QVERIFY(makeEntries({"1/7=old"}));
        const QString target = storagePath(QStringLiteral("1/7"));
        // The two semaphores fix the order: the first unit commits and halts, the second commits
        // and does its file work, then the first goes on to its own.
        QSemaphore firstCommitted;
        QSemaphore secondDone;
        bool firstSaved = false;
        QScopedPointer<QThread> first(QThread::create([&] {
            TransactionScope unit;
            // Runs right after the commit, before the unit's own work on the file.
            TransactionScope::afterCommit([&] {
                firstCommitted.release();
                secondDone.acquire();
            });
            const QString pending = StorageJournal::stage(target);
            // The outcome goes into a flag, because a QVERIFY in the lambda would return from the
            // lambda and not from the test. The flag is read after wait(), when the thread has
            // ended.
            firstSaved = !pending.isEmpty() && writeFile(pending, "first") && unit.commit();
        }));
        first->start();
        firstCommitted.acquire();
        {
            TransactionScope unit;
            const QString pending = StorageJournal::stage(target);
            QVERIFY(!pending.isEmpty());
            QVERIFY(writeFile(pending, "second"));
            QVERIFY(unit.commit());
        }
        secondDone.release();
        QVERIFY(first->wait());
        QVERIFY(firstSaved);
        QCOMPARE(storageListing(), (QStringList{"1/", "1/7=second"}));
        QCOMPARE(rowCount(QLatin1String(StorageJournal::tableName)), 0);
    }

    void refusedOutsideAUnitOrTheStorage()
    {
        // With no unit open there is no commit to tie the work to, so both calls refuse, one with
        // an empty path and one with false.
        QVERIFY(StorageJournal::stage(storagePath(QStringLiteral("1/7"))).isEmpty());
        QVERIFY(!StorageJournal::removeAfterCommit(storagePath(QStringLiteral("1/7"))));
        TransactionScope unit;
        // Now a unit is open and the place decides: the database file, the data directory and the
        // storage folder itself are refused. A refusal does not spoil the unit, which still
        // commits.
        QVERIFY(StorageJournal::stage(storage::databasePath()).isEmpty());
        QVERIFY(!StorageJournal::removeFolderAfterCommit(getDataLocationDirectory()));
        QVERIFY(!StorageJournal::removeFolderAfterCommit(storage::storageDir().path()));
        QVERIFY(unit.commit());
        QVERIFY(QFile::exists(storage::databasePath()));
        QCOMPARE(rowCount(QLatin1String(StorageJournal::tableName)), 0);
    }
};

OVT_TEST_MAIN(TestStorageJournal)
#include "tst_storagejournal.moc"
