#pragma once

#include "dicomserver/dicominstancemodel.h"
#include "dicomserver/dicompatientmodel.h"
#include "dicomserver/dicomserverlimits.h"
#include "ovt_common_global.h"

#include <QNetworkRequest>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class CredentialStore;
class DicomListing;
class DicomReplyReader;
class DicomServerConfig;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The client of the DICOM server reached over its REST interface: the one server configuration, the
// connection check, the instance query that fills the instance and patient lists, and downloads into the
// DICOM cache folder. Published to QML as "dicomManager". GUI thread only; no signal comes after the
// manager is destroyed. Every request has a time-out, an overall deadline and a bound on its answer
// (Limits); the instance query (DicomListing) is read on a pool thread, so that the lists of a large
// archive do not stop the GUI, and completed for a server that ignores "RequestedTags". What failed is
// told in the operator's words: connectionError, listingError, downloadError.
//
// Plain http is used only for an address written with "http://", or, for an address without a scheme
// whose https attempt failed without a refused certificate, when no credentials are set (logged).
// Credentials go over plain http only to an address written with "http://".
class OVT_COMMON_EXPORT DicomManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ipAddress READ ipAddress WRITE setIpAddress NOTIFY ipAddressChanged)
    Q_PROPERTY(int port READ port WRITE setPort NOTIFY portChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool connected READ connected WRITE setConnected NOTIFY connectedChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasConfiguration READ hasConfiguration NOTIFY hasConfigurationChanged)
    Q_PROPERTY(bool passwordKept READ passwordKept NOTIFY passwordKeptChanged)
    Q_PROPERTY(bool checkConnection READ checkConnection WRITE setCheckConnection NOTIFY checkConnectionChanged)
    Q_PROPERTY(bool hasPendingReplies READ hasPendingReplies NOTIFY hasPendingRepliesChanged)
    Q_PROPERTY(QString connectionError READ connectionError NOTIFY connectionErrorChanged)
    Q_PROPERTY(QString listingError READ listingError NOTIFY listingErrorChanged)
    Q_PROPERTY(QString downloadError READ downloadError NOTIFY downloadErrorChanged)
    Q_PROPERTY(bool sortAscending READ sortAscending WRITE setSortAscending NOTIFY sortAscendingChanged)
    Q_PROPERTY(bool usOnly READ usOnly WRITE setUsOnly NOTIFY usOnlyChanged)
    Q_PROPERTY(int studyDateFrom READ studyDateFrom WRITE setStudyDateFrom NOTIFY studyDateFromChanged)
    Q_PROPERTY(int studyDateTo READ studyDateTo WRITE setStudyDateTo NOTIFY studyDateToChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString patientFilter READ patientFilter WRITE setPatientFilter NOTIFY patientFilterChanged)
    Q_PROPERTY(DicomInstanceModel* model READ model CONSTANT)
    Q_PROPERTY(DicomPatientModel* patientModel READ patientModel CONSTANT)

public:
    // `store` keeps the password (the desktop's credential store when none is given). The archive is
    // open: the stored configuration is read at once.
    explicit DicomManager(QObject* parent = nullptr, std::shared_ptr<CredentialStore> store = {});
    ~DicomManager() override;

    static constexpr int checkIntervalMs = 3000;

    // How long requests may take and how much their answers may bring.
    using Limits = DicomServerLimits;
    Limits limits() const { return m_limits; }
    void setLimits(const Limits& limits) { m_limits = limits; }

    QString ipAddress() const { return m_ipAddress; }
    void setIpAddress(const QString& address);
    int port() const { return m_port; }
    void setPort(int port);
    QString username() const { return m_username; }
    void setUsername(const QString& username);
    QString password() const { return m_password; }
    void setPassword(const QString& password);
    bool connected() const { return m_connected; }
    void setConnected(bool connected);
    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    bool hasConfiguration() const { return m_hasConfiguration; }
    void setHasConfiguration(bool hasConfiguration);
    // False after a save whose password the credential store does not give back (it refused to keep
    // it, or to drop the earlier one), until the next save or delete.
    bool passwordKept() const { return m_passwordKept; }
    bool checkConnection() const { return m_checkConnection; }
    void setCheckConnection(bool check);
    bool hasPendingReplies() const { return m_pendingReplies > 0; }
    // Why the last connection attempt or periodic check failed (with what the operator can do about
    // it); empty since one succeeded.
    QString connectionError() const { return m_connectionError; }
    // Why the last instance query failed; empty since one succeeded.
    QString listingError() const { return m_listingError; }
    // Why the last download that failed failed, set before its instanceReady.
    QString downloadError() const { return m_downloadError; }
    bool sortAscending() const { return m_sortAscending; }
    void setSortAscending(bool ascending);
    bool usOnly() const { return m_usOnly; }
    void setUsOnly(bool usOnly);
    int studyDateFrom() const { return m_studyDateFrom; }
    void setStudyDateFrom(int date);
    int studyDateTo() const { return m_studyDateTo; }
    void setStudyDateTo(int date);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    QString patientFilter() const { return m_patientFilter; }
    void setPatientFilter(const QString& text);
    DicomInstanceModel* model() const { return m_model; }
    DicomPatientModel* patientModel() const { return m_patientModel; }

    // The scheme requests go out with now: "https" or "http".
    QString currentScheme() const { return m_scheme; }
    // A periodic check waits for its answer.
    bool checkInProgress() const { return m_checkInProgress; }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void save();
    Q_INVOKABLE void deleteConfiguration();
    Q_INVOKABLE void connectToServer();
    Q_INVOKABLE void fetchInstances();
    Q_INVOKABLE void downloadFile(int index);
    Q_INVOKABLE void clearFilters();
    Q_INVOKABLE void selectPatient(const QString& key);
    Q_INVOKABLE void deselectPatient(const QString& key);

