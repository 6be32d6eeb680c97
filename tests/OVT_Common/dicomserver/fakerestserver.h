#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <functional>

// One HTTP request as it reached the fake server.
struct HttpRequest
{
    QByteArray method;
    QByteArray target;                   // the request line's path and query, as sent (still encoded)
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

struct HttpResponse
{
    HttpResponse(int status_ = 200, QByteArray body_ = {}, QList<QPair<QByteArray, QByteArray>> headers_ = {})
        : status(status_), body(std::move(body_)), headers(std::move(headers_))
    {
    }

    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // When not empty, sent as it stands instead of an answer made of the fields above (a test's own
    // head and body); `hold` then keeps the connection open after it, as a server that stalls does.
    QByteArray raw;
    bool hold = false;
    // With `trickleMs` above 0, sent after the rest `trickleBytes` at a time, one piece every `trickleMs`,
    // as a slow server sends; the connection closes after the last piece unless `hold`. An empty
    // `trickle` with `hold` sends a blank for ever.
    QByteArray trickle;
    int trickleBytes = 1;
    int trickleMs = 0;
};

// A small HTTP/1.1 server on 127.0.0.1 for the tests: each request goes to the handler, which answers
// at once or later through the callback it is given (an answer for a connection that went away is
// dropped). Every answer closes its connection, unless a raw one holds it. It records every request.
class FakeRestServer : public QObject
{
    Q_OBJECT
public:
    using Respond = std::function<void(const HttpResponse&)>;
    using Handler = std::function<void(const HttpRequest&, const Respond&)>;

    explicit FakeRestServer(QObject* parent = nullptr);

    bool listen();
    quint16 port() const;
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    const QList<HttpRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Runs the event loop until `count` requests have arrived; false on timeout.
    bool waitForRequests(int count, int timeoutMs = 20000);

private:
    void accept();
    void readFrom(QTcpSocket* socket);

    QTcpServer m_server;
    Handler m_handler;
    QList<HttpRequest> m_requests;
};

// The reason phrase of a status.
QByteArray reasonOf(int status);
