/*
 * Turns the service process's signals into a link state, and script calls into request and reply
 * exchanges over one TLS socket. The ready signal runs connectToServer(), which goes through TLS,
 * handshake and version request before the state becomes Running. A calculation then passes
 * linkUp(), calculate() and takeReply() in that order; calculate() uses the socket unchecked, so
 * the link test must come first. takeReply() leaves the reply in m_lastResult, which the CSV
 * methods read together with the label texts and the study data. Failures come back as empty
 * values, with the cause in the state, the response error or the log.
 */
#include "solver/vozididezclient.h"

#include "solver/solverresultscsv.h"
#include "solver/solvertls.h"
#include "solver/solverwire.h"
#include "solver/vozididezserver.h"

#include "services/savefile.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonValue>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QSslError>
#include <QTextStream>
#include <QUrl>

#include <algorithm>

namespace {

const QString serviceHost = QStringLiteral("127.0.0.1");
// The encryption wait is made of short waits, so that a failure of this side is seen between them.
constexpr qint64 encryptionSliceMs = 100;

// The popup's input as the indented JSON text that goes out: a script object is taken as its variant
// first; anything that is not an object is sent as an empty one.
QByteArray requestText(const QVariant& input)
{
    const QVariant plain =
        input.metaType() == QMetaType::fromType<QJSValue>() ? input.value<QJSValue>().toVariant() : input;
    return QJsonDocument(QJsonValue::fromVariant(plain).toObject()).toJson(QJsonDocument::Indented);
}

// A reply that carries nothing counts as none.
bool isEmptyReply(const QJsonDocument& reply)
{
    // A null document also stands for text that did not parse, since fromJson() returns one then.
    // So broken text, "{}" and "[]" all count as empty, while "[0]" does not.
    return reply.isNull() || (reply.isObject() && reply.object().isEmpty()) ||
           (reply.isArray() && reply.array().isEmpty());
}

QString localFolder(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).absoluteFilePath();
}

} // namespace

VOZIdidezClient::VOZIdidezClient(QObject* parent) : VOZIdidezClient(SolverSetup::installed(), parent) {}

// Members are initialised in the order the class declares them, so m_setup must stay declared
// before m_server, whose constructor arguments are read from it. The parameter itself has been
// moved from by then.
VOZIdidezClient::VOZIdidezClient(SolverSetup setup, QObject* parent)
    : QObject(parent)
    , m_setup(std::move(setup))
    , m_server(new VOZIdidezServer(m_setup.program, m_setup.port, this))
{
    // With a fallback in place here, the timestamp and the CSV footer can call the clock without
    // testing it.
    if (!m_setup.clock)
        m_setup.clock = []() { return QDateTime::currentDateTime(); };
    // The slot runs inside the server's emit, so start-up polling returns only after the whole
    // connection attempt. Its bool result is dropped here; the outcome shows in the state.
    connect(m_server, &VOZIdidezServer::vozididezReady, this, &VOZIdidezClient::connectToServer);
    connect(m_server, &VOZIdidezServer::vozididezStarted, this, [this]() { setState(ServerState::Starting); });
    connect(m_server, &VOZIdidezServer::vozididezFailed, this, [this]() { setState(ServerState::Failed); });
    // Emitted for a stop that was asked for. The server object is handed out by server(), so such
    // a stop can arrive without closeLink() having run; the abort covers that case.
    connect(m_server, &VOZIdidezServer::vozididezFinished, this, [this]() {
        if (m_socket)
            m_socket->abort();
        setState(ServerState::Idle);
    });
    // A service that ended unasked is no longer Running: a next request starts it again.
    connect(m_server, &VOZIdidezServer::vozididezEnded, this, [this]() {
        qDebug() << "VOZIdidez is no longer running: the link is down";
        dropLink();
    });
}

VOZIdidezClient::~VOZIdidezClient()
{
    // The process is stopped with the server object; nothing of it reaches this half-gone object.
    QObject::disconnect(m_server, nullptr, this, nullptr);
    // This is the class's own disconnect(), which hides QObject's; that is why signal
    // disconnections in this class are written with the QObject:: prefix.
    disconnect();
    // Deleted explicitly, because as a mere child it would go in ~QObject, after this class's
    // members are already destroyed.
    delete m_server;
}

