#pragma once

// Values the playback layer takes and reports. The numbers are the ones the video player passes
// (state 0 to 2, status bits, seek flags 2, 4, 66, 68, effects 0 and 1, pixel formats 0 to 25).

#include "ovt_common_global.h"

#include <QList>
#include <QString>

#include <climits>

namespace ovt::playback {

enum class State : int { Stopped = 0, Playing = 1, Paused = 2 };

// A media status is a set of these bits; a negative value (the sign bit) means the media could not
// be opened or read.
enum MediaStatus : int {
    NoMedia = 0,
    Unloaded = 0x1,
    Loading = 0x2,
    Loaded = 0x4,
    Stalled = 0x8,
    Buffering = 0x10,
    Buffered = 0x20,
    End = 0x40,
    Seeking = 0x80,
    Prepared = 0x100,
    Invalid = INT_MIN,
};

// Seek flags, combined: FromStart or FromNow, in milliseconds or (with Frame) in frames.
// 2: time from the media start; 4: time from the current frame; 66: frame index; 68: frame count
// from the current frame.
enum SeekFlag : int {
    SeekFromStart = 0x2,
    SeekFromNow = 0x4,
    SeekFrame = 0x40,
};

enum class VideoEffect : int { Brightness = 0, Contrast = 1 };

// Pixel formats of frames; Unknown for decoded layouts outside this list (they still convert).
enum class PixelFormat : int {
    Unknown = -1,
    YUV420P = 0,
    NV12,
    YUV422P,
    YUV444P,
    P010LE,
    P016LE,
    YUV420P10LE,
    UYVY422,
    RGB24,
    RGBA,
    RGBX,
    BGRA,
    BGRX,
    RGB565LE,
    RGB48LE,
    GBRP,
    GBRP10LE,
    XYZ12LE,
    YUVA420P,
    BC1,
    BC3,
    RGBA64,
    BGRA64,
    RGBP16,
    RGBPF32,
    BGRAF32,
};

// Log levels of the layer's messages, as its log hook receives them.
enum class LogLevel : int { Off = 0, Error = 1, Warning = 2, Info = 3, Debug = 4, All = 5 };

struct VideoStreamInfo
{
    int index = -1;           // stream number in the container
    qint64 durationMs = 0;    // 0 when the container does not know it (live inputs)
    double frameRate = 0.0;   // the stream's base frame rate
    qint64 frames = 0;        // frame count the container declares, 0 when unknown
    int width = 0;
    int height = 0;
    QString codec;
};

struct MediaInfo
{
    QString url;
    QString format;           // container or capture input name
    qint64 durationMs = 0;
    QList<VideoStreamInfo> video; // every video stream, in container order
};

} // namespace ovt::playback
