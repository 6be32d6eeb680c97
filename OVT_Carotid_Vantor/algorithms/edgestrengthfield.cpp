#include "algorithms/edgestrengthfield.h"

#include <algorithm>
#include <cmath>

// On x86-64 the edge operator also comes compiled for AVX2 and is chosen at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OVT_EDGE_WIDE_LANES 1
#endif

namespace {

// Where a window's weights lie in the plane, partial sum by partial sum.
struct Taps
{
    const float* mean;
    const float* moment;
    const std::ptrdiff_t* offsets;
    const std::size_t* sumStart;
};

// `Block` samples down from `centre`, the first min(Block, count) of them stored. Each partial sum runs
// over its weights in order in every lane, so that all block sizes and lane widths give the same sums.
template <int Block>
__attribute__((always_inline)) inline void foamBlock(const float* centre, int count, const Taps& taps,
                                                     float* strength)
{
    float mean[Block] = {};
    for (int sum = 0; sum < EdgeStrengthField::sums; ++sum) {
        float partial[Block] = {};
        for (size_t k = taps.sumStart[sum]; k < taps.sumStart[sum + 1]; ++k) {
            const float w = taps.mean[k];
            const float* from = centre + taps.offsets[k];
            for (int s = 0; s < Block; ++s)
                partial[s] += w * from[s];
        }
        for (int s = 0; s < Block; ++s)
            mean[s] += partial[s];
    }

    float moment[Block] = {};
    for (int sum = 0; sum < EdgeStrengthField::sums; ++sum) {
        float partial[Block] = {};
        for (size_t k = taps.sumStart[sum]; k < taps.sumStart[sum + 1]; ++k) {
            const float w = taps.moment[k];
            const float* from = centre + taps.offsets[k];
            for (int s = 0; s < Block; ++s)
                partial[s] += w * std::abs(from[s] - mean[s]);
        }
        for (int s = 0; s < Block; ++s)
            moment[s] += partial[s];
    }
    for (int s = 0; s < std::min(Block, count); ++s)
        strength[s] = moment[s];
}

// Blocks of 16 samples, the rest in the smallest blocks that cover it: the runs of a rotated region are
// short. A block past the end of the run is evaluated too and dropped; the plane has room for its reads.
__attribute__((always_inline)) inline void foamRun(const float* centre, int count, const Taps& taps,
                                                   float* strength)
{
    for (int first = 0; first < count;) {
        const int rest = count - first;
        if (rest > 12) {
            foamBlock<16>(centre + first, rest, taps, strength + first);
            first += 16;
        } else if (rest > 4) {
            foamBlock<8>(centre + first, rest, taps, strength + first);
            first += 8;
        } else {
            foamBlock<4>(centre + first, rest, taps, strength + first);
            first += 4;
        }
    }
}

void foamRunPortable(const float* centre, int count, const Taps& taps, float* strength)
{
    foamRun(centre, count, taps, strength);
}

#ifdef OVT_EDGE_WIDE_LANES
// Twice the lanes of the portable build. AVX2 only, not FMA: a fused multiply-add would round once
// where the portable build rounds twice, and the strengths would differ.
__attribute__((target("avx2"))) void foamRunWide(const float* centre, int count, const Taps& taps,
                                                 float* strength)
{
    foamRun(centre, count, taps, strength);
}
#endif

} // namespace

EdgeStrengthField::EdgeStrengthField(bool wideLanes)
{
#ifdef OVT_EDGE_WIDE_LANES
    m_wideLanes = wideLanes && __builtin_cpu_supports("avx2");
#else
    (void)wideLanes;
#endif
}

