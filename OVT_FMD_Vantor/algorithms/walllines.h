#pragma once

#include <opencv2/core/types.hpp>

#include <vector>

namespace ovt::fmd {

// A wall line between two end points, in pixels.
struct WallLine
{
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

// y = slope * x + intercept, as the line fits give it.
struct SlopeLine
{
    float slope = 0;
    float intercept = 0;

    double rowAt(double x) const { return double(slope) * x + double(intercept); }
    // The wall line over the columns x0 ... x1.
    WallLine between(double x0, double x1) const { return WallLine{x0, rowAt(x0), x1, rowAt(x1)}; }
};

// n integer points from a to b at equal steps, each coordinate + 0.5 truncated toward zero; empty
// for n = 0.
void equispaceRow(std::vector<cv::Point>& out, unsigned n, cv::Point2f a, cv::Point2f b);

// Fits a line to the points with OpenCV's fitLine (distance type, parameter 1, accuracies 0.001).
// False for fewer than two points or a line too steep to be a wall (slope beyond +-1000).
bool fitSlopeLine(const std::vector<cv::Point>& points, int distanceType, SlopeLine& line);
bool fitSlopeLine(const std::vector<cv::Point2f>& points, int distanceType, SlopeLine& line);

} // namespace ovt::fmd
