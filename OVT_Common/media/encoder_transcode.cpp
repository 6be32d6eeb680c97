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

// What one transcoding carries from input to input: the output's frame period and timeline, the
// frame counts for the progress, and the caller's cancel flag.
struct Encoder::TranscodeRun
{
    bool* abort = nullptr;
    double frameTotal = 0.0;
    AVRational outputPeriod{0, 1};
    QElapsedTimer elapsed;
    qint64 outputPts = -1;
    // Where the current input starts on the output timeline, in seconds.
    double timeOffset = 0.0;
    qint64 decodedFrames = 0;
    qint64 outputFrames = 0;
};

// The clock of one input: its first frame's time, the last frame's position on the joined timeline
// (in the input's time base) and the picture size the crop refers to.
struct Encoder::InputClock
{
    AVRational timeBase{0, 1};
    double tick = 0.0;
    int width = 0;
    int height = 0;
    bool firstFrame = true;
    qint64 firstTime = 0;
    qint64 position = -1;
    int lastProgress = -1;
};

bool Encoder::transcode(const QList<QString>& inputs, bool* abort)
{
    if (!abort) {
        qDebug() << "Encoder::convertVideo without an abort flag";
        return false;
    }
    // Cleared once per call, not per input, so that a cancel between two inputs is not lost.
    ovt::storeFlag(abort, false);

    TranscodeRun run;
    run.abort = abort;
    if (!surveyInputs(inputs, run))
        return false;
    qDebug() << "numFrames == " << run.frameTotal;
    run.elapsed.start();
    if (inputs.isEmpty())
        return true;
    for (int i = 0; i < inputs.size(); ++i) {
        if (!transcodeInput(inputs.at(i), i, i == inputs.size() - 1, run))
            return false;
    }
    return true;
}

// Pass 1: every input opens and has the first one's size; the output's frame period follows the
// first input's frame rate; the frames of all inputs are counted for the progress.
bool Encoder::surveyInputs(const QList<QString>& inputs, TranscodeRun& run)
{
    QSize firstSize;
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
            run.outputPeriod = ovt::ff::outputFramePeriod(inputPeriod);
        } else if (size != firstSize) {
            qDebug() << "Unable to convert videos with different image size";
            emit encoderVideosDifferentSize();
            return false;
        }
        run.frameTotal += ovt::ff::estimatedFrameCount(input);
    }
    return true;
}

// Pass 2, one input: decoded, cropped, scaled and retimed after the inputs before it. The output
// opens with the first input; the last one closes it. A failure after the first input leaves the file
// unfinished, as after an abort, but nothing open.
bool Encoder::transcodeInput(const QString& path, int index, bool lastInput, TranscodeRun& run)
{
    const auto failInMiddle = [this]() {
        releaseOutput();
        return false;
    };
    const auto failToOpen = [&]() { return index == 0 ? false : failInMiddle(); };

    ovt::ff::InputVideo input;
    if (!input.open(path))
        return failToOpen();
    AVCodecContext* decoder = input.decoder();
    InputClock clock;
    clock.width = decoder->width;
    clock.height = decoder->height;
    if (cropRect.isValid() && !QRect(0, 0, clock.width, clock.height).contains(cropRect)) {
        qDebug() << "Crop rectangle lies outside the picture:" << cropRect << clock.width << "x" << clock.height;
        return failToOpen();
    }
    const QSize source = ovt::ff::croppedSourceSize(cropRect, QSize(clock.width, clock.height));
    m_sourceWidth = source.width();
    m_sourceHeight = source.height();
    const QSize output = ovt::ff::limitedOutputSize(source);

    AVStream* stream = input.stream();
    const double desiredRate = 1.0 / av_q2d(run.outputPeriod);
    qDebug() << "Video Transcoding Input File -  fps:" << av_q2d(stream->avg_frame_rate)
             << "  tbr:" << av_q2d(stream->r_frame_rate) << "  size:" << clock.width << "x" << clock.height;
    qDebug() << "Cropped size before rescaling:" << source.width() << "x" << source.height();
    qDebug() << "Video Transcoding Output File -  desired fps:" << desiredRate << "  size:" << output.width()
             << "x" << output.height();

    if (index == 0) {
        if (!openOutput(output.width(), output.height())) {
            const long desiredFrames = std::lround(desiredRate);
            qDebug() << "Error Opening video output file. Trying to set to m_in_frame_duration to: 1 /"
                     << desiredFrames;
            m_timeBaseNum = 1;
            m_timeBaseDen = static_cast<int>(desiredFrames);
            if (!openOutput(output.width(), output.height())) {
                qDebug() << "Error Opening video output file";
                return false;
            }
        }
        m_packetDuration =
            av_rescale_q(run.outputPeriod.num, AVRational{1, run.outputPeriod.den}, m_stream->time_base);
    }

    DecodeBuffers buffers;
    if (!buffers.frame || !buffers.packet)
        return failInMiddle();
    clock.timeBase = stream->time_base;
    clock.tick = av_q2d(clock.timeBase);
    if (!decodeInput(input, buffers.packet, buffers.frame, clock, run))
        return failInMiddle();

    if (lastInput) {
        qDebug() << "Video Transcoding Processed Frames -  Input:" << run.decodedFrames << "of" << run.frameTotal
                 << "    Output:" << run.outputFrames;
        closeOutput();
    }
    if (ovt::loadFlag(run.abort))
        return lastInput ? false : failInMiddle();
    run.timeOffset = static_cast<double>(clock.position) * clock.tick;
    return true;
}

