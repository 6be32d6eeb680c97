#pragma once

#include "ovt_common_global.h"

#include <opencv2/core.hpp>

// Grey-level and size statistics of a masked image, and the fit of one size into another.
class OVT_COMMON_EXPORT ImageUtils
{
public:
    // The largest size of width x height's aspect that fits maxWidth x maxHeight (single precision,
    // truncated); on a tie of the two scales the width limits. 0 x 0, with a log line, unless width and
    // height are positive.
    static void computeScaledSizePreservingAR(int width, int height, int maxWidth, int maxHeight, int& outWidth,
                                              int& outHeight);
    // Mean and population standard deviation of the first channel under the mask (an empty mask: the
    // whole image). Both the null value when the mask covers no pixel or does not fit the image.
    static void computeMeanAndStddev(const cv::Mat& image, const cv::Mat& mask, float& mean, float& stddev);
    // Non-zero pixels of the mask.
    static float computeArea(const cv::Mat& mask);
    // Pixels of the mask's edges (Canny 10 / 30, aperture 3, L1 gradient); 0 for an empty mask.
    static int computePerimeter(const cv::Mat& mask);
};
