#include "dicomserver/dicommanager.h"

#include "archive/ovt_storage.h"
#include "dicomserver/dicomcache.h"
#include "dicomserver/dicomfindanswer.h"
#include "dicomserver/dicomserveraddress.h"
#include "dicomserver/dicomserverconfig.h"

#include "services/savefile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Set on a reply whose server certificate was refused: such a failure is never answered over plain http.
const char* const certificateRefusedProperty = "ovtCertificateRefused";
// Set on a reply cut off because its answer announced or brought more than its bound.
const char* const tooLargeProperty = "ovtTooLarge";
// Set on a reply cut off because its body could not be taken (a download that cannot be written).
const char* const notTakenProperty = "ovtNotTaken";

const QString systemPath = QStringLiteral("/system");

int httpStatus(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The reply came whole: no error, and not cut off by this link (which a reply already finished does not
// report as an error).
bool cameWhole(const QNetworkReply* reply)
{
    return reply->error() == QNetworkReply::NoError && !reply->property(tooLargeProperty).toBool()
           && !reply->property(notTakenProperty).toBool();
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 mib = qint64(1) << 20;
    return bytes % mib == 0 ? QStringLiteral("%1 MiB").arg(bytes / mib) : QStringLiteral("%1 bytes").arg(bytes);
}

} // namespace

// Takes a reply's body as it arrives, so that nothing of it waits unread in the reply, and cuts the reply
// off once it announces or brings more than `limit` bytes (marked tooLargeProperty). Each chunk goes to
// the sink (without one the body is only counted); a sink that refuses a chunk cuts the reply off too
// (marked notTakenProperty). Cutting off emits the reply's finished signal.
class DicomManager::BodyReader
{
public:
    using Sink = std::function<bool(const QByteArray&)>;

    BodyReader(QNetworkReply* reply, qint64 limit, Sink sink) : m_reply(reply), m_limit(limit), m_sink(std::move(sink)) {}

    void checkLength()
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (!m_cut && length.isValid() && length.toLongLong() > m_limit)
            cut(tooLargeProperty);
    }

    void take()
    {
        while (!m_cut && m_reply->bytesAvailable() > 0) {
            const QByteArray chunk = m_reply->read(std::min<qint64>(m_reply->bytesAvailable(), 1 << 20));
            m_received += chunk.size();
            if (m_received > m_limit)
                cut(tooLargeProperty);
            else if (m_sink && !m_sink(chunk))
                cut(notTakenProperty);
        }
    }

private:
    void cut(const char* why)
    {
        m_cut = true;
        m_reply->setProperty(why, true);
        m_reply->abort();
    }

    QNetworkReply* const m_reply;
    const qint64 m_limit;
    const Sink m_sink;
    qint64 m_received = 0;
    bool m_cut = false;
};

// A download on its way: its bytes go into a file beside the instance's place as they come (never the
// body of an error answer), renamed into place only once the answer is whole and a DICOM file.
struct DicomManager::Download
{
    explicit Download(const QString& path_) : path(path_), file(path_) {}

    // False when the chunk cannot be written (file.errorString() says why).
    bool take(const QNetworkReply* reply, const QByteArray& chunk)
    {
        const int status = httpStatus(reply);
        if (status < 200 || status > 299)
            return true;
        if (!file.isOpen() && !file.open(QIODevice::WriteOnly))
            return false;
        if (head.size() < 132)
            head += chunk.left(132 - head.size());
        size += chunk.size();
        return file.write(chunk) == chunk.size();
    }

    // What was written goes: nothing is left beside the place.
    void discard()
    {
        if (file.isOpen()) {
            file.cancelWriting();
            file.commit();
        }
    }

    const QString path;
    QSaveFile file;
    QByteArray head; // the first 132 bytes: the preamble and "DICM" of a DICOM file
    qint64 size = 0;
};

