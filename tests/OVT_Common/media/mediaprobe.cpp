/*
 * Reads a written video back in two ways: by decoding it in-process with libavformat and
 * libavcodec, and by running the ffprobe program and parsing the text it prints. The in-process
 * reader fills one VideoFacts in a single pass over the packets, while the ffprobe functions share
 * a helper that starts the process and hands over its standard output. Failure is told by the
 * returned value alone: an invalid VideoFacts, -1 or an empty list.
 */
#include "mediaprobe.h"

#include <QProcess>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

VideoFacts readVideo(const QString& path)
{
    VideoFacts facts;
    AVFormatContext* format = nullptr;
    const QByteArray url = path.toLocal8Bit();
    if (avformat_open_input(&format, url.constData(), nullptr, nullptr) < 0)
        return facts;
    const AVCodec* codec = nullptr;
    const int index = avformat_find_stream_info(format, nullptr) >= 0
                          ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0)
                          : -1;
    AVCodecContext* decoder = index >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    // The null test must come first: with index -1 decoder stays null, and streams[index] is then
    // not evaluated.
    if (!decoder || avcodec_parameters_to_context(decoder, format->streams[index]->codecpar) < 0
        || avcodec_open2(decoder, codec, nullptr) < 0) {
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
        return facts;
    }
    const AVStream* stream = format->streams[index];
    facts.size = QSize(decoder->width, decoder->height);
    facts.timeBaseNum = stream->time_base.num;
    facts.timeBaseDen = stream->time_base.den;
    facts.realFrameRate = av_q2d(stream->r_frame_rate);

    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet may yield no picture or several, so the decoder is emptied until it reports an
    // error, which includes "needs more input". pts and keyFrames grow together, so one index
    // names the same picture in both.
    const auto receive = [&]() {
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            ++facts.frames;
            facts.pts.append(frame->best_effort_timestamp);
            facts.keyFrames.append(frame->key_frame != 0);
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) {
            if (facts.encoderSettings.isEmpty()) {
                // QByteArray keeps a zero after the copied bytes, so the text taken from the
                // marker on ends at its own terminator or, at the latest, at the end of the
                // packet.
                const QByteArray data(reinterpret_cast<const char*>(packet->data), packet->size);
                const int at = data.indexOf("x264 - core");
                if (at >= 0)
                    facts.encoderSettings = QByteArray(data.constData() + at);
            }
            if (avcodec_send_packet(decoder, packet) >= 0)
                receive();
        }
        av_packet_unref(packet);
    }
    // A null packet starts draining. Pictures held back for reordering, as with B-frames, come out
    // only now; without this step the last ones would be missing.
    avcodec_send_packet(decoder, nullptr);
    receive();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    facts.valid = true;
    return facts;
}

namespace {

// What ffprobe prints of the entries `entries` of the first video stream, one line per item; false when
// it cannot read the file.
bool ffprobeEntries(const QString& path, const QString& entries, QByteArray* output, bool countFrames = false)
{
    QStringList arguments{QStringLiteral("-v"), QStringLiteral("error")};
    if (countFrames)
        arguments << QStringLiteral("-count_frames");
    arguments << QStringLiteral("-select_streams") << QStringLiteral("v:0") << QStringLiteral("-show_entries") << entries
              << QStringLiteral("-of") << QStringLiteral("csv=p=0") << path;
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"), arguments);
    // waitForFinished is also false when the program could not be started, so a missing ffprobe
    // ends here too.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
        return false;
    *output = probe.readAllStandardOutput();
    return true;
}

} // namespace

int ffprobeFrameCount(const QString& path)
{
    QByteArray output;
    bool ok = false;
    const int count = ffprobeEntries(path, QStringLiteral("stream=nb_read_frames"), &output, true)
                          ? output.trimmed().toInt(&ok)
                          : -1;
    // ok stays false when the helper failed and also when the text is no number, such as "N/A";
    // both give -1.
    return ok ? count : -1;
}

double ffprobeDuration(const QString& path)
{
    QByteArray output;
    bool ok = false;
    const double seconds =
        ffprobeEntries(path, QStringLiteral("stream=duration"), &output) ? output.trimmed().toDouble(&ok) : -1;
    return ok ? seconds : -1;
}

QList<double> ffprobeFrameTimes(const QString& path)
{
    QByteArray output;
    if (!ffprobeEntries(path, QStringLiteral("frame=pts_time"), &output))
        return {};
    QList<double> times;
    for (const QByteArray& line : output.split('\n')) {
        // A frame with side data gets an empty field after its time.
        bool ok = false;
        // The line "0.040000," gives 0.04; the empty piece after the last newline fails to convert
        // and is skipped.
        const double time = line.split(',').first().trimmed().toDouble(&ok);
        if (ok)
            times.append(time);
    }
    return times;
}

QByteArray encoderSetting(const QByteArray& settings, const QByteArray& name)
{
    for (const QByteArray& item : settings.split(' ')) {
        // The '=' belongs to the comparison: "rc" must not match "rc_lookahead=40".
        if (item.startsWith(name + '='))
            return item.mid(name.size() + 1);
    }
    return {};
}
