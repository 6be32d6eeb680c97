/*
 * Opens a video file with FFmpeg and computes the values a conversion is set up with: rate
 * control, time bases, frame periods, picture sizes and an estimated frame count. The calculations
 * keep no state. The opened input owns its container and decoder, and it must be open before its
 * stream can be used for the estimate.
 */
#include "media/ffmpeg/ovt_ffmpeg.h"

#include <QDebug>
#include <QThread>
#include <QTime>

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace ovt::ff {

namespace {

void logFormatVersion()
{
    const unsigned version = avformat_version();
    qDebug() << "avformat version" << AV_VERSION_MAJOR(version) << AV_VERSION_MINOR(version)
             << AV_VERSION_MICRO(version);
}

// FFmpeg leaves an unknown rate with a zero term; this keeps such a rate out of the estimate.
bool bothNonZero(AVRational q)
{
    return q.num != 0 && q.den != 0;
}

} // namespace

QByteArray errorText(int code)
{
    char text[64] = {};
    av_strerror(code, text, sizeof text);
    return QByteArray(text);
}

// With a bit rate the quantizer is ignored and the limits lie a quarter to either side: 4000000
// gives 3000000 to 5000000. Without one, equal qmin and qmax hold the quantizer fixed.
RateControl rateControl(quint32 bitRate, quint32 quantizer)
{
    RateControl rc;
    if (bitRate != 0) {
        const auto tolerance = static_cast<quint32>(static_cast<float>(bitRate) * 0.25f);
        rc.bitRate = bitRate;
        rc.maxRate = static_cast<quint32>(bitRate + tolerance);
        rc.minRate = static_cast<quint32>(bitRate - tolerance);
        rc.tolerance = static_cast<int>(tolerance);
    } else {
        rc.qmin = static_cast<int>(quantizer);
        rc.qmax = static_cast<int>(quantizer);
    }
    return rc;
}

AVRational frameRateTimeBase(double fps)
{
    // The bound leaves room for the NTSC rates: 30000/1001 fps gives a bound of 30002, so
    // 1001/30000 is found exactly.
    return av_d2q(1.0 / fps, static_cast<int>(fps * 1001 + 2));
}

double timeBaseFrameRate(AVRational timeBase)
{
    if (timeBase.num == 0)
        return 0.0;
    return static_cast<double>(timeBase.den) / timeBase.num;
}

int gopSize(double fps)
{
    // The fraction is cut off: 29.97 fps gives 149 frames.
    return static_cast<int>(fps * 5.0);
}

int conversionThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 8);
}

// Brings the period between 1/35 and 2/35 of a second by the smallest whole factor, rounded up. At
// 60 fps, 60/35 rounds up to 2 and 1/60 becomes 1/30; at 10 fps, 35/20 rounds up to 2 and 1/10
// becomes 1/20.
AVRational outputFramePeriod(AVRational inputPeriod)
{
    const AVRational fastest{1, 35};
    const AVRational slowest{2, 35};
    // Not a usable period; it is returned unchanged, before the divisions below.
    if (inputPeriod.den == 0 || inputPeriod.num <= 0)
        return inputPeriod;
    if (av_cmp_q(inputPeriod, fastest) < 0) {
        const int k = static_cast<int>(std::ceil(av_q2d(av_div_q(fastest, inputPeriod))));
        return av_mul_q(inputPeriod, AVRational{k, 1});
    }
    if (av_cmp_q(inputPeriod, slowest) > 0) {
        const int k = static_cast<int>(std::ceil(av_q2d(av_div_q(inputPeriod, slowest))));
        return av_div_q(inputPeriod, AVRational{k, 1});
    }
    return inputPeriod;
}

QSize croppedSourceSize(const QRect& crop, const QSize& frame)
{
    // A crop of 641 x 481 becomes 640 x 480.
    if (crop.width() >= 2 && crop.height() >= 2)
        return QSize(crop.width() - (crop.width() & 1), crop.height() - (crop.height() & 1));
    return frame;
}