// Signals only a real change, so setting Running again on a standing link stays silent. The member
// is stored before the emit, so slots that read state() see the new value.
void VOZIdidezClient::setState(ServerState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

// Shared body of the text setters: `changed` is the signal that belongs to `member`. An equal
// value emits nothing, which keeps two properties bound to each other from signalling in circles.
void VOZIdidezClient::setText(QString& member, const QString& value, void (VOZIdidezClient::*changed)())
{
    if (member == value)
        return;
    member = value;
    emit(this->*changed)();
}

void VOZIdidezClient::setDateOfManufacture(const QString& value)
{
    setText(m_dateOfManufacture, value, &VOZIdidezClient::dateOfManufactureChanged);
}

void VOZIdidezClient::setManufacturer(const QString& value)
{
    setText(m_manufacturer, value, &VOZIdidezClient::manufacturerChanged);
}

void VOZIdidezClient::setNotes(const QString& value)
{
    setText(m_notes, value, &VOZIdidezClient::notesChanged);
}

void VOZIdidezClient::setRevision(const QString& value)
{
    setText(m_revision, value, &VOZIdidezClient::revisionChanged);
}

void VOZIdidezClient::setSerialNumber(const QString& value)
{
    setText(m_serialNumber, value, &VOZIdidezClient::serialNumberChanged);
}

void VOZIdidezClient::setUseByDate(const QString& value)
{
    setText(m_useByDate, value, &VOZIdidezClient::useByDateChanged);
}

void VOZIdidezClient::setEIFU(const QString& value)
{
    setText(m_eIFU, value, &VOZIdidezClient::eIFUChanged);
}

void VOZIdidezClient::setStudyDocumentData(const QString& value)
{
    setText(m_studyDocumentData, value, &VOZIdidezClient::studyDocumentDataChanged);
}

// Does nothing while a process exists: the server then emits no signal and the state stays as it
// is, even if the link is down.
void VOZIdidezClient::start()
{
    m_server->startVozIdidez();
}

// The link is closed first, while the service can still take part in an orderly close. The server
// reports the finish even when no process was running, so a stop after Failed leads back to Idle.
void VOZIdidezClient::stop()
{
    disconnect();
    m_server->stopVozIdidez();
}

// Tells only that TLS stands. It is already true during the handshake and the version request,
// before the state reaches Running.
bool VOZIdidezClient::isConnected() const
{
    return m_socket && m_socket->isEncrypted();
}

void VOZIdidezClient::closeLink()
{
    if (!m_socket || m_socket->state() == QAbstractSocket::UnconnectedState)
        return;
    m_socket->disconnectFromHost();
    // The close may already be complete when disconnectFromHost() returns, and waiting on an
    // unconnected socket would report failure. The abort is for a peer that does not finish within
    // the wait.
    if (m_socket->state() != QAbstractSocket::UnconnectedState && !m_socket->waitForDisconnected(m_setup.disconnectWaitMs))
        m_socket->abort();
}

// Leaves the state and the last result alone, so the last reply can still be exported after the
// link is closed.
void VOZIdidezClient::disconnect()
{
    closeLink();
    m_responseError = 0;
}

void VOZIdidezClient::dropLink()
{
    if (m_socket)
        m_socket->abort();
    setState(ServerState::Failed);
}

bool VOZIdidezClient::linkUp()
{
    if (isConnected())
        return true;
    qDebug() << "The VOZIdidez is not running!";
    // Only a link believed to be up turns to Failed. A request made while Idle or Starting is just
    // turned down and does not disturb the start.
    if (m_state == ServerState::Running)
        dropLink();
    return false;
}

bool VOZIdidezClient::waitForEncryption(QString& reason)
{
    // A TLS set-up that fails on this side (a key that does not fit its certificate) sends nothing and
    // leaves the socket waiting for the service: its error, reported inside a wait and overwritten by the
    // wait's own time-out, ends the wait at once.
    bool setupFailed = false;
    // The lambda holds references to `reason` and to a local flag, so the connection must be
    // removed before this method returns.
    const QMetaObject::Connection watch =
        connect(m_socket.get(), &QSslSocket::errorOccurred, this, [&](QAbstractSocket::SocketError error) {
            if (setupFailed)
                return;
            reason = m_socket->errorString();
            // Only these errors end the loop. A time-out of one short wait is reported here as
            // well, but just updates the reason, and waiting goes on until the deadline.
            setupFailed = error == QAbstractSocket::SslInternalError || error == QAbstractSocket::SslInvalidUserDataError ||
                          error == QAbstractSocket::SslHandshakeFailedError;
        });
    const QDeadlineTimer deadline(m_setup.encryptionWaitMs);
    // With 250 ms allowed and no answer, the waits are about 100, 100 and 50 ms. A refused
    // connection leaves the socket unconnected and ends the loop early.
    while (!m_socket->isEncrypted() && !setupFailed) {
        const qint64 left = deadline.remainingTime();
        if (left == 0 || m_socket->state() == QAbstractSocket::UnconnectedState)
            break;
        m_socket->waitForEncrypted(int(std::min<qint64>(left, encryptionSliceMs)));
    }
    QObject::disconnect(watch);
    if (!setupFailed)
        reason = m_socket->errorString();
    return m_socket->isEncrypted();
}

bool VOZIdidezClient::connectToServer()
{
    if (!m_socket)
        m_socket = std::make_unique<QSslSocket>();
    // A standing link is kept and nothing is exchanged; false here means that this call built no
    // link, not that there is none.
    if (m_socket->isEncrypted()) {
        setState(ServerState::Running);
        return false;
    }
    setState(ServerState::Connecting);
    // Whatever an earlier attempt left behind is ended before anything new begins.
    m_socket->abort();

    QSslConfiguration config = m_socket->sslConfiguration();
    if (!solvertls::configure(config, m_setup)) {
        setState(ServerState::Failed);
        return false;
    }
    // The configuration has to be in place before the connection starts, as the TLS handshake
    // works with what is set at that point.
    m_socket->setSslConfiguration(config);
    m_socket->connectToHostEncrypted(serviceHost, m_setup.port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    QString reason;
    if (!waitForEncryption(reason)) {
        QStringList reasons{reason};
        const QList<QSslError> errors = m_socket->sslHandshakeErrors();
        for (const QSslError& error : errors)
            reasons << error.errorString();
        // The socket's error text is often the same as that of the first certificate error, so "A;
        // A; B" is logged as "A; B".
        reasons.removeDuplicates();
        qDebug().noquote() << reasons.join(QStringLiteral("; "));
        // A TLS session that completes later must find no socket to complete on.
        dropLink();
        return false;
    }

    qint8 answer = 0;
    if (!solverwire::send(*m_socket, solverwire::handshake()) ||
        !solverwire::readHandshakeAnswer(*m_socket, answer, solverwire::handshakeWait(m_setup.handshakeWaitMs))) {
        dropLink();
        return false;
    }
    // The service answered in step and said no, so the link is closed in order instead of being
    // aborted as after a failed read.
    if (answer != 0) {
        qDebug().noquote() << QStringLiteral("while checking the protocol version ") + errorMessage(answer);
        closeLink();
        setState(ServerState::Failed);
        return false;
    }

    // Sent while the state is still Connecting, which works because calculate() looks at the
    // socket and not at the state. A refused or unreadable version gives an empty object: the
    // labels keep their texts and, if the link holds, the state still becomes Running.
    setVozIdidezVersion(getVersionJson().object());
    if (!isConnected()) {
        // The version exchange lost the link: nothing can be asked any more.
        setState(ServerState::Failed);
        return false;
    }
    // Set last, so that whoever reacts to Running finds the label texts already filled.
    setState(ServerState::Running);
    return true;
}

void VOZIdidezClient::setupStream(QDataStream& stream)
{
    solverwire::setupStream(stream);
}

void VOZIdidezClient::sendData(QSslSocket& socket, qint8 code, const QByteArray& payload)
{
    solverwire::send(socket, solverwire::request(code, payload));
}

// Refused and Broken both come back as false. Called separately, this and readData() each get a
// wait of their own, whereas calculate() shares one between them.
bool VOZIdidezClient::readResponseHeader(QSslSocket& socket, qint8 code, int& status, int waitMs)
{
    return solverwire::readResponseHeader(socket, code, status, solverwire::replyWait(waitMs)) ==
           solverwire::Header::Accepted;
}

QByteArray VOZIdidezClient::readData(QSslSocket& socket, int waitMs)
{
    return solverwire::readData(socket, solverwire::replyWait(waitMs));
}

QString VOZIdidezClient::errorCodeToString(int status)
{
    return solverwire::errorCodeToString(status);
}

QString VOZIdidezClient::errorMessage(int status)
{
    return solverwire::errorMessage(status);
}

// Data is read only after an accepted header. A refusal stores its status, which stays until
// disconnect() clears it or a later error replaces it; a broken header leaves the stored value
// untouched.
QByteArray VOZIdidezClient::readDataForResponse(qint8 code, int& status, const solverwire::Wait& wait)
{
    switch (solverwire::readResponseHeader(*m_socket, code, status, wait)) {
    case solverwire::Header::Accepted:
        return solverwire::readData(*m_socket, wait);
    case solverwire::Header::Refused:
        m_responseError = status;
        return {};
    case solverwire::Header::Broken:
        break;
    }
    return {};
}

// Needs an existing, encrypted socket: the calculation methods ensure it with linkUp(),
// connectToServer() by having just built the link.
QJsonDocument VOZIdidezClient::calculate(qint8 code, const QByteArray& payload)
{
    if (m_socket->bytesAvailable() > 0) {
        // Nothing is due before a request: bytes now are out of step with any answer.
        qDebug().noquote() << "VOZIdidez sent data nobody asked for:" << m_socket->bytesAvailable() << "bytes";
        dropLink();
        return {};
    }
    // One deadline for the whole exchange, from the request on.
    const solverwire::Wait wait = solverwire::replyWait(m_setup.replyWaitMs);
    if (!solverwire::send(*m_socket, solverwire::request(code, payload))) {
        dropLink();
        return {};
    }
    int status = 0;
    const QByteArray data = readDataForResponse(code, status, wait);
    // Empty data alone does not tell a refusal from a lost link; the socket does. After a refusal
    // with the link intact, the empty data parses to a null document below and the state stays
    // Running.
    if (!isConnected()) {
        dropLink();
        return {};
    }
    if (status == -1) {
        // An algorithm error is no result, whatever data came with it (read to keep the link in step).
        qDebug().noquote() << errorMessage(status);
        m_responseError = status;
        return {};
    }
    return QJsonDocument::fromJson(data);
}

// Bypasses takeReply(), so a version reply never becomes the last result that the exports use.
QJsonDocument VOZIdidezClient::getVersionJson()
{
    const QJsonObject format{{QStringLiteral("format"), QStringLiteral("json")}};
    return calculate(solverwire::versionRequest, QJsonDocument(format).toJson(QJsonDocument::Indented));
}

void VOZIdidezClient::setVozIdidezVersion(const QJsonObject& object)
{
    const struct
    {
        const char* key;
        void (VOZIdidezClient::*set)(const QString&);
    } labels[] = {
        {"Date_of_manufacture", &VOZIdidezClient::setDateOfManufacture},
        {"Manufacturer", &VOZIdidezClient::setManufacturer},
        {"Notes", &VOZIdidezClient::setNotes},
        {"Revision", &VOZIdidezClient::setRevision},
        {"Serial_number", &VOZIdidezClient::setSerialNumber},
        {"Use-by_date", &VOZIdidezClient::setUseByDate},
        {"eIFU", &VOZIdidezClient::setEIFU},
    };
    for (const auto& label : labels) {
        const QLatin1String key(label.key);
        // A missing key keeps the earlier text, while a value that is not a string clears it:
        // {"Revision":"2","Notes":7} sets the revision to "2", empties the notes and leaves the
        // other labels alone.
        if (object.contains(key))
            (this->*label.set)(object.value(key).toString());
    }
}

bool VOZIdidezClient::takeReply(const QJsonDocument& reply)
{
    // Every request replaces the last result; a reply that carries nothing leaves none, so that an
    // export after it has no values.
    m_lastResult = isEmptyReply(reply) ? QJsonDocument() : reply;
    if (m_lastResult.isNull()) {
        qDebug() << "Calculate error:" << m_responseError;
        return false;
    }
    return true;
}

QString VOZIdidezClient::getCurrentTimestamp() const
{
    // Each field is zero-padded and the hour runs to 23, giving 6 × 2 + 3 = 15 digits, so names
    // built from it sort by time within a century.
    return m_setup.clock().toString(QStringLiteral("yyMMddhhmmsszzz"));
}

QVariant VOZIdidezClient::calculateDiameterResults(const QVariant& jsonVariant)
{
    // A request turned down here leaves the previous result in place; only one that reaches
    // takeReply() replaces or clears it.
    if (!linkUp())
        return {};
    if (!takeReply(calculate(solverwire::diameterRequest, requestText(jsonVariant))))
        return {};
    return m_lastResult.toVariant();
}

QVariant VOZIdidezClient::calculateAndSaveDiameterResults(const QVariant& jsonVariant, const QUrl& fileUrl)
{
    if (!linkUp())
        return {};
    if (!fileUrl.isLocalFile()) {
        // An empty or remote address has no folder here; its path would be the working folder.
        qDebug().noquote() << "Failed to save file:" << fileUrl.toDisplayString() << "(not a local folder)";
        return {};
    }
    // Built once, so that the saved file holds the same bytes that are sent.
    const QByteArray request = requestText(jsonVariant);
    const QString folder = localFolder(fileUrl);
    // Taken once and used for both names, so that a request and its reply can be paired even
    // though the calculation takes time.
    const QString stamp = getCurrentTimestamp();

    const QString inPath = folder + QStringLiteral("/_") + stamp + QStringLiteral("_in.json");
    // The request is saved before it is sent. If that fails, nothing is calculated; if the
    // calculation fails later, the "_in" file remains without an "_out" file.
    if (!ovt::writeWholeFile(inPath, request)) {
        qDebug().noquote() << "Failed to save file:" << QDir::toNativeSeparators(inPath);
        return {};
    }
    qDebug().noquote() << "File saved successfully:" << QDir::toNativeSeparators(inPath);

    if (!takeReply(calculate(solverwire::diameterRequest, request)))
        return {};

    const QString outPath = folder + QStringLiteral("/_") + stamp + QStringLiteral("_out.json");
    // A failed write returns an invalid variant although the reply arrived; the reply stays as the
    // last result and can still be exported.
    if (!ovt::writeWholeFile(outPath, m_lastResult.toJson(QJsonDocument::Indented))) {
        qDebug().noquote() << "Failed to save file:" << QDir::toNativeSeparators(outPath);
        return {};
    }
    emit filesSaved();
    qDebug().noquote() << "File saved successfully:" << QDir::toNativeSeparators(outPath);
    return m_lastResult.toVariant();
}

// Like the other part getters, builds a fresh formatter from the current members, so a changed
// label or study text shows in the next call.
QString VOZIdidezClient::exportGetHeader(char sep) const
{
    return SolverResultsCsv(m_lastResult, m_studyDocumentData, m_serialNumber, m_revision).header(sep);
}

QString VOZIdidezClient::exportGetHeaderData(const QString& padLine, char sep) const
{
    return SolverResultsCsv(m_lastResult, m_studyDocumentData, m_serialNumber, m_revision).headerData(padLine, sep);
}

QString VOZIdidezClient::exportGetDocument(const QString& padLine, char sep) const
{
    return SolverResultsCsv(m_lastResult, m_studyDocumentData, m_serialNumber, m_revision).document(padLine, sep);
}

QString VOZIdidezClient::exportGetDocumentData(const QString& padLine, char sep) const
{
    return SolverResultsCsv(m_lastResult, m_studyDocumentData, m_serialNumber, m_revision).documentData(padLine, sep);
}

// Reads the clock on each call, so two footers from the same reply can carry different times.
QString VOZIdidezClient::exportGetFooter(const QString& padLine) const
{
    return SolverResultsCsv(m_lastResult, m_studyDocumentData, m_serialNumber, m_revision)
        .footer(padLine, m_setup.clock());
}

bool VOZIdidezClient::exportResults(const QUrl& fileUrl)
{
    if (!fileUrl.isLocalFile())
        return false;
    const QString path = fileUrl.toLocalFile();
    // QSaveFile writes to a temporary file and replaces the target only on commit. Each early
    // return below therefore leaves an existing file at this path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qDebug().noquote() << "Failed to export file:" << QDir::toNativeSeparators(path) << file.errorString();
        return false;
    }
    const QString text =
        SolverResultsCsv(m_lastResult, m_studyDocumentData, m_serialNumber, m_revision).text(m_setup.clock());
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    stream << text;
    // The text stream buffers, so it has to be flushed before its status means anything and before
    // the file is committed.
    stream.flush();
    // The order matters: after a failed write the commit is not even tried, and the target is not
    // replaced by a partial file.
    if (stream.status() != QTextStream::Ok || !ovt::commitSaveFile(file)) {
        qDebug().noquote() << "Failed to export file:" << QDir::toNativeSeparators(path) << file.errorString();
        return false;
    }
    emit filesSaved();
    return true;
}
