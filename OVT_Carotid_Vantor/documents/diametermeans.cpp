/*
 * Averages the diameter within each heart cycle and then over the cycles, so a long cycle weighs
 * no more than a short one. A single loop feeds two separate tallies, and a cycle may count in one
 * of them and not in the other.
 */
#include "documents/diametermeans.h"

#include "documents/documentnumbers.h"
#include "series/ovtgraphvalues.h"

namespace diametermeans {

DiameterMeans compute(const OVTGraphValues& diameter, const QList<HeartCycle>& cycles)
{
    double meanSum = 0;
    double systolicSum = 0;
    double diastolicSum = 0;
    DiameterMeans means{documentnumbers::null, documentnumbers::null, documentnumbers::null};
    for (const HeartCycle& cycle : cycles) {
        // An incomplete cycle has no closing foot to average up to, but its foot and peak still
        // count below.
        if (cycle.isComplete()) {
            const double mean = diameter.computeAverage(cycle.start, cycle.end, false);
            if (documentnumbers::isKnown(mean)) {
                meanSum += mean;
                ++means.meanCycles;
            }
        }
        const double peak = diameter.valueAt(cycle.peak);
        const double foot = diameter.valueAt(cycle.start);
        // Both values or neither: Ds and Dd share the divisor peakCycles.
        if (!documentnumbers::isKnown(peak) || !documentnumbers::isKnown(foot))
            continue;
        systolicSum += peak;
        diastolicSum += foot;
        ++means.peakCycles;
    }
    if (means.meanCycles > 0)
        means.mean = meanSum / means.meanCycles;
    if (means.peakCycles > 0) {
        means.systolic = systolicSum / means.peakCycles;
        means.diastolic = diastolicSum / means.peakCycles;
    }
    return means;
}

} // namespace diametermeans
