#include "probe/clariuswifimanager.h"

#include "probe/wifi/toolrunner.h"
#include "probe/wifi/wifibackend.h"
#include "services/timersource.h"

#include <QDebug>
#include <QPointer>
#include <QSemaphore>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

// What a scan task shares with the manager: the task waits for the scan's end, or for the manager to
// go, and touches nothing else.
struct ClariusWifiManager::ScanTask
{
    QSemaphore done;
    std::atomic<bool> cancelled{false};
};

ClariusWifiManager::ClariusWifiManager(QObject* parent)
    : ClariusWifiManager(std::shared_ptr<WifiBackend>(WifiBackend::forThisPlatform(nullptr)), nullptr, parent)
{
}

ClariusWifiManager::ClariusWifiManager(std::shared_ptr<WifiBackend> backend, TimerSource* timers, QObject* parent)
    : QObject(parent), m_backend(std::move(backend))
{
    TimerSource* source = timers ? timers : TimerSource::system();
    m_scanTimer = source->createTimer(true);
    m_scanTimer->onTimeout = [this]() { autoScanNetworks(); };
    connect(&m_scanWatcher, &QFutureWatcher<void>::finished, this, &ClariusWifiManager::onScanTaskFinished);
}

ClariusWifiManager::~ClariusWifiManager()
{
    m_scanTimer->stop();
    if (m_task) {
        m_task->cancelled = true;
        m_task->done.release();
    }
}

bool ClariusWifiManager::isProbeNetwork(const QString& name)
{
    return name.startsWith(QLatin1String("DIRECT-"), Qt::CaseSensitive)
           && name.contains(QLatin1String("HD3"), Qt::CaseSensitive);
}

QString ClariusWifiManager::getWiFiInterfaceName()
{
    return m_backend->interfaceName();
}

bool ClariusWifiManager::isConnectedToProbe()
{
    const QString network = m_backend->currentNetwork(getWiFiInterfaceName()).trimmed();
    return !network.isEmpty() && isProbeNetwork(network);
}

void ClariusWifiManager::scanNetworks()
{
    m_found.clear();
    m_published.clear();
    // Events run during the scan: the manager may be gone when it returns, the backend is kept alive.
    const std::shared_ptr<WifiBackend> backend = m_backend;
    QPointer<ClariusWifiManager> self(this);
    const QStringList names = backend->scan();
    if (!self)
        return;
    for (const QString& name : names) {
        if (isProbeNetwork(name))
            m_found.append(name);
    }
}

void ClariusWifiManager::autoScanNetworks()
{
    if (m_scanWatcher.isRunning())
        return;
    m_autoScanning = true;
    auto task = std::make_shared<ScanTask>();
    m_task = task;
    // The scan runs on this thread; the pool task only waits for it (or for the manager's end).
    QMetaObject::invokeMethod(this, [this, task]() {
        if (!task->cancelled)
            scanNetworks();
        task->done.release();
    }, Qt::QueuedConnection);
    m_scanWatcher.setFuture(QtConcurrent::run([task]() {
        while (!task->done.tryAcquire(1, 50)) {
            if (task->cancelled)
                return;
        }
    }));
}

void ClariusWifiManager::onScanTaskFinished()
{
    if (!m_scanTimer->isActive() && m_autoScanning)
        m_scanTimer->start(scanIntervalMs);
    m_published = m_found;
    emit wifiNetworksChanged();
}

void ClariusWifiManager::stopAutoScanningNetworks()
{
    m_autoScanning = false;
    m_scanTimer->stop();
}

void ClariusWifiManager::disconnectFromNetwork() {}

bool ClariusWifiManager::checkSavedPassword(QString network)
{
    stopAutoScanningNetworks();
    m_savedPassword.clear();
    QString password;
    QString error;
    const bool found = m_backend->savedPassword(network, password, error);
    if (!error.isEmpty()) {
        qDebug() << "Error output:" << error;
        return false;
    }
    if (!found)
        return false;
    m_savedPassword = password;
    return true;
}

bool ClariusWifiManager::connectToNetwork(QString network, QString password)
{
    const QString interfaceName = getWiFiInterfaceName();
    if (interfaceName.isEmpty()) {
        autoScanNetworks();
        return false;
    }
    const bool typed = !password.isEmpty();
    QString failure;
    if (m_backend->join(interfaceName, network, typed ? password : m_savedPassword, typed, failure)) {
        qDebug() << "Successfully connected to network:" << network;
        return true;
    }
    qDebug() << "Failed to connect to network:" << network;
    autoScanNetworks();
    return false;
}
