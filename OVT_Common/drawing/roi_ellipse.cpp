/*
 * Paints and measures an ellipse inscribed in the region's box. Area and perimeter come from the
 * side lengths alone, since turning the region changes neither, while painting and the hit test go
 * through getCurrentTransform(). The hit test and the bounding box are built from QRegion shapes
 * with integer corners, so they are accurate to about a pixel rather than analytic.
 */
#include "drawing/roi_ellipse.h"

#include "drawing/roimask.h"

#include <QPainter>
#include <QRegion>

#include <cmath>

ROI_Ellipse::ROI_Ellipse(QQuickItem* parent) : AbstractROI(ROI_Type::EllipseROI, parent) {}

void ROI_Ellipse::paint(QPainter* painter)
{
    AbstractROI::paint(painter);
    const QBrush saved = painter->brush();
    painter->setBrush(QBrush(defaultColor()));
    painter->setPen(QPen(drawingColor(), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setRenderHint(QPainter::Antialiasing, true);
    // Saved after pen, brush and hint are set, so restore() takes back the transform alone; the
    // caller's brush is put back by hand below.
    painter->save();
    painter->setTransform(getCurrentTransform(), true);
    painter->drawEllipse(getRoiRect());
    painter->restore();
    painter->setBrush(saved);
}

double ROI_Ellipse::computeArea() const
{
    return M_PI * (roiWidth() / 2) * (roiHeight() / 2);
}

double ROI_Ellipse::computePerimeter() const
{
    const double a = roiWidth() / 2;
    const double b = roiHeight() / 2;
    // Keeps h from dividing by zero. For 200 by 100: a = 100, b = 50, h = 2500 / 22500 = 0.111,
    // and the result is about 484.4.
    if (a + b == 0)
        return 0;
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    return M_PI * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
}

bool ROI_Ellipse::isPointInside(const QPoint& point) const
{
    // The casts drop fractions, so a side below one pixel gives an empty region that contains no
    // point.
    const QRect box(int(roiPosition().x() - roiWidth() / 2), int(roiPosition().y() - roiHeight() / 2),
                    int(roiWidth()), int(roiHeight()));
    return getCurrentTransform().map(QRegion(box, QRegion::Ellipse)).contains(point);
}

void ROI_Ellipse::fillMask(cv::Mat& mask, int offsetX, int offsetY, float scaleX, float scaleY) const
{
    RoiMask::fillEllipse(mask, roiPosition(), roiWidth(), roiHeight(), roiRotation(),
                         {offsetX, offsetY, scaleX, scaleY});
}

QRectF ROI_Ellipse::getXformedBB(const QPointF& center, double width, double height, double rotation) const
{
    QTransform place;
    place.translate(center.x(), center.y());
    place.rotate(rotation);
    // The ellipse of the current size, scaled to the asked one; a region below one pixel has no
    // ellipse to scale, so it is built at the asked size.
    double baseWidth = std::trunc(roiWidth());
    double baseHeight = std::trunc(roiHeight());
    if (baseWidth >= 1 && baseHeight >= 1) {
        baseWidth = roiWidth();
        baseHeight = roiHeight();
        // Called last, so applied to points first: the ellipse is scaled along its own axes before
        // it is turned and moved.
        place.scale(width / baseWidth, height / baseHeight);
    } else {
        baseWidth = width;
        baseHeight = height;
    }
    const QRect box(int(-baseWidth / 2), int(-baseHeight / 2), int(baseWidth), int(baseHeight));
    const QRect bounds = place.map(QRegion(box, QRegion::Ellipse)).boundingRect();
    return QRectF(bounds.left(), bounds.top(), bounds.width(), bounds.height());
}
