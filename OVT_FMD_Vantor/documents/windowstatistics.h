#pragma once

#include "documents/phasetiming.h"

class OVTGraphValues;

namespace ovt::fmd {

// The statistics of one series over a closed window, each the null value when the window holds no
// valid sample of the series (a series without a positive frame rate holds none) or when the figure
// is not a finite number: nothing computed from no data passes for a measurement. The area is the
// exception: it sums what lies above the zero line, and a window without a valid sample adds nothing.
class WindowStatistics
{
public:
    // Valid samples over the series' own frames per second; 0 for a rate that is not positive.
    static double validSeconds(const OVTGraphValues& series, TimeWindow window);
    static bool hasValidSample(const OVTGraphValues& series, TimeWindow window);
    static double mean(const OVTGraphValues& series, TimeWindow window);
    static double maximum(const OVTGraphValues& series, TimeWindow window);
    // The time (s, from the start of the recording) of the first frame holding the maximum.
    static double maximumTime(const OVTGraphValues& series, TimeWindow window);
    // The area above the zero line; a gap repeats the last valid sample's term and counts 0 before
    // the first, so a window without a valid sample has the area 0. Null for a null zero line or a
    // series without a positive frame rate.
    static double area(const OVTGraphValues& series, TimeWindow window, double zero);
};

} // namespace ovt::fmd