signals:
    void ipAddressChanged();
    void portChanged();
    void usernameChanged();
    void passwordChanged();
    void connectedChanged();
    void loadingChanged();
    void hasConfigurationChanged();
    void passwordKeptChanged();
    void checkConnectionChanged();
    void hasPendingRepliesChanged();
    void connectionErrorChanged();
    void listingErrorChanged();
    void downloadErrorChanged();
    void sortAscendingChanged();
    void usOnlyChanged();
    void studyDateFromChanged();
    void studyDateToChanged();
    void searchTextChanged();
    void patientFilterChanged();

    void authenticationRequired();
    void connectionSuccessful();
    void connectionFailed();
    void authenticationSuccessful();
    void authenticationFailed();
    void hostNotFound();
    void connectionLost();
    void connectionRestored();
    void instanceReady(const QString& fileUrl, bool ready);

private slots:
    // The request for a path of the server; its URL is invalid when the address is not usable.
    QNetworkRequest createRequest(const QString& path);
    QString instanceFileUrl(const QString& studyInstanceUID, const QString& sopInstanceUID) const;
    void checkConnectionStatus();

private:
    struct Download;

    // How the current scheme was chosen, to decide on the one retry over http.
    struct Attempt
    {
        QString address;
        bool implicitScheme = false;
    };

    Attempt chooseScheme();
    QNetworkReply* sendSystemCheck(const QNetworkRequest& request, std::shared_ptr<DicomReplyReader>* reader);
    // The retry over http of an attempt whose https request failed; false when it may not be made, and
    // then the log says why (`quiet` keeps a refusal or the retry itself from being logged again).
    // `credentialsKept` tells that credentials kept it from being made.
    bool mayRetryOverHttp(const Attempt& attempt, QNetworkReply* reply, const DicomReplyReader& reader, bool quiet,
                          bool* credentialsKept = nullptr);
    void handleConnectReply(QNetworkReply* reply, const std::shared_ptr<DicomReplyReader>& reader,
                            const Attempt& attempt, bool isRetry);
    void failConnection(QNetworkReply* reply, const DicomReplyReader& reader, bool credentialsKeptHttps);
    void handleCheckReply(QNetworkReply* reply, const std::shared_ptr<DicomReplyReader>& reader,
                          const Attempt& attempt, bool isRetry);
    void finishCheck(bool reachable, const QString& why = QString());
    void handleDownloadReply(QNetworkReply* reply, const std::shared_ptr<DicomReplyReader>& reader,
                             const std::shared_ptr<Download>& download, const QString& instanceId);
    void failDownload(const QString& path, const QString& why);
    // The listing ended: both lists filled, or its failure told.
    void takeListing();
    void applyFilters();
    void addPendingReply();
    void removePendingReply();
    void logUnusableAddress();
    void setPasswordKept(bool kept);
    void setConnectionError(const QString& text);
    void setListingError(const QString& text);
    void setDownloadError(const QString& text);
    QNetworkAccessManager* network();

    Limits m_limits;
    QNetworkAccessManager* m_network = nullptr;
    QTimer* m_checkTimer = nullptr;
    DicomInstanceModel* m_model = nullptr;
    DicomPatientModel* m_patientModel = nullptr;
    std::unique_ptr<DicomServerConfig> m_config;

    QString m_ipAddress;
    int m_port = 0;
    QString m_username;
    QString m_password;
    bool m_connected = false;
    bool m_loading = false;
    bool m_hasConfiguration = false;
    bool m_passwordKept = true;
    bool m_checkConnection = false;
    int m_pendingReplies = 0;
    bool m_sortAscending = false;
    bool m_usOnly = false;
    int m_studyDateFrom = 0;
    int m_studyDateTo = 0;
    QString m_searchText;
    QString m_patientFilter;

    QString m_scheme = QStringLiteral("https");
    bool m_schemeExplicit = false;
    bool m_checkInProgress = false;
    // The periodic check tells of its retry over http once per address.
    QString m_checkRetryLoggedFor;
    QSet<QString> m_downloading;
    QString m_connectionError;
    QString m_listingError;
    QString m_downloadError;
    // The instance query under way.
    DicomListing* m_listing = nullptr;
};
