#pragma once

#include <vector>

class OVTGraphValues;
class TimedList;

// The off-line filtering of a recorded diameter series: gaps repaired by interpolation, a centred
// (zero-phase) pass of the kernel, frame for frame aligned with the input, then the pulse times of a
// fresh detector. Gaps longer than the kernel's half length become missing again afterwards, and the
// pulses that touch them are dropped. Keeps nothing between calls.
namespace DiameterPostProcessing {

// Refills `filtered` (its frame rate times the pulses) and `pulses` (pairs of minimum and maximum
// times) from `unfiltered`, which is only read. False, with a log line and nothing changed, for a
// missing series or an even or empty kernel.
bool run(const std::vector<double>& kernel, const OVTGraphValues* unfiltered, OVTGraphValues* filtered,
         TimedList* pulses);

} // namespace DiameterPostProcessing
