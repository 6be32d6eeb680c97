/*
 * Applies the operator's exclusions and cuts to a copy of a series and returns that copy. Both
 * functions walk a list of stored entries and pass over those that are too short to hold an
 * interval.
 */
#include "documents/editedseries.h"

#include "documents/heartcycles.h"
#include "study/ovtgraphvalues.h"

namespace editedseries {

namespace {

// A copy that no object owns, whatever the series' parent: it may be made on another thread.
OVTGraphValues ownCopy(const OVTGraphValues& series)
{
    OVTGraphValues copy(series);
    copy.setParent(nullptr);
    return copy;
}

} // namespace

OVTGraphValues withoutExcludedCycles(const OVTGraphValues& diameter, const QVariantList& pulses)
{
    OVTGraphValues edited = ownCopy(diameter);
    for (const QVariant& entry : pulses) {
        HeartCycle cycle{};
        bool valid = true;
        // The flag is looked at only once the record has been read. The interval stays open on the
        // right because the end is the next cycle's foot, a sample that belongs to that cycle.
        if (heartcycles::readRecord(entry, cycle, valid) && !valid)
            edited.deleteIntervalOpenRight(cycle.start, cycle.end);
    }
    return edited;
}

OVTGraphValues withoutCuts(const OVTGraphValues& imt, const QVariantList& cuts)
{
    OVTGraphValues edited = ownCopy(imt);
    for (const QVariant& entry : cuts) {
        const QVariantList cut = entry.toList();
        if (cut.size() >= 2)
            edited.deleteInterval(cut.at(0).toDouble(), cut.at(1).toDouble());
    }
    return edited;
}

} // namespace editedseries
