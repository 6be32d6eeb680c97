#pragma once

#include "ovt_common_global.h"
#include "media/encoder.h"
#include "probe/computationworker.h"
#include "probe/frameclock.h"

#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QString>
#include <QThread>
#include <QUrl>

#include <opencv2/core/mat.hpp>

class OVTPluginInterface;

// The road of every live probe image on the GUI thread: present() wraps the image as the shared
// frame, keeps the frame clock against the wall clock, feeds the recorder while recording and the
// analysis plug-in always, and returns the image with whatever the plug-in drew into it.
//
// Recording time: while recording, the expected time minus the recording offset (the recorded
// duration, pauses excluded); while paused, minus the offset (the duration recorded so far).
// The recorder and the worker own threads, but on this road both are called directly, inside
// present(), under one mutex shared by every processor of the process.
class OVT_COMMON_EXPORT ProbeProcessor : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString deviceName READ deviceName WRITE setDeviceName)
    Q_PROPERTY(QObject* plugin READ plugin WRITE setPlugin)
    Q_PROPERTY(double frameTime READ frameTime NOTIFY frameTimeChanged)
    Q_PROPERTY(QSize frameSize READ frameSize NOTIFY frameSizeChanged)
    Q_PROPERTY(double frameRate READ frameRate WRITE setFrameRate NOTIFY frameRateChanged)
    Q_PROPERTY(uint kbitRate READ kbitRate WRITE setkBitRate NOTIFY kbitRateChanged)
    Q_PROPERTY(QUrl output READ output WRITE setOutput)
    Q_PROPERTY(bool recording READ recording WRITE setRecording NOTIFY recordingChanged)

public:
    explicit ProbeProcessor(QQuickItem* parent = nullptr);
    // Ends both threads (the encoder's after at most 3 s) and closes a running recording.
    ~ProbeProcessor() override;

    QString deviceName() const { return m_deviceName; }
    void setDeviceName(const QString& name) { m_deviceName = name; }
    QObject* plugin() const;
    // A null object changes nothing; an object that is not a plug-in clears the plug-in.
    void setPlugin(QObject* object);
    double frameTime() const { return m_frameTime; }
    QSize frameSize() const { return m_frameSize; }
    double frameRate() const;
    void setFrameRate(double fps);
    uint kbitRate() const;
    void setkBitRate(uint kbitRate);
    QUrl output() const { return m_output; }
    void setOutput(const QUrl& url);
    bool recording() const { return m_recording; }
    void setRecording(bool on);

    // The wall clock of the frame clock, for tests or a source with its own clock.
    void setTimeSource(FrameClock::TimeSource source);

    Q_INVOKABLE QImage present(QImage frame);
    Q_INVOKABLE bool isRunning() const { return m_running; }
    Q_INVOKABLE void stop();
    // Makes the recorder feed (once) and starts the frame clock and the recorder again.
    Q_INVOKABLE void initializeEncoder();
    Q_INVOKABLE void stopRecording();
    // As stopRecording(); the next frame is a first frame again.
    Q_INVOKABLE void reset();

signals:
    void firstFrameReceived();
    // timestamp: recording time in milliseconds.
    void processFrame(cv::Mat frame, double timestamp);
    // timestamp: frame time in seconds.
    void analyzeFrame(cv::Mat frame, double timestamp, bool bValid);
    void frameTimeChanged(double time);
    void frameRateChanged(double frameRate);
    void frameSizeChanged(QSize size);
    void recordingChanged(bool value);
    void kbitRateChanged(uint kbitRate);
    // The recorder failed: the recording has ended with what reached `file`, and `recording` is false.
    // The host's own switch is left as it is, so that the view can tell the operator.
    void recordingFailed(const QString& file);

public slots:
    // The recording ends with a warning and recordingFailed; frames keep reaching the plug-in.
    void onEncoderError();

protected:
    void componentComplete() override;

private:
    bool feedConnected() const { return static_cast<bool>(m_recorderFeed); }
    void logFirstFrame(const QSize& size);

    QSize m_frameSize{0, 0};
    QUrl m_output;
    QString m_deviceName;
    QPointer<OVTPluginInterface> m_plugin;
    bool m_running = false;
    bool m_recording = false;
    double m_frameTime = 0.0;
    FrameClock m_clock;
    double m_recordingOffset = 0.0;

    // Destroyed in reverse: the worker, its thread, the recorder, its thread.
    QThread m_encoderThread;
    Encoder m_encoder;
    QThread m_workerThread;
    ComputationWorker m_worker;

    QMetaObject::Connection m_recorderFeed;
    QMetaObject::Connection m_errorLink;
    QMetaObject::Connection m_analysisLink;
};
