#pragma once

#include "region/roi_int.h"
#include "plugin/imagebgra.h"

#include <opencv2/core.hpp>

namespace ovt::doppler {

// Finds where a sweeping scanner display currently writes: the darkest column of the region (the
// erase gap ahead of the sweep), after dropping dark noise and smoothing the column sums. Keeps its
// work buffers between frames.
class SweepPositionFinder
{
public:
    // Column offset inside the region, or -1 when no part of the region lies in the frame.
    float find(const ImageBGRA& image, const ROI_int& roi);

private:
    cv::Mat m_grey;
    cv::Mat m_sums;
    cv::Mat m_smoothed;
};

} // namespace ovt::doppler
