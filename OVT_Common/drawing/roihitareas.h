#pragma once

#include "ovt_common_global.h"

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

#include <array>

// The handle areas around a region: four edge strips and four corner squares, 20 px (times the scale)
// wide and centred on the region's border, and the rotation band 20 to 50 px outside it; all built in
// the region's unrotated frame and turned with it.
class OVT_COMMON_EXPORT RoiHitAreas
{
public:
    // In the order of the resize actions that a press in them starts.
    enum Area { Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, AreaCount };

    // `region` is the unrotated rectangle, `scale` item pixels per screen pixel, `turn` the rotation
    // about the region's centre.
    RoiHitAreas(const QRectF& region, double scale, const QTransform& turn);

    const QPolygonF& polygon(Area area) const { return m_areas[area]; }
    bool contains(Area area, const QPointF& point) const;
    bool inRotationBand(const QPointF& point) const;
    // Centre of the area's bounding rectangle.
    QPointF centre(Area area) const;
    // The corner area diagonally opposite a corner area.
    static Area oppositeCorner(Area corner);

private:
    std::array<QPolygonF, AreaCount> m_areas;
    QPainterPath m_band;
};
