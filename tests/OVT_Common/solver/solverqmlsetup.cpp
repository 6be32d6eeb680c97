#include "solverqmlsetup.h"

#include "solverfixture.h"

#include "solver/vozididezclient.h"

#include <QJsonArray>
#include <QQmlContext>
#include <QQmlEngine>

namespace solvertest {

namespace {

// Needs four bytes from `at` on. The quint8 cast keeps bytes above 7f from being sign-extended: 00
// 00 01 2c gives 300.
quint32 be32At(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// The diameter requests of one session's bytes: the handshake, then code, count and payload each.
void collectRequests(const QByteArray& session, QVariantList& requests)
{
    qsizetype at = 2;
    // Five bytes are the least a message takes: one of code, four of count. A message whose
    // payload is not there in full ends the walk and is left out.
    while (session.size() - at >= 5) {
        const char code = session.at(at);
        const quint32 count = be32At(session, at + 1);
        if (quint32(session.size() - at - 5) < count)
            return;
        const QByteArray payload = session.mid(at + 5, qsizetype(count));
        at += 5 + qsizetype(count);
        // Other codes, such as the version request's, are stepped over.
        if (code == 3)
            requests << QJsonDocument::fromJson(payload).object().toVariantMap();
    }
}

} // namespace

StandInControl::StandInControl(const Certificates& certificates, quint16 port, QObject* parent)
    : QObject(parent), m_certificates(certificates), m_port(port)
{
    apply();
}

StandInControl::~StandInControl() = default;

void StandInControl::setClient(VOZIdidezClient* client)
{
    m_client = client;
}

void StandInControl::reset()
{
    m_orders = {};
    apply();
}

void StandInControl::set(const QString& key, const QVariant& value)
{
    m_orders.insert(key, QJsonValue::fromVariant(value));
    apply();
}

void StandInControl::reply(const QVariantMap& reply)
{
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(reply)).toJson(QJsonDocument::Compact);
    // Code 3, status 0, count, payload. The explicit length 2 is needed, as the literal's second
    // byte is a null.
    const QByteArray bytes = QByteArray("\x03\x00", 2) + be32(quint32(text.size())) + text;
    // Read, changed and put back, so replies already ordered for other codes stay.
    QJsonObject replies = m_orders.value(QLatin1String("replies")).toObject();
    replies.insert(QStringLiteral("3"), QString::fromLatin1(bytes.toHex()));
    m_orders.insert(QStringLiteral("replies"), replies);
    apply();
}

QVariantList StandInControl::requests() const
{
    QVariantList requests;
    // Sessions count from 1; the first empty one ends the list.
    for (int n = 1;; ++n) {
        const QByteArray session = m_standIn->session(n);
        if (session.isEmpty())
            return requests;
        collectRequests(session, requests);
    }
}

QStringList StandInControl::events() const
{
    return m_standIn->events();
}

bool StandInControl::killService() const
{
    return m_standIn->killService();
}

void StandInControl::apply()
{
    m_standIn = std::make_unique<StandIn>(m_certificates, m_port);
    for (auto it = m_orders.begin(); it != m_orders.end(); ++it)
        m_standIn->set(qPrintable(it.key()), it.value());
    if (!m_standIn->apply())
        qWarning("The stand-in's orders could not be written");
    // m_client turns null once an engine has deleted its client, so a dead client is skipped here.
    if (m_client && m_client->state() != VOZIdidezClient::ServerState::Idle)
        m_client->stop();
}

SolverQmlSetup::SolverQmlSetup() = default;

SolverQmlSetup::~SolverQmlSetup() = default;

void SolverQmlSetup::applicationAvailable()
{
    m_certificates = std::make_unique<Certificates>();
    m_claim = std::make_unique<PortClaim>();
    m_folder = m_certificates->path("installed");
    if (!m_certificates->make() || !m_certificates->install(m_folder))
        qFatal("The solver link's test certificates could not be made");
    if (!m_claim->port())
        qFatal("No loopback port could be claimed for the stand-in service");
    m_control = std::make_unique<StandInControl>(*m_certificates, m_claim->port());
}

void SolverQmlSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    auto store = std::make_shared<MemoryCredentialStore>(QLatin1String(SolverSetup::passphraseService));
    store->secrets.insert(QLatin1String(SolverSetup::passphraseKey), Certificates::passphrase());
    QQmlContext* context = engine->rootContext();
    auto* client = new VOZIdidezClient(setupFor(m_claim->port(), m_folder, std::move(store)), context);
    m_control->setClient(client);
    // Drops the orders of the previous test file, now that the new client is the one to stop.
    m_control->reset();
    context->setContextProperty(QStringLiteral("vozIdidez"), client);
    context->setContextProperty(QStringLiteral("solverStandIn"), m_control.get());
}

void SolverQmlSetup::cleanupTestCase()
{
    m_control.reset();
    m_claim.reset();
    m_certificates.reset();
}

} // namespace solvertest
