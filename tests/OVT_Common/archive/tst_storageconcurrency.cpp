/*
 * Runs inserts, counts and transactions on one archive from several threads at once and checks how
 * the storage layer keeps them apart. Each test slot starts from a fresh archive with an empty
 * load table, starts jobs on pool or plain threads, and then counts rows from the test's own
 * thread. The jobs reach the database only through storage functions and two small helpers, so
 * each thread works on the connection storage::db() gives it. Semaphores and futures fix the order
 * of steps where a test depends on it.
 */
#include "ovt_testmain.h"

#include "archive/ovt_storage.h"

#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QtConcurrent>

#include <thread>

using namespace ovt::test;

namespace {

// The condition is appended directly to the table name, so it must begin with a space. A failed
// query gives -1, which no expected row count can equal.
int count(const QString& where = QString())
{
    QSqlQuery q(*storage::db());
    if (!q.exec("SELECT count(*) FROM load" + where) || !q.next())
        return -1;
    return q.value(0).toInt();
}

bool insertRow(int worker, int seq)
{
    QSqlQuery q(*storage::db());
    q.prepare("INSERT INTO load (worker, seq) VALUES (:w, :s)");
    q.bindValue(":w", worker);
    q.bindValue(":s", seq);
    if (!q.exec()) {
        storage::queryFailed("insertRow", q);
        return false;
    }
    return true;
}

} // namespace

