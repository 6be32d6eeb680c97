#include "dicomserver/dicommanager.h"

#include "archive/ovt_storage.h"
#include "dicomserver/dicomcache.h"
#include "dicomserver/dicomfindanswer.h"
#include "dicomserver/dicomserveraddress.h"
#include "dicomserver/dicomserverconfig.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

namespace {

// Set on a reply whose server certificate was refused: such a failure is never answered over plain http.
const char* const certificateRefusedProperty = "ovtCertificateRefused";

const QString systemPath = QStringLiteral("/system");

int httpStatus(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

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

QNetworkReply* DicomManager::sendSystemCheck(const QNetworkRequest& request)
{
    QNetworkReply* reply = network()->get(request);
    connect(reply, &QNetworkReply::sslErrors, reply,
            [reply](const QList<QSslError>&) { reply->setProperty(certificateRefusedProperty, true); });
    return reply;
}

bool DicomManager::mayRetryOverHttp(const Attempt& attempt, QNetworkReply* reply, bool quiet)
{
    if (!attempt.implicitScheme || m_scheme != QLatin1String("https") || reply->error() == QNetworkReply::NoError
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
    if (!m_username.isEmpty() && !m_password.isEmpty()) {
        if (log)
            qDebug() << "DICOM server: no answer over https (" << reply->errorString()
                     << "); plain http is not tried, since it would send the credentials unencrypted (write "
                        "\"http://\" before the address to use plain http)";
        return false;
    }
    if (log)
        qDebug() << "DICOM server: no answer over https (" << reply->errorString()
                 << "); trying plain http, without credentials";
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
    if (httpStatus(reply) == 200) {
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
        qDebug() << "Network error:" << reply->errorString();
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
    finishCheck(reply->error() == QNetworkReply::NoError && httpStatus(reply) == 200);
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
    QNetworkReply* reply = network()->post(request, dicomfind::instanceQueryBody());
    addPendingReply();
    connect(reply, &QNetworkReply::finished, this, [this, reply] { handleFindReply(reply); });
}

void DicomManager::handleFindReply(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "fetchAllInstancesFast error:" << reply->errorString();
        removePendingReply();
        setLoading(false);
        return;
    }
    const QList<dicomfind::FoundInstance> found =
        dicomfind::readAnswer(reply->readAll(), [this](const QString& study, const QString& sop) {
            return instanceFileUrl(study, sop);
        });
    QList<DicomInstanceModel::Instance> instances;
    instances.reserve(found.size());
    for (const dicomfind::FoundInstance& entry : found) {
        m_patientModel->addPatient(entry.name.firstName, entry.name.lastName, entry.instance.patientId,
                                   entry.instance.patientKey);
        instances.append(entry.instance);
    }
    m_patientModel->applyFilter();
    m_model->addInstances(instances);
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
    QNetworkReply* reply = network()->get(request);
    addPendingReply();
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, id = instance.instanceId, path] { handleDownloadReply(reply, id, path); });
}

void DicomManager::handleDownloadReply(QNetworkReply* reply, const QString& instanceId, const QString& path)
{
    reply->deleteLater();
    m_downloading.remove(instanceId);
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "Download error:" << reply->errorString();
        removePendingReply();
        emit instanceReady(path, false);
        return;
    }
    const QByteArray bytes = reply->readAll();
    // A server's error page must not land in the cache, where it would be taken for the instance.
    if (!dicomcache::isDicomFile(bytes)) {
        qDebug() << "Download error:" << "the answer is not a DICOM file (" << bytes.size() << "bytes) for"
                 << instanceId;
        removePendingReply();
        emit instanceReady(path, false);
        return;
    }
    QString error;
    if (!dicomcache::writeWhole(path, bytes, &error)) {
        qDebug() << "Failed to write file:" << path << error;
        removePendingReply();
        emit instanceReady(path, false);
        return;
    }
    qDebug() << "Saved:" << path;
    removePendingReply();
    emit instanceReady(path, true);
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
