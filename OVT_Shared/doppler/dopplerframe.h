#pragma once

#include "region/roi_int.h"
#include "plugin/imagebgra.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace ovt::doppler {

// Channel offsets of a B, G, R, A pixel.
constexpr int greenByte = 1;
constexpr int redByte = 2;

// The rectangle of a region that lies inside a frame, as region offsets: columns [colBegin, colEnd) and
// rows [rowBegin, rowEnd). Every read of the tracer stays inside it.
struct FrameWindow
{
    int colBegin = 0;
    int colEnd = 0;
    int rowBegin = 0;
    int rowEnd = 0;

    bool empty() const { return colBegin >= colEnd || rowBegin >= rowEnd; }
};

inline FrameWindow frameWindow(const ROI_int& roi, const ImageBGRA& image)
{
    FrameWindow window;
    if (!image.data || image.width <= 0 || image.height <= 0 || roi.width <= 0 || roi.height <= 0)
        return window;
    // 64-bit sums: a region far outside the frame must not overflow.
    const int64_t x = roi.x;
    const int64_t y = roi.y;
    window.colBegin = int(std::clamp<int64_t>(-x, 0, roi.width));
    window.colEnd = int(std::clamp<int64_t>(image.width - x, 0, roi.width));
    window.rowBegin = int(std::clamp<int64_t>(-y, 0, roi.height));
    window.rowEnd = int(std::clamp<int64_t>(image.height - y, 0, roi.height));
    return window;
}

// Pointer to one byte of the pixel at (column, row) of the frame; the caller keeps both inside it.
inline const uint8_t* pixelByte(const ImageBGRA& image, int64_t column, int64_t row, int channel)
{
    return image.data + (row * image.width + column) * 4 + channel;
}

inline ptrdiff_t rowStride(const ImageBGRA& image)
{
    return ptrdiff_t(image.width) * 4;
}

} // namespace ovt::doppler
