#pragma once

#include "ovt_common_global.h"

#include <opencv2/core/mat.hpp>

// Marks drawn into a B, G, R, A frame to check the frame path on screen: an opaque green square over
// columns and rows 20 to 49 (cut to the frame), and in blue the frame's size, its time in
// milliseconds and the frame rate, at rows 100, 120 and 140. Frames of another layout are left alone.
OVT_COMMON_EXPORT void stampDebugMarks(cv::Mat& frame, double frameTimeMs, double fps);
