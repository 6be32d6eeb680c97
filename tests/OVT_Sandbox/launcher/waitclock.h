#pragma once

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <atomic>

class QQuickWindow;

// The clock of a road's timed waits on one window: the frames the window synchronizes, numbered, and
// when each was presented (its buffers swapped), so that a wait ends with the frame that shows what the
// road waited for. The frames are counted on the render thread; the rest is read on the GUI thread.
class WaitClock
{
public:
    explicit WaitClock(QQuickWindow* window);

    // A steady clock, in nanoseconds.
    static qint64 nowNs();

    // The number the window's next synchronized frame gets. On the GUI thread no frame is being
    // synchronized, so what the GUI state is now shows in that frame or a later one.
    quint64 nextFrame() const { return m_synced.load() + 1; }
    // When the first frame numbered `frame` or later was presented; -1 while none has been.
    qint64 presentedNs(quint64 frame) const;
    // A frame, although nothing in the scene changed.
    void requestFrame();

private:
    QPointer<QQuickWindow> m_window;
    std::atomic<quint64> m_synced{0};
    mutable QMutex m_mutex;
    // The last frames presented: number and time.
    QList<QPair<quint64, qint64>> m_presented;
};

// The changes of one property of an object counted as they come (its notify signal), with their times.
class PropertySampler : public QObject
{
    Q_OBJECT

public:
    // False with `why` when the property has no notify signal.
    bool start(QObject* object, const QString& property, QString* why);
    void stop();
    // The median time between changes in milliseconds; -1 with fewer than two changes.
    double medianIntervalMs() const;
    qsizetype changes() const { return m_times.size(); }

public slots:
    void changed();

private:
    QPointer<QObject> m_object;
    QList<qint64> m_times;
};
