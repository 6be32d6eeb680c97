#include "waitclock.h"

#include <QMetaProperty>
#include <QMutexLocker>
#include <QQuickWindow>

#include <algorithm>
#include <chrono>

namespace {

// Enough frames for the few a wait's end may lie behind.
constexpr qsizetype keptFrames = 256;

} // namespace

WaitClock::WaitClock(QQuickWindow* window) : m_window(window)
{
    // Both run where the scene graph renders (the render thread, or the GUI thread of the basic loop),
    // one frame after the other: a frame is synchronized, then rendered and presented.
    QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window, [this] { m_synced.fetch_add(1); }, Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [this] {
            const qint64 at = nowNs();
            QMutexLocker lock(&m_mutex);
            m_presented.append({m_synced.load(), at});
            if (m_presented.size() > keptFrames)
                m_presented.removeFirst();
        },
        Qt::DirectConnection);
}

qint64 WaitClock::nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 WaitClock::presentedNs(quint64 frame) const
{
    QMutexLocker lock(&m_mutex);
    for (const auto& [number, at] : m_presented) {
        if (number >= frame)
            return at;
    }
    return -1;
}

void WaitClock::requestFrame()
{
    if (m_window)
        m_window->update();
}

bool PropertySampler::start(QObject* object, const QString& property, QString* why)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(property.toLatin1().constData());
    const QMetaProperty found = index >= 0 ? meta->property(index) : QMetaProperty();
    if (!found.hasNotifySignal()) {
        *why = QStringLiteral("%1 has no property %2 that signals its changes").arg(object->objectName(), property);
        return false;
    }
    m_object = object;
    m_times.clear();
    QMetaObject::connect(object, found.notifySignalIndex(), this, staticMetaObject.indexOfSlot("changed()"));
    return true;
}

void PropertySampler::stop()
{
    if (m_object)
        QObject::disconnect(m_object, nullptr, this, nullptr);
}

void PropertySampler::changed()
{
    m_times.append(WaitClock::nowNs());
}

double PropertySampler::medianIntervalMs() const
{
    if (m_times.size() < 2)
        return -1;
    QList<qint64> intervals;
    for (qsizetype i = 1; i < m_times.size(); ++i)
        intervals.append(m_times.at(i) - m_times.at(i - 1));
    std::sort(intervals.begin(), intervals.end());
    const qsizetype middle = intervals.size() / 2;
    const double median = intervals.size() % 2 ? double(intervals.at(middle))
                                               : (intervals.at(middle - 1) + intervals.at(middle)) / 2.0;
    return median / 1e6;
}
