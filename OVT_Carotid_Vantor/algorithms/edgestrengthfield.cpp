#include "algorithms/edgestrengthfield.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// On x86-64 the edge operator also comes compiled for AVX2 and is chosen at run time.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define OVT_EDGE_WIDE_LANES 1
#endif

namespace {

// Partial sums accumulated side by side, so that their additions do not wait on each other.
constexpr std::size_t together = 4;

// Where a window's weights lie in the plane. Every partial sum has `perSum` weights (zeros fill up the
// shorter ones; they add nothing), stored `together` partial sums at a time: the weights at position t
// of sums 4q ... 4q + 3 lie at (q * perSum + t) * 4 + 0 ... 3.
struct Taps
{
    const float* mean;
    const float* moment;
    const std::ptrdiff_t* offsets;
    std::size_t perSum;
};

// Lanes of floats (GNU vector extension, gcc and clang): the compiler maps them onto the SIMD registers
// of the build, an AVX register or two SSE registers for eight lanes.
typedef float FloatLanes8 __attribute__((vector_size(32)));
typedef std::int32_t BitLanes8 __attribute__((vector_size(32)));
typedef float FloatLanes4 __attribute__((vector_size(16)));
typedef std::int32_t BitLanes4 __attribute__((vector_size(16)));

template <int Lanes>
struct LaneTypes;
template <>
struct LaneTypes<8>
{
    using Floats = FloatLanes8;
    using Bits = BitLanes8;
};
template <>
struct LaneTypes<4>
{
    using Floats = FloatLanes4;
    using Bits = BitLanes4;
};

// N * Lanes samples down from `centre`, the first min(N * Lanes, count) of them stored. Each partial
// sum runs over its weights in order in every lane, so that all block sizes and lane widths give the
// same sums.
template <int Lanes, int N>
__attribute__((always_inline)) inline void foamBlock(const float* centre, int count, const Taps& taps,
                                                     float* strength)
{
    using V = typename LaneTypes<Lanes>::Floats;
    using Bits = typename LaneTypes<Lanes>::Bits;
    static_assert(together == 4, "the sums below add four partial sums");
    const size_t group = taps.perSum * together;
    const size_t end = group * (EdgeStrengthField::sums / together);
    V values;

    V mean[N] = {};
    for (size_t first = 0; first < end; first += group) {
        V partial[together][N] = {};
        for (size_t k = first; k < first + group; k += together) {
            for (size_t g = 0; g < together; ++g) {
                const float* from = centre + taps.offsets[k + g];
                for (int n = 0; n < N; ++n) {
                    std::memcpy(&values, from + n * Lanes, sizeof values);
                    partial[g][n] += taps.mean[k + g] * values;
                }
            }
        }
        for (int n = 0; n < N; ++n)
            mean[n] = (((mean[n] + partial[0][n]) + partial[1][n]) + partial[2][n]) + partial[3][n];
    }

    V moment[N] = {};
    for (size_t first = 0; first < end; first += group) {
        V partial[together][N] = {};
        for (size_t k = first; k < first + group; k += together) {
            for (size_t g = 0; g < together; ++g) {
                const float* from = centre + taps.offsets[k + g];
                for (int n = 0; n < N; ++n) {
                    std::memcpy(&values, from + n * Lanes, sizeof values);
                    // |values - mean|: the sign bit cleared, as std::abs does.
                    const V distance = V(Bits(values - mean[n]) & 0x7fffffff);
                    partial[g][n] += taps.moment[k + g] * distance;
                }
            }
        }
        for (int n = 0; n < N; ++n)
            moment[n] = (((moment[n] + partial[0][n]) + partial[1][n]) + partial[2][n]) + partial[3][n];
    }
    std::memcpy(strength, moment, sizeof(float) * size_t(std::min(N * Lanes, count)));
}

// Blocks of 16 samples while more than 8 are left, the rest in the smallest block that covers it: the
// straight runs of a rotated region are short, and one pass over the taps for two vectors costs less
// than two passes for one each. A block past the end of the run is evaluated too and dropped; the
// plane has room for its reads.
__attribute__((always_inline)) inline void foamRun(const float* centre, int count, const Taps& taps,
                                                   float* strength)
{
    for (int first = 0; first < count;) {
        const int rest = count - first;
        if (rest > 8) {
            foamBlock<8, 2>(centre + first, rest, taps, strength + first);
            first += 16;
        } else if (rest > 4) {
            foamBlock<8, 1>(centre + first, rest, taps, strength + first);
            first += 8;
        } else {
            foamBlock<4, 1>(centre + first, rest, taps, strength + first);
            first += 4;
        }
    }
}

void foamRunPortable(const float* centre, int count, const Taps& taps, float* strength)
{
    foamRun(centre, count, taps, strength);
}

#ifdef OVT_EDGE_WIDE_LANES
// Twice the SIMD width of the portable build. AVX2 only, not FMA: a fused multiply-add would round once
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
    const size_t perSum = (disc.size() + size_t(sums) - 1) / size_t(sums);
    m_perSum = perSum;
    static_assert(sums % together == 0, "partial sums in whole groups");
    const size_t weights = perSum * size_t(sums);
    m_meanWeights.assign(weights, 0.0f);
    m_momentWeights.assign(weights, 0.0f);
    m_dx.assign(weights, 0);
    m_dy.assign(weights, 0);
    for (size_t k = 0; k < disc.size(); ++k) {
        const size_t sum = k % size_t(sums);
        const size_t t = k / size_t(sums);
        const size_t at = ((sum / together) * perSum + t) * together + sum % together;
        m_meanWeights[at] = disc[k].mean;
        m_momentWeights[at] = disc[k].moment;
        m_dx[at] = disc[k].dx;
        m_dy[at] = disc[k].dy;
    }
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
    const auto row = [&](int y) { return frame.data + (size_t(y0 + y) * size_t(frame.width) + size_t(x0)) * 4; };
    int y = 0;
#ifdef __SSE2__
    // Four rows at a time, turned in blocks of 4 x 4 pixels: each column then gets four values side by
    // side, where one pixel at a time would write a value per column and row.
    const __m128i redMask = _mm_set1_epi32(0xff);
    const auto reds = [&](const uint8_t* pixels) {
        const __m128i bgra = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
        return _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(bgra, 16), redMask));
    };
    for (; y + 4 <= height; y += 4) {
        const uint8_t* rows[4] = {row(y), row(y + 1), row(y + 2), row(y + 3)};
        int x = 0;
        for (; x + 4 <= width; x += 4) {
            __m128 c0 = reds(rows[0] + 4 * size_t(x));
            __m128 c1 = reds(rows[1] + 4 * size_t(x));
            __m128 c2 = reds(rows[2] + 4 * size_t(x));
            __m128 c3 = reds(rows[3] + 4 * size_t(x));
            _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
            float* out = plane + size_t(x) * size_t(height) + size_t(y);
            _mm_storeu_ps(out, c0);
            _mm_storeu_ps(out + height, c1);
            _mm_storeu_ps(out + 2 * size_t(height), c2);
            _mm_storeu_ps(out + 3 * size_t(height), c3);
        }
        for (; x < width; ++x) {
            for (int k = 0; k < 4; ++k)
                plane[size_t(x) * size_t(height) + size_t(y + k)] = rows[k][4 * size_t(x) + 2];
        }
    }
#endif
    for (; y < height; ++y) {
        const uint8_t* red = row(y) + 2;
        float* out = plane + y;
        for (int x = 0; x < width; ++x)
            out[size_t(x) * size_t(height)] = red[4 * size_t(x)];
    }
    return true;
}

void EdgeStrengthField::foamDown(int x, int y, int count, float* strength)
{
    const Taps taps{m_meanWeights.data(), m_momentWeights.data(), m_planeOffsets.data(), m_perSum};
    const float* centre = m_plane.data() + offset(x, y);
#ifdef OVT_EDGE_WIDE_LANES
    if (m_wideLanes) {
        foamRunWide(centre, count, taps, strength);
        return;
    }
#endif
    foamRunPortable(centre, count, taps, strength);
}

void EdgeStrengthField::foamAlong(const int* xs, int y, int count, float* strength)
{
    // One run per stretch of samples straight below each other.
    for (int first = 0; first < count;) {
        int end = first + 1;
        while (end < count && xs[end] == xs[first])
            ++end;
        foamDown(xs[first], y + first, end - first, strength + first);
        first = end;
    }
}
