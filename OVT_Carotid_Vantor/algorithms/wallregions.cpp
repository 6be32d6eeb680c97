/*
 * Turns the tracker's rotated rectangle into the sub-regions for the two walls, and later turns
 * the lines fitted there into the two ends of the diameter. layOut() writes the far origin and
 * width that measure() reads back, so it must run first and with the same rotation.
 */
#include "algorithms/wallregions.h"

#include "algorithms/imtwallparams.h"

#include <cmath>
#include <limits>

namespace WallRegions {

namespace {

constexpr double pi = 3.141592653589793;
// Below this a far line counts as level, and the perpendicular as parallel to the near line.
constexpr double flatSlope = 0.001;
constexpr int narrowRegion = 31;
constexpr int columnsAcross = 30;

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int roundAway(double value)
{
    return int(std::lround(value));
}

} // namespace

void layOut(const TrackerRegion& region, IMTWallParams& nearWall, IMTWallParams& farWall)
{
    const double theta = region.rotation * pi / 180;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double w = region.width;
    const double h = region.height;
    // The rotated top-left corner and the rotated middle of the left side.
    nearWall.roiX = region.x + roundAway((1 - c) * w / 2 + (h / 2) * s);
    // The rotation is about the centre, with y growing downwards. A 100 by 40 region at (0, 0)
    // turned by 90 degrees has c = 0 and s = 1, so the near origin is (50 + 20, 20 - 50) = (70,
    // -30) and the far origin (50, -30).
    nearWall.roiY = region.y + roundAway((1 - c) * h / 2 - (w / 2) * s);
    farWall.roiX = region.x + roundAway((1 - c) * w / 2);
    farWall.roiY = region.y + roundAway(h / 2 - (w / 2) * s);
    // The division alone would give a step of 0 below 30 columns, and a scan could not advance.
    // Widths 31 to 59 also give 1, and 95 gives 3.
    const int step = region.width < narrowRegion ? 1 : region.width / columnsAcross;
    for (IMTWallParams* wall : {&nearWall, &farWall}) {
        wall->roiWidth = region.width;
        wall->roiHalfHeight = region.height / 2;
        wall->columnStep = step;
    }
}

Diameter measure(const IMTWallParams& farWall, double rotation, float farIntercept, float farSlope,
                 bool nearLine, float nearIntercept, float nearSlope)
{
    Diameter d;
    const float q = farIntercept;
    const float e = farSlope;
    const float x0 = float(farWall.roiX);
    const float y0 = float(farWall.roiY);
    const float w = float(farWall.roiWidth);
    QPointF f;
    QPointF g;
    if (rotation == 0) {
        f = QPointF(x0, q + e * x0);
        g = QPointF(x0 + w, q + e * (x0 + w));
    } else {
        // Side edges perpendicular to the rotated upper edge, through its two ends.
        const double theta = rotation * pi / 180;
        // The upper edge runs along (cos, sin), so its perpendicular has slope -cos / sin.
        // Rotation 0 has its own branch because the sine would be 0 here.
        const float edgeSlope = float(-std::cos(theta) / std::sin(theta));
        // Parallel lines never meet, and the division in `meet` would be by zero.
        if (edgeSlope == e)
            return d;
        const auto meet = [&](float px, float py) {
            const float x = (py - edgeSlope * px - q) / (e - edgeSlope);
            return QPointF(x, q + e * x);
        };
        f = meet(x0, y0);
        g = meet(x0 + w * float(std::cos(theta)), y0 + w * float(std::sin(theta)));
    }
    if (!std::isfinite(f.x()) || !std::isfinite(f.y()) || !std::isfinite(g.x()) || !std::isfinite(g.y()))
        return d;
    d.farFound = true;
    d.farEnd = (f + g) / 2;
    if (!nearLine)
        return d;

    const double fx = d.farEnd.x();
    const double fy = d.farEnd.y();
    // A level far line has a vertical perpendicular, which no slope can express; the else branch
    // therefore takes the near line at the same x.
    if (std::abs(double(e)) > flatSlope) {
        const double normal = -1 / double(e);
        if (std::abs(normal - double(nearSlope)) <= flatSlope) {
            const double nan = std::numeric_limits<double>::quiet_NaN();
            d.nearEnd = QPointF(nan, nan);
            return d;
        }
        // Where the perpendicular equals the near line. With the far end at (10, 20), far slope
        // 0.5 and a level near line y = 5, the normal is -2 and x = (20 + 20 - 5) / 2 = 17.5.
        const double x = (fy - normal * fx - double(nearIntercept)) / (double(nearSlope) - normal);
        d.nearEnd = QPointF(x, double(nearIntercept) + double(nearSlope) * x);
    } else {
        d.nearEnd = QPointF(fx, double(nearIntercept) + double(nearSlope) * fx);
    }
    d.nearFound = std::isfinite(d.nearEnd.x()) && std::isfinite(d.nearEnd.y());
    if (!d.nearFound)
        d.nearEnd = QPointF();
    return d;
}

} // namespace WallRegions
