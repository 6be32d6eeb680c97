/*
 * Converts one graph's times and values to pixels and back. The constructor reads the series'
 * sample count and length and settles the interval, which the horizontal mappings divide by. The
 * visible sample range feeds the value range, and that range in turn feeds the static value
 * mappings, so a caller asks for them in this order.
 */
#include "graphs/graphmapping.h"

#include "series/ovtgraphvalues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Keeps the automatic interval above zero for an empty or very short series, because the time
// mappings divide by it.
constexpr double minimumInterval = 1.0 / 30.0;

// Converting a double outside int's range is undefined, so the value is bounded first. NaN would
// pass through std::clamp, hence its own test.
int clampToInt(double value)
{
    constexpr double top = double(std::numeric_limits<int>::max());
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, -top, top));
}

} // namespace

GraphMapping::GraphMapping(const graphaxis::Settings& settings, const OVTGraphValues* series,
                           double itemWidth)
    : m_settings(settings),
      m_series(series),
      m_itemWidth(itemWidth)
{
    if (m_series) {
        m_count = m_series->values().size();
        m_actualLength = m_series->actual_length();
    }
    m_interval = m_settings.interval;
    if (m_interval == 0)
        m_interval = std::max(m_series ? m_series->length() : 0.0, minimumInterval);
    // An interval of 2.5 s at 30 fps holds 75 frames.
    m_frames = m_series ? m_interval * m_series->fps() : 0;
}

void GraphMapping::visibleFrames(int& first, int& last) const
{
    if (!m_series)
        return;
    // An empty series gives -1 here, so `last` ends below `first` and the range is empty.
    const double newest = double(m_count) - 1;
    switch (m_settings.visualize) {
    case graphaxis::Fixed:
        // One sample past the interval is included so that the curve reaches the right edge: 75
        // frames and 200 samples give last = 76.
        last = clampToInt(std::min(std::floor(m_frames) + 1, newest));
        break;
    case graphaxis::Wrapped:
        last = clampToInt(newest);
        first = clampToInt(std::max(0.0, newest - std::floor(m_frames)));
        break;
    case graphaxis::WrappedClear:
    case graphaxis::Scrolling:
        last = clampToInt(newest);
        // With 75.4 frames and newest sample 199, ceil starts at 123, where the wrapped mode's
        // floor starts at 124.
        first = clampToInt(std::max(0.0, newest - std::ceil(m_frames)));
        break;
    default:
        break;
    }
}

void GraphMapping::valueRange(double& lo, double& hi, int first, int last) const
{
    // Reversed extremes let the first valid sample replace both. They stay reversed when no sample
    // is valid, which the test at the end catches.
    lo = std::numeric_limits<double>::max();
    hi = -std::numeric_limits<double>::max();
    switch (m_settings.scaling) {
    case graphaxis::FixedRange:
        lo = m_settings.min + m_settings.translation;
        hi = m_settings.max + m_settings.translation;
        break;
    case graphaxis::Computed:
        if (m_series) {
            lo = m_series->min();
            hi = m_series->max();
        }
        break;
    case graphaxis::ComputedOnVisible:
        if (m_series && first < last && m_count > 1) {
            const double* data = m_series->values().constData();
            const qsizetype end = std::min<qsizetype>(last, m_count - 1);
            for (qsizetype i = std::max(first, 0); i <= end; ++i) {
                if (!OVTGraphValues::isValid(data[i]))
                    continue;
                lo = std::min(lo, data[i]);
                hi = std::max(hi, data[i]);
            }
        }
        break;
    default:
        break;
    }
    // A flat 10 becomes 9 to 11. A flat 0 stays 0 to 0, which valueToPx places at mid height.
    if (hi <= lo) {
        const double base = lo;
        lo = 0.9 * base;
        hi = 1.1 * base;
    }
}

void GraphMapping::valueRange(double& lo, double& hi) const
{
    int first = 0;
    int last = -1;
    visibleFrames(first, last);
    valueRange(lo, hi, first, last);
}

double GraphMapping::timeToPx(double seconds, double w) const
{
    const double t = m_settings.direction == graphaxis::Inverted ? m_interval - seconds : seconds;
    switch (m_settings.visualize) {
    case graphaxis::Fixed:
        return t / m_interval * w;
    case graphaxis::Wrapped:
    case graphaxis::WrappedClear:
        return std::fmod(t / m_interval * w, w);
    case graphaxis::Scrolling:
        // The series' end sits at the right edge: with length 20 and interval 5, time 17.5 falls
        // at half the width.
        return (1 - (m_actualLength - t) / m_interval) * w;
    default:
        return -1;
    }
}

double GraphMapping::pxToTime(double x, double w) const
{
    const bool inverted = m_settings.direction == graphaxis::Inverted;
    const double xm = inverted ? m_itemWidth - x : x;
    switch (m_settings.visualize) {
    case graphaxis::Fixed:
        return m_interval * xm / w;
    case graphaxis::Wrapped:
    case graphaxis::WrappedClear: {
        const double u = xm / w;
        const double head = std::fmod(m_actualLength, m_interval) / m_interval;
        const double page = std::trunc(m_actualLength / m_interval) * m_interval;
        // Positions right of the sweep head still show the previous sweep. With length 12 and
        // interval 5 the head is at 0.4, so u = 0.2 gives 11 s and u = 0.6 gives 8 s.
        return u * m_interval + page - (head < u ? m_interval : 0);
    }
    case graphaxis::Scrolling: {
        double d = w - x;
        if (inverted)
            d = m_itemWidth - d;
        return m_actualLength - d / w * m_interval;
    }
    default:
        return -1;
    }
}

double GraphMapping::valueToPx(double value, double h, double lo, double hi)
{
    const double span = hi - lo;
    const double fraction = span == 0 ? 0.5 : (value - lo) / span;
    // Leaves 15% of the height free above and below: at h = 200, hi lands at 30 and lo at 170.
    return (0.15 + 0.7 * (1 - fraction)) * h;
}

double GraphMapping::pxToValue(double y, double h, double lo, double hi)
{
    const double a = (y / h - 0.15) / 0.7;
    return hi * (1 - a) + lo * a;
}
