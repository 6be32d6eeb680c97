#pragma once

#include "ovt_common_global.h"

#include <QPointF>
#include <QRectF>

// Which part of an image an item shows when the image is zoomed and panned. The owner keeps the three
// members up to date.
class OVT_COMMON_EXPORT ZoomHelper
{
public:
    // The part of the image to draw, in image pixels, always of the item's aspect ratio where the image
    // has room; the margins (item pixels) between the item's edges and the drawn image. The item draws
    // the rectangle into (left, top, itemWidth - left - right, itemHeight - top - bottom). Sizes or a zoom
    // that are not positive give an empty rectangle and zero margins.
    QRectF computeVisibleArea(double itemWidth, double itemHeight, double imageWidth, double imageHeight,
                              double& left, double& right, double& top, double& bottom) const;

    // Image point shown at the item's centre (image pixels).
    QPointF zoomCenter;
    // 2 shows half the width and height shown at 1.
    double zoomFactor = 1;
    // Item pixels per image pixel at zoom 1.
    double scaleFactor = 1;
};
