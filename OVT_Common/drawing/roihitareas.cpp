/*
 * Lays out the grab zones around a region's box and tells whether a point falls into one. The
 * constructor scales and turns the zones once, so the queries take points in the turned
 * coordinates and only read the stored shapes.
 */
#include "drawing/roihitareas.h"

RoiHitAreas::RoiHitAreas(const QRectF& region, double scale, const QTransform& turn)
{
    const double x0 = region.x();
    const double y0 = region.y();
    const double w = region.width();
    const double h = region.height();
    const double s = scale;
    const auto turned = [&turn](const QRectF& rect) { return turn.map(QPolygonF(rect)); };
    m_areas[TopLeft] = turned(QRectF(x0 - 10 * s, y0 - 10 * s, 20 * s, 20 * s));
    m_areas[TopRight] = turned(QRectF(x0 + w - 10 * s, y0 - 10 * s, 20 * s, 20 * s));
    m_areas[BottomLeft] = turned(QRectF(x0 - 10 * s, y0 + h - 10 * s, 20 * s, 20 * s));
    m_areas[BottomRight] = turned(QRectF(x0 + w - 10 * s, y0 + h - 10 * s, 20 * s, 20 * s));
    // Edge zones start 20 * s in from the corners: for w = 200 and s = 1 the corner square reaches
    // 10 and the edge runs from 20 to 180.
    m_areas[Top] = turned(QRectF(x0 + 20 * s, y0 - 10 * s, w - 40 * s, 20 * s));
    m_areas[Bottom] = turned(QRectF(x0 + 20 * s, y0 + h - 10 * s, w - 40 * s, 20 * s));
    m_areas[Left] = turned(QRectF(x0 - 10 * s, y0 + 20 * s, 20 * s, h - 40 * s));
    m_areas[Right] = turned(QRectF(x0 + w - 10 * s, y0 + 20 * s, 20 * s, h - 40 * s));

    // Under the odd-even rule the inner rectangle cuts a hole in the outer one. At s = 1 a point
    // 30 outside an edge lies in the band, one 10 outside does not.
    m_band.setFillRule(Qt::OddEvenFill);
    m_band.addPolygon(turned(QRectF(x0 - 50 * s, y0 - 50 * s, w + 100 * s, h + 100 * s)));
    m_band.closeSubpath();
    m_band.addPolygon(turned(QRectF(x0 - 20 * s, y0 - 20 * s, w + 40 * s, h + 40 * s)));
    m_band.closeSubpath();
}

bool RoiHitAreas::contains(Area area, const QPointF& point) const
{
    return m_areas[area].containsPoint(point, Qt::WindingFill);
}

bool RoiHitAreas::inRotationBand(const QPointF& point) const
{
    return m_band.contains(point);
}

QPointF RoiHitAreas::centre(Area area) const
{
    // A turned rectangle is symmetric about its centre, so its bounding box shares that centre.
    return m_areas[area].boundingRect().center();
}

RoiHitAreas::Area RoiHitAreas::oppositeCorner(Area corner)
{
    switch (corner) {
    case TopLeft:
        return BottomRight;
    case TopRight:
        return BottomLeft;
    case BottomLeft:
        return TopRight;
    case BottomRight:
        return TopLeft;
    default:
        // An edge has no opposite corner and is returned unchanged.
        return corner;
    }
}
