/*
 * Exercises CredentialStore against a live secret service, first through the blocking calls and
 * then through the ones that answer by callback. One case goes a level higher: a Wi-Fi backend
 * with faked command-line tools stores a password on joining, and a second backend has to find it
 * again. The tests share the service name made for this run and the keyring behind it. Entries
 * therefore outlive a test unless it removes them, and each test uses keys of its own.
 */
#include "ovt_testmain.h"

#include "probe/wifi/nmcliwifibackend.h"
#include "probe/wifi/toolrunner.h"
#include "services/credentialstore.h"

#include <QUuid>

#include <memory>

namespace {

// nmcli as it answers a join that works.
class JoiningTools : public ToolRunner
{
public:
    // The call is recorded before the answer is built, so a test can go through the arguments of
    // all calls afterwards. Only the start flag and the exit code are set; the other fields of the
    // result stay at their defaults.
    ToolResult run(const ToolCall& call) override
    {
        calls.append(call);
        ToolResult result;
        result.started = true;
        result.exitCode = 0;
        return result;
    }
    QList<ToolCall> calls;
};

} // namespace

// Runs inside tools/keyring-session.sh: a D-Bus session of its own with an unlocked secret service.
class TestCredentialStore : public QObject
{
    Q_OBJECT

    // A service name of this run alone, so that runs side by side never meet.
    const QString m_service = QStringLiteral("Orvanta test ") + QUuid::createUuid().toString(QUuid::WithoutBraces);

private slots:
    // A skip in initTestCase skips every test of the class, so a machine without a secret service
    // reports skipped tests and not failed ones.
    void initTestCase()
    {
        if (const QString missing = ovt::test::secretServiceMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void secretsRoundTrip()
    {
        const CredentialStore store(m_service);
        QString secret;
        QString error;
        QCOMPARE(store.readNow(QStringLiteral("DIRECT-ab-HD3-1"), secret, &error), CredentialStore::Status::NotFound);
        // The colon, the quotes and the accented letter are there to show a loss in quoting or
        // encoding on the way to the service and back.
        QCOMPARE(store.writeNow(QStringLiteral("DIRECT-ab-HD3-1"), QStringLiteral("s3cret: with \"quotes\" é"), &error),
                 CredentialStore::Status::Ok);
        QCOMPARE(store.readNow(QStringLiteral("DIRECT-ab-HD3-1"), secret, &error), CredentialStore::Status::Ok);
        QCOMPARE(secret, QStringLiteral("s3cret: with \"quotes\" é"));
        // Keys are apart, and so are services.
        QCOMPARE(store.readNow(QStringLiteral("DIRECT-cd-HD3-2"), secret), CredentialStore::Status::NotFound);
        QCOMPARE(CredentialStore(m_service + QStringLiteral(" other")).readNow(QStringLiteral("DIRECT-ab-HD3-1"), secret),
                 CredentialStore::Status::NotFound);
        // Writing to a key that exists must replace its value; the read below has to give "new",
        // not the first secret.
        QCOMPARE(store.writeNow(QStringLiteral("DIRECT-ab-HD3-1"), QStringLiteral("new"), &error),
                 CredentialStore::Status::Ok);
        QCOMPARE(store.readNow(QStringLiteral("DIRECT-ab-HD3-1"), secret), CredentialStore::Status::Ok);
        QCOMPARE(secret, QStringLiteral("new"));
        QCOMPARE(store.removeNow(QStringLiteral("DIRECT-ab-HD3-1"), &error), CredentialStore::Status::Ok);
        QCOMPARE(store.readNow(QStringLiteral("DIRECT-ab-HD3-1"), secret), CredentialStore::Status::NotFound);
    }

    void aProbePasswordThatJoinedIsKeptForTheNextJoin()
    {
        // The backend stores under its own service name, not under m_service, so the random
        // network name is what keeps this run apart from other entries there.
        const QString network = QStringLiteral("DIRECT-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral("-HD3");
        auto tools = std::make_shared<JoiningTools>();
        auto store = std::make_shared<CredentialStore>(NmcliWifiBackend::passwordService());
        NmcliWifiBackend backend(tools, store);
        QString failure;
        QVERIFY(backend.join(QStringLiteral("wlp2s0"), network, QStringLiteral("typed-Pass1"), true, failure));
        // Another run of the program finds it in the secret service.
        NmcliWifiBackend later(tools, std::make_shared<CredentialStore>(NmcliWifiBackend::passwordService()));
        QString password;
        QString error;
        // The second backend has a CredentialStore of its own, so the password cannot come from
        // anything the first one holds in memory.
        QVERIFY(later.savedPassword(network, password, error));
        QCOMPARE(password, QStringLiteral("typed-Pass1"));
        QVERIFY(error.isEmpty());
        // Arguments of a running process can be read by other processes, so the password must not
        // appear in a call. Joining the arguments with blanks lets one search cover the whole
        // command line.
        for (const ToolCall& call : tools->calls)
            QVERIFY(!call.arguments.join(QLatin1Char(' ')).contains(QLatin1String("typed-Pass1")));
        store->removeNow(network);
    }

    void callbacksComeOnTheCallingThread()
    {
        const CredentialStore store(m_service);
        QVERIFY(store.writeNow(QStringLiteral("key"), QStringLiteral("value")) == CredentialStore::Status::Ok);
        bool called = false;
        QThread* thread = nullptr;
        // The flag and the thread are noted before the comparisons, because a failing QCOMPARE
        // returns from the lambda at once and the wait below would then run until its timeout.
        store.read(QStringLiteral("key"), this, [&](CredentialStore::Status status, const QString& secret, const QString&) {
            called = true;
            thread = QThread::currentThread();
            QCOMPARE(status, CredentialStore::Status::Ok);
            QCOMPARE(secret, QStringLiteral("value"));
        });
        QTRY_VERIFY(called);
        QCOMPARE(thread, QThread::currentThread());
        store.removeNow(QStringLiteral("key"));
    }

    void aCallbackWhoseContextWentIsDropped()
    {
        const CredentialStore store(m_service);
        bool called = false;
        auto context = std::make_unique<QObject>();
        store.write(QStringLiteral("gone"), QStringLiteral("value"), context.get(),
                    [&](CredentialStore::Status, const QString&) { called = true; });
        // The context goes before this function returns to the event loop, while the answer to the
        // write may still be on its way.
        context.reset();
        // The write itself still happens; only the callback is dropped.
        QString secret;
        // The write was only started above, so the read is tried again until the entry appears.
        // Between tries the event loop runs, which is also when a callback could be delivered.
        QTRY_COMPARE(store.readNow(QStringLiteral("gone"), secret), CredentialStore::Status::Ok);
        QVERIFY(!called);
        store.removeNow(QStringLiteral("gone"));
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included after
// it; without that the meta-object code is missing at link time.
OVT_TEST_MAIN(TestCredentialStore)
#include "tst_credentialstore.moc"
