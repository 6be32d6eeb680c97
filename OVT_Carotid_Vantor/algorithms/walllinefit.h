#pragma once

#include <opencv2/core/types.hpp>

#include <array>
#include <vector>

struct IMTWallParams;

// Straight lines y = intercept + slope * x through the edge points of one wall, and the cleaning of a
// point list against them. Buffers are kept between frames.
class WallLineFit
{
public:
    WallLineFit();

    // OpenCV's line fit of the distance type (numeric parameter 1, accuracies 0.001). False for fewer
    // than 2 points, a distance type the fit does not know, or a vertical or undefined line. The robust
    // fits are costly and deterministic, and the cleaning fits the same list several times: the lines of
    // the last few lists are remembered.
    bool fit(const std::vector<cv::Point>& points, int distType, float& intercept, float& slope);

    // Iterative outlier removal (tolerance fitTolerance, then 1 px less per pass down to 1 px), then the
    // re-selection of the first-found points within `reselectTolerance` of the surviving points' line.
    void clean(std::vector<cv::Point>& points, const std::vector<cv::Point>& firstFound,
               const IMTWallParams& wall, float reselectTolerance);

    static bool knownDistType(int distType);

private:
    bool fitAgain(const std::vector<cv::Point>& points, int distType, float& intercept, float& slope);

    struct Remembered
    {
        std::vector<cv::Point> points;
        int distType = -1;
        bool fitted = false;
        float intercept = 0;
        float slope = 0;
    };

    std::vector<cv::Point2f> m_points;
    std::array<Remembered, 4> m_remembered;
    size_t m_next = 0;
};
