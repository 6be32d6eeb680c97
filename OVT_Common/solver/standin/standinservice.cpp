/*
 * Plays the service's side of the link on the loopback address, with the faults the configuration
 * asks for. Once start listens, an accepted socket passes through the optional delay and the TLS
 * handshake, and its bytes then collect in a session until the protocol handshake or a whole
 * request can be cut out and answered. Answers come from scripted bytes, the version labels or the
 * model. Everything runs on the event loop, and a socket is the context of its own callbacks and
 * timers, so none of them runs after it is deleted.
 */
#include "standinservice.h"

#include "standinmodel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QHostAddress>
#include <QJsonDocument>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

// The link's stream form, written out here on its own rather than shared with the client, so that a
// fault in one is not mirrored by the other.
QByteArray be32(quint32 value)
{
    // Most significant byte first: 300 becomes 00 00 01 2C.
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (24 - 8 * i)) & 0xff);
    return bytes;
}

quint32 readBe32(const QByteArray& bytes, int at)
{
    // The caller makes sure that four bytes exist from `at` on. Without the quint8 cast, a byte of
    // 80 or above could be sign-extended and overwrite the higher bits with ones.
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// Without data the count is left out too, which differs from empty data: reply(3, -5, {}, false)
// is 03 FB, while reply(1, 0) is 01 00 followed by four zero bytes.
QByteArray reply(qint8 code, qint8 status, const QByteArray& data = QByteArray(), bool withData = true)
{
    QByteArray bytes;
    bytes.append(char(code)).append(char(status));
    if (withData)
        bytes.append(be32(quint32(data.size()))).append(data);
    return bytes;
}

// A file that cannot be opened gives empty bytes; start then finds no certificate or a null key in
// them.
QByteArray readAllOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// What one connection has to remember between signals. The handlers connected in beginTls share
// its ownership, so the plain pointers handed to the other methods stay valid while those
// connections exist.
struct StandInService::Session
{
    // Stays 0 until TLS is up; the handler of a closed socket tells the two cases apart by it.
    int number = 0;
    bool handshook = false;
    // Bytes received but not yet used, possibly ending in the middle of a request.
    QByteArray buffer;
    QFile record;
    QByteArray trickled;             // raw reply bytes still to go, one per tick
    QTimer* trickle = nullptr;       // a child of the session's socket
};

StandInService::StandInService(StandInConfig config) : m_config(std::move(config))
{
    // Opening a file does not create its folder, so this comes first. The log is appended to, so a
    // process started again on the same folder adds to the earlier events.
    QDir().mkpath(m_config.recordFolder);
    m_events.setFileName(m_config.recordFolder + QStringLiteral("/events.log"));
    m_events.open(QIODevice::WriteOnly | QIODevice::Append);
}

void StandInService::note(const QString& line)
{
    m_events.write(line.toUtf8() + '\n');
    // Flushed line by line: std::abort need not write out buffered data, and a test may read the
    // log while the service runs.
    m_events.flush();
}

bool StandInService::start(QString& error)
{
    // A plain service needs no certificate files, so their absence is no error then.
    if (!m_config.plain) {
        const QList<QSslCertificate> own = QSslCertificate::fromData(readAllOf(m_config.certificate), QSsl::Pem);
        const QSslKey key(readAllOf(m_config.key), QSsl::Rsa, QSsl::Pem);
        const QList<QSslCertificate> clients = QSslCertificate::fromData(readAllOf(m_config.clientAuthority), QSsl::Pem);
        if (own.isEmpty() || key.isNull() || clients.isEmpty()) {
            error = QStringLiteral("certificate, key or client authority missing");
            return false;
        }
        m_tls = QSslConfiguration::defaultConfiguration();
        m_tls.setLocalCertificate(own.first());
        m_tls.setPrivateKey(key);
        m_tls.setCaCertificates(clients);
        // Set explicitly because a server socket by default only asks for a client's certificate
        // and goes on without one; with VerifyPeer the handshake fails unless it verifies.
        m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    }
    if (!listen(QHostAddress(QHostAddress::LocalHost), m_config.port)) {
        error = errorString();
        return false;
    }
    note(QStringLiteral("listening ") + QString::number(serverPort()));
    // Both delays count from the moment of listening, not from the start of the process.
    if (m_config.exitAfterMs > 0)
        QTimer::singleShot(m_config.exitAfterMs, this, []() { QCoreApplication::exit(0); });
    if (m_config.crashAfterMs > 0)
        QTimer::singleShot(m_config.crashAfterMs, this, []() { std::abort(); });
    return true;
}

void StandInService::incomingConnection(qintptr descriptor)
{
    // The socket is not queued as a pending connection: it is handled here through its signals and
    // deleted once it closes.
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    note(QStringLiteral("connection"));
    if (m_config.plain) {
        // A service without TLS reads the first two bytes of the TLS greeting as the protocol version,
        // refuses it (-3) and closes.
        connect(socket, &QSslSocket::readyRead, socket, [this, socket]() {
            socket->readAll();
            note(QStringLiteral("plain bytes answered"));
            socket->write(QByteArray(1, char(-3)));
            // Closes only after the pending byte has been written, so the client can still receive
            // the -3.
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    if (m_config.tlsDelayMs > 0)
        QTimer::singleShot(m_config.tlsDelayMs, socket, [this, socket]() { beginTls(socket); });
    else
        beginTls(socket);
}

void StandInService::beginTls(QSslSocket* socket)
{
    // No handler for a closed socket is connected during the TLS delay, so a client that left
    // meanwhile is noticed, and its socket deleted, here.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        note(QStringLiteral("closed before tls"));
        socket->deleteLater();
        return;
    }
    auto session = std::make_shared<Session>();
    socket->setSslConfiguration(m_tls);
    connect(socket, &QSslSocket::errorOccurred, socket, [this, socket](QAbstractSocket::SocketError error) {
        // The peer closing is a normal end, which the disconnected handler notes by itself.
        if (error != QAbstractSocket::RemoteHostClosedError)
            note(QStringLiteral("error: ") + socket->errorString());
    });
    // Nothing here ignores the errors, so the handshake fails after this note.
    connect(socket, &QSslSocket::sslErrors, socket, [this](const QList<QSslError>& errors) {
        QStringList texts;
        for (const QSslError& e : errors)
            texts << e.errorString();
        note(QStringLiteral("tls refused: ") + texts.join(QStringLiteral("; ")));
    });
    connect(socket, &QSslSocket::encrypted, socket, [this, socket, session]() {
        // Numbered only once encrypted, so a refused handshake uses up no number and leaves no
        // record file.
        session->number = ++m_sessions;
        session->record.setFileName(m_config.recordFolder + QStringLiteral("/session-") +
                                    QString::number(session->number) + QStringLiteral(".bin"));
        session->record.open(QIODevice::WriteOnly | QIODevice::Truncate);
        note(QStringLiteral("session ") + QString::number(session->number));
        // Takes up data that may have arrived together with the end of the TLS handshake; with
        // nothing to read it does no harm.
        onBytes(socket, session.get());
    });
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, session]() { onBytes(socket, session.get()); });
    connect(socket, &QSslSocket::disconnected, socket, [this, socket, session]() {
        note(session->number ? QStringLiteral("closed ") + QString::number(session->number)
                             : QStringLiteral("closed before tls"));
        socket->deleteLater();
    });
    // Comes last, when the configuration is set and the handlers are connected.
    socket->startServerEncryption();
}

void StandInService::onBytes(QSslSocket* socket, Session* session)
{
    // The record file is opened when encryption is up, so earlier signals must not get past this
    // point.
    if (!socket->isEncrypted())
        return;
    const QByteArray bytes = socket->readAll();
    // Recorded before it is interpreted, so that a request which crashes the process is still
    // found in the file.
    session->record.write(bytes);
    session->record.flush();
    session->buffer += bytes;

    if (!session->handshook) {
        // The version is two bytes, which may arrive one at a time.
        if (session->buffer.size() < 2)
            return;
        answerHandshake(socket, session);
        return;
    }
    // Whole requests only: code, count, payload.
    while (session->buffer.size() >= 5) {
        // The count follows the one-byte code. For 03 00 00 00 02 7B 7D it is 2, and 7 - 5 bytes
        // are there, so the payload {} is complete; with one byte fewer the loop leaves the buffer
        // alone until more arrives.
        const quint32 count = readBe32(session->buffer, 1);
        if (quint32(session->buffer.size() - 5) < count)
            return;
        const qint8 code = qint8(session->buffer.at(0));
        const QByteArray payload = session->buffer.mid(5, qsizetype(count));
        // Removed before answering, so the buffer begins with the next request and several that
        // arrived together are answered in order.
        session->buffer.remove(0, 5 + qsizetype(count));
        note(QStringLiteral("request ") + QString::number(code) + u' ' + QString::number(count));
        answerRequest(socket, session, code, payload);
    }
}

void StandInService::answerHandshake(QSslSocket* socket, Session* session)
{
    // Big-endian, so 00 02 is version 2.
    const qint16 version = qint16((quint8(session->buffer.at(0)) << 8) | quint8(session->buffer.at(1)));
    session->buffer.remove(0, 2);
    // Set even when the answer is withheld, so later bytes are read as requests.
    session->handshook = true;
    note(QStringLiteral("handshake ") + QString::number(version));
    if (m_config.silentHandshake)
        return;
    // A wrong version gets -3 whatever answer the configuration names.
    const qint8 answer = version != 2 ? qint8(-3) : qint8(m_config.handshakeAnswer);
    // Captures by value because it may run after this method has returned.
    const auto send = [socket, answer]() { socket->write(QByteArray(1, char(answer))); };
    if (m_config.handshakeDelayMs > 0)
        QTimer::singleShot(m_config.handshakeDelayMs, socket, send);
    else
        send();
}

QByteArray StandInService::versionReply() const
{
    // A configured object replaces the built-in labels as a whole; the two are not merged.
    if (!m_config.version.isEmpty())
        return QJsonDocument(m_config.version).toJson(QJsonDocument::Compact);
    const QJsonObject labels{
        {QStringLiteral("Date_of_manufacture"), QStringLiteral("2024-01-15")},
        {QStringLiteral("Manufacturer"), QStringLiteral("Stand-in service of the Orvanta tests")},
        {QStringLiteral("Notes"), QStringLiteral("Not a clinical model")},
        {QStringLiteral("Revision"), QStringLiteral("7")},
        {QStringLiteral("Serial_number"), QStringLiteral("SI-0001")},
        {QStringLiteral("Use-by_date"), QStringLiteral("2099-12-31")},
        {QStringLiteral("eIFU"), QStringLiteral("https://example.invalid/eifu")},
    };
    return QJsonDocument(labels).toJson(QJsonDocument::Compact);
}

void StandInService::sendRaw(QSslSocket* socket, Session* session, const QByteArray& bytes)
{
    if (m_config.replyTrickleMs <= 0) {
        socket->write(bytes);
        return;
    }
    // Replies queue up behind one another, so their bytes never mix. Six bytes at 100 ms leave
    // from 100 to 600 ms after the timer starts, since the first one waits for a tick as well.
    session->trickled += bytes;
    if (!session->trickle) {
        session->trickle = new QTimer(socket);
        session->trickle->setInterval(m_config.replyTrickleMs);
        connect(session->trickle, &QTimer::timeout, socket, [socket, session]() {
            // The timer stops one tick after the last byte and is started again by the next raw
            // reply.
            if (session->trickled.isEmpty()) {
                session->trickle->stop();
                return;
            }
            socket->write(session->trickled.left(1));
            session->trickled.remove(0, 1);
        });
    }
    if (!session->trickle->isActive())
        session->trickle->start();
}

void StandInService::answerRequest(QSslSocket* socket, Session* session, qint8 code, const QByteArray& payload)
{
    // The request faults hit the diameter calculation only, after a link was built whole.
    if (m_config.crashOnRequest && code == 3)
        std::abort();
    // Other codes still get their answers, so a client can complete its version request before it
    // meets the silence.
    if (m_config.silentRequests && code == 3)
        return;
    // Looked up before the payload is parsed, so a scripted reply goes out even for a request that
    // is not JSON.
    if (m_config.replies.contains(code)) {
        sendRaw(socket, session, m_config.replies.value(code));
        return;
    }
    QJsonParseError parseError{};
    const QJsonDocument request = QJsonDocument::fromJson(payload, &parseError);
    // Holds for the version request too: an empty payload is no JSON object and gets -4, while {}
    // is accepted.
    if (!request.isObject()) {
        socket->write(reply(code, -4, {}, false));
        return;
    }
    switch (code) {
    case 1:
        socket->write(reply(code, 0, versionReply()));
        return;
    case 3: {
        QJsonObject result;
        const int status = standinmodel::calculate(request.object(), result);
        // Status -1 still carries data, as the client expects: a flat wave is answered with 03 FF,
        // a count of 2 and the empty object {}.
        if (status <= -2)
            socket->write(reply(code, qint8(status), {}, false));
        else
            socket->write(reply(code, qint8(status), QJsonDocument(result).toJson(QJsonDocument::Compact)));
        return;
    }
    default:
        // The unknown code is echoed and no count follows, so the client reads a refusal and the
        // link stays in step.
        socket->write(reply(code, -5, {}, false));
    }
}
