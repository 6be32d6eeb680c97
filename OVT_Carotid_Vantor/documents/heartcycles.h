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

// The cycles of `pulses` (records [start, peak, end, valid]) that are flagged valid and lie wholly in
// [from, to], in stored order. A cycle across either edge is dropped; a comparison with a
// not-a-number fails. Records of fewer than four values are passed over.
QList<HeartCycle> validCycles(const QVariantList& pulses, double from, double to);

// The parts of [from, to] that `cycles` leave uncovered: a gap before a cycle ends at the frame before
// its foot on the axis of `series`; the last gap ends at `to`.
QList<TimeSection> uncoveredSections(const QList<HeartCycle>& cycles, double from, double to,
                                     const OVTGraphValues& series);

} // namespace heartcycles
