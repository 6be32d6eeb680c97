// Transcoding and joining of video files into one MP4 file.

#include "media/encoder.h"

#include "media/ffmpeg/ovt_ffmpeg.h"
#include "services/atomicflag.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSize>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
}

namespace {

void logAbort()
{
    qDebug() << "Encoder::convertVideo -> process aborted";
}

void applyCrop(AVFrame* frame, const QRect& crop, int width, int height)
{
    qDebug() << "cropping w = " << width << " h = " << height;
    const auto logCrop = [frame](const char* when) {
        qDebug() << when;
        qDebug() << frame->crop_left;
        qDebug() << frame->crop_right;
        qDebug() << frame->crop_top;
        qDebug() << frame->crop_bottom;
    };
    logCrop("cropping before");
    frame->crop_left = static_cast<size_t>(crop.left());
    frame->crop_top = static_cast<size_t>(crop.top());
    frame->crop_right = static_cast<size_t>(width - crop.right() - 1);
    frame->crop_bottom = static_cast<size_t>(height - crop.bottom() - 1);
    logCrop("cropping after");
    av_frame_apply_cropping(frame, 0);
}

// Frees the decoding state of one input whichever way its loop ends.
struct DecodeBuffers
{
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    ~DecodeBuffers()
    {
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    DecodeBuffers() = default;
    DecodeBuffers(const DecodeBuffers&) = delete;
    DecodeBuffers& operator=(const DecodeBuffers&) = delete;
};

} // namespace

bool Encoder::convertVideo(const QList<QString>& inputs, bool* abort)
{
    QMutexLocker lock(&m_lock);
    return transcode(inputs, abort);
}

bool Encoder::convertVideo(const QList<QString>& inputs, const QString& output, bool* abort)
{
    QMutexLocker lock(&m_lock);
    outputFile.setFileName(output);
    return transcode(inputs, abort);
}

bool Encoder::transcode(const QList<QString>& inputs, bool* abort)
{
    if (!abort) {
        qDebug() << "Encoder::convertVideo without an abort flag";
        return false;
    }
    // Cleared once per call, not per input, so that a cancel between two inputs is not lost.
    ovt::storeFlag(abort, false);

    // Pass 1: sizes, frame rates and the frame total.
    double frameTotal = 0.0;
    QSize firstSize;
    AVRational outputPeriod{0, 1};
    for (int i = 0; i < inputs.size(); ++i) {
        ovt::ff::InputVideo input;
        if (!input.open(inputs.at(i)))
            return false;
        const QSize size(input.decoder()->width, input.decoder()->height);
        if (i == 0) {
            firstSize = size;
            const AVRational inputPeriod = av_inv_q(input.stream()->r_frame_rate);
            m_timeBaseNum = inputPeriod.num;
            m_timeBaseDen = inputPeriod.den;
            outputPeriod = ovt::ff::outputFramePeriod(inputPeriod);
        } else if (size != firstSize) {
            qDebug() << "Unable to convert videos with different image size";
            emit encoderVideosDifferentSize();
            return false;
        }
        frameTotal += ovt::ff::estimatedFrameCount(input);
    }
    qDebug() << "numFrames == " << frameTotal;
    QElapsedTimer elapsed;
    elapsed.start();
    if (inputs.isEmpty())
        return true;

    // Pass 2: decode, crop, scale and retime every input onto one timeline.
    const double desiredRate = 1.0 / av_q2d(outputPeriod);
    const long desiredFrames = std::lround(desiredRate);
    qint64 outputPts = -1;
    double timeOffset = 0.0;
    qint64 decodedFrames = 0;
    qint64 outputFrames = 0;
    const auto failInMiddle = [this]() {
        // The file stays unfinished, as after an abort, but nothing is left open.
        releaseOutput();
        return false;
    };

    for (int i = 0; i < inputs.size(); ++i) {
        const bool lastInput = i == inputs.size() - 1;
        ovt::ff::InputVideo input;
        if (!input.open(inputs.at(i)))
            return i == 0 ? false : failInMiddle();
        AVCodecContext* decoder = input.decoder();
        const int width = decoder->width;
        const int height = decoder->height;
        if (cropRect.isValid() && !QRect(0, 0, width, height).contains(cropRect)) {
            qDebug() << "Crop rectangle lies outside the picture:" << cropRect << width << "x" << height;
            return i == 0 ? false : failInMiddle();
        }
        const QSize source = ovt::ff::croppedSourceSize(cropRect, QSize(width, height));
        m_sourceWidth = source.width();
        m_sourceHeight = source.height();
        const QSize output = ovt::ff::limitedOutputSize(source);

        AVStream* stream = input.stream();
        qDebug() << "Video Transcoding Input File -  fps:" << av_q2d(stream->avg_frame_rate)
                 << "  tbr:" << av_q2d(stream->r_frame_rate) << "  size:" << width << "x" << height;
        qDebug() << "Cropped size before rescaling:" << source.width() << "x" << source.height();
        qDebug() << "Video Transcoding Output File -  desired fps:" << desiredRate << "  size:" << output.width()
                 << "x" << output.height();

        if (i == 0 && !openOutput(output.width(), output.height())) {
            qDebug() << "Error Opening video output file. Trying to set to m_in_frame_duration to: 1 /"
                     << desiredFrames;
            m_timeBaseNum = 1;
            m_timeBaseDen = static_cast<int>(desiredFrames);
            if (!openOutput(output.width(), output.height())) {
                qDebug() << "Error Opening video output file";
                return false;
            }
        }

        if (i == 0)
            m_packetDuration = av_rescale_q(outputPeriod.num, AVRational{1, outputPeriod.den}, m_stream->time_base);

        DecodeBuffers buffers;
        if (!buffers.frame || !buffers.packet)
            return failInMiddle();
        const AVRational inputTimeBase = stream->time_base;
        const double inputTick = av_q2d(inputTimeBase);
        int lastProgress = -1;
        bool firstFrame = true;
        qint64 firstTime = 0;
        qint64 position = -1;

        while (av_read_frame(input.format(), buffers.packet) >= 0) {
            AVPacket* packet = buffers.packet;
            if (ovt::loadFlag(abort)) {
                logAbort();
                av_packet_unref(packet);
                break;
            }
            if (packet->stream_index == 0 && packet->pos == -1) {
                av_packet_unref(packet);
                break;
            }
            if (packet->stream_index != input.streamIndex()) {
                av_packet_unref(packet);
                continue;
            }
            int result = avcodec_send_packet(decoder, packet);
            av_packet_unref(packet);
            if (result < 0) {
                qDebug() << "Error decoding packet";
                qDebug() << ovt::ff::errorText(result).constData();
                return failInMiddle();
            }
            if (ovt::loadFlag(abort)) {
                logAbort();
                continue;
            }
            for (;;) {
                AVFrame* frame = buffers.frame;
                result = avcodec_receive_frame(decoder, frame);
                if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                    break;
                if (result < 0) {
                    qDebug() << "Error decoding";
                    return failInMiddle();
                }
                if (cropRect.width() > 0 && cropRect.height() > 0)
                    applyCrop(frame, cropRect, width, height);

                const int progress = frameTotal > 0
                                         ? static_cast<int>(static_cast<double>(decodedFrames) / frameTotal * 100)
                                         : 0;
                ++decodedFrames;
                if (progress != lastProgress) {
                    lastProgress = progress;
                    emit encoderProgress(progress, static_cast<int>((frameTotal - static_cast<double>(decodedFrames))
                                                                    * static_cast<double>(elapsed.elapsed())
                                                                    / static_cast<double>(decodedFrames)));
                }

                const qint64 ts = frame->best_effort_timestamp;
                if (firstFrame) {
                    qDebug() << "Video Transcoding Input File -  first frame time:" << ts
                             << static_cast<double>(ts) * inputTick;
                    convertFrameFormat(frame);
                    outputPts = outputPts < 0 ? 0 : outputPts + 1;
                    encodeAt(outputPts);
                    ++outputFrames;
                    firstTime = ts;
                    firstFrame = false;
                } else {
                    position = static_cast<qint64>(timeOffset / inputTick + static_cast<double>(ts - firstTime));
                    const AVRational outputTimeBase = m_stream->time_base;
                    if (av_compare_ts(position, inputTimeBase, outputPts, outputTimeBase) != -1) {
                        convertFrameFormat(frame);
                        do {
                            outputPts = av_add_stable(outputTimeBase, outputPts, outputPeriod, 1);
                            encodeAt(outputPts);
                            ++outputFrames;
                        } while (av_compare_ts(position, inputTimeBase, outputPts, outputTimeBase) == 1);
                    }
                }
                av_frame_unref(frame);
                if (ovt::loadFlag(abort)) {
                    logAbort();
                    break;
                }
            }
        }

        if (lastInput) {
            qDebug() << "Video Transcoding Processed Frames -  Input:" << decodedFrames << "of" << frameTotal
                     << "    Output:" << outputFrames;
            closeOutput();
        }
        if (ovt::loadFlag(abort))
            return lastInput ? false : failInMiddle();
        timeOffset = static_cast<double>(position) * inputTick;
    }
    return true;
}
