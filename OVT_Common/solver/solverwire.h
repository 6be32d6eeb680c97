#pragma once

#include "ovt_common_global.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

class QDataStream;
class QSslSocket;

// The wire form of the central-pressure service's link: every message is made with a data stream of
// version 20 in big-endian order and written in one piece; what arrives is read as raw bytes first and
// then decoded the same way.
//   handshake        client -> service  qint16 protocol version 2
//   handshake answer service -> client  qint8, 0 accepts, anything else is a status below
//   request          client -> service  qint8 code, quint32 byte count, the bytes (an empty payload is a
//                                       zero count, never the null marker FFFFFFFF)
//   reply header     service -> client  qint8 echo of the code, qint8 status
//   reply data       service -> client  32-bit byte count, then that many bytes of JSON in UTF-8
//
// The readers wait on the socket without an event loop, each silent stretch up to a wait of its own and
// the whole exchange up to its deadline, so that a service that trickles its bytes cannot hold the caller
// for longer. Whenever they give up on a wait, or meet bytes that do not fit, they abort the socket: a
// reply that comes late could otherwise be read as the answer to the next request.
namespace solverwire {

constexpr qint16 protocolVersion = 2;
constexpr qint8 versionRequest = 1;
constexpr qint8 diameterRequest = 3;
// Far more than any reply carries (a result of 60 s of waves is about 100 KB); a larger count is refused
// before anything is read or kept.
constexpr quint32 maxDataBytes = 16u * 1024u * 1024u;

// How long the readers of one exchange wait: each silent stretch up to `silentMs`, all of the exchange
// up to `wholeMs` from the moment the wait is made.
struct Wait
{
    Wait(int silentMs, qint64 wholeMs) : silentMs(silentMs), wholeMs(wholeMs), deadline(wholeMs) {}

    int silentMs;
    qint64 wholeMs;
    QDeadlineTimer deadline;
};

// The wait of a request's exchange: its reply comes in three parts (header, data count, data), each of
// which may be a silent wait in coming, so the whole is given three.
OVT_COMMON_EXPORT Wait replyWait(int silentMs);
// The wait of the handshake: its one-byte answer within one silent wait.
OVT_COMMON_EXPORT Wait handshakeWait(int silentMs);

// Version 20 (the Qt 6.0 format) and big-endian order.
OVT_COMMON_EXPORT void setupStream(QDataStream& stream);

OVT_COMMON_EXPORT QByteArray handshake();
OVT_COMMON_EXPORT QByteArray request(qint8 code, const QByteArray& payload);

// Writes one whole message; false (the socket aborted) when the socket does not take all of it.
OVT_COMMON_EXPORT bool send(QSslSocket& socket, const QByteArray& message);

// The one-byte answer to the handshake.
OVT_COMMON_EXPORT bool readHandshakeAnswer(QSslSocket& socket, qint8& answer, const Wait& wait);

enum class Header
{
    Accepted, // status -1 or above: reply data follows
    Refused,  // status -2 or lower: no data follows, the link stays in step
    Broken,   // no whole header within the wait, or the echo is not the code: socket aborted
};

// Reads one reply header for the request `code`; `status` holds the status the service sent.
OVT_COMMON_EXPORT Header readResponseHeader(QSslSocket& socket, qint8 code, int& status, const Wait& wait);

// One reply data block; empty (the socket aborted) when it did not come whole within the wait, or when
// its count is above maxDataBytes.
OVT_COMMON_EXPORT QByteArray readData(QSslSocket& socket, const Wait& wait);

// The texts of the service's status codes.
OVT_COMMON_EXPORT QString errorCodeToString(int status);
// "VOZIdidez sent the error (<status>): <text>"
OVT_COMMON_EXPORT QString errorMessage(int status);

} // namespace solverwire
