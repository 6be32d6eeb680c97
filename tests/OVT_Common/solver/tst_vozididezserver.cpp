#include "ovt_testmain.h"
#include "ovt_unprivilegedprogram.h"
#include "solverfixture.h"

#include "solver/vozididezserver.h"

#include <QElapsedTimer>
#include <QTcpSocket>

using namespace solvertest;

namespace {

// The signals in the order they came.
class SignalLog
{
public:
    // The lambdas hold this log's address, so it has to stay in place while connected. The server
    // and m_context live in the same thread here, so a name is added during the emit itself and
    // can be read as soon as the server's call returns.
    explicit SignalLog(VOZIdidezServer& server)
    {
        QObject::connect(&server, &VOZIdidezServer::vozididezStarted, &m_context, [this]() { m_names << QStringLiteral("started"); });
        QObject::connect(&server, &VOZIdidezServer::vozididezReady, &m_context, [this]() { m_names << QStringLiteral("ready"); });
        QObject::connect(&server, &VOZIdidezServer::vozididezFailed, &m_context, [this]() { m_names << QStringLiteral("failed"); });
        QObject::connect(&server, &VOZIdidezServer::vozididezFinished, &m_context, [this]() { m_names << QStringLiteral("finished"); });
        QObject::connect(&server, &VOZIdidezServer::vozididezEnded, &m_context, [this]() { m_names << QStringLiteral("ended"); });
    }
    QStringList names() const { return m_names; }
    void clear() { m_names.clear(); }

    // Waits, with events running, until `count` signals have come.
    bool waitFor(int count, int timeoutMs = 30000) const
    {
        // Returns as soon as the count is reached, so it cannot show that no further signal
        // follows; the tests add a wait and compare the whole list. Names already in the log count
        // too, hence the clear() before a new phase.
        const QDeadlineTimer deadline(timeoutMs);
        while (m_names.size() < count) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(10);
        }
        return true;
    }

private:
    QStringList m_names;
    // Declared after m_names and so destroyed before it: no connection is left when the list goes.
    QObject m_context; // the connections end with the log
};

// True when something accepts a connection on the local port. A refused connection gives false, as
// does one not made within 1 s.
bool listens(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(1000);
}

} // namespace

class TestVOZIdidezServer : public QObject
{
    Q_OBJECT

    Certificates m_certificates;

private slots:
    void initTestCase() { QVERIFY(m_certificates.make()); }

    void installedProgramIsBesideTheApplication()
    {
        const VOZIdidezServer server;
        // Made without arguments, the server must fall back to the installed path and the standard
        // port. Nothing is started here.
        QCOMPARE(server.program(), QCoreApplication::applicationDirPath() + QStringLiteral("/VOZIdidez/vozididez"));
        QCOMPARE(server.port(), quint16(10255));
    }

    // The claims hold for every account that runs tests here (CI as the superuser, then a user):
    // another account claims a port none claimed yet, and one this account let go.
    void portClaimsOfAnotherAccount_data()
    {
        QTest::addColumn<bool>("letGo");
        QTest::newRow("any port") << false;
        QTest::newRow("a port this account let go") << true;
    }

