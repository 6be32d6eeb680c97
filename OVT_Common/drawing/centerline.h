#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QPointF>

#include <opencv2/core.hpp>

// The extent of the points along the axis: the largest minus the smallest projection
// (p - origin) . axis, in single precision; -2e8 for no points.
OVT_COMMON_EXPORT float computeTs(const QList<QPointF>& points, const cv::Point2f& origin, const cv::Vec2f& axis);

// The five points of a centre line between two vessel walls given by their samples: the middle of the
// walls' ends where both walls are (the later start, the earlier end), and three points between at a
// quarter, a half and three quarters, each half-way between the walls across the vessel. The vessel's
// direction is the longer side of the walls' smallest enclosing rectangle. Empty when either wall has
// fewer than two samples.
OVT_COMMON_EXPORT QList<QPointF> centerLinePoints(const QList<QPointF>& wall0, const QList<QPointF>& wall1);
