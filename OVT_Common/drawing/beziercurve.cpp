/*
 * Evaluates a cubic Bezier segment from its four points: position and tangent come from the closed
 * polynomial in double precision, sampling runs through the header's forEachSample, and the length
 * is estimated by recursive halving on float copies of the points.
 */
#include "drawing/beziercurve.h"

#include <cmath>

namespace {

float distance(float ax, float ay, float bx, float by)
{
    return std::hypot(bx - ax, by - ay);
}

struct FloatPoint
{
    float x;
    float y;
};

FloatPoint mid(FloatPoint a, FloatPoint b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

float approxLength(FloatPoint p0, FloatPoint c1, FloatPoint c2, FloatPoint p3, int depth)
{
    // The control polygon is never shorter than the curve and the chord never longer, so their
    // mean lies between the bounds. Points (0,0), (0,3), (4,3), (4,0) give (10 + 4) / 2 = 7. Each
    // extra level doubles the number of leaves.
    if (depth <= 0) {
        const float polygon = distance(p0.x, p0.y, c1.x, c1.y) + distance(c1.x, c1.y, c2.x, c2.y)
                              + distance(c2.x, c2.y, p3.x, p3.y);
        return (polygon + distance(p0.x, p0.y, p3.x, p3.y)) / 2;
    }
    // de Casteljau split at t = 0.5
    const FloatPoint l1 = mid(p0, c1);
    const FloatPoint h = mid(c1, c2);
    const FloatPoint r2 = mid(c2, p3);
    const FloatPoint l2 = mid(l1, h);
    const FloatPoint r1 = mid(h, r2);
    const FloatPoint m = mid(l2, r1);
    return approxLength(p0, l1, l2, m, depth - 1) + approxLength(m, r1, r2, p3, depth - 1);
}

FloatPoint toFloat(const QPointF& p)
{
    return {float(p.x()), float(p.y())};
}

} // namespace

BezierCurve::BezierCurve(const QPointF& start, const QPointF& control1, const QPointF& control2,
                         const QPointF& end)
    : p0(start), c1(control1), c2(control2), p3(end)
{
}

QPointF BezierCurve::positionAt(double t) const
{
    // The four weights sum to 1 for every t, and t is not clamped.
    const double u = 1 - t;
    return u * u * u * p0 + 3 * t * u * u * c1 + 3 * t * t * u * c2 + t * t * t * p3;
}

QPointF BezierCurve::tangentAt(double t) const
{
    const double u = 1 - t;
    return 3 * u * u * (c1 - p0) + 6 * t * u * (c2 - c1) + 3 * t * t * (p3 - c2);
}

void BezierCurve::bezierInterp(QList<QPointF>& list, int n) const
{
    // The summed steps are inexact; the margin of 0.001 keeps the end point.
    forEachSample(n, [&list](const QPointF& p) { list.append(p); });
}

float BezierCurve::computeApproxLength(int depth) const
{
    return approxLength(toFloat(p0), toFloat(c1), toFloat(c2), toFloat(p3), depth);
}
