/*
 * Opens a file or capture device through FFmpeg and hands out the decoded pictures of its best
 * video stream. open() builds the demuxer, decoder, packet and scratch frame, and close() tears
 * them down; a failed open() leaves the input closed. next() asks the decoder first and reads a
 * packet only when no picture is ready, while seek() jumps to a key frame and lets land() decode
 * forward through next() to the wanted picture. Times are ticks of the stream's time base, with
 * m_origin as the media's zero. The draining, end and last-timestamp state belongs to one run of
 * decoding, so a seek has to reset it.
 */
#include "player/playback/mediainput_p.h"

#include "player/playback/playbacklog.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace ovt::playback {

namespace {

// Capture inputs the player opens; anything else named in a device URL is refused.
bool isCaptureFormat(const QString& name)
{
    static const QStringList formats = {QStringLiteral("v4l2"), QStringLiteral("video4linux2"),
                                        QStringLiteral("avfoundation"), QStringLiteral("lavfi")};
    return formats.contains(name);
}

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// An unknown rate such as 0/0 or 0/1 fails here. That keeps m_frameRate positive, so framePeriod()
// and frameTicks() can invert it without dividing by zero.
bool usable(AVRational q)
{
    return q.num > 0 && q.den > 0;
}

// The UTF-8 buffer lives only until the call returns, so a log handler that keeps the text has to
// copy it.
void log(LogLevel level, const QString& text)
{
    logMessage(level, text.toUtf8().constData());
}

} // namespace

MediaInput::MediaInput(const std::atomic<bool>* interrupt) : m_interrupt(interrupt) {}

MediaInput::~MediaInput()
{
    close();
}

// FFmpeg polls this from inside its blocking calls, those of open() included; 1 makes them give up
// with AVERROR_EXIT. Without an interrupt flag the calls run to their end.
int MediaInput::interrupted(void* opaque)
{
    const auto* input = static_cast<const MediaInput*>(opaque);
    return input->m_interrupt && input->m_interrupt->load() ? 1 : 0;
}

