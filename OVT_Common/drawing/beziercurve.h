#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QPointF>

// One cubic Bezier segment: start, two control points, end. Every spline of the drawing items is a
// chain of these.
class OVT_COMMON_EXPORT BezierCurve
{
public:
    BezierCurve(const QPointF& start, const QPointF& control1, const QPointF& control2, const QPointF& end);

    QPointF positionAt(double t) const;
    // Not normalised.
    QPointF tangentAt(double t) const;

    // Appends the samples at t = 0, 1/n, 2/n, ... while t < 1.001 (n + 1 points for 1 <= n < 1000, the end
    // point included); n <= 0 appends the start only. The list is not cleared.
    void bezierInterp(QList<QPointF>& list, int n) const;

    // Calls f(point) for the samples bezierInterp appends, without a list.
    template <typename F>
    void forEachSample(int n, F f) const
    {
        if (n <= 0) {
            f(p0);
            return;
        }
        const double step = 1.0 / n;
        double s = 0;
        do {
            f(positionAt(s));
            s += step;
        } while (s < 1.001);
    }

    // Mean of the control-polygon length and the chord after `depth` halvings (2^depth sub-curves), in single
    // precision.
    float computeApproxLength(int depth) const;

    QPointF p0;
    QPointF c1;
    QPointF c2;
    QPointF p3;
};
