// Transcoding and joining of video files into one MP4 file.

#include "media/encoder.h"

#include "media/ffmpeg/inputpictures.h"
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
    qint64 decodedFrames = 0;
    qint64 outputFrames = 0;
};

// The clock of one input: where it starts on the joined timeline (in seconds) and its first frame's
// time (in the input's time base).
struct Encoder::InputClock
{
    AVRational timeBase{0, 1};
    double tick = 0.0;
    bool firstFrame = true;
    qint64 firstTime = 0;
    double offset = 0.0;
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
    // A file without a single frame is no video of the sources.
    if (run.outputFrames == 0) {
        qDebug() << "Video Transcoding: no frame could be decoded";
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

// Pass 2, one input: decoded and cropped on a thread of its own, scaled on a few more, and retimed
// after the inputs before it here, where the encoder's frame threads take the pictures. The output opens with the first input; the last one closes it. A failure after the
// first input leaves the file unfinished, as after an abort, but nothing open.
bool Encoder::transcodeInput(const QString& path, int index, bool lastInput, TranscodeRun& run)
{
    const auto failInMiddle = [this]() {
        releaseOutput();
        return false;
    };
    const auto failToOpen = [&]() { return index == 0 ? false : failInMiddle(); };

    ovt::ff::InputVideo input;
    if (!input.open(path, ovt::ff::conversionThreads()))
        return failToOpen();
    const QSize frameSize(input.decoder()->width, input.decoder()->height);
    if (cropRect.isValid() && !QRect(QPoint(0, 0), frameSize).contains(cropRect)) {
        qDebug() << "Crop rectangle lies outside the picture:" << cropRect << frameSize.width() << "x"
                 << frameSize.height();
        return failToOpen();
    }
    const QSize source = ovt::ff::croppedSourceSize(cropRect, frameSize);
    m_sourceWidth = source.width();
    m_sourceHeight = source.height();
    const QSize output = ovt::ff::limitedOutputSize(source);

    AVStream* stream = input.stream();
    const double desiredRate = 1.0 / av_q2d(run.outputPeriod);
    qDebug() << "Video Transcoding Input File -  fps:" << av_q2d(stream->avg_frame_rate)
             << "  tbr:" << av_q2d(stream->r_frame_rate) << "  size:" << frameSize.width() << "x"
             << frameSize.height();
    qDebug() << "Cropped size before rescaling:" << source.width() << "x" << source.height();
    qDebug() << "Video Transcoding Output File -  desired fps:" << desiredRate << "  size:" << output.width()
             << "x" << output.height();

    if (index == 0) {
        // A file conversion has the whole machine: the codec's frame threads on every core.
        m_threadCount = 0;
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

    InputClock clock;
    clock.timeBase = stream->time_base;
    clock.tick = av_q2d(clock.timeBase);
    ovt::ff::InputFrames frames(input, cropRect, run.abort);
    ovt::ff::PicturePipeline pictures(frames, source, output);
    encodePictures(pictures, clock, run);
    pictures.stop();
    if (frames.failed())
        return failInMiddle();

    if (lastInput) {
        qDebug() << "Video Transcoding Processed Frames -  Input:" << run.decodedFrames << "of" << run.frameTotal
                 << "    Output:" << run.outputFrames;
        closeOutput();
    }
    if (ovt::loadFlag(run.abort)) {
        logAbort();
        return lastInput ? false : failInMiddle();
    }
    return true;
}

// Every picture of the input as it comes: counted for the progress and placed on the output timeline,
// until the input ends or the run is cancelled. A frame that could not be scaled is written as the
// picture before it.
void Encoder::encodePictures(ovt::ff::PicturePipeline& pictures, InputClock& clock, TranscodeRun& run)
{
    ovt::ff::TimedPicture picture;
    AVFrame* last = nullptr;
    while (pictures.next(picture)) {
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
        if (picture.frame) {
            av_frame_free(&last);
            last = picture.frame;
        }
        if (last)
            placeFrame(last, picture.time, clock, run);
        if (ovt::loadFlag(run.abort))
            break;
    }
    av_frame_free(&last);
}

// Retiming: an input's first frame follows the last output frame by one output frame period (the
// first of all starts at 0); a later frame is encoded as often as output frame periods fit up to its
// position on the joined timeline (none when it comes too early).
void Encoder::placeFrame(AVFrame* picture, qint64 ts, InputClock& clock, TranscodeRun& run)
{
    const AVRational outputTimeBase = m_stream->time_base;
    if (clock.firstFrame) {
        qDebug() << "Video Transcoding Input File -  first frame time:" << ts << static_cast<double>(ts) * clock.tick;
        run.outputPts = run.outputPts < 0 ? 0 : av_add_stable(outputTimeBase, run.outputPts, run.outputPeriod, 1);
        encodePicture(picture, run.outputPts);
        ++run.outputFrames;
        clock.firstTime = ts;
        clock.offset = static_cast<double>(run.outputPts) * av_q2d(outputTimeBase);
        clock.firstFrame = false;
        return;
    }
    const qint64 position = std::llround(clock.offset / clock.tick) + (ts - clock.firstTime);
    if (av_compare_ts(position, clock.timeBase, run.outputPts, outputTimeBase) == -1)
        return;
    do {
        run.outputPts = av_add_stable(outputTimeBase, run.outputPts, run.outputPeriod, 1);
        encodePicture(picture, run.outputPts);
        ++run.outputFrames;
    } while (av_compare_ts(position, clock.timeBase, run.outputPts, outputTimeBase) == 1);
}