// The instance query's answer as the two lists take it, made on the pool thread: the instances in the
// answer's order, and each patient once, first seen first, as the patient list keeps them.
struct DicomManager::FoundLists
{
    struct Patient
    {
        dicomfind::PatientName name;
        QString id;
        QString key;
    };

    static FoundLists of(const QList<dicomfind::FoundInstance>& found)
    {
        FoundLists lists;
        lists.instances.reserve(found.size());
        QSet<QString> keys;
        for (const dicomfind::FoundInstance& entry : found) {
            lists.instances.append(entry.instance);
            if (!keys.contains(entry.instance.patientKey)) {
                keys.insert(entry.instance.patientKey);
                lists.patients.append({entry.name, entry.instance.patientId, entry.instance.patientKey});
            }
        }
        return lists;
    }

    QList<DicomInstanceModel::Instance> instances;
    QList<Patient> patients;
};

DicomManager::DicomManager(QObject* parent, std::shared_ptr<CredentialStore> store)
    : QObject(parent),
      m_checkTimer(new QTimer(this)),
      m_model(new DicomInstanceModel(this)),
      m_patientModel(new DicomPatientModel(this)),
      m_config(std::make_unique<DicomServerConfig>(std::move(store)))
{
    m_checkTimer->setInterval(checkIntervalMs);
    connect(m_checkTimer, &QTimer::timeout, this, &DicomManager::checkConnectionStatus);
    refresh();
}

DicomManager::~DicomManager()
{
    // Replies still on the wire end here without reaching a handler: no signal, no file.
    m_checkTimer->stop();
    if (m_findCancelled)
        m_findCancelled->store(true);
    const QList<QNetworkReply*> replies =
        m_network ? m_network->findChildren<QNetworkReply*>() : QList<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
    }
}

// Made at the first request: the network stack is not needed before the server is used.
QNetworkAccessManager* DicomManager::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setAutoDeleteReplies(true);
    }
    return m_network;
}

void DicomManager::setIpAddress(const QString& address)
{
    if (address == m_ipAddress)
        return;
    m_ipAddress = address;
    // A scheme learned for the old address never carries over to a new one.
    chooseScheme();
    emit ipAddressChanged();
}

void DicomManager::setPort(int port)
{
    if (port == m_port)
        return;
    m_port = port;
    emit portChanged();
}

void DicomManager::setUsername(const QString& username)
{
    if (username == m_username)
        return;
    m_username = username;
    emit usernameChanged();
}

void DicomManager::setPassword(const QString& password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
}

void DicomManager::setConnected(bool connected)
{
    if (connected == m_connected)
        return;
    m_connected = connected;
    emit connectedChanged();
}

void DicomManager::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void DicomManager::setHasConfiguration(bool hasConfiguration)
{
    if (hasConfiguration == m_hasConfiguration)
        return;
    m_hasConfiguration = hasConfiguration;
    emit hasConfigurationChanged();
}

void DicomManager::setCheckConnection(bool check)
{
    if (check == m_checkConnection)
        return;
    m_checkConnection = check;
    if (check)
        m_checkTimer->start(checkIntervalMs);
    else
        m_checkTimer->stop();
    emit checkConnectionChanged();
}

void DicomManager::setSortAscending(bool ascending)
{
    if (ascending == m_sortAscending)
        return;
    m_sortAscending = ascending;
    m_model->setSortAscending(ascending);
    emit sortAscendingChanged();
}

void DicomManager::setUsOnly(bool usOnly)
{
    if (usOnly == m_usOnly)
        return;
    m_usOnly = usOnly;
    emit usOnlyChanged();
    applyFilters();
}

void DicomManager::setStudyDateFrom(int date)
{
    if (date == m_studyDateFrom)
        return;
    m_studyDateFrom = date;
    emit studyDateFromChanged();
    applyFilters();
}

void DicomManager::setStudyDateTo(int date)
{
    if (date == m_studyDateTo)
        return;
    m_studyDateTo = date;
    emit studyDateToChanged();
    applyFilters();
}

