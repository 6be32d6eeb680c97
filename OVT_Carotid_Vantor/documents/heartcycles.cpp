#include "documents/heartcycles.h"

#include "series/ovtgraphvalues.h"

#include <algorithm>

namespace heartcycles {

namespace {

constexpr int pulseRecordSize = 4;

} // namespace

double windowStart(double endTime, double maxDuration)
{
    return std::max(0.0, endTime - maxDuration);
}

QList<HeartCycle> validCycles(const QVariantList& pulses, double from, double to)
{
    QList<HeartCycle> cycles;
    for (const QVariant& entry : pulses) {
        const QVariantList record = entry.toList();
        if (record.size() < pulseRecordSize || !record.at(3).toBool())
            continue;
        const HeartCycle cycle{record.at(0).toDouble(), record.at(1).toDouble(), record.at(2).toDouble()};
        if (cycle.start >= from && cycle.end <= to)
            cycles.append(cycle);
    }
    return cycles;
}

QList<TimeSection> uncoveredSections(const QList<HeartCycle>& cycles, double from, double to,
                                     const OVTGraphValues& series)
{
    QList<TimeSection> sections;
    double cursor = from;
    for (const HeartCycle& cycle : cycles) {
        if (cycle.start > cursor)
            sections.append({cursor, series.timeFromFrame(series.frameFromTime(cycle.start) - 1)});
        cursor = cycle.end;
    }
    if (to > cursor)
        sections.append({cursor, to});
    return sections;
}

} // namespace heartcycles
