/*
 * Decides whether a file is a video by decoding it up to its first picture. probe() rules out
 * missing, irregular and empty files, opens the container and a decoder for its best video stream,
 * and hands both to firstPicture(), which feeds packets until a picture comes out. The cancel flag
 * is read both by libavformat, through interrupted(), and by the decoding loop. Refusals pass
 * through refuse(), which logs the exact reason, while text() gives the operator only the
 * verdict's wording.
 */
#include "player/videofileprobe.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
}

namespace videofileprobe {

namespace {

// The demuxers of the offered video extensions. Any other format is refused before its demuxer runs:
// a playlist (HLS, concat) would open the files it names, a device or a pipe would never end.
constexpr const char* containers = "mov,mp4,matroska,webm,avi,asf,mpeg,mpegts,mpegvideo,m4v,ogg";
// Far past the first picture of any real video: a damaged one is not read to its end.
constexpr int packetLimit = 5000;
// Larger than any scanner's picture; a damaged header cannot make the decoder ask for more.
constexpr int64_t pixelLimit = 8192LL * 8192LL;

// libavformat calls this while it opens and reads; a result of 1 makes it give up with
// AVERROR_EXIT.
int interrupted(void* opaque)
{
    return static_cast<const std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

QString errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The default verdict covers damage, lack of memory and cancelling alike, so a caller cannot tell
// a cancelled check from an unreadable file except by its own flag.
Verdict refuse(const QString& path, const QString& why, Verdict verdict = Verdict::NotReadable)
{
    qInfo().noquote() << QStringLiteral("Video file check: \"%1\": %2").arg(path, why);
    return verdict;
}

// One opened input; everything is released when it goes.
struct Input
{
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input()
    {
        // Members not yet allocated are null, which these functions accept, so probe() can return
        // early with a half-filled Input.
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        if (format)
            avformat_close_input(&format);
    }
};

// Decodes until the first picture: Video, or why there is none.
Verdict firstPicture(Input& input, int index, const std::atomic<bool>& cancel, const QString& path)
{
    int packets = 0;
    int videoPackets = 0;
    bool draining = false;
    for (;;) {
        // The decoder is asked before it is fed: the first round normally gives EAGAIN, which
        // leads on to reading a packet.
        int result = avcodec_receive_frame(input.decoder, input.frame);
        if (result == 0)
            return Verdict::Video;
        // While draining nothing more can be fed, so any result but a picture ends the loop.
        if (result == AVERROR_EOF || draining)
            break;
        // Invalid data is no reason to stop, since a later packet may still decode.
        if (result != AVERROR(EAGAIN) && result != AVERROR_INVALIDDATA)
            return refuse(path, QStringLiteral("decoding failed: ") + errorText(result));
        if (cancel.load())
            return refuse(path, QStringLiteral("check cancelled"));
        // Counts reads of any stream, not only of the video: 5000 are made, and the next round
        // ends the loop.
        if (++packets > packetLimit)
            break;
        result = av_read_frame(input.format, input.packet);
        if (result == AVERROR_EXIT)
            return refuse(path, QStringLiteral("check cancelled"));
        if (result < 0) {
            // The end, or a file cut short: what the decoder holds still comes out.
            draining = true;
            avcodec_send_packet(input.decoder, nullptr);
            continue;
        }
        // Kept now because av_packet_unref() below resets the packet's fields, and the result
        // check after it still needs the answer.
        const bool video = input.packet->stream_index == index;
        if (video) {
            ++videoPackets;
            result = avcodec_send_packet(input.decoder, input.packet);
        }
        // Needed for packets of other streams too, as the same packet is filled again by the next
        // read; the decoder keeps its own reference to what it was sent.
        av_packet_unref(input.packet);
        if (video && result < 0 && result != AVERROR_INVALIDDATA && result != AVERROR(EAGAIN))
            return refuse(path, QStringLiteral("decoding failed: ") + errorText(result));
    }
    // A stream without a single packet is an empty video; one with packets but no picture is a
    // damaged or unreadable one.
    if (videoPackets == 0)
        return refuse(path, QStringLiteral("no picture in the video stream"), Verdict::NoFrames);
    return refuse(path, QStringLiteral("none of %1 video packets decodes to a picture").arg(videoPackets));
}

} // namespace

Verdict probe(const QString& path, const std::atomic<bool>* cancel)
{
    const QFileInfo info(path);
    if (!info.exists())
        return refuse(path, QStringLiteral("no such file"), Verdict::Missing);
    if (!info.isFile())
        return refuse(path, QStringLiteral("not a regular file"));
    if (info.size() == 0)
        return refuse(path, QStringLiteral("empty"), Verdict::Empty);

    // Stands in for a null flag, so the callback and the loop have one to read; static, it
    // outlives every probe.
    static const std::atomic<bool> never{false};
    const std::atomic<bool>& stop = cancel ? *cancel : never;
    Input input;
    // Allocated ahead of opening, so that the interrupt callback is already in place when the
    // first bytes are read.
    input.format = avformat_alloc_context();
    if (!input.format)
        return refuse(path, QStringLiteral("out of memory"));
    input.format->interrupt_callback.callback = &interrupted;
    input.format->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(&stop);

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", containers, 0);
    const QByteArray url = "file:" + QFile::encodeName(path);
    int result = avformat_open_input(&input.format, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {
        // A failed open has already freed the context, so the destructor must not close it again.
        input.format = nullptr;
        return refuse(path, QStringLiteral("not opened as a video container: ") + errorText(result));
    }
    result = avformat_find_stream_info(input.format, nullptr);
    if (result < 0)
        return refuse(path, QStringLiteral("no stream information: ") + errorText(result));
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(input.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec)
        return refuse(path, QStringLiteral("no video stream that can be decoded"));
    // Lets the demuxer drop the packets of sound and other streams, which would otherwise use up
    // the packet limit.
    for (unsigned i = 0; i < input.format->nb_streams; ++i) {
        if (static_cast<int>(i) != index)
            input.format->streams[i]->discard = AVDISCARD_ALL;
    }
    const AVStream* stream = input.format->streams[index];
    input.decoder = avcodec_alloc_context3(codec);
    input.packet = av_packet_alloc();
    input.frame = av_frame_alloc();
    if (!input.decoder || !input.packet || !input.frame
        || avcodec_parameters_to_context(input.decoder, stream->codecpar) < 0)
        return refuse(path, QStringLiteral("out of memory"));
    input.decoder->pkt_timebase = stream->time_base;
    // Decoding on several frame threads holds pictures back until more packets have come; with one
    // thread the first picture is out sooner.
    input.decoder->thread_count = 1;
    // Set before avcodec_open2(), so that the limit already holds while the decoder opens.
    input.decoder->max_pixels = pixelLimit;
    result = avcodec_open2(input.decoder, codec, nullptr);
    if (result < 0)
        return refuse(path, QStringLiteral("decoder not opened: ") + errorText(result));
    return firstPicture(input, index, stop, path);
}

// The null string for Video is what VideoFileCheck::checked() passes on as "no problem".
QString text(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Video: return QString();
    case Verdict::Missing: return QCoreApplication::translate("VideoFileProbe", "The file does not exist");
    case Verdict::Empty: return QCoreApplication::translate("VideoFileProbe", "The file is empty");
    case Verdict::NotReadable:
        return QCoreApplication::translate("VideoFileProbe", "This file is not a video this program can read");
    case Verdict::NoFrames: return QCoreApplication::translate("VideoFileProbe", "The video has no frames");
    }
    return QString();
}

} // namespace videofileprobe
