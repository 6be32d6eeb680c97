#pragma once

#include "standinconfig.h"

#include <QFile>
#include <QSslConfiguration>
#include <QTcpServer>

class QSslSocket;

// The stand-in service: listens on 127.0.0.1, runs TLS as the server with the client's certificate
// required and verified against the configured authority, then speaks the link's framing: the
// handshake, and requests answered with worked-out numbers (standinmodel) or the scripted raw bytes.
// Every byte a TLS session receives goes to session-<n>.bin of the record folder, and each step to
// events.log, so that tests can compare what the client sent and see what the service went through.
class StandInService : public QTcpServer
{
    Q_OBJECT

public:
    explicit StandInService(StandInConfig config);

    // False with the reason when the certificate or key cannot be read or the port not taken.
    bool start(QString& error);
    void note(const QString& line);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Session;
    void beginTls(QSslSocket* socket);
    void onEncrypted(QSslSocket* socket);
    void onBytes(QSslSocket* socket, Session* session);
    void answerHandshake(QSslSocket* socket, Session* session);
    void answerRequest(QSslSocket* socket, Session* session, qint8 code, const QByteArray& payload);
    // Sends a raw reply at once, or a byte at a time when the configuration trickles them.
    void sendRaw(QSslSocket* socket, Session* session, const QByteArray& bytes);
    QByteArray versionReply() const;

    StandInConfig m_config;
    QSslConfiguration m_tls;
    QFile m_events;
    int m_sessions = 0;
};
