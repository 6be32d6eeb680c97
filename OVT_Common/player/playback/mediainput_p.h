#pragma once

// Inside the playback layer only: one opened input, its best video stream and its decoder, with
// frame-accurate seeking. Used by one thread at a time.

#include "player/playback/medialocation.h"
#include "player/playback/playbacktypes.h"

#include <QString>

#include <atomic>
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;

namespace ovt::playback {

class MediaInput
{
public:
    enum class Result { Frame, End, Again, Error, Interrupted };

    // Where a seek lands: the decoded picture nearest to `target` (the earlier one of two equally
    // near) among those before `before`. Times in stream ticks.
    struct Landing
    {
        int64_t target = 0;
        int64_t before = INT64_MAX;
    };

    // While *interrupt is true, blocking reads give up (Interrupted).
    explicit MediaInput(const std::atomic<bool>* interrupt);
    ~MediaInput();
    MediaInput(const MediaInput&) = delete;
    MediaInput& operator=(const MediaInput&) = delete;

    bool open(const MediaLocation& location, QString* error);
    void close();
    bool isOpen() const { return m_decoder != nullptr; }
    bool isLive() const { return m_live; }
    const MediaInfo& info() const { return m_info; }
    // The last picture was decoded: nothing follows until the next seek.
    bool atEnd() const { return m_ended; }

    // The next picture in presentation order; its pts (stream ticks) always set.
    Result next(AVFrame* frame);
    // Frame-accurate seek. `landed` gets the picture, `following` the next one when it was decoded
    // on the way (else it stays empty). Seeks again from further back when the key frame found
    // comes after the picture asked for.
    Result seek(const Landing& landing, AVFrame* landed, AVFrame* following);
    QString lastError() const { return m_error; }

    // Stream ticks and milliseconds from the media start.
    double toMs(int64_t pts) const;
    int64_t fromMs(double ms) const;
    // Ticks of the picture with this index at the stream's frame rate.
    int64_t frameTicks(int64_t index) const;
    int64_t origin() const { return m_origin; }
    // One frame period in ticks (at least 1).
    int64_t framePeriod() const;

private:
    bool seekInput(int64_t point);
    bool reopen();
    Result land(const Landing& landing, AVFrame* landed, AVFrame* following, int64_t* firstPts);
    void readInfo(const QString& url);
    static int interrupted(void* opaque);

    const std::atomic<bool>* m_interrupt;
    MediaLocation m_location;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_decoder = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_scratch = nullptr;
    int m_index = -1;
    bool m_live = false;
    bool m_draining = false;
    bool m_ended = false;
    bool m_reportedDamage = false;
    AVRational m_timeBase{1, 1};
    AVRational m_frameRate{25, 1};
    int64_t m_origin = 0;
    int64_t m_lastPts = 0;
    bool m_havePts = false;
    MediaInfo m_info;
    QString m_error;
};

} // namespace ovt::playback
