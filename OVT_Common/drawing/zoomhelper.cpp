/*
 * Works out which rectangle of an image an item shows at the current zoom and centre. The
 * rectangle is sized to the item's aspect ratio, placed around zoomCenter and cut at the image
 * borders; what each cut removes becomes a margin, converted to item pixels at the end.
 */
#include "drawing/zoomhelper.h"

QRectF ZoomHelper::computeVisibleArea(double itemWidth, double itemHeight, double imageWidth,
                                      double imageHeight, double& left, double& right, double& top,
                                      double& bottom) const
{
    left = right = top = bottom = 0;
    // Written as a negated conjunction so that NaN is refused too.
    if (!(itemWidth > 0 && itemHeight > 0 && imageWidth > 0 && imageHeight > 0 && zoomFactor > 0))
        return QRectF();

    // Item 200 x 100, image 100 x 100, zoom 1: rx is 0.5 and ry is 1, so 200 x 100 image pixels
    // are visible. Centred at (50, 50), this leaves margins of 50 image pixels left and right.
    const double rx = imageWidth / itemWidth;
    const double ry = imageHeight / itemHeight;
    QSizeF visible;
    if (rx < ry)
        visible = QSizeF(imageWidth * (ry / rx) / zoomFactor, imageHeight / zoomFactor);
    else
        visible = QSizeF(imageWidth / zoomFactor, imageHeight * (rx / ry) / zoomFactor);

    QRectF area(zoomCenter.x() - visible.width() / 2, zoomCenter.y() - visible.height() / 2, visible.width(),
                visible.height());
    // setLeft() moves only that edge, so the right edge tested below is still the uncut one.
    if (area.left() < 0) {
        left = -area.left();
        area.setLeft(0);
    }
    if (area.top() < 0) {
        top = -area.top();
        area.setTop(0);
    }
    if (area.right() > imageWidth) {
        right = area.right() - imageWidth;
        area.setRight(imageWidth);
    }
    if (area.bottom() > imageHeight) {
        bottom = area.bottom() - imageHeight;
        area.setBottom(imageHeight);
    }

    const double toItem = scaleFactor * zoomFactor;
    left *= toItem;
    right *= toItem;
    top *= toItem;
    bottom *= toItem;
    return area;
}
