#pragma once

#include "ovt_common_global.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CountdownTimer;
class TimerSource;
class WifiBackend;

// Finds the wireless probes' own Wi-Fi networks ("DIRECT-" names with "HD3" in them) and joins one,
// through the platform's Wi-Fi backend. Automatic scanning runs a scan, publishes its list, and starts
// the next one 3 s after the end of the last; the pool task of a scan only waits while the scan itself
// runs on the manager's (GUI) thread. Passwords are never written to the log.
class OVT_COMMON_EXPORT ClariusWifiManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList directWifiNetworks READ directWifiNetworks NOTIFY wifiNetworksChanged)

public:
    static constexpr int scanIntervalMs = 3000;

    // The platform's backend and the system's timers.
    explicit ClariusWifiManager(QObject* parent = nullptr);
    // A given backend and timer source (not owned), for tests.
    ClariusWifiManager(std::shared_ptr<WifiBackend> backend, TimerSource* timers, QObject* parent = nullptr);
    // A scan task still waiting ends at once; a scan on the stack returns without touching the manager.
    ~ClariusWifiManager() override;

    // A probe network: begins with "DIRECT-" and contains "HD3", both case-sensitive.
    static bool isProbeNetwork(const QString& name);

    QStringList directWifiNetworks() const { return m_published; }
    bool isAutoScanning() const { return m_autoScanning; }
    bool isScanTaskRunning() const { return m_scanWatcher.isRunning(); }

public slots:
    bool isConnectedToProbe();
    QString getWiFiInterfaceName();
    void autoScanNetworks();
    void stopAutoScanningNetworks();
    void disconnectFromNetwork();
    void scanNetworks();
    bool checkSavedPassword(QString network);
    bool connectToNetwork(QString network, QString password = QString());

signals:
    void wifiNetworksChanged();

private:
    struct ScanTask;

    void onScanTaskFinished();

    std::unique_ptr<CountdownTimer> m_scanTimer;
    QFutureWatcher<void> m_scanWatcher;
    QStringList m_found;
    QStringList m_published;
    std::shared_ptr<WifiBackend> m_backend;
    QString m_savedPassword;
    bool m_autoScanning = false;
    std::shared_ptr<ScanTask> m_task;
};
