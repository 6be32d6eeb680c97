#include "media/encoder.h"

#include "media/ffmpeg/ovt_ffmpeg.h"

#include <QDateTime>
#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr AVPixelFormat kCodecPixelFormat = AV_PIX_FMT_YUV420P;

// x264's own defaults cannot keep up with live frames on one core at the constant quantizer; its
// fastest preset can, and one thread per live encoder leaves no frame waiting in the codec. x264 takes
// the constant quantizer as its own "qp" option (it only clamps its default quality to qmin..qmax).
void tuneEncoder(AVCodecContext* codec, const ovt::ff::RateControl& rc, int threads)
{
    codec->thread_count = threads == 0 ? ovt::ff::conversionThreads() : threads;
    codec->thread_type = FF_THREAD_FRAME;
    if (!codec->codec || qstrcmp(codec->codec->name, "libx264") != 0 || !codec->priv_data)
        return;
    av_opt_set(codec->priv_data, "preset", "ultrafast", 0);
    if (rc.bitRate == 0)
        av_opt_set_int(codec->priv_data, "qp", rc.qmin, 0);
}

} // namespace

Encoder::Encoder(QObject* parent) : QObject(parent) {}

Encoder::~Encoder()
{
    // No other thread reaches an object being destroyed; the lock may be held by a terminated one.
    if (m_opened) {
        qDebug() << "Encoder destroyed with an open output, finishing" << outputFile.fileName();
        closeOutput();
    }
}

void Encoder::setFrameRate(double fps)
{
    QMutexLocker lock(&m_lock);
    const AVRational timeBase = ovt::ff::frameRateTimeBase(fps);
    m_timeBaseNum = timeBase.num;
    m_timeBaseDen = timeBase.den;
}

double Encoder::frameRate() const
{
    QMutexLocker lock(&m_lock);
    return ovt::ff::timeBaseFrameRate(AVRational{m_timeBaseNum, m_timeBaseDen});
}

void Encoder::setBitRate(uint bitRate)
{
    QMutexLocker lock(&m_lock);
    m_bitRate = bitRate;
}

uint Encoder::bitRate() const
{
    QMutexLocker lock(&m_lock);
    return m_bitRate;
}

void Encoder::setQuantizer(uint quantizer)
{
    QMutexLocker lock(&m_lock);
    m_quantizer = quantizer;
}

uint Encoder::quantizer() const
{
    QMutexLocker lock(&m_lock);
    return m_quantizer;
}

void Encoder::setThreadCount(int threads)
{
    QMutexLocker lock(&m_lock);
    m_threadCount = std::max(threads, 0);
}

int Encoder::threadCount() const
{
    QMutexLocker lock(&m_lock);
    return m_threadCount;
}

bool Encoder::isOpened() const
{
    QMutexLocker lock(&m_lock);
    return m_opened;
}

void Encoder::resetRecorder()
{
    QMutexLocker lock(&m_lock);
    m_opened = false;
    m_format = nullptr;
    m_stream = nullptr;
    m_codec = nullptr;
    m_scaler = nullptr;
    m_picture = nullptr;
}

bool Encoder::openOutputFile(int width, int height)
{
    QMutexLocker lock(&m_lock);
    return openOutput(width, height);
}

bool Encoder::openOutputFile(const cv::Mat& frame)
{
    QMutexLocker lock(&m_lock);
    m_sourceWidth = frame.cols;
    m_sourceHeight = frame.rows;
    return openOutput(frame.cols, frame.rows);
}

bool Encoder::openOutputFile(const QImage& image)
{
    QMutexLocker lock(&m_lock);
    m_sourceWidth = image.width();
    m_sourceHeight = image.height();
    return openOutput(image.width(), image.height());
}

