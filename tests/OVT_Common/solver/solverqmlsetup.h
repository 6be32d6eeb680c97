#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>

class QQmlEngine;
class VOZIdidezClient;

namespace solvertest {

class Certificates;
class PortClaim;
class StandIn;

// What a QML test asks of the stand-in service and what the service received, published as
// `solverStandIn`. A change of the stand-in's orders stops the service, so that the next start (the
// results popup's own) runs it with them; each order set records into a folder of its own.
class StandInControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int port READ port CONSTANT)

public:
    StandInControl(const Certificates& certificates, quint16 port, QObject* parent = nullptr);
    ~StandInControl() override;

    int port() const { return m_port; }
    void setClient(VOZIdidezClient* client);

    // The stand-in's own replies and no faults.
    Q_INVOKABLE void reset();
    // One order of standinconfig.h by its key, e.g. "exitAtStart".
    Q_INVOKABLE void set(const QString& key, const QVariant& value);
    // The diameter calculation answered with `reply` (status 0) instead of the stand-in's own.
    Q_INVOKABLE void reply(const QVariantMap& reply);
    // The diameter requests the service received under the current orders, in order.
    Q_INVOKABLE QVariantList requests() const;
    Q_INVOKABLE QStringList events() const;
    // Ends the running service as a crash would; false when none runs.
    Q_INVOKABLE bool killService() const;

private:
    void apply();

    const Certificates& m_certificates;
    quint16 m_port = 0;
    QJsonObject m_orders;
    std::unique_ptr<StandIn> m_standIn;
    QPointer<VOZIdidezClient> m_client;
};

// The central-pressure link of a QML test: certificates made once per program, a loopback port of its
// own, the pass phrase in memory, and in every test file's engine a client of the stand-in service
// published as `vozIdidez` (a child of the root context, so the service stops with the engine) beside
// `solverStandIn`. A test main calls the three slots from its own.
class SolverQmlSetup : public QObject
{
    Q_OBJECT

public:
    SolverQmlSetup();
    ~SolverQmlSetup() override;

public slots:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine* engine);
    void cleanupTestCase();

private:
    std::unique_ptr<Certificates> m_certificates;
    std::unique_ptr<PortClaim> m_claim;
    std::unique_ptr<StandInControl> m_control;
    QString m_folder;
};

} // namespace solvertest
