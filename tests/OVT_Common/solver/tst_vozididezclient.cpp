#include "ovt_testmain.h"
#include "solverfixture.h"

#include "archive/ovt_storage.h"
#include "solver/vozididezclient.h"
#include "solver/vozididezserver.h"

#include <QJSEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimeZone>

#include <cmath>

using namespace solvertest;
using State = VOZIdidezClient::ServerState;

namespace {

const QString pad = QStringLiteral(";;;;;;;;;;;;;;;;;;;;;\n");

// Highest byte first, put together without the code under test: 300 gives 00 00 01 2c.
QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// A request as it must appear on the wire, put together by hand.
QByteArray wireRequest(char code, const QByteArray& text)
{
    // For versionText with code 1 this is 01, then 00 00 00 19 for its 25 bytes, then the text.
    return QByteArray(1, code) + be32(quint32(text.size())) + text;
}

const QByteArray versionText("{\n    \"format\": \"json\"\n}\n");

// The popup's request of a short recording and the text that must go out for it.
QVariantMap fixtureRequest()
{
    // The keys are not sorted here; the JSON text below has them in alphabetical order, since
    // QJsonObject keeps its keys sorted.
    return {{"sbp", 120},
            {"dbp", 80},
            {"map", -1},
            {"age", 61},
            {"sex", 2},
            {"height", -1},
            {"width", -1},
            {"diameterWave", QVariantList{6.1, 6.25, 6.4}},
            {"tDiameterWave", QVariantList{0, 20, 40}},
            {"calibration", 2},
            {"bpLocation", 1}};
}

// The indented form of QJsonDocument: four spaces a level, one array element a line and a line end
// after the last brace. The spaces count, as this is compared with the bytes sent and with the
// saved file.
const QByteArray fixtureText("{\n"
                             "    \"age\": 61,\n"
                             "    \"bpLocation\": 1,\n"
                             "    \"calibration\": 2,\n"
                             "    \"dbp\": 80,\n"
                             "    \"diameterWave\": [\n"
                             "        6.1,\n"
                             "        6.25,\n"
                             "        6.4\n"
                             "    ],\n"
                             "    \"height\": -1,\n"
                             "    \"map\": -1,\n"
                             "    \"sbp\": 120,\n"
                             "    \"sex\": 2,\n"
                             "    \"tDiameterWave\": [\n"
                             "        0,\n"
                             "        20,\n"
                             "        40\n"
                             "    ],\n"
                             "    \"width\": -1\n"
                             "}\n");

// A recording of 4 s at 50 samples a second whose diameter beats 75 times a minute.
QVariantMap beatingRequest()
{
    QVariantList diameters;
    QVariantList times;
    // 200 samples at 20 ms end at 3980 ms. The 1.25 beats a second in the sine, times 60, give the
    // 75 a minute.
    for (int i = 0; i < 200; ++i) {
        const double t = i * 0.02;
        diameters << 6.5 + 0.3 * std::sin(2.0 * M_PI * 1.25 * t);
        times << i * 20;
    }
    QVariantMap request = fixtureRequest();
    // Both arrays are replaced together, as a diameter and its time share an index.
    request["diameterWave"] = diameters;
    request["tDiameterWave"] = times;
    return request;
}

const QString documentData = QStringLiteral(
    "D240305143000123;StiffnessAndIMT;2024/03/05;14:30:00;;P240305120000000;Anna;;Berg;1960/01/02;F;"
    "S240305142000000;Carotid;2024/03/05;14:20:00;;");

QString joined(const QStringList& lines)
{
    return lines.join(QStringLiteral(" | "));
}

bool anyStartsWith(const QStringList& lines, const QString& prefix)
{
    // Compares beginnings, because a log line may go on with details that a test does not want to
    // fix.
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); });
}

// One link of a test: the stand-in on a port of its own, an installation's certificate folder, the
// pass phrase in memory, the client with the states it went through.
class Link
{
public:
    // Member order matters: standIn's initialiser reads claim.port(), so claim is declared before
    // it. The folder is the last member, which is why it is used in the body and not in the
    // initialiser list.
    explicit Link(const Certificates& certificates)
        : m_certificates(certificates)
        , standIn(certificates, claim.port())
        , store(std::make_shared<MemoryCredentialStore>(QLatin1String(SolverSetup::passphraseService)))
    {
        store->secrets.insert(QLatin1String(SolverSetup::passphraseKey), Certificates::passphrase());
        // A complete, matching set; a test that wants a bad one installs over it before start().
        certificates.install(folder());
        setup = setupFor(claim.port(), folder(), store);
    }

    QString folder() const { return m_folder.path() + QStringLiteral("/certs"); }

    // Starts the service through the client and waits for the link's outcome.
    bool start()
    {
        // The orders are written before the client exists, since client->start() launches the
        // service that runs with them.
        if (!claim.port() || !standIn.apply())
            return false;
        // Built here and not in the constructor, so that a test can still change setup before it
        // calls start().
        client = std::make_unique<VOZIdidezClient>(setup);
        // Connected before client->start(), or the change to Starting would be missing from
        // states.
        QObject::connect(client.get(), &VOZIdidezClient::stateChanged, client.get(),
                         [this]() { states << client->state(); });
        client->start();
        // The result is true for Failed as well as for Running; false means no outcome within 60
        // s, no port or unwritten orders. A test that needs the link has to check running() too.
        const QDeadlineTimer deadline(60000);
        while (client->state() != State::Running && client->state() != State::Failed) {
            if (deadline.hasExpired())
                return false;
            // Runs the event loop meanwhile, so that signals and timers of the client are served.
            QTest::qWait(10);
        }
        return true;
    }

    // Both are asked, since the state can still be Running after the socket went down, as
    // requestOnALinkFoundDownFails() shows.
    bool running() const { return client && client->state() == State::Running && client->isConnected(); }

