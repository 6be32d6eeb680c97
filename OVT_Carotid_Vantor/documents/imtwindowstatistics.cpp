/*
 * Computes the IMT statistics of a time window on a copy without the cut intervals, and turns
 * every non-finite result into the null value.
 */
#include "documents/imtwindowstatistics.h"

#include "documents/documentnumbers.h"
#include "documents/editedseries.h"
#include "study/ovtgraphvalues.h"

namespace imtwindowstatistics {

ImtWindowStatistics compute(const OVTGraphValues& imt, const QVariantList& cuts, double from, double to)
{
    const OVTGraphValues kept = editedseries::withoutCuts(imt, cuts);
    using documentnumbers::knownOrNull;
    // The values fill the struct by position, so they must keep the order mean, max, min, std.
    return {knownOrNull(kept.computeAverage(from, to, true)), knownOrNull(kept.computeMax(from, to)),
            knownOrNull(kept.computeMin(from, to)), knownOrNull(kept.computeStd(from, to, true))};
}

} // namespace imtwindowstatistics
