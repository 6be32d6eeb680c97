/*
 * Checks on which thread and in what order a JobWatcher reports its jobs, and what happens to a
 * job that is refused or outlived by nothing but its own run. Each test ties a watcher to a local
 * owner and hands start() a job and a completion, which picks up the value with result(). The last
 * completion comes through the event loop, so tests let the loop run before they count; starting
 * another job reports the earlier ones at once.
 */
#include "ovt_testmain.h"
#include "ovt_testsupport.h"

#include "plugin/jobwatcher.h"

#include <QSemaphore>
#include <QtTest>

#include <atomic>

class TestJobWatcher : public QObject
{
    Q_OBJECT

private slots:
    void completionRunsOnceOnOwnerThread();
    void secondJobKeepsFirstCompletion();
    void completionMayStartNextJob();
    void jobStartedByCompletionKeepsItsTurn();
    void startOffOwnerThreadRefused();
    void destructionWaitsForJob();
};

void TestJobWatcher::completionRunsOnceOnOwnerThread()
{
    QObject owner;
    JobWatcher<QString> family(&owner);
    QList<QString> results;
    QThread* completionThread = nullptr;
    QSemaphore release;
    QVERIFY(family.start(
        [&release] {
            // Holds the job until the test has seen isRunning(), which would otherwise depend on
            // timing.
            release.acquire();
            return QStringLiteral("done");
        },
        [&] {
            results << family.result();
            completionThread = QThread::currentThread();
        }));
    QVERIFY(family.isRunning());
    release.release();
    QTRY_COMPARE(results.size(), 1);
    QCOMPARE(results.first(), QStringLiteral("done"));
    QCOMPARE(completionThread, owner.thread());
    QVERIFY(!family.isRunning());
    // A second completion still waiting in the event loop would be delivered here and counted
    // below.
    QCoreApplication::processEvents();
    QCOMPARE(results.size(), 1);
}

void TestJobWatcher::secondJobKeepsFirstCompletion()
{
    // Jobs started back to back, before the event loop delivered anything: each reports its own end,
    // once, in the order they were started.
    QObject owner;
    JobWatcher<int> family(&owner);
    QList<int> results;
    // The number is captured by value, since the loop may have advanced before the job reads it.
    for (int job = 1; job <= 3; ++job)
        QVERIFY(family.start([job] { return job; }, [&] { results << family.result(); }));
    // The earlier jobs were finished and reported when the next one started.
    QCOMPARE(results, (QList<int>{1, 2}));
    QTRY_COMPARE(results.size(), 3);
    QCoreApplication::processEvents();
    QCOMPARE(results, (QList<int>{1, 2, 3}));
}

void TestJobWatcher::completionMayStartNextJob()
{
    QObject owner;
    JobWatcher<bool> family(&owner);
    QList<bool> results;
    QVERIFY(family.start([] { return false; },
                         [&] {
                             // Read before the next start, so the value is still the first job's.
                             results << family.result();
                             family.start([] { return true; }, [&] { results << family.result(); });
                         }));
    QTRY_COMPARE(results.size(), 2);
    QCOMPARE(results, (QList<bool>{false, true}));
}

void TestJobWatcher::jobStartedByCompletionKeepsItsTurn()
{
    // The first job's completion starts a follow-up; a third job started meanwhile waits for both.
    QObject owner;
    JobWatcher<int> family(&owner);
    QList<int> results;
    QVERIFY(family.start([] { return 1; },
                         [&] {
                             results << family.result();
                             family.start([] { return 2; }, [&] { results << family.result(); });
                         }));
    // This start first reports job 1, whose completion starts job 2, and then reports job 2 as
    // well; hence 1 and 2 are there without a pass of the event loop.
    QVERIFY(family.start([] { return 3; }, [&] { results << family.result(); }));
    QCOMPARE(results, (QList<int>{1, 2}));
    QTRY_COMPARE(results.size(), 3);
    QCoreApplication::processEvents();
    QCOMPARE(results, (QList<int>{1, 2, 3}));
}

void TestJobWatcher::startOffOwnerThreadRefused()
{
    QObject owner;
    JobWatcher<int> family(&owner);
    ovt::test::MessageCatcher catcher;
    // Starts as true, so that only the returned refusal can make it false.
    bool started = true;
    QThread* thread = QThread::create([&] { started = family.start([] { return 1; }, [] {}); });
    thread->start();
    // Joining the thread makes its write to started visible before the check.
    QVERIFY(thread->wait());
    delete thread;
    QVERIFY(!started);
    QVERIFY(!family.isRunning());
    QVERIFY(catcher.contains(QStringLiteral("JobWatcher::start")));
}

void TestJobWatcher::destructionWaitsForJob()
{
    // These live outside the block because the job and the completion refer to them until the
    // watcher is gone.
    std::atomic<bool> finished{false};
    bool reported = false;
    QSemaphore running;
    {
        QObject owner;
        JobWatcher<int> family(&owner);
        QVERIFY(family.start(
            [&] {
                running.release();
                QThread::msleep(50);
                finished = true;
                return 0;
            },
            [&] { reported = true; }));
        // Waits until the job has begun, so that the watcher is destroyed while it is running.
        running.acquire();
    }
    QVERIFY(finished);
    // The job ran to its end, but its completion must not turn up even now.
    QCoreApplication::processEvents();
    QVERIFY(!reported);
}

OVT_TEST_MAIN(TestJobWatcher)
#include "tst_jobwatcher.moc"
