#pragma once

#include "archive/ovt_nullvalue.h"
#include "documents/implicitvalues.h"
#include "documents/phasetiming.h"

class OVTGraphValues;

namespace ovt::fmd {

// The results of a test: the dilation ratios as fractions (0.05 is 5 %) and the areas of the positive
// shear (no unit) and velocity (cm) above their baselines over the whole vasodilation and up to the
// time of the maximum diameter; each the null value when it cannot be computed. A vasodilation test
// has no recovery ratio.
struct PhaseResults
{
    double fmd = ovt::nullValue;
    double fmdr = ovt::nullValue;
    double areaVasodilationShear = ovt::nullValue;
    double areaVasodilationToMaxShear = ovt::nullValue;
    double areaVasodilationVelocity = ovt::nullValue;
    double areaVasodilationToMaxVelocity = ovt::nullValue;

    static PhaseResults compute(const PhaseTiming& timing, const ImplicitValues& values,
                                const OVTGraphValues& shearPositive, const OVTGraphValues& velocityPositive);
};

} // namespace ovt::fmd
