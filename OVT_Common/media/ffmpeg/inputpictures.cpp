/*
 * Reads packets, decodes them into frames, crops these and turns them into pictures that a caller
 * takes one by one. A decoding thread appends frames to a bounded queue, scaling workers each
 * claim the first unclaimed slot and replace its frame with the picture, and the taker removes
 * finished slots from the front. The queue and its flags are shared under one mutex, and one
 * condition variable announces each change. Where threads could not be started, the same steps run
 * inside the taker's call. The threads are joined before the queue, the scalers and the pool are
 * released.
 */
#include "media/ffmpeg/inputpictures.h"

#include "media/ffmpeg/ovt_ffmpeg.h"
#include "services/atomicflag.h"
#include "services/threadstart.h"

#include <QDebug>
#include <QThread>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace ovt::ff {

namespace {

constexpr AVPixelFormat kPictureFormat = AV_PIX_FMT_YUV420P;
// Used both for the size of the pool's buffers and for laying out the planes in them. The two must
// agree, or the planes could reach past the buffer's end.
constexpr int kPictureAlignment = 32;

// Turns the crop rectangle into the margins FFmpeg expects on each side. QRect::right() is the
// last column inside the rectangle, hence the - 1: for a width of 1920 and a crop of 800 columns
// from 100, right() is 899 and the right margin 1020, and 100 + 800 + 1020 is 1920 again.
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

// The decoded planes alone, shared, without the frame's type, side data and the rest, which the encoder
// would take as orders (a decoded I-frame's type forces a key frame).
AVFrame* planesOf(const AVFrame* frame)
{
    AVFrame* picture = av_frame_alloc();
    if (!picture)
        return nullptr;
    picture->format = frame->format;
    picture->width = frame->width;
    picture->height = frame->height;
    for (int i = 0; i < AV_NUM_DATA_POINTERS; ++i) {
        picture->data[i] = frame->data[i];
        picture->linesize[i] = frame->linesize[i];
        // Each buffer gets a reference of its own, so the planes outlive the decoded frame, which
        // the caller frees. On failure av_frame_free() also drops the references taken so far.
        if (frame->buf[i] && !(picture->buf[i] = av_buffer_ref(frame->buf[i]))) {
            av_frame_free(&picture);
            return nullptr;
        }
    }
    return picture;
}

// The scaler's part of a 1080p frame takes a few milliseconds on one core, more than the decoder's
// and the encoder's threads need of it: a few frames are scaled side by side.
int scalingThreads()
{
    // 8 cores give 2 threads, 16 give 3 (4 before the upper bound), and fewer than 4 cores still
    // give 1.
    return std::clamp(QThread::idealThreadCount() / 4, 1, 3);
}

} // namespace

// The packet may be null here when memory runs out; next() checks it and fails then.
InputFrames::InputFrames(InputVideo& input, const QRect& crop, const bool* abort)
    : m_input(input), m_crop(crop), m_abort(abort), m_packet(av_packet_alloc())
{
}

InputFrames::~InputFrames()
{
    av_packet_free(&m_packet);
}

// Returns false so that a caller can record the failure and leave in one statement.
bool InputFrames::fail()
{
    m_failed = true;
    return false;
}

// Asks the decoder for a frame first and feeds it a packet only when it wants more input, so that
// finished frames are taken out before the next packet goes in. On success the caller owns the
// frame; on the other ways out it is freed here.
bool InputFrames::next(TimedPicture& frame)
{
    AVFrame* decoded = av_frame_alloc();
    if (!m_packet || !decoded) {
        av_frame_free(&decoded);
        return fail();
    }
    AVCodecContext* decoder = m_input.decoder();
    for (;;) {
        if (ovt::loadFlag(m_abort))
            break;
        const int result = avcodec_receive_frame(decoder, decoded);
        if (result == 0) {
            if (m_crop.width() > 0 && m_crop.height() > 0)
                applyCrop(decoded, m_crop, decoder->width, decoder->height);
            frame.time = decoded->best_effort_timestamp;
            frame.frame = decoded;
            return true;
        }
        if (result == AVERROR_EOF)
            break;
        // Once draining has begun the decoder has no more input to ask for, so even EAGAIN counts
        // as an error then instead of leading to another read.
        if (result != AVERROR(EAGAIN) || m_draining) {
            qDebug() << "Error decoding";
            fail();
            break;
        }
        if (!feedDecoder())
            break;
    }
    av_frame_free(&decoded);
    return false;
}

