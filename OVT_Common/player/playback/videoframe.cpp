/*
 * Wraps FFmpeg frames in handles that share one FrameData, describes their planes and converts
 * them to other formats and sizes. Copying a handle copies no pixels, so copies see each other's
 * time stamp and pixel changes. Format numbers are translated through one table in both
 * directions. Conversions go through a swscale context that each converting thread keeps for
 * itself, so threads do not share a scaler. Failures give an invalid frame, a null pointer or 0
 * instead of an exception, and callers check for these.
 */
#include "player/playback/videoframe.h"

#include "player/playback/framedata_p.h"

#include <algorithm>
#include <iterator>

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace ovt::playback {

namespace {

// Numbers 0 to 25 in order; formats FFmpeg has no layout for are AV_PIX_FMT_NONE.
constexpr AVPixelFormat kFormats[] = {
    AV_PIX_FMT_YUV420P,     AV_PIX_FMT_NV12,      AV_PIX_FMT_YUV422P,     AV_PIX_FMT_YUV444P,
    AV_PIX_FMT_P010LE,      AV_PIX_FMT_P016LE,    AV_PIX_FMT_YUV420P10LE, AV_PIX_FMT_UYVY422,
    AV_PIX_FMT_RGB24,       AV_PIX_FMT_RGBA,      AV_PIX_FMT_RGB0,        AV_PIX_FMT_BGRA,
    AV_PIX_FMT_BGR0,        AV_PIX_FMT_RGB565LE,  AV_PIX_FMT_RGB48LE,     AV_PIX_FMT_GBRP,
    AV_PIX_FMT_GBRP10LE,    AV_PIX_FMT_XYZ12LE,   AV_PIX_FMT_YUVA420P,    AV_PIX_FMT_NONE,
    AV_PIX_FMT_NONE,        AV_PIX_FMT_RGBA64LE,  AV_PIX_FMT_BGRA64LE,    AV_PIX_FMT_NONE,
    AV_PIX_FMT_NONE,        AV_PIX_FMT_NONE,
};
// The position in the table is the format's number, so an entry must not be moved or removed; a
// gap keeps its AV_PIX_FMT_NONE.
constexpr int kFormatCount = static_cast<int>(sizeof kFormats / sizeof kFormats[0]);

// One scaler per thread that converts, kept while the conversion stays the same.
class ThreadScaler
{
public:
    ~ThreadScaler() { sws_freeContext(m_context); }

    // The scaler keeps ownership; the pointer holds until this thread asks for a different
    // conversion or ends. Pictures of one size and format in a row reuse it, and a change in any
    // of the six values builds a new one.
    SwsContext* get(const AVFrame* source, int width, int height, AVPixelFormat target)
    {
        const int key[] = {source->width, source->height, source->format, width, height, target};
        if (m_context && std::equal(std::begin(key), std::end(key), std::begin(m_key)))
            return m_context;
        sws_freeContext(m_context);
        m_context = sws_getContext(source->width, source->height, static_cast<AVPixelFormat>(source->format), width,
                                   height, target, SWS_BICUBIC, nullptr, nullptr, nullptr);
        std::copy(std::begin(key), std::end(key), std::begin(m_key));
        // A new context has default colour details; -1 matches no real value, so the next
        // setColourDetails() is sure to apply.
        m_space = m_fullRange = -1;
        return m_context;
    }

    // Setting the colour details rebuilds the scaler's tables: only when they change.
    void setColourDetails(int space, int fullRange)
    {
        if (space == m_space && fullRange == m_fullRange)
            return;
        // Needs a context from get(). The output is full range; brightness is 0, and contrast and
        // saturation are 16.16 fixed point, where 1 << 16 is 1.0.
        sws_setColorspaceDetails(m_context, sws_getCoefficients(space), fullRange,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        m_space = space;
        m_fullRange = fullRange;
    }

private:
    SwsContext* m_context = nullptr;
    int m_key[6] = {};
    int m_space = -1;
    int m_fullRange = -1;
};

// RGB formats carry the flag and grey ones have fewer than three components, so both are ruled
// out.
bool isYuv(int format)
{
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
    return desc && !(desc->flags & AV_PIX_FMT_FLAG_RGB) && desc->nb_components >= 3;
}

// YUV pictures convert with their own matrix and range (HD video is BT.709, JPEG full range).
void setColourDetails(ThreadScaler& scaler, const AVFrame* source, AVPixelFormat target)
{
    if (!isYuv(source->format) || isYuv(target))
        return;
    // A picture that names no matrix gets swscale's default, BT.601.
    const int space = source->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : source->colorspace;
    // The YUVJ formats mean full range by themselves, even when the frame's range field does not
    // say so.
    const bool jpegLayout = source->format == AV_PIX_FMT_YUVJ420P || source->format == AV_PIX_FMT_YUVJ422P
                            || source->format == AV_PIX_FMT_YUVJ444P;
    scaler.setColourDetails(space, source->color_range == AVCOL_RANGE_JPEG || jpegLayout ? 1 : 0);
}

} // namespace

AVPixelFormat toAVPixelFormat(PixelFormat format)
{
    const int n = static_cast<int>(format);
    return n >= 0 && n < kFormatCount ? kFormats[n] : AV_PIX_FMT_NONE;
}

PixelFormat fromAVPixelFormat(int format)
{
    // Has to be tested before the search, since the table's gaps hold the same value and the first
    // of them, number 19, would be returned.
    if (format == AV_PIX_FMT_NONE)
        return PixelFormat::Unknown;
    for (int n = 0; n < kFormatCount; ++n) {
        if (kFormats[n] == format)
            return static_cast<PixelFormat>(n);
    }
    return PixelFormat::Unknown;
}

// Takes the frame over in every case: one without size or data is freed here, so the caller must
// not touch it afterwards.
VideoFrame FrameAccess::wrap(AVFrame* frame, double timestamp)
{
    if (!frame)
        return VideoFrame();
    if (frame->width <= 0 || frame->height <= 0 || !frame->data[0]) {
        av_frame_free(&frame);
        return VideoFrame();
    }
    auto data = std::make_shared<FrameData>(frame);
    data->timestamp = timestamp;
    return VideoFrame(std::move(data));
}

const AVFrame* FrameAccess::avFrame(const VideoFrame& frame)
{
    return frame.d ? frame.d->frame : nullptr;
}

VideoFrame::VideoFrame() = default;

VideoFrame::VideoFrame(std::shared_ptr<FrameData> data) : d(std::move(data)) {}

// Stays invalid when the size, the format or the allocation fails. The pixels of a new picture are
// not initialised.
VideoFrame::VideoFrame(int width, int height, PixelFormat format)
{
    const AVPixelFormat layout = toAVPixelFormat(format);
    if (width <= 0 || height <= 0 || layout == AV_PIX_FMT_NONE)
        return;
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        return;
    frame->format = layout;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 0) < 0) {
        av_frame_free(&frame);
        return;
    }
    d = std::make_shared<FrameData>(frame);
}

