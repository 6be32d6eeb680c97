#pragma once

// The pictures of one video input for the encoder: decoded on a thread of their own, scaled on a few
// more, and handed over in their order to the thread that encodes them.

#include <QRect>
#include <QSize>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct AVBufferPool;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace ovt::ff {

class InputVideo;

// A frame or picture and its time in the input stream's time base. Whoever holds it frees it.
struct TimedPicture
{
    AVFrame* frame = nullptr;
    qint64 time = 0;
};

// The decoded frames of one opened input in display order: every frame its decoder gives, those it
// still holds when the file ends too, cropped (FFmpeg's aligned cropping) when `crop` is not empty.
// Ends before the next packet and before the next frame once `abort` is set. One thread at a time.
class InputFrames
{
public:
    InputFrames(InputVideo& input, const QRect& crop, const bool* abort);
    ~InputFrames();
    InputFrames(const InputFrames&) = delete;
    InputFrames& operator=(const InputFrames&) = delete;

    // The next frame; false at the end of the input, after an abort, or after a failure (failed()).
    bool next(TimedPicture& frame);
    bool failed() const { return m_failed; }

private:
    bool feedDecoder();
    bool fail();

    InputVideo& m_input;
    QRect m_crop;
    const bool* m_abort;
    AVPacket* m_packet = nullptr;
    bool m_draining = false;
    bool m_failed = false;
};

// Makes decoded frames into pictures the encoder takes: a frame of the output size in its pixel format
// goes on as it is, without a copy (its planes alone); any other is scaled from its first `source`
// columns and rows into a picture of `pool`. One thread at a time.
class PictureScaler
{
public:
    PictureScaler(const QSize& source, const QSize& output, AVBufferPool* pool);
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    // The picture of `frame`; null (logged) when it could not be made.
    AVFrame* picture(AVFrame* frame);

private:
    AVFrame* scaled(AVFrame* frame);

    QSize m_source;
    QSize m_output;
    AVBufferPool* m_pool;
    SwsContext* m_scaler = nullptr;
    int m_scalerFormat = -1;
};

// The pictures of `frames` for the encoder, in their order: the frames decoded on a thread of their
// own and scaled on a few others, a few pictures ahead of the thread that takes them, so that decoding
// and scaling run beside the encoding. Without threads (the system gives none) the taker's own calls
// decode and scale.
class PicturePipeline
{
public:
    PicturePipeline(InputFrames& frames, const QSize& source, const QSize& output);
    // stop()
    ~PicturePipeline();
    PicturePipeline(const PicturePipeline&) = delete;
    PicturePipeline& operator=(const PicturePipeline&) = delete;

    // The next picture; its frame is null when its frame could not be scaled. False once the frames
    // have ended.
    bool next(TimedPicture& picture);
    // Ends the threads after the frames they are working on, waits for them and frees what was not
    // taken. The frames' state may be read afterwards.
    void stop();

private:
    struct Slot
    {
        TimedPicture picture;
        bool taken = false;
        bool done = false;
    };
    void decode();
    void scale(PictureScaler& scaler);

    InputFrames& m_frames;
    AVBufferPool* m_pool = nullptr;
    std::vector<std::unique_ptr<PictureScaler>> m_scalers;
    const size_t m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // In the frames' order; a slot leaves from the front once it is scaled.
    std::deque<Slot> m_slots;
    bool m_decoded = false;
    bool m_stopped = false;
    std::thread m_decoder;
    std::vector<std::thread> m_workers;
};

} // namespace ovt::ff
