#include "documents/windowstatistics.h"

#include "archive/ovt_nullvalue.h"
#include "study/ovtgraphvalues.h"

#include <cmath>

namespace ovt::fmd {

namespace {

double finiteOrNull(double value)
{
    return std::isfinite(value) ? value : ovt::nullValue;
}

} // namespace

double WindowStatistics::validSeconds(const OVTGraphValues& series, TimeWindow window)
{
    const double fps = series.fps();
    if (!std::isfinite(fps) || fps <= 0)
        return 0;
    return double(series.countValidData(window.from, window.to, true)) / fps;
}

bool WindowStatistics::hasValidSample(const OVTGraphValues& series, TimeWindow window)
{
    return series.countValidData(window.from, window.to, true) > 0;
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
    return finiteOrNull(series.computeMax(window.from, window.to));
}

double WindowStatistics::maximumTime(const OVTGraphValues& series, TimeWindow window)
{
    if (!hasValidSample(series, window))
        return ovt::nullValue;
    return finiteOrNull(series.computeMaxTime(window.from, window.to));
}

double WindowStatistics::area(const OVTGraphValues& series, TimeWindow window, double zero)
{
    if (!ovt::isValid(zero) || !hasValidSample(series, window))
        return ovt::nullValue;
    return finiteOrNull(series.computeArea(window.from, window.to, zero));
}

} // namespace ovt::fmd
