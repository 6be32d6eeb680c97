/*
 * Joins the stored server settings, the requests to the server and the two models behind the
 * browsing view. The setters keep the address, credentials and filters; createRequest() builds
 * each request from the settings and from m_scheme. connectToServer() and the timed check settle
 * m_scheme, which then serves the listing and the downloads. Each reply comes back to a handler
 * together with its DicomReplyReader. m_loading keeps connecting and listing apart, and the count
 * of pending replies holds the timed check back while a listing or a download runs.
 */
#include "dicomserver/dicommanager.h"

#include "archive/ovt_storage.h"
#include "dicomserver/dicomcache.h"
#include "dicomserver/dicomlisting.h"
#include "dicomserver/dicomreplyreader.h"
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

namespace {

const QString systemPath = QStringLiteral("/system");

// 0 when no status arrived, so a failed connection matches neither 200 nor 401 and counts as no
// success in Download::take().
int httpStatus(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

// A download on its way: its bytes go into a file beside the instance's place as they come (never the
// body of an error answer), renamed into place only once the answer is whole and a DICOM file.
struct DicomManager::Download
{
    explicit Download(const QString& path_) : path(path_), file(path_) {}

    // False when the chunk cannot be written (file.errorString() says why).
    bool take(const QNetworkReply* reply, const QByteArray& chunk)
    {
        const int status = httpStatus(reply);
        // Taken but not written. False would show up as Cut::NotTaken and be reported as a file
        // that cannot be written instead of the server's error.
        if (status < 200 || status > 299)
            return true;
        // Opened by the first chunk of a good answer, so a download that fails earlier leaves no
        // temporary file.
        if (!file.isOpen() && !file.open(QIODevice::WriteOnly))
            return false;
        // Chunks of any size fill it: 100 bytes, then 500, give 100 + 32 = 132, and later chunks
        // add nothing.
        if (head.size() < 132)
            head += chunk.left(132 - head.size());
        size += chunk.size();
        return file.write(chunk) == chunk.size();
    }

    // What was written goes: nothing is left beside the place.
    void discard()
    {
        // Not open when no good chunk came, and there is nothing to remove then. Otherwise
        // cancelWriting() makes the commit() after it drop the temporary file instead of renaming
        // it.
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

DicomManager::DicomManager(QObject* parent, std::shared_ptr<CredentialStore> store)
    : QObject(parent),
      m_checkTimer(new QTimer(this)),
      m_model(new DicomInstanceModel(this)),
      m_patientModel(new DicomPatientModel(this)),
      m_config(std::make_unique<DicomServerConfig>(std::move(store)))
{
    // Only prepared here; setCheckConnection() starts it.
    m_checkTimer->setInterval(checkIntervalMs);
    connect(m_checkTimer, &QTimer::timeout, this, &DicomManager::checkConnectionStatus);
    refresh();
}

DicomManager::~DicomManager()
{
    // Replies still on the wire end here without reaching a handler: no signal, no file.
    m_checkTimer->stop();
    // Before the replies below: its own end without a signal.
    delete m_listing;
    m_listing = nullptr;
    const QList<QNetworkReply*> replies =
        m_network ? m_network->findChildren<QNetworkReply*>() : QList<QNetworkReply*>();
    for (QNetworkReply* reply : replies) {
        // abort() emits finished() at once, and a handler would then signal out of the destructor.
        // A download's unfinished file goes with its QSaveFile, which discards what was not
        // committed.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
    }
}

// Made at the first request: the network stack is not needed before the server is used.
QNetworkAccessManager* DicomManager::network()
{
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        // Also clears away replies whose handlers were disconnected before they could call
        // deleteLater().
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
    // The first check comes one interval later, not at once.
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
    // Re-sorts the rows by itself, so applyFilters() is not needed here.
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
    // Dates are yyyymmdd numbers as in the model, 20240131 for instance; 0 is what clearFilters()
    // sets for no limit.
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
    // Narrows the list of patients only; the instances follow the selected patients, not this
    // text.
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
    // Through the setters, so that only values that differ are signalled, and a new address also
    // gets its scheme.
    setIpAddress(values.address);
    setPort(values.port);
    setUsername(values.username);
    setPassword(values.password);
    setHasConfiguration(!m_ipAddress.isEmpty());
}

void DicomManager::save()
{
    // Kept aside because refresh() overwrites m_password with what the store returns. If that is
    // empty after "abc" was typed, passwordKept turns false.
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
    // Takes back a notice left by an earlier save().
    setPasswordKept(true);
}

// Requests

DicomManager::Attempt DicomManager::chooseScheme()
{
    // Starts over from what the address says, which also drops an http learned by a retry. The
    // address goes into the Attempt so that a late reply can be matched with the address it was
    // sent to.
    const dicomserveraddress::SchemeChoice choice = dicomserveraddress::chooseScheme(m_ipAddress);
    m_scheme = choice.scheme;
    m_schemeExplicit = choice.explicitScheme;
    return {m_ipAddress, !choice.explicitScheme};
}

QNetworkRequest DicomManager::createRequest(const QString& path)
{
    // An unusable address gives an invalid URL; callers test isValid() before they send. The
    // scheme is read at this moment, so chooseScheme() or a retry must have set it before.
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

QNetworkReply* DicomManager::sendSystemCheck(const QNetworkRequest& request, std::shared_ptr<DicomReplyReader>* reader)
{
    QNetworkRequest timed = request;
    timed.setTransferTimeout(m_limits.systemTimeoutMs);
    QNetworkReply* reply = network()->get(timed);
    // Only the status counts: the body is dropped as it comes.
    *reader = DicomReplyReader::attach(
        reply, this, {m_limits.maxSystemAnswerBytes, m_limits.systemTimeoutMs, m_limits.systemDeadlineMs, 0});
    return reply;
}

bool DicomManager::mayRetryOverHttp(const Attempt& attempt, QNetworkReply* reply, const DicomReplyReader& reader,
                                    bool quiet, bool* credentialsKept)
{
    // Only an address without a written scheme, tried over https and left without a whole answer,
    // may go on to http. If the address was changed meanwhile, the reply says nothing about the
    // new one.
    if (!attempt.implicitScheme || m_scheme != QLatin1String("https") || DicomReplyReader::cameWhole(reply)
        || attempt.address != m_ipAddress)
        return false;
    // The timed check meets the same outcome at each interval, so it logs once for an address;
    // connectToServer() logs each time.
    const bool log = !quiet || m_checkRetryLoggedFor != attempt.address;
    if (quiet)
        m_checkRetryLoggedFor = attempt.address;
    // A refused certificate shows that something does answer over https, so a lack of https is not
    // the cause.
    if (DicomReplyReader::certificateRefused(reply)) {
        if (log)
            qDebug() << "DICOM server: its certificate was refused, plain http is not tried:" << reply->errorString();
        return false;
    }
    if (!m_username.isEmpty() && !m_password.isEmpty()) {
        if (log)
            qDebug() << "DICOM server: no answer over https (" << reader.failure()
                     << "); plain http is not tried, since it would send the credentials unencrypted (a server "
                        "without https is reached by writing \"http://\" before the address, and then without "
                        "credentials, which go over https only)";
        // Lets failConnection() add advice to its text; the timed check passes no pointer.
        if (credentialsKept)
            *credentialsKept = true;
        return false;
    }
    if (log)
        qDebug() << "DICOM server: no answer over https (" << reader.failure()
                 << "); trying plain http, without credentials";
    return true;
}

void DicomManager::connectToServer()
{
    // m_loading is also set during a listing, so a connect in the middle of one is ignored.
    if (m_loading)
        return;
    setConnected(false);
    setLoading(true);
    setConnectionError(QString());
    const Attempt attempt = chooseScheme();
    const QNetworkRequest request = createRequest(systemPath);
    if (!request.url().isValid()) {
        logUnusableAddress();
        setLoading(false);
        setConnectionError(tr("No connection: the address is not a host name or an IPv4 address."));
        emit connectionFailed();
        return;
    }
    std::shared_ptr<DicomReplyReader> reader;
    QNetworkReply* reply = sendSystemCheck(request, &reader);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, reader, attempt] { handleConnectReply(reply, reader, attempt, false); });
}

void DicomManager::handleConnectReply(QNetworkReply* reply, const std::shared_ptr<DicomReplyReader>& reader,
                                      const Attempt& attempt, bool isRetry)
{
    reply->deleteLater();
    reader->take();
    // A 200 whose answer was then cut off or timed out is no answer either.
    if (httpStatus(reply) == 200 && DicomReplyReader::cameWhole(reply)) {
        // Before the signals: a slot on connectionSuccessful that calls fetchInstances() would be
        // turned away while m_loading is set.
        setLoading(false);
        setConnected(true);
        emit connectionSuccessful();
        return;
    }
    bool credentialsKept = false;
    if (!isRetry && mayRetryOverHttp(attempt, reply, *reader, false, &credentialsKept)) {
        // Stays after a success, so the listing and the downloads use http as well, until
        // chooseScheme() runs again. For "pacs" without scheme or credentials: https fails, http
        // answers 200, and /tools/find goes over http.
        m_scheme = QStringLiteral("http");
        std::shared_ptr<DicomReplyReader> retryReader;
        QNetworkReply* retry = sendSystemCheck(createRequest(systemPath), &retryReader);
        connect(retry, &QNetworkReply::finished, this,
                [this, retry, retryReader, attempt] { handleConnectReply(retry, retryReader, attempt, true); });
        return;
    }
    failConnection(reply, *reader, credentialsKept);
}

void DicomManager::failConnection(QNetworkReply* reply, const DicomReplyReader& reader, bool credentialsKeptHttps)
{
    // Cleared first, so that a slot on one of the signals below may call connectToServer() again.
    setLoading(false);
    const bool credentials = !m_username.isEmpty() && !m_password.isEmpty();
    // Both rules, so that neither leads to a form the other refuses.
    const QString rules = tr("A server without https is reached by writing \"http://\" before the address, and "
                             "then without user name and password: they are sent over https only.");
    QString why;
    // A 401 is an answer: which signal goes out depends on whether a user name and password were
    // set and refused, or are still wanted. These signals precede the error text; connectionFailed
    // comes after it.
    if (httpStatus(reply) == 401) {
        if (credentials) {
            emit authenticationFailed();
            why = tr("Wrong credentials: the server refused the user name and password.");
        } else {
            emit authenticationRequired();
            why = tr("The server asks for a user name and password.");
            if (m_scheme == QLatin1String("http"))
                why += u' ' + rules;
        }
    } else {
        if (reply->error() == QNetworkReply::HostNotFoundError)
            emit hostNotFound();
        qDebug() << "Network error:" << reader.failure();
        why = tr("No connection: %1.").arg(reader.failureInWords());
        if (credentialsKeptHttps)
            why += u' ' + rules;
    }
    setConnectionError(why);
    emit connectionFailed();
}

void DicomManager::checkConnectionStatus()
{
    // A check must not start beside a listing or a download: chooseScheme() below resets m_scheme,
    // and the listing builds its tag requests with it as it goes.
    if (!m_hasConfiguration || !m_checkConnection || m_checkInProgress || m_loading || hasPendingReplies())
        return;
    // finishCheck() clears it; a path that ends without calling it would stop all later checks.
    m_checkInProgress = true;
    const Attempt attempt = chooseScheme();
    const QNetworkRequest request = createRequest(systemPath);
    if (!request.url().isValid()) {
        finishCheck(false, tr("No connection: the address is not a host name or an IPv4 address."));
        return;
    }
    std::shared_ptr<DicomReplyReader> reader;
    QNetworkReply* reply = sendSystemCheck(request, &reader);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, reader, attempt] { handleCheckReply(reply, reader, attempt, false); });
}

void DicomManager::handleCheckReply(QNetworkReply* reply, const std::shared_ptr<DicomReplyReader>& reader,
                                    const Attempt& attempt, bool isRetry)
{
    reply->deleteLater();
    reader->take();
    if (!isRetry && mayRetryOverHttp(attempt, reply, *reader, true)) {
        m_scheme = QStringLiteral("http");
        std::shared_ptr<DicomReplyReader> retryReader;
        QNetworkReply* retry = sendSystemCheck(createRequest(systemPath), &retryReader);
        connect(retry, &QNetworkReply::finished, this,
                [this, retry, retryReader, attempt] { handleCheckReply(retry, retryReader, attempt, true); });
        return;
    }
    // Any status but 200 counts as unreachable, a 401 too; no signal about credentials is sent
    // from here.
    const bool reachable = DicomReplyReader::cameWhole(reply) && httpStatus(reply) == 200;
    finishCheck(reachable, reachable ? QString() : tr("No connection: %1.").arg(reader->failureInWords()));
}

void DicomManager::finishCheck(bool reachable, const QString& why)
{
    m_checkInProgress = false;
    // Read before setConnected() overwrites it: with the server down for three checks in a row,
    // connectionLost goes out once, and the error text is already set by then.
    const bool was = m_connected;
    setConnected(reachable);
    setConnectionError(why);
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
    setListingError(QString());
    // Built only to test the address; the listing makes its own requests.
    if (!createRequest(QStringLiteral("/tools/find")).url().isValid()) {
        logUnusableAddress();
        qDebug() << "fetchAllInstancesFast error:" << "no usable server address";
        setListingError(tr("The server address is not a host name or an IPv4 address."));
        setLoading(false);
        return;
    }
    // Gets a function, not finished requests: each is built when it is sent, with the scheme and
    // credentials of that moment.
    m_listing = new DicomListing(
        network(), [this](const QString& path) { return createRequest(path); }, m_limits,
        storage::dicomDir().absolutePath(), this);
    connect(m_listing, &DicomListing::finished, this, &DicomManager::takeListing);
    // The whole listing counts as one pending reply, however many requests it sends.
    addPendingReply();
    m_listing->start();
}

void DicomManager::takeListing()
{
    DicomListing* done = std::exchange(m_listing, nullptr);
    // Deleted once its signal has returned.
    done->deleteLater();
    if (done->failed()) {
        qDebug() << "fetchAllInstancesFast error:" << done->failure();
        setListingError(tr("The server's instances could not be listed: %1.").arg(done->failureInWords()));
    } else {
        dicomfind::Lists lists = done->takeLists();
        qDebug() << "DICOM server: listed" << lists.instances.size() << "instances with" << done->requests()
                 << "requests";
        // Patients first: applyFilters() below reads the selected keys from their model.
        for (const dicomfind::Lists::Patient& patient : std::as_const(lists.patients))
            m_patientModel->addPatient(patient.name.firstName, patient.name.lastName, patient.id, patient.key);
        m_patientModel->applyFilter();
        m_model->addInstances(std::move(lists.instances));
        applyFilters();
    }
    removePendingReply();
    // Last, so that a listener to loadingChanged finds the lists filled and may start the next
    // fetch.
    setLoading(false);
}

// Downloads

void DicomManager::failDownload(const QString& path, const QString& why)
{
    // Set before the signal, so a slot told of the failure can read why. The same text twice in a
    // row is not signalled again, but instanceReady is emitted for each failure.
    setDownloadError(why);
    emit instanceReady(path, false);
}

void DicomManager::downloadFile(int index)
{
    if (index < 0 || index >= m_model->rowCount())
        return;
    const DicomInstanceModel::Instance instance = m_model->instanceAt(index);
    if (instance.fileUrl.isEmpty()) {
        failDownload(QString(), tr("the server gave no usable study and SOP instance UIDs for this instance"));
        return;
    }
    const QString path = QUrl(instance.fileUrl).toLocalFile();
    // A download gives a file this name only when it is whole and checked, so its presence is
    // enough and nothing is asked of the server.
    if (QFileInfo(path).isFile()) {
        qDebug() << "File already exists, reuse:" << path;
        emit instanceReady(path, true);
        return;
    }
    // QSaveFile does not create folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // No signal here: the download on its way reports for this instance. Two at once would write
    // to the same place.
    if (m_downloading.contains(instance.instanceId)) {
        qDebug() << "Already downloading:" << instance.instanceId;
        return;
    }
    const QString segment = dicomserveraddress::pathSegment(instance.instanceId);
    // An empty segment gives a request without URL, so both causes meet in the isValid() test; the
    // branch inside tells them apart.
    const QNetworkRequest request =
        segment.isEmpty() ? QNetworkRequest() : createRequest(QStringLiteral("/instances/") + segment + QLatin1String("/file"));
    if (!request.url().isValid()) {
        if (segment.isEmpty()) {
            qDebug() << "Download error:" << "the server gave no usable instance ID:" << instance.instanceId;
            failDownload(path, tr("the server gave no usable identifier for this instance"));
        } else {
            logUnusableAddress();
            failDownload(path, tr("the server address is not a host name or an IPv4 address"));
        }
        return;
    }
    // Only now, with every early return behind: an ID left in the set would block later downloads
    // of that instance.
    m_downloading.insert(instance.instanceId);
    QNetworkRequest timed = request;
    timed.setTransferTimeout(m_limits.downloadTimeoutMs);
    QNetworkReply* reply = network()->get(timed);
    addPendingReply();
    // Written as it comes: an instance of a long loop is never held in memory whole.
    auto download = std::make_shared<Download>(path);
    const auto reader = DicomReplyReader::attach(
        reply, this,
        {m_limits.maxDownloadBytes, m_limits.downloadTimeoutMs, m_limits.downloadDeadlineMs,
         m_limits.downloadFloorBytesPerSecond},
        [download, reply](const QByteArray& chunk) { return download->take(reply, chunk); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, reader, download, id = instance.instanceId] {
        handleDownloadReply(reply, reader, download, id);
    });
}

void DicomManager::handleDownloadReply(QNetworkReply* reply, const std::shared_ptr<DicomReplyReader>& reader,
                                       const std::shared_ptr<Download>& download, const QString& instanceId)
{
    reply->deleteLater();
    reader->take();
    // Before any signal, so a slot on instanceReady may ask for the same instance again.
    m_downloading.remove(instanceId);
    const QString& path = download->path;
    QString why;
    // Tested first, so that a chunk our own file refused is not reported as a network error. Each
    // later test runs only if those before it found nothing wrong, so the file is renamed into
    // place by the last one alone.
    if (DicomReplyReader::cutOf(reply) == DicomReplyReader::Cut::NotTaken) {
        qDebug() << "Failed to write file:" << path << download->file.errorString();
        why = tr("the file could not be written into the DICOM cache folder (%1)").arg(download->file.errorString());
    } else if (!DicomReplyReader::cameWhole(reply)) {
        qDebug() << "Download error:" << reader->failure();
        why = reader->failureInWords();
    } else if (!dicomcache::isDicomFile(download->head)) {
        // A server's error page must not land in the cache, where it would be taken for the instance.
        qDebug() << "Download error:" << "the answer is not a DICOM file (" << download->size << "bytes) for"
                 << instanceId;
        why = tr("the server's answer is not a DICOM file");
    } else if (!ovt::commitSaveFile(download->file)) {
        qDebug() << "Failed to write file:" << path << download->file.errorString();
        why = tr("the file could not be written into the DICOM cache folder (%1)").arg(download->file.errorString());
    }
    if (why.isEmpty())
        qDebug() << "Saved:" << path;
    else
        download->discard();
    // Before instanceReady, so that its slots see the count without this download.
    removePendingReply();
    if (why.isEmpty())
        emit instanceReady(path, true);
    else
        failDownload(path, why);
}

// Filters

void DicomManager::applyFilters()
{
    // Patient selection, modality, dates and text go in together: the model gets the full set,
    // whichever of them changed.
    m_model->applyFilters(m_patientModel->selectedKeys(), m_usOnly, m_studyDateFrom, m_studyDateTo, m_searchText);
}

void DicomManager::clearFilters()
{
    m_patientModel->deselectAllPatients();
    // The setters would apply the filters once for each change. Here all values are cleared first,
    // the filters are applied once, and then only what differed is signalled: with usOnly and a
    // start date set, two signals. Sort order and the patient list's text stay.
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
    // Signals only when the count leaves or reaches 0: three overlapping downloads go 1, 2, 3, 2,
    // 1, 0 and signal twice.
    if (++m_pendingReplies == 1)
        emit hasPendingRepliesChanged();
}

void DicomManager::removePendingReply()
{
    if (m_pendingReplies > 0 && --m_pendingReplies == 0)
        emit hasPendingRepliesChanged();
}

void DicomManager::setConnectionError(const QString& text)
{
    if (text == m_connectionError)
        return;
    m_connectionError = text;
    emit connectionErrorChanged();
}

void DicomManager::setListingError(const QString& text)
{
    if (text == m_listingError)
        return;
    m_listingError = text;
    emit listingErrorChanged();
}

void DicomManager::setDownloadError(const QString& text)
{
    if (text == m_downloadError)
        return;
    m_downloadError = text;
    emit downloadErrorChanged();
}
