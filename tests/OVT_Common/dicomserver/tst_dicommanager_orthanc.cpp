/*
 * Runs a DicomManager against real Orthanc processes and checks its connection attempts, periodic
 * checks, listings, downloads and the making of a study from a downloaded file. One setup starts
 * an open server and one with users, puts TLS fronts before both and a front with the 1.11 style
 * of answer before the guarded one, and uploads three instances there. The tests share these
 * servers and the uploaded data, and each makes its own manager, so state does not pass from one
 * test to the next through it. Servers must start before the fronts, which are given their port
 * numbers, and the fronts go first at the end.
 */
#include "ovt_testmain.h"

#include "fakerestserver.h"
#include "managerfixture.h"
#include "orthancprocess.h"
#include "requestedtagsfront.h"
#include "servertestsupport.h"
#include "tlsfront.h"

#include "../media/mediaprobe.h"
#include "../study/inprocessplugin.h"
#include "../study/studyfixture.h"

#include "archive/ovt_storage.h"
#include "plugin/ovtplugininterface.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace ovt::test;
using namespace dicomserver_test;

namespace {

// The guarded server is started with this pair. The connection test also searches every caught
// message for the password, so it has to be a text that no ordinary message would contain.
const QString user = QStringLiteral("alice");
const QString password = QStringLiteral("wonder-land");

// The least plug-in: study creation is the base's own.
class CreationPlugin : public InProcessPlugin
{
public:
    // With no document types on offer there is nothing for the two create functions below to
    // build, hence their null results.
    QStringList getPluginDocumentTypes() const override { return {}; }
    QStringList getPluginDocumentTypes(const QString&) const override { return {}; }
    QStringList getPluginDocumentFriendlyTypes() const override { return {}; }
    StudyDocument* createPluginStudyDocument(uint) const override { return nullptr; }
    StudyDocument* createPluginStudyDocument(const QString&) const override { return nullptr; }
    bool pluginSupportsImages() const override { return true; }
};

// Data rows name a peer instead of a port, as the ports are known only once the servers run;
// portOf() translates while the test executes.
enum class Peer
{
    Open,          // Orthanc without users, plain http
    Guarded,       // Orthanc with users, plain http
    GuardedTls,    // the same behind an https front with a trusted certificate
    UntrustedTls,  // the open one behind an https front with a certificate nobody trusts
    NoHost,        // a name that does not resolve
    NoServer,      // a loopback port nothing listens on
};

// Left out of a signal log where the connection's own signals are what is compared.
const QStringList propertySignals = {"ipAddressChanged", "portChanged", "usernameChanged", "passwordChanged"};

} // namespace

// Needed for Peer to be a test data column. The macro specialises a Qt template, so it has to
// stand in the global namespace, outside the anonymous one that holds the enum.
Q_DECLARE_METATYPE(Peer)

// Against Debian's Orthanc, started by the test on its own ports and folders in a network namespace of
// the test's own (tests/support/isolated-session.sh).
class TestDicomManagerOrthanc : public QObject
{
    Q_OBJECT

    QTemporaryDir m_files;
    // The current folder during the run; m_files holds the written DICOM files and the
    // certificates instead.
    QTemporaryDir m_workDir;
    // Stays empty until the archive is open, which is how cleanupTestCase() tells whether there is
    // anything to restore and close.
    QString m_previousDir;
    std::unique_ptr<OrthancProcess> m_open;
    std::unique_ptr<OrthancProcess> m_guarded;
    std::unique_ptr<TlsFront> m_guardedTls;
    std::unique_ptr<TlsFront> m_untrustedTls;
    std::unique_ptr<RequestedTagsFront> m_tagsFront;
    QString m_serverVersion;
    // Was free when setup looked, and has had no listener of the test's since.
    quint16 m_closedPort = 0;
    // Server IDs of the uploaded files: a 6-frame loop, a single picture, an MR image.
    QString m_loopId;
    QString m_pictureId;
    QString m_mrId;

