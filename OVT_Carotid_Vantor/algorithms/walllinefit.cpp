/*
 * Fits a straight line through the edge points of a wall and removes the points that lie too far
 * from it. clean() drives the work: each pass asks fit() for a line, and fit() runs fitAgain()
 * only when none of the remembered entries has the same points and distance type. Even a plain
 * fit() changes the scratch buffer and the remembered lines, so one object must not serve two
 * threads at once.
 */
#include "algorithms/walllinefit.h"

#include "algorithms/imtwallparams.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The tolerance falls by 1 px per pass; this only stops absurd settings from looping forever.
constexpr int maxPasses = 64;
// More points than a wall's columns give at the usual steps: buffers sized once.
constexpr size_t usualPoints = 64;

// Measured along y, not perpendicular to the line; positive means a larger y than the line has at
// that x.
float residual(const cv::Point& p, float intercept, float slope)
{
    return float(p.y) - (intercept + slope * float(p.x));
}

// Both bounds are strict: with a tolerance of 1, a point exactly 1 px off is out.
bool within(const cv::Point& p, float intercept, float slope, float tolerance)
{
    const float r = residual(p, intercept, slope);
    return r > -tolerance && r < tolerance;
}

} // namespace

WallLineFit::WallLineFit()
{
    m_points.reserve(usualPoints);
    for (Remembered& line : m_remembered)
        line.points.reserve(usualPoints);
}

bool WallLineFit::knownDistType(int distType)
{
    switch (distType) {
    case cv::DIST_L1:
    case cv::DIST_L2:
    case cv::DIST_L12:
    case cv::DIST_FAIR:
    case cv::DIST_WELSCH:
    case cv::DIST_HUBER:
        return true;
    default:
        return false;
    }
}

bool WallLineFit::fit(const std::vector<cv::Point>& points, int distType, float& intercept, float& slope)
{
    if (points.size() < 2 || !knownDistType(distType))
        return false;
    const auto known = std::find_if(m_remembered.begin(), m_remembered.end(), [&](const Remembered& r) {
        // The order counts too: the same points in another sequence are a miss and get fitted
        // anew.
        return r.distType == distType && r.points == points;
    });
    Remembered* line = known != m_remembered.end() ? &*known : nullptr;
    if (!line) {
        // Slots are overwritten in turn. A hit does not move m_next, so a line in frequent use is
        // replaced as soon as its slot comes round.
        line = &m_remembered[m_next];
        m_next = (m_next + 1) % m_remembered.size();
        line->distType = distType;
        line->points = points;
        // A failed fit is remembered as well, so asking again for the same list fails without
        // running OpenCV.
        line->fitted = fitAgain(points, distType, line->intercept, line->slope);
    }
    if (!line->fitted)
        return false;
    intercept = line->intercept;
    slope = line->slope;
    return true;
}

bool WallLineFit::fitAgain(const std::vector<cv::Point>& points, int distType, float& intercept, float& slope)
{
    // Float points: the fit would otherwise convert the integer ones into a matrix of its own.
    m_points.clear();
    for (const cv::Point& p : points)
        m_points.emplace_back(float(p.x), float(p.y));
    cv::Vec4f line;
    cv::fitLine(m_points, line, distType, 1.0, 0.001, 0.001);
    // fitLine gives a direction (line[0], line[1]) and a point on the line (line[2], line[3]). A
    // vertical line has line[0] = 0, and the division then yields a non-finite value that the
    // check below turns away.
    const float fittedSlope = line[1] / line[0];
    const float fittedIntercept = line[3] - line[1] * line[2] / line[0];
    if (!std::isfinite(fittedSlope) || !std::isfinite(fittedIntercept))
        return false;
    slope = fittedSlope;
    intercept = fittedIntercept;
    return true;
}

void WallLineFit::clean(std::vector<cv::Point>& points, const std::vector<cv::Point>& firstFound,
                        const IMTWallParams& wall, float reselectTolerance)
{
    float intercept = 0;
    float slope = 0;
    if (wall.iterativeFit && wall.fitTolerance >= 1 && points.size() >= 2) {
        float tolerance = wall.fitTolerance;
        for (int pass = 0; pass < maxPasses; ++pass) {
            if (!fit(points, wall.fitDistType, intercept, slope))
                break;
            points.erase(std::remove_if(points.begin(), points.end(),
                                        [&](const cv::Point& p) { return !within(p, intercept, slope, tolerance); }),
                         points.end());
            if (points.size() < 2)
                break;
            // A fitTolerance of 3 gives passes at 3, 2 and 1. Starting from 2.5 the passes are
            // 2.5, 1.5 and 1, as the remaining 0.5 is raised to 1; starting from 2.3 they end
            // after 1.3, since 0.3 is not raised.
            tolerance -= 1;
            if (tolerance > 0.4f && tolerance < 1)
                tolerance = 1;
            if (tolerance < 1)
                break;
        }
    }
    // The last pass may have removed points, so the line is asked for once more. Points dropped
    // earlier can come back here. `firstFound` must be a different list from `points`, which is
    // emptied before the loop reads it.
    if (wall.refineWithFit && points.size() >= 2 && fit(points, wall.fitDistType, intercept, slope)) {
        points.clear();
        for (const cv::Point& p : firstFound) {
            if (within(p, intercept, slope, reselectTolerance))
                points.push_back(p);
        }
    }
}
