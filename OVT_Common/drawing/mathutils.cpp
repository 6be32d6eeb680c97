#include "drawing/mathutils.h"

#include "archive/ovt_nullvalue.h"

#include <QDebug>

#include <cmath>

namespace {

// Sum of (v - mean)^power over the points, each term added in double and the sum kept in single
// precision; false when a point is off the image, the image is not 8-bit one-channel or every point has
// one level.
bool centralSum(double mean, const cv::Mat& image, const std::vector<cv::Point>& points, int power, float& sum)
{
    if (image.type() != CV_8UC1) {
        qDebug() << "MathUtils: needs an 8-bit one-channel image, type" << image.type();
        return false;
    }
    const cv::Rect bounds(0, 0, image.cols, image.rows);
    sum = 0;
    bool uniform = true;
    for (const cv::Point& point : points) {
        if (!bounds.contains(point)) {
            qDebug() << "MathUtils: point" << point.x << point.y << "off the" << image.cols << "x" << image.rows
                     << "image";
            return false;
        }
        const uchar level = image.at<uchar>(point.y, point.x);
        uniform = uniform && level == image.at<uchar>(points.front().y, points.front().x);
        const double deviation = double(level) - mean;
        double term = deviation;
        for (int k = 1; k < power; ++k)
            term *= deviation;
        sum = float(double(sum) + term);
    }
    // A deviation of rounding noise would blow the quotient up.
    return !uniform;
}

bool usable(double mean, double stddev, const std::vector<cv::Point>& points)
{
    return !points.empty() && ovt::isValid(mean) && ovt::isValid(stddev) && stddev > 0 && std::isfinite(stddev)
           && std::isfinite(mean);
}

double standardMoment(double mean, double stddev, const cv::Mat& image, const std::vector<cv::Point>& points,
                      int power)
{
    float sum = 0;
    if (!usable(mean, stddev, points) || !centralSum(mean, image, points, power, sum))
        return ovt::nullValue;
    const double result = double(sum) / (double(points.size()) * std::pow(stddev, power));
    return std::isfinite(result) ? result : ovt::nullValue;
}

} // namespace

double MathUtils::computeSkewness(double mean, double stddev, const cv::Mat& image, const cv::Mat&,
                                  const std::vector<cv::Point>& points, bool flag)
{
    const double g1 = standardMoment(mean, stddev, image, points, 3);
    if (!flag || !ovt::isValid(g1))
        return g1;
    // The adjusted Fisher-Pearson coefficient, for a sample of a larger population.
    const double n = double(points.size());
    if (n < 3)
        return ovt::nullValue;
    return g1 * std::sqrt(n * (n - 1)) / (n - 2);
}

double MathUtils::computeKurtosis(double mean, double stddev, const cv::Mat& image, const cv::Mat&,
                                  const std::vector<cv::Point>& points, bool)
{
    return standardMoment(mean, stddev, image, points, 4);
}
