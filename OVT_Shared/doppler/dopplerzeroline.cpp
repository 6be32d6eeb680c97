#include "doppler/dopplerzeroline.h"

#include "doppler/dopplerframe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace ovt::doppler {

namespace {

using Histogram = std::array<int, 256>;

// Green levels over the noise square at the region's top-left corner, its side the region's height
// both ways (also past a narrower region's right edge). The part outside the frame is not read; the
// fifth is taken of the pixels read.
int noiseLevel(const ImageBGRA& image, const ROI_int& roi)
{
    const int columns = int(std::clamp<int64_t>(int64_t(image.width) - roi.x, 0, roi.height));
    const int rows = int(std::clamp<int64_t>(int64_t(image.height) - roi.y, 0, roi.height));
    const long long pixels = (long long)columns * rows;
    if (pixels <= 0)
        return 0;
    Histogram histogram{};
    for (int r = 0; r < rows; ++r) {
        const uint8_t* p = pixelByte(image, roi.x, roi.y + r, greenByte);
        for (int c = 0; c < columns; ++c)
            ++histogram[p[ptrdiff_t(c) * 4]];
    }
    const double fifth = 0.2 * double(pixels);
    long long sum = 0;
    int taken = 0;
    while (taken < 256) {
        sum += histogram[taken];
        ++taken;
        if (double(sum) >= fifth)
            break;
    }
    return taken;
}

// The row's count of its most frequent bright red level (levels floor..254), or the count of full red
// when that is at least as large and covers more than half the region's width.
int rowValue(const ImageBGRA& image, const ROI_int& roi, int row, int columns, int floor)
{
    Histogram histogram{};
    const uint8_t* p = pixelByte(image, roi.x, roi.y + row, redByte);
    for (int c = 0; c < columns; ++c)
        ++histogram[p[ptrdiff_t(c) * 4]];
    int value = 0;
    for (int level = floor; level <= 254; ++level)
        value = std::max(value, histogram[level]);
    if (histogram[255] >= value && double(histogram[255]) > 0.5 * roi.width)
        value = histogram[255];
    return value;
}

} // namespace

bool isUsableRegion(const ROI_int& roi)
{
    return roi.width >= 10 && roi.height >= 10 && roi.x >= 0 && roi.y >= 0;
}

ZeroLineResult findZeroLine(const ImageBGRA& image, const ROI_int& roi)
{
    ZeroLineResult result;
    if (!isUsableRegion(roi))
        return result;
    const FrameWindow window = frameWindow(roi, image);
    if (window.empty())
        return result;

    const int k = noiseLevel(image, roi);
    const int floor = std::max(k + 14, 50);
    result.noiseLevel = k;
    result.suggestedThreshold = std::min(k + 49, 100);

    // Rows below the frame count 0; only the rows inside it are kept.
    const int h = roi.height;
    const int rows = window.rowEnd;
    std::vector<int> values(size_t(rows), 0);
    for (int m = 0; m < rows; ++m)
        values[size_t(m)] = rowValue(image, roi, m, window.colEnd, floor);
    auto v = [&](int m) { return m < rows ? double(values[size_t(m)]) : 0.0; };

    // The region's first and last rows are never the baseline; a tie goes to the lower row.
    int row = h - 2;
    int best = 0;
    for (int m = 1; m <= std::min(h - 2, rows - 1); ++m) {
        if (values[size_t(m)] >= best) {
            best = values[size_t(m)];
            row = m;
        }
    }
    if (best == 0)
        row = h - 2;
    result.row = float(row);

    // A baseline drawn over two rows lies between them.
    if (row > 2 && row < 254) {
        const double g = v(row);
        const double t = 0.1 * g;
        if (row + 2 <= h - 1 && t > v(row - 1) && t > v(row + 2) && v(row + 1) > 0.5 * g)
            result.row = float(row) + 0.5f;
        else if (t > v(row + 1) && v(row - 1) > 0.5 * g && t > v(row - 2))
            result.row = float(row) - 0.5f;
    }
    return result;
}

} // namespace ovt::doppler