QSize limitedOutputSize(const QSize& source)
{
    const int limit = 1600;
    const int width = source.width();
    const int height = source.height();
    if (width <= 0 || height <= 0 || (width <= limit && height <= limit))
        return source;
    // Single precision, so that 1920 x 1080 gives exactly 900 lines.
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    // 1080 x 1920 takes the other way and gives 900 x 1600, as does a square picture, which
    // becomes 1600 x 1600.
    if (width > height)
        return QSize(limit, static_cast<int>(static_cast<float>(limit) / ratio));
    return QSize(static_cast<int>(ratio * static_cast<float>(limit)), limit);
}

InputVideo::~InputVideo()
{
    close();
}

// Closes an earlier input first, so one object can open several files in turn. Failures after the
// container is open go through close(), which leaves no half-opened state behind.
bool InputVideo::open(const QString& path, int decoderThreads)
{
    close();
    const QByteArray url = path.toLocal8Bit();
    int result = avformat_open_input(&m_format, url.constData(), nullptr, nullptr);
    if (result < 0) {
        qDebug() << "Cannot open input file" << path;
        qDebug() << errorText(result).constData();
        logFormatVersion();
        m_format = nullptr;
        return false;
    }
    result = avformat_find_stream_info(m_format, nullptr);
    if (result < 0) {
        qDebug() << "Unable to retrieve input stream information";
        qDebug() << errorText(result).constData();
        logFormatVersion();
        close();
        return false;
    }
    const AVCodec* codec = nullptr;
    m_streamIndex = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m_streamIndex < 0 || !codec) {
        qDebug() << "Unable to find a valid video stream";
        close();
        return false;
    }
    // The stream belongs to the container and is not freed separately.
    m_stream = m_format->streams[m_streamIndex];
    m_decoder = avcodec_alloc_context3(codec);
    if (!m_decoder || avcodec_parameters_to_context(m_decoder, m_stream->codecpar) < 0) {
        qDebug() << "Unable to find a valid decoder for the video stream";
        close();
        return false;
    }
    // Has to be set before avcodec_open2(), which starts the decoder's threads.
    m_decoder->thread_count = decoderThreads;
    AVDictionary* options = nullptr;
    result = avcodec_open2(m_decoder, codec, &options);
    av_dict_free(&options);
    if (result < 0) {
        qDebug() << "Unable to find a valid decoder for the video stream";
        qDebug() << errorText(result).constData();
        close();
        return false;
    }
    return true;
}

// Can be called repeatedly and on a partly opened input, since FFmpeg sets the freed pointers to
// null. The stream pointer would dangle once the container is gone, so it is cleared too.
void InputVideo::close()
{
    avcodec_free_context(&m_decoder);
    if (m_format)
        avformat_close_input(&m_format);
    m_stream = nullptr;
    m_streamIndex = -1;
}

double estimatedFrameCount(const InputVideo& input)
{
    const AVStream* stream = input.stream();
    if (!stream)
        return 0.0;
    if (stream->nb_frames != 0)
        return static_cast<double>(stream->nb_frames);

    qDebug() << "numFrames is not present in input video. It will be estimated.";
    double seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    // An unknown duration is a large negative number in FFmpeg, which leads here. The stream's
    // DURATION tag is tried next, then the container's duration in microseconds.
    if (seconds < 0) {
        const AVDictionaryEntry* entry = av_dict_get(stream->metadata, "DURATION", nullptr, 0);
        if (entry) {
            // Twelve characters reach to the milliseconds: 00:01:30.500000000 is read as
            // 00:01:30.500, or 90.5 seconds. Text that is no valid time gives 0.
            const QString text = QString::fromUtf8(entry->value).left(12);
            const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss.zzz"));
            seconds = time.isValid() ? time.msecsSinceStartOfDay() / 1000.0 : 0.0;
        } else {
            seconds = static_cast<double>(input.format()->duration) / 1000000.0;
        }
    }
    // Stays at 1 when the stream names no rate, so the estimate is then the number of seconds.
    double rate = 1.0;
    if (bothNonZero(stream->avg_frame_rate))
        rate = av_q2d(stream->avg_frame_rate);
    else if (bothNonZero(stream->r_frame_rate))
        rate = av_q2d(stream->r_frame_rate);
    // Cut to whole frames: 90.5 seconds at 25 fps give 2262.
    return static_cast<double>(static_cast<qint64>(seconds * rate));
}

} // namespace ovt::ff
