/*
 * Spaces integer points along a segment and fits wall lines in slope form. Both fitSlopeLine()
 * overloads go through one template, so integer and float points obey the same limits.
 */
#include "algorithms/walllines.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace ovt::fmd {

namespace {

template <typename Point>
bool fitPoints(const std::vector<Point>& points, int distanceType, SlopeLine& line)
{
    // One point gives no direction. On this and every other false return `line` keeps its old
    // value.
    if (points.size() < 2)
        return false;
    cv::Vec4f fit;
    cv::fitLine(points, fit, distanceType, 1, 0.001, 0.001);
    const float vx = fit[0];
    const float vy = fit[1];
    const float x0 = fit[2];
    const float y0 = fit[3];
    // A vertical line has no slope, and the division below needs vx to be non-zero.
    if (vx == 0.0f)
        return false;
    // fitLine gives a direction and a point on the line: (0.8, 0.6) through (10, 20) becomes slope
    // 0.75 and intercept 12.5.
    const float slope = vy / vx;
    const float intercept = y0 - vy * x0 / vx;
    // Steeper than this is no wall, and its rows would leave the integer range of the points.
    constexpr float steepest = 1000;
    if (!std::isfinite(slope) || !std::isfinite(intercept) || std::abs(slope) > steepest)
        return false;
    line = SlopeLine{slope, intercept};
    return true;
}

} // namespace

void equispaceRow(std::vector<cv::Point>& out, unsigned n, cv::Point2f a, cv::Point2f b)
{
    out.clear();
    if (n == 0)
        return;
    out.reserve(n);
    // A single point is a itself; the test avoids dividing by zero. Three points from x = 0 to x =
    // 5 fall on 0, 2.5 and 5 and come out as 0, 3 and 5.
    const cv::Point2f step = n > 1 ? (b - a) / float(n - 1) : cv::Point2f(0, 0);
    for (unsigned i = 0; i < n; ++i) {
        const float x = float(i) * step.x + a.x + 0.5f;
        const float y = float(i) * step.y + a.y + 0.5f;
        out.emplace_back(static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)));
    }
}

bool fitSlopeLine(const std::vector<cv::Point>& points, int distanceType, SlopeLine& line)
{
    return fitPoints(points, distanceType, line);
}

bool fitSlopeLine(const std::vector<cv::Point2f>& points, int distanceType, SlopeLine& line)
{
    return fitPoints(points, distanceType, line);
}

} // namespace ovt::fmd