// The previous media is closed before the new one is tried, so a failure does not bring it back.
// `error` must not be null, as the failure paths write to it unchecked.
bool MediaInput::open(const MediaLocation& location, QString* error)
{
    close();
    m_location = location;
    m_live = location.kind == MediaLocation::Kind::Device;

    AVDictionary* options = nullptr;
    const AVInputFormat* format = nullptr;
    QByteArray url;
    if (!m_live) {
        if (location.path.isEmpty()) {
            *error = QStringLiteral("no media set");
            return false;
        }
        // The name is a file and nothing else: no other protocol, no image sequence pattern.
        url = "file:" + QFile::encodeName(location.path);
        // Demuxers hand the whitelist on to the inputs they open themselves, so a playlist file
        // cannot lead to a network address either.
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        // Only the image demuxer knows this option. For other files it stays in the dictionary, so
        // leftovers there say nothing about a user's mistake; they are reported for capture inputs
        // only.
        av_dict_set(&options, "pattern_type", "none", 0);
    } else {
        if (!isCaptureFormat(location.inputFormat)) {
            *error = QStringLiteral("\"%1\" is not a capture input").arg(location.inputFormat);
            return false;
        }
        // Registration is global to the process and shared by all players, and
        // av_find_input_format() finds the device formats only after it.
        static std::once_flag devices;
        std::call_once(devices, [] { avdevice_register_all(); });
        format = av_find_input_format(location.inputFormat.toUtf8().constData());
        if (!format) {
            *error = QStringLiteral("capture input \"%1\" is not available").arg(location.inputFormat);
            return false;
        }
        for (const auto& option : location.options)
            av_dict_set(&options, option.first.toUtf8().constData(), option.second.toUtf8().constData(), 0);
        url = location.path.toUtf8();
    }

    // Allocated here rather than by avformat_open_input(), so that the interrupt callback and the
    // non-blocking flag are in place before the opening starts.
    m_format = avformat_alloc_context();
    if (!m_format) {
        av_dict_free(&options);
        *error = QStringLiteral("out of memory");
        return false;
    }
    m_format->interrupt_callback.callback = &MediaInput::interrupted;
    m_format->interrupt_callback.opaque = this;
    if (m_live) {
        // A device without a picture must not block the player's thread; reads come back at once.
        m_format->flags |= AVFMT_FLAG_NONBLOCK;
    }
    // FFmpeg takes the options it used out of the dictionary; what is left afterwards was not
    // recognised.
    int result = avformat_open_input(&m_format, url.constData(), format, &options);
    if (result >= 0 && m_live) {
        const AVDictionaryEntry* unused = nullptr;
        while ((unused = av_dict_get(options, "", unused, AV_DICT_IGNORE_SUFFIX)))
            log(LogLevel::Warning, QStringLiteral("option %1=%2 not used by %3")
                                       .arg(QString::fromUtf8(unused->key), QString::fromUtf8(unused->value),
                                            location.inputFormat));
    }
    av_dict_free(&options);
    if (result < 0) {
        // avformat_open_input() frees a context passed to it when it fails, so there is nothing
        // left to close.
        m_format = nullptr;
        *error = QStringLiteral("cannot open \"%1\": %2").arg(location.path, errorText(result));
        return false;
    }
    result = avformat_find_stream_info(m_format, nullptr);
    if (result < 0) {
        *error = QStringLiteral("no stream information in \"%1\": %2").arg(location.path, errorText(result));
        close();
        return false;
    }
    const AVCodec* codec = nullptr;
    m_index = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (m_index < 0 || !codec) {
        *error = QStringLiteral("no video stream that can be decoded in \"%1\"").arg(location.path);
        close();
        return false;
    }
    // Lets the demuxer drop the packets of other streams early. It is a hint, so next() still
    // checks the stream index.
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        if (static_cast<int>(i) != m_index)
            m_format->streams[i]->discard = AVDISCARD_ALL;
    }
    AVStream* stream = m_format->streams[m_index];
    m_decoder = avcodec_alloc_context3(codec);
    m_packet = av_packet_alloc();
    m_scratch = av_frame_alloc();
    // Some of these may exist when another is missing; close() frees whichever were allocated.
    if (!m_decoder || !m_packet || !m_scratch || avcodec_parameters_to_context(m_decoder, stream->codecpar) < 0) {
        *error = QStringLiteral("out of memory");
        close();
        return false;
    }
    m_decoder->pkt_timebase = stream->time_base;
    // 0 lets FFmpeg choose the number of threads itself.
    m_decoder->thread_count = 0;
    // Frame threads hold pictures back; a capture input's pictures go on at once.
    m_decoder->thread_type = m_live ? FF_THREAD_SLICE : FF_THREAD_FRAME | FF_THREAD_SLICE;
    result = avcodec_open2(m_decoder, codec, nullptr);
    if (result < 0) {
        *error = QStringLiteral("cannot decode \"%1\": %2").arg(location.path, errorText(result));
        avcodec_free_context(&m_decoder);
        close();
        return false;
    }
    m_timeBase = stream->time_base;
    // The average rate comes first, then the base rate, then 25 pictures a second, so the later
    // tick calculations have a usable rate even when the stream declares none.
    m_frameRate = usable(stream->avg_frame_rate) ? stream->avg_frame_rate
                  : usable(stream->r_frame_rate) ? stream->r_frame_rate
                                                 : AVRational{25, 1};
    m_origin = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    m_havePts = false;
    m_draining = false;
    m_ended = false;
    m_reportedDamage = false;
    readInfo(location.path);
    return true;
}

// Needs an open m_format and describes every video stream, not just the decoded one. Durations are
// turned into milliseconds: a container duration of 12500000 microseconds gives 12500, and 450000
// stream ticks of 1/90000 s give 5000. A stream without its own duration takes the container's,
// which stays at its default when unknown.
void MediaInput::readInfo(const QString& url)
{
    m_info = MediaInfo();
    m_info.url = url;
    m_info.format = QString::fromUtf8(m_format->iformat->name);
    if (m_format->duration != AV_NOPTS_VALUE)
        m_info.durationMs = av_rescale(m_format->duration, 1000, AV_TIME_BASE);
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        const AVStream* stream = m_format->streams[i];
        if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            continue;
        VideoStreamInfo video;
        video.index = static_cast<int>(i);
        video.durationMs = stream->duration != AV_NOPTS_VALUE
                               ? av_rescale_q(stream->duration, stream->time_base, AVRational{1, 1000})
                               : m_info.durationMs;
        // This is the base rate, while m_frameRate prefers the average one, so the reported rate
        // and the one used for frame indexes can differ.
        video.frameRate = usable(stream->r_frame_rate) ? av_q2d(stream->r_frame_rate) : 0.0;
        video.frames = stream->nb_frames;
        video.width = stream->codecpar->width;
        video.height = stream->codecpar->height;
        video.codec = QString::fromUtf8(avcodec_get_name(stream->codecpar->codec_id));
        m_info.video.append(video);
    }
}

