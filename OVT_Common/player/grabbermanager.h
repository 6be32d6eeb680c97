#pragma once

#include "ovt_common_global.h"
#include "player/videoinput.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

class GrabberDevice;
template <typename T>
class QFutureWatcher;

// Lists the system's video inputs on the thread pool and describes each mode of the usable ones as
// a GrabberDevice. The devices are never deleted by the manager: a view or a player may hold one
// for as long as it likes.
class OVT_COMMON_EXPORT GrabberManager : public QObject
{
    Q_OBJECT

public:
    // Gives the system's video inputs; runs on a pool thread.
    using VideoInputList = std::function<QList<VideoInput>()>;

    explicit GrabberManager(QObject* parent = nullptr);
    // Waits for a listing that is still running.
    ~GrabberManager() override;

    // The process-wide manager ("GrabberManager" in QML).
    static GrabberManager* instance();

    // The inputs come from the system (videoinputs) unless a test gives its own list; taken by the next
    // listing.
    void setVideoInputList(VideoInputList list);
    static QList<VideoInput> systemVideoInputs();

    // Starts a listing unless one runs; devicesReady follows on this object's thread.
    Q_INVOKABLE void getAvailableDevices();
    // Whether a listed device has this id (exact). Ask after devicesReady.
    Q_INVOKABLE bool isDeviceAvailable(const QString& deviceID) const;

signals:
    // Each entry holds a GrabberDevice*, in listing order.
    void devicesReady(QVariantList devices);

private:
    void enumerateVideoInputs(const VideoInputList& list);
    void listingFinished();

    QList<GrabberDevice*> m_devices;
    QFutureWatcher<void>* m_watcher;
    VideoInputList m_inputs;
};
