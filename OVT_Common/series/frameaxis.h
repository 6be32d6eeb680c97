#pragma once

#include "ovt_common_global.h"

#include <QtGlobal>

// The frame axis shared by all per-frame data: frame i lies at i / fps seconds.
namespace ovt::frameaxis {

// The frame of a time: the product with fps in single precision, halves rounded away from zero.
// Times far off any recording saturate at the int range; a not-a-number product is frame 0.
OVT_COMMON_EXPORT int frameFromTime(double secs, double fps);

// The time of the last of `size` frames; 0 / fps below two frames.
inline double actualLength(qsizetype size, double fps)
{
    return double(size < 2 ? 0 : size - 1) / fps;
}

} // namespace ovt::frameaxis