void DicomManager::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    applyFilters();
}

void DicomManager::setPatientFilter(const QString& text)
{
    m_patientFilter = text;
    emit patientFilterChanged();
    m_patientModel->setFilterText(text);
}

// Configuration

void DicomManager::refresh()
{
    DicomServerConfig::Values values;
    if (!m_config->read(values))
        return;
    setIpAddress(values.address);
    setPort(values.port);
    setUsername(values.username);
    setPassword(values.password);
    setHasConfiguration(!m_ipAddress.isEmpty());
}

void DicomManager::save()
{
    const QString given = m_password;
    m_config->save({m_ipAddress, m_port, m_username, m_password});
    refresh();
    // What the store gives back is what is kept: the operator is told when that is not what was typed.
    setPasswordKept(m_password == given);
}

void DicomManager::setPasswordKept(bool kept)
{
    if (kept == m_passwordKept)
        return;
    m_passwordKept = kept;
    emit passwordKeptChanged();
}

void DicomManager::deleteConfiguration()
{
    if (!m_config->remove())
        return;
    setIpAddress(QString());
    setPort(0);
    setUsername(QString());
    setPassword(QString());
    setHasConfiguration(false);
    setConnected(false);
    setPasswordKept(true);
}

// Requests

DicomManager::Attempt DicomManager::chooseScheme()
{
    const dicomserveraddress::SchemeChoice choice = dicomserveraddress::chooseScheme(m_ipAddress);
    m_scheme = choice.scheme;
    m_schemeExplicit = choice.explicitScheme;
    return {m_ipAddress, !choice.explicitScheme};
}

QNetworkRequest DicomManager::createRequest(const QString& path)
{
    QNetworkRequest request(dicomserveraddress::serverUrl(m_scheme, m_ipAddress, m_port, path));
    // A redirect may not take the request, with its credentials, anywhere else.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (!m_username.isEmpty() && !m_password.isEmpty()) {
        if (m_scheme == QLatin1String("https") || m_schemeExplicit)
            request.setRawHeader("Authorization", dicomserveraddress::basicAuthorization(m_username, m_password));
        else
            qDebug() << "DICOM server: the credentials are not sent over plain http to an address written "
                        "without \"http://\"";
    }
    return request;
}

QString DicomManager::instanceFileUrl(const QString& studyInstanceUID, const QString& sopInstanceUID) const
{
    return dicomcache::instanceFileUrl(storage::dicomDir().absolutePath(), studyInstanceUID, sopInstanceUID);
}

void DicomManager::logUnusableAddress()
{
    qDebug() << "DICOM server: the address is not a host name or IPv4 address (with \"http://\" or "
                "\"https://\" at most), nothing is sent:"
             << m_ipAddress;
}

std::shared_ptr<DicomManager::BodyReader> DicomManager::readBody(QNetworkReply* reply, qint64 limit,
                                                                std::function<bool(const QByteArray&)> sink)
{
    auto reader = std::make_shared<BodyReader>(reply, limit, std::move(sink));
    connect(reply, &QNetworkReply::metaDataChanged, this, [reader] { reader->checkLength(); });
    connect(reply, &QNetworkReply::readyRead, this, [reader] { reader->take(); });
    return reader;
}

QString DicomManager::failureOf(const QNetworkReply* reply, int timeoutMs, qint64 limit)
{
    if (reply->property(tooLargeProperty).toBool())
        return QStringLiteral("the answer is larger than ") + sizeText(limit);
    // The transfer time-out aborts the reply; nothing else here cancels one that reaches a handler.
    if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
        return QStringLiteral("no data from the server for %1 s").arg(timeoutMs / 1000.0);
    return reply->errorString();
}

