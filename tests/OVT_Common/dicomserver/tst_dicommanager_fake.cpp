/*
 * Runs a DicomManager against a scripted REST server on the local machine and checks the requests
 * it sends, the signals and messages it gives, its two lists and the files in its cache folder. A
 * TLS front before the same server serves the https cases. The archive, the certificate, the
 * server and the front are made once; before each test init() empties the cache folder and
 * installs the default answers again. A test then sets the canned answers or replaces the handler,
 * starts an action and waits for its end. Held answers stay back until the test lets them go,
 * which fixes the order of events.
 */
#include "ovt_testmain.h"

#include "fakerestserver.h"
#include "managerfixture.h"
#include "servertestsupport.h"
#include "tlsfront.h"

#include "archive/ovt_storage.h"
#include "dicomserver/dicomfindanswer.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

using namespace ovt::test;
using namespace dicomserver_test;

namespace {

// One instance as the server lists it with its tags. Tests write it as a braced list, so the order
// of the constructor's arguments matters: ID, patient name, patient ID, date, time, modality,
// description, study UID, SOP UID.
struct Listed
{
    // Only the first three values are required. The study UID defaults to the same "1.2.3" for
    // all, so downloads of several instances go into one study folder unless a test says
    // otherwise.
    Listed(QString id_, QString patientName_, QString patientId_, QString date_ = {}, QString time_ = {},
           QString modality_ = QStringLiteral("US"), QString description_ = {}, QString study_ = QStringLiteral("1.2.3"),
           QString sop_ = {})
        : id(std::move(id_)), patientName(std::move(patientName_)), patientId(std::move(patientId_)),
          date(std::move(date_)), time(std::move(time_)), modality(std::move(modality_)),
          description(std::move(description_)), study(std::move(study_)), sop(std::move(sop_))
    {
    }
    QString id;
    QString patientName;
    QString patientId;
    QString date;
    QString time;
    QString modality;
    QString description;
    QString study;
    // Left empty, findAnswer() puts the instance's ID in its place.
    QString sop;
};

// The answer of a server that honours "RequestedTags" (Orthanc 1.11 and later).
QByteArray findAnswer(const QList<Listed>& listed)
{
    QJsonArray elements;
    for (const Listed& entry : listed) {
        QJsonObject tags{{QStringLiteral("PatientName"), entry.patientName},
                         {QStringLiteral("PatientID"), entry.patientId},
                         {QStringLiteral("StudyDescription"), entry.description},
                         {QStringLiteral("StudyInstanceUID"), entry.study},
                         {QStringLiteral("ReferringPhysicianName"), QStringLiteral("Who^Doctor")},
                         {QStringLiteral("Modality"), entry.modality}};
        // An empty date or time is left out of the tags altogether, so the manager meets a missing
        // tag and not an empty string. The other tags are written even when empty.
        if (!entry.date.isEmpty())
            tags.insert(QStringLiteral("StudyDate"), entry.date);
        if (!entry.time.isEmpty())
            tags.insert(QStringLiteral("StudyTime"), entry.time);
        // The SOP instance UID stands under "MainDicomTags", the patient and study tags under
        // "RequestedTags"; the manager has to join the two for a full row.
        elements.append(QJsonObject{
            {QStringLiteral("ID"), entry.id},
            {QStringLiteral("Type"), QStringLiteral("Instance")},
            {QStringLiteral("MainDicomTags"), QJsonObject{{QStringLiteral("SOPInstanceUID"), entry.sop.isEmpty() ? entry.id : entry.sop}}},
            {QStringLiteral("RequestedTags"), tags}});
    }
    return QJsonDocument(elements).toJson();
}

// The start of a DICOM file: a preamble of 128 bytes and the letters DICM. With the content "one"
// it makes 135 bytes. An answer without this start is refused as a download.
QByteArray dicomBytes(const QByteArray& content)
{
    return QByteArray(128, '\0') + "DICM" + content;
}

// The instance IDs in the order shown, after the manager's filters and sorting.
QStringList shownIds(const DicomManager& manager)
{
    QStringList ids;
    const DicomInstanceModel* model = manager.model();
    for (int row = 0; row < model->rowCount(); ++row)
        ids << model->data(model->index(row), DicomInstanceModel::InstanceIdRole).toString();
    return ids;
}

// Lists the patients by their patient ID, read from the same map a view gets from get().
QStringList shownPatients(const DicomManager& manager)
{
    QStringList ids;
    const DicomPatientModel* model = manager.patientModel();
    for (int row = 0; row < model->rowCount(); ++row)
        ids << model->get(row).value(QStringLiteral("id_ovt")).toString();
    return ids;
}

// Every file under the cache folder, temporary ones included.
QStringList cacheFiles()
{
    // Hidden files are asked for too, so a temporary file with a leading dot would show up. The
    // list is sorted because the iterator promises no order.
    QStringList files;
    QDirIterator it(storage::dicomDir().absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << storage::dicomDir().relativeFilePath(it.next());
    files.sort();
    return files;
}

// The scheme is written out on purpose: the manager then uses plain http at once, credentials
// included. An address without one is tried over https first.
QString httpAddress()
{
    return QStringLiteral("http://127.0.0.1");
}

const QStringList filterSignals = {"ipAddressChanged", "portChanged", "usernameChanged", "passwordChanged"};

// The link's time-outs and bounds, lowered so that a test meets them at once; the deadlines stay out of
// the way.
DicomManager::Limits testLimits()
{
    // addFaultRows() expects these values in words: 500 ms as "0.5 s" and 1 << 20 bytes as "1
    // MiB". Change them together.
    DicomManager::Limits limits;
    limits.systemTimeoutMs = 500;
    limits.findTimeoutMs = 500;
    limits.downloadTimeoutMs = 500;
    limits.systemDeadlineMs = 20000;
    limits.findDeadlineMs = 20000;
    limits.downloadDeadlineMs = 20000;
    limits.maxSystemAnswerBytes = 1 << 20;
    limits.maxFindAnswerBytes = 1 << 20;
    limits.maxTagsAnswerBytes = 1 << 20;
    limits.maxDownloadBytes = 1 << 20;
    return limits;
}

// Deadlines of 0.6 s and time-outs that a byte every 50 ms never meets.
DicomManager::Limits trickleLimits()
{
    DicomManager::Limits limits = testLimits();
    limits.systemTimeoutMs = limits.findTimeoutMs = limits.downloadTimeoutMs = 5000;
    // Quoted as "0.6 s" in the rows of everyRequestEndsAtItsDeadline_data(), and checked there
    // against a clock.
    limits.systemDeadlineMs = limits.findDeadlineMs = limits.downloadDeadlineMs = 600;
    // A floor rate this high keeps the trickled bytes from earning time: 20 bytes a second against
    // 1 MiB a second lengthen the deadline by far less than a millisecond.
    limits.downloadFloorBytesPerSecond = 1 << 20;
    return limits;
}

// A server that sends `head` at once and then a blank every 50 ms for ever: Qt's transfer time-out
// restarts with every byte.
void trickle(const QByteArray& head, const FakeRestServer::Respond& respond)
{
    // The head should announce more than can arrive during a test, or the answer would end as
    // complete. The 100000 bytes the tests announce would take over an hour at 20 bytes a second.
    HttpResponse response;
    response.raw = head;
    response.hold = true;
    response.trickleMs = 50;
    respond(response);
}

// The length is what the head announces, not what follows: tests pass one larger than the body
// they send to get an answer that stays unfinished or is over the bound.
QByteArray okHead(qint64 length)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(length) + "\r\nConnection: close\r\n\r\n";
}

// One instance as a server that ignores "RequestedTags" lists it (Orthanc before 1.11), and the tags
// its per-instance call gives.
struct Bare
{
    Bare(QString id_, QString series_, QString sop_, QString patientName_ = {}, QString patientId_ = {},
         QString date_ = {}, QString modality_ = QStringLiteral("US"), QString study_ = QStringLiteral("1.2.3"))
        : id(std::move(id_)), series(std::move(series_)), sop(std::move(sop_)), patientName(std::move(patientName_)),
          patientId(std::move(patientId_)), date(std::move(date_)), modality(std::move(modality_)),
          study(std::move(study_))
    {
    }
    // The ID, series and SOP UID go into the query's answer; the remaining fields reach the
    // manager only through the per-instance tags.
    QString id;
    QString series; // the server's ID of its series; empty: none named
    QString sop;
    QString patientName;
    QString patientId;
    QString date;
    QString modality;
    QString study;
};

QByteArray answerWithoutTags(const QList<Bare>& listed)
{
    QJsonArray elements;
    // Leaves out the patient, the study, the date and the modality of each entry, although the
    // record holds them, so the manager has to ask for them.
    for (const Bare& entry : listed) {
        QJsonObject element{{QStringLiteral("ID"), entry.id},
                            {QStringLiteral("Type"), QStringLiteral("Instance")},
                            {QStringLiteral("MainDicomTags"), QJsonObject{{QStringLiteral("SOPInstanceUID"), entry.sop}}}};
        // The member is absent, not empty, when no series is named; such an instance cannot share
        // another one's tags and needs a call of its own.
        if (!entry.series.isEmpty())
            element.insert(QStringLiteral("ParentSeries"), entry.series);
        elements.append(element);
    }
    return QJsonDocument(elements).toJson();
}

QByteArray simplifiedTags(const Bare& entry)
{
    // The time, the description and the physician are the same for every entry, so entries of one
    // date tie when sorted. "PixelData" is a JSON null: the reader has to cope with a member that
    // is not a string.
    return QJsonDocument(QJsonObject{{QStringLiteral("PatientName"), entry.patientName},
                                     {QStringLiteral("PatientID"), entry.patientId},
                                     {QStringLiteral("StudyDate"), entry.date},
                                     {QStringLiteral("StudyTime"), QStringLiteral("101010")},
                                     {QStringLiteral("StudyDescription"), QStringLiteral("Carotid")},
                                     {QStringLiteral("StudyInstanceUID"), entry.study},
                                     {QStringLiteral("ReferringPhysicianName"), QStringLiteral("Who^Doctor")},
                                     {QStringLiteral("Modality"), entry.modality},
                                     {QStringLiteral("SOPInstanceUID"), entry.sop},
                                     {QStringLiteral("PixelData"), QJsonValue()}})
        .toJson();
}

// A server that fails an answer in one of the ways the link bounds, its body beginning with `start`:
// never answering, stopping inside the body, announcing 10 GB, or sending 2 MiB without a length.
void answerWithFault(const QString& fault, const QByteArray& start, const FakeRestServer::Respond& respond)
{
    HttpResponse response;
    if (fault == QLatin1String("silent")) {
        // Nothing is sent, not even a status line, so only the time-out can end the request.
        return;
    } else if (fault == QLatin1String("stalls in the body")) {
        // The announced length is always 1000 bytes more than the body: for "{" it is 1001 and one
        // byte comes. The client has begun to read and then waits.
        response.raw = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(start.size() + 1000) + "\r\n\r\n" + start;
        response.hold = true;
    } else if (fault == QLatin1String("announces 10 GB")) {
        // Only the few bytes of `start` follow, so the refusal expected for this case has to come
        // from the announced length.
        response.raw = "HTTP/1.1 200 OK\r\nContent-Length: 10000000000\r\n\r\n" + start;
        response.hold = true;
    } else {
        // No length is given and closing the connection marks the end, so the bound can only be
        // met by counting what arrives: 2 MiB against the 1 MiB of testLimits().
        response.raw = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + start + QByteArray(2 << 20, ' ');
    }
    respond(response);
}

// Shared by the tests of the connection attempt, the instance query and the download, which differ
// only in the words before the logged reason. The value "longer" matches none of the names in
// answerWithFault() and so takes its last branch.
void addFaultRows()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("logged");
    const QString timedOut = QStringLiteral("no data from the server for 0.5 s");
    const QString tooLarge = QStringLiteral("the answer is larger than 1 MiB");
    QTest::newRow("silent") << "silent" << timedOut;
    QTest::newRow("stalls in the body") << "stalls in the body" << timedOut;
    QTest::newRow("announces 10 GB") << "announces 10 GB" << tooLarge;
    QTest::newRow("longer than the bound, without a length") << "longer" << tooLarge;
}

} // namespace