    // The switch has no default branch, so a compiler can warn when a new Peer is not handled
    // here.
    quint16 portOf(Peer peer) const
    {
        switch (peer) {
        case Peer::Open:
            return m_open->port();
        case Peer::Guarded:
            return m_guarded->port();
        case Peer::GuardedTls:
            return m_guardedTls->port();
        case Peer::UntrustedTls:
            return m_untrustedTls->port();
        case Peer::NoServer:
            return m_closedPort;
        // The port does not matter for a name that cannot be resolved: the attempt ends before a
        // port is used. Hence 0.
        case Peer::NoHost:
            break;
        }
        return 0;
    }

    // Writes the file into m_files and hands it to the server. An empty result stands for failure,
    // also when the file could not be written, so callers check the returned ID before they go on.
    QString upload(OrthancProcess& server, const QString& name, const DicomAttributes& attributes)
    {
        const QString path = m_files.filePath(name);
        if (!writeDicom(path, attributes))
            return QString();
        return server.upload(path);
    }

    // Compares the parts as numbers, since as text "1.9" would sort after "1.11". "1.10.1" gives 1
    // and 10 and is too old; "1.11.0" gives 1 and 11 and passes. A missing or non-numeric part
    // counts as 0, so an unreadable version is taken for an old one.
    bool serverAtLeast111() const
    {
        const QStringList parts = m_serverVersion.split(u'.');
        return parts.value(0).toInt() > 1 || (parts.value(0).toInt() == 1 && parts.value(1).toInt() >= 11);
    }

