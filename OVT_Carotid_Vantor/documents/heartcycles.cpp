/*
 * Reads heart cycles from a document's loosely typed records, selects those that count in a time
 * window and finds the stretches between them. readRecord() is the one place that knows the
 * record's layout.
 */
#include "documents/heartcycles.h"

#include "study/ovtgraphvalues.h"

#include <QVariant>

#include <algorithm>

namespace heartcycles {

namespace {

constexpr int pulseRecordSize = 4;

} // namespace

double windowStart(double endTime, double maxDuration)
{
    // With maxDuration 10, an endTime of 25 gives 15, and an endTime of 6 gives 0.
    return std::max(0.0, endTime - maxDuration);
}

bool readRecord(const QVariant& entry, HeartCycle& cycle, bool& valid)
{
    const QVariantList record = entry.toList();
    // On a short record `cycle` and `valid` keep what the caller put in them.
    if (record.size() < pulseRecordSize)
        return false;
    cycle = {record.at(0).toDouble(), record.at(1).toDouble(), record.at(2).toDouble()};
    valid = record.at(3).toBool();
    return true;
}

bool liesWithin(const HeartCycle& cycle, double from, double to)
{
    return cycle.start >= from && cycle.end <= to;
}

QList<HeartCycle> validCycles(const QVariantList& pulses, double from, double to)
{
    QList<HeartCycle> cycles;
    for (const QVariant& entry : pulses) {
        HeartCycle cycle{};
        bool valid = false;
        if (readRecord(entry, cycle, valid) && valid && liesWithin(cycle, from, to))
            cycles.append(cycle);
    }
    return cycles;
}

// The cycles must come in ascending time, since the cursor simply follows each end. For a window
// of 0 to 10 and cycles 2 to 3 and 3 to 5, the sections run from 0 to the frame before 2, and from
// 5 to 10.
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