// A fake REST server (and an https front of the test's own before it): what the link sends, and how it
// reads answers that a real server of the version at hand does not give.
class TestDicomManagerFake : public QObject
{
    Q_OBJECT

    QTemporaryDir m_certificates;
    // Made once in initTestCase() and owned by the test object. Its list of requests is cleared
    // before each test, so the counts in a test start at zero.
    FakeRestServer* m_server = nullptr;
    // Takes https on a port of its own and stands before m_server, which is why requests made over
    // TLS are found in m_server's list too.
    TlsFront* m_front = nullptr;
    // Answers kept back, in the order their requests came. Calling an entry sends its answer.
    QList<FakeRestServer::Respond> m_held;

    // The fake's answers: the instance query's, files by ID, /system 200; `hold` keeps the answers to
    // downloads back until release().
    QByteArray m_findAnswer;
    // Keyed by the request target as it is sent, percent-encoding included, such as
    // "/instances/id-1/file". A target that is not in the map gets a 404.
    QMap<QByteArray, HttpResponse> m_files;
    bool m_hold = false;

    // Reads the canned answers when a request arrives, so a test may set them after this call.
    // Calling it again puts the default answers back in place of a test's own handler.
    void serve()
    {
        m_server->setHandler([this](const HttpRequest& request, const FakeRestServer::Respond& respond) {
            if (request.target == "/system") {
                respond({200, "{}", {}});
            } else if (request.target == "/tools/find" && request.method == "POST") {
                respond({200, m_findAnswer, {}});
            } else if (request.target.startsWith("/instances/")) {
                // Copied when the request comes in: an answer that is held keeps this content even
                // if the map changes before it is released.
                const HttpResponse response = m_files.value(request.target, {404, "Unknown resource", {}});
                if (m_hold)
                    m_held.append([respond, response](const HttpResponse&) { respond(response); });
                else
                    respond(response);
            } else {
                respond({404, "Unknown resource", {}});
            }
        });
    }

    void release()
    {
        // The list is emptied before the first answer goes out, so anything held while answering
        // goes into a new list and does not disturb the loop.
        const QList<FakeRestServer::Respond> held = std::exchange(m_held, {});
        for (const auto& respond : held)
            respond({});
    }

    // Brings the lists to a known state with a real query. The count compared is that of the rows
    // shown, so no filter may be hiding any. The query is also the first entry in the server's
    // list, which later counts include.
    void listInstances(DicomManager& manager, const QList<Listed>& listed)
    {
        m_findAnswer = findAnswer(listed);
        QVERIFY(fetchAll(manager));
        QCOMPARE(manager.model()->rowCount(), listed.size());
    }

private slots:
    // The order matters: the certificate must be trusted before a manager connects over TLS, and
    // the server must listen before the front is made, because the front is given its port.
    void initTestCase()
    {
        QVERIFY(openFreshArchive());
        QVERIFY(m_certificates.isValid());
        const QSslConfiguration certificate = makeServerCertificate(m_certificates.path(), QStringLiteral("front"));
        QVERIFY2(!certificate.isNull(), "openssl could not make the test certificate");
        trustCertificate(certificate);
        m_server = new FakeRestServer(this);
        QVERIFY(m_server->listen());
        m_front = new TlsFront(certificate, m_server->port(), this);
        QVERIFY(m_front->listen());
    }
    void cleanupTestCase() { closeArchive(); }
    // Runs before each test. Installing the default handler also drops the one of the preceding
    // test, whose lambda may refer to that test's local variables.
    void init()
    {
        // Many tests download to the same path, 1.2.3/1.2.3.4.dcm. A file left there would be
        // reused and the test would see no request. The folder itself goes with its content, so it
        // is made again.
        QVERIFY(storage::dicomDir().removeRecursively() && QDir().mkpath(storage::dicomDir().absolutePath()));
        m_server->clearRequests();
        m_files.clear();
        m_hold = false;
        m_held.clear();
        serve();
    }