    // Finds an instance by its UID because its row depends on the sort order and the filters in
    // force. The row holds just until one of these or the list changes; -1 means that the instance
    // is not shown.
    int rowOfSop(const DicomManager& manager, const QString& sop) const
    {
        for (int row = 0; row < manager.model()->rowCount(); ++row) {
            if (manager.model()->instanceAt(row).sopInstanceUID == sop)
                return row;
        }
        return -1;
    }

private slots:
    // A skip or failure here keeps the test functions from running, yet cleanupTestCase() is still
    // called, so it must cope with a setup that stopped at any point.
    void initTestCase()
    {
        // The variable's value is the reason why there is no namespace, and it is shown in the
        // skip message.
        if (qEnvironmentVariableIsSet("OVT_NO_NETNS"))
            QSKIP(qPrintable(QStringLiteral("No network namespace of the test's own: ") + qEnvironmentVariable("OVT_NO_NETNS")));
        // On a developer's machine a missing Orthanc skips the tests; where CI is "true" it fails
        // them, so that the build cannot go green without having run them.
        if (!OrthancProcess::isInstalled()) {
            if (qEnvironmentVariable("CI") == QLatin1String("true"))
                QFAIL("Orthanc is not installed (tools/debian-packages.txt lists it)");
            QSKIP("Orthanc is not installed");
        }
        QVERIFY(m_files.isValid() && m_workDir.isValid());
        QVERIFY(openStudyArchive(this));
        // Study creation writes its previews into the current folder: a folder of the test's own.
        m_previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_workDir.path()));

        QString error;
        m_open = std::make_unique<OrthancProcess>();
        QVERIFY2(m_open->start(&error), qPrintable(error));
        // A second process of its own, as users are set per server: the same Orthanc cannot be
        // open and guarded at once.
        m_guarded = std::make_unique<OrthancProcess>(QMap<QString, QString>{{user, password}});
        QVERIFY2(m_guarded->start(&error), qPrintable(error));
        QByteArray system;
        QCOMPARE(m_guarded->call("GET", QStringLiteral("/system"), {}, &system), 200);
        m_serverVersion = QJsonDocument::fromJson(system).object().value("Version").toString();

        // Two certificates in the same folder, kept apart by their base names. Only the first goes
        // to trustCertificate(); the "refused certificate" row depends on the second staying
        // unknown.
        const QSslConfiguration trusted = makeServerCertificate(m_files.path(), QStringLiteral("trusted"));
        const QSslConfiguration untrusted = makeServerCertificate(m_files.path(), QStringLiteral("untrusted"));
        QVERIFY2(!trusted.isNull() && !untrusted.isNull(), "openssl could not make the test certificates");
        trustCertificate(trusted);
        // The two fronts differ in the server behind them too: the trusted one leads to the server
        // with users, the untrusted one to the open server, so a refusal there cannot be about
        // credentials.
        m_guardedTls = std::make_unique<TlsFront>(trusted, m_guarded->port());
        m_untrustedTls = std::make_unique<TlsFront>(untrusted, m_open->port());
        QVERIFY(m_guardedTls->listen() && m_untrustedTls->listen());
        m_tagsFront = std::make_unique<RequestedTagsFront>(m_guarded->port());
        QVERIFY(m_tagsFront->listen());
        {
            // Port 0 lets the system choose a free port. The listener is closed at the end of this
            // block, after which a connection to that port is refused at once instead of timing
            // out.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            m_closedPort = closed.serverPort();
        }

        // The instance that most tests look for. The modality is left at the helper's default,
        // which the listing test expects to read back as "US".
        DicomAttributes loop;
        loop.patientName = QStringLiteral("Doe^Jane");
        loop.patientId = QStringLiteral("PID-7");
        loop.studyDate = QStringLiteral("20240115");
        loop.studyTime = QStringLiteral("101530");
        loop.studyDescription = QStringLiteral("Carotid left");
        loop.studyInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7001.1");
        loop.seriesInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7001.1.1");
        loop.sopInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7001.1.1.1");
        loop.referringPhysician = QStringLiteral("Who^Doctor");
        loop.width = 64;
        loop.height = 48;
        loop.frames = 6;
        m_loopId = upload(*m_guarded, QStringLiteral("loop.dcm"), loop);
        QVERIFY(!m_loopId.isEmpty());

        // Another patient with a study of its own, so that the three instances make two patients.
        DicomAttributes picture = loop;
        picture.patientName = QStringLiteral("Anderson^Bob");
        picture.patientId = QStringLiteral("PID-9");
        // No date and time at all: this instance tests where undated ones are sorted.
        picture.studyDate = QString();
        picture.studyTime = QString();
        picture.studyInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7001.2");
        picture.seriesInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7001.2.1");
        picture.sopInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7001.2.1.1");
        picture.frames = 1;
        m_pictureId = upload(*m_guarded, QStringLiteral("picture.dcm"), picture);
        QVERIFY(!m_pictureId.isEmpty());

        // Keeps the loop's patient but has its own study, an earlier date and another modality. By
        // date it falls between the loop and the undated picture, and the ultrasound filter must
        // drop it although its patient stays.
        DicomAttributes mr = loop;
        mr.modality = QStringLiteral("MR");
        mr.studyDate = QStringLiteral("20231201");
        mr.studyInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7001.3");
        mr.seriesInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7001.3.1");
        mr.sopInstanceUID = QStringLiteral("1.2.826.0.1.3680043.9.7001.3.1.1");
        m_mrId = upload(*m_guarded, QStringLiteral("mr.dcm"), mr);
        QVERIFY(!m_mrId.isEmpty());
    }
    // Fronts go before the servers they forward to. Resetting a pointer that was never filled does
    // nothing, so this also works after a skipped setup.
    void cleanupTestCase()
    {
        m_tagsFront.reset();
        m_guardedTls.reset();
        m_untrustedTls.reset();
        m_open.reset();
        m_guarded.reset();
        // The current folder is moved back while m_workDir still exists; the folder is deleted
        // later, when the test object is destroyed.
        if (!m_previousDir.isEmpty()) {
            QDir::setCurrent(m_previousDir);
            closeStudyArchive();
        }
    }
    // Runs before every data row, not just every function. Without the emptied folder, a file
    // downloaded by one row would be found in the cache by the next, which would then pass without
    // asking the server.
    void init()
    {
        QVERIFY(storage::dicomDir().removeRecursively() && QDir().mkpath(storage::dicomDir().absolutePath()));
    }

    // The rows spell out the fallback: an address without a scheme is tried over https, then once
    // over http, but only with no credentials given and no certificate refused. A written scheme
    // is used as it is. The "scheme" column is what the manager must report at the end.
    void connectionSignals_data()
    {
        QTest::addColumn<Peer>("peer");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<QStringList>("notLogged");
        // What the popup shows: the parts of `connectionError`, none on success.
        QTest::addColumn<QStringList>("told");

        // The order matters: loading has already ended, the second "loadingChanged", when the
        // outcome is signalled.
        const QStringList success = {"loadingChanged", "loadingChanged", "connectedChanged", "connectionSuccessful"};
        const QStringList failure = {"loadingChanged", "loadingChanged", "connectionErrorChanged", "connectionFailed"};
        // "Required" is a 401 when the credentials are missing or incomplete, "refused" a 401 when
        // both were sent. Each adds its own signal before the general failure pair.
        const QStringList required = {"loadingChanged", "loadingChanged", "authenticationRequired",
                                      "connectionErrorChanged", "connectionFailed"};
        const QStringList refused = {"loadingChanged", "loadingChanged", "authenticationFailed",
                                     "connectionErrorChanged", "connectionFailed"};
        const QStringList noHost = {"loadingChanged", "loadingChanged", "hostNotFound", "connectionErrorChanged",
                                    "connectionFailed"};
        const QString retried = QStringLiteral("trying plain http, without credentials");
        const QString notRetried = QStringLiteral("plain http is not tried");
        const QString networkError = QStringLiteral("Network error:");
        // Both rules at once, so that following one never leads to a form the other refuses.
        const QStringList rules = {"writing \"http://\" before the address", "without user name and password",
                                   "sent over https only"};

        QTest::newRow("200, http written") << Peer::Open << "http://127.0.0.1" << "" << "" << success << "http"
                                           << QStringList{} << QStringList{retried, networkError} << QStringList{};
        // Here https meets a port that speaks plain http and fails, then http succeeds. Both
        // attempts lie within one loading period, as "loadingChanged" comes just twice, and the
        // failed first one must not be logged as a network error.
        QTest::newRow("200 after the one retry over http") << Peer::Open << "127.0.0.1" << "" << "" << success << "http"
                                                           << QStringList{retried} << QStringList{networkError}
                                                           << QStringList{};
        QTest::newRow("200, credentials to http written") << Peer::Guarded << "http://127.0.0.1" << user << password
                                                          << success << "http" << QStringList{} << QStringList{retried}
                                                          << QStringList{};
        QTest::newRow("200 over https with credentials") << Peer::GuardedTls << "127.0.0.1" << user << password
                                                         << success << "https" << QStringList{} << QStringList{retried}
                                                         << QStringList{};
        QTest::newRow("200 over https written") << Peer::GuardedTls << "https://127.0.0.1" << user << password
                                                << success << "https" << QStringList{} << QStringList{retried}
                                                << QStringList{};
        QTest::newRow("401, wrong password") << Peer::Guarded << "http://127.0.0.1" << user << "wrong" << refused
                                             << "http" << QStringList{} << QStringList{networkError}
                                             << QStringList{"Wrong credentials"};
        // A user name alone counts as no credentials, so the answer is a request for them and not
        // a refusal.
        QTest::newRow("401, user without password") << Peer::Guarded << "http://127.0.0.1" << user << "" << required
                                                    << "http" << QStringList{} << QStringList{networkError}
                                                    << QStringList{"asks for a user name and password"} + rules;
        QTest::newRow("401 after the retry, no credentials") << Peer::Guarded << "127.0.0.1" << "" << "" << required
                                                             << "http" << QStringList{retried} << QStringList{}
                                                             << QStringList{"asks for a user name and password"} + rules;
        QTest::newRow("401 over https: credentials stay on https")
            << Peer::GuardedTls << "127.0.0.1" << user << "wrong" << refused << "https" << QStringList{notRetried}
            << QStringList{retried} << QStringList{"Wrong credentials"};
        // A retry would send the password unencrypted, so the attempt ends on https even though
        // this server would answer over http.
        QTest::newRow("http only with credentials: no retry")
            << Peer::Guarded << "127.0.0.1" << user << password << failure << "https"
            << QStringList{notRetried, networkError} << QStringList{retried}
            << QStringList{"No connection: the secure connection (https) failed"} + rules;
        // There are no credentials to protect here, but a refused certificate means that https is
        // spoken at that address, so it must not lead to plain http.
        QTest::newRow("refused certificate: no retry")
            << Peer::UntrustedTls << "127.0.0.1" << "" << "" << failure << "https"
            << QStringList{QStringLiteral("certificate was refused"), networkError} << QStringList{retried}
            << QStringList{"the server's certificate was refused"};
        // The ".invalid" domain is reserved and does not resolve. Both attempts fail, yet the test
        // body allows one "Network error:" line at most.
        QTest::newRow("host not found after both attempts") << Peer::NoHost << "no-such-host.invalid" << "" << "" << noHost
                                                            << "http" << QStringList{retried, networkError} << QStringList{}
                                                            << QStringList{"the host was not found"};
        QTest::newRow("host not found, credentials: one attempt")
            << Peer::NoHost << "no-such-host.invalid" << user << password << noHost << "https"
            << QStringList{notRetried, networkError} << QStringList{retried} << QStringList{"the host was not found"};
        QTest::newRow("nothing listens") << Peer::NoServer << "http://127.0.0.1" << "" << "" << failure << "http"
                                         << QStringList{networkError} << QStringList{retried}
                                         << QStringList{"the server refused the connection"};
    }
    void connectionSignals()
    {
        QFETCH(Peer, peer);
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(QString, secret);
        QFETCH(QStringList, expected);
        QFETCH(QString, scheme);
        QFETCH(QStringList, logged);
        QFETCH(QStringList, notLogged);
        QFETCH(QStringList, told);
        DicomManager manager;
        configure(manager, address, portOf(peer), name, secret);
        // Made after configure(), so the setters' own signals are not in the log and the names can
        // be compared in full.
        SignalLog log(&manager);
        MessageCatcher messages;
        bool ended = false;
        attemptConnection(manager, &ended);
        QVERIFY(ended);
        QCOMPARE(log.names(), expected);
        QCOMPARE(manager.currentScheme(), scheme);
        for (const QString& text : logged)
            QVERIFY2(messages.contains(text), qPrintable(text + QStringLiteral(" | ") + messages.messages().join(u'\n')));
        for (const QString& text : notLogged)
            QVERIFY2(!messages.contains(text), qPrintable(text + QStringLiteral(" | ") + messages.messages().join(u'\n')));
        QVERIFY(messages.messages().filter(QStringLiteral("Network error:")).size() <= 1);
        // An error text is present exactly when the row expects one; a success must leave none
        // behind.
        QCOMPARE(manager.connectionError().isEmpty(), told.isEmpty());
        for (const QString& text : told)
            QVERIFY2(manager.connectionError().contains(text), qPrintable(text + QStringLiteral(" | ") + manager.connectionError()));
        // The comparison is case-sensitive: with the password "wrong", the expected "Wrong
        // credentials" does not count as a leak. A new row needs a password that does not occur in
        // the messages in the same spelling.
        if (!secret.isEmpty()) {
            for (const QString& message : messages.messages())
                QVERIFY2(!message.contains(secret), qPrintable(message));
            QVERIFY(!manager.connectionError().contains(secret));
        }
        // Not a further signal once the attempt has ended.
        QTest::qWait(50);
        QCOMPARE(log.names(), expected);
    }

    void connectWhileLoadingOrConnected()
    {
        DicomManager manager;
        configure(manager, QStringLiteral("http://127.0.0.1"), m_guarded->port(), user, password);
        SignalLog log(&manager);
        manager.connectToServer();
        // The second call comes while the first is still loading and must have no effect: the log
        // below holds the signals of a single attempt.
        manager.connectToServer();
        QVERIFY(waitUntil([&] { return !manager.loading(); }));
        QCOMPARE(log.without(propertySignals),
                 (QStringList{"loadingChanged", "loadingChanged", "connectedChanged", "connectionSuccessful"}));
        log.clear();
        QVERIFY(attemptConnection(manager));
        // Connected already: it drops first and rises again.
        QCOMPARE(log.names(), (QStringList{"connectedChanged", "loadingChanged", "loadingChanged", "connectedChanged",
                                           "connectionSuccessful"}));
    }

    void periodicCheck()
    {
        // A server of its own, because the test stops it halfway and the shared ones are needed by
        // other tests.
        OrthancProcess server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        DicomManager manager;
        // No scheme and no credentials, so a check takes the https-then-http path and the notice
        // about the retry can be counted.
        configure(manager, QStringLiteral("127.0.0.1"), server.port());
        SignalLog log(&manager);
        MessageCatcher messages;
        // Without a configuration nothing is checked.
        manager.setCheckConnection(true);
        auto* timer = manager.findChild<QTimer*>();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 3000);
        QVERIFY(checkOnce(manager));
        // The check itself left no trace: the one signal comes from switching checks on.
        QCOMPARE(log.names(), QStringList{"checkConnectionChanged"});

        manager.setHasConfiguration(true);
        // Removes what the setter above may have signalled. From here on the log is not cleared
        // again, so each later list contains the earlier ones.
        log.clear();
        QVERIFY(checkOnce(manager));
        QCOMPARE(log.names(), (QStringList{"connectedChanged", "connectionRestored"}));
        QVERIFY(manager.connected());
        QCOMPARE(manager.currentScheme(), QStringLiteral("http"));
        QVERIFY(checkOnce(manager));
        // The same list as before: a check that finds the state unchanged signals nothing.
        QCOMPARE(log.names(), (QStringList{"connectedChanged", "connectionRestored"}));
        // The retry over http is told once for the address, however many checks make it.
        QCOMPARE(messages.messages().filter(QStringLiteral("trying plain http")).size(), 1);

        server.stop();
        QVERIFY(checkOnce(manager));
        // The first two names are the earlier restoration; the last three are the loss.
        // "loadingChanged" is absent, since checks in the background do not show as loading.
        QCOMPARE(log.names(), (QStringList{"connectedChanged", "connectionRestored", "connectedChanged",
                                           "connectionErrorChanged", "connectionLost"}));
        QVERIFY(!manager.connected());
        QVERIFY(manager.connectionError().startsWith(QStringLiteral("No connection: the server refused the connection")));
        QVERIFY(!manager.loading());
        // A failed check is told through connectionError and connectionLost, not as a logged
        // network error.
        QVERIFY(messages.messages().filter(QStringLiteral("Network error:")).isEmpty());

        manager.setCheckConnection(false);
        QVERIFY(!timer->isActive());
    }

    // Debian's Orthanc 1.10 ignores "RequestedTags": the link completes its answer with one call per
    // series; from 1.11 on the answer is whole and nothing more is asked.
    void instanceQueryOnTheServer()
    {
        DicomManager manager;
        configure(manager, QStringLiteral("http://127.0.0.1"), m_guarded->port(), user, password);
        QSignalSpy pending(&manager, &DicomManager::hasPendingRepliesChanged);
        // Held by pointer so that it can be released before the second catcher is made further
        // down.
        auto listed = std::make_unique<MessageCatcher>();
        QVERIFY(fetchAll(manager));
        // Once up and once down, however many requests the listing takes in between.
        QCOMPARE(pending.count(), 2);
        QCOMPARE(manager.model()->rowCount(), 3);
        const int row = rowOfSop(manager, QStringLiteral("1.2.826.0.1.3680043.9.7001.1.1.1"));
        QVERIFY(row >= 0);
        // Refers to an entry of the model, so it must not be used after the next fetch replaces
        // the list.
        const DicomInstanceModel::Instance& instance = manager.model()->instanceAt(row);
        QCOMPARE(instance.instanceId, m_loopId);
        QCOMPARE(instance.patientId, QStringLiteral("PID-7"));
        // The key joins the name as stored, with its caret, and the ID. Two patients of the same
        // name therefore stay apart.
        QCOMPARE(instance.patientKey, QStringLiteral("Doe^Jane|PID-7"));
        QCOMPARE(instance.studyInstanceUID, QStringLiteral("1.2.826.0.1.3680043.9.7001.1"));
        QVERIFY(!instance.fileUrl.isEmpty());
        QCOMPARE(manager.patientModel()->rowCount(), 2);
        // The three instances lie in three series: one query plus three completing calls makes 4,
        // against 1 where the server returns the tags itself.
        const QString requests = serverAtLeast111() ? QStringLiteral("1") : QStringLiteral("4");
        QVERIFY2(listed->contains(QStringLiteral("listed 3 instances with %1 requests").arg(requests)),
                 qPrintable(listed->messages().join(u'|')));
        // One catcher at a time.
        listed.reset();

        // Wrong credentials: the server refuses the query and the lists stay empty.
        manager.setPassword(QStringLiteral("wrong"));
        MessageCatcher messages;
        QVERIFY(fetchAll(manager));
        QCOMPARE(manager.model()->rowCount(), 0);
        QVERIFY(messages.contains(QStringLiteral("fetchAllInstancesFast error:")));
        QVERIFY(manager.listingError().contains(QStringLiteral("refused the user name and password")));
    }

    // Both rows must end in the same lists: the first goes through the front that gives the newer
    // style of answer, the second straight to the installed server.
    void listsFromTheServer_data()
    {
        QTest::addColumn<bool>("front");
        QTest::newRow("behind the 1.11 answer") << true;
        QTest::newRow("as Debian ships it") << false;
    }
    void listsFromTheServer()
    {
        QFETCH(bool, front);
        DicomManager manager;
        configure(manager, QStringLiteral("http://127.0.0.1"), front ? m_tagsFront->port() : m_guarded->port(), user,
                  password);
        QVERIFY(fetchAll(manager));
        QCOMPARE(manager.model()->rowCount(), 3);
        // Newest first; the picture without a study date last.
        QStringList shown;
        for (int row = 0; row < 3; ++row)
            shown << manager.model()->instanceAt(row).instanceId;
        // By study date: 20240115, then 20231201, then the one without a date.
        QCOMPARE(shown, (QStringList{m_loopId, m_mrId, m_pictureId}));
        const DicomInstanceModel::Instance& loop = manager.model()->instanceAt(0);
        // For display the name is turned round from "Doe^Jane"; the key below keeps the stored
        // form.
        QCOMPARE(loop.patientName, QStringLiteral("Jane Doe"));
        QCOMPARE(loop.patientKey, QStringLiteral("Doe^Jane|PID-7"));
        // Date and time are kept as plain numbers, "20240115" as 20240115 and "101530" as 101530.
        QCOMPARE(loop.studyDate, 20240115);
        QCOMPARE(loop.studyTime, 101530);
        QCOMPARE(loop.modality, QStringLiteral("US"));
        QCOMPARE(loop.referringPhysician, QStringLiteral("Who^Doctor"));
        // The local path has a folder per study and the file named by its SOP instance UID,
        // without a level for the series.
        QVERIFY(loop.fileUrl.endsWith(QStringLiteral("/1.2.826.0.1.3680043.9.7001.1/1.2.826.0.1.3680043.9.7001.1.1.1.dcm")));

        // Drops the MR image, leaving the loop and the picture.
        manager.setUsOnly(true);
        QCOMPARE(manager.model()->rowCount(), 2);
        manager.setSortAscending(true);
        // Ascending order does not move the undated picture to the front: it stays last in both
        // directions.
        QCOMPARE(manager.model()->instanceAt(0).instanceId, m_loopId);
        QCOMPARE(manager.model()->instanceAt(1).instanceId, m_pictureId);
        // Two patients; "an" begins Bob Anderson's name and lies inside Jane's.
        manager.setPatientFilter(QStringLiteral("an"));
        QCOMPARE(manager.patientModel()->rowCount(), 2);
        // A match at the start of a name goes before one inside a name, so "Anderson" is listed
        // ahead of "Jane".
        QCOMPARE(manager.patientModel()->get(0).value("id_ovt").toString(), QStringLiteral("PID-9"));
        QCOMPARE(manager.patientModel()->get(1).value("id_ovt").toString(), QStringLiteral("PID-7"));
        // Jane has two instances on the server, but the ultrasound filter is still on and hides
        // the MR image, so one row remains.
        manager.selectPatient(QStringLiteral("Doe^Jane|PID-7"));
        QCOMPARE(manager.model()->rowCount(), 1);
        QCOMPARE(manager.model()->instanceAt(0).instanceId, m_loopId);
    }

    void downloadsFromTheServer_data()
    {
        QTest::addColumn<bool>("front");
        QTest::addColumn<bool>("overTls");
        QTest::newRow("listed behind the 1.11 answer, http written") << true << false;
        QTest::newRow("listed behind the 1.11 answer, https") << true << true;
        QTest::newRow("listed as Debian ships it, http written") << false << false;
        QTest::newRow("listed as Debian ships it, https") << false << true;
    }
    void downloadsFromTheServer()
    {
        QFETCH(bool, front);
        QFETCH(bool, overTls);
        DicomManager manager;
        configure(manager, QStringLiteral("http://127.0.0.1"), front ? m_tagsFront->port() : m_guarded->port(), user,
                  password);
        QVERIFY(fetchAll(manager));
        // The row is looked up now and used after the manager is configured anew, so this relies
        // on the list surviving a change of address.
        const int row = rowOfSop(manager, QStringLiteral("1.2.826.0.1.3680043.9.7001.1.1.1"));
        QVERIFY(row >= 0);
        // The files come from the server itself.
        if (overTls)
            configure(manager, QStringLiteral("127.0.0.1"), m_guardedTls->port(), user, password);
        else
            configure(manager, QStringLiteral("http://127.0.0.1"), m_guarded->port(), user, password);

        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        manager.downloadFile(row);
        // Asked for again while the first download is running: the pair must give one answer,
        // which the short wait and the count below check.
        manager.downloadFile(row);
        QVERIFY(ready.wait(answerTimeoutMs));
        QTest::qWait(50);
        QCOMPARE(ready.count(), 1);
        QVERIFY(ready.first().at(1).toBool());
        const QString path = ready.first().at(0).toString();
        // The file lands where the listing said it would, before anything had been downloaded.
        QCOMPARE(path, QUrl(manager.model()->instanceAt(row).fileUrl).toLocalFile());
        QByteArray expected;
        // Fetched directly from the server by its own ID and compared byte for byte, so a file
        // that was cut short or altered on the way would show.
        QCOMPARE(m_guarded->call("GET", QStringLiteral("/instances/%1/file").arg(m_loopId), {}, &expected), 200);
        QCOMPARE(readFile(path), expected);

        // Cached now: the server is not asked again, even when it is gone from the address.
        manager.setPort(1);
        manager.downloadFile(row);
        // Checked without waiting: for a cached file instanceReady is emitted before
        // downloadFile() returns.
        QCOMPARE(ready.count(), 2);
        QCOMPARE(ready.last().at(0).toString(), path);
        QVERIFY(ready.last().at(1).toBool());
        QVERIFY(!manager.hasPendingReplies());
    }

    // The same two ways of listing, this time followed through to a finished study.
    void studyFromADownloadedFile_data() { listsFromTheServer_data(); }
    void studyFromADownloadedFile()
    {
        QFETCH(bool, front);
        DicomManager manager;
        configure(manager, QStringLiteral("http://127.0.0.1"), front ? m_tagsFront->port() : m_guarded->port(), user,
                  password);
        QVERIFY(fetchAll(manager));
        const int row = rowOfSop(manager, QStringLiteral("1.2.826.0.1.3680043.9.7001.1.1.1"));
        QVERIFY(row >= 0);
        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        manager.downloadFile(row);
        QVERIFY(ready.wait(answerTimeoutMs));
        QVERIFY(ready.first().at(1).toBool());
        // The plug-in takes URLs, while instanceReady delivers a local path.
        const QString url = QUrl::fromLocalFile(ready.first().at(0).toString()).toString();

        CreationPlugin plugin;
        QCOMPARE(plugin.preprocessFile(url).value(QStringLiteral("file_type")).toString(), QStringLiteral("DICOM"));
        // Owned here and lent to createStudy(), which finishes later; the study has to live until
        // studyCreateComplete has come.
        std::unique_ptr<StudyEntity> study(newStudy());
        QSignalSpy done(&plugin, &OVTPluginInterface::studyCreateComplete);
        QVERIFY(plugin.createStudy(study.get(), {url}, true, false, false, QRect()));
        QVERIFY(done.wait(jobTimeoutMs));
        QVERIFY(done.first().first().toBool());
        QCOMPARE(study->fileList().size(), 1);
        StudyFile* file = study->fileList().first();
        QCOMPARE(file->ext(), QStringLiteral("mp4"));
        // Six frames went into the loop, so the converted video must have six: none lost and none
        // doubled.
        QCOMPARE(readVideo(study->filePath(file->computePath())).frames, 6);
        // The cached instance stays for the next study of it.
        QVERIFY(QFileInfo::exists(ready.first().at(0).toString()));
    }
};

// The Q_OBJECT class stands in a source file, so the code that moc generates is included below,
// after the class is complete.
OVT_TEST_MAIN(TestDicomManagerOrthanc)
#include "tst_dicommanager_orthanc.moc"
