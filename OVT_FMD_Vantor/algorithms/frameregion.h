#pragma once

#include "region/roi_int.h"

namespace ovt::fmd {

// The part of `roi` that lies inside a frame of `width` x `height` pixels; width and height 0 when
// nothing does.
ROI_int clampToFrame(const ROI_int& roi, int width, int height);

} // namespace ovt::fmd
