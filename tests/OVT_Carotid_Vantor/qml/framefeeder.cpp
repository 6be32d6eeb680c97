/*
 * Feeds synthetic artery frames to a plug-in from a worker thread, while the caller waits for each
 * one.
 */
#include "framefeeder.h"

#include "plugin/ovtplugininterface.h"
#include "syntheticwall.h"

#include <opencv2/core.hpp>

#include <cmath>

namespace ovt::test {

FrameFeeder::FrameFeeder(QObject* parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("FrameFeeder"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    // The worker lives in the thread, so its deletion is tied to the thread's end, which the
    // destructor brings about and waits for.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

FrameFeeder::~FrameFeeder()
{
    m_thread.quit();
    m_thread.wait();
}

QObject* FrameFeeder::plugin() const
{
    return m_plugin.data();
}

void FrameFeeder::setPlugin(QObject* plugin)
{
    auto* interface = qobject_cast<OVTPluginInterface*>(plugin);
    if (interface == m_plugin)
        return;
    m_plugin = interface;
    emit pluginChanged();
}

bool FrameFeeder::feed(double timestamp)
{
    OVTPluginInterface* plugin = m_plugin.data();
    if (!plugin) {
        qWarning() << "FrameFeeder: no plug-in to feed";
        return false;
    }
    WallSequence sequence;
    // Negative times give frame 0; at 25 per second, 0.5 s is 12.5 and rounds to frame 13.
    const int index = int(std::lround(std::max(0.0, timestamp) * sequence.fps));
    SyntheticFrame frame = sequence.frame(index);
    // The lambda borrows the local `frame`, which is valid only because this call blocks until the
    // worker has run it.
    QMetaObject::invokeMethod(
        m_worker,
        [plugin, &frame, timestamp] {
            cv::Mat image(frame.height, frame.width, CV_8UC4, frame.pixels.data());
            plugin->onFrameReceived(image, timestamp, true);
        },
        Qt::BlockingQueuedConnection);
    ++m_frames;
    emit framesChanged();
    return true;
}

} // namespace ovt::test