QNetworkReply* DicomManager::sendSystemCheck(const QNetworkRequest& request)
{
    QNetworkRequest timed = request;
    timed.setTransferTimeout(m_limits.systemTimeoutMs);
    QNetworkReply* reply = network()->get(timed);
    connect(reply, &QNetworkReply::sslErrors, reply,
            [reply](const QList<QSslError>&) { reply->setProperty(certificateRefusedProperty, true); });
    // Only the status counts: the body is dropped as it comes.
    readBody(reply, m_limits.maxSystemAnswerBytes, nullptr);
    return reply;
}

bool DicomManager::mayRetryOverHttp(const Attempt& attempt, QNetworkReply* reply, bool quiet)
{
    if (!attempt.implicitScheme || m_scheme != QLatin1String("https") || cameWhole(reply)
        || attempt.address != m_ipAddress)
        return false;
    const bool log = !quiet || m_checkRetryLoggedFor != attempt.address;
    if (quiet)
        m_checkRetryLoggedFor = attempt.address;
    if (reply->property(certificateRefusedProperty).toBool()) {
        if (log)
            qDebug() << "DICOM server: its certificate was refused, plain http is not tried:" << reply->errorString();
        return false;
    }
    const QString failure = failureOf(reply, m_limits.systemTimeoutMs, m_limits.maxSystemAnswerBytes);
    if (!m_username.isEmpty() && !m_password.isEmpty()) {
        if (log)
            qDebug() << "DICOM server: no answer over https (" << failure
                     << "); plain http is not tried, since it would send the credentials unencrypted (write "
                        "\"http://\" before the address to use plain http)";
        return false;
    }
    if (log)
        qDebug() << "DICOM server: no answer over https (" << failure << "); trying plain http, without credentials";
    return true;
}

void DicomManager::connectToServer()
{
    if (m_loading)
        return;
    setConnected(false);
    setLoading(true);
    const Attempt attempt = chooseScheme();
    const QNetworkRequest request = createRequest(systemPath);
    if (!request.url().isValid()) {
        logUnusableAddress();
        setLoading(false);
        emit connectionFailed();
        return;
    }
    QNetworkReply* reply = sendSystemCheck(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, attempt] { handleConnectReply(reply, attempt, false); });
}

void DicomManager::handleConnectReply(QNetworkReply* reply, const Attempt& attempt, bool isRetry)
{
    reply->deleteLater();
    // A 200 whose answer was then cut off or timed out is no answer either.
    if (httpStatus(reply) == 200 && cameWhole(reply)) {
        setLoading(false);
        setConnected(true);
        emit connectionSuccessful();
        return;
    }
    if (!isRetry && mayRetryOverHttp(attempt, reply, false)) {
        m_scheme = QStringLiteral("http");
        QNetworkReply* retry = sendSystemCheck(createRequest(systemPath));
        connect(retry, &QNetworkReply::finished, this,
                [this, retry, attempt] { handleConnectReply(retry, attempt, true); });
        return;
    }
    failConnection(reply);
}

void DicomManager::failConnection(QNetworkReply* reply)
{
    setLoading(false);
    if (httpStatus(reply) == 401) {
        if (!m_username.isEmpty() && !m_password.isEmpty())
            emit authenticationFailed();
        else
            emit authenticationRequired();
    } else {
        if (reply->error() == QNetworkReply::HostNotFoundError)
            emit hostNotFound();
        qDebug() << "Network error:" << failureOf(reply, m_limits.systemTimeoutMs, m_limits.maxSystemAnswerBytes);
    }
    emit connectionFailed();
}

void DicomManager::checkConnectionStatus()
{
    if (!m_hasConfiguration || !m_checkConnection || m_checkInProgress || m_loading || hasPendingReplies())
        return;
    m_checkInProgress = true;
    const Attempt attempt = chooseScheme();
    const QNetworkRequest request = createRequest(systemPath);
    if (!request.url().isValid()) {
        finishCheck(false);
        return;
    }
    QNetworkReply* reply = sendSystemCheck(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, attempt] { handleCheckReply(reply, attempt, false); });
}

