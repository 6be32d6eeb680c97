#pragma once

#include "ovt_common_global.h"
#include "solver/solversetup.h"

#include <QAbstractSocket>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QSslSocket>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>

class VOZIdidezServer;
namespace solverwire {
struct Wait;
}

// The client of the central-pressure service (QML context property "vozIdidez"). It owns the service's
// process (`VOZIdidezServer`) and builds the link when that reports the service ready: TLS on 127.0.0.1
// with both sides' certificates checked (solvertls), the handshake, then the version request that fills
// the label texts. Requests are one exchange each (solverwire); the diameter calculation sends the
// popup's input as indented JSON and hands the reply back as a variant map, optionally saving request
// and reply as "_<stamp>_in.json" and "_<stamp>_out.json", and the last reply is exported as the
// results CSV (SolverResultsCsv).
//
// GUI thread only, with blocking waits: the user interface waits with every connection and request,
// each exchange at most three reply waits in all (solverwire::replyWait), however the service trickles.
// A link that fails a wait or receives bytes that do not fit is aborted, never left half in step, and
// the state becomes Failed; so does the link of a service whose process ended unasked, or whose link
// was found down at a request. The service is reached again only after it is reported ready again (a
// start after Failed begins a new process).
class OVT_COMMON_EXPORT VOZIdidezClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString dateOfManufacture READ dateOfManufacture WRITE setDateOfManufacture NOTIFY dateOfManufactureChanged)
    Q_PROPERTY(QString manufacturer READ manufacturer WRITE setManufacturer NOTIFY manufacturerChanged)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY notesChanged)
    Q_PROPERTY(QString revision READ revision WRITE setRevision NOTIFY revisionChanged)
    Q_PROPERTY(QString serialNumber READ serialNumber WRITE setSerialNumber NOTIFY serialNumberChanged)
    Q_PROPERTY(QString useByDate READ useByDate WRITE setUseByDate NOTIFY useByDateChanged)
    Q_PROPERTY(QString eIFU READ eIFU WRITE setEIFU NOTIFY eIFUChanged)
    Q_PROPERTY(QString studyDocumentData READ studyDocumentData WRITE setStudyDocumentData NOTIFY studyDocumentDataChanged)
    Q_PROPERTY(ServerState state READ state NOTIFY stateChanged)

public:
    enum class ServerState
    {
        Idle = 0,       // no service process known to be running
        Starting = 1,   // the process is being started
        Connecting = 2, // TLS and handshake under way
        Running = 3,    // handshake accepted: requests may be sent
        Failed = 4,     // the start, the poll, TLS, the handshake or the link failed
    };
    Q_ENUM(ServerState)

    // The installation (SolverSetup::installed()).
    explicit VOZIdidezClient(QObject* parent = nullptr);
    explicit VOZIdidezClient(SolverSetup setup, QObject* parent = nullptr);
    ~VOZIdidezClient() override;

    QString dateOfManufacture() const { return m_dateOfManufacture; }
    QString manufacturer() const { return m_manufacturer; }
    QString notes() const { return m_notes; }
    QString revision() const { return m_revision; }
    QString serialNumber() const { return m_serialNumber; }
    QString useByDate() const { return m_useByDate; }
    QString eIFU() const { return m_eIFU; }
    QString studyDocumentData() const { return m_studyDocumentData; }
    ServerState state() const { return m_state; }

    void setDateOfManufacture(const QString& value);
    void setManufacturer(const QString& value);
    void setNotes(const QString& value);
    void setRevision(const QString& value);
    void setSerialNumber(const QString& value);
    void setUseByDate(const QString& value);
    void setEIFU(const QString& value);
    void setStudyDocumentData(const QString& value);

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

    // Now as "yyMMddhhmmsszzz", local time.
    Q_INVOKABLE QString getCurrentTimestamp() const;
    // The reply to the diameter calculation of `jsonVariant` (a script object or a map), as a map; an
    // invalid variant on any failure.
    Q_INVOKABLE QVariant calculateDiameterResults(const QVariant& jsonVariant);
    // The same, with the request and the reply saved in the local folder `fileUrl`.
    Q_INVOKABLE QVariant calculateAndSaveDiameterResults(const QVariant& jsonVariant, const QUrl& fileUrl);
    // The results CSV of the last reply in the local file `fileUrl`; true when written whole.
    Q_INVOKABLE bool exportResults(const QUrl& fileUrl);

    // True only when this call completed the handshake and the version request.
    bool connectToServer();
    bool isConnected() const;
    int getResponseError() const { return m_responseError; }
    QAbstractSocket::SocketError getConnectionError() const
    {
        return m_socket ? m_socket->error() : QAbstractSocket::UnknownSocketError;
    }
    void disconnect();

    VOZIdidezServer* server() const { return m_server; }
    QJsonDocument lastResult() const { return m_lastResult; }

    static void setupStream(QDataStream& stream);
    static void sendData(QSslSocket& socket, qint8 code, const QByteArray& payload);
    static bool readResponseHeader(QSslSocket& socket, qint8 code, int& status, int waitMs = 30000);
    static QByteArray readData(QSslSocket& socket, int waitMs = 30000);
    static QString errorCodeToString(int status);
    static QString errorMessage(int status);

    // The parts of the results CSV from the last reply, the document data and the label texts.
    QString exportGetHeader(char sep) const;
    QString exportGetHeaderData(const QString& padLine, char sep) const;
    QString exportGetDocument(const QString& padLine, char sep) const;
    QString exportGetDocumentData(const QString& padLine, char sep) const;
    QString exportGetFooter(const QString& padLine) const;

signals:
    void dateOfManufactureChanged();
    void manufacturerChanged();
    void notesChanged();
    void revisionChanged();
    void serialNumberChanged();
    void useByDateChanged();
    void eIFUChanged();
    void studyDocumentDataChanged();
    void stateChanged();
    void filesSaved();

private:
    void setState(ServerState state);
    // One request and its reply; a null document on any failure.
    QJsonDocument calculate(qint8 code, const QByteArray& payload);
    QJsonDocument getVersionJson();
    // Keeps a calculation's reply as the last result; false (logged) when it carries nothing.
    bool takeReply(const QJsonDocument& reply);
    void setVozIdidezVersion(const QJsonObject& object);
    // Up to the encryption wait for TLS to be set up; false as soon as it failed.
    bool waitForEncryption(QString& reason);
    // A link that lost step is aborted and the state tells it.
    void dropLink();
    // Whether a request can go out; a link found down (the service closed it) is told and makes the
    // state Failed.
    bool linkUp();
    // Closes the link in order, waiting for the close.
    void closeLink();
    QByteArray readDataForResponse(qint8 code, int& status, const solverwire::Wait& wait);
    void setText(QString& member, const QString& value, void (VOZIdidezClient::*changed)());

    SolverSetup m_setup;
    // Made with the first connection: a TLS socket loads and sets up the TLS library, which a run that
    // never reaches the service does without.
    std::unique_ptr<QSslSocket> m_socket;
    int m_responseError = 0;
    VOZIdidezServer* m_server = nullptr;
    QJsonDocument m_lastResult;
    QString m_dateOfManufacture;
    QString m_manufacturer;
    QString m_notes;
    QString m_revision;
    QString m_serialNumber;
    QString m_useByDate;
    QString m_eIFU;
    QString m_studyDocumentData;
    ServerState m_state = ServerState::Idle;
};
