#pragma once

#include "region/roi_int.h"
#include "plugin/imagebgra.h"

namespace ovt::doppler {

// What the baseline search found in a Doppler region.
struct ZeroLineResult
{
    // Row offset of the baseline inside the region, in whole or half rows; -1 when not found.
    float row = -1.0f;
    // The noise level k: the number of green levels that hold the darkest 20 % of the noise square.
    int noiseLevel = 0;
    // The signal threshold the noise level suggests, min(k + 49, 100); 0 when not found.
    int suggestedThreshold = 0;
};

// Finds the zero-velocity baseline of a pulsed-wave spectrum: the region row that holds the most
// pixels of one bright red level. Reads only the part of the region inside the frame; a region that is
// not usable (under 10 x 10 pixels or left of or above the frame) or wholly outside it gives row -1.
ZeroLineResult findZeroLine(const ImageBGRA& image, const ROI_int& roi);

// A region the tracer can use: at least 10 x 10 pixels with its corner inside the frame's quadrant.
bool isUsableRegion(const ROI_int& roi);

} // namespace ovt::doppler
