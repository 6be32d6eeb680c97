#include "doppler/dopplerpeaks.h"

#include <algorithm>
#include <cmath>

namespace ovt::doppler {

namespace {

double mean(const std::vector<double>& values)
{
    if (values.empty())
        return 0;
    double sum = 0;
    for (double v : values)
        sum += v;
    return sum / double(values.size());
}

// A window maximum at the edge of the visible spectrum is no peak: its window is cut there, not at the
// spectrum's top. That is the strip's first or last column, a column beside one without flow of its
// sign (the sweep's erase gap), and one below the column after it (the last, which is in no window).
bool atSpectrumEdge(const std::vector<float>& t, size_t k, float sign)
{
    if (k == 0 || k + 1 >= t.size())
        return true;
    return !(sign * t[k - 1] > 0) || !(sign * t[k + 1] > 0) || sign * t[k + 1] > sign * t[k];
}

} // namespace

void PeakMarks::clear()
{
    positive.clear();
    negative.clear();
    endDiastolic.clear();
    maxVelocity = 0;
    minVelocity = 0;
    endDiastolicVelocity = 0;
}

void PeakFinder::mark(const std::vector<float>& trace, double cx, double cy, int regionX, float baselineRow,
                      PeakMarks& marks)
{
    marks.clear();
    const int n = int(trace.size());
    // Checked before the conversion, so that no calibration overflows it.
    const double span = 1.2 * cx;
    if (n <= 0 || !(span < double(n)))
        return;
    const int j = int(span) | 1;
    if (j >= n)
        return;
    const int half = j / 2;
    const int count = std::max(j, 1);
    const int m0 = int(0.05 * cx);
    const int m1 = int(0.2 * cx);
    const float b = baselineRow;

    std::vector<double> keptMax;
    std::vector<double> keptMin;
    std::vector<double> keptEnd;

    // Sliding window extremes over columns k - half .. k - half + count - 1, cut to 0 .. n - 2: index
    // queues whose values fall (maxima) or rise (minima) from the front, each column queued once.
    m_maxQueue.assign(size_t(n), 0);
    m_minQueue.assign(size_t(n), 0);
    int maxHead = 0, maxTail = 0, minHead = 0, minTail = 0;
    int next = 0;
    bool positiveOpen = false;
    bool negativeOpen = false;

    for (int k = 0; k < n; ++k) {
        const int lo = std::max(0, k - half);
        const int hi = std::min(n - 2, k - half + count - 1);
        for (; next <= hi; ++next) {
            const float v = trace[size_t(next)];
            while (maxTail > maxHead && trace[size_t(m_maxQueue[size_t(maxTail - 1)])] <= v)
                --maxTail;
            m_maxQueue[size_t(maxTail++)] = next;
            while (minTail > minHead && trace[size_t(m_minQueue[size_t(minTail - 1)])] >= v)
                --minTail;
            m_minQueue[size_t(minTail++)] = next;
        }
        while (maxTail > maxHead && m_maxQueue[size_t(maxHead)] < lo)
            ++maxHead;
        while (minTail > minHead && m_minQueue[size_t(minHead)] < lo)
            ++minHead;
        const float windowMax = std::max(-1.0f, maxTail > maxHead ? trace[size_t(m_maxQueue[size_t(maxHead)])] : -1.0f);
        const float windowMin = std::min(1.0f, minTail > minHead ? trace[size_t(m_minQueue[size_t(minHead)])] : 1.0f);
        const float value = trace[size_t(k)];

        // An edge maximum holds the plateau open as a peak does, so the plateau it starts makes none.
        if (windowMax > 0 && value == windowMax) {
            if (!positiveOpen && !atSpectrumEdge(trace, size_t(k), 1)) {
                marks.positive.emplace_back(double(regionX + k), double(b - windowMax));
                keptMax.push_back(windowMax);
                for (int m = m0; m < m1; ++m) {
                    const int q = k - m;
                    if (q < 2 || q > n - 2)
                        continue;
                    const float foot = trace[size_t(q)];
                    if (foot <= 0 || trace[size_t(q - 1)] > foot) {
                        const float height = std::max(0.0f, foot);
                        marks.endDiastolic.emplace_back(double(regionX + q), double(b - height));
                        keptEnd.push_back(height);
                        break;
                    }
                }
            }
            positiveOpen = true;
        } else {
            positiveOpen = false;
        }

        if (windowMin < 0 && value == windowMin) {
            if (!negativeOpen && !atSpectrumEdge(trace, size_t(k), -1)) {
                marks.negative.emplace_back(double(regionX + k), double(b - windowMin));
                keptMin.push_back(windowMin);
            }
            negativeOpen = true;
        } else {
            negativeOpen = false;
        }
    }

    marks.maxVelocity = float(mean(keptMax) / cy);
    marks.minVelocity = float(mean(keptMin) / cy);
    marks.endDiastolicVelocity = float(mean(keptEnd) / cy);
}

} // namespace ovt::doppler
