#pragma once

#include "ovt_common_global.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

// The normalised rectangle of the item's surface that the frame is fitted into so that the frame
// point zoomCenter shows at the item's centre, zoomed by zoomFactor: the frame is extended to the
// item's aspect ratio, then moved and scaled. y runs from the bottom of the shown picture up.
// With zoom 1 and the centre at the frame's centre it is (0, 0, 1, 1); an item of no size takes the
// frame's shape. Before the frame size is known (empty) the whole surface.
OVT_COMMON_EXPORT QRectF playerViewport(QSize item, QSize frame, double zoomFactor, QPointF zoomCenter);
