/*
 * Derives the control points of an open spline and finds where a line crosses it. intersectsLine()
 * rebuilds each Bezier segment from both stored lists, so computeCPs() must run again after points
 * changes.
 */
#include "drawing/spline2d.h"

#include "drawing/beziercurve.h"
#include "drawing/geometryutils.h"

#include <cmath>
#include <limits>

void Spline2D::computeCPs()
{
    GeometryUtils::computeCPs(QPolygonF(points), false, controlPoints);
}

bool Spline2D::intersectsLine(const QPointF& o, const QVector2D& d, double& t, double step) const
{
    const qsizetype segments = points.size() - 1;
    // Each segment owns two control points: 4 points make 3 segments and need 6.
    if (segments < 1 || controlPoints.size() != size_t(2 * segments))
        return false;

    float best = std::numeric_limits<float>::max();
    float bestT = 0;
    for (qsizetype k = 0; k < segments; ++k) {
        const BezierCurve segment(points[k], controlPoints[2 * k], controlPoints[2 * k + 1], points[k + 1]);
        double segmentT = 0;
        if (GeometryUtils::lineBezierInters(segment, o, d, segmentT, step)
            && std::abs(float(segmentT)) < best) {
            best = std::abs(float(segmentT));
            bestT = float(segmentT);
        }
    }
    // t is written only past this test, so a miss leaves the caller's value alone.
    if (!(best < GeometryUtils::maxParameter))
        return false;
    t = bestT;
    return true;
}
