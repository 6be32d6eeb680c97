#pragma once

#include "algorithms/walledgesearch.h"

#include <cmath>

namespace ovt::test {

// Kernels and tolerances of both walls for one calibration, as the tracker sets them.
inline void calibrate(WallEdgeSearch& search, float calibration)
{
    search.calibration = calibration;
    search.setWallPar(search.nearWall, calibration);
    search.setWallPar(search.farWall, calibration);
}

// The column step the tracker gives a region of this width.
inline int columnStepFor(int width)
{
    return width < 31 ? 1 : width / 30;
}

// A wall sub-region whose upper edge starts at (x, y) and runs along the search's rotation.
inline void place(IMTWallParams& wall, int x, int y, int width, int halfHeight)
{
    wall.roiX = x;
    wall.roiY = y;
    wall.roiWidth = width;
    wall.roiHalfHeight = halfHeight;
    wall.columnStep = columnStepFor(width);
}

// Samples per column of a sub-region.
inline int samplesAcross(int halfHeight, double rotationDegrees)
{
    return int(std::cos(rotationDegrees * 3.141592653589793 / 180) * halfHeight);
}

inline double lineAt(float intercept, float slope, double x)
{
    return double(intercept) + double(slope) * x;
}

} // namespace ovt::test
