#include "algorithms/edgestrengthfield.h"

#include <cmath>

namespace {

constexpr size_t simdBlock = 16;
// Rows are copied in whole blocks: the few values past a run land where the next run is copied, or in the
// padding, and weigh nothing.
constexpr int copyBlock = 4;

} // namespace

bool EdgeStrengthField::setKernels(const std::vector<float>& meanKernel, const std::vector<float>& momentKernel,
                                   int size)
{
    if (size < 1 || size % 2 == 0 || meanKernel.size() != size_t(size) * size_t(size)
        || momentKernel.size() != meanKernel.size())
        return false;
    m_runs.clear();
    m_meanWeights.clear();
    m_momentWeights.clear();
    m_radius = (size - 1) / 2;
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
        if (last < first)
            continue;
        m_runs.push_back({row - m_radius, first - m_radius, last - first + 1, int(m_meanWeights.size()), 0});
        for (int col = first; col <= last; ++col) {
            const size_t k = size_t(row) * size_t(size) + size_t(col);
            m_meanWeights.push_back(meanKernel[k]);
            m_momentWeights.push_back(momentKernel[k]);
        }
    }
    // Padding to whole SIMD blocks, with room for the last row's block copy.
    const size_t padded = (m_meanWeights.size() + copyBlock - 1 + simdBlock - 1) / simdBlock * simdBlock;
    m_meanWeights.resize(padded, 0.0f);
    m_momentWeights.resize(padded, 0.0f);
    m_window.assign(padded, 0.0f);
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
    m_x0 = x0;
    m_y0 = y0;
    m_width = x1 - x0 + 1;
    const int height = y1 - y0 + 1;
    // Grows once to the largest box seen; later frames reuse it. The slack at the end takes the block
    // copies of the last row.
    m_plane.resize(size_t(m_width) * size_t(height) + copyBlock);
    for (Run& run : m_runs)
        run.planeOffset = std::ptrdiff_t(run.dy) * m_width + run.dx;
    float* out = m_plane.data();
    for (int y = y0; y <= y1; ++y) {
        const uint8_t* pixel = frame.data + (size_t(y) * size_t(frame.width) + size_t(x0)) * 4 + 2;
        for (int x = 0; x < m_width; ++x)
            *out++ = pixel[4 * size_t(x)];
    }
    return true;
}

float EdgeStrengthField::foam(int x, int y)
{
    const float* centre = m_plane.data() + offset(x, y);
    float* window = m_window.data();
    for (const Run& run : m_runs) {
        const float* from = centre + run.planeOffset;
        float* to = window + run.weights;
        for (int k = 0; k < run.length; k += copyBlock) {
            for (int j = 0; j < copyBlock; ++j)
                to[k + j] = from[k + j];
        }
    }

    // Independent partial sums per lane, so that the additions do not wait on each other.
    const float* meanWeights = m_meanWeights.data();
    const float* momentWeights = m_momentWeights.data();
    const size_t n = m_window.size();
    float lanes[simdBlock] = {};
    for (size_t k = 0; k < n; k += simdBlock) {
        for (size_t j = 0; j < simdBlock; ++j)
            lanes[j] += meanWeights[k + j] * window[k + j];
    }
    float mean = 0;
    for (const float lane : lanes)
        mean += lane;

    float moments[simdBlock] = {};
    for (size_t k = 0; k < n; k += simdBlock) {
        for (size_t j = 0; j < simdBlock; ++j)
            moments[j] += momentWeights[k + j] * std::abs(window[k + j] - mean);
    }
    float moment = 0;
    for (const float lane : moments)
        moment += lane;
    return moment;
}
