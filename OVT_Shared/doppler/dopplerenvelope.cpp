#include "doppler/dopplerenvelope.h"

#include "doppler/dopplerframe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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
    // The frame is read row by row, across the columns still searching, in blocks of a cache line's
    // pixels: a column-wise walk would fetch a new cache line for every pixel it reads, and blocks
    // whose columns have all found their edge are no longer read.
    trace.upHits.assign(size_t(w), -1);
    trace.downHits.assign(size_t(w), -1);
    if (!window.empty()) {
        constexpr int block = 16;
        const int first = window.colBegin;
        const int count = window.colEnd - window.colBegin;
        const int blocks = (count + block - 1) / block;
        trace.openBlocks.resize(size_t(blocks));
        const auto search = [&](int from, int to, int step, std::vector<int>& hits) {
            for (int b = 0; b < blocks; ++b)
                trace.openBlocks[size_t(b)] = std::min(block, count - b * block);
            int open = count;
            for (int o = from; open > 0 && (step > 0 ? o <= to : o >= to); o += step) {
                const uint8_t* row = pixelByte(image, int64_t(roi.x) + first, int64_t(roi.y) + o, 0);
                int* hit = hits.data() + first;
                for (int b = 0; b < blocks; ++b) {
                    int& left = trace.openBlocks[size_t(b)];
                    if (left == 0)
                        continue;
                    const int begin = b * block;
                    const int end = std::min(begin + block, count);
                    int found = 0;
                    // Whole pixels, the red byte taken from each: a loop the compiler runs on vectors.
                    for (int c = begin; c < end; ++c) {
                        uint32_t pixel = 0;
                        std::memcpy(&pixel, row + 4 * c, sizeof pixel);
                        const int red = int((pixel >> (8 * redByte)) & 0xffu);
                        const bool reached = hit[c] < 0 && red > threshold;
                        found += reached;
                        hit[c] = reached ? o : hit[c];
                    }
                    left -= found;
                    open -= found;
                }
            }
        };
        search(upFirst, upLast, 1, trace.upHits);
        search(downFirst, downLast, -1, trace.downHits);
    }

    for (int i = 0; i < w; ++i) {
        const int upHit = trace.upHits[size_t(i)];
        const int downHit = trace.downHits[size_t(i)];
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
