#pragma once

#include <QVariantList>

class OVTGraphValues;

// IMT statistics over the analysis window with the intervals the operator cut left out.
struct ImtWindowStatistics
{
    double mean;
    double max;
    double min;
    double std;
};

namespace imtwindowstatistics {

// The cuts ([from, to] in seconds, in the order applied; entries of fewer than two values passed
// over) are made on a copy: `imt` keeps every sample. Each statistic is the null value when the
// window holds no valid sample.
ImtWindowStatistics compute(const OVTGraphValues& imt, const QVariantList& cuts, double from, double to);

} // namespace imtwindowstatistics