void DicomManager::handleCheckReply(QNetworkReply* reply, const Attempt& attempt, bool isRetry)
{
    reply->deleteLater();
    if (!isRetry && mayRetryOverHttp(attempt, reply, true)) {
        m_scheme = QStringLiteral("http");
        QNetworkReply* retry = sendSystemCheck(createRequest(systemPath));
        connect(retry, &QNetworkReply::finished, this, [this, retry, attempt] { handleCheckReply(retry, attempt, true); });
        return;
    }
    finishCheck(cameWhole(reply) && httpStatus(reply) == 200);
}

void DicomManager::finishCheck(bool reachable)
{
    m_checkInProgress = false;
    const bool was = m_connected;
    setConnected(reachable);
    if (reachable != was) {
        if (reachable)
            emit connectionRestored();
        else
            emit connectionLost();
    }
}

// Instance query

void DicomManager::fetchInstances()
{
    if (m_loading)
        return;
    setLoading(true);
    setConnected(true);
    m_model->clear();
    m_patientModel->clear();
    QNetworkRequest request = createRequest(QStringLiteral("/tools/find"));
    if (!request.url().isValid()) {
        logUnusableAddress();
        qDebug() << "fetchAllInstancesFast error:" << "no usable server address";
        setLoading(false);
        return;
    }
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(m_limits.findTimeoutMs);
    QNetworkReply* reply = network()->post(request, dicomfind::instanceQueryBody());
    addPendingReply();
    auto body = std::make_shared<QByteArray>();
    const auto reader = readBody(reply, m_limits.maxFindAnswerBytes, [body](const QByteArray& chunk) {
        body->append(chunk);
        return true;
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, reader, body] { handleFindReply(reply, reader, body); });
}

void DicomManager::handleFindReply(QNetworkReply* reply, const std::shared_ptr<BodyReader>& reader,
                                   const std::shared_ptr<QByteArray>& body)
{
    reply->deleteLater();
    reader->take();
    if (!cameWhole(reply)) {
        qDebug() << "fetchAllInstancesFast error:" << failureOf(reply, m_limits.findTimeoutMs, m_limits.maxFindAnswerBytes);
        removePendingReply();
        setLoading(false);
        return;
    }
    // Read on a pool thread: the answer of a large archive takes seconds to read. The job holds its own
    // copies only, so it may outlive the manager; it is told to give up then.
    if (!m_findWatcher) {
        m_findWatcher = new QFutureWatcher<FoundLists>(this);
        connect(m_findWatcher, &QFutureWatcherBase::finished, this, &DicomManager::takeFoundInstances);
    }
    m_findCancelled = std::make_shared<std::atomic<bool>>(false);
    m_findWatcher->setFuture(QtConcurrent::run(
        [answer = std::move(*body), folder = storage::dicomDir().absolutePath(), cancelled = m_findCancelled]() {
            return FoundLists::of(dicomfind::readAnswer(
                answer,
                [&folder](const QString& study, const QString& sop) {
                    return dicomcache::instanceFileUrl(folder, study, sop);
                },
                cancelled.get()));
        }));
}

void DicomManager::takeFoundInstances()
{
    const FoundLists found = m_findWatcher->result();
    for (const FoundLists::Patient& patient : found.patients)
        m_patientModel->addPatient(patient.name.firstName, patient.name.lastName, patient.id, patient.key);
    m_patientModel->applyFilter();
    m_model->addInstances(found.instances);
    applyFilters();
    removePendingReply();
    setLoading(false);
}

// Downloads

