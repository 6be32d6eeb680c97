#pragma once

#include <QObject>
#include <QSslConfiguration>
#include <QSslServer>

// An https front on 127.0.0.1 for a server that speaks plain http on a loopback port: each TLS connection
// (the test's own certificate) is passed byte for byte to a connection of its own to the back port, so
// the server behind still checks the users and answers. (Debian 12's Orthanc fails on its own first
// https connection.)
class TlsFront : public QObject
{
    Q_OBJECT
public:
    TlsFront(const QSslConfiguration& configuration, quint16 backPort, QObject* parent = nullptr);

    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    // TLS handshakes that the front saw fail (a client refusing the certificate among them).
    int failedHandshakes() const { return m_failedHandshakes; }

private:
    void pass(QTcpSocket* front);

    QSslServer m_server;
    quint16 m_backPort;
    int m_failedHandshakes = 0;
};
