#include "ovt_testmain.h"
#include "solverfixture.h"

#include "solver/vozididezclient.h"

using namespace solvertest;
using State = VOZIdidezClient::ServerState;

namespace {

struct ToolRun
{
    // Stays -1 when the tool does not start, runs over its time or crashes, so a comparison with
    // 0, 1 or 2 fails.
    int exitCode = -1;
    QString output;
};

// The installation's tool, with `input` on its standard input (not a terminal).
ToolRun runTool(const QStringList& arguments, const QByteArray& input)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vozididez-passphrase"), arguments);
    if (!tool.waitForStarted(10000))
        return {};
    tool.write(input);
    // Ends the tool's input. A tool that reads to the end would otherwise wait until the time
    // limit.
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return {};
    return {tool.exitCode(), QString::fromUtf8(tool.readAll())};
}

} // namespace

// Runs inside tools/keyring-session.sh: the pass phrase goes through the desktop's real secret service.
class TestVOZIdidezPassphrase : public QObject
{
    Q_OBJECT

    Certificates m_certificates;

    // Starts the stand-in through a client that reads the pass phrase from the real credential store.
    State connectWithTheStore()
    {
        // A setup step that fails gives Idle, which matches neither the Running nor the Failed the
        // test expects.
        PortClaim claim;
        if (!claim.port())
            return State::Idle;
        StandIn standIn(m_certificates, claim.port());
        QTemporaryDir folder;
        if (!m_certificates.install(folder.path()) || !standIn.apply())
            return State::Idle;
        VOZIdidezClient client(setupFor(claim.port(), folder.path(),
                                        std::make_shared<CredentialStore>(QLatin1String(SolverSetup::passphraseService))));
        client.start();
        const QDeadlineTimer deadline(60000);
        while (client.state() != State::Running && client.state() != State::Failed && !deadline.hasExpired())
            QTest::qWait(10);
        return client.state();
    }

private slots:
    void initTestCase()
    {
        // A skip here skips the test functions of the class too.
        if (const QString missing = ovt::test::secretServiceMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
        QVERIFY(m_certificates.make());
    }

    void passphraseKeptByTheToolOpensTheKey()
    {
        ovt::test::MessageCatcher messages;
        const ToolRun set = runTool({}, Certificates::passphrase().toUtf8() + '\n');
        QCOMPARE(set.exitCode, 0);
        // Standard error is merged into the output, so this covers both channels.
        QVERIFY(!set.output.contains(Certificates::passphrase()));
        QCOMPARE(connectWithTheStore(), State::Running);

        const ToolRun removed = runTool({QStringLiteral("--remove")}, {});
        QCOMPARE(removed.exitCode, 0);
        QCOMPARE(connectWithTheStore(), State::Failed);
        QVERIFY(messages.contains(QStringLiteral("the pass phrase of the client key is not in the credential store")));
        for (const QString& line : messages.messages())
            QVERIFY2(!line.contains(Certificates::passphrase()), qPrintable(line));
    }

    void toolRefusesWhatItCannotUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("no pass phrase") << QStringList() << QByteArray("\n") << 1;
        QTest::newRow("nothing on input") << QStringList() << QByteArray() << 1;
        // Empty input alone gives 1, so the 2 shows that the argument is what was refused.
        QTest::newRow("unknown argument") << QStringList{QStringLiteral("--show")} << QByteArray() << 2;
    }

    void toolRefusesWhatItCannotUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QCOMPARE(runTool(arguments, input).exitCode, exitCode);
    }
};

OVT_TEST_MAIN(TestVOZIdidezPassphrase)
#include "tst_vozididezpassphrase.moc"
