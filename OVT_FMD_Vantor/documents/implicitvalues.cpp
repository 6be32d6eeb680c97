#include "documents/implicitvalues.h"

#include "documents/windowstatistics.h"

namespace ovt::fmd {

ImplicitValues ImplicitValues::compute(const PhaseTiming& timing, const PhaseFlags& flags, const PhaseSeries& series)
{
    ImplicitValues values;
    if (timing.tooShort())
        return values;

    const TimeWindow baseline = timing.baselineWindow();
    const TimeWindow maximum = timing.maximumWindow();
    if (!flags.baselineFault)
        values.baselineDiameter = WindowStatistics::mean(series.editedDiameter, baseline);
    if (!flags.maximumFault) {
        values.maximumDiameter = WindowStatistics::maximum(series.editedDiameter, maximum);
        values.maximumTimeDiameter = WindowStatistics::maximumTime(series.editedDiameter, maximum);
    }
    if (timing.hasRecovery() && !flags.recoveryFault)
        values.recoveryDiameter = WindowStatistics::mean(series.editedDiameter, timing.recoveryWindow());

    // Shear and velocity baselines both rest on the positive shear's baseline.
    const bool doppler = series.dopplerEnabled && !flags.videoDurationFault;
    if (!doppler)
        return values;
    const bool shearBaseline =
        WindowStatistics::validSeconds(series.shearPositive, baseline) >= dopplerBaselineSeconds;
    const bool shearMaximum =
        !timing.noVasodilation() && WindowStatistics::hasValidSample(series.shearPositive, maximum);
    if (shearBaseline) {
        values.baselineShear = WindowStatistics::mean(series.shearPositive, baseline);
        values.baselineVelocity = WindowStatistics::mean(series.velocityPositive, baseline);
    }
    if (shearMaximum) {
        values.maximumShear = WindowStatistics::maximum(series.shearPositive, maximum);
        values.maximumVelocity = WindowStatistics::maximum(series.velocityPositive, maximum);
    }
    if (WindowStatistics::validSeconds(series.shearNegative, baseline) >= dopplerBaselineSeconds)
        values.baselineShearNeg = WindowStatistics::mean(series.shearNegative, baseline);
    return values;
}

} // namespace ovt::fmd
