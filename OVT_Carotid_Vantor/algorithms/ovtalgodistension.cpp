#include "algorithms/ovtalgodistension.h"

#include <algorithm>

namespace {

constexpr double windowSeconds = 0.9;
constexpr unsigned longestWindow = 360;
constexpr double longestWindowFps = 400;

} // namespace

OVTAlgoDistension::OVTAlgoDistension(QObject* parent)
    : QObject(parent)
{
}

void OVTAlgoDistension::algoDistensioInit(double fps)
{
    m_available = false;
    m_values.clear();
    m_times.clear();
    if (fps >= longestWindowFps)
        m_windowLength = longestWindow;
    else if (fps > 0)
        m_windowLength = unsigned(windowSeconds * fps);
    else
        m_windowLength = 0;
    m_values.reserve(m_windowLength);
    m_times.reserve(m_windowLength);
}

void OVTAlgoDistension::algoDistensionProcess(float value, double time)
{
    m_available = false;
    const size_t length = m_windowLength;
    if (length == 0)
        return;
    if (m_values.empty()) {
        // The first sample stands for the whole past, at time 0.
        m_values.assign(length, value);
        m_times.assign(length, 0.0);
        return;
    }
    std::copy_backward(m_values.begin(), m_values.end() - 1, m_values.end());
    std::copy_backward(m_times.begin(), m_times.end() - 1, m_times.end());
    m_values[0] = value;
    m_times[0] = time;

    // Strict comparisons from the newest sample: among equal values the newest wins.
    size_t m = 0;
    for (size_t i = 1; i < length; ++i) {
        if (m_values[i] < m_values[m])
            m = i;
    }
    if (m != length / 2 || length < 2)
        return;

    float maxValue = 0;
    double maxTime = 0;
    for (size_t i = 0; i < m; ++i) {
        if (m_values[i] > maxValue) {
            maxValue = m_values[i];
            maxTime = m_times[i];
        }
    }
    if (!(maxTime > 0) || !(maxTime > m_times[m]))
        return;
    m_available = true;
    m_timeLocalMin = m_times[m];
    m_localMin = double(m_values[m]);
    m_timeLocalMax = maxTime;
    m_localMax = double(maxValue);
}
