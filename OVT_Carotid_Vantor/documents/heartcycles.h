#pragma once

#include <QList>
#include <QVariantList>

class OVTGraphValues;

// One heart cycle: diastolic foot, systolic peak and the next foot, in seconds on the recording's
// axis. The last, incomplete cycle of a recording ends at its peak.
struct HeartCycle
{
    double start;
    double peak;
    double end;

    bool isComplete() const { return peak != end; }
};

struct TimeSection
{
    double from;
    double to;
};

// The analysis window of a stiffness recording and the heart cycles that count in it.
namespace heartcycles {

// The window's start: `maxDuration` seconds before `endTime`, never before 0.
double windowStart(double endTime, double maxDuration);

// One record [start, peak, end, valid] of a document's heart cycles; false for a record of fewer than
// four values.
bool readRecord(const QVariant& record, HeartCycle& cycle, bool& valid);

// Whether the cycle counts in the window [from, to]: it lies wholly inside. A comparison with a
// not-a-number fails.
bool liesWithin(const HeartCycle& cycle, double from, double to);

// The cycles of `pulses` that are flagged valid and lie within [from, to], in stored order. Records
// of fewer than four values are passed over.
QList<HeartCycle> validCycles(const QVariantList& pulses, double from, double to);

// The parts of [from, to] that `cycles` leave uncovered: a gap before a cycle ends at the frame before
// its foot on the axis of `series`; the last gap ends at `to`.
QList<TimeSection> uncoveredSections(const QList<HeartCycle>& cycles, double from, double to,
                                     const OVTGraphValues& series);

} // namespace heartcycles
