#include "algorithms/imtwallparams.h"

namespace {

// One point per column at the usual column step.
constexpr size_t usualColumns = 30;

} // namespace

IMTWallParams::IMTWallParams(WallSide side)
{
    setDefaults(side);
}

void IMTWallParams::setDefaults(WallSide side)
{
    const bool near = side == WallSide::Near;
    minGradient = 0;
    liFraction = near ? 0.95f : 0.4f;
    maFraction = near ? 0.2f : 0.35f;
    distanceScale = 1;
    maxAngleDiff = 5;
    iterativeFit = true;
    refineWithFit = true;
    checkGradient = true;
    checkFarImt = near;
    checkMinImt = !near;
    fitDistType = 1;
}

IMTOutParams::IMTOutParams()
{
    pointsLI.reserve(usualColumns);
    pointsMA.reserve(usualColumns);
}