    void portClaimsOfAnotherAccount()
    {
        QFETCH(bool, letGo);
        quint16 port = 0;
        {
            // The claim ends with this block; the number is kept outside it so that the other
            // account can ask for the very same port.
            const PortClaim mine;
            QVERIFY(mine.port());
            port = mine.port();
        }
        const ovt::test::UnprivilegedProgram other(QStringLiteral(PORT_CLAIM_PROBE));
        QVERIFY2(other.error().isEmpty(), qPrintable(other.error()));
        QProcess process;
        // With an argument the probe is asked for that port; without one it picks its own.
        other.start(process, letGo ? QStringList{QString::number(port)} : QStringList());
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(out));
        // For a port let go, a clean exit is not enough: the output must also name that port, so
        // that the probe cannot pass with a different one.
        if (letGo)
            QVERIFY2(out.contains(QStringLiteral("PORT %1").arg(port)), qPrintable(out));
    }

    void startReportsReadyOnceTheServiceListens_data()
    {
        QTest::addColumn<int>("listenAfterMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after 1 s") << 1000;
    }

    void startReportsReadyOnceTheServiceListens()
    {
        QFETCH(int, listenAfterMs);
        PortClaim claim;
        QVERIFY(claim.port());
        StandIn standIn(m_certificates, claim.port());
        // Has to come before apply(), like the other faults set in these tests. With 1000 the
        // first polls find no listener, so ready depends on the server trying again.
        standIn.set("listenAfterMs", listenAfterMs);
        QVERIFY(standIn.apply());
        ovt::test::MessageCatcher messages;

        VOZIdidezServer server(standInProgram(), claim.port());
        SignalLog log(server);
        server.startVozIdidez();
        // No events have run since the call, so started is signalled before startVozIdidez()
        // returns.
        QCOMPARE(log.names(), QStringList{QStringLiteral("started")});
        QVERIFY(log.waitFor(2));
        // waitFor(2) returned at the second signal; these 50 ms give a third one time to show up.
        QTest::qWait(50);
        QCOMPARE(log.names(), (QStringList{QStringLiteral("started"), QStringLiteral("ready")}));
        QVERIFY(messages.contains(QStringLiteral("VozIdidez is running!")));
        // The poll's connection closed without TLS; the service went on.
        QVERIFY(standIn.waitFor(QStringLiteral("closed before tls")));

        // Starting again while it runs does nothing.
        log.clear();
        server.startVozIdidez();
        QTest::qWait(100);
        QVERIFY(log.names().isEmpty());
        QCOMPARE(standIn.count(QStringLiteral("started")), 1);

        server.stopVozIdidez();
        // Compared before events run again: the stop has finished by the time the call returns.
        // The second comparison shows that the process's end is not reported a second time.
        QCOMPARE(log.names(), QStringList{QStringLiteral("finished")});
        QTest::qWait(50);
        QCOMPARE(log.names(), QStringList{QStringLiteral("finished")});
        QVERIFY(!listens(claim.port()));
    }

    void programThatCannotStartFails_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("fault");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/VOZIdidez/vozididez") << QString();
        // The empty program is a mark for the test body, which writes a script file into a
        // temporary folder and uses its path.
        QTest::newRow("not executable") << QString() << QString();
        QTest::newRow("crashes at start") << standInProgram() << QStringLiteral("crashAtStart");
        QTest::newRow("exits at start") << standInProgram() << QStringLiteral("exitAtStart");
    }

    void programThatCannotStartFails()
    {
        QFETCH(QString, program);
        QFETCH(QString, fault);
        PortClaim claim;
        QVERIFY(claim.port());
        StandIn standIn(m_certificates, claim.port());
        if (fault == QLatin1String("crashAtStart"))
            standIn.set("crashAtStart", true);
        if (fault == QLatin1String("exitAtStart"))
            standIn.set("exitAtStart", 0);
        QVERIFY(standIn.apply());
        QTemporaryDir folder;
        // The folder is declared outside this block so that the script still exists at both starts
        // below.
        if (program.isEmpty()) {
            program = folder.path() + QStringLiteral("/vozididez");
            QVERIFY(ovt::test::writeFile(program, "#!/bin/sh\n"));
        }
        ovt::test::MessageCatcher messages;

        VOZIdidezServer server(program, claim.port());
        SignalLog log(server);
        QElapsedTimer clock;
        clock.start();
        server.startVozIdidez();
        // The failure may come during the call or later from the event loop; waiting for two names
        // covers both.
        QVERIFY(log.waitFor(2));
        QTest::qWait(100);
        QCOMPARE(log.names(), (QStringList{QStringLiteral("started"), QStringLiteral("failed")}));
        // A program that ends is not polled for the rest of the 50 tries.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // For the two rows without a fault the program never ran, so the message about a service
        // that does not answer must be absent. The rows with a fault leave this open.
        if (fault.isEmpty())
            QVERIFY(!messages.contains(QStringLiteral("VozIdidez is not running!")));

        // Nothing runs: a stop reports at once, and a new start begins.
        log.clear();
        server.stopVozIdidez();
        QCOMPARE(log.names(), QStringList{QStringLiteral("finished")});
        log.clear();
        server.startVozIdidez();
        // Looks at the first name alone, because failed may already have followed it. value()
        // gives an empty string for an empty log, so the comparison fails instead of asserting.
        QCOMPARE(log.names().value(0), QStringLiteral("started"));
        // Lets the second attempt reach its outcome before the server is destroyed.
        QVERIFY(log.waitFor(2));
    }

    void serviceThatNeverListensFailsAndKeepsRunning()
    {
        PortClaim claim;
        QVERIFY(claim.port());
        StandIn standIn(m_certificates, claim.port());
        // The process stays alive without opening its port, so the failure has to come from the
        // polling and not from the end of the process.
        standIn.set("neverListen", true);
        QVERIFY(standIn.apply());
        ovt::test::MessageCatcher messages;

        VOZIdidezServer server(standInProgram(), claim.port());
        SignalLog log(server);
        server.startVozIdidez();
        QVERIFY(log.waitFor(2));
        QCOMPARE(log.names(), (QStringList{QStringLiteral("started"), QStringLiteral("failed")}));
        QVERIFY(messages.contains(QStringLiteral("VozIdidez is not running! false")));

        // The process still runs: a start does nothing until it is stopped.
        log.clear();
        server.startVozIdidez();
        QTest::qWait(100);
        QVERIFY(log.names().isEmpty());
        // Failed does not mean stopped: here a process is left over, and the stop has to end it
        // before a new start can take effect.
        server.stopVozIdidez();
        QCOMPARE(log.names(), QStringList{QStringLiteral("finished")});
    }

    void stopWithoutAStartFinishesAtOnce()
    {
        // Needs no claimed port, because nothing is started and so nothing listens or is polled.
        VOZIdidezServer server(standInProgram(), 1);
        SignalLog log(server);
        server.stopVozIdidez();
        QCOMPARE(log.names(), QStringList{QStringLiteral("finished")});
        QTest::qWait(50);
        QCOMPARE(log.names(), QStringList{QStringLiteral("finished")});
    }

    void processIgnoringTerminationIsKilledAfter3s()
    {
        PortClaim claim;
        QVERIFY(claim.port());
        StandIn standIn(m_certificates, claim.port());
        standIn.set("ignoreTerminate", true);
        QVERIFY(standIn.apply());

        VOZIdidezServer server(standInProgram(), claim.port());
        SignalLog log(server);
        server.startVozIdidez();
        QVERIFY(log.waitFor(2));
        // Termination is tested on a service that is fully up; a failed start would make the
        // timing below meaningless.
        QCOMPARE(log.names().value(1), QStringLiteral("ready"));

        log.clear();
        QElapsedTimer clock;
        clock.start();
        server.stopVozIdidez();
        // The clock is read right after the call, so the whole wait for the ignored termination
        // lies inside stopVozIdidez(). The 100 ms are slack for timer differences; a stop that
        // killed at once would fall far below the bound.
        QVERIFY(clock.elapsed() >= VOZIdidezServer::stopWaitMs - 100);
        QCOMPARE(log.names(), QStringList{QStringLiteral("finished")});
        QTest::qWait(100);
        QCOMPARE(log.names(), QStringList{QStringLiteral("finished")});
        QVERIFY(!listens(claim.port()));

        // The killed process is gone: the next start begins at once.
        log.clear();
        server.startVozIdidez();
        QCOMPARE(log.names(), QStringList{QStringLiteral("started")});
        QVERIFY(log.waitFor(2));
    }

    void processEndingByItselfIsReported_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("told");
        QTest::newRow("crash") << QStringLiteral("crashAfterMs") << QStringLiteral("VozIdidez has crashed");
        // The text stops before the number, so the row matches whatever exit code is reported.
        QTest::newRow("exit") << QStringLiteral("exitAfterMs") << QStringLiteral("VozIdidez has ended by itself (exit code");
    }

    // A service that ends unasked after its start is reported once, with what happened; a start then
    // begins a new process.
    void processEndingByItselfIsReported()
    {
        QFETCH(QString, fault);
        QFETCH(QString, told);
        PortClaim claim;
        QVERIFY(claim.port());
        StandIn standIn(m_certificates, claim.port());
        // The row's fault is the name of the setting, and 300 its delay in milliseconds, which
        // leaves room for ready to come first.
        standIn.set(qPrintable(fault), 300);
        QVERIFY(standIn.apply());

        VOZIdidezServer server(standInProgram(), claim.port());
        SignalLog log(server);
        server.startVozIdidez();
        QVERIFY(log.waitFor(2));
        QCOMPARE(log.names().value(1), QStringLiteral("ready"));
        // Emptied so that waitFor(1) below counts the end of the process and not started and
        // ready.
        log.clear();

        ovt::test::MessageCatcher messages;
        QVERIFY(log.waitFor(1, 20000));
        QCOMPARE(log.names(), QStringList{QStringLiteral("ended")});
        QVERIFY2(messages.contains(told), qPrintable(messages.messages().join(u'\n')));
        QVERIFY(!listens(claim.port()));
        // A second report of the same end, or a failed beside it, would appear in this time.
        QTest::qWait(200);
        QCOMPARE(log.names(), QStringList{QStringLiteral("ended")});
        log.clear();
        server.startVozIdidez();
        QCOMPARE(log.names(), QStringList{QStringLiteral("started")});
        QVERIFY(log.waitFor(2));
        QCOMPARE(log.names().value(1), QStringLiteral("ready"));
        // A stop is no end of its own.
        log.clear();
        server.stopVozIdidez();
        QTest::qWait(100);
        // Had the stop been taken for an unasked end, ended would stand beside finished.
        QCOMPARE(log.names(), QStringList{QStringLiteral("finished")});
    }

    void destructionStopsTheProcess()
    {
        PortClaim claim;
        QVERIFY(claim.port());
        StandIn standIn(m_certificates, claim.port());
        QVERIFY(standIn.apply());
        {
            VOZIdidezServer server(standInProgram(), claim.port());
            // Destroyed before the server, so what the server signals while being destroyed is not
            // recorded; the port is the evidence here.
            SignalLog log(server);
            server.startVozIdidez();
            QVERIFY(log.waitFor(2));
            // Shows the port open first, without which the closed port below would prove nothing.
            QVERIFY(listens(claim.port()));
        }
        // No events run between the destructor and this check, so the destructor itself has to
        // wait until the process is gone.
        QVERIFY(!listens(claim.port()));
    }
};

OVT_TEST_MAIN(TestVOZIdidezServer)
#include "tst_vozididezserver.moc"
