#pragma once

#include "documents/phasetiming.h"

class OVTGraphValues;

namespace ovt::fmd {

// The quality flags of a test: too little baseline or recovery (alert), too little to compute with
// (fault), no maximum, or a recording too short for anything. A vasodilation test has no recovery
// and leaves both recovery flags false.
struct PhaseFlags
{
    // Valid seconds below which the flags are set; a value equal to a limit passes.
    static constexpr double baselineAlertSeconds = 20;
    static constexpr double baselineFaultSeconds = 5;
    static constexpr double recoveryAlertSeconds = 20;
    static constexpr double recoveryFaultSeconds = 5;
    // A shorter vasodilation has no recovery to speak of.
    static constexpr double shortestVasodilationForRecovery = 120;

    bool baselineAlert = false;
    bool baselineFault = false;
    bool maximumFault = false;
    bool recoveryAlert = false;
    bool recoveryFault = false;
    bool videoDurationFault = false;

    // From the mean diameter with the review's cuts applied.
    static PhaseFlags compute(const PhaseTiming& timing, const OVTGraphValues& editedDiameter);
};

} // namespace ovt::fmd
