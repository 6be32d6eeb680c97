#pragma once

#include "ovt_common_global.h"

#include <opencv2/core.hpp>

#include <vector>

// Grey-level and shape statistics of a picture under a region mask. The picture is an 8-bit B, G, R
// matrix and the mask an 8-bit one-channel matrix of the same size; anything else gives the value
// named below and a log line, never a read outside either matrix.
class OVT_COMMON_EXPORT RoiStatistics
{
public:
    // Mean and (population) standard deviation of the first (blue) channel under the mask; 0 for an
    // empty mask or unusable input.
    static double mean(const cv::Mat& picture, const cv::Mat& mask);
    static double stdDeviation(const cv::Mat& picture, const cv::Mat& mask);
    // GeometryUtils::medianMat with 256 bins; -1 for unusable input.
    static double median(const cv::Mat& picture, const cv::Mat& mask);

    // For each pixel of the mask's edge (Canny 10/30, aperture 3, L1), in row order: its distance from
    // the edge's centroid (integer means) divided by the largest distance. Empty without edge pixels;
    // all 0 when every edge pixel lies on the centroid.
    static void normalisedRadialLengths(const cv::Mat& mask, std::vector<float>& nrl);
    // Mean absolute deviation of the lengths from their mean m, over n * m (over 1 when |m| <= 1e-5);
    // 0 for an empty list.
    static double arMeasure(const std::vector<float>& nrl);
    // 4 pi A / P^2; 0 when the perimeter is 0.
    static double circularity(double area, double perimeter);

private:
    static bool usable(const cv::Mat& picture, const cv::Mat& mask, const char* what);
};