bool Encoder::openOutput(int width, int height)
{
    if (width <= 0 || height <= 0 || outputFile.fileName().isEmpty())
        return false;
    if (m_opened) {
        qDebug() << "Video is already opened!";
        return false;
    }

    const QByteArray url = outputFile.fileName().toLocal8Bit();
    const AVRational timeBase{m_timeBaseNum, m_timeBaseDen};
    const auto fail = [this]() {
        releaseOutput();
        emit encoderError();
        return false;
    };

    if (avformat_alloc_output_context2(&m_format, nullptr, "mp4", url.constData()) < 0 || !m_format) {
        qDebug() << "Cannot open video codec:" << "no mp4 output";
        return fail();
    }
    const AVCodecID codecId = m_format->oformat->video_codec;
    const AVCodec* codec = avcodec_find_encoder(codecId);
    m_stream = avformat_new_stream(m_format, nullptr);
    m_codec = avcodec_alloc_context3(codec);
    if (!m_stream || !m_codec) {
        qDebug() << "Cannot open video codec:" << "no stream or codec context";
        return fail();
    }
    m_stream->id = static_cast<int>(m_format->nb_streams) - 1;
    m_codec->codec_type = AVMEDIA_TYPE_VIDEO;
    m_codec->codec_id = codecId;

    m_outputWidth = width;
    m_outputHeight = height;
    m_codec->width = width;
    m_codec->height = height;

    const ovt::ff::RateControl rc = ovt::ff::rateControl(m_bitRate, m_quantizer);
    if (rc.bitRate != 0) {
        m_codec->bit_rate = rc.bitRate;
        m_codec->rc_max_rate = rc.maxRate;
        m_codec->rc_min_rate = rc.minRate;
        m_codec->bit_rate_tolerance = rc.tolerance;
    } else {
        m_codec->qmin = rc.qmin;
        m_codec->qmax = rc.qmax;
    }

    m_stream->time_base = timeBase;
    m_codec->time_base = m_stream->time_base;
    m_codec->framerate = av_inv_q(timeBase);
    m_codec->gop_size = ovt::ff::gopSize(ovt::ff::timeBaseFrameRate(timeBase));
    m_codec->pix_fmt = kCodecPixelFormat;
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    tuneEncoder(m_codec, rc, m_threadCount);

    AVDictionary* options = nullptr;
    int result = avcodec_open2(m_codec, codec, &options);
    av_dict_free(&options);
    if (result < 0) {
        qDebug() << "Cannot open video codec:" << ovt::ff::errorText(result).constData();
        return fail();
    }

    m_picture = av_frame_alloc();
    if (m_picture) {
        m_picture->format = m_codec->pix_fmt;
        m_picture->width = m_codec->width;
        m_picture->height = m_codec->height;
    }
    if (!m_picture || av_frame_get_buffer(m_picture, 32) < 0) {
        qDebug() << "Cannot allocate frame data";
        return fail();
    }

    if (avcodec_parameters_from_context(m_stream->codecpar, m_codec) < 0) {
        qDebug() << "Cannot open copy codec parameters";
        return fail();
    }

    result = avio_open(&m_format->pb, url.constData(), AVIO_FLAG_WRITE);
    if (result < 0) {
        qDebug() << "avio_open() failed on file " << url.constData();
        qDebug() << ovt::ff::errorText(result).constData();
        return fail();
    }

    m_stream->r_frame_rate = av_inv_q(timeBase);
    result = avformat_write_header(m_format, nullptr);
    if (result < 0) {
        qDebug() << "write header() failed";
        qDebug() << ovt::ff::errorText(result).constData();
        return fail();
    }

    m_packetDuration = av_rescale_q(1, m_codec->time_base, m_stream->time_base);
    m_openingTime = QDateTime::currentMSecsSinceEpoch();
    m_processedFrames = 0;
    m_writtenPackets = 0;
    m_otherSizeNoted = false;
    m_lastIndex = std::numeric_limits<qint64>::min();
    m_opened = true;
    return true;
}

// Frees whatever an opening made, without finishing the file.
void Encoder::releaseOutput()
{
    if (m_format && m_format->pb)
        avio_closep(&m_format->pb);
    avcodec_free_context(&m_codec);
    avformat_free_context(m_format);
    m_format = nullptr;
    m_stream = nullptr;
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    av_frame_free(&m_picture);
    m_opened = false;
}

