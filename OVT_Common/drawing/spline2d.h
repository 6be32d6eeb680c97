#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QPointF>
#include <QVector2D>

#include <vector>

// The open spline through `points` (tension 0.4). The owner fills `points`, then calls computeCPs().
class OVT_COMMON_EXPORT Spline2D
{
public:
    // The open-spline control points of `points` (see GeometryUtils).
    void computeCPs();

    // The crossing of smallest |t| of the line o + t*d with the spline, each segment sampled every `step`
    // along it. False also when the control points do not belong to `points`.
    bool intersectsLine(const QPointF& o, const QVector2D& d, double& t, double step) const;

    QList<QPointF> points;
    std::vector<QPointF> controlPoints;
};
