#include "ovt_testmain.h"

#include "shell/quitsignals.h"

#include <QCoreApplication>

#include <csignal>

using namespace ovt::test;

namespace {

// A signal's disposition for the time of a test, put back afterwards.
class Disposition
{
public:
    Disposition(int number, void (*handler)(int)) : m_number(number)
    {
        struct sigaction action = {};
        action.sa_handler = handler;
        ::sigaction(m_number, &action, &m_saved);
    }
    ~Disposition() { ::sigaction(m_number, &m_saved, nullptr); }
    Disposition(const Disposition&) = delete;
    Disposition& operator=(const Disposition&) = delete;

    static void (*current(int number))(int)
    {
        struct sigaction action = {};
        ::sigaction(number, nullptr, &action);
        return action.sa_handler;
    }

private:
    int m_number;
    struct sigaction m_saved = {};
};

volatile sig_atomic_t s_ownHandlerCalls = 0;
void ownHandler(int)
{
    s_ownHandlerCalls = s_ownHandlerCalls + 1;
}

} // namespace

// The signals reach the quit on the GUI thread, never at once from the handler.
class TestQuitSignals : public QObject
{
    Q_OBJECT

    static void signalRows()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGTERM") << int(SIGTERM) << "SIGTERM";
        QTest::newRow("SIGINT") << int(SIGINT) << "SIGINT";
        QTest::newRow("SIGHUP") << int(SIGHUP) << "SIGHUP";
    }

private slots:
    void quitsOnSignal_data() { signalRows(); }

    void quitsOnSignal()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        const Disposition fresh(number, SIG_DFL);
        int quits = 0;
        MessageCatcher catcher;
        {
            QuitSignals handOver([&quits] { ++quits; });
            QVERIFY(handOver.installed());
            handOver.arm();
            QCOMPARE(::raise(number), 0);
            // The handler only hands over; the quit comes from the event loop.
            QCOMPARE(quits, 0);
            QTRY_COMPARE(quits, 1);
            QVERIFY(catcher.contains(name + " received: quitting as the Quit action does"));

            // A second signal, as while the quit runs, asks for the same quit once more.
            QCOMPARE(::raise(number), 0);
            QTRY_COMPARE(quits, 2);
        }
        // The disposition before it is back.
        QVERIFY(Disposition::current(number) == SIG_DFL);
    }

    // A signal of the start-up waits for the event loop, then quits once, however many came.
    void startUpSignalWaitsForTheLoop_data() { signalRows(); }

    void startUpSignalWaitsForTheLoop()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        const Disposition fresh(number, SIG_DFL);
        int quits = 0;
        MessageCatcher catcher;
        QuitSignals handOver([&quits] { ++quits; });
        QCOMPARE(::raise(number), 0);
        QCOMPARE(::raise(number), 0);
        // A start-up dialog's loop serves no quit.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCOMPARE(quits, 0);
        handOver.arm();
        QTRY_COMPARE(quits, 1);
        QVERIFY(catcher.contains(name + ", " + name + " received: quitting as the Quit action does"));
    }

    // A handler the process had comes back when the hand-over goes; a signal it was started to ignore
    // (nohup, a background job) stays ignored.
    void earlierDispositions()
    {
        const Disposition own(SIGTERM, ownHandler);
        const Disposition ignored(SIGHUP, SIG_IGN);
        int quits = 0;
        {
            QuitSignals handOver([&quits] { ++quits; });
            handOver.arm();
            QVERIFY(Disposition::current(SIGHUP) == SIG_IGN);
            QCOMPARE(::raise(SIGHUP), 0);
            QCOMPARE(::raise(SIGTERM), 0);
            QTRY_COMPARE(quits, 1);
            QCOMPARE(s_ownHandlerCalls, sig_atomic_t(0));
        }
        QVERIFY(Disposition::current(SIGTERM) == &ownHandler);
        QVERIFY(Disposition::current(SIGHUP) == SIG_IGN);
        QCOMPARE(::raise(SIGTERM), 0);
        QCOMPARE(s_ownHandlerCalls, sig_atomic_t(1));
        QCOMPARE(quits, 1);
    }

    // One hand-over at a time: a second one installs nothing and leaves the first working.
    void oneAtATime()
    {
        const Disposition fresh(SIGTERM, SIG_DFL);
        int first = 0;
        int second = 0;
        QuitSignals handOver([&first] { ++first; });
        {
            MessageCatcher catcher;
            QuitSignals another([&second] { ++second; });
            QVERIFY(!another.installed());
            QVERIFY(catcher.contains("handed over already"));
            another.arm();
        }
        handOver.arm();
        QCOMPARE(::raise(SIGTERM), 0);
        QTRY_COMPARE(first, 1);
        QCOMPARE(second, 0);
    }
};

OVT_TEST_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
