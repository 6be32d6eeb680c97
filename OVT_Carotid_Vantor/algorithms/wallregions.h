#pragma once

#include <QPointF>

struct IMTWallParams;

// The tracker's region of interest, in whole frame pixels: the unrotated rectangle and its rotation
// (degrees, clockwise) about its centre.
struct TrackerRegion
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double rotation = 0;
};

namespace WallRegions {

// The near wall's sub-region is the upper half of the rotated region, the far wall's the lower half;
// both get the column step of the region's width.
void layOut(const TrackerRegion& region, IMTWallParams& nearWall, IMTWallParams& farWall);

// Ends of the diameter, from the far and near MA lines y = intercept + slope * x: the middle of the far
// line inside the far sub-region, and where the perpendicular to the far line through it meets the near
// line. False for the far end when the far line runs along a side edge; `nearFound` false when the near
// line is missing or parallel to that perpendicular, the near end then (0, 0) or, when parallel,
// not a number in both coordinates.
struct Diameter
{
    bool farFound = false;
    bool nearFound = false;
    QPointF farEnd;
    QPointF nearEnd;
};
Diameter measure(const IMTWallParams& farWall, double rotation, float farIntercept, float farSlope,
                 bool nearLine, float nearIntercept, float nearSlope);

} // namespace WallRegions
