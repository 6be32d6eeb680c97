/*
 * Draws the region as its turned outline and measures it from the side lengths, which turning
 * leaves unchanged.
 */
#include "drawing/roi_rectangle.h"

#include <QPainter>

ROI_Rectangle::ROI_Rectangle(QQuickItem* parent) : AbstractROI(ROI_Type::RectangleROI, parent) {}

void ROI_Rectangle::paint(QPainter* painter)
{
    AbstractROI::paint(painter);
    const QBrush saved = painter->brush();
    painter->setBrush(QBrush(drawingColor()));
    // The line grows with the scale factor: at a factor of 2 it is 5 units wide.
    painter->setPen(QPen(drawingColor(), 2.5 * scaleFactor(), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setRenderHint(QPainter::Antialiasing, true);
    // A polyline: the brush fills nothing.
    painter->drawPolyline(getXformedPolygonRepresentation());
    painter->setBrush(saved);
}

double ROI_Rectangle::computeArea() const
{
    return roiWidth() * roiHeight();
}

double ROI_Rectangle::computePerimeter() const
{
    return 2 * roiWidth() + 2 * roiHeight();
}
