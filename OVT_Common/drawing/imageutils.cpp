/*
 * Fits one size into another and takes grey-level and size figures from a masked image. The
 * functions share no state; each tests its input before OpenCV sees it and answers unusable input
 * with a fallback value. An empty mask means the whole image to computeMeanAndStddev(), but
 * nothing at all to computeArea() and computePerimeter().
 */
#include "drawing/imageutils.h"

#include "archive/ovt_nullvalue.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

namespace {

bool isMask(const cv::Mat& mask)
{
    return !mask.empty() && mask.type() == CV_8UC1;
}

} // namespace

void ImageUtils::computeScaledSizePreservingAR(int width, int height, int maxWidth, int maxHeight, int& outWidth,
                                               int& outHeight)
{
    if (width <= 0 || height <= 0) {
        qDebug() << "ImageUtils::computeScaledSizePreservingAR: no size to fit:" << width << "x" << height;
        outWidth = 0;
        outHeight = 0;
        return;
    }
    const float ar = float(width) / float(height);
    // The smaller scale limits. 200 x 100 into 50 x 50 has scales 0.25 and 0.5, so the width is 50
    // and the height 50 / 2 = 25. A very flat size can truncate to 0 on its short side.
    if (float(maxWidth) / float(width) > float(maxHeight) / float(height)) {
        outHeight = maxHeight;
        outWidth = int(ar * float(maxHeight));
    } else {
        outWidth = maxWidth;
        outHeight = int(float(maxWidth) / ar);
    }
}

void ImageUtils::computeMeanAndStddev(const cv::Mat& image, const cv::Mat& mask, float& mean, float& stddev)
{
    // Set before the checks, so that every early return leaves the null value in both outputs.
    mean = float(ovt::nullValue);
    stddev = float(ovt::nullValue);
    if (image.empty() || (!mask.empty() && (mask.type() != CV_8UC1 || mask.size() != image.size()))) {
        qDebug() << "ImageUtils::computeMeanAndStddev: needs an image and a one-channel mask of its size; image"
                 << image.cols << "x" << image.rows << ", mask type" << mask.type() << mask.cols << "x" << mask.rows;
        return;
    }
    // meanStdDev() would report 0 and 0 here, which reads like a uniformly black region.
    if (!mask.empty() && cv::countNonZero(mask) == 0)
        return;
    // One level throughout: exactly that level and no spread, where the sums would leave rounding noise.
    if (image.channels() == 1) {
        double lowest = 0;
        double highest = 0;
        cv::minMaxIdx(image, &lowest, &highest, nullptr, nullptr, mask);
        if (lowest == highest) {
            mean = float(lowest);
            stddev = 0;
            return;
        }
    }
    cv::Scalar means;
    cv::Scalar deviations;
    cv::meanStdDev(image, means, deviations, mask);
    mean = float(means[0]);
    stddev = float(deviations[0]);
}

float ImageUtils::computeArea(const cv::Mat& mask)
{
    if (!isMask(mask)) {
        if (!mask.empty())
            qDebug() << "ImageUtils::computeArea: not a one-channel 8-bit mask, type" << mask.type();
        return 0;
    }
    return float(cv::countNonZero(mask));
}

int ImageUtils::computePerimeter(const cv::Mat& mask)
{
    if (!isMask(mask)) {
        if (!mask.empty())
            qDebug() << "ImageUtils::computePerimeter: not a one-channel 8-bit mask, type" << mask.type();
        return 0;
    }
    cv::Mat edges;
    // Needs a strong step at the mask's border: a mask of 0 and 1 reaches a gradient of at most 6,
    // below both thresholds, and counts no edge.
    cv::Canny(mask, edges, 10, 30, 3, false);
    return cv::countNonZero(edges);
}