    void queryAsSent_data()
    {
        QTest::addColumn<bool>("overTls");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("authorization");
        // The password contains a colon itself. Basic authentication splits at the first colon, so
        // "alice:wonder:land" still means the user "alice".
        QTest::newRow("http written, credentials")
            << false << "alice" << "wonder:land" << QByteArray("Basic " + QByteArray("alice:wonder:land").toBase64());
        // Without a password no header is expected; an empty value is also what the header map
        // returns for a header that was not sent.
        QTest::newRow("user without password") << false << "alice" << "" << QByteArray();
        QTest::newRow("https, credentials")
            << true << "alice" << "wonder:land" << QByteArray("Basic " + QByteArray("alice:wonder:land").toBase64());
    }
    void queryAsSent()
    {
        QFETCH(bool, overTls);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QByteArray, authorization);
        DicomManager manager;
        // The address for the front has no scheme, so https is the manager's own choice; the plain
        // server is addressed with http written out.
        if (overTls)
            configure(manager, QStringLiteral("127.0.0.1"), m_front->port(), user, password);
        else
            configure(manager, httpAddress(), m_server->port(), user, password);
        m_findAnswer = "[]";
        QVERIFY(fetchAll(manager));
        // The query goes out alone, with no connection attempt before it.
        QCOMPARE(m_server->requests().size(), 1);
        const HttpRequest& sent = m_server->requests().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.target, QByteArray("/tools/find"));
        QCOMPARE(sent.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(sent.headers.value("authorization"), authorization);
        QCOMPARE(sent.body, dicomfind::instanceQueryBody());
        // The members in alphabetical order and the tags in the order the lists read them.
        QStringList order;
        // The names are searched with their quotes, so that one cannot be found inside another.
        // The position of each is noted to check the order of the raw text, which parsing into a
        // QJsonObject would lose.
        for (const char* key : {"\"Expand\"", "\"Level\"", "\"Query\"", "\"RequestedTags\"", "\"PatientName\"",
                                "\"PatientID\"", "\"StudyDate\"", "\"StudyTime\"", "\"StudyDescription\"",
                                "\"StudyInstanceUID\"", "\"ReferringPhysicianName\"", "\"Modality\""}) {
            QVERIFY2(sent.body.indexOf(key) >= 0, key);
            order << QString::number(sent.body.indexOf(key));
        }
        // The positions are compared as numbers, because as text "100" would come before "99".
        for (int i = 1; i < order.size(); ++i)
            QVERIFY(order.at(i).toInt() > order.at(i - 1).toInt());
        const QJsonObject query = QJsonDocument::fromJson(sent.body).object();
        QCOMPARE(query.value("Level").toString(), QStringLiteral("Instance"));
        QCOMPARE(query.value("Expand").toBool(), true);
        // The member has to be there as an empty object, which asks for every instance; a missing
        // one would fail isObject().
        QVERIFY(query.value("Query").isObject() && query.value("Query").toObject().isEmpty());
    }

    void noCredentialsOverADowngrade()
    {
        // Answered over http after the https attempt failed: later requests stay on http, without the
        // credentials set since.
        DicomManager manager;
        // The address has no scheme and the port is that of the plain server, so the https attempt
        // fails at the handshake and the manager turns to http.
        configure(manager, QStringLiteral("127.0.0.1"), m_server->port());
        MessageCatcher messages;
        QVERIFY(attemptConnection(manager));
        QCOMPARE(manager.currentScheme(), QStringLiteral("http"));
        QVERIFY(messages.contains(QStringLiteral("trying plain http, without credentials")));
        // Set only after the change to http: the manager must still hold them back, since nobody
        // wrote "http" in the address.
        manager.setUsername(QStringLiteral("alice"));
        manager.setPassword(QStringLiteral("secret"));
        m_findAnswer = "[]";
        // Drops the requests of the connection attempt, so the query is the only one left to look
        // at.
        m_server->clearRequests();
        QVERIFY(fetchAll(manager));
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(!m_server->requests().first().headers.contains("authorization"));
        QVERIFY(messages.contains(QStringLiteral("credentials are not sent over plain http")));
        // A new address takes its own scheme at once.
        manager.setIpAddress(QStringLiteral("127.0.0.2"));
        QCOMPARE(manager.currentScheme(), QStringLiteral("https"));
    }

    void requestUrls_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("authorized");
        // A port of 0 or less means that none was given, so the URL names none and the scheme's
        // default applies.
        QTest::newRow("no scheme, port 0") << "pacs.example" << 0 << "https://pacs.example/system" << true;
        QTest::newRow("negative port") << "pacs.example" << -5 << "https://pacs.example/system" << true;
        QTest::newRow("http written") << "http://pacs.example" << 8042 << "http://pacs.example:8042/system" << true;
        QTest::newRow("https written") << "https://pacs.example" << 8443 << "https://pacs.example:8443/system" << true;
        // The address may hold a host and a scheme only. With a path or a user in it the URL stays
        // invalid, shown here as an empty string, while the header is still filled in.
        QTest::newRow("path refused") << "pacs.example/x" << 0 << "" << true;
        QTest::newRow("user refused") << "eve@pacs.example" << 0 << "" << true;
    }
    void requestUrls()
    {
        QFETCH(QString, address);
        QFETCH(int, port);
        QFETCH(QString, url);
        QFETCH(bool, authorized);
        DicomManager manager;
        configure(manager, address, port, QStringLiteral("alice"), QStringLiteral("pw"));
        QNetworkRequest request;
        // Called by name through the meta-object system, so the method must stay invokable under
        // this name with a QString argument; after a change of either the call returns false and
        // the test fails.
        QVERIFY(QMetaObject::invokeMethod(&manager, "createRequest", Q_RETURN_ARG(QNetworkRequest, request),
                                          Q_ARG(QString, QStringLiteral("/system"))));
        QCOMPARE(request.url().isValid() ? request.url().toString() : QString(), url);
        QCOMPARE(request.hasRawHeader("Authorization"), authorized);
        // Redirects may be followed only to the same scheme, host and port.
        // redirectsStayWithTheServer() shows the effect on real requests.
        QCOMPARE(request.attribute(QNetworkRequest::RedirectPolicyAttribute).toInt(),
                 int(QNetworkRequest::SameOriginRedirectPolicy));
    }

    void unusableAddressSendsNothing()
    {
        DicomManager manager;
        // The port is written inside the address, which is refused. It is the fake server's real
        // port, so a manager that sent the request anyway would be seen in the server's list.
        configure(manager, QStringLiteral("127.0.0.1:%1").arg(m_server->port()), 0);
        MessageCatcher messages;
        SignalLog log(&manager);
        bool ended = false;
        QVERIFY(!attemptConnection(manager, &ended));
        QVERIFY(ended);
        // Loading is switched on and off again before the error text is set and the failure told,
        // so a listener to connectionFailed finds the manager idle and the reason readable.
        QCOMPARE(log.names(), (QStringList{"loadingChanged", "loadingChanged", "connectionErrorChanged", "connectionFailed"}));
        QVERIFY(manager.connectionError().contains(QStringLiteral("not a host name or an IPv4 address")));
        QVERIFY(messages.contains(QStringLiteral("not a host name or IPv4 address")));
        QCOMPARE(m_server->requests().size(), 0);
    }

    // The program makes the manager at start: its network stack waits for the first request, and one
    // stack serves every request after it.
    void networkStackMadeAtTheFirstRequest()
    {
        {
            DicomManager unused;
            configure(unused, httpAddress(), m_server->port());
            QVERIFY(!unused.findChild<QNetworkAccessManager*>());
        }
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        QVERIFY(!manager.findChild<QNetworkAccessManager*>());
        QVERIFY(attemptConnection(manager));
        QVERIFY(fetchAll(manager));
        // Two requests, the connection attempt and the query, have used a single network stack.
        QCOMPARE(manager.findChildren<QNetworkAccessManager*>().size(), 1);
        QCOMPARE(m_server->requests().size(), 2);
    }

    void redirectsStayWithTheServer()
    {
        // A second server on the same host but another port, which makes it another origin.
        FakeRestServer elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.setHandler([](const HttpRequest&, const FakeRestServer::Respond& respond) { respond({200, "{}", {}}); });
        // The handler refers to this variable, so assigning to it changes where the next redirect
        // points.
        QByteArray location;
        m_server->setHandler([&](const HttpRequest& request, const FakeRestServer::Respond& respond) {
            if (request.target == "/system")
                respond({302, "", {{"Location", location}}});
            else
                respond({200, "{}", {}});
        });
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port(), QStringLiteral("alice"), QStringLiteral("pw"));
        // Same scheme, host and port: the redirect is followed, and the 200 for "/moved" counts as
        // the answer to the attempt.
        location = "http://127.0.0.1:" + QByteArray::number(m_server->port()) + "/moved";
        QVERIFY(attemptConnection(manager));
        QCOMPARE(m_server->requests().last().target, QByteArray("/moved"));
        // Only the port differs, and that is enough: the attempt fails, and the other server gets
        // no request and so no credentials.
        location = "http://127.0.0.1:" + QByteArray::number(elsewhere.port()) + "/system";
        QVERIFY(!attemptConnection(manager));
        QCOMPARE(elsewhere.requests().size(), 0);
    }

    void fetchSignalsAndRefusals()
    {
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        m_findAnswer = findAnswer({{"a", "Doe^Jane", "P1", "20240101", "101010"}});
        SignalLog log(&manager);
        // The three calls follow one another without the event loop running in between, so the
        // first must mark the manager as loading before it returns; otherwise the others would
        // start requests too.
        manager.fetchInstances();
        // While it runs, neither a second query nor a connection attempt starts.
        manager.fetchInstances();
        manager.connectToServer();
        QVERIFY(waitUntil([&] { return !manager.loading(); }));
        // The two loadingChanged enclose all the rest: when loading ends, the pending replies are
        // already settled and the connection is known to work. A second or third call that got
        // through would add signals here.
        QCOMPARE(log.names(), (QStringList{"loadingChanged", "connectedChanged", "hasPendingRepliesChanged",
                                           "hasPendingRepliesChanged", "loadingChanged"}));
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(manager.connected());
        QCOMPARE(manager.model()->rowCount(), 1);
    }

    // All rows end with empty lists; they differ in the log. A failed status is logged as an error
    // of the query, whereas a 200 whose body cannot be used gives no such line. The "[]" sent with
    // status 500 would be a valid list, so the status has to be looked at as well.
    void failedQueriesLeaveEmptyLists_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("logged");
        QTest::newRow("server error") << 500 << QByteArray("[]") << true;
        QTest::newRow("refused") << 401 << QByteArray() << true;
        QTest::newRow("not an array") << 200 << QByteArray(R"({"ID": "a"})") << false;
        QTest::newRow("html") << 200 << QByteArray("<html></html>") << false;
    }
    void failedQueriesLeaveEmptyLists()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, logged);
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        // Fills the lists first, so that finding them empty later proves the failed query removed
        // the old rows.
        listInstances(manager, {{"a", "Doe^Jane", "P1", "20240101", "101010"}});
        m_server->setHandler([&](const HttpRequest&, const FakeRestServer::Respond& respond) {
            respond({status, body, {}});
        });
        MessageCatcher messages;
        // True means that the query came to its end, not that it succeeded, so the outcome has to
        // be read from the lists and the messages.
        QVERIFY(fetchAll(manager));
        QCOMPARE(manager.model()->rowCount(), 0);
        QCOMPARE(manager.patientModel()->rowCount(), 0);
        QVERIFY(!manager.hasPendingReplies());
        QCOMPARE(messages.contains(QStringLiteral("fetchAllInstancesFast error:")), logged);
    }

    // A connection attempt that meets a time-out or bound fails and says why; the next one goes out.
    void connectionAttemptEndsAtItsBounds_data() { addFaultRows(); }
    // Runs once per row of addFaultRows(). Both the log and the text for the user are checked,
    // since they are worded differently.
    void connectionAttemptEndsAtItsBounds()
    {
        QFETCH(QString, fault);
        QFETCH(QString, logged);
        DicomManager manager;
        manager.setLimits(testLimits());
        configure(manager, httpAddress(), m_server->port());
        m_server->setHandler([&](const HttpRequest&, const FakeRestServer::Respond& respond) {
            answerWithFault(fault, "{", respond);
        });
        MessageCatcher messages;
        bool ended = false;
        QVERIFY(!attemptConnection(manager, &ended));
        QVERIFY(ended);
        QVERIFY(!manager.connected());
        QVERIFY2(messages.contains(QStringLiteral("Network error: \"") + logged), qPrintable(messages.messages().join(u'|')));
        QVERIFY2(manager.connectionError().startsWith(QStringLiteral("No connection: the server")),
                 qPrintable(manager.connectionError()));
        // Puts the working answers back before the second attempt, which must also clear the error
        // left by the first.
        serve();
        QVERIFY(attemptConnection(manager));
        QCOMPARE(manager.connectionError(), QString());
    }

    // An instance query that meets a time-out or bound ends with empty lists and says why; the link
    // is free for the next attempt.
    void instanceQueryEndsAtItsBounds_data() { addFaultRows(); }
    void instanceQueryEndsAtItsBounds()
    {
        QFETCH(QString, fault);
        QFETCH(QString, logged);
        DicomManager manager;
        manager.setLimits(testLimits());
        configure(manager, httpAddress(), m_server->port());
        // Runs under the lowered limits too, which shows that a normal answer fits within them,
        // and gives the lists a row that the failure has to remove.
        listInstances(manager, {{"a", "Doe^Jane", "P1", "20240101", "101010"}});
        m_server->setHandler([&](const HttpRequest& request, const FakeRestServer::Respond& respond) {
            // Only the query is made to fail. The connection attempt at the end can therefore
            // succeed without a change of handler and shows that the link is free.
            if (request.target == "/system")
                respond({200, "{}", {}});
            else
                answerWithFault(fault, "[", respond);
        });
        MessageCatcher messages;
        QVERIFY(fetchAll(manager));
        QCOMPARE(manager.model()->rowCount(), 0);
        QCOMPARE(manager.patientModel()->rowCount(), 0);
        QVERIFY(!manager.hasPendingReplies());
        QVERIFY2(messages.contains(QStringLiteral("fetchAllInstancesFast error: \"") + logged),
                 qPrintable(messages.messages().join(u'|')));
        QVERIFY2(manager.listingError().startsWith(QStringLiteral("The server's instances could not be listed: the server")),
                 qPrintable(manager.listingError()));
        QVERIFY(attemptConnection(manager));
    }

    // A download that meets a time-out or bound ends as failed, leaves nothing in the cache and can be
    // made again.
    void downloadEndsAtItsBounds_data() { addFaultRows(); }
    void downloadEndsAtItsBounds()
    {
        QFETCH(QString, fault);
        QFETCH(QString, logged);
        DicomManager manager;
        manager.setLimits(testLimits());
        configure(manager, httpAddress(), m_server->port());
        // The study and SOP UIDs are given because they form the path in the cache:
        // 1.2.3/1.2.3.4.dcm.
        listInstances(manager, {{"id-1", "Doe^Jane", "P1", "20240101", "", "US", "", "1.2.3", "1.2.3.4"}});
        m_server->setHandler([&](const HttpRequest&, const FakeRestServer::Respond& respond) {
            answerWithFault(fault, dicomBytes("start of the file"), respond);
        });
        // Must exist before the download starts, or a signal given at once would be missed.
        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        MessageCatcher messages;
        manager.downloadFile(0);
        QVERIFY(ready.wait(answerTimeoutMs));
        QCOMPARE(ready.first().at(1).toBool(), false);
        // The path is reported for a failed download too, so a listener can tell which file it
        // was.
        QCOMPARE(ready.first().at(0).toString(), storage::dicomDir().absoluteFilePath(QStringLiteral("1.2.3/1.2.3.4.dcm")));
        QVERIFY2(messages.contains(QStringLiteral("Download error: \"") + logged), qPrintable(messages.messages().join(u'|')));
        QVERIFY2(manager.downloadError().startsWith(QStringLiteral("the server")), qPrintable(manager.downloadError()));
        // The body may have begun with a proper DICOM start before it broke off, so an empty
        // folder shows that partial data was removed.
        QCOMPARE(cacheFiles(), QStringList());
        QVERIFY(!manager.hasPendingReplies());
        serve();
        m_files.insert("/instances/id-1/file", {200, dicomBytes("now whole"), {}});
        // The same row again: if the failed download were still noted as running, this call would
        // be taken for a repeat and no signal would come.
        manager.downloadFile(0);
        QVERIFY(ready.wait(answerTimeoutMs));
        QVERIFY(ready.last().at(1).toBool());
        QCOMPARE(readFile(ready.last().at(0).toString()), dicomBytes("now whole"));
    }

    // The answer of a large archive is read while the event loop keeps turning: between its arrival and
    // the filled lists, timers of the GUI thread run.
    void largeAnswerIsReadWhileEventsRun()
    {
        QList<Listed> listed;
        // Spreads 20000 instances over 500 patients, since name and ID both repeat with i % 500.
        // The date is "2024" and a four-digit number from 101 on, so i = 0 gives 20240101.
        for (int i = 0; i < 20000; ++i)
            listed.append({QStringLiteral("id-%1").arg(i), QStringLiteral("Doe^Jane %1").arg(i % 500),
                           QStringLiteral("P%1").arg(i % 500), QStringLiteral("2024%1").arg(101 + i % 1200, 4, 10, QLatin1Char('0')),
                           QStringLiteral("101010")});
        m_findAnswer = findAnswer(listed);
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        int ticks = 0;
        // The value -1 means that the moment has not been reached; the check for at least 0 below
        // would catch an answer that was never noticed.
        int ticksAtAnswer = -1;
        int ticksAtLists = -1;
        QTimer timer;
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
        connect(&manager, &DicomManager::loadingChanged, this, [&] {
            // The signal also comes when loading starts; only its end marks the moment the lists
            // are filled.
            if (!manager.loading())
                ticksAtLists = ticks;
        });
        timer.start();
        manager.fetchInstances();
        // Looked up only now because the manager makes its network stack with the first request.
        // Connecting this late loses nothing: the answer cannot be handled before the event loop
        // runs.
        QNetworkAccessManager* network = manager.findChild<QNetworkAccessManager*>();
        QVERIFY(network);
        connect(network, &QNetworkAccessManager::finished, this, [&] { ticksAtAnswer = ticks; });
        QVERIFY(waitUntil([&] { return !manager.loading(); }));
        QCOMPARE(manager.model()->rowCount(), 20000);
        QCOMPARE(manager.patientModel()->rowCount(), 500);
        QVERIFY(ticksAtAnswer >= 0);
        // At least one timer tick must fall between the two moments. Reading the answer in one go
        // on this thread would keep the timer from firing, and both counts would be equal.
        QVERIFY2(ticksAtLists > ticksAtAnswer, qPrintable(QStringLiteral("%1 ticks at the answer, %2 at the lists")
                                                               .arg(ticksAtAnswer)
                                                               .arg(ticksAtLists)));
    }

    // A manager that goes while its answer is read on the pool sends nothing more, and the reading ends.
    void managerGoneWhileTheAnswerIsRead()
    {
        QList<Listed> listed;
        // The number of instances makes the reading last long enough for the manager to be deleted
        // in the middle of it.
        for (int i = 0; i < 20000; ++i)
            listed.append({QStringLiteral("id-%1").arg(i), QStringLiteral("Doe^Jane"), QStringLiteral("P1")});
        m_findAnswer = findAnswer(listed);
        auto* manager = new DicomManager;
        configure(*manager, httpAddress(), m_server->port());
        int signalsAfter = 0;
        bool gone = false;
        manager->fetchInstances();
        connect(manager->findChild<QNetworkAccessManager*>(), &QNetworkAccessManager::finished, this, [&] {
            // After the handler that hands the answer to the pool: the manager goes from the event loop.
            QTimer::singleShot(0, this, [&] {
                // Connected right before the deletion, so signals sent by the destructor would be
                // counted as well.
                connect(manager, &DicomManager::loadingChanged, this, [&] { ++signalsAfter; });
                connect(manager, &DicomManager::hasPendingRepliesChanged, this, [&] { ++signalsAfter; });
                // Confirms that the answer is still being read; otherwise the deletion would test
                // nothing.
                QVERIFY(manager->loading());
                delete manager;
                gone = true;
            });
        });
        QVERIFY(waitUntil([&] { return gone; }));
        // Waits for the reading on the pool to end and then lets the event loop run, so that a
        // late result has had its chance to cause a signal before the count is checked.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(answerTimeoutMs));
        QTest::qWait(100);
        QCOMPARE(signalsAfter, 0);
    }

    void listsFilteredAndSorted()
    {
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        listInstances(manager, {{"jan", "Doe^Jane", "P1", "20240115", "101530", "US", "Carotid left"},
                                {"undated", "Roe^Richard", "P2", "", "", "US", "Thyroid"},
                                {"mr", "Doe^Jane", "P1", "20231201", "080000", "MR", "Brain"},
                                {"timeOnly", "Miller^Susan", "P3", "", "235959", "us", "Carotid right"},
                                {"feb", "Anderson^Bob", "P4", "20240201", "", "US", "Femoral"},
                                {"noPatient", "", "", "20220101", "", "US", ""}});
        // Newest first; the two undated instances are last, the one with a time before the one
        // without.
        QCOMPARE(shownIds(manager), (QStringList{"feb", "jan", "mr", "noPatient", "timeOnly", "undated"}));
        manager.setSortAscending(true);
        // "timeOnly" counts as date 0 and moves to the front, while "undated" has neither date nor
        // time and stays at the end.
        QCOMPARE(shownIds(manager), (QStringList{"timeOnly", "noPatient", "mr", "jan", "feb", "undated"}));
        manager.setUsOnly(true);
        // Hides "mr" and also "timeOnly", whose modality is written "us".
        QCOMPARE(shownIds(manager), (QStringList{"noPatient", "jan", "feb", "undated"}));
        manager.setStudyDateFrom(20240101);
        QCOMPARE(shownIds(manager), (QStringList{"jan", "feb"}));
        manager.setStudyDateFrom(0);
        manager.setStudyDateTo(20231231);
        // With only an upper bound the undated instance stays, as 0 is below any date; the lower
        // bound before had removed it.
        QCOMPARE(shownIds(manager), (QStringList{"noPatient", "undated"}));
        manager.setStudyDateTo(0);
        manager.setSearchText(QStringLiteral("CAROTID"));
        // "timeOnly" has a carotid description too but is still hidden by the US filter: the
        // filters work together.
        QCOMPARE(shownIds(manager), QStringList{"jan"});
        // The search also covers the date and time as text: 20240115 and 101530 are found as
        // 15/01/2024 10:15.
        manager.setSearchText(QStringLiteral("15/01/2024 10:15"));
        QCOMPARE(shownIds(manager), QStringList{"jan"});
        manager.setSearchText(QString());

        // Four patients: one per name and ID, none for the instance without either.
        QCOMPARE(shownPatients(manager), (QStringList{"P1", "P2", "P3", "P4"}));
        manager.setPatientFilter(QStringLiteral(" AN "));
        // Bob Anderson's name starts with "an"; Jane Doe's and Susan Miller's contain it.
        QCOMPARE(shownPatients(manager), (QStringList{"P4", "P1", "P3"}));
        // Row 1 of the filtered patient list is Jane Doe, P1. Selecting takes her out of the
        // patient list and narrows the instances to hers, of which the US filter leaves "jan".
        manager.selectPatient(manager.patientModel()->get(1).value(QStringLiteral("key")).toString());
        QCOMPARE(shownPatients(manager), (QStringList{"P4", "P3"}));
        QCOMPARE(shownIds(manager), QStringList{"jan"});
        manager.setUsOnly(false);
        QCOMPARE(shownIds(manager), (QStringList{"mr", "jan"}));
        // The key joins the name as the server writes it and the patient ID with a bar, so a test
        // can name a patient without looking up the row.
        manager.deselectPatient(QStringLiteral("Doe^Jane|P1"));
        QCOMPARE(shownPatients(manager), (QStringList{"P4", "P1", "P3"}));

        manager.selectPatient(QStringLiteral("Roe^Richard|P2"));
        manager.setUsOnly(true);
        manager.setStudyDateFrom(20000101);
        manager.setSearchText(QStringLiteral("x"));
        // Created after the filters are set, so it records only what clearFilters() changes.
        SignalLog log(&manager);
        manager.clearFilters();
        // One signal for each value that really changed. The upper date is already 0 and gives
        // none.
        QCOMPARE(log.names(), (QStringList{"usOnlyChanged", "studyDateFromChanged", "searchTextChanged"}));
        QVERIFY(!manager.usOnly() && manager.studyDateFrom() == 0 && manager.searchText().isEmpty());
        QVERIFY(manager.sortAscending());
        QCOMPARE(manager.patientFilter(), QStringLiteral(" AN "));
        // All six are back, so the selection of Richard Roe was cleared too, while the ascending
        // order stayed.
        QCOMPARE(shownIds(manager), (QStringList{"timeOnly", "noPatient", "mr", "jan", "feb", "undated"}));

        // A new query keeps the filters and the order, not the patient selection.
        manager.selectPatient(QStringLiteral("Doe^Jane|P1"));
        manager.setUsOnly(true);
        m_findAnswer = findAnswer({{"a", "Doe^Jane", "P1", "20240101", "", "MR"},
                                   {"b", "Roe^Richard", "P2", "20240102", "", "US"},
                                   {"c", "Roe^Richard", "P2", "20240103", "", "US"}});
        QVERIFY(fetchAll(manager));
        // "a" is MR and hidden by the US filter that was kept; "b" before "c" is the ascending
        // order. Both belong to Richard Roe, so the selection of Jane Doe must be gone.
        QCOMPARE(shownIds(manager), (QStringList{"b", "c"}));
        QCOMPARE(shownPatients(manager), (QStringList{"P1", "P2"}));
        QCOMPARE(manager.patientFilter(), QStringLiteral(" AN "));
    }

    void instanceIdsArePercentEncoded()
    {
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        // Newest first puts ".." in row 0 and the long ID in row 1, which is why row 1 is
        // downloaded first.
        listInstances(manager, {{"a/../b c?", "Doe^Jane", "P1", "20240101", "", "US", "", "1.2.3", "1.2.3.4"},
                                {"..", "Doe^Jane", "P1", "20240102", "", "US", "", "1.2.3", "1.2.3.5"}});
        // Slashes, the blank and the question mark are encoded, so the whole ID stays one path
        // segment; the dots need no encoding there.
        m_files.insert("/instances/a%2F..%2Fb%20c%3F/file", {200, dicomBytes("one"), {}});
        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        manager.downloadFile(1);
        QVERIFY(ready.wait(answerTimeoutMs));
        QCOMPARE(m_server->requests().last().target, QByteArray("/instances/a%2F..%2Fb%20c%3F/file"));
        QCOMPARE(ready.first().at(1).toBool(), true);
        QCOMPARE(readFile(ready.first().at(0).toString()), dicomBytes("one"));

        // ".." would name another resource once the URL is resolved: not requested.
        MessageCatcher messages;
        const int before = int(m_server->requests().size());
        manager.downloadFile(0);
        // Checked without waiting: the refusal is signalled before downloadFile() returns.
        QCOMPARE(ready.count(), 2);
        QCOMPARE(ready.last().at(1).toBool(), false);
        QVERIFY(messages.contains(QStringLiteral("Download error:")));
        QCOMPARE(m_server->requests().size(), before);
    }

    void downloadsReuseTheCacheAndDedupe()
    {
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        listInstances(manager, {{"id-1", "Doe^Jane", "P1", "20240101", "", "US", "", "1.2.3", "1.2.3.4"}});
        m_files.insert("/instances/id-1/file", {200, dicomBytes("whole file"), {}});
        // Keeps the file's answer back, so the second call is made while the first download is
        // still running.
        m_hold = true;
        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        MessageCatcher messages;
        SignalLog log(&manager);
        manager.downloadFile(0);
        manager.downloadFile(0);
        QVERIFY(messages.contains(QStringLiteral("Already downloading: \"id-1\"")));
        QVERIFY(m_server->waitForRequests(2));
        // Gives a second download time to arrive before the requests are counted; without the
        // pause the check could pass too early.
        QTest::qWait(50);
        QCOMPARE(m_server->requests().size(), 2);  // the query and one download
        QVERIFY(manager.hasPendingReplies());
        // Nothing is in the cache until the whole file is there.
        QVERIFY(cacheFiles().isEmpty());
        release();
        QVERIFY(ready.wait(answerTimeoutMs));
        // The same for a second signal: two calls for one file must end in a single instanceReady.
        QTest::qWait(50);
        QCOMPARE(ready.count(), 1);
        const QString path = storage::dicomDir().absoluteFilePath(QStringLiteral("1.2.3/1.2.3.4.dcm"));
        QCOMPARE(ready.first().at(0).toString(), path);
        QVERIFY(ready.first().at(1).toBool());
        QCOMPARE(readFile(path), dicomBytes("whole file"));
        QCOMPARE(cacheFiles(), QStringList{"1.2.3/1.2.3.4.dcm"});
        // The pending state is already cleared when instanceReady comes, so a listener can start
        // the next step from it. The refused second call adds no signal.
        QCOMPARE(log.names(), (QStringList{"hasPendingRepliesChanged", "hasPendingRepliesChanged", "instanceReady"}));
        QVERIFY(messages.contains(QStringLiteral("Saved:")));

        // Cached: answered before the call returns, nothing sent.
        log.clear();
        manager.downloadFile(0);
        QCOMPARE(ready.count(), 2);
        QCOMPARE(ready.last().at(0).toString(), path);
        QVERIFY(ready.last().at(1).toBool());
        QCOMPARE(log.names(), QStringList{"instanceReady"});
        QCOMPARE(m_server->requests().size(), 2);
        QVERIFY(messages.contains(QStringLiteral("File already exists, reuse:")));
    }

    void unsafeUidsNeverNameAFile()
    {
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        // Three ways in which UIDs could lead outside the study's folder or break the format: ".."
        // as the study, slashes in the SOP UID, and 65 digits where a DICOM UID has at most 64.
        // The falling dates make the rows follow the order written here.
        listInstances(manager, {{"up", "A", "1", "20240103", "", "US", "", "..", "1.2"},
                                {"slash", "A", "1", "20240102", "", "US", "", "1.2", "../../evil"},
                                {"long", "A", "1", "20240101", "", "US", "", QString(65, u'1'), "1.2"}});
        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(manager.model()->data(manager.model()->index(row), DicomInstanceModel::FileUrlRole).toString(), QString());
            manager.downloadFile(row);
            // One signal per call and at once, since nothing is requested. Unlike in other
            // failures the path is empty, because no file name can be formed.
            QCOMPARE(ready.count(), row + 1);
            QCOMPARE(ready.last().at(0).toString(), QString());
            QCOMPARE(ready.last().at(1).toBool(), false);
            QVERIFY(manager.downloadError().contains(QStringLiteral("no usable study and SOP instance UIDs")));
        }
        // The one request is the query that filled the list.
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(cacheFiles().isEmpty());
        // Rows that are not there: nothing at all.
        SignalLog log(&manager);
        manager.downloadFile(-1);
        manager.downloadFile(3);
        QVERIFY(log.names().isEmpty());
    }

    void refusedDownloadsLeaveNoFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("told");
        QTest::newRow("not found") << 404 << QByteArray("Unknown resource") << "the server answered with status 404";
        QTest::newRow("refused") << 401 << QByteArray() << "the server refused the user name and password";
        // The status is 200, so only the content can give it away: neither the login page nor an
        // empty body has the DICOM start that dicomBytes() makes.
        QTest::newRow("not a DICOM file") << 200 << QByteArray("<html>Please log in</html>")
                                          << "the server's answer is not a DICOM file";
        QTest::newRow("empty") << 200 << QByteArray() << "the server's answer is not a DICOM file";
    }
    void refusedDownloadsLeaveNoFile()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, told);
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        listInstances(manager, {{"id-1", "Doe^Jane", "P1", "20240101", "", "US", "", "1.2.3", "1.2.3.4"}});
        m_files.insert("/instances/id-1/file", {status, body, {}});
        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        MessageCatcher messages;
        manager.downloadFile(0);
        QVERIFY(ready.wait(answerTimeoutMs));
        QCOMPARE(ready.first().at(1).toBool(), false);
        QCOMPARE(ready.first().at(0).toString(), storage::dicomDir().absoluteFilePath(QStringLiteral("1.2.3/1.2.3.4.dcm")));
        QVERIFY(messages.contains(QStringLiteral("Download error:")));
        QCOMPARE(manager.downloadError(), told);
        QVERIFY(cacheFiles().isEmpty());
        QVERIFY(!manager.hasPendingReplies());
        // The failure left nothing on the wire: the row can be fetched again.
        m_files.insert("/instances/id-1/file", {200, dicomBytes("now"), {}});
        manager.downloadFile(0);
        QVERIFY(ready.wait(answerTimeoutMs));
        QVERIFY(ready.last().at(1).toBool());
    }

    void unwritableCacheReportsFailure()
    {
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        listInstances(manager, {{"id-1", "Doe^Jane", "P1", "20240101", "", "US", "", "1.2.3", "1.2.3.4"}});
        // The server's answer is good, so a failure can only come from saving it: the study's
        // folder cannot be made where a plain file has its name.
        m_files.insert("/instances/id-1/file", {200, dicomBytes("x"), {}});
        // A file where the study's folder should be.
        QVERIFY(writeFile(storage::dicomDir().absoluteFilePath(QStringLiteral("1.2.3")), "in the way"));
        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        MessageCatcher messages;
        manager.downloadFile(0);
        QVERIFY(ready.wait(answerTimeoutMs));
        QCOMPARE(ready.first().at(1).toBool(), false);
        QVERIFY(messages.contains(QStringLiteral("Failed to write file:")));
        QVERIFY(manager.downloadError().startsWith(QStringLiteral("the file could not be written into the DICOM cache folder")));
        QVERIFY(!manager.hasPendingReplies());
    }

    void pendingRepliesAreCounted()
    {
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        listInstances(manager, {{"id-1", "A", "1", "20240102", "", "US", "", "1.2.3", "1.2.3.4"},
                                {"id-2", "A", "1", "20240101", "", "US", "", "1.2.3", "1.2.3.5"}});
        m_files.insert("/instances/id-1/file", {200, dicomBytes("1"), {}});
        m_files.insert("/instances/id-2/file", {200, dicomBytes("2"), {}});
        m_hold = true;
        QSignalSpy pending(&manager, &DicomManager::hasPendingRepliesChanged);
        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        manager.downloadFile(0);
        manager.downloadFile(1);
        // The query and both downloads have arrived, so both answers are held.
        QVERIFY(m_server->waitForRequests(3));
        QCOMPARE(m_held.size(), 2);
        // Sends the first download's answer only; the other stays held for release().
        m_held.takeFirst()({});
        QVERIFY(ready.wait(answerTimeoutMs));
        // One answer of two: still pending, and the periodic check stays away.
        QVERIFY(manager.hasPendingReplies());
        // Both are switched on so that the check below is not left out merely for being turned
        // off.
        manager.setHasConfiguration(true);
        manager.setCheckConnection(true);
        const int before = int(m_server->requests().size());
        // Starts the periodic check by hand, by its name, in place of waiting for its timer.
        QVERIFY(QMetaObject::invokeMethod(&manager, "checkConnectionStatus"));
        QVERIFY(!manager.checkInProgress());
        QTest::qWait(20);
        QCOMPARE(m_server->requests().size(), before);
        manager.setCheckConnection(false);
        release();
        QVERIFY(waitUntil([&] { return ready.count() == 2; }));
        QVERIFY(!manager.hasPendingReplies());
        // The signal comes when the state changes, not for each reply: on with the first download
        // and off with the last answer.
        QCOMPARE(pending.count(), 2);
    }

    void destroyedManagerSendsNothingAndLeavesNoFile()
    {
        auto* manager = new DicomManager;
        configure(*manager, httpAddress(), m_server->port());
        listInstances(*manager, {{"id-1", "A", "1", "20240101", "", "US", "", "1.2.3", "1.2.3.4"}});
        m_files.insert("/instances/id-1/file", {200, dicomBytes("1"), {}});
        m_hold = true;
        int signalsAfter = 0;
        manager->downloadFile(0);
        // The download must have reached the server before the handler is replaced, or it would
        // get the other answer.
        QVERIFY(m_server->waitForRequests(2));
        // A query held too.
        m_server->setHandler([this](const HttpRequest&, const FakeRestServer::Respond& respond) {
            m_held.append([respond](const HttpResponse&) { respond({200, findAnswer({{"x", "B", "2"}}), {}}); });
        });
        manager->fetchInstances();
        QVERIFY(m_server->waitForRequests(3));
        // Connected after both requests are out, so their starting signals are not counted; any
        // that come from here on are due to the deletion or to the late answers.
        connect(manager, &DicomManager::instanceReady, this, [&] { ++signalsAfter; });
        connect(manager, &DicomManager::hasPendingRepliesChanged, this, [&] { ++signalsAfter; });
        connect(manager, &DicomManager::loadingChanged, this, [&] { ++signalsAfter; });
        delete manager;
        // The answers go out after the manager is gone; the wait below gives them time to do harm,
        // such as a signal or a file in the cache.
        release();
        QTest::qWait(200);
        QCOMPARE(signalsAfter, 0);
        QVERIFY(cacheFiles().isEmpty());
    }

    // Every request ends at its overall deadline however its bytes trickle in, says why, and leaves the
    // link free for the next one.
    void everyRequestEndsAtItsDeadline_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("told");
        const QString within = QStringLiteral("the answer did not end within 0.6 s");
        QTest::newRow("connection attempt") << "connection" << "Network error: \"" + within << "within 0.6 s";
        QTest::newRow("instance query") << "query" << "fetchAllInstancesFast error: \"" + within << "within 0.6 s";
        // The logged text also names the instance whose call ran out of time.
        QTest::newRow("per-instance tags")
            << "tags" << "fetchAllInstancesFast error: \"the tags of instance i1: " + within << "within 0.6 s";
        // Here the listing as a whole runs out of time, not one of its calls, and both texts say
        // so.
        QTest::newRow("whole listing") << "listing"
                                       << "fetchAllInstancesFast error: \"the instance list did not end within 0.6 s"
                                       << "instance list within 0.6 s";
        QTest::newRow("download") << "download" << "Download error: \"" + within << "within 0.6 s";
    }
    void everyRequestEndsAtItsDeadline()
    {
        QFETCH(QString, request);
        QFETCH(QString, logged);
        QFETCH(QString, told);
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        // The download needs a row. It is listed before the short limits and the trickling handler
        // are in force.
        if (request == QLatin1String("download"))
            listInstances(manager, {{"id-1", "Doe^Jane", "P1", "20240101", "", "US", "", "1.2.3", "1.2.3.4"}});
        DicomManager::Limits limits = trickleLimits();
        // The listing's own deadline, met while each call is within its own.
        if (request == QLatin1String("listing"))
            limits.systemDeadlineMs = 20000;
        // A per-instance call ends by the system deadline, the listing as a whole by the find
        // deadline. Raising the find deadline leaves 600 ms for the call alone; the case "listing"
        // raises the other one.
        if (request == QLatin1String("tags"))
            limits.findDeadlineMs = 20000;
        manager.setLimits(limits);
        // Without the requested tags the listing has to go on to a per-instance call, which the
        // last branch of the handler then trickles.
        const QByteArray bare = answerWithoutTags({{"i1", "s1", "1.2.3.4"}});
        m_server->setHandler([&](const HttpRequest& sent, const FakeRestServer::Respond& respond) {
            if (request == QLatin1String("connection"))
                trickle(okHead(100000) + "{", respond);
            else if (request == QLatin1String("query"))
                trickle(okHead(100000) + "[", respond);
            else if (request == QLatin1String("download"))
                trickle(okHead(100000) + dicomBytes("start"), respond);
            else if (sent.target == "/tools/find")
                respond({200, bare});
            else
                trickle(okHead(100000) + "{", respond);
        });
        MessageCatcher messages;
        QElapsedTimer clock;
        clock.start();
        // The text meant for the user, taken from the property that belongs to the kind of
        // request.
        QString shown;
        if (request == QLatin1String("connection")) {
            bool ended = false;
            QVERIFY(!attemptConnection(manager, &ended));
            QVERIFY(ended);
            shown = manager.connectionError();
        } else if (request == QLatin1String("download")) {
            QSignalSpy ready(&manager, &DicomManager::instanceReady);
            manager.downloadFile(0);
            QVERIFY(ready.wait(answerTimeoutMs));
            QCOMPARE(ready.first().at(1).toBool(), false);
            QCOMPARE(cacheFiles(), QStringList());
            shown = manager.downloadError();
        } else {
            QVERIFY(fetchAll(manager));
            QCOMPARE(manager.model()->rowCount(), 0);
            shown = manager.listingError();
        }
        // Shows that the request lasted to its deadline and was not ended earlier for some other
        // reason.
        QVERIFY2(clock.elapsed() >= 600, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(messages.contains(logged), qPrintable(messages.messages().join(u'|')));
        QVERIFY2(shown.contains(told), qPrintable(shown));
        QVERIFY(!manager.loading());
        QVERIFY(!manager.hasPendingReplies());

        // The short limits stay in force, so the requests that follow also show that normal
        // answers finish within them.
        serve();
        m_findAnswer = findAnswer({{"a", "Doe^Jane", "P1", "20240101", "101010"}});
        QVERIFY(attemptConnection(manager));
        QCOMPARE(manager.connectionError(), QString());
        QVERIFY(fetchAll(manager));
        QCOMPARE(manager.model()->rowCount(), 1);
        QCOMPARE(manager.listingError(), QString());
    }

    // A download's deadline grows by the time of what it brought at the floor rate: a slow transfer above
    // that rate goes on past the deadline, one below it ends.
    void downloadDeadlineFollowsTheFloorRate_data()
    {
        QTest::addColumn<int>("pieceBytes");
        QTest::addColumn<bool>("whole");
        // 64 KiB in pieces every 40 ms: 100 KiB/s, and 1.6 KiB/s; the floor is 8 KiB/s.
        QTest::newRow("above the floor rate") << 4096 << true;
        QTest::newRow("below the floor rate") << 64 << false;
    }
    void downloadDeadlineFollowsTheFloorRate()
    {
        QFETCH(int, pieceBytes);
        QFETCH(bool, whole);
        DicomManager manager;
        configure(manager, httpAddress(), m_server->port());
        listInstances(manager, {{"id-1", "Doe^Jane", "P1", "20240101", "", "US", "", "1.2.3", "1.2.3.4"}});
        DicomManager::Limits limits = testLimits();
        // Well above the 40 ms between pieces, so only the deadline can end the transfer.
        limits.downloadTimeoutMs = 5000;
        limits.downloadDeadlineMs = 300;
        // Each 8 KiB received earns one second. At 64 bytes per 40 ms, 1600 bytes a second earn
        // about 0.2 s, so the limit of 0.3 s is caught up with after about 0.37 s. At 4096 bytes
        // per piece the limit runs well ahead of the transfer.
        limits.downloadFloorBytesPerSecond = 8 << 10;
        manager.setLimits(limits);
        // With the preamble this makes 65668 bytes, or 17 pieces of 4096: over 0.6 s at 40 ms
        // each, twice the deadline of 0.3 s.
        const QByteArray body = dicomBytes(QByteArray(64 << 10, 'x'));
        m_server->setHandler([&](const HttpRequest&, const FakeRestServer::Respond& respond) {
            HttpResponse response;
            response.raw = okHead(body.size());
            response.trickle = body;
            response.trickleBytes = pieceBytes;
            response.trickleMs = 40;
            respond(response);
        });
        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        MessageCatcher messages;
        QElapsedTimer clock;
        clock.start();
        manager.downloadFile(0);
        QVERIFY(ready.wait(answerTimeoutMs));
        QCOMPARE(ready.first().at(1).toBool(), whole);
        if (whole) {
            // The transfer outlasted the plain deadline and still came through whole.
            QVERIFY(clock.elapsed() > 300);
            QCOMPARE(readFile(ready.first().at(0).toString()), body);
        } else {
            QVERIFY2(messages.contains(QStringLiteral("Download error: \"the answer did not end within")),
                     qPrintable(messages.messages().join(u'|')));
            QVERIFY(manager.downloadError().contains(QStringLiteral("did not finish its answer")));
            QCOMPARE(cacheFiles(), QStringList());
        }
    }

    // A server that ignores "RequestedTags" (Orthanc before 1.11): the lists are completed by one call
    // per series (one per instance that names none), a bounded number at a time, and its instances can
    // be downloaded.
    void listsCompletedThroughPerSeriesCalls()
    {
        // Three instances share the series s1, "d" is alone in s2, and "e" names no series, so
        // three calls should be enough for five instances.
        const QList<Bare> listed = {{"a", "s1", "1.2.3.1", "Doe^Jane", "P1", "20240101"},
                                    {"b", "s1", "1.2.3.2", "Doe^Jane", "P1", "20240101"},
                                    {"c", "s1", "1.2.3.3", "Doe^Jane", "P1", "20240101"},
                                    {"d", "s2", "1.2.4.1", "Roe^Richard", "P2", "20240202", "MR", "1.2.4"},
                                    {"e", "", "1.2.5.1", "Miller^Susan", "P3", "20240303", "US", "1.2.5"}};
        // Tags are ready for all five, so a call too many would be answered normally and then show
        // in the list of targets below.
        QMap<QByteArray, QByteArray> tags;
        for (const Bare& entry : listed)
            tags.insert("/instances/" + entry.id.toUtf8() + "/simplified-tags", simplifiedTags(entry));
        m_files.insert("/instances/b/file", {200, dicomBytes("b's file"), {}});
        // Holding the tag answers keeps the calls open, which makes the number running at once
        // visible.
        QList<FakeRestServer::Respond> heldTags;
        m_server->setHandler([&](const HttpRequest& request, const FakeRestServer::Respond& respond) {
            if (request.target == "/tools/find")
                respond({200, answerWithoutTags(listed)});
            else if (tags.contains(request.target))
                heldTags.append([respond, answer = tags.value(request.target)](const HttpResponse&) { respond({200, answer}); });
            else
                respond(m_files.value(request.target, {404, "Unknown resource", {}}));
        });
        DicomManager manager;
        DicomManager::Limits limits = testLimits();
        limits.parallelTagRequests = 2;
        manager.setLimits(limits);
        configure(manager, httpAddress(), m_server->port());
        manager.fetchInstances();
        QVERIFY(m_server->waitForRequests(3));
        // Leaves time for a third call to arrive if the bound were not kept.
        QTest::qWait(100);
        QCOMPARE(m_server->requests().size(), 3); // the query and two calls: the bound holds
        QVERIFY(manager.loading());
        // The answers are released inside the condition, over and over, because the third call is
        // only sent once an earlier one has been answered.
        QVERIFY(waitUntil([&] {
            while (!heldTags.isEmpty())
                heldTags.takeFirst()({});
            return !manager.loading();
        }));
        QStringList asked;
        for (const HttpRequest& request : m_server->requests())
            asked << QString::fromUtf8(request.target);
        // One call for each of s1 and s2, through the first instance of the series, and one for
        // "e" itself.
        QCOMPARE(asked, (QStringList{"/tools/find", "/instances/a/simplified-tags", "/instances/d/simplified-tags",
                                     "/instances/e/simplified-tags"}));
        // Newest first. "a", "b" and "c" have the same date and time and keep the order of the
        // server's answer.
        QCOMPARE(shownIds(manager), (QStringList{"e", "d", "a", "b", "c"}));
        QCOMPARE(shownPatients(manager), (QStringList{"P1", "P2", "P3"}));
        // No call was made for "b": its patient comes from the answer for "a", its SOP UID from
        // the query's own answer. Taking the UID from the shared tags would give all three
        // instances the same file.
        const DicomInstanceModel::Instance& b = manager.model()->instanceAt(3);
        QCOMPARE(b.patientName, QStringLiteral("Jane Doe"));
        QCOMPARE(b.patientKey, QStringLiteral("Doe^Jane|P1"));
        QCOMPARE(b.sopInstanceUID, QStringLiteral("1.2.3.2"));
        QVERIFY(b.fileUrl.endsWith(QStringLiteral("/1.2.3/1.2.3.2.dcm")));
        QCOMPARE(manager.model()->instanceAt(1).modality, QStringLiteral("MR"));
        manager.setUsOnly(true);
        QCOMPARE(shownIds(manager), (QStringList{"e", "a", "b", "c"}));

        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        // Finds the row by ID, since the filter just set has moved the rows.
        manager.downloadFile(manager.model()->rowOf(QStringLiteral("b")));
        QVERIFY(ready.wait(answerTimeoutMs));
        QVERIFY(ready.first().at(1).toBool());
        QCOMPARE(readFile(ready.first().at(0).toString()), dicomBytes("b's file"));
    }

    // When a per-instance call fails the listing fails with it and says why; the link is free again.
    void listingFailsWithItsCalls_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("told");
        // An empty `raw` means that the status of the row and a short HTML body are sent;
        // otherwise `raw` replaces the whole answer.
        QTest::newRow("instance gone") << 404 << QByteArray() << "the tags of instance i1:" << "status 404";
        QTest::newRow("no JSON object") << 200 << QByteArray() << "the tags of instance i1 are no JSON object"
                                        << "could not be read";
        // Announces 10 MiB against the bound of 1 MiB without sending any of it.
        QTest::newRow("larger than its bound") << 200 << okHead(10 << 20) << "the answer is larger than 1 MiB"
                                               << "larger than 1 MiB";
    }
    void listingFailsWithItsCalls()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, raw);
        QFETCH(QString, logged);
        QFETCH(QString, told);
        m_server->setHandler([&](const HttpRequest& request, const FakeRestServer::Respond& respond) {
            if (request.target == "/tools/find") {
                // Two series, so two calls. The one for "i2" is answered properly, yet no row may
                // be shown: the listing succeeds as a whole or not at all.
                respond({200, answerWithoutTags({{"i1", "s1", "1.2.1"}, {"i2", "s2", "1.2.2"}})});
            } else if (request.target == "/instances/i1/simplified-tags") {
                HttpResponse response(status, "<html>Gone</html>");
                response.raw = raw;
                // The case with a bare head holds the connection open, so the announced length has
                // to end the call and not an early close.
                response.hold = !raw.isEmpty();
                respond(response);
            } else {
                respond({200, simplifiedTags({"i2", "s2", "1.2.2", "Doe^Jane", "P1"})});
            }
        });
        DicomManager manager;
        manager.setLimits(testLimits());
        configure(manager, httpAddress(), m_server->port());
        MessageCatcher messages;
        QVERIFY(fetchAll(manager));
        QCOMPARE(manager.model()->rowCount(), 0);
        QCOMPARE(manager.patientModel()->rowCount(), 0);
        QVERIFY(!manager.hasPendingReplies());
        QVERIFY2(messages.contains(QStringLiteral("fetchAllInstancesFast error:")) && messages.contains(logged),
                 qPrintable(messages.messages().join(u'|')));
        QVERIFY2(manager.listingError().contains(told), qPrintable(manager.listingError()));
        serve();
        // An empty list is a valid answer: the query succeeds and the earlier error text must go.
        m_findAnswer = "[]";
        QVERIFY(fetchAll(manager));
        QCOMPARE(manager.listingError(), QString());
    }

    void downloadsOverHttps()
    {
        DicomManager manager;
        // No scheme is written and the front answers over TLS, so the manager stays on https.
        configure(manager, QStringLiteral("127.0.0.1"), m_front->port(), QStringLiteral("alice"), QStringLiteral("pw"));
        QVERIFY(attemptConnection(manager));
        QCOMPARE(manager.currentScheme(), QStringLiteral("https"));
        listInstances(manager, {{"id-1", "A", "1", "20240101", "", "US", "", "1.2.3", "1.2.3.4"}});
        m_files.insert("/instances/id-1/file", {200, dicomBytes("secure"), {}});
        QSignalSpy ready(&manager, &DicomManager::instanceReady);
        manager.downloadFile(0);
        QVERIFY(ready.wait(answerTimeoutMs));
        QVERIFY(ready.first().at(1).toBool());
        QCOMPARE(readFile(ready.first().at(0).toString()), dicomBytes("secure"));
        // The last request is the download. The credentials that are held back after a change to
        // plain http do go out here, over https.
        QVERIFY(m_server->requests().last().headers.value("authorization").startsWith("Basic "));
    }
};

// As the class with Q_OBJECT is defined in this source file, its moc output is included right
// after it.
OVT_TEST_MAIN(TestDicomManagerFake)
#include "tst_dicommanager_fake.moc"
