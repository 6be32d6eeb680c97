#include "algorithms/diameterlowpass.h"

#include <cmath>

DiameterLowPass::DiameterLowPass()
{
    // Longest kernel, plus the fill of its longest gap and the new value.
    m_history.reserve(2 * 11);
}

void DiameterLowPass::setKernel(const std::vector<double>& coefficients, double fps)
{
    m_coefficients = coefficients;
    m_fps = fps;
    if (m_history.capacity() < 2 * m_coefficients.size())
        m_history.reserve(2 * m_coefficients.size());
}

void DiameterLowPass::reset()
{
    m_history.clear();
    m_lastFrameTime = -1;
}

void DiameterLowPass::prefill(float value, double time)
{
    m_history.clear();
    // A time that is not a number is never kept: the gaps of later frames stay measurable.
    if (std::isfinite(time))
        m_lastFrameTime = time;
    const size_t half = m_coefficients.empty() ? 0 : (m_coefficients.size() - 1) / 2;
    m_history.assign(half, value);
}

float DiameterLowPass::step(float value, double time)
{
    const size_t n = m_coefficients.size();
    if (n == 0)
        return value;

    if (m_history.empty()) {
        prefill(value, time);
    } else {
        // Frames missing since the last one; NaN (an unknown time) counts as none.
        double gap = std::round((time - m_lastFrameTime) * m_fps) - 1;
        if (std::isnan(gap))
            gap = 0;
        if (gap < 0 || gap > double(n) - 2) {
            prefill(value, time);
        } else {
            const int missing = int(gap);
            if (missing > 0) {
                const float last = m_history.back();
                const float fill = last + (value - last) / float(missing);
                m_history.insert(m_history.end(), size_t(missing), fill);
            }
            if (std::isfinite(time))
                m_lastFrameTime = time;
        }
    }
    m_history.push_back(value);
    if (m_history.size() > n)
        m_history.erase(m_history.begin(), m_history.begin() + std::ptrdiff_t(m_history.size() - n));
    if (m_history.size() != n)
        return value;

    // Single-precision sum of double products, as the recorded diameters were made.
    float sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum = float(double(sum) + double(m_history[i]) * m_coefficients[i]);
    return sum;
}
