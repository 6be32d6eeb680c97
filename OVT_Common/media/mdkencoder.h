#pragma once

#include "ovt_common_global.h"
#include "media/encoder.h"

#include <QMetaObject>
#include <QMutex>
#include <QObject>
#include <QQmlParserStatus>
#include <QRectF>
#include <QSize>
#include <QThread>
#include <QUrl>

#include <opencv2/core/mat.hpp>

#include <atomic>

// Records the frames of a live source shown by the video player into an MP4 file, stamped with a
// recording clock that stands still while the recording is paused.
class OVT_COMMON_EXPORT MdkEncoder : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double frameRate READ frameRate WRITE setFrameRate NOTIFY frameRateChanged)
    Q_PROPERTY(double encoderFrameTime READ encoderFrameTime NOTIFY encoderFrameTimeChanged)
    Q_PROPERTY(uint kbitRate READ kbitRate WRITE setkBitRate NOTIFY kbitRateChanged)
    Q_PROPERTY(uint encoderQuantizer READ encoderQuantizer WRITE setEncoderQuantizer)
    Q_PROPERTY(QUrl outputFile READ outputFile WRITE setOutputFile NOTIFY outputFileChanged)
    Q_PROPERTY(bool encoding READ encoding NOTIFY encodingChanged)
    Q_PROPERTY(bool recording READ recording NOTIFY recordingChanged)
    Q_PROPERTY(QSize desiredVideoResolution READ desiredVideoResolution WRITE setDesiredVideoResolution)
    Q_PROPERTY(QRectF cropArea READ cropArea WRITE setCropArea)

public:
    explicit MdkEncoder(QObject* parent = nullptr);
    // Cuts the frames, gives the encoder thread 3 s to end (then terminates it) and finishes an
    // output that is still open.
    ~MdkEncoder() override;

    double frameRate() const;
    void setFrameRate(double fps);
    double encoderFrameTime() const { return m_encoderFrameTime.load(); }
    uint kbitRate() const;
    void setkBitRate(uint kbitRate);
    uint encoderQuantizer() const;
    void setEncoderQuantizer(uint quantizer);
    QUrl outputFile() const { return m_outputFile; }
    void setOutputFile(const QUrl& url);
    bool encoding() const { return m_encoding.load(); }
    bool recording() const { return m_recording.load(); }
    QSize desiredVideoResolution() const { return m_desiredVideoResolution; }
    void setDesiredVideoResolution(const QSize& size) { m_desiredVideoResolution = size; }
    QRectF cropArea() const { return m_cropArea; }
    void setCropArea(const QRectF& area) { m_cropArea = area; }

    Q_INVOKABLE void initializeEncoder();
    Q_INVOKABLE void startRecording();
    Q_INVOKABLE void pauseRecording();
    Q_INVOKABLE void stopRecording();
    Q_INVOKABLE bool cropEnabled() const;

    // Called by the player on its frame thread for every frame of a live source; the frame is
    // encoded before this returns. timestamp in milliseconds.
    void receiveFrame(cv::Mat& frame, double fps, double timestamp);

    // The recorder's encoder, which lives on the encoder thread once the component is complete.
    Encoder* encoder() { return &m_encoder; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void encodingChanged();
    void recordingChanged();
    void frameRateChanged();
    void encoderFrameTimeChanged();
    void outputFileChanged();
    void processFrame(cv::Mat frame, double timestamp);
    void kbitRateChanged(uint kbitRate);
    // A stop has finished its recording's file: it can be read now. Emitted once per stop of a connected
    // recorder, on the thread that finished the file (the encoder's, or a player's frame thread holding
    // the frame mutex): connect queued.
    void recordingClosed();

public slots:
    void onEncoderError();
    void onPlayerStarted();

private:
    bool frameConnected() const;
    void finishStopped(int stop);

    QUrl m_outputFile;
    std::atomic<double> m_frameRate{0.0};
    QSize m_desiredVideoResolution{400, 300};
    QRectF m_cropArea{0, 0, 0, 0};
    std::atomic<bool> m_recording{false};
    std::atomic<bool> m_encoding{false};
    std::atomic<double> m_lastFrameTime{0.0};
    std::atomic<double> m_encoderFrameTime{0.0};
    std::atomic<bool> m_skipNext{false};
    QThread m_encoderThread;
    Encoder m_encoder;
    QMetaObject::Connection m_frameConnection;
    QMetaObject::Connection m_errorConnection;
    // Held by a frame on its way into the encoder and by cutting the frame connection, so that no
    // frame is still in the encoder when its file is finished.
    QMutex m_frameMutex;
    // Stops requested and stops carried out. A frame of the next recording that arrives before the
    // queued stop has run finishes the previous file first, and the late stop then leaves the new
    // file alone.
    std::atomic<int> m_stopsRequested{0};
    int m_stopsDone = 0;
    QMutex m_finishMutex;
    // Set at destruction: a stop that has not yet run on the encoder thread leaves the file to the
    // destructor, so that the thread has nothing left to do and ends at once. Terminating it inside
    // FFmpeg could cost the file.
    std::atomic<bool> m_tearingDown{false};
};