bool VideoFrame::isValid() const
{
    return d && d->frame && d->frame->data[0];
}

// A negative plane asks for the whole picture. The plane check also covers formats FFmpeg does not
// know, which have no planes, so the descriptor below is not null.
int VideoFrame::width(int plane) const
{
    if (!isValid())
        return 0;
    if (plane < 0)
        return d->frame->width;
    if (plane >= planeCount())
        return 0;
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(d->frame->format));
    const bool chroma = (plane == 1 || plane == 2) && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
    // Rounded up, so an odd edge keeps its chroma: a YUV420P picture 1921 wide has chroma planes
    // 961 wide. For NV12 the width of plane 1 counts U and V pairs, not bytes.
    return chroma ? AV_CEIL_RSHIFT(d->frame->width, desc->log2_chroma_w) : d->frame->width;
}

int VideoFrame::height(int plane) const
{
    if (!isValid())
        return 0;
    if (plane < 0)
        return d->frame->height;
    if (plane >= planeCount())
        return 0;
    // Only planes 1 and 2 can be chroma; the alpha plane of YUVA420P, number 3, has full height.
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(d->frame->format));
    const bool chroma = (plane == 1 || plane == 2) && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
    return chroma ? AV_CEIL_RSHIFT(d->frame->height, desc->log2_chroma_h) : d->frame->height;
}

