#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>

class OVTPluginInterface;

namespace ovt::test {

// Stands in for a player's frame thread: hands frames of a pulsating artery (WallSequence, 240 x 240,
// B, G, R, A) to a plug-in on a thread of its own, as the video player does. feed() returns once the
// plug-in has done with the frame, so the results it emitted wait in the GUI thread's queue.
class FrameFeeder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* plugin READ plugin WRITE setPlugin NOTIFY pluginChanged)
    Q_PROPERTY(int frames READ frames NOTIFY framesChanged)

public:
    explicit FrameFeeder(QObject* parent = nullptr);
    ~FrameFeeder() override;

    QObject* plugin() const;
    void setPlugin(QObject* plugin);
    int frames() const { return m_frames; }

    // The frame of the sequence nearest to `timestamp` (25 per second); false without a plug-in.
    Q_INVOKABLE bool feed(double timestamp);

signals:
    void pluginChanged();
    void framesChanged();

private:
    QPointer<OVTPluginInterface> m_plugin;
    QThread m_thread;
    QObject* m_worker = nullptr;
    int m_frames = 0;
};

} // namespace ovt::test