// Works on an input that is partly open or already closed: the free functions accept null and set
// the members back to null. m_location is kept, because reopen() needs it.
void MediaInput::close()
{
    avcodec_free_context(&m_decoder);
    if (m_format)
        avformat_close_input(&m_format);
    av_packet_free(&m_packet);
    av_frame_free(&m_scratch);
    m_index = -1;
    m_draining = false;
    m_ended = false;
}

bool MediaInput::reopen()
{
    // open() assigns m_location from its argument, so it gets a copy instead of a reference to
    // that same member.
    const MediaLocation location = m_location;
    QString error;
    if (open(location, &error))
        return true;
    m_error = error;
    return false;
}

// Each round first tries to take a picture out, and feeds one packet only if none came. One packet
// may give no picture and another several, so input and output are not paired. Again means a
// non-blocking device has nothing yet and the caller may ask later.
MediaInput::Result MediaInput::next(AVFrame* frame)
{
    if (!isOpen())
        return Result::Error;
    for (;;) {
        int result = avcodec_receive_frame(m_decoder, frame);
        if (result == 0) {
            int64_t pts = frame->best_effort_timestamp;
            // A picture without a timestamp follows the last one by a frame period: after 7200
            // with a period of 3600 it gets 10800. With no earlier picture to count from it gets
            // m_origin.
            if (pts == AV_NOPTS_VALUE)
                pts = m_havePts ? m_lastPts + framePeriod() : m_origin;
            frame->pts = pts;
            m_lastPts = pts;
            m_havePts = true;
            return Result::Frame;
        }
        if (result == AVERROR_EOF) {
            m_ended = true;
            return Result::End;
        }
        // EAGAIN means the decoder wants more input, and invalid data costs only the damaged
        // picture; both go on to the next packet.
        if (result != AVERROR(EAGAIN) && result != AVERROR_INVALIDDATA) {
            m_error = QStringLiteral("decoding failed: %1").arg(errorText(result));
            return Result::Error;
        }
        // The end of the input has been signalled and there are no packets left to send, so going
        // on would loop without progress.
        if (m_draining) {
            m_ended = true;
            return Result::End;
        }

        result = av_read_frame(m_format, m_packet);
        if (result == AVERROR(EAGAIN))
            return Result::Again;
        // Giving up on request is no failure, so m_error stays as it was.
        if (result == AVERROR_EXIT)
            return Result::Interrupted;
        if (result == AVERROR_EOF) {
            m_draining = true;
            // The null packet makes the decoder hand out the pictures it still holds for
            // reordering or in its threads. Without it the last pictures of a file would be lost.
            avcodec_send_packet(m_decoder, nullptr);
            continue;
        }
        if (result < 0) {
            m_error = QStringLiteral("reading failed: %1").arg(errorText(result));
            return Result::Error;
        }
        if (m_packet->stream_index != m_index) {
            av_packet_unref(m_packet);
            continue;
        }
        result = avcodec_send_packet(m_decoder, m_packet);
        // The decoder keeps its own reference to the data, so the packet can be emptied at once
        // for the next read.
        av_packet_unref(m_packet);
        if (result == AVERROR_INVALIDDATA) {
            // A damaged packet costs its picture, not the media.
            if (!m_reportedDamage)
                log(LogLevel::Warning, QStringLiteral("damaged video data skipped in \"%1\"").arg(m_location.path));
            // Stays set until the next open(), so a badly damaged file gives one warning instead
            // of one per packet.
            m_reportedDamage = true;
        } else if (result < 0 && result != AVERROR(EAGAIN)) {
            m_error = QStringLiteral("decoding failed: %1").arg(errorText(result));
            return Result::Error;
        }
    }
}

