#pragma once

// Small helpers over FFmpeg shared by the recorder and the transcoder. Plain C++ so that the rules
// can be tested alone.

#include "ovt_common_global.h"

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct AVFormatContext;
struct AVStream;

namespace ovt::ff {

// FFmpeg's text for an error code.
OVT_COMMON_EXPORT QByteArray errorText(int code);

// Rate control taken over by the codec at the opening. A bit rate of 0 selects the constant quantizer.
struct RateControl
{
    qint64 bitRate = 0;
    qint64 maxRate = 0;
    qint64 minRate = 0;
    int tolerance = 0;
    int qmin = -1; // -1: the codec's own default
    int qmax = -1;
};
OVT_COMMON_EXPORT RateControl rateControl(quint32 bitRate, quint32 quantizer);

// Time base for a frame rate: the closest fraction to 1/fps with terms up to fps * 1001 + 2.
OVT_COMMON_EXPORT AVRational frameRateTimeBase(double fps);
// Frames per second of a time base (0 when its numerator is 0).
OVT_COMMON_EXPORT double timeBaseFrameRate(AVRational timeBase);
// Key frame at least every five seconds of frames.
OVT_COMMON_EXPORT int gopSize(double fps);

// Threads a file conversion gives each codec: one per core, at most 8, beyond which the decoder and
// the encoder gain little and take a frame's memory per thread.
OVT_COMMON_EXPORT int conversionThreads();

// Output frame period for an input frame period: faster than 35 fps is thinned, slower than
// 17.5 fps is repeated, by a whole factor.
OVT_COMMON_EXPORT AVRational outputFramePeriod(AVRational inputPeriod);

// The picture that is handed to the scaler: a crop of at least 2 x 2 lowered to even sides, else the
// whole frame.
OVT_COMMON_EXPORT QSize croppedSourceSize(const QRect& crop, const QSize& frame);
// The longer side limited to 1600 pixels, keeping the aspect ratio.
OVT_COMMON_EXPORT QSize limitedOutputSize(const QSize& source);

// One video input opened with its best video stream and an open decoder. Logs why it could not be
// opened; releases everything when destroyed.
class OVT_COMMON_EXPORT InputVideo
{
public:
    InputVideo() = default;
    ~InputVideo();
    InputVideo(const InputVideo&) = delete;
    InputVideo& operator=(const InputVideo&) = delete;

    // The decoder runs `decoderThreads` frame threads (0: as many as FFmpeg chooses).
    bool open(const QString& path, int decoderThreads = 1);
    void close();

    AVFormatContext* format() const { return m_format; }
    AVStream* stream() const { return m_stream; }
    AVCodecContext* decoder() const { return m_decoder; }
    int streamIndex() const { return m_streamIndex; }

private:
    AVFormatContext* m_format = nullptr;
    AVStream* m_stream = nullptr;
    AVCodecContext* m_decoder = nullptr;
    int m_streamIndex = -1;
};

// Estimated number of frames of the input's video stream (its frame count when the container has one).
OVT_COMMON_EXPORT double estimatedFrameCount(const InputVideo& input);

} // namespace ovt::ff
