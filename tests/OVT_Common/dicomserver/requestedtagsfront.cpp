/*
 * Stands between a client and a real server: the fake server receives a request, forward() repeats
 * it to the back port, and the reply goes back through the callback. Only a successful /tools/find
 * takes a detour, where one further request per found instance fetches its tags before the merged
 * list is answered. Nothing blocks; each step continues in a finished slot, so the event loop must
 * run.
 */
#include "requestedtagsfront.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace {

// These must be spelled as the keys of the simplified-tags answer, since they are looked up there
// and copied under the same name.
const QStringList requestedTags = {"PatientName",      "PatientID",        "StudyDate",
                                   "StudyTime",        "StudyDescription", "StudyInstanceUID",
                                   "ReferringPhysicianName", "Modality"};

} // namespace

RequestedTagsFront::RequestedTagsFront(quint16 backPort) : m_backPort(backPort)
{
    m_server.setHandler([this](const HttpRequest& request, const FakeRestServer::Respond& respond) {
        forward(request, respond);
    });
}

QNetworkReply* RequestedTagsFront::send(const QByteArray& method, const QByteArray& target,
                                        const QByteArray& authorization, const QByteArray& body)
{
    // The target is still percent-encoded as the client sent it; fromEncoded() keeps "%20" from
    // being encoded a second time.
    QNetworkRequest request(QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(m_backPort) + target));
    if (!authorization.isEmpty())
        request.setRawHeader("Authorization", authorization);
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    return m_network.sendCustomRequest(request, method, body);
}

void RequestedTagsFront::forward(const HttpRequest& request, const FakeRestServer::Respond& respond)
{
    // Lower case because the fake server stores header names that way.
    const QByteArray authorization = request.headers.value("authorization");
    QNetworkReply* reply = send(request.method, request.target, authorization, request.body);
    // Captures by copy: the request and the callback are references that may be gone when the
    // reply finishes.
    connect(reply, &QNetworkReply::finished, this, [=] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        // Status and body are passed on, the server's headers are not. A status of 0, meaning no
        // answer, becomes 502.
        if (request.target == "/tools/find" && status == 200)
            addRequestedTags(QJsonDocument::fromJson(body).array(), authorization, respond);
        else
            respond({status == 0 ? 502 : status, body, {}});
    });
}

void RequestedTagsFront::addRequestedTags(const QJsonArray& elements, const QByteArray& authorization,
                                          const FakeRestServer::Respond& respond)
{
    // The array and the counter are shared by all the slots below and live until the last one is
    // released.
    auto answer = std::make_shared<QJsonArray>(elements);
    auto left = std::make_shared<int>(int(elements.size()));
    // With no elements the loop starts no request, so no slot would ever answer.
    if (*left == 0)
        respond({200, "[]", {}});
    for (int i = 0; i < elements.size(); ++i) {
        const QByteArray id = elements.at(i).toObject().value("ID").toString().toUtf8();
        // The client's own authorization goes along, as the server checks these requests like any
        // other.
        QNetworkReply* reply = send("GET", "/instances/" + id + "/simplified-tags", authorization, {});
        connect(reply, &QNetworkReply::finished, this, [=] {
            reply->deleteLater();
            const QJsonObject all = QJsonDocument::fromJson(reply->readAll()).object();
            QJsonObject tags;
            // A tag the instance lacks is left out, because inserting an undefined value into a
            // QJsonObject adds no key.
            for (const QString& name : requestedTags)
                tags.insert(name, all.value(name));
            // toObject() gives a copy, so the changed element has to be put back. Using index i
            // keeps the server's order whichever reply comes first.
            QJsonObject element = answer->at(i).toObject();
            element.insert(QStringLiteral("RequestedTags"), tags);
            answer->replace(i, element);
            // With three elements the counter goes 3, 2, 1, 0, and only the last reply to finish
            // sends the answer.
            if (--*left == 0)
                respond({200, QJsonDocument(*answer).toJson(), {}});
        });
    }
}
