/*
 * Runs a private Orthanc for tests: start() picks a port, writes a configuration into the
 * temporary folder, launches the program and polls it over HTTP until it answers. call() and
 * upload() then reach it through httpCall(), which hides the asynchronous network classes behind a
 * local event loop. They depend on the port chosen by start(), so it has to succeed first. The
 * output goes to a file in the same folder, which log() reads and start() adds to its error texts.
 */
#include "orthancprocess.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace {

quint16 freeLoopbackPort()
{
    // The probe's destructor releases the port on return, so that Orthanc can bind it. 0 means
    // that listening failed, and start() gives up on it.
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

QByteArray basic(const QString& user, const QString& password)
{
    // HTTP Basic form: user and password joined by a colon, in UTF-8, then base64. The first colon
    // ends the user name, so the name itself can't hold one.
    return "Basic " + (user + u':' + password).toUtf8().toBase64();
}

} // namespace

int httpCall(quint16 port, const QByteArray& method, const QString& path, const QByteArray& body,
             const QByteArray& authorization, QByteArray* answer, int timeoutMs)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    // A transfer that stalls this long is aborted, which also emits finished, so the loop below
    // ends without an answer too.
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (answer)
        *answer = reply->readAll();
    // Without an HTTP answer the attribute is an invalid QVariant, which toInt() turns into 0.
    // Error statuses such as 404 come back as they are, with their body.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Deleted only after body and status have been read, and before the manager that made it goes
    // out of scope.
    delete reply;
    return status;
}

OrthancProcess::OrthancProcess(QMap<QString, QString> users) : m_users(std::move(users)) {}

OrthancProcess::~OrthancProcess()
{
    // Done while the members still exist: Orthanc gets the chance to end by itself before the
    // process object and its folder are destroyed.
    stop();
}

bool OrthancProcess::isInstalled()
{
    // /usr/sbin is often missing from an ordinary user's PATH, hence the second look; start()
    // chooses the program by the same rule.
    return !QStandardPaths::findExecutable(QStringLiteral("Orthanc")).isEmpty()
           || QFile::exists(QStringLiteral("/usr/sbin/Orthanc"));
}

bool OrthancProcess::start(QString* error)
{
    m_port = freeLoopbackPort();
    if (!m_folder.isValid() || m_port == 0) {
        *error = QStringLiteral("no temporary folder or free port");
        return false;
    }
    QJsonObject users;
    for (auto it = m_users.cbegin(); it != m_users.cend(); ++it)
        users.insert(it.key(), it.value());
    const QString storage = m_folder.filePath(QStringLiteral("storage"));
    // Authentication follows from the user map: empty turns it off, one entry or more turns it on
    // with those users registered. Storage and index share one folder below the temporary one.
    const QJsonObject configuration{
        {QStringLiteral("Name"), QStringLiteral("OrvantaTest")},
        {QStringLiteral("StorageDirectory"), storage},
        {QStringLiteral("IndexDirectory"), storage},
        {QStringLiteral("HttpPort"), m_port},
        {QStringLiteral("HttpServerEnabled"), true},
        {QStringLiteral("DicomServerEnabled"), false},
        {QStringLiteral("RemoteAccessAllowed"), false},
        {QStringLiteral("AuthenticationEnabled"), !m_users.isEmpty()},
        {QStringLiteral("RegisteredUsers"), users},
        {QStringLiteral("Plugins"), QJsonArray()},
        {QStringLiteral("LuaScripts"), QJsonArray()},
        {QStringLiteral("WebDavEnabled"), false},
        {QStringLiteral("OrthancExplorerEnabled"), false},
        {QStringLiteral("MetricsEnabled"), false},
        {QStringLiteral("SaveJobs"), false},
        {QStringLiteral("HttpThreadsCount"), 8},
        {QStringLiteral("ConcurrentJobs"), 1},
    };
    const QString configPath = m_folder.filePath(QStringLiteral("orthanc.json"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly) || config.write(QJsonDocument(configuration).toJson()) < 0) {
        *error = QStringLiteral("the configuration could not be written");
        return false;
    }
    // Closing flushes the buffered text to disk; Orthanc reads this file as soon as it starts.
    config.close();
    // Merged so that error output lands in the same file as normal output and shows up in log().
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_folder.filePath(QStringLiteral("orthanc.log")));
    m_process.setWorkingDirectory(m_folder.path());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Orthanc")).isEmpty()
                                ? QStringLiteral("/usr/sbin/Orthanc")
                                : QStringLiteral("Orthanc");
    m_process.start(program, {configPath});
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("Orthanc did not start: ") + m_process.errorString();
        return false;
    }
    // Ready once its REST interface answers.
    QDeadlineTimer deadline(60000);
    // Each round first checks that the process still lives, so a bad configuration fails at once
    // with its log instead of using up the minute. The state stays current because the call and
    // the wait both run the event loop.
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running) {
            *error = QStringLiteral("Orthanc ended at start:\n") + log();
            return false;
        }
        // A refused connection gives 0 and just leads to another try. call() sends a registered
        // user, so 200 is reached with authentication on as well.
        if (call("GET", QStringLiteral("/system")) == 200)
            return true;
        QTest::qWait(50);
    }
    *error = QStringLiteral("Orthanc did not answer:\n") + log();
    return false;
}

void OrthancProcess::stop()
{
    // Makes a second stop harmless, such as the destructor's after an explicit one.
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A polite request first; only after 15 seconds is the process killed, so this blocks for
    // about 20 seconds at worst.
    m_process.terminate();
    if (!m_process.waitForFinished(15000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString OrthancProcess::log() const
{
    QFile file(m_folder.filePath(QStringLiteral("orthanc.log")));
    // Empty when there is no file yet, as before the first start.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

int OrthancProcess::call(const QByteArray& method, const QString& path, const QByteArray& body, QByteArray* answer) const
{
    // QMap sorts its keys, so the first user is the lowest name, not the first one given: of "b"
    // and "a", "a" is used.
    const QByteArray authorization =
        m_users.isEmpty() ? QByteArray() : basic(m_users.firstKey(), m_users.first());
    return httpCall(m_port, method, path, body, authorization, answer, 5000);
}

QString OrthancProcess::upload(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray answer;
    if (call("POST", QStringLiteral("/instances"), file.readAll(), &answer) != 200)
        return QString();
    // Anything but a JSON object with a string "ID" also ends as an empty string.
    return QJsonDocument::fromJson(answer).object().value(QStringLiteral("ID")).toString();
}