    // Has to stay above standIn, which is constructed with its port.
    PortClaim claim;
    const Certificates& m_certificates;
    StandIn standIn;
    std::shared_ptr<MemoryCredentialStore> store;
    SolverSetup setup;
    std::unique_ptr<VOZIdidezClient> client;
    // The states in the order they were reported, without the Idle a client begins in.
    QList<State> states;

private:
    QTemporaryDir m_folder;
};

QDateTime fixedNow()
{
    // Gives the time stamp 240305143015123 and, in the export's footer, 14:30:15 CET.
    return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15, 123), QTimeZone("Europe/Berlin"));
}

} // namespace

class TestVOZIdidezClient : public QObject
{
    Q_OBJECT

    Certificates m_certificates;

private slots:
    // One set of certificates serves the whole class. The US locale fixes the point as decimal
    // sign for the CSV comparisons.
    void initTestCase()
    {
        QVERIFY(m_certificates.make());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void installedSetup()
    {
        const SolverSetup setup = SolverSetup::installed();
        QCOMPARE(setup.program, QCoreApplication::applicationDirPath() + QStringLiteral("/VOZIdidez/vozididez"));
        QCOMPARE(setup.port, quint16(10255));
        // The order is compared too: the data location comes before the program's folder.
        QCOMPARE(setup.certificateFolders,
                 (QStringList{getDataLocationDirectory() + QStringLiteral("/certs"),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/certs")}));
        QVERIFY(setup.passphrases);
        QCOMPARE(setup.passphrases->service(), QStringLiteral("Orvanta solver link"));
        // A default client takes the installed setup, and constructing it starts nothing: it is
        // Idle and not connected.
        const VOZIdidezClient client;
        QCOMPARE(client.state(), State::Idle);
        QCOMPARE(client.server()->program(), setup.program);
        QCOMPARE(client.server()->port(), quint16(10255));
        QVERIFY(!client.isConnected());
    }

    // A client that never reached the service has no link to close, ask or report on.
    void clientWithoutALinkYet()
    {
        VOZIdidezClient client;
        ovt::test::MessageCatcher messages;
        // Neither call may fail without a socket, and the state has to be Idle afterwards.
        client.disconnect();
        client.stop();
        QVERIFY(!client.isConnected());
        // With no link to ask, the error is the general unknown one.
        QCOMPARE(client.getConnectionError(), QAbstractSocket::UnknownSocketError);
        QVERIFY(!client.calculateDiameterResults(fixtureRequest()).isValid());
        QVERIFY(!client.calculateAndSaveDiameterResults(fixtureRequest(), QUrl::fromLocalFile(QDir::tempPath())).isValid());
        // One line for each of the two calculation calls.
        QCOMPARE(messages.messages().count(QStringLiteral("The VOZIdidez is not running!")), 2);
        QCOMPARE(client.state(), State::Idle);
    }

    void linkIsBuiltAndRequestsAreByteExact()
    {
        Link link(m_certificates);
        ovt::test::MessageCatcher messages;
        QVERIFY(link.start());
        // A repeated, skipped or swapped state would fail here.
        QCOMPARE(link.states, (QList<State>{State::Starting, State::Connecting, State::Running}));
        QVERIFY(link.running());
        // The labels come from the version reply, which is taken in before Running is reported;
        // that is why they can be read without a wait.
        QCOMPARE(link.client->serialNumber(), QStringLiteral("SI-0001"));
        QCOMPARE(link.client->revision(), QStringLiteral("7"));
        QCOMPARE(link.client->manufacturer(), QStringLiteral("Stand-in service of the Orvanta tests"));
        QCOMPARE(link.client->notes(), QStringLiteral("Not a clinical model"));
        QCOMPARE(link.client->dateOfManufacture(), QStringLiteral("2024-01-15"));
        QCOMPARE(link.client->useByDate(), QStringLiteral("2099-12-31"));
        QCOMPARE(link.client->eIFU(), QStringLiteral("https://example.invalid/eifu"));

        // The popup's request, as a map and as a script object: the same bytes go out.
        const QVariant fromMap = link.client->calculateDiameterResults(fixtureRequest());
        QVERIFY(fromMap.isValid());
        // A script object arrives as a QJSValue inside the QVariant, so the client must unwrap it
        // to reach the same JSON as from a map.
        QJSEngine engine;
        const QJSValue script = engine.toScriptValue(fixtureRequest());
        const QVariant fromScript = link.client->calculateDiameterResults(QVariant::fromValue(script));
        QCOMPARE(fromScript, fromMap);
        QCOMPARE(fromMap.toMap().value("cSBP").toDouble(), 120.0);
        // And as the popup calls it from QML.
        QQmlEngine qml;
        qml.rootContext()->setContextProperty(QStringLiteral("vozIdidez"), link.client.get());
        // state === 3 ties the QML side to the number of State::Running; in another state the
        // expression gives 0 and the comparison fails.
        QQmlExpression call(qml.rootContext(), nullptr,
                            QStringLiteral("vozIdidez.state === 3 ? vozIdidez.calculateDiameterResults({sbp: 120, dbp: 80, "
                                           "map: -1, age: 61, sex: 2, height: -1, width: -1, diameterWave: [6.1, 6.25, 6.4], "
                                           "tDiameterWave: [0, 20, 40], calibration: 2, bpLocation: 1}).cSBP : 0"));
        QCOMPARE(call.evaluate().toDouble(), 120.0);

        // The whole session is compared: handshake, one version request, then the same bytes three
        // times, from map, script and QML. It is retried because the service's record may lag
        // behind its reply.
        QTRY_COMPARE(link.standIn.session(1).toHex(' '),
                     (QByteArray::fromHex("0002") + wireRequest(1, versionText) + wireRequest(3, fixtureText) +
                      wireRequest(3, fixtureText) + wireRequest(3, fixtureText))
                         .toHex(' '));
        // One session carried them, with no new connection per request.
        QCOMPARE(link.standIn.count(QStringLiteral("session")), 1);

        // The pass phrase was read once, for this link, and never reached the log.
        QCOMPARE(link.store->reads, 1);
        for (const QString& line : messages.messages())
            QVERIFY2(!line.contains(Certificates::passphrase()), qPrintable(line));
    }

    void connectingAgainWhileUpChangesNothing()
    {
        Link link(m_certificates);
        QVERIFY(link.start());
        QVERIFY(link.running());
        // False says that nothing was connected anew; the existing session goes on and the count
        // below stays at 1.
        QVERIFY(!link.client->connectToServer());
        QVERIFY(link.running());
        QCOMPARE(link.standIn.count(QStringLiteral("session")), 1);

        // stop() gives Idle and not Failed: an end that was asked for is no error.
        link.client->stop();
        QCOMPARE(link.client->state(), State::Idle);
        QVERIFY(!link.client->isConnected());
        ovt::test::MessageCatcher messages;
        QVERIFY(!link.client->calculateDiameterResults(fixtureRequest()).isValid());
        QVERIFY(messages.contains(QStringLiteral("The VOZIdidez is not running!")));
    }

    void certificatesThatDoNotFitGiveFailed_data()
    {
        QTest::addColumn<QString>("serviceCa");      // the client's authority file
        QTest::addColumn<QString>("clientCert");
        QTest::addColumn<QString>("clientKey");
        QTest::addColumn<QString>("passphrase");     // "-" for none kept
        QTest::addColumn<QString>("standInCert");
        QTest::addColumn<QString>("standInTrusts");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("logged");
        const QString ok = Certificates::passphrase();
        QTest::newRow("client trusts another authority")
            << "other.crt" << "client.crt" << "client.key" << ok << "service.crt" << "client.crt" << false << QString();
        QTest::newRow("service trusts another authority")
            << "service.crt" << "client.crt" << "client.key" << ok << "service.crt" << "other.crt" << false << QString();
        // The expired certificate is also the client's authority file, so trust is given and the
        // date alone is wrong.
        QTest::newRow("service certificate expired")
            << "service-expired.crt" << "client.crt" << "client.key" << ok << "service-expired.crt" << "client.crt"
            << false << QString();
        QTest::newRow("client certificate expired")
            << "service.crt" << "client-expired.crt" << "client.key" << ok << "service.crt" << "client-expired.crt"
            << false << QString();
        // The client has this certificate as its authority, so it must be the check of the host
        // name that refuses it.
        QTest::newRow("service certificate names another host")
            << "service-wrongname.crt" << "client.crt" << "client.key" << ok << "service-wrongname.crt" << "client.crt"
            << false << QString();
        QTest::newRow("no client certificate")
            << "service.crt" << "" << "client.key" << ok << "service.crt" << "client.crt" << false
            << "can't load the client ssl certificate";
        QTest::newRow("no client key") << "service.crt" << "client.crt" << "" << ok << "service.crt" << "client.crt"
                                       << false << "can't load the client key";
        QTest::newRow("no service certificate") << "" << "client.crt" << "client.key" << ok << "service.crt"
                                                << "client.crt" << false << "can't load the server ssl certificate";
        // Two causes, two messages: here the key cannot be opened with what the store holds, in
        // the next row the store holds nothing to open it with.
        QTest::newRow("wrong pass phrase") << "service.crt" << "client.crt" << "client.key" << "Orvanta_test_2"
                                           << "service.crt" << "client.crt" << false << "can't open the client key";
        QTest::newRow("no pass phrase kept")
            << "service.crt" << "client.crt" << "client.key" << "-" << "service.crt" << "client.crt" << false
            << "the pass phrase of the client key is not in the credential store";
        // Certificate and key are both installed but are no pair.
        QTest::newRow("key of another certificate") << "service.crt" << "client.crt" << "other.key" << ok
                                                    << "service.crt" << "client.crt" << false << QString();
        // A service that talks in clear must not be accepted as a fallback.
        QTest::newRow("service without TLS")
            << "service.crt" << "client.crt" << "client.key" << ok << "service.crt" << "client.crt" << true << QString();
    }

    void certificatesThatDoNotFitGiveFailed()
    {
        QFETCH(QString, serviceCa);
        QFETCH(QString, clientCert);
        QFETCH(QString, clientKey);
        QFETCH(QString, passphrase);
        QFETCH(QString, standInCert);
        QFETCH(QString, standInTrusts);
        QFETCH(bool, plain);
        QFETCH(QString, logged);

        Link link(m_certificates);
        // Replaces the matching set that the Link's constructor installed.
        QVERIFY(m_certificates.install(link.folder(), qPrintable(serviceCa), qPrintable(clientCert), qPrintable(clientKey)));
        if (passphrase == QLatin1String("-"))
            link.store->secrets.clear();
        else
            link.store->secrets.insert(QLatin1String(SolverSetup::passphraseKey), passphrase);
        link.standIn.set("certificate", m_certificates.path(qPrintable(standInCert)));
        link.standIn.set("clientAuthority", m_certificates.path(qPrintable(standInTrusts)));
        link.standIn.set("plain", plain);
        ovt::test::MessageCatcher messages;

        // True here means that an outcome came; the next line asks which one.
        QVERIFY(link.start());
        QCOMPARE(link.client->state(), State::Failed);
        // Missing files, a wrong pass phrase and refused certificates take the same course,
        // through Connecting to Failed.
        QCOMPARE(link.states, (QList<State>{State::Starting, State::Connecting, State::Failed}));
        QVERIFY(!link.client->isConnected());
        if (!logged.isEmpty())
            QVERIFY2(anyStartsWith(messages.messages(), logged), qPrintable(joined(messages.messages())));
        // No session came about, and nothing is sent from here on.
        QTest::qWait(300);
        // The pause before this gives a late session time to be recorded; counting at once could
        // miss it.
        QCOMPARE(link.standIn.count(QStringLiteral("session")), 0);
        QVERIFY(!link.client->calculateDiameterResults(fixtureRequest()).isValid());
        // The pass phrase must not show in the log on the failing paths either.
        for (const QString& line : messages.messages())
            QVERIFY2(!line.contains(Certificates::passphrase()), qPrintable(line));
    }

    void handshakeRefusalIsHandled_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("-3") << -3 << "wrong client protocol version";
        QTest::newRow("-7") << -7 << "the encryption key is not setup correctly";
        // A code outside the known ones and positive: an answer other than 0 refuses, whatever its
        // sign.
        QTest::newRow("5") << 5 << "unknown error";
    }

    void handshakeRefusalIsHandled()
    {
        QFETCH(int, answer);
        QFETCH(QString, text);
        Link link(m_certificates);
        link.standIn.set("handshakeAnswer", answer);
        ovt::test::MessageCatcher messages;
        QVERIFY(link.start());
        QCOMPARE(link.client->state(), State::Failed);
        QVERIFY(!link.client->isConnected());
        QVERIFY2(messages.contains(QStringLiteral("while checking the protocol version VOZIdidez sent the error (") +
                                   QString::number(answer) + QStringLiteral("): ") + text),
                 qPrintable(joined(messages.messages())));
        // The link was closed in order: the service sees the end, and got nothing but the handshake.
        QVERIFY(link.standIn.waitFor(QStringLiteral("closed 1")));
        // Read after the close was recorded, so the session is complete: 0002 is the handshake,
        // and no version request came after it.
        QCOMPARE(link.standIn.session(1).toHex(), QByteArray("0002"));
        // The service's label data was never asked for.
        QVERIFY(link.client->serialNumber().isEmpty());
    }

    void lateAnswersFindTheLinkAborted_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("logged");
        // In the first row TLS comes up and the answer to the handshake is late; in the second the
        // wait ends before encryption is there.
        QTest::newRow("handshake answered late") << "handshakeDelayMs" << "did not receive response for protocol version.";
        QTest::newRow("TLS begun late") << "tlsDelayMs" << QString();
    }

    void lateAnswersFindTheLinkAborted()
    {
        QFETCH(QString, fault);
        QFETCH(QString, logged);
        Link link(m_certificates);
        link.standIn.set(qPrintable(fault), 1500);
        // Both waits are 300 ms against a delay of 1500 ms, so the client has given up more than a
        // second before the service goes on.
        link.setup.handshakeWaitMs = 300;
        link.setup.encryptionWaitMs = 300;
        ovt::test::MessageCatcher messages;
        QVERIFY(link.start());
        QCOMPARE(link.client->state(), State::Failed);
        if (!logged.isEmpty())
            QVERIFY(messages.contains(logged));

        // Long after the service would have gone on, nothing went out but the handshake.
        QTest::qWait(2500);
        QVERIFY(!link.client->isConnected());
        QVERIFY(!link.client->calculateDiameterResults(fixtureRequest()).isValid());
        QVERIFY(messages.contains(QStringLiteral("The VOZIdidez is not running!")));
        QTest::qWait(200);
        QCOMPARE(link.standIn.count(QStringLiteral("request")), 0);
        // Empty when TLS did not come about, 0002 when the handshake went out and its answer was
        // late. A version request behind it would mean that a late answer was still taken.
        QVERIFY(link.standIn.session(1).isEmpty() || link.standIn.session(1) == QByteArray::fromHex("0002"));
        QCOMPARE(link.client->state(), State::Failed);
    }

    void slowTlsWithinTheWaitConnects()
    {
        // The encryption wait is made of short waits: a set-up that takes longer than one still succeeds.
        Link link(m_certificates);
        // Two delays of 700 ms with the setup's own waits left as they are; the link must come up
        // and be usable.
        link.standIn.set("tlsDelayMs", 700);
        link.standIn.set("handshakeDelayMs", 700);
        QVERIFY(link.start());
        QVERIFY(link.running());
        QVERIFY(link.client->calculateDiameterResults(fixtureRequest()).isValid());
    }

    void calculationComesFromTheRequest()
    {
        Link link(m_certificates);
        QVERIFY(link.start());
        QVERIFY(link.running());
        const QVariantMap result = link.client->calculateDiameterResults(beatingRequest()).toMap();
        QVERIFY(!result.isEmpty());
        // The stand-in's numbers follow the request: its heart rate and the pressures it was scaled to.
        QVERIFY2(std::abs(result.value("hr").toDouble() - 75.0) < 0.5, qPrintable(result.value("hr").toString()));
        QVERIFY(std::abs(result.value("cSBP").toDouble() - 120.0) < 0.5);
        QVERIFY(std::abs(result.value("cDBP").toDouble() - 80.0) < 0.5);
        // The recording's last time is 199 * 20 = 3980 ms; at 10 ms steps from 0 that makes 399
        // samples.
        QCOMPARE(result.value("cCurve").toList().size(), 399);
        QCOMPARE(result.value("quality").toInt(), 90);

        // One heart cycle of the wave in the export: 80 rows at 75/min.
        QTemporaryDir folder;
        const QString path = folder.path() + QStringLiteral("/VOZIdidez.csv");
        // Writes the last result, so the calculation above has to come first.
        QVERIFY(link.client->exportResults(QUrl::fromLocalFile(path)));
        const QString text = QString::fromUtf8(ovt::test::readFile(path));
        // 60000 / 75 is 800 ms, thus rows from 0 to 790, although the curve goes on to 3980. The
        // leading line end ties the number to the start of a row.
        QVERIFY(text.contains(QStringLiteral("\n790;")));
        QVERIFY(!text.contains(QStringLiteral("\n800;")));
    }

    void repliesOfTheService_data()
    {
        QTest::addColumn<QString>("reply");  // raw reply bytes, or a fault of the stand-in
        QTest::addColumn<int>("responseError");
        QTest::addColumn<bool>("inStep");
        QTest::addColumn<QString>("logged");
        // Status -1 comes with data, which must be read to stay in step but is not handed out as a
        // result.
        QTest::newRow("algorithm error") << "03ff000000027b7d" << -1 << true << "VOZIdidez sent the error (-1): algorithm error";
        // No data follows this status; after the two bytes the link is ready for the next request.
        QTest::newRow("general error") << "03fe" << -2 << true << "VOZIdidez sent the error (-2): general error";
        QTest::newRow("status not in the table") << "03f7" << -9 << true << "VOZIdidez sent the error (-9): unknown error";
        // The count 3 covers the bytes "abc". The service itself reported no error, so the
        // response error is 0 although the result is invalid.
        QTest::newRow("not JSON") << "030000000003616263" << 0 << true << "Calculate error: 0";
        // This parses as JSON, yet an object without values is no result.
        QTest::newRow("empty object") << "0300000000027b7d" << 0 << true << "Calculate error: 0";
        QTest::newRow("empty data") << "030000000000" << 0 << true << "Calculate error: 0";
        // An echo of 0 for request 3 means that replies and requests no longer match, so nothing
        // that follows could be trusted to belong to its request.
        QTest::newRow("wrong echo") << "0000" << 0 << false << "VOZIdidez sent the wrong response: 0, expected: 3";
        QTest::newRow("null marker as count") << "0300ffffffff" << 0 << false << "VOZIdidez announced more data";
        // 16 bytes are announced and one is sent. The rest might still come and be mistaken for a
        // later reply, so the link is given up.
        QTest::newRow("short data") << "0300000000107b" << 0 << false << "did not receive data";
        QTest::newRow("silent") << "silentRequests" << 0 << false << "did not receive response for request 3";
        QTest::newRow("crash") << "crashOnRequest" << 0 << false << "did not receive response for request 3";
    }

    void repliesOfTheService()
    {
        QFETCH(QString, reply);
        QFETCH(int, responseError);
        QFETCH(bool, inStep);
        QFETCH(QString, logged);
        Link link(m_certificates);
        // Raw replies are hex text beginning with 0; other entries name a fault to switch on.
        if (reply.startsWith(u'0'))
            link.standIn.script(3, qPrintable(reply));
        else
            link.standIn.set(qPrintable(reply), true);
        // Shortens the silent rows, which have to wait this out.
        link.setup.replyWaitMs = 500;
        QVERIFY(link.start());
        QVERIFY(link.running());
        // Caught from here on, so lines from the link's set-up cannot satisfy the check below.
        ovt::test::MessageCatcher messages;

        QSignalSpy saved(link.client.get(), &VOZIdidezClient::filesSaved);
        const QVariant result = link.client->calculateDiameterResults(fixtureRequest());
        QVERIFY(!result.isValid());
        // Nothing of a failed reply may reach a later export.
        QVERIFY(link.client->lastResult().isNull());
        QCOMPARE(link.client->getResponseError(), responseError);
        QVERIFY2(anyStartsWith(messages.messages(), logged), qPrintable(joined(messages.messages())));
        QCOMPARE(link.client->isConnected(), inStep);
        // An error in a well-formed reply leaves the state alone; losing the place in the stream
        // ends it.
        QCOMPARE(link.client->state(), inStep ? State::Running : State::Failed);

        // A link in step takes the next request; a broken one sends nothing more.
        const QVariant again = link.client->calculateDiameterResults(fixtureRequest());
        QVERIFY(!again.isValid());
        QTest::qWait(100);
        // The second request reaches the service where the link stayed in step. The pause above
        // lets one that was sent by mistake be recorded.
        QCOMPARE(link.standIn.count(QStringLiteral("request 3")), inStep ? 2 : 1);
        // calculateDiameterResults() writes no files, so it reports none.
        QCOMPARE(saved.count(), 0);
    }

    // A service that trickles its reply, each byte well within the silent wait, holds the caller no longer
    // than the exchange's deadline: the link is aborted then, in the version exchange as in a calculation.
    void tricklingReplyEndsAtTheExchangeDeadline_data()
    {
        // Code 1 is met during start(), code 3 by the request after it.
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("version reply") << 1
                                       << QByteArray(R"({"Serial_number":"X-1","Notes":"a reply of fifty bytes"})");
        QTest::newRow("calculation reply") << 3 << QByteArray(R"({"hr":75,"cSBP":118.4,"note":"fifty bytes long"})");
    }
    void tricklingReplyEndsAtTheExchangeDeadline()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, data);
        Link link(m_certificates);
        // Code, status 0, count and data form a complete and valid reply; its speed alone is the
        // trouble.
        const QByteArray reply = QByteArray(1, char(code)) + '\0' + be32(quint32(data.size())) + data;
        link.standIn.script(code, reply.toHex().constData());
        // A byte every 100 ms: the reply would be whole after more than 5 s; the exchange may take 1.5 s.
        link.standIn.set("replyTrickleMs", 100);
        // Three times this wait, 1500 ms, is the limit of the exchange. At 100 ms a byte the six
        // header bytes pass in about 0.6 s, and the time runs out in the data.
        link.setup.replyWaitMs = 500;
        ovt::test::MessageCatcher messages;
        QVERIFY(link.start());
        if (code == 3) {
            QVERIFY(link.running());
            QVERIFY(!link.client->calculateDiameterResults(fixtureRequest()).isValid());
            QVERIFY(link.client->lastResult().isNull());
        } else {
            // Here start() already met the slow reply. The label stays empty, as no part of an
            // unfinished reply is used.
            QVERIFY(link.client->serialNumber().isEmpty());
        }
        QCOMPARE(link.client->state(), State::Failed);
        QVERIFY(!link.client->isConnected());
        QVERIFY2(messages.contains(QStringLiteral("did not receive data")), qPrintable(joined(messages.messages())));
        QVERIFY2(messages.contains(QStringLiteral("VOZIdidez link: the exchange took longer than 1500 ms")),
                 qPrintable(joined(messages.messages())));
    }