// One packet of the video stream to the decoder; at the end of the file, the request for the frames it
// still holds (its B-frames, its threads' frames).
bool InputFrames::feedDecoder()
{
    AVCodecContext* decoder = m_input.decoder();
    for (;;) {
        if (ovt::loadFlag(m_abort))
            return false;
        const int read = av_read_frame(m_input.format(), m_packet);
        // A read error ends the input like the end of the file does, without setting m_failed. So
        // does a packet of stream 0 whose byte position is unknown (-1).
        if (read < 0 || (m_packet->stream_index == 0 && m_packet->pos == -1)) {
            av_packet_unref(m_packet);
            m_draining = true;
            avcodec_send_packet(decoder, nullptr);
            return true;
        }
        // Packets of other streams, such as sound, are dropped and reading goes on.
        if (m_packet->stream_index != m_input.streamIndex()) {
            av_packet_unref(m_packet);
            continue;
        }
        const int sent = avcodec_send_packet(decoder, m_packet);
        // The decoder holds what it needs of the data, so the packet is released at once, whether
        // it was accepted or not, and can be used for the next read.
        av_packet_unref(m_packet);
        if (sent < 0) {
            qDebug() << "Error decoding packet";
            qDebug() << errorText(sent).constData();
            return fail();
        }
        return true;
    }
}

PictureScaler::PictureScaler(const QSize& source, const QSize& output, AVBufferPool* pool)
    : m_source(source), m_output(output), m_pool(pool)
{
}

PictureScaler::~PictureScaler()
{
    sws_freeContext(m_scaler);
}

// The given frame stays the caller's to free, but its width and height may be changed here. The
// returned picture is a separate frame that the caller frees too.
AVFrame* PictureScaler::picture(AVFrame* frame)
{
    if (frame->format == kPictureFormat && frame->width == m_output.width() && frame->height == m_output.height())
        return planesOf(frame);
    // The scaler reads the first source columns and rows of the cropped frame.
    frame->width = m_source.width();
    frame->height = m_source.height();
    return scaled(frame);
}

AVFrame* PictureScaler::scaled(AVFrame* frame)
{
    // The context is kept from frame to frame and rebuilt only when the pixel format changes or
    // the last attempt failed.
    if (!m_scaler || m_scalerFormat != frame->format) {
        sws_freeContext(m_scaler);
        m_scaler = sws_alloc_context();
        m_scalerFormat = frame->format;
        const bool made = m_scaler && av_opt_set_int(m_scaler, "srcw", m_source.width(), 0) >= 0
                          && av_opt_set_int(m_scaler, "srch", m_source.height(), 0) >= 0
                          && av_opt_set_int(m_scaler, "src_format", frame->format, 0) >= 0
                          && av_opt_set_int(m_scaler, "dstw", m_output.width(), 0) >= 0
                          && av_opt_set_int(m_scaler, "dsth", m_output.height(), 0) >= 0
                          && av_opt_set_int(m_scaler, "dst_format", kPictureFormat, 0) >= 0
                          && av_opt_set_int(m_scaler, "sws_flags", SWS_BICUBIC, 0) >= 0
                          && sws_init_context(m_scaler, nullptr, nullptr) >= 0;
        if (!made) {
            qDebug() << "Cannot initialize the conversion context";
            sws_freeContext(m_scaler);
            // Without this the destructor would free the context a second time, and the next frame
            // would not try to make a new one.
            m_scaler = nullptr;
            return nullptr;
        }
    }
    AVFrame* picture = av_frame_alloc();
    // The buffer belongs to the picture from here on: freeing the picture gives it back to the
    // pool for a later one.
    if (!picture || !m_pool || !(picture->buf[0] = av_buffer_pool_get(m_pool))) {
        qDebug() << "Cannot allocate frame data";
        av_frame_free(&picture);
        return nullptr;
    }
    av_image_fill_arrays(picture->data, picture->linesize, picture->buf[0]->data, kPictureFormat,
                         m_output.width(), m_output.height(), kPictureAlignment);
    picture->format = kPictureFormat;
    picture->width = m_output.width();
    picture->height = m_output.height();
    if (sws_scale_frame(m_scaler, picture, frame) < 0) {
        qDebug() << "sws_scale() failed";
        // av_frame_free() also sets the pointer to null, so the return below reports the failure.
        av_frame_free(&picture);
    }
    return picture;
}

