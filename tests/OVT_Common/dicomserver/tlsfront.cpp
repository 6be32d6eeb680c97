/*
 * Ends TLS for local clients and relays the plain bytes to a port behind it. Each connection that
 * QSslServer hands out goes to pass, which opens a back socket for it; from then on the two
 * sockets drive each other through their signals, and the end of one closes the other.
 */
#include "tlsfront.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslSocket>

TlsFront::TlsFront(const QSslConfiguration& configuration, quint16 backPort, QObject* parent)
    : QObject(parent), m_backPort(backPort)
{
    m_server.setSslConfiguration(configuration);
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* front = m_server.nextPendingConnection())
            pass(front);
    });
    connect(&m_server, &QSslServer::errorOccurred, this, [this](QSslSocket*, QAbstractSocket::SocketError) {
        ++m_failedHandshakes;
    });
}

bool TlsFront::listen()
{
    // Port 0 lets the system pick a free port, so port() is meaningful only after this succeeds.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void TlsFront::pass(QTcpSocket* front)
{
    // As a child of front, the back socket is freed with it.
    auto* back = new QTcpSocket(front);
    QPointer<QTcpSocket> backGuard(back);
    // What the client sent before the back connection stood is held until it does.
    auto pending = std::make_shared<QByteArray>();
    connect(front, &QTcpSocket::readyRead, back, [front, back, pending] {
        if (back->state() == QAbstractSocket::ConnectedState)
            back->write(front->readAll());
        else
            pending->append(front->readAll());
    });
    connect(back, &QTcpSocket::connected, back, [back, pending] {
        back->write(*pending);
        pending->clear();
    });
    connect(back, &QTcpSocket::readyRead, front, [front, back] { front->write(back->readAll()); });
    connect(back, &QTcpSocket::disconnected, front, [front] { front->disconnectFromHost(); });
    connect(back, &QTcpSocket::errorOccurred, front, [front](QAbstractSocket::SocketError) { front->disconnectFromHost(); });
    connect(front, &QTcpSocket::disconnected, front, [front, backGuard] {
        if (backGuard)
            backGuard->disconnectFromHost();
        front->deleteLater();
    });
    back->connectToHost(QHostAddress::LocalHost, m_backPort);
    // readyRead is not emitted again for bytes that arrived before it was connected, so they are
    // collected here.
    if (front->bytesAvailable() > 0)
        pending->append(front->readAll());
}
