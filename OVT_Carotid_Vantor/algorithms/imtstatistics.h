#pragma once

#include "drawing/spline2d.h"

#include <opencv2/core/types.hpp>

#include <vector>

// The far-wall IMT along the wall (single-image mode): from each LI point along the normal of the MA
// line to the spline through the MA points.
class ImtStatistics
{
public:
    // Sample of smallest and of largest magnitude and the population standard deviation, in mm; without
    // samples +infinity, 0 and 0.
    void compute(const std::vector<cv::Point>& pointsLI, const std::vector<cv::Point>& pointsMA, float slopeMA,
                 float calibration, float& imtMin, float& imtMax, float& imtStd);

private:
    Spline2D m_spline;
    std::vector<double> m_samples;
};
