#pragma once

#include "fakerestserver.h"

#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QObject>

class QNetworkReply;

// Before a real Orthanc, the answer of the instance query as Orthanc 1.11 and later give it: each
// element with "RequestedTags" read from the server's own tags of the instance. Every other request goes
// to the server unchanged. Debian's Orthanc 1.10 ignores "RequestedTags".
class RequestedTagsFront : public QObject
{
public:
    explicit RequestedTagsFront(quint16 backPort);

    bool listen() { return m_server.listen(); }
    quint16 port() const { return m_server.port(); }
    FakeRestServer& server() { return m_server; }

private:
    QNetworkReply* send(const QByteArray& method, const QByteArray& target, const QByteArray& authorization,
                        const QByteArray& body);
    void forward(const HttpRequest& request, const FakeRestServer::Respond& respond);
    void addRequestedTags(const QJsonArray& elements, const QByteArray& authorization,
                          const FakeRestServer::Respond& respond);

    quint16 m_backPort;
    FakeRestServer m_server;
    QNetworkAccessManager m_network;
};
