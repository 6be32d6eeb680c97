#include "ovt_testmain.h"

#include "archive/ovt_storage.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace ovt::test;

namespace {

constexpr int runTimeout = 60000;
const QByteArray loopRunning = "launcher: event loop running";
// What every quit writes, in its order, however it was asked for.
const QList<QByteArray> quitSteps{"OVTCommon::uninit()", "Closing log file", "Log file closed", "uninitAllModules DONE"};

// A user of the program on this computer: data folder and temporary folder (where the lock lives) of
// its own, so that no run meets the real user's data or lock.
class Sandbox
{
public:
    Sandbox()
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("data")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("tmp")));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("TMPDIR"), m_dir.filePath(QStringLiteral("tmp")));
    }

    void set(const QString& name, const QString& value) { m_environment.insert(name, value); }
    void unset(const QString& name) { m_environment.remove(name); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString dataFolder() const
    {
        return m_dir.filePath(QStringLiteral("data/")) + QFileInfo(getDataLocationDirectory()).fileName();
    }
    QString lockFolder() const { return m_dir.filePath(QStringLiteral("tmp/.Orvanta")); }
    QString lockFile() const { return lockFolder() + QLatin1String("/orvanta_app.lock"); }

    void start(QProcess& program, const QStringList& arguments = {}) const
    {
        program.setProcessEnvironment(m_environment);
        // As a desktop starts it: a test run in the background would pass on SIGINT ignored.
        program.setChildProcessModifier([] {
            for (const int number : {SIGTERM, SIGINT, SIGHUP})
                ::signal(number, SIG_DFL);
        });
        program.start(QStringLiteral(OVT_LAUNCHER_PATH), arguments);
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

struct Outcome
{
    bool finished = false;
    int exitCode = -1;
    QByteArray errors;
};

Outcome runToEnd(const Sandbox& sandbox)
{
    QProcess program;
    sandbox.start(program);
    Outcome outcome;
    outcome.finished = program.waitForFinished(runTimeout) && program.exitStatus() == QProcess::NormalExit;
    outcome.exitCode = program.exitCode();
    outcome.errors = program.readAllStandardError();
    return outcome;
}

// The one log file of a data folder that has seen one run.
QByteArray onlyLog(const QString& dataFolder)
{
    const QFileInfoList logs = QDir(dataFolder + QLatin1String("/log")).entryInfoList({"*log.txt"}, QDir::Files);
    return logs.size() == 1 ? readFile(logs.first().filePath()) : QByteArray();
}

} // namespace

// Runs the program's start-up, event loop and quit as a process of its own, headless; the launcher
// quits it through the window's own quit confirmation.
class TestOrvanta : public QObject
{
    Q_OBJECT

private slots:
    void startsInOrder()
    {
        Sandbox sandbox;
        const Outcome outcome = runToEnd(sandbox);
        QVERIFY(outcome.finished);
        QByteArray missing;
        QVERIFY2(inOrder(outcome.errors, {"ORVANTA VERSION ", "Running on", "localization found for",
                                          "OVTCommon::init()", "plugins dir:", loopRunning},
                         &missing),
                 missing.constData());
    }

    // The playback layer's messages reach the log during the shell's own start-up only, ended before
    // the common library starts.
    void playbackLogBridgeCoversTheShellsStartUp()
    {
        Sandbox sandbox;
        const Outcome outcome = runToEnd(sandbox);
        QVERIFY(outcome.finished);
        QByteArray missing;
        QVERIFY2(inOrder(outcome.errors, {"ORVANTA VERSION ", "MDK_INFO-> launcher: splash shown",
                                          "OVTCommon::init()", loopRunning},
                         &missing),
                 missing.constData());
        QVERIFY(!outcome.errors.contains("MDK_INFO-> launcher: playback message after start-up"));
    }

    void uncreatableDataFolderEndsAtOnce()
    {
        Sandbox sandbox;
        QFile blocker(sandbox.path(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        sandbox.set(QStringLiteral("XDG_DATA_HOME"), blocker.fileName() + QStringLiteral("/data"));
        const Outcome outcome = runToEnd(sandbox);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 255);
        QVERIFY(outcome.errors.contains("Unable to access application data directory: "));
        QVERIFY(!outcome.errors.contains("ORVANTA VERSION "));
        // No quit handler ran: the lock stays behind, naming a process that is gone.
        QVERIFY(QFile::exists(sandbox.lockFile()));
    }

    void quitsInOrder()
    {
        Sandbox sandbox;
        const Outcome first = runToEnd(sandbox);
        QVERIFY(first.finished);
        QCOMPARE(first.exitCode, 0);
        QByteArray missing;
        // The quit a user asks for: the window's close refused, then Yes on its confirmation.
        QVERIFY2(inOrder(first.errors,
                         QList<QByteArray>{"Initializing application data...", "ORVANTA VERSION ", loopRunning,
                                           "launcher: asked the window to close",
                                           "launcher: pressing Yes on the quit confirmation"}
                             + quitSteps,
                         &missing),
                 missing.constData());
        QVERIFY(!first.errors.contains("unloadPlugins DONE"));

        QVERIFY(!QFileInfo::exists(sandbox.lockFile()));
        QVERIFY(!QFileInfo::exists(sandbox.lockFolder()));
        const QStringList backups = QDir(sandbox.dataFolder() + QLatin1String("/backup"))
                                        .entryList({QStringLiteral("*_ovt5.db")}, QDir::Files);
        QCOMPARE(backups.size(), 1);

        // The log was open from the banner until the backup was made; what came before or after it went
        // to the standard error stream only.
        const QByteArray log = onlyLog(sandbox.dataFolder());
        QVERIFY(log.contains("ORVANTA VERSION "));
        QVERIFY(log.trimmed().split('\n').last().contains("Closing log file"));
        for (const char* outside : {"Initializing application data...", "uninitAllModules DONE", "unloadPlugins DONE"})
            QVERIFY2(!log.contains(outside), outside);

        // A later start finds its data folder.
        const Outcome later = runToEnd(sandbox);
        QVERIFY(later.finished);
        QCOMPARE(later.exitCode, 0);
        QVERIFY(later.errors.contains("ORVANTA VERSION "));
        QVERIFY(!later.errors.contains("Initializing application data..."));
    }

    // A session's end, a kill or Ctrl+C quits as the Quit action does: the same quit steps, the exit
    // backup, the archive closed with its write-ahead log folded in, the lock gone. A signal of the
    // start-up waits for the event loop; a second one while the quit runs changes nothing.
    void signalQuitsAsTheQuitAction_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("sentAfter");
        QTest::addColumn<bool>("twice");
        QTest::newRow("SIGTERM in the event loop") << int(SIGTERM) << QByteArray("SIGTERM") << loopRunning << false;
        QTest::newRow("SIGINT in the event loop") << int(SIGINT) << QByteArray("SIGINT") << loopRunning << false;
        QTest::newRow("SIGHUP in the event loop") << int(SIGHUP) << QByteArray("SIGHUP") << loopRunning << false;
        QTest::newRow("SIGTERM during the start-up")
            << int(SIGTERM) << QByteArray("SIGTERM") << QByteArray("ORVANTA VERSION ") << false;
        QTest::newRow("SIGHUP during the start-up")
            << int(SIGHUP) << QByteArray("SIGHUP") << QByteArray("ORVANTA VERSION ") << false;
        QTest::newRow("SIGTERM again during the quit") << int(SIGTERM) << QByteArray("SIGTERM") << loopRunning << true;
    }

    void signalQuitsAsTheQuitAction()
    {
        QFETCH(int, number);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, sentAfter);
        QFETCH(bool, twice);

        Sandbox sandbox;
        QProcess program;
        program.setReadChannel(QProcess::StandardError);
        sandbox.start(program, {QStringLiteral("--stay")});
        QVERIFY(program.waitForStarted(runTimeout));
        QByteArray errors;
        const auto readUntil = [&](const QByteArray& text) {
            const QDeadlineTimer deadline(runTimeout);
            while (!errors.contains(text) && program.state() == QProcess::Running && !deadline.hasExpired()) {
                program.waitForReadyRead(100);
                errors += program.readAllStandardError();
            }
            return errors.contains(text);
        };
        QVERIFY2(readUntil(sentAfter), errors.constData());
        const pid_t pid = pid_t(program.processId());
        QCOMPARE(::kill(pid, number), 0);
        if (twice) {
            QVERIFY2(readUntil(" received: "), errors.constData());
            // Whether the quit still runs or the process has just gone, the quit is not cut short.
            ::kill(pid, number);
        }
        QVERIFY(program.waitForFinished(runTimeout));
        errors += program.readAllStandardError();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QByteArray missing;
        QVERIFY2(inOrder(errors,
                         QList<QByteArray>{"ORVANTA VERSION ", name + " received: quitting as the Quit action does"}
                             + quitSteps,
                         &missing),
                 missing.constData());
        QVERIFY(!errors.contains("unloadPlugins DONE"));

        QVERIFY(!QFileInfo::exists(sandbox.lockFile()));
        QVERIFY(!QFileInfo::exists(sandbox.lockFolder()));
        const QStringList backups = QDir(sandbox.dataFolder() + QLatin1String("/backup"))
                                        .entryList({QStringLiteral("*_ovt5.db")}, QDir::Files);
        QCOMPARE(backups.size(), 1);
        const QString archive = sandbox.dataFolder() + QLatin1String("/ovt5.db");
        QVERIFY(QFileInfo::exists(archive));
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QVERIFY2(!QFileInfo::exists(archive + QLatin1String(suffix)), suffix);
        QVERIFY(onlyLog(sandbox.dataFolder()).trimmed().split('\n').last().contains("Closing log file"));
    }

    // The system locale comes from the environment; a Japanese one is never translated.
    void japaneseSystemLocale()
    {
        Sandbox sandbox;
        sandbox.set(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
        sandbox.set(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
        const Outcome outcome = runToEnd(sandbox);
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.exitCode, 0);
        QByteArray missing;
        QVERIFY2(inOrder(outcome.errors, {"Skipped Japanese localization \"ja_JP\"",
                                          "No localization found for \"xx_XX\""},
                         &missing),
                 missing.constData());
    }

    // The same user is never kept out: a second start goes all the way through while the first runs,
    // and its quit leaves the lock with the first, which still keeps other users out until its own
    // quit. The lock names the account the program runs under, also when the environment does not.
    void secondStartBySameUser()
    {
        Sandbox sandbox;
        sandbox.unset(QStringLiteral("USER"));
        sandbox.unset(QStringLiteral("USERNAME"));
        QProcess id;
        id.start(QStringLiteral("id"), {QStringLiteral("-un")});
        QVERIFY(id.waitForFinished(runTimeout));
        const QString account = id.exitCode() == 0 ? QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed()
                                                   : QString::number(::geteuid());
        QProcess first;
        sandbox.start(first, {QStringLiteral("--stay")});
        QByteArray firstErrors;
        QTRY_VERIFY_WITH_TIMEOUT((firstErrors += first.readAllStandardError()).contains(loopRunning), runTimeout);
        const QJsonObject held = QJsonDocument::fromJson(readFile(sandbox.lockFile())).object();
        QCOMPARE(held.value(QStringLiteral("pid")).toInteger(), first.processId());
        QCOMPARE(held.value(QStringLiteral("user")).toString(), account);

        const Outcome second = runToEnd(sandbox);
        const bool firstStillRuns = first.state() == QProcess::Running;
        const QJsonObject after = QJsonDocument::fromJson(readFile(sandbox.lockFile())).object();
        // The holder's own quit removes the lock.
        first.terminate();
        const bool firstQuit = first.waitForFinished(runTimeout) && first.exitStatus() == QProcess::NormalExit;
        if (!firstQuit) {
            first.kill();
            first.waitForFinished();
        }
        QVERIFY(second.finished);
        QCOMPARE(second.exitCode, 0);
        QByteArray missing;
        QVERIFY2(inOrder(second.errors, {"ORVANTA VERSION ", "OVTCommon::init()", "plugins dir:", loopRunning,
                                         "uninitAllModules DONE"},
                         &missing),
                 missing.constData());
        QVERIFY(!second.errors.contains("Refused"));
        QVERIFY(firstStillRuns);
        QCOMPARE(after, held);
        QVERIFY(firstQuit);
        QVERIFY(!QFileInfo::exists(sandbox.lockFile()));
    }
};

OVT_TEST_MAIN(TestOrvanta)
#include "tst_orvanta.moc"
