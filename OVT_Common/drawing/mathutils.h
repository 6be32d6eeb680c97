#pragma once

#include "ovt_common_global.h"

#include <opencv2/core.hpp>

#include <vector>

// Shape statistics of the grey levels of a point set of an 8-bit one-channel image, from the set's
// mean and population standard deviation (ImageUtils::computeMeanAndStddev over the same pixels).
// The running sums are kept in single precision. The null value for an empty set, a standard deviation
// that is not positive (a uniform set has no shape), another image type or a point off the image.
class OVT_COMMON_EXPORT MathUtils
{
public:
    // Population skewness; with `flag` the sample-size corrected one (null below 3 points). The mask is
    // not read.
    static double computeSkewness(double mean, double stddev, const cv::Mat& image, const cv::Mat& mask,
                                  const std::vector<cv::Point>& points, bool flag);
    // Plain population kurtosis (3 for a normal distribution). Neither the mask nor the flag is read.
    static double computeKurtosis(double mean, double stddev, const cv::Mat& image, const cv::Mat& mask,
                                  const std::vector<cv::Point>& points, bool flag);
};
