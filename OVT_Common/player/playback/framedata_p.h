#pragma once

// Inside the playback layer only: the FFmpeg picture behind a VideoFrame.

#include "player/playback/videoframe.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace ovt::playback {

struct FrameData
{
    explicit FrameData(AVFrame* f) : frame(f) {}
    ~FrameData() { av_frame_free(&frame); }
    FrameData(const FrameData&) = delete;
    FrameData& operator=(const FrameData&) = delete;

    AVFrame* frame;
    double timestamp = 0.0;
};

struct FrameAccess
{
    // Takes the picture over; no picture for a null or empty frame.
    static VideoFrame wrap(AVFrame* frame, double timestamp);
    static const AVFrame* avFrame(const VideoFrame& frame);
};

AVPixelFormat toAVPixelFormat(PixelFormat format);
PixelFormat fromAVPixelFormat(int format);

} // namespace ovt::playback
