#pragma once

#include "syntheticwall.h"

#include "drawing/roi_rectangle.h"

#include <QPointF>

#include <cmath>
#include <memory>

namespace ovt::test {

// A straight carotid across a frame: MA to MA diameter and IMT (both walls) perpendicular to the walls,
// its axis through (width / 2, centreRow) at `tilt` degrees.
struct Vessel
{
    int width = 640;
    int height = 480;
    double calibration = 10; // px/mm
    double diameterMm = 7;
    double imtMm = 0.7;
    double tilt = 0;
    double centreRow = 240;
    double noise = 3;
    unsigned seed = 1;

    double diameterPx() const { return diameterMm * calibration; }
    double imtPx() const { return imtMm * calibration; }

    WallScene scene() const
    {
        WallScene s;
        s.width = width;
        s.height = height;
        s.pivotX = width / 2;
        const double stretch = 1 / std::cos(tilt * 3.141592653589793 / 180);
        const double half = diameterPx() / 2 * stretch;
        const double imt = imtPx() * stretch;
        s.nearMA = {centreRow - half, tilt};
        s.nearLI = {centreRow - half + imt, tilt};
        s.farLI = {centreRow + half - imt, tilt};
        s.farMA = {centreRow + half, tilt};
        s.noiseSigma = noise;
        s.seed = seed;
        return s;
    }

    // A region across the vessel: 250 px wide, both walls with 2.5 mm to spare.
    QPointF regionSize() const { return QPointF(250, 2 * std::round(diameterPx() / 2 + 2.5 * calibration)); }
};

// A rectangular region item laid over a frame.
inline std::unique_ptr<ROI_Rectangle> regionItem(QPointF centre, QPointF size, double rotation = 0,
                                                 QSizeF frame = QSizeF(640, 480))
{
    auto item = std::make_unique<ROI_Rectangle>();
    item->setSize(frame);
    item->setData(centre, size, rotation);
    return item;
}

} // namespace ovt::test