// Reads the input's packets until it ends or the run is cancelled; false on a decoding error.
bool Encoder::decodeInput(ovt::ff::InputVideo& input, AVPacket* packet, AVFrame* frame, InputClock& clock,
                          TranscodeRun& run)
{
    AVCodecContext* decoder = input.decoder();
    while (av_read_frame(input.format(), packet) >= 0) {
        if (ovt::loadFlag(run.abort)) {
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
        const int result = avcodec_send_packet(decoder, packet);
        av_packet_unref(packet);
        if (result < 0) {
            qDebug() << "Error decoding packet";
            qDebug() << ovt::ff::errorText(result).constData();
            return false;
        }
        if (ovt::loadFlag(run.abort)) {
            logAbort();
            continue;
        }
        if (!placeDecodedFrames(decoder, frame, clock, run))
            return false;
    }
    return true;
}

// Every frame the decoder has ready after a packet, cropped, counted for the progress and placed.
bool Encoder::placeDecodedFrames(AVCodecContext* decoder, AVFrame* frame, InputClock& clock, TranscodeRun& run)
{
    for (;;) {
        const int result = avcodec_receive_frame(decoder, frame);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0) {
            qDebug() << "Error decoding";
            return false;
        }
        if (cropRect.width() > 0 && cropRect.height() > 0)
            applyCrop(frame, cropRect, clock.width, clock.height);

        const int progress = run.frameTotal > 0
                                 ? static_cast<int>(static_cast<double>(run.decodedFrames) / run.frameTotal * 100)
                                 : 0;
        ++run.decodedFrames;
        if (progress != clock.lastProgress) {
            clock.lastProgress = progress;
            emit encoderProgress(progress, static_cast<int>((run.frameTotal - static_cast<double>(run.decodedFrames))
                                                            * static_cast<double>(run.elapsed.elapsed())
                                                            / static_cast<double>(run.decodedFrames)));
        }
        placeFrame(frame, clock, run);
        av_frame_unref(frame);
        if (ovt::loadFlag(run.abort)) {
            logAbort();
            return true;
        }
    }
}

// Retiming: an input's first frame follows the last output frame; a later frame is encoded as often
// as output frame periods fit up to its position on the joined timeline (none when it comes too early).
void Encoder::placeFrame(AVFrame* frame, InputClock& clock, TranscodeRun& run)
{
    const qint64 ts = frame->best_effort_timestamp;
    if (clock.firstFrame) {
        qDebug() << "Video Transcoding Input File -  first frame time:" << ts << static_cast<double>(ts) * clock.tick;
        convertFrameFormat(frame);
        run.outputPts = run.outputPts < 0 ? 0 : run.outputPts + 1;
        encodeAt(run.outputPts);
        ++run.outputFrames;
        clock.firstTime = ts;
        clock.firstFrame = false;
        return;
    }
    clock.position = static_cast<qint64>(run.timeOffset / clock.tick + static_cast<double>(ts - clock.firstTime));
    const AVRational outputTimeBase = m_stream->time_base;
    if (av_compare_ts(clock.position, clock.timeBase, run.outputPts, outputTimeBase) == -1)
        return;
    convertFrameFormat(frame);
    do {
        run.outputPts = av_add_stable(outputTimeBase, run.outputPts, run.outputPeriod, 1);
        encodeAt(run.outputPts);
        ++run.outputFrames;
    } while (av_compare_ts(clock.position, clock.timeBase, run.outputPts, outputTimeBase) == 1);
}