    void bytesNobodyAskedForBreakTheLink()
    {
        Link link(m_certificates);
        // A whole reply, then a byte more.
        link.standIn.script(3, "0300000000087b2268223a37357d00");
        QVERIFY(link.start());
        QVERIFY(link.running());
        // The count 8 covers {"h":75}. The 00 behind it does not belong to the reply, so this
        // request still succeeds.
        QCOMPARE(link.client->calculateDiameterResults(fixtureRequest()).toMap().value("h").toInt(), 75);
        // Lets the spare byte arrive, so that the next request finds it before sending.
        QTest::qWait(100);
        ovt::test::MessageCatcher messages;
        QVERIFY(!link.client->calculateDiameterResults(fixtureRequest()).isValid());
        QVERIFY(anyStartsWith(messages.messages(), QStringLiteral("VOZIdidez sent data nobody asked for: 1 bytes")));
        QCOMPARE(link.client->state(), State::Failed);
        QVERIFY(!link.client->isConnected());
        QTest::qWait(100);
        // Still 1: the second request was refused before it was sent, since the spare byte would
        // have been read as the echo of its reply.
        QCOMPARE(link.standIn.count(QStringLiteral("request 3")), 1);
    }

    void versionLabels()
    {
        Link link(m_certificates);
        // A reply without "Notes", whose "Revision" is a number.
        link.standIn.set("version", QJsonObject{{"Revision", 7}, {"Serial_number", "X-1"}, {"eIFU", "e"}});
        link.client.reset();
        // Link::start() is not used, as labels and spies have to be in place before the service is
        // asked; so the orders are written here.
        QVERIFY(link.standIn.apply());
        link.client = std::make_unique<VOZIdidezClient>(link.setup);
        link.client->setNotes(QStringLiteral("kept"));
        link.client->setRevision(QStringLiteral("r0"));
        QSignalSpy revisionChanged(link.client.get(), &VOZIdidezClient::revisionChanged);
        QSignalSpy notesChanged(link.client.get(), &VOZIdidezClient::notesChanged);
        link.client->start();
        QTRY_COMPARE_WITH_TIMEOUT(link.client->state(), State::Running, 60000);
        // A key missing from the reply leaves its label alone. One that is present with a number
        // in place of a text empties it, as the next line checks.
        QCOMPARE(link.client->notes(), QStringLiteral("kept"));
        QCOMPARE(link.client->revision(), QString());
        QCOMPARE(link.client->serialNumber(), QStringLiteral("X-1"));
        QCOMPARE(link.client->eIFU(), QStringLiteral("e"));
        // One change, from "r0" to empty. The notes were left as they were and report nothing.
        QCOMPARE(revisionChanged.count(), 1);
        QCOMPARE(notesChanged.count(), 0);

        QSignalSpy dataChanged(link.client.get(), &VOZIdidezClient::studyDocumentDataChanged);
        link.client->setStudyDocumentData(documentData);
        link.client->setStudyDocumentData(documentData);
        // Setting the same text a second time is no change and sends no signal.
        QCOMPARE(dataChanged.count(), 1);
    }

