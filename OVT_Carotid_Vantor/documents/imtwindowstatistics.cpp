#include "documents/imtwindowstatistics.h"

#include "documents/documentnumbers.h"
#include "series/ovtgraphvalues.h"

namespace imtwindowstatistics {

ImtWindowStatistics compute(const OVTGraphValues& imt, const QVariantList& cuts, double from, double to)
{
    OVTGraphValues kept(imt);
    kept.setParent(nullptr);
    for (const QVariant& entry : cuts) {
        const QVariantList cut = entry.toList();
        if (cut.size() >= 2)
            kept.deleteInterval(cut.at(0).toDouble(), cut.at(1).toDouble());
    }
    using documentnumbers::knownOrNull;
    return {knownOrNull(kept.computeAverage(from, to, true)), knownOrNull(kept.computeMax(from, to)),
            knownOrNull(kept.computeMin(from, to)), knownOrNull(kept.computeStd(from, to, true))};
}

} // namespace imtwindowstatistics