// FFmpeg returns a negative error for an unknown format, which becomes 0 planes here.
int VideoFrame::planeCount() const
{
    if (!isValid())
        return 0;
    const int planes = av_pix_fmt_count_planes(static_cast<AVPixelFormat>(d->frame->format));
    return planes > 0 ? planes : 0;
}

// A valid picture can still be Unknown: YUVJ420P, for example, is not in the table.
PixelFormat VideoFrame::format() const
{
    return isValid() ? fromAVPixelFormat(d->frame->format) : PixelFormat::Unknown;
}

double VideoFrame::timestamp() const
{
    return d ? d->timestamp : 0.0;
}

void VideoFrame::setTimestamp(double seconds)
{
    if (d)
        d->timestamp = seconds;
}

// Rows can be padded, so step from row to row by this value and not by the width.
int VideoFrame::bytesPerLine(int plane) const
{
    if (!isValid() || plane < 0 || plane >= planeCount())
        return 0;
    return d->frame->linesize[plane];
}

const uint8_t* VideoFrame::bufferData(int plane) const
{
    if (!isValid() || plane < 0 || plane >= planeCount())
        return nullptr;
    return d->frame->data[plane];
}

// Pixels shared with another AVFrame, as after a same-format to(), are copied first, so pointers
// taken earlier may no longer belong to this picture. Copies of this handle share the frame itself
// and do see the changes.
uint8_t* VideoFrame::writableBufferData(int plane)
{
    if (!isValid() || plane < 0 || plane >= planeCount())
        return nullptr;
    if (av_frame_make_writable(d->frame) < 0)
        return nullptr;
    return d->frame->data[plane];
}

// A width or height of 0 or less keeps the source's own; the time stamp carries over.
VideoFrame VideoFrame::to(PixelFormat format, int width, int height) const
{
    if (!isValid())
        return VideoFrame();
    const AVPixelFormat target = toAVPixelFormat(format);
    if (target == AV_PIX_FMT_NONE)
        return VideoFrame();
    const AVFrame* source = d->frame;
    const int outWidth = width > 0 ? width : source->width;
    const int outHeight = height > 0 ? height : source->height;
    // Nothing to convert: the new handle refers to the same pixels but has a time stamp of its
    // own. A failed clone is null, which wrap() turns into an invalid frame.
    if (target == source->format && outWidth == source->width && outHeight == source->height)
        return FrameAccess::wrap(av_frame_clone(source), d->timestamp);

    thread_local ThreadScaler scaler;
    SwsContext* context = scaler.get(source, outWidth, outHeight, target);
    if (!context)
        return VideoFrame();
    setColourDetails(scaler, source, target);

    AVFrame* out = av_frame_alloc();
    if (!out)
        return VideoFrame();
    out->format = target;
    out->width = outWidth;
    out->height = outHeight;
    out->pts = source->pts;
    if (av_frame_get_buffer(out, 0) < 0) {
        av_frame_free(&out);
        return VideoFrame();
    }
    // sws_scale() returns the number of rows written; anything but the full height counts as a
    // failure.
    if (sws_scale(context, source->data, source->linesize, 0, source->height, out->data, out->linesize)
        != outHeight) {
        av_frame_free(&out);
        return VideoFrame();
    }
    return FrameAccess::wrap(out, d->timestamp);
}

} // namespace ovt::playback