    void versionRequestThatLosesTheLinkFails()
    {
        Link link(m_certificates);
        // The echo alone: the status byte is missing, so the header stays incomplete, and the link
        // is lost before it was ever Running.
        link.standIn.script(1, "01");
        link.setup.replyWaitMs = 300;
        ovt::test::MessageCatcher messages;
        QVERIFY(link.start());
        QCOMPARE(link.client->state(), State::Failed);
        QVERIFY(!link.client->isConnected());
        QVERIFY(messages.contains(QStringLiteral("did not receive response for request 1")));
    }

    void refusedVersionRequestStillRuns()
    {
        Link link(m_certificates);
        // A complete refusal, unlike half a header, leaves the link in step: the labels stay
        // empty, but calculations remain possible.
        link.standIn.script(1, "01fe");
        QVERIFY(link.start());
        QVERIFY(link.running());
        QVERIFY(link.client->serialNumber().isEmpty());
        QCOMPARE(link.client->getResponseError(), -2);
    }

    void exchangeFilesAndExportAreExact()
    {
        Link link(m_certificates);
        // Fixes the names of the files and the time in the footer, so both can be compared
        // exactly.
        link.setup.clock = fixedNow;
        const QByteArray reply = R"({"hr":75,"cSBP":118.4,"cCurve":[80,90.5],"cForwardWave":[80,85.0]})";
        // Code 03 and status 00, then the count and the text, written in hex.
        link.standIn.script(3, qPrintable("0300" + be32(quint32(reply.size())).toHex() + reply.toHex()));
        QVERIFY(link.start());
        QVERIFY(link.running());
        // Two digits of year, then month, day, hour, minute, second and milliseconds. The file
        // names below carry the same stamp.
        QCOMPARE(link.client->getCurrentTimestamp(), QStringLiteral("240305143015123"));
        link.client->setStudyDocumentData(documentData);

        QTemporaryDir folder;
        const QString inPath = folder.path() + QStringLiteral("/_240305143015123_in.json");
        const QString outPath = folder.path() + QStringLiteral("/_240305143015123_out.json");
        // Files of the same names are replaced.
        QVERIFY(ovt::test::writeFile(inPath, "older"));
        QVERIFY(ovt::test::writeFile(outPath, "older"));
        QSignalSpy saved(link.client.get(), &VOZIdidezClient::filesSaved);
        const QVariant result = link.client->calculateAndSaveDiameterResults(fixtureRequest(), QUrl::fromLocalFile(folder.path()));
        QVERIFY(result.isValid());
        QCOMPARE(result.toMap().value("cSBP").toDouble(), 118.4);
        // One signal for the pair of files, not one for each.
        QCOMPARE(saved.count(), 1);
        QCOMPARE(ovt::test::readFile(inPath), fixtureText);
        // The reply is written anew from the parsed JSON: indented, with sorted keys, and 85.0
        // becomes 85.
        QCOMPARE(ovt::test::readFile(outPath), QByteArray("{\n"
                                                          "    \"cCurve\": [\n"
                                                          "        80,\n"
                                                          "        90.5\n"
                                                          "    ],\n"
                                                          "    \"cForwardWave\": [\n"
                                                          "        80,\n"
                                                          "        85\n"
                                                          "    ],\n"
                                                          "    \"cSBP\": 118.4,\n"
                                                          "    \"hr\": 75\n"
                                                          "}\n"));
        // Hidden and system entries are listed as well, so a temporary file left behind would be
        // counted.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
        // What went out is what was saved.
        QTRY_VERIFY(link.standIn.session(1).endsWith(wireRequest(3, fixtureText)));

        const QString csvPath = folder.path() + QStringLiteral("/VOZIdidez240305143015123.csv");
        QVERIFY(link.client->exportResults(QUrl::fromLocalFile(csvPath)));
        QCOMPARE(saved.count(), 2);
        // The reply has cSBP and hr; the other ten values are missing and read 0. At 75/min a
        // cycle has 80 rows, but the waves have two samples, hence two rows.
        const QString expected =
            QStringLiteral("Document ID;Document Type;Document Date;Document Time;Document Tags;Patient ID;"
                           "Patient First Name;Patient Middle Name;Patient Last Name;Patient Birth Date;Patient Sex;"
                           "Study ID;Study Type;Study Date;Study Time;Study Protocols;Central systolic BP [mmHg];"
                           "Central diastolic BP [mmHg];Stroke Volume [ml];Heart Rate [1/min];PWV [m/s];Aix [%];"
                           "Aix@75 [%];Reflection Magnitude [%];Ampl Forward Prop Wave [mmHg];"
                           "Ampl Backward Prop Wave [mmHg];Inflection Point BP [mmHg];"
                           "Peripheral Resistance [s*mmHg/ml];\n") +
            documentData + QStringLiteral("118.4;0.0;0.0;75;0.000;0.000;0.000;0.000;0.00;0.00;0.00;0.00;\n") + pad +
            pad + pad +
            QStringLiteral("Time [ms];Central Mean Wave [mmHg];Central Forward Wave [mmHg];"
                           "Central Backward Wave [mmHg];") +
            pad + QStringLiteral("0;80.00;80.00;0.00;") + pad + QStringLiteral("10;90.50;85.00;5.50;") + pad + pad +
            pad + QStringLiteral("VOZIdidez version SI-0001 Revision 7") + pad +
            QStringLiteral("Exported on 5 March 2024 14:30:15 CET") + pad;
        QCOMPARE(QString::fromUtf8(ovt::test::readFile(csvPath)), expected);
    }

