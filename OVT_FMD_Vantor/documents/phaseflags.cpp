/*
 * Turns the phase durations and the valid samples of the diameter into quality flags. A recording
 * that is too short is settled first, without reading the series; otherwise each phase window is
 * measured against its limits.
 */
#include "documents/phaseflags.h"

#include "documents/windowstatistics.h"

namespace ovt::fmd {

PhaseFlags PhaseFlags::compute(const PhaseTiming& timing, const OVTGraphValues& editedDiameter)
{
    PhaseFlags flags;
    if (timing.tooShort()) {
        flags.baselineAlert = true;
        flags.baselineFault = true;
        flags.maximumFault = true;
        flags.recoveryAlert = timing.hasRecovery();
        flags.recoveryFault = timing.hasRecovery();
        flags.videoDurationFault = true;
        return flags;
    }
    const double baseline = WindowStatistics::validSeconds(editedDiameter, timing.baselineWindow());
    // With 12 valid seconds the alert is set but not the fault.
    flags.baselineAlert = baseline < baselineAlertSeconds;
    flags.baselineFault = baseline < baselineFaultSeconds;
    flags.maximumFault =
        timing.noVasodilation() || !WindowStatistics::hasValidSample(editedDiameter, timing.maximumWindow());
    if (timing.hasRecovery()) {
        const double recovery = WindowStatistics::validSeconds(editedDiameter, timing.recoveryWindow());
        // This overrides the sample count: a vasodilation of 100 s sets both recovery flags even
        // when its whole recovery window is valid.
        const bool shortVasodilation = timing.vasodilation() < shortestVasodilationForRecovery;
        flags.recoveryAlert = recovery < recoveryAlertSeconds || shortVasodilation;
        flags.recoveryFault = recovery < recoveryFaultSeconds || shortVasodilation;
    }
    flags.videoDurationFault = false;
    return flags;
}

} // namespace ovt::fmd
