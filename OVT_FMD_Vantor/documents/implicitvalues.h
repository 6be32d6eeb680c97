#pragma once

#include "archive/ovt_nullvalue.h"
#include "documents/phaseflags.h"
#include "documents/phasetiming.h"

class OVTGraphValues;

namespace ovt::fmd {

// The series the values are taken from; the diameter with the review's cuts applied.
struct PhaseSeries
{
    const OVTGraphValues& editedDiameter;
    const OVTGraphValues& shearPositive;
    const OVTGraphValues& shearNegative;
    const OVTGraphValues& velocityPositive;
    bool dopplerEnabled;
};

// The baselines and maxima of a test (mm, s, 1/s, cm/s); each the null value when it cannot be
// computed. A vasodilation test has no recovery diameter.
struct ImplicitValues
{
    // Valid seconds of positive (or negative) shear in the baseline below which there is no Doppler
    // baseline.
    static constexpr double dopplerBaselineSeconds = 5;

    double baselineDiameter = ovt::nullValue;
    double maximumDiameter = ovt::nullValue;
    double recoveryDiameter = ovt::nullValue;
    double maximumTimeDiameter = ovt::nullValue;
    double baselineShear = ovt::nullValue;
    double maximumShear = ovt::nullValue;
    double baselineShearNeg = ovt::nullValue;
    double baselineVelocity = ovt::nullValue;
    double maximumVelocity = ovt::nullValue;

    // With the flags that the alerts last left.
    static ImplicitValues compute(const PhaseTiming& timing, const PhaseFlags& flags, const PhaseSeries& series);
};

} // namespace ovt::fmd
