/*
 * Accepts loopback connections, collects the bytes of each until one whole HTTP request is there,
 * records it and hands it to the current handler together with a callback that writes the answer.
 * What belongs to one connection, its buffer and its handled mark, is kept as dynamic properties
 * on the socket, so connections don't mix. Everything runs from signals, so the thread's event
 * loop must turn for a request to arrive or a trickled answer to go on.
 */
#include "fakerestserver.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

FakeRestServer::FakeRestServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeRestServer::accept);
    // Answers 404 until setHandler() is called; calling an empty std::function would throw
    // instead.
    m_handler = [](const HttpRequest&, const Respond& respond) { respond({404, "no handler", {}}); };
}

bool FakeRestServer::listen()
{
    // Port 0 lets the system pick a free port, which port() reports once this has succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

quint16 FakeRestServer::port() const
{
    return m_server.serverPort();
}

bool FakeRestServer::waitForRequests(int count, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The count includes requests recorded before this call, back to the last clearRequests().
    while (m_requests.size() < count && !deadline.hasExpired())
        QTest::qWait(5);
    return m_requests.size() >= count;
}

void FakeRestServer::accept()
{
    // Several connections may be pending when the signal comes, so the queue is emptied.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    }
}

void FakeRestServer::readFrom(QTcpSocket* socket)
{
    // The whole request is read before it is handled: the buffer grows until the body is complete.
    QByteArray buffer = socket->property("ovtBuffer").toByteArray() + socket->readAll();
    // Kept for the next readyRead, since a request may arrive in pieces.
    socket->setProperty("ovtBuffer", buffer);
    if (socket->property("ovtHandled").toBool())
        return;
    // Not HTTP (a TLS handshake on the plain port): answered as an HTTP server answers it.
    if (!buffer.isEmpty() && (buffer.at(0) < 'A' || buffer.at(0) > 'Z')) {
        // These bytes never reach m_requests or the handler, so waitForRequests() doesn't count
        // them.
        socket->setProperty("ovtHandled", true);
        socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    HttpRequest request;
    // Splitting at the line feed leaves a carriage return on the lines, which the trimming below
    // removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    const int length = request.headers.value("content-length", "0").toInt();
    // The 4 is the blank line's "\r\n\r\n". With headerEnd at 100 and a length of 20, the buffer
    // must hold 124 bytes; until then nothing is recorded and the next readyRead parses again.
    if (buffer.size() - headerEnd - 4 < length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    // Set before the handler runs, so more bytes on this connection can't have the request handled
    // twice.
    socket->setProperty("ovtHandled", true);
    m_requests.append(request);

    // The handler may answer after the client has gone and the socket is deleted; the guard is
    // null by then.
    QPointer<QTcpSocket> guard(socket);
    m_handler(request, [guard](const HttpResponse& response) {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        if (!response.raw.isEmpty()) {
            guard->write(response.raw);
            if (response.trickleMs > 0) {
                // The timer is the socket's child and the socket is the connection's context, so
                // the slot can't run after the socket is destroyed.
                auto* timer = new QTimer(guard);
                // Shared because the lambda can't change its own copies, while the remainder must
                // shrink from one tick to the next.
                auto left = std::make_shared<QByteArray>(response.trickle);
                QObject::connect(timer, &QTimer::timeout, guard, [socket = guard.data(), timer, left, response] {
                    if (left->isEmpty() && response.hold && response.trickle.isEmpty()) {
                        socket->write(" ");
                        return;
                    }
                    socket->write(left->left(response.trickleBytes));
                    // With trickle "abcde" and trickleBytes 2 the ticks send "ab", "cd" and "e";
                    // the last leaves nothing and stops the timer.
                    left->remove(0, response.trickleBytes);
                    if (left->isEmpty()) {
                        timer->stop();
                        if (!response.hold)
                            socket->disconnectFromHost();
                    }
                });
                timer->start(response.trickleMs);
                return;
            }
            if (!response.hold)
                guard->disconnectFromHost();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonOf(response.status) + "\r\n";
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n";
        for (const auto& header : response.headers)
            head += header.first + ": " + header.second + "\r\n";
        guard->write(head + "\r\n" + response.body);
        // Qt closes the socket only after the pending bytes are written, so the answer isn't cut
        // short.
        guard->disconnectFromHost();
    });
}
