#include "documents/windowstatistics.h"

#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"
#include "series/seriesextremes.h"

#include <cmath>

namespace ovt::fmd {

namespace {

double finiteOrNull(double value)
{
    return std::isfinite(value) ? value : ovt::nullValue;
}

// A series without a usable frame rate (a damaged file) puts every time at frame 0: it holds no
// window at all.
bool hasFrameRate(const OVTGraphValues& series)
{
    return std::isfinite(series.fps()) && series.fps() > 0;
}

} // namespace

double WindowStatistics::validSeconds(const OVTGraphValues& series, TimeWindow window)
{
    if (!hasFrameRate(series))
        return 0;
    return double(series.countValidData(window.from, window.to, true)) / series.fps();
}

bool WindowStatistics::hasValidSample(const OVTGraphValues& series, TimeWindow window)
{
    return hasFrameRate(series) && series.countValidData(window.from, window.to, true) > 0;
}

double WindowStatistics::mean(const OVTGraphValues& series, TimeWindow window)
{
    if (!hasValidSample(series, window))
        return ovt::nullValue;
    return finiteOrNull(series.computeAverage(window.from, window.to, true));
}

double WindowStatistics::maximum(const OVTGraphValues& series, TimeWindow window)
{
    if (!hasValidSample(series, window))
        return ovt::nullValue;
    // Samples that are not numbers count as valid but never become the maximum: the envelope's
    // starting value would come out.
    const double maximum = series.computeMax(window.from, window.to);
    return maximum == SeriesExtremes::initialMax ? ovt::nullValue : finiteOrNull(maximum);
}

double WindowStatistics::maximumTime(const OVTGraphValues& series, TimeWindow window)
{
    if (!ovt::isValid(maximum(series, window)))
        return ovt::nullValue;
    return finiteOrNull(series.computeMaxTime(window.from, window.to));
}

double WindowStatistics::area(const OVTGraphValues& series, TimeWindow window, double zero)
{
    if (!ovt::isValid(zero) || !hasFrameRate(series))
        return ovt::nullValue;
    return finiteOrNull(series.computeArea(window.from, window.to, zero));
}

} // namespace ovt::fmd