// The queue holds the scaling threads' number plus 4 slots, so 2 threads allow 6. All scalers are
// made before a thread starts, because each worker keeps a reference to its element of m_scalers,
// which must not move. If only some workers can be started, those do the scaling.
PicturePipeline::PicturePipeline(InputFrames& frames, const QSize& source, const QSize& output)
    : m_frames(frames), m_ahead(static_cast<size_t>(scalingThreads()) + 4)
{
    const int size = av_image_get_buffer_size(kPictureFormat, output.width(), output.height(), kPictureAlignment);
    m_pool = size > 0 ? av_buffer_pool_init(static_cast<size_t>(size), nullptr) : nullptr;
    const int threads = scalingThreads();
    for (int i = 0; i < threads; ++i)
        m_scalers.push_back(std::make_unique<PictureScaler>(source, output, m_pool));
    // Without the decoding thread next() decodes and scales on the taker's; without scaling threads it
    // scales there.
    if (!ovt::startThread(m_decoder, "decoding a video", [this] { decode(); }))
        return;
    for (const std::unique_ptr<PictureScaler>& scaler : m_scalers) {
        std::thread worker;
        if (!ovt::startThread(worker, "scaling a video", [this, &scaler] { scale(*scaler); }))
            break;
        m_workers.push_back(std::move(worker));
    }
}

PicturePipeline::~PicturePipeline()
{
    stop();
    // The scalers borrow the pool, so they go before it is released.
    m_scalers.clear();
    // Pictures the encoder still holds give their buffers back later; the pool goes with the last.
    av_buffer_pool_uninit(&m_pool);
}

// Frames are decoded without holding the mutex, so taker and workers go on meanwhile. Only this
// thread adds slots, so the room found before decoding is still there afterwards.
void PicturePipeline::decode()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopped || m_slots.size() < m_ahead; });
            if (m_stopped)
                break;
        }
        TimedPicture frame;
        if (!m_frames.next(frame))
            break;
        std::lock_guard<std::mutex> lock(m_mutex);
        // stop() may have been called during the decoding; the frame is in no slot yet and has to
        // be freed here.
        if (m_stopped) {
            av_frame_free(&frame.frame);
            break;
        }
        m_slots.push_back(Slot{frame});
        m_changed.notify_all();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set on each way out, at the end, after a failure or on stopping, since the workers and the
    // taker would otherwise wait for frames that never come.
    m_decoded = true;
    m_changed.notify_all();
}

void PicturePipeline::scale(PictureScaler& scaler)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Slots stay where they are while one is scaled: only the taker removes them, once done.
        Slot* slot = nullptr;
        // The predicate also picks the slot: the oldest one not yet taken. With none left and
        // decoding over, the worker ends.
        m_changed.wait(lock, [this, &slot] {
            const auto waiting = std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return !s.taken; });
            slot = waiting == m_slots.end() ? nullptr : &*waiting;
            return m_stopped || slot || m_decoded;
        });
        if (m_stopped || !slot)
            return;
        // Marked under the mutex, so no other worker picks this frame while it is scaled unlocked.
        slot->taken = true;
        AVFrame* decoded = slot->picture.frame;
        lock.unlock();
        AVFrame* picture = scaler.picture(decoded);
        av_frame_free(&decoded);
        lock.lock();
        // A null picture is stored as done as well, so a frame that failed to scale keeps its
        // place and does not block the queue.
        slot->picture.frame = picture;
        slot->done = true;
        m_changed.notify_all();
    }
}

bool PicturePipeline::next(TimedPicture& picture)
{
    // Also the case after stop(), which has joined the thread; m_stopped then ends the pictures.
    if (!m_decoder.joinable()) {
        TimedPicture frame;
        if (m_stopped || !m_frames.next(frame))
            return false;
        picture.time = frame.time;
        picture.frame = m_scalers.front()->picture(frame.frame);
        av_frame_free(&frame.frame);
        return true;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Only the front slot counts: if the second is done before the first, the taker still
        // waits, which keeps the order.
        if (!m_slots.empty() && m_slots.front().done) {
            picture = m_slots.front().picture;
            m_slots.pop_front();
            m_changed.notify_all();
            return true;
        }
        // With no workers the taker scales the front slot itself. The reference stays valid while
        // unlocked, because the decoding thread only appends to the deque, which does not move its
        // elements.
        if (m_workers.empty() && !m_slots.empty()) {
            Slot& slot = m_slots.front();
            lock.unlock();
            AVFrame* decoded = slot.picture.frame;
            picture.time = slot.picture.time;
            picture.frame = m_scalers.front()->picture(decoded);
            av_frame_free(&decoded);
            lock.lock();
            m_slots.pop_front();
            m_changed.notify_all();
            return true;
        }
        if (m_slots.empty() && m_decoded)
            return false;
        m_changed.wait(lock);
    }
}

// The flag is set under the mutex so that a thread about to wait cannot miss it. Slots are freed
// only after the joins, when no worker holds a pointer into them. A second call finds nothing left
// to do, so the destructor may follow an explicit stop.
void PicturePipeline::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
    if (m_decoder.joinable())
        m_decoder.join();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    for (Slot& slot : m_slots)
        av_frame_free(&slot.picture.frame);
    m_slots.clear();
}

} // namespace ovt::ff
