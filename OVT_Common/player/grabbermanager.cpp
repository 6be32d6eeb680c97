/*
 * Lists video inputs on a pool thread and turns each mode of an accepted input into a device
 * object. getAvailableDevices() starts the work, the watcher reports its end on the manager's
 * thread, and listingFinished() then hands the devices out in a signal. The device list is filled
 * without a lock, so it is to be read after that signal.
 */
#include "player/grabbermanager.h"

#include "player/grabberdevice.h"
#include "player/grabbermodes.h"
#include "player/videoinputs.h"
#include "settings/configflags.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

GrabberManager::GrabberManager(QObject* parent)
    : QObject(parent), m_watcher(new QFutureWatcher<void>(this)), m_inputs(&GrabberManager::systemVideoInputs)
{
    connect(m_watcher, &QFutureWatcher<void>::finished, this, &GrabberManager::listingFinished);
}

GrabberManager::~GrabberManager()
{
    // The listing writes into this object.
    m_watcher->waitForFinished();
}

GrabberManager* GrabberManager::instance()
{
    // Built on the first call, and it belongs to the thread that makes that call.
    static GrabberManager manager;
    return &manager;
}

void GrabberManager::setVideoInputList(VideoInputList list)
{
    // An empty function selects the system's list, so m_inputs can be called at any time.
    m_inputs = list ? std::move(list) : VideoInputList(&GrabberManager::systemVideoInputs);
}

QList<VideoInput> GrabberManager::systemVideoInputs()
{
    return videoinputs::systemInputs();
}

void GrabberManager::getAvailableDevices()
{
    // A second run would clear and fill the list while the first still appends to it.
    if (m_watcher->isRunning())
        return;
    m_devices.clear();
    // The function is captured by copy: a list set during a run does not disturb that run.
    m_watcher->setFuture(QtConcurrent::run([this, inputs = m_inputs] { enumerateVideoInputs(inputs); }));
}

void GrabberManager::enumerateVideoInputs(const VideoInputList& list)
{
    // The filter is on just when the flag compares equal to false; any other value lets every
    // input through.
    const bool allGrabbers = ConfigFlags::value(QStringLiteral("ENABLE_ALL_GRABBERS")) != QVariant(false);
    const QList<VideoInput> inputs = list();
    for (const VideoInput& input : inputs) {
        if (!isSupportedGrabber(input.description) && !allGrabbers) {
            qDebug() << input.description << "is NOT SUPPORTED";
            continue;
        }
        qDebug() << input.description << "is SUPPORTED";
        const QList<GrabberMode> modes = grabberModes(input.description);
        for (const GrabberMode& mode : modes) {
            auto* device = new GrabberDevice;
            device->setName(input.description);
            device->setId(input.id);
            device->setFriendlyName(mode.friendlyName);
            device->setFrameSize(mode.frameSize);
            device->setFrameRate(mode.frameRate);
            device->setPixelFormat(QStringLiteral("yuyv422"));
            // Made here, used on the manager's thread.
            device->moveToThread(thread());
            // One input gives as many devices as it has modes, all with the same id and name but
            // different friendly names.
            m_devices.append(device);
        }
    }
}

void GrabberManager::listingFinished()
{
    QVariantList devices;
    for (GrabberDevice* device : std::as_const(m_devices))
        devices.append(QVariant::fromValue(device));
    emit devicesReady(devices);
}

bool GrabberManager::isDeviceAvailable(const QString& deviceID) const
{
    // Devices that share an id are modes of one input, so the first match is enough.
    for (const GrabberDevice* device : m_devices) {
        if (device->id() == deviceID) {
            qDebug() << "Grabber device has been confirmed";
            return true;
        }
    }
    qDebug() << "Grabber device has not been confirmed";
    return false;
}
