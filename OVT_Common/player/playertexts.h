#pragma once

#include "ovt_common_global.h"

#include <QString>

// The texts the video player shows for the playback layer's numbers.
namespace playertexts {

// "NoMedia " for 0, otherwise the word of every set bit followed by a space, in a fixed order.
OVT_COMMON_EXPORT QString mediaStatus(int status);
// "Stopped", "Playing", "Paused" for 0 to 2, "INVALID STATE CODE" otherwise.
OVT_COMMON_EXPORT QString playerState(int state);
// The name of pixel format 0 to 25 ("YUV420P" ... "BGRAF32"), "Unknown" for any other number.
OVT_COMMON_EXPORT QString pixelFormat(int format);

} // namespace playertexts
