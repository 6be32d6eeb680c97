/*
 * Computes grey-level statistics of a picture under a mask and shape descriptors of a region. The
 * grey-level methods first pass their input through usable() and return a fallback value when it
 * refuses. On the shape side, normalisedRadialLengths() turns a mask into a list of edge
 * distances, which arMeasure() can reduce to one number. The methods are static and share no
 * state.
 */
#include "drawing/roistatistics.h"

#include "drawing/geometryutils.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <cmath>

bool RoiStatistics::usable(const cv::Mat& picture, const cv::Mat& mask, const char* what)
{
    if (picture.empty() || picture.type() != CV_8UC3 || mask.empty() || mask.type() != CV_8UC1
        || mask.size() != picture.size()) {
        qDebug() << "RoiStatistics:" << what << "needs an 8-bit three-channel picture and a mask of its size;"
                 << "picture type" << picture.type() << picture.cols << "x" << picture.rows << ", mask type"
                 << mask.type() << mask.cols << "x" << mask.rows;
        return false;
    }
    return true;
}

double RoiStatistics::mean(const cv::Mat& picture, const cv::Mat& mask)
{
    if (!usable(picture, mask, "the mean"))
        return 0;
    return cv::mean(picture, mask)[0];
}

double RoiStatistics::stdDeviation(const cv::Mat& picture, const cv::Mat& mask)
{
    if (!usable(picture, mask, "the standard deviation"))
        return 0;
    cv::Scalar means;
    cv::Scalar deviations;
    cv::meanStdDev(picture, means, deviations, mask);
    return deviations[0];
}

double RoiStatistics::median(const cv::Mat& picture, const cv::Mat& mask)
{
    // No 8-bit grey level is negative, so -1 cannot be mistaken for the median of a dark region.
    if (!usable(picture, mask, "the median"))
        return -1;
    return GeometryUtils::medianMat(picture, 256, mask);
}

void RoiStatistics::normalisedRadialLengths(const cv::Mat& mask, std::vector<float>& nrl)
{
    // Cleared before the checks, so that a refused mask does not leave the caller with the lengths
    // of an earlier one.
    nrl.clear();
    if (mask.empty() || mask.type() != CV_8UC1) {
        qDebug() << "RoiStatistics: radial lengths need a non-empty 8-bit one-channel mask";
        return;
    }
    cv::Mat edges;
    cv::Canny(mask, edges, 10, 30, 3, false);
    // A mask of one uniform value has no edges; without this return, n would be 0 in the centroid
    // divisions below.
    if (cv::countNonZero(edges) == 0)
        return;
    std::vector<cv::Point> points;
    cv::findNonZero(edges, points);

    long long sumX = 0;
    long long sumY = 0;
    for (const cv::Point& p : points) {
        sumX += p.x;
        sumY += p.y;
    }
    const long long n = (long long)points.size();
    // Integer division drops the fraction: x values 3 and 4 give a centroid of 3.
    const long long cx = sumX / n;
    const long long cy = sumY / n;

    nrl.reserve(points.size());
    float largest = 0;
    for (const cv::Point& p : points) {
        const float dx = float(p.x - cx);
        const float dy = float(p.y - cy);
        const float d = float(std::sqrt(double(dy) * double(dy) + double(dx) * double(dx)));
        nrl.push_back(d);
        largest = std::max(largest, d);
    }
    // A single edge point has no spread: its lengths stay 0 rather than 0 / 0.
    if (largest > 0) {
        // The farthest edge pixel becomes 1: distances 2, 4 and 5 turn into 0.4, 0.8 and 1.
        for (float& value : nrl)
            value /= largest;
    }
}

// Equal lengths, as on a circle, give 0. For 0.5 and 1 the mean is 0.75, the deviations add up to
// 0.5 and the divisor is 2 * 0.75, so the result is about 0.33.
double RoiStatistics::arMeasure(const std::vector<float>& nrl)
{
    if (nrl.empty())
        return 0;
    float sum = 0;
    for (float value : nrl)
        sum += value;
    const float n = float(nrl.size());
    const float m = sum / n;
    float deviations = 0;
    for (float value : nrl)
        deviations += std::abs(value - m);
    // A list of zeros would otherwise divide 0 by 0.
    const float divisor = std::abs(m) <= 1e-5f ? 1.0f : n * m;
    return double(deviations / divisor);
}

// A circle gives 1 and less compact shapes give less: a unit square has 4 pi / 16, about 0.785.
double RoiStatistics::circularity(double area, double perimeter)
{
    if (perimeter == 0)
        return 0;
    return 4 * M_PI * area / (perimeter * perimeter);
}