bool EdgeStrengthField::setKernels(const std::vector<float>& meanKernel, const std::vector<float>& momentKernel,
                                   int size)
{
    if (size < 1 || size % 2 == 0 || meanKernel.size() != size_t(size) * size_t(size)
        || momentKernel.size() != meanKernel.size())
        return false;
    m_radius = (size - 1) / 2;
    // The disc's weights row by row, each row from its first to its last non-zero weight.
    struct Weight
    {
        float mean;
        float moment;
        int dx;
        int dy;
    };
    std::vector<Weight> disc;
    for (int row = 0; row < size; ++row) {
        int first = size;
        int last = -1;
        for (int col = 0; col < size; ++col) {
            const size_t k = size_t(row) * size_t(size) + size_t(col);
            if (meanKernel[k] != 0 || momentKernel[k] != 0) {
                first = std::min(first, col);
                last = col;
            }
        }
        for (int col = first; col <= last; ++col) {
            const size_t k = size_t(row) * size_t(size) + size_t(col);
            disc.push_back({meanKernel[k], momentKernel[k], col - m_radius, row - m_radius});
        }
    }
    // Regrouped sum by sum: each partial sum then runs over its own weights in their order.
    m_meanWeights.clear();
    m_momentWeights.clear();
    m_dx.clear();
    m_dy.clear();
    for (size_t sum = 0; sum < size_t(sums); ++sum) {
        m_sumStart[sum] = m_meanWeights.size();
        for (size_t k = sum; k < disc.size(); k += size_t(sums)) {
            m_meanWeights.push_back(disc[k].mean);
            m_momentWeights.push_back(disc[k].moment);
            m_dx.push_back(disc[k].dx);
            m_dy.push_back(disc[k].dy);
        }
    }
    m_sumStart[sums] = m_meanWeights.size();
    m_planeOffsets.assign(m_meanWeights.size(), 0);
    m_height = 0; // the offsets follow with the next box
    m_meanKernel = meanKernel;
    m_momentKernel = momentKernel;
    return true;
}

bool EdgeStrengthField::hasKernels(const std::vector<float>& meanKernel,
                                   const std::vector<float>& momentKernel) const
{
    return meanKernel == m_meanKernel && momentKernel == m_momentKernel;
}

bool EdgeStrengthField::load(const ImageBGRA& frame, int x0, int y0, int x1, int y1)
{
    if (!frame.data || x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 || x1 >= frame.width || y1 >= frame.height)
        return false;
    const int width = x1 - x0 + 1;
    const int height = y1 - y0 + 1;
    m_x0 = x0;
    m_y0 = y0;
    if (height != m_height) {
        m_height = height;
        for (size_t k = 0; k < m_planeOffsets.size(); ++k)
            m_planeOffsets[k] = std::ptrdiff_t(m_dx[k]) * height + m_dy[k];
    }
    // Grows once to the largest box seen; later frames reuse it. The last block of the last column reads
    // up to a block past the box.
    m_plane.resize(size_t(width) * size_t(height) + size_t(largestBlock));
    float* plane = m_plane.data();
    const auto red = [&](int y) { return frame.data + (size_t(y0 + y) * size_t(frame.width) + size_t(x0)) * 4 + 2; };
    // Four rows at a time: each column then gets four values side by side.
    int y = 0;
    for (; y + 4 <= height; y += 4) {
        const uint8_t* rows[4] = {red(y), red(y + 1), red(y + 2), red(y + 3)};
        float* out = plane + y;
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < 4; ++k)
                out[size_t(x) * size_t(height) + size_t(k)] = rows[k][4 * size_t(x)];
        }
    }
    for (; y < height; ++y) {
        const uint8_t* row = red(y);
        float* out = plane + y;
        for (int x = 0; x < width; ++x)
            out[size_t(x) * size_t(height)] = row[4 * size_t(x)];
    }
    return true;
}

void EdgeStrengthField::foamDown(int x, int y, int count, float* strength)
{
    const Taps taps{m_meanWeights.data(), m_momentWeights.data(), m_planeOffsets.data(), m_sumStart.data()};
    const float* centre = m_plane.data() + offset(x, y);
#ifdef OVT_EDGE_WIDE_LANES
    if (m_wideLanes) {
        foamRunWide(centre, count, taps, strength);
        return;
    }
#endif
    foamRunPortable(centre, count, taps, strength);
}
