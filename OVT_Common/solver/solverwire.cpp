#include "solver/solverwire.h"

#include <QDataStream>
#include <QDebug>
#include <QSslSocket>

#include <algorithm>

namespace {

constexpr int streamVersion = 20;

// Waits until `count` bytes can be read, each silent stretch up to the wait's own and all of them
// within its deadline.
bool waitForBytes(QSslSocket& socket, qint64 count, const solverwire::Wait& wait)
{
    while (socket.bytesAvailable() < count) {
        const qint64 left = wait.deadline.remainingTime();
        if (left == 0 || !socket.waitForReadyRead(int(std::min<qint64>(left, wait.silentMs))))
            return false;
    }
    return true;
}

// Why a wait ended without data: the exchange's time ran out, or, when it was not the time running out,
// the service closed the link or refused this side's certificate once TLS seemed set up.
void logLinkError(const QSslSocket& socket, const solverwire::Wait& wait)
{
    if (wait.deadline.hasExpired())
        qDebug().noquote() << "VOZIdidez link: the exchange took longer than" << wait.wholeMs << "ms";
    else if (socket.error() != QAbstractSocket::SocketTimeoutError && socket.error() != QAbstractSocket::UnknownSocketError)
        qDebug().noquote() << "VOZIdidez link:" << socket.errorString();
}

// Reads exactly `count` bytes that are known to be there.
QByteArray readExactly(QSslSocket& socket, qint64 count)
{
    const QByteArray bytes = socket.read(count);
    return bytes.size() == count ? bytes : QByteArray();
}

} // namespace

namespace solverwire {

Wait replyWait(int silentMs)
{
    return Wait(silentMs, 3 * qint64(silentMs));
}

Wait handshakeWait(int silentMs)
{
    return Wait(silentMs, silentMs);
}

void setupStream(QDataStream& stream)
{
    static_assert(QDataStream::Qt_6_0 == streamVersion, "the link's stream format is version 20");
    stream.setVersion(streamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
}

QByteArray handshake()
{
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    setupStream(stream);
    stream << protocolVersion;
    return message;
}

QByteArray request(qint8 code, const QByteArray& payload)
{
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    setupStream(stream);
    // The payload in the stream's byte-array form, written out so that an empty (or null) payload is a
    // zero count and never the null marker FFFFFFFF.
    stream << code << quint32(payload.size());
    stream.writeRawData(payload.constData(), int(payload.size()));
    return message;
}

bool send(QSslSocket& socket, const QByteArray& message)
{
    if (socket.write(message) == message.size())
        return true;
    qDebug().noquote() << "could not send to VOZIdidez:" << socket.errorString();
    socket.abort();
    return false;
}

bool readHandshakeAnswer(QSslSocket& socket, qint8& answer, const Wait& wait)
{
    if (!waitForBytes(socket, 1, wait)) {
        qDebug().noquote() << "did not receive response for protocol version.";
        logLinkError(socket, wait);
        socket.abort();
        return false;
    }
    QByteArray bytes = readExactly(socket, 1);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    setupStream(stream);
    stream >> answer;
    return true;
}

Header readResponseHeader(QSslSocket& socket, qint8 code, int& status, const Wait& wait)
{
    if (!waitForBytes(socket, 2, wait)) {
        qDebug().noquote() << "did not receive response for request " + QString::number(code);
        logLinkError(socket, wait);
        socket.abort();
        return Header::Broken;
    }
    QByteArray bytes = readExactly(socket, 2);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    setupStream(stream);
    qint8 echo = 0;
    qint8 answer = 0;
    stream >> echo >> answer;
    status = answer;
    if (echo != code) {
        qDebug().noquote() << "VOZIdidez sent the wrong response: " + QString::number(echo) + ", expected: " +
                                  QString::number(code);
        socket.abort();
        return Header::Broken;
    }
    if (status <= -2) {
        qDebug().noquote() << errorMessage(status);
        return Header::Refused;
    }
    return Header::Accepted;
}

QByteArray readData(QSslSocket& socket, const Wait& wait)
{
    if (!waitForBytes(socket, 4, wait)) {
        qDebug().noquote() << "did not receive data";
        logLinkError(socket, wait);
        socket.abort();
        return {};
    }
    QByteArray countBytes = readExactly(socket, 4);
    QDataStream stream(&countBytes, QIODevice::ReadOnly);
    setupStream(stream);
    quint32 count = 0;
    stream >> count;
    if (count > maxDataBytes) {
        // FFFFFFFF (the stream's null marker) lands here too: no such reply will ever come whole.
        qDebug().noquote() << "VOZIdidez announced more data than a reply holds:" << count << "bytes";
        socket.abort();
        return {};
    }
    if (!waitForBytes(socket, qint64(count), wait)) {
        qDebug().noquote() << "did not receive data";
        logLinkError(socket, wait);
        socket.abort();
        return {};
    }
    return readExactly(socket, qint64(count));
}

QString errorCodeToString(int status)
{
    switch (status) {
    case 0:
        return QStringLiteral("no error");
    case -1:
        return QStringLiteral("algorithm error");
    case -2:
        return QStringLiteral("general error");
    case -3:
        return QStringLiteral("wrong client protocol version");
    case -4:
        return QStringLiteral("no valid json received");
    case -5:
        return QStringLiteral("bad request");
    case -7:
        return QStringLiteral("the encryption key is not setup correctly");
    default:
        return QStringLiteral("unknown error");
    }
}

QString errorMessage(int status)
{
    return QStringLiteral("VOZIdidez sent the error (") + QString::number(status) + QStringLiteral("): ") +
           errorCodeToString(status);
}

} // namespace solverwire
