#pragma once

#include "ovt_common_global.h"
#include "player/playback/playbacktypes.h"

#include <cstdint>
#include <memory>

namespace ovt::playback {

struct FrameData;

// A handle to one picture. Copies of a handle are the same picture (no pixels are copied); the
// picture lives while any handle does, so a receiver may keep a handle beyond the callback that gave
// it. Not synchronised: one thread writes a picture at a time.
class OVT_COMMON_EXPORT VideoFrame
{
public:
    // No picture.
    VideoFrame();
    // A picture with pixels of its own, not initialised; no picture when the size or format is not
    // usable.
    VideoFrame(int width, int height, PixelFormat format);

    bool isValid() const;

    // Plane -1: the picture's size; a plane number: that plane's size in samples. 0 without a picture.
    int width(int plane = -1) const;
    int height(int plane = -1) const;
    int planeCount() const;
    PixelFormat format() const;

    // Presentation time in seconds from the media start.
    double timestamp() const;
    void setTimestamp(double seconds);

    int bytesPerLine(int plane = 0) const;
    // Pixels to read; null without a picture or plane.
    const uint8_t* bufferData(int plane = 0) const;
    // Pixels to write into. A picture whose pixels are shared (a decoder's reference picture) gets its
    // own copy first, so writing never changes what a decoder or another picture holds.
    uint8_t* writableBufferData(int plane = 0);

    // A new picture in the given format and size (-1 keeps the width or height), converted with a
    // bicubic scaler; no picture when the conversion is not possible. Same format and size: a new
    // picture over the same pixels, without a copy.
    VideoFrame to(PixelFormat format, int width = -1, int height = -1) const;

private:
    friend struct FrameAccess;
    explicit VideoFrame(std::shared_ptr<FrameData> data);
    std::shared_ptr<FrameData> d;
};

} // namespace ovt::playback