bool MediaInput::seekInput(int64_t point)
{
    // BACKWARD asks for a key frame at or before the point, since decoding can only start properly
    // at one.
    if (av_seek_frame(m_format, m_index, point, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Drops pictures from the old position and takes the decoder out of draining; after an end it
    // would otherwise refuse new packets.
    avcodec_flush_buffers(m_decoder);
    m_draining = false;
    m_ended = false;
    m_havePts = false;
    return true;
}

// Decodes forward, keeping the latest picture not after the target. With pictures at 0, 3600 and
// 7200 and target 5000, 3600 is kept; 7200 is 2200 away against 1400, so it goes to `following`. A
// target past the end lands on the last picture. End means no picture before `landing.before` was
// found. `firstPts` tells seek() where decoding really began.
MediaInput::Result MediaInput::land(const Landing& landing, AVFrame* landed, AVFrame* following, int64_t* firstPts)
{
    bool have = false;
    bool first = true;
    for (;;) {
        const Result result = next(m_scratch);
        if (result == Result::End)
            break;
        if (result != Result::Frame)
            return result;
        const int64_t pts = m_scratch->pts;
        if (first)
            *firstPts = pts;
        first = false;
        if (pts >= landing.before) {
            if (have)
                av_frame_move_ref(following, m_scratch);
            else
                av_frame_unref(m_scratch);
            break;
        }
        if (pts <= landing.target) {
            // av_frame_move_ref() overwrites its destination without freeing it, so the earlier
            // candidate has to be released first.
            av_frame_unref(landed);
            av_frame_move_ref(landed, m_scratch);
            have = true;
            continue;
        }
        // The first picture after the target: it or the one before, whichever is nearer.
        if (!have || pts - landing.target < landing.target - landed->pts) {
            av_frame_unref(landed);
            av_frame_move_ref(landed, m_scratch);
            have = true;
        } else {
            av_frame_move_ref(following, m_scratch);
        }
        break;
    }
    return have ? Result::Frame : Result::End;
}

MediaInput::Result MediaInput::seek(const Landing& landing, AVFrame* landed, AVFrame* following)
{
    if (!isOpen() || m_live)
        return Result::Error;
    int64_t point = landing.target;
    // The first step back is one second or eight frame periods, whichever is longer. fromMs()
    // includes the origin, which is subtracted to leave a plain length. Because the step doubles,
    // with one-second steps the tries start 0, 1, 3 and 7 seconds before the target.
    int64_t backoff = std::max<int64_t>(framePeriod() * 8, fromMs(1000.0) - m_origin);
    for (;;) {
        av_frame_unref(landed);
        av_frame_unref(following);
        bool fromStart = point <= m_origin;
        if (!seekInput(fromStart ? m_origin : point)) {
            // Inputs that cannot seek are read again from their start.
            if (!reopen())
                return Result::Error;
            fromStart = true;
        }
        int64_t firstPts = INT64_MAX;
        const Result result = land(landing, landed, following, &firstPts);
        if (result == Result::Error || result == Result::Interrupted)
            return result;
        // A first picture after the target means decoding began too late, and a nearer picture may
        // lie before it. The search then moves back; it ends at the latest when the point reaches
        // m_origin.
        const bool landedAfterFirst = result == Result::Frame && firstPts <= landing.target;
        if (fromStart || landedAfterFirst)
            return result;
        point = std::max(m_origin, point - backoff);
        backoff *= 2;
    }
}

double MediaInput::toMs(int64_t pts) const
{
    return static_cast<double>(pts - m_origin) * av_q2d(m_timeBase) * 1000.0;
}

// Inverse of toMs(), rounded to the nearest tick: with an origin of 9000 and ticks of 1/90000 s,
// 1000 ms gives 99000.
int64_t MediaInput::fromMs(double ms) const
{
    return m_origin + llround(ms / 1000.0 / av_q2d(m_timeBase));
}

// Scales the whole index instead of multiplying framePeriod(), so rounding does not add up. At 30
// pictures a second and millisecond ticks, index 30 gives 1000, where 30 periods of 33 would give
// 990.
int64_t MediaInput::frameTicks(int64_t index) const
{
    return m_origin + av_rescale_q(index, av_inv_q(m_frameRate), m_timeBase);
}

// With coarse ticks the period can round to 0; the minimum of 1 keeps guessed timestamps moving
// forward.
int64_t MediaInput::framePeriod() const
{
    return std::max<int64_t>(1, av_rescale_q(1, av_inv_q(m_frameRate), m_timeBase));
}

} // namespace ovt::playback
