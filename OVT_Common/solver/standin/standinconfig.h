#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

// What a test asks of the stand-in service, read from the JSON file that the environment variable
// OVT_VOZIDIDEZ_STANDIN names (the service is started with no arguments, as the real one is).
struct StandInConfig
{
    quint16 port = 0;
    QString certificate;     // the service's own certificate (PEM)
    QString key;             // its key (PEM, not encrypted)
    QString clientAuthority; // the certificates a client's must be verified against (PEM)
    QString recordFolder;    // events.log, and session-<n>.bin with every byte a TLS session received

    // Faults of the process.
    bool crashAtStart = false;
    int exitAtStart = -1; // an exit code, or -1
    bool neverListen = false;
    int listenAfterMs = 0;
    bool ignoreTerminate = false;
    int exitAfterMs = 0;  // ends by itself this long after it listens
    int crashAfterMs = 0; // crashes this long after it listens

    // Faults of the link.
    bool plain = false; // no TLS: whatever comes is answered with -3, then the link is closed
    int tlsDelayMs = 0; // the TLS handshake begins this late
    bool silentHandshake = false;
    int handshakeAnswer = 0;
    int handshakeDelayMs = 0;
    bool silentRequests = false; // diameter requests are never answered
    bool crashOnRequest = false; // the process crashes at a diameter request
    // Raw reply bytes by request code, sent instead of the worked-out reply.
    QHash<int, QByteArray> replies;
    int replyTrickleMs = 0; // the raw replies go out a byte at a time, this far apart
    // The version reply's object; the built-in labels when empty.
    QJsonObject version;

    // False with the reason when the file is missing or not a JSON object.
    bool read(const QString& path, QString& error);
};
