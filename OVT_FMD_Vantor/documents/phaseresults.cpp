/*
 * Derives the dilation ratios and the areas above baseline from values computed beforehand and the
 * two positive series. Each result has its own preconditions and keeps the null value when they
 * are not met, so one missing input does not discard the others.
 */
#include "documents/phaseresults.h"

#include "documents/windowstatistics.h"

#include <cmath>

namespace ovt::fmd {

namespace {

// (maximum - reference) / reference; null without both or for a reference of 0.
double dilationRatio(double maximum, double reference)
{
    // The zero test avoids a division by zero. A maximum of 4.2 over a reference of 4.0 gives
    // 0.05.
    if (!ovt::isValid(maximum) || !ovt::isValid(reference) || reference == 0)
        return ovt::nullValue;
    const double ratio = (maximum - reference) / reference;
    return std::isfinite(ratio) ? ratio : ovt::nullValue;
}

} // namespace

PhaseResults PhaseResults::compute(const PhaseTiming& timing, const ImplicitValues& values,
                                   const OVTGraphValues& shearPositive, const OVTGraphValues& velocityPositive)
{
    PhaseResults results;
    results.fmd = dilationRatio(values.maximumDiameter, values.baselineDiameter);
    if (timing.hasRecovery())
        results.fmdr = dilationRatio(values.maximumDiameter, values.recoveryDiameter);
    // The ratios are already set here; only the areas need a vasodilation with some length.
    if (timing.noVasodilation())
        return results;

    const TimeWindow whole = timing.vasodilationWindow();
    // A null time of the maximum would stretch the window to the end of the recording.
    const bool toMaximum = ovt::isValid(values.maximumDiameter) && ovt::isValid(values.maximumTimeDiameter);
    // Built even when the time is null, so it may only be used behind toMaximum.
    const TimeWindow untilMaximum{timing.vasodilationStart(), values.maximumTimeDiameter};

    if (ovt::isValid(values.baselineShear)) {
        // The maximum is only a condition here; the area itself is measured against the baseline.
        if (ovt::isValid(values.maximumShear))
            results.areaVasodilationShear = WindowStatistics::area(shearPositive, whole, values.baselineShear);
        if (toMaximum)
            results.areaVasodilationToMaxShear =
                WindowStatistics::area(shearPositive, untilMaximum, values.baselineShear);
    }
    if (ovt::isValid(values.baselineVelocity)) {
        if (ovt::isValid(values.maximumVelocity))
            results.areaVasodilationVelocity =
                WindowStatistics::area(velocityPositive, whole, values.baselineVelocity);
        if (toMaximum)
            results.areaVasodilationToMaxVelocity =
                WindowStatistics::area(velocityPositive, untilMaximum, values.baselineVelocity);
    }
    return results;
}

} // namespace ovt::fmd
