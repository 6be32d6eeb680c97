#include "doppler/dopplerenvelope.h"

#include "doppler/dopplerframe.h"

#include <algorithm>
#include <cmath>

namespace ovt::doppler {

void EnvelopeTrace::clear()
{
    heights.clear();
    rows.clear();
    positiveSum = 0;
    negativeSum = 0;
}

void traceEnvelope(const ImageBGRA& image, const ROI_int& roi, float zeroRow, int threshold, EnvelopeTrace& trace)
{
    trace.clear();
    const int w = roi.width;
    const int h = roi.height;
    if (w < 10 || h < 10 || image.width < 1 || !image.data)
        return;
    trace.heights.reserve(size_t(w));
    trace.rows.reserve(size_t(w));

    const float z = zeroRow;
    const float noneRow = float(roi.y) + z;
    const FrameWindow window = frameWindow(roi, image);
    // Offsets searched: 0 .. z - 2 from the top, h - 1 .. z + 2 from the bottom, cut to the frame.
    const int upFirst = window.rowBegin;
    const int upLast = std::min(int(std::floor(std::max(z - 2.0f, -1.0f))), window.rowEnd - 1);
    const int downFirst = std::min(window.rowEnd, h) - 1;
    const int downLast = std::max(int(std::ceil(std::min(z + 2.0f, float(h)))), window.rowBegin);
    const ptrdiff_t stride = rowStride(image);

    for (int i = 0; i < w; ++i) {
        const bool inFrame = i >= window.colBegin && i < window.colEnd && !window.empty();
        int upHit = -1;
        int downHit = -1;
        if (inFrame) {
            // The column's pixel in the first region row inside the frame; offsets count from there.
            const uint8_t* column = pixelByte(image, int64_t(roi.x) + i, int64_t(roi.y) + window.rowBegin, redByte);
            for (int o = upFirst; o <= upLast; ++o) {
                if (column[(o - window.rowBegin) * stride] > threshold) {
                    upHit = o;
                    break;
                }
            }
            for (int o = downFirst; o >= downLast; --o) {
                if (column[(o - window.rowBegin) * stride] > threshold) {
                    downHit = o;
                    break;
                }
            }
        }
        const int f = upHit >= 0 ? int(z - float(upHit)) : 0;
        const int e = downHit >= 0 ? int(float(downHit) - z) : 0;
        bool positive = false;
        bool negative = false;
        if (upHit >= 0 && downHit >= 0) {
            positive = f > e || (f == e && f != 2);
            negative = f < e;
        } else {
            positive = upHit >= 0;
            negative = downHit >= 0;
        }
        if (positive) {
            trace.rows.push_back(float(roi.y + upHit));
            trace.heights.push_back(float(f));
            trace.positiveSum += f;
        } else if (negative) {
            trace.rows.push_back(float(roi.y + downHit));
            trace.heights.push_back(float(-e));
            trace.negativeSum += e;
        } else {
            trace.rows.push_back(noneRow);
            trace.heights.push_back(0.0f);
        }
    }
}

} // namespace ovt::doppler