bool Encoder::encode(AVFrame* picture)
{
    m_stage = Stage::InCodec;
    int result = avcodec_send_frame(m_codec, picture);
    if (result < 0) {
        m_stage = Stage::Idle;
        qDebug() << "error sending a frame for encoding";
        qDebug() << ovt::ff::errorText(result).constData();
        return false;
    }
    AVPacket* packet = av_packet_alloc();
    bool ok = packet != nullptr;
    while (ok) {
        m_stage = Stage::InCodec;
        result = avcodec_receive_packet(m_codec, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            break;
        if (result < 0) {
            qDebug() << "error during encoding";
            ok = false;
            break;
        }
        if (packet->duration == 0)
            packet->duration = m_packetDuration;
        m_stage = Stage::InMuxer;
        result = av_interleaved_write_frame(m_format, packet);
        if (result != 0) {
            qDebug() << "error writing output";
            ok = false;
            break;
        }
        ++m_writtenPackets;
    }
    av_packet_free(&packet);
    m_stage = Stage::Idle;
    return ok;
}

bool Encoder::scaleInto(const uint8_t* const planes[], const int strides[], int sourceFormat)
{
    m_scaler = sws_getCachedContext(m_scaler, m_sourceWidth, m_sourceHeight, static_cast<AVPixelFormat>(sourceFormat),
                                    m_outputWidth, m_outputHeight, kCodecPixelFormat, SWS_BICUBIC, nullptr, nullptr,
                                    nullptr);
    if (!m_scaler) {
        qDebug() << "Cannot initialize the conversion context";
        return false;
    }
    av_frame_make_writable(m_picture);
    if (sws_scale(m_scaler, planes, strides, 0, m_sourceHeight, m_picture->data, m_picture->linesize) == 0) {
        qDebug() << "sws_scale() failed";
        return false;
    }
    return true;
}

bool Encoder::encodeAt(qint64 pts)
{
    m_picture->format = kCodecPixelFormat;
    return encodePicture(m_picture, pts);
}

bool Encoder::encodePicture(AVFrame* picture, qint64 pts)
{
    picture->pts = pts;
    ++m_processedFrames;
    return encode(picture);
}

void Encoder::processCvFrame(cv::Mat frame, double timestamp)
{
    QMutexLocker lock(&m_lock);
    if (!m_opened && !openOutputFile(frame))
        return;
    if (frame.empty() || frame.type() != CV_8UC4) {
        qDebug() << "Frame dropped: layout differs from the recording" << frame.cols << "x" << frame.rows;
        return;
    }
    const double fps = ovt::ff::timeBaseFrameRate(AVRational{m_timeBaseNum, m_timeBaseDen});
    const qint64 index = std::llround(timestamp / 1000.0 * fps);
    // A time already written (the live clock pulled back after a burst) is not given to the codec: it
    // would refuse or shift that frame and the ones after it.
    if (index <= m_lastIndex) {
        qDebug() << "Frame dropped: its time is already recorded, frame" << index;
        return;
    }
    m_lastIndex = index;
    // The scaler reads the first frame's size. A probe whose Doppler strip comes or goes mid-recording
    // sends another height: its frame keeps its top-left pixels on the recording's size (cropped or
    // padded with black), so no image is lost and the image's geometry holds for its measurements.
    const cv::Mat* source = &frame;
    if (frame.cols != m_sourceWidth || frame.rows != m_sourceHeight) {
        if (!m_otherSizeNoted)
            qDebug() << "Frames of" << frame.cols << "x" << frame.rows << "recorded at" << m_sourceWidth << "x"
                     << m_sourceHeight << "from their top left";
        m_otherSizeNoted = true;
        m_fittedFrame.create(m_sourceHeight, m_sourceWidth, CV_8UC4);
        m_fittedFrame.setTo(cv::Scalar::all(0));
        const cv::Rect shared(0, 0, std::min(frame.cols, m_sourceWidth), std::min(frame.rows, m_sourceHeight));
        frame(shared).copyTo(m_fittedFrame(shared));
        source = &m_fittedFrame;
    }
    // Three bytes in B, G, R order: swscale has a direct path from them to YUV420P, about twice as
    // fast as its general one from R, G, B.
    cv::cvtColor(*source, m_rgbFrame, cv::COLOR_BGRA2BGR);
    const uint8_t* planes[1] = {m_rgbFrame.data};
    const int strides[1] = {static_cast<int>(m_rgbFrame.step[0])};
    if (!scaleInto(planes, strides, AV_PIX_FMT_BGR24))
        return;
    // Bytes the file did not take (a full disk, a lost device) cut the recording short, which its owner
    // must hear of; a frame the muxer refused is only that frame.
    // The last statement, since a receiver may close the file at once.
    if (!encodeAt(av_rescale_q(index, m_codec->time_base, m_stream->time_base)) && m_format->pb
        && m_format->pb->error < 0)
        emit encoderError();
}

bool Encoder::checkDicomFrameSize(QImage& frame)
{
    QMutexLocker lock(&m_lock);
    return frame.width() == m_sourceWidth && frame.height() == m_sourceHeight;
}

void Encoder::processDicomFrame(QImage& frame)
{
    QMutexLocker lock(&m_lock);
    if (!m_opened && !openOutputFile(frame))
        return;
    if (frame.width() != m_sourceWidth || frame.height() != m_sourceHeight) {
        qDebug() << "Frame dropped: size differs from the recording" << frame.width() << "x" << frame.height();
        return;
    }
    // The scaler reads four bytes B, G, R, A per pixel; other layouts are converted, not over-read.
    const QImage image = frame.depth() == 32 ? frame : frame.convertToFormat(QImage::Format_ARGB32);
    const uint8_t* planes[1] = {image.constBits()};
    const int strides[1] = {static_cast<int>(image.bytesPerLine())};
    if (!scaleInto(planes, strides, AV_PIX_FMT_BGRA))
        return;
    encodeAt(av_rescale_q(m_processedFrames, m_codec->time_base, m_stream->time_base));
}

bool Encoder::convertFrameFormat(AVFrame* frame)
{
    QMutexLocker lock(&m_lock);
    if (!m_opened || !frame || frame->width < m_sourceWidth || frame->height < m_sourceHeight) {
        qDebug() << "sws_scale() failed";
        return false;
    }
    if (!scaleInto(frame->data, frame->linesize, frame->format))
        return false;
    m_picture->format = kCodecPixelFormat;
    return true;
}

void Encoder::processFFMpegFrame(AVFrame* frame)
{
    QMutexLocker lock(&m_lock);
    if (!m_opened)
        return;
    ++m_processedFrames;
    encode(frame);
}

void Encoder::startRecording()
{
    QMutexLocker lock(&m_lock);
    if (m_opened) {
        qDebug() << "Video is already opened!";
        return;
    }
    resetRecorder();
}

void Encoder::stopRecording()
{
    closeOutputFile();
}

void Encoder::closeOutputFile()
{
    QMutexLocker lock(&m_lock);
    closeOutput();
}

void Encoder::closeOutput()
{
    if (!m_opened) {
        qDebug() << "Video is not opened!";
        return;
    }
    qDebug() << "Video encoding elapsed time:" << QDateTime::currentMSecsSinceEpoch() - m_openingTime
             << "msec   processed:" << m_processedFrames << "frames";
    encode(nullptr);
    m_stage = Stage::InMuxer;
    av_write_trailer(m_format);
    m_stage = Stage::Idle;
    releaseOutput();
}

void Encoder::finishAfterTermination()
{
    // The terminated thread may have held the lock; no other thread reaches this object any more.
    if (!m_opened)
        return;
    const QString file = outputFile.fileName();
    switch (m_stage.load()) {
    case Stage::Idle:
        closeOutput();
        break;
    case Stage::InCodec:
        // The codec's state is unknown: keep the packets the muxer has and write its index.
        qDebug() << "Recording finished without the frames left in the encoder:"
                 << m_processedFrames - m_writtenPackets << "of" << m_processedFrames << "frames lost" << file;
        m_codec = nullptr;
        m_stage = Stage::Idle;
        av_write_trailer(m_format);
        releaseOutput();
        break;
    case Stage::InMuxer:
        qDebug() << "Recording left unfinished, the muxer was interrupted:" << m_processedFrames << "frames lost"
                 << file;
        // Nothing of it can be trusted or freed safely.
        m_format = nullptr;
        m_stream = nullptr;
        m_codec = nullptr;
        m_scaler = nullptr;
        m_picture = nullptr;
        m_opened = false;
        break;
    }
}
