/*
 * Builds a five-point centre line between two sampled walls. Both walls are pooled into one
 * rotated rectangle whose sides give two perpendicular unit axes, and the axis the walls extend
 * along becomes the main one. Each wall's ends are then ordered along that axis, the two end
 * points are paired across the vessel, and the points between are cast sideways from the straight
 * line joining them. The helpers keep no state. Casting and projecting rely on unit axes, so their
 * results are distances in pixels.
 */
#include "drawing/centerline.h"

#include "drawing/geometryutils.h"

#include <QVector2D>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float degenerateAxis = 1e-6f;

cv::Point2f toCv(const QPointF& point)
{
    return cv::Point2f(float(point.x()), float(point.y()));
}

QPointF toQt(const cv::Point2f& point)
{
    return QPointF(double(point.x), double(point.y));
}

float project(const cv::Point2f& point, const cv::Point2f& origin, const cv::Vec2f& axis)
{
    return (point.x - origin.x) * axis[0] + (point.y - origin.y) * axis[1];
}

cv::Vec2f normalised(const cv::Point2f& v)
{
    const float length = std::hypot(v.x, v.y);
    // Written as a negated comparison so that a NaN length also gives the zero vector and is never
    // divided by.
    if (!(length > degenerateAxis))
        return cv::Vec2f(0, 0);
    return cv::Vec2f(v.x / length, v.y / length);
}

bool degenerate(const cv::Vec2f& axis)
{
    // Exact comparison is enough, because normalised() returns exactly (0, 0) for a side that is
    // too short.
    return axis[0] == 0 && axis[1] == 0;
}

// The nearest crossing of the line through `from` along `axis` with the wall's samples.
bool cast(const cv::Point2f& from, const cv::Vec2f& axis, const QList<QPointF>& wall, cv::Point2f& crossing)
{
    double t = 0;
    if (!GeometryUtils::linePolyLineInters(toQt(from), QVector2D(axis[0], axis[1]), wall, t))
        return false;
    const float ft = float(t);
    crossing = cv::Point2f(from.x + ft * axis[0], from.y + ft * axis[1]);
    return true;
}

cv::Point2f midpoint(const cv::Point2f& a, const cv::Point2f& b)
{
    return cv::Point2f((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// A wall's ends along the main axis: start has the lower projection; on a tie the last sample ends it.
struct WallEnds
{
    cv::Point2f start;
    cv::Point2f end;
    float startProjection = 0;
    float endProjection = 0;
};

WallEnds wallEnds(const QList<QPointF>& wall, const cv::Point2f& origin, const cv::Vec2f& axis)
{
    const cv::Point2f first = toCv(wall.first());
    const cv::Point2f last = toCv(wall.last());
    const float firstProjection = project(first, origin, axis);
    const float lastProjection = project(last, origin, axis);
    if (firstProjection > lastProjection)
        return {last, first, lastProjection, firstProjection};
    return {first, last, firstProjection, lastProjection};
}

// The pair across the vessel at the end the walls share: `inner` is the wall end that lies inside the
// other wall's range, cast across onto `other`; without a crossing the other wall's own end.
cv::Point2f endMidpoint(const cv::Point2f& inner, const QList<QPointF>& other, const cv::Point2f& otherEnd,
                        const cv::Vec2f& cross)
{
    cv::Point2f crossing;
    if (!cast(inner, cross, other, crossing))
        crossing = otherEnd;
    return midpoint(inner, crossing);
}

} // namespace

float computeTs(const QList<QPointF>& points, const cv::Point2f& origin, const cv::Vec2f& axis)
{
    float maximum = -1e8f;
    float minimum = 1e8f;
    for (const QPointF& point : points) {
        const float p = project(toCv(point), origin, axis);
        maximum = std::max(maximum, p);
        minimum = std::min(minimum, p);
    }
    return maximum - minimum;
}

QList<QPointF> centerLinePoints(const QList<QPointF>& wall0, const QList<QPointF>& wall1)
{
    if (wall0.size() < 2 || wall1.size() < 2)
        return {};

    std::vector<cv::Point2f> all;
    all.reserve(size_t(wall0.size() + wall1.size()));
    for (const QList<QPointF>* wall : {&wall0, &wall1}) {
        for (const QPointF& point : *wall)
            all.push_back(toCv(point));
    }
    // One rectangle around both walls gives them a common origin and common axes, so their
    // projections can be compared directly.
    const cv::RotatedRect rect = cv::minAreaRect(all);
    cv::Point2f corners[4];
    rect.points(corners);
    const cv::Point2f origin = rect.center;
    // Consecutive corners share a side, so a and b are the directions of two adjacent,
    // perpendicular sides.
    cv::Vec2f a = normalised(corners[1] - corners[0]);
    cv::Vec2f b = normalised(corners[2] - corners[1]);
    // Walls on one line leave a rectangle without width: the missing side is square to the other.
    if (degenerate(a) && !degenerate(b))
        a = cv::Vec2f(-b[1], b[0]);
    else if (degenerate(b) && !degenerate(a))
        b = cv::Vec2f(-a[1], a[0]);
    else if (degenerate(a))
        return {};

    // Each wall's own extent is summed, so the gap between the walls does not count. Two straight
    // walls 100 long and 150 apart have a 100 by 150 rectangle, yet the sums are about 200 against
    // 0 and the walls' direction wins. On a tie b becomes the main axis.
    const bool alongA = computeTs(wall0, origin, a) + computeTs(wall1, origin, a)
                        > computeTs(wall0, origin, b) + computeTs(wall1, origin, b);
    const cv::Vec2f mainAxis = alongA ? a : b;
    const cv::Vec2f cross = alongA ? b : a;

    const WallEnds ends0 = wallEnds(wall0, origin, mainAxis);
    const WallEnds ends1 = wallEnds(wall1, origin, mainAxis);
    // With starts at -150 for wall 0 and -140 for wall 1, the later one, -140, is cast back onto
    // wall 0. Equal starts cast wall 0's end onto wall 1.
    const cv::Point2f s = ends0.startProjection < ends1.startProjection
                              ? endMidpoint(ends1.start, wall0, ends0.start, cross)
                              : endMidpoint(ends0.start, wall1, ends1.start, cross);
    // Mirrors the start: the end with the smaller projection is the inner one, so the line does
    // not run on past the shorter wall.
    const cv::Point2f e = ends0.endProjection > ends1.endProjection
                              ? endMidpoint(ends1.end, wall0, ends0.end, cross)
                              : endMidpoint(ends0.end, wall1, ends1.end, cross);

    QList<QPointF> points{toQt(s)};
    for (const float f : {0.25f, 0.5f, 0.75f}) {
        const cv::Point2f q(s.x + f * (e.x - s.x), s.y + f * (e.y - s.y));
        cv::Point2f c0;
        cv::Point2f c1;
        const bool crosses0 = cast(q, cross, wall0, c0);
        const bool crosses1 = cast(q, cross, wall1, c1);
        // A centre needs a crossing on both walls. If either is missed, the point stays on the
        // straight line from s to e, so the result still has five points.
        points.append(toQt(crosses0 && crosses1 ? midpoint(c0, c1) : q));
    }
    points.append(toQt(e));
    return points;
}
