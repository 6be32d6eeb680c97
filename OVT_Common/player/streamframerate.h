#pragma once

#include "ovt_common_global.h"

#include <QString>

// The base frame rate (r_frame_rate) of the best video stream of a local file, read with libavformat;
// false with a log line when the file cannot be opened, has no stream information or no video stream.
// The path is opened as a plain file: no other protocol ("concat:", ...), no image sequence pattern.
OVT_COMMON_EXPORT bool streamFrameRate(const QString& path, double* fps);
