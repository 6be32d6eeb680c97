#pragma once

#include "documents/heartcycles.h"

#include <QList>

class OVTGraphValues;

// The lumen diameters of the valid heart cycles: the mean over the complete cycles, and the means at
// the systolic peaks (Ds) and at the diastolic feet (Dd).
struct DiameterMeans
{
    double mean;
    double systolic;
    double diastolic;
    // Cycles in the mean, and cycles in Ds and Dd.
    int meanCycles = 0;
    int peakCycles = 0;
};

namespace diametermeans {

// A missing diameter is never summed as a number: a cycle whose foot or peak has no diameter (missing,
// or not a finite number) is left out of Ds and Dd, which stay means of the same cycles, and a complete
// cycle without a valid diameter sample is left out of the mean. A complete cycle's mean skips missing
// samples and leaves out its closing foot, the next cycle's start. A mean with no cycle in it is the
// null value.
DiameterMeans compute(const OVTGraphValues& diameter, const QList<HeartCycle>& cycles);

} // namespace diametermeans