    void exchangeFilesThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("sent");
        // The request file is written before anything is sent, so these first three cases must not
        // reach the service.
        QTest::newRow("missing folder") << "missing" << false;
        QTest::newRow("not a local folder") << "remote" << false;
        QTest::newRow("no folder named") << "empty" << false;
        // Fails at the second file, when the service has already calculated.
        QTest::newRow("reply file cannot be written") << "out" << true;
    }

    void exchangeFilesThatCannotBeWritten()
    {
        QFETCH(QString, where);
        QFETCH(bool, sent);
        Link link(m_certificates);
        link.setup.clock = fixedNow;
        QVERIFY(link.start());
        QVERIFY(link.running());
        QTemporaryDir folder;
        QUrl url = QUrl::fromLocalFile(folder.path());
        if (where == QLatin1String("missing"))
            url = QUrl::fromLocalFile(folder.path() + QStringLiteral("/missing"));
        if (where == QLatin1String("remote"))
            url = QUrl(QStringLiteral("http://example.invalid/results"));
        if (where == QLatin1String("empty"))
            url = QUrl();
        // A folder with the reply file's name stands in the way, while the request file can still
        // be written.
        if (where == QLatin1String("out"))
            QVERIFY(QDir().mkpath(folder.path() + QStringLiteral("/_240305143015123_out.json")));
        ovt::test::MessageCatcher messages;
        QSignalSpy saved(link.client.get(), &VOZIdidezClient::filesSaved);

        // Invalid also when the reply came but its file could not be written: the caller gets a
        // result together with both files or none.
        QVERIFY(!link.client->calculateAndSaveDiameterResults(fixtureRequest(), url).isValid());
        QVERIFY(anyStartsWith(messages.messages(), QStringLiteral("Failed to save file:")));
        QCOMPARE(saved.count(), 0);
        QTest::qWait(100);
        // The pause before this gives a request sent by mistake time to be recorded.
        QCOMPARE(link.standIn.count(QStringLiteral("request 3")), sent ? 1 : 0);
        // Nothing landed in the working folder.
        QVERIFY(QDir::current().entryList({QStringLiteral("_*_in.json")}, QDir::Files).isEmpty());
        if (sent) {
            // The calculation's reply is still the last result: the export has its values.
            QVERIFY(QFile::exists(folder.path() + QStringLiteral("/_240305143015123_in.json")));
            QVERIFY(link.client->lastResult().isObject());
            const QString csv = folder.path() + QStringLiteral("/r.csv");
            QVERIFY(link.client->exportResults(QUrl::fromLocalFile(csv)));
            // No document data was set, so the values begin the line; 120.0 and 80.0 are the
            // pressures from the reply.
            QVERIFY(QString::fromUtf8(ovt::test::readFile(csv)).contains(QStringLiteral("\n120.0;80.0;")));
        }
    }

    void exportsThatCannotBeWritten()
    {
        // This client is not started in the test: an export needs neither a link nor certificates.
        VOZIdidezClient client(setupFor(1, QString(), nullptr));
        QSignalSpy saved(&client, &VOZIdidezClient::filesSaved);
        QTemporaryDir folder;
        // Three targets that cannot work: a remote address, a folder in place of a file, and a
        // file in a folder that does not exist.
        QVERIFY(!client.exportResults(QUrl(QStringLiteral("http://example.invalid/r.csv"))));
        QVERIFY(!client.exportResults(QUrl::fromLocalFile(folder.path())));
        QVERIFY(!client.exportResults(QUrl::fromLocalFile(folder.path() + QStringLiteral("/missing/r.csv"))));
        QCOMPARE(saved.count(), 0);
        // An earlier file stays whole when a new one cannot be written.
        const QString path = folder.path() + QStringLiteral("/r.csv");
        QVERIFY(ovt::test::writeFile(path, "earlier"));
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
        // Some accounts and platforms can write in spite of the permissions; the check is left out
        // there.
        if (!QFileInfo(folder.path()).isWritable()) {
            QVERIFY(!client.exportResults(QUrl::fromLocalFile(path)));
            QCOMPARE(ovt::test::readFile(path), QByteArray("earlier"));
        }
        // Given back so that the next export and the removal of the temporary folder work.
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Before any calculation the export holds the titles, the general values and the footer.
        client.setStudyDocumentData(documentData);
        QVERIFY(client.exportResults(QUrl::fromLocalFile(path)));
        QCOMPARE(saved.count(), 1);
        const QString text = QString::fromUtf8(ovt::test::readFile(path));
        // No line end stands between the general values and the wave titles, because there is no
        // result.
        QVERIFY(text.contains(u'\n' + documentData + QStringLiteral("Time [ms];")));
    }

    void linkDownKeepsTheLastResult()
    {
        Link link(m_certificates);
        QVERIFY(link.start());
        QVERIFY(link.client->calculateDiameterResults(fixtureRequest()).isValid());
        const QJsonDocument last = link.client->lastResult();
        QVERIFY(last.isObject());
        link.client->stop();
        QCOMPARE(link.client->state(), State::Idle);
        ovt::test::MessageCatcher messages;
        QVERIFY(!link.client->calculateDiameterResults(fixtureRequest()).isValid());
        QVERIFY(!link.client->calculateAndSaveDiameterResults(fixtureRequest(), QUrl::fromLocalFile(QDir::tempPath()))
                     .isValid());
        QCOMPARE(messages.messages().count(QStringLiteral("The VOZIdidez is not running!")), 2);
        // Neither stop() nor the refused requests clear the result, so it can still be exported
        // after the link is gone.
        QCOMPARE(link.client->lastResult(), last);
    }

    // The service's process dies under a running link: the client says so and is no longer Running
    // (a request is refused as the service not running), and a start, as the results popup's next
    // request makes it after Failed (stop, then start), brings the service and the link back.
    void serviceThatDiesIsNoticedAndStartedAgain()
    {
        Link link(m_certificates);
        QVERIFY(link.start());
        QVERIFY(link.running());
        ovt::test::MessageCatcher messages;
        QVERIFY(link.standIn.killService());
        // The end of the process is noticed through the event loop, which this retry keeps
        // running. It waits for a change away from Running; the next line then asks for Failed.
        QTRY_VERIFY_WITH_TIMEOUT(link.client->state() != State::Running, 20000);
        QCOMPARE(link.client->state(), State::Failed);
        QVERIFY(!link.client->isConnected());
        QVERIFY2(messages.contains(QStringLiteral("VozIdidez has crashed")), qPrintable(messages.messages().join(u'\n')));
        QVERIFY(messages.contains(QStringLiteral("VOZIdidez is no longer running: the link is down")));
        QVERIFY(!link.client->calculateDiameterResults(fixtureRequest()).isValid());

        // Takes the client from Failed back to Idle before it is started again.
        link.client->stop();
        QCOMPARE(link.client->state(), State::Idle);
        link.client->start();
        // Waits for either outcome, so that a failed restart shows up at running() and not after a
        // full minute.
        QTRY_VERIFY_WITH_TIMEOUT(link.client->state() == State::Running || link.client->state() == State::Failed, 60000);
        QVERIFY(link.running());
        QVERIFY(link.client->calculateDiameterResults(fixtureRequest()).isValid());
        // Two starts in the record: the process that was killed and its successor, run under the
        // same orders.
        QCOMPARE(link.standIn.count(QStringLiteral("started")), 2);
    }

    // A link the service closed is found down at the next request, before the process's end is
    // known: the request is refused and the state is no longer Running.
    void requestOnALinkFoundDownFails()
    {
        Link link(m_certificates);
        QVERIFY(link.start());
        QVERIFY(link.running());
        // Closes the link and leaves the state as it is, so the client is Running without a
        // connection until a request looks.
        link.client->disconnect();
        QVERIFY(!link.client->isConnected());
        QCOMPARE(link.client->state(), State::Running);
        QVERIFY(!link.client->calculateDiameterResults(fixtureRequest()).isValid());
        // The request found no connection and turned the state to Failed, from where the service
        // can be started again.
        QCOMPARE(link.client->state(), State::Failed);
    }

    void destroyingTheClientStopsTheService()
    {
        Link link(m_certificates);
        QVERIFY(link.start());
        QVERIFY(link.running());
        // The destructor has to end the process before it returns, or the port could still accept
        // the probe below.
        link.client.reset();
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), link.claim.port());
        QVERIFY(!probe.waitForConnected(1000));
    }
};

OVT_TEST_MAIN(TestVOZIdidezClient)
#include "tst_vozididezclient.moc"