class TestStorageConcurrency : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each slot and cleanup() after it, so the exact row counts below
    // never include rows of another slot.
    void init()
    {
        QVERIFY(openFreshArchive());
        QVERIFY(QSqlQuery(*storage::db()).exec(
            "CREATE TABLE load (id INTEGER PRIMARY KEY AUTOINCREMENT, worker INTEGER, seq INTEGER)"));
    }

    void cleanup() { closeArchive(); }

    void transactionsOfPoolThreadsStayWhole()
    {
        // Each worker writes seq values 0 to 199 without repeats: round 2 with i = 4 gives 2 * 5 +
        // 4 = 14.
        constexpr int workers = 8, rounds = 40, perRound = 5;
        QThreadPool pool;
        pool.setMaxThreadCount(workers);
        QList<QFuture<QString>> futures;
        for (int w = 0; w < workers; ++w) {
            // QVERIFY and QCOMPARE return from the function they stand in, so a job reports its
            // failure as text and the test's thread does the comparing. An empty string means
            // success.
            futures << QtConcurrent::run(&pool, [w] () -> QString {
                for (int r = 0; r < rounds; ++r) {
                    if (!storage::transaction())
                        return "transaction failed: " + storage::db()->lastError().text();
                    // Read after the transaction has begun: a count taken earlier could miss rows
                    // another worker commits in between, and the check below would fail wrongly.
                    const int before = count();
                    for (int i = 0; i < perRound; ++i) {
                        if (!insertRow(w, r * perRound + i))
                            return QStringLiteral("insert failed");
                    }
                    // Nothing of another thread landed inside this transaction.
                    if (count() != before + perRound)
                        return QStringLiteral("foreign statement inside a transaction");
                    if (r % 7 == 3) {
                        if (!storage::rollback())
                            return QStringLiteral("rollback failed");
                        continue;
                    }
                    if (!storage::commit())
                        return "commit failed: " + storage::db()->lastError().text();
                }
                return QString();
            });
        }
        for (QFuture<QString>& future : futures) {
            future.waitForFinished();
            QCOMPARE(future.result(), QString());
        }
        // Rounds 3, 10, 17, 24, 31, 38 were rolled back.
        const int committedRounds = rounds - 6;
        // 40 - 6 = 34 rounds remain, so 34 * 5 = 170 rows per worker and 8 * 170 = 1360 in all.
        // The 6 depends on rounds and on the modulo test above; change them together.
        QCOMPARE(count(), workers * committedRounds * perRound);
        for (int w = 0; w < workers; ++w)
            QCOMPARE(count(QStringLiteral(" WHERE worker = %1").arg(w)), committedRounds * perRound);
    }

    void rolledBackTransactionHidesNothingOfOthers()
    {
        QSemaphore begun, writerTried;
        QFuture<bool> holder = QtConcurrent::run([&] {
            if (!storage::transaction() || !insertRow(1, 1))
                return false;
            begun.release();
            writerTried.acquire();
            QThread::msleep(200); // the other writer waits for the lock meanwhile
            return storage::rollback();
        });
        // Waits until the holder has its transaction open and its row inserted, so the writer is
        // sure to meet a transaction in progress.
        begun.acquire();
        QFuture<bool> writer = QtConcurrent::run([&] {
            // Released just before the insert, because the insert itself may block until the
            // holder rolls back. The holder's sleep then gives it time to get there.
            writerTried.release();
            return insertRow(2, 1); // outside any transaction: waits, then lands alone
        });
        QVERIFY(holder.result());
        QVERIFY(writer.result());
        // The rollback must take only the holder's row; the writer's row, inserted while that
        // transaction was open, has to survive it.
        QCOMPARE(count(" WHERE worker = 1"), 0);
        QCOMPARE(count(" WHERE worker = 2"), 1);
    }

    void openReadDoesNotBlockWriters()
    {
        for (int i = 0; i < 300; ++i)
            QVERIFY(insertRow(0, i));
        // A list model keeps its statement open after the first page.
        QSqlQuery reading(*storage::db());
        // Only one of the 300 rows is fetched, so the SELECT is still active while the writer
        // runs.
        QVERIFY(reading.exec("SELECT * FROM load"));
        QVERIFY(reading.next());
        QFuture<bool> writer = QtConcurrent::run([] {
            return storage::transaction() && insertRow(5, 0) && storage::commit();
        });
        // result() blocks until the writer is done, and finish() comes only after it; the other
        // way round, the test would no longer cover an open read.
        QVERIFY(writer.result());
        reading.finish();
        QCOMPARE(count(" WHERE worker = 5"), 1);
    }

    // Closing the archive ends the connections of worker threads that still live: nothing is left
    // for their ends, which may come during the process's exit.
    void closingEndsEveryWorkerConnection()
    {
        constexpr int workers = 3;
        QThreadPool pool;
        // Each job blocks in go.acquire(), so the pool needs as many threads as jobs; with fewer,
        // started.acquire(workers) would never return.
        pool.setMaxThreadCount(workers);
        pool.setExpiryTimeout(-1); // the threads stay
        QSemaphore started;
        QSemaphore go;
        QList<QFuture<bool>> futures;
        for (int w = 0; w < workers; ++w) {
            futures << QtConcurrent::run(&pool, [&started, &go, w] {
                started.release();
                go.acquire(); // every job on a thread of its own
                return insertRow(w, 0);
            });
        }
        started.acquire(workers);
        go.release(workers);
        for (QFuture<bool>& future : futures)
            QVERIFY(future.result());
        // Three worker connections plus the one of the test's own thread make 4.
        QCOMPARE(QSqlDatabase::connectionNames().size(), workers + 1);

        closeArchive();
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList());

        // A worker that ends while the archive is open leaves its connection to the next one. Joined
        // as a plain thread: only then has its end (its thread-local destructors) surely run.
        QVERIFY(storage::initDatabase());
        // The insert's result is dropped here; the final count of 2 covers it.
        std::thread ended([] { insertRow(7, 0); });
        ended.join();
        QFuture<bool> next = QtConcurrent::run(&pool, [] { return insertRow(8, 0); });
        QVERIFY(next.result());
        // One connection belongs to the test's thread and one is shared in turn by the ended
        // thread and the pool job. A third would mean the ended thread's connection was not
        // reused.
        QCOMPARE(QSqlDatabase::connectionNames().size(), 2);
        QCOMPARE(count(" WHERE worker IN (7, 8)"), 2);
    }

    // A worker whose connection could not open tries again on its next call.
    void workerRetriesAFailedOpen()
    {
        bool refused = true;
        bool retried = false;
        // A new thread has no connection yet, so its first insert must open one, under the key set
        // just before. Both inserts run on this same thread, which makes the second a true retry.
        QThread* worker = QThread::create([&] {
            storage::setArchiveKey(QStringLiteral("not the key"));
            refused = !insertRow(3, 1);
            storage::setArchiveKey(QString());
            retried = insertRow(3, 2);
        });
        worker->start();
        QVERIFY(worker->wait());
        delete worker;
        // Both flags are written by the worker and read only after wait() has returned, so they
        // need no lock.
        QVERIFY(refused);
        QVERIFY(retried);
        QCOMPARE(count(" WHERE worker = 3"), 1);
    }

    void closedArchiveRefusesWorkers()
    {
        closeArchive();
        QFuture<bool> worker = QtConcurrent::run([] { return insertRow(9, 9); });
        QVERIFY(!worker.result());
        // Reopened so that the count can run: it shows that the refused insert left no row behind.
        QVERIFY(storage::initDatabase());
        QCOMPARE(count(" WHERE worker = 9"), 0);
    }
};

OVT_TEST_MAIN(TestStorageConcurrency)
#include "tst_storageconcurrency.moc"