void DicomManager::downloadFile(int index)
{
    if (index < 0 || index >= m_model->rowCount())
        return;
    const DicomInstanceModel::Instance instance = m_model->instanceAt(index);
    if (instance.fileUrl.isEmpty()) {
        emit instanceReady(QString(), false);
        return;
    }
    const QString path = QUrl(instance.fileUrl).toLocalFile();
    if (QFileInfo(path).isFile()) {
        qDebug() << "File already exists, reuse:" << path;
        emit instanceReady(path, true);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (m_downloading.contains(instance.instanceId)) {
        qDebug() << "Already downloading:" << instance.instanceId;
        return;
    }
    const QString segment = dicomserveraddress::pathSegment(instance.instanceId);
    const QNetworkRequest request =
        segment.isEmpty() ? QNetworkRequest() : createRequest(QStringLiteral("/instances/") + segment + QLatin1String("/file"));
    if (!request.url().isValid()) {
        if (segment.isEmpty())
            qDebug() << "Download error:" << "the server gave no usable instance ID:" << instance.instanceId;
        else
            logUnusableAddress();
        emit instanceReady(path, false);
        return;
    }
    m_downloading.insert(instance.instanceId);
    QNetworkRequest timed = request;
    timed.setTransferTimeout(m_limits.downloadTimeoutMs);
    QNetworkReply* reply = network()->get(timed);
    addPendingReply();
    // Written as it comes: an instance of a long loop is never held in memory whole.
    auto download = std::make_shared<Download>(path);
    const auto reader = readBody(reply, m_limits.maxDownloadBytes,
                                 [download, reply](const QByteArray& chunk) { return download->take(reply, chunk); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, reader, download, id = instance.instanceId] {
        handleDownloadReply(reply, reader, download, id);
    });
}

void DicomManager::handleDownloadReply(QNetworkReply* reply, const std::shared_ptr<BodyReader>& reader,
                                       const std::shared_ptr<Download>& download, const QString& instanceId)
{
    reply->deleteLater();
    reader->take();
    m_downloading.remove(instanceId);
    const QString& path = download->path;
    bool saved = false;
    if (reply->property(notTakenProperty).toBool()) {
        qDebug() << "Failed to write file:" << path << download->file.errorString();
    } else if (!cameWhole(reply)) {
        qDebug() << "Download error:" << failureOf(reply, m_limits.downloadTimeoutMs, m_limits.maxDownloadBytes);
    } else if (!dicomcache::isDicomFile(download->head)) {
        // A server's error page must not land in the cache, where it would be taken for the instance.
        qDebug() << "Download error:" << "the answer is not a DICOM file (" << download->size << "bytes) for"
                 << instanceId;
    } else if (!ovt::commitSaveFile(download->file)) {
        qDebug() << "Failed to write file:" << path << download->file.errorString();
    } else {
        saved = true;
    }
    if (saved)
        qDebug() << "Saved:" << path;
    else
        download->discard();
    removePendingReply();
    emit instanceReady(path, saved);
}

// Filters

void DicomManager::applyFilters()
{
    m_model->applyFilters(m_patientModel->selectedKeys(), m_usOnly, m_studyDateFrom, m_studyDateTo, m_searchText);
}

void DicomManager::clearFilters()
{
    m_patientModel->deselectAllPatients();
    const bool usOnlyChanges = m_usOnly;
    const bool fromChanges = m_studyDateFrom != 0;
    const bool toChanges = m_studyDateTo != 0;
    const bool textChanges = !m_searchText.isEmpty();
    m_usOnly = false;
    m_studyDateFrom = 0;
    m_studyDateTo = 0;
    m_searchText.clear();
    applyFilters();
    if (usOnlyChanges)
        emit usOnlyChanged();
    if (fromChanges)
        emit studyDateFromChanged();
    if (toChanges)
        emit studyDateToChanged();
    if (textChanges)
        emit searchTextChanged();
}

void DicomManager::selectPatient(const QString& key)
{
    m_patientModel->selectPatient(key);
    applyFilters();
}

void DicomManager::deselectPatient(const QString& key)
{
    m_patientModel->deselectPatient(key);
    applyFilters();
}

void DicomManager::addPendingReply()
{
    if (++m_pendingReplies == 1)
        emit hasPendingRepliesChanged();
}

void DicomManager::removePendingReply()
{
    if (m_pendingReplies > 0 && --m_pendingReplies == 0)
        emit hasPendingRepliesChanged();
}
