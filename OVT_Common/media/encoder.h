#pragma once

#include "ovt_common_global.h"

#include <QFile>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QRect>
#include <QString>

#include <opencv2/core/mat.hpp>

#include <atomic>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;
namespace ovt::ff {
class InputVideo;
class PicturePipeline;
}

// Writes one MP4 video file at a time: live frames stamped in milliseconds, DICOM frames one per
// output frame, or the frames of transcoded and joined videos. The file opens at the first frame and
// takes its size.
class OVT_COMMON_EXPORT Encoder : public QObject
{
    Q_OBJECT

public:
    explicit Encoder(QObject* parent = nullptr);
    // Finishes an output that is still open, so that no recording is left without its index.
    ~Encoder() override;

    // Crop of the transcoded pictures; the null rectangle means no crop.
    QRect cropRect;
    // Only its file name is used: the path of the MP4 file to write.
    QFile outputFile;

    void setFrameRate(double fps);
    double frameRate() const;
    void setBitRate(uint bitRate);
    uint bitRate() const;
    void setQuantizer(uint quantizer);
    uint quantizer() const;
    // Threads of the codec, taken over at the opening: 1 (the default) keeps live frames from waiting
    // in the codec; 0 gives a file conversion the codec's frame threads on every core (at most 8).
    // convertVideo always takes 0.
    void setThreadCount(int threads);
    int threadCount() const;

    void resetRecorder();
    bool openOutputFile(int width, int height);
    bool openOutputFile(const cv::Mat& frame);
    bool openOutputFile(const QImage& image);
    bool convertFrameFormat(AVFrame* frame);
    void processFFMpegFrame(AVFrame* frame);
    void closeOutputFile();
    bool isOpened() const;

    bool convertVideo(const QList<QString>& inputs, bool* abort);
    bool convertVideo(const QList<QString>& inputs, const QString& output, bool* abort);

    // For an owner whose encoder thread had to be terminated: finishes what can still be finished
    // without taking the lock the dead thread may hold, and logs what was lost.
    void finishAfterTermination();

signals:
    void encoderError();
    void encoderProgress(int progress, int estimation);
    void encoderVideosDifferentSize();

public slots:
    void processCvFrame(cv::Mat frame, double timestamp);
    bool checkDicomFrameSize(QImage& frame);
    void processDicomFrame(QImage& frame);
    void startRecording();
    void stopRecording();

private:
    enum class Stage { Idle, InCodec, InMuxer };

    bool openOutput(int width, int height);
    void closeOutput();
    void releaseOutput();
    bool encode(AVFrame* picture);
    bool scaleInto(const uint8_t* const planes[], const int strides[], int sourceFormat);
    bool encodeAt(qint64 pts);
    bool encodePicture(AVFrame* picture, qint64 pts);

    // Transcoding in its passes (encoder_transcode.cpp): a survey of every input (sizes, frame rate,
    // frame total), then each input decoded, cropped, scaled and retimed onto one output timeline.
    struct TranscodeRun;
    struct InputClock;
    bool transcode(const QList<QString>& inputs, bool* abort);
    bool surveyInputs(const QList<QString>& inputs, TranscodeRun& run);
    bool transcodeInput(const QString& path, int index, bool lastInput, TranscodeRun& run);
    void encodePictures(ovt::ff::PicturePipeline& pictures, InputClock& clock, TranscodeRun& run);
    void placeFrame(AVFrame* picture, qint64 ts, InputClock& clock, TranscodeRun& run);

    int m_timeBaseNum = 0;
    int m_timeBaseDen = 0;
    bool m_opened = false;
    qint64 m_openingTime = 0;
    qint64 m_processedFrames = 0;
    quint32 m_bitRate = 0;
    quint32 m_quantizer = 2;
    int m_threadCount = 1;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    AVFormatContext* m_format = nullptr;
    AVStream* m_stream = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwsContext* m_scaler = nullptr;
    AVFrame* m_picture = nullptr;
    // One frame period in the stream's time base, given to packets that come without a duration, so
    // that the last frame is not cut off by the file's edit list.
    qint64 m_packetDuration = 0;
    cv::Mat m_rgbFrame; // reused: a new buffer per frame would cost a page-faulted allocation
    cv::Mat m_fittedFrame; // a frame of another size on the recording's, reused as m_rgbFrame
    bool m_otherSizeNoted = false;
    qint64 m_lastIndex = 0; // of the last live frame written

    // Frames arrive on one thread while the file may be finished on another: one call at a time.
    mutable QRecursiveMutex m_lock;
    // Where a terminated thread stood, so that the owner knows what it may still touch.
    std::atomic<Stage> m_stage{Stage::Idle};
    std::atomic<qint64> m_writtenPackets{0};
};

