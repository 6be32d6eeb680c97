/*
 * Checks the geometry helpers behind the drawing elements: self-intersection, line crossings,
 * nearest points, spline sampling, arc lengths, image conversion and a masked median. Most tests
 * are tables, with a _data function that fills the rows and a test function of the same name that
 * runs once per row. Output arguments are often preset to a marker value, so a row can also prove
 * that a failed query writes nothing. Where no closed formula gives the expected value, the test
 * finds it another way, by bisection on the curve or by searching its samples. The tests share
 * only constants, so they can run in any order.
 */
#include "ovt_testmain.h"

#include "drawing/beziercurve.h"
#include "drawing/geometryutils.h"

#include <QImage>
#include <QPolygonF>
#include <QVector2D>

#include <opencv2/core.hpp>

#include <cmath>

namespace {

// Preset for output arguments. A row that expects a miss lists it as its result, so the ordinary
// tolerance check then proves that the output was not written.
constexpr double untouched = 123.25;

// Straight distance, limit included. A NaN coordinate makes the comparison false, so it fails the
// check instead of slipping through.
bool near(const QPointF& a, const QPointF& b, double tolerance)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= tolerance;
}

// Ten significant digits, because the default six would hide deviations as small as the tolerances
// used below.
QString text(const QPointF& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 10).arg(p.y(), 0, 'g', 10);
}

// Holds the same vertices as uShape; whether the edge from (0, 10) back to (0, 0) exists is
// decided by the closed flag of the call. The vertices lie at arc lengths 0, 10, 20 and 30, from
// which the arc columns below are worked out.
const QPolygonF square{QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)};
// Open U: bottom, right side, top.
const QPolygonF uShape{QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)};

} // namespace

class TestGeometryUtils : public QObject
{
    Q_OBJECT
private slots:
    void polygonSelfIntersection_data()
    {
        QTest::addColumn<QPolygonF>("polygon");
        QTest::addColumn<bool>("crosses");
        QTest::newRow("empty") << QPolygonF() << false;
        QTest::newRow("two points") << QPolygonF{QPointF(0, 0), QPointF(5, 5)} << false;
        QTest::newRow("triangle") << QPolygonF{QPointF(0, 0), QPointF(10, 0), QPointF(3, 8)} << false;
        // Neighbouring edges share a corner, and that contact must not count as a crossing.
        QTest::newRow("square") << square << false;
        // The diagonals (0, 0)-(10, 10) and (10, 0)-(0, 10) cross at (5, 5).
        QTest::newRow("figure eight") << QPolygonF{QPointF(0, 0), QPointF(10, 10), QPointF(10, 0), QPointF(0, 10)}
                                      << true;
        // A dent alone is no crossing; the row guards against taking concave for
        // self-intersecting.
        QTest::newRow("concave arrow") << QPolygonF{QPointF(0, 0), QPointF(10, 5), QPointF(0, 10), QPointF(4, 5)}
                                       << false;
        QTest::newRow("pentagram") << QPolygonF{QPointF(0, 3), QPointF(10, 3), QPointF(2, 10), QPointF(5, 0),
                                                QPointF(8, 10)}
                                   << true;
        // The edge (10, 10)-(5, -5) passes y = 0 at x = 6.67 and the edge (5, -5)-(0, 10) at x =
        // 3.33, so both cut the first edge.
        QTest::newRow("eight closing over the first edge")
            << QPolygonF{QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(5, -5), QPointF(0, 10)} << true;
    }

    void polygonSelfIntersection()
    {
        QFETCH(QPolygonF, polygon);
        QFETCH(bool, crosses);
        QCOMPARE(GeometryUtils::selfIntersects(polygon), crosses);
    }

    // Asks whether a polygon would cross itself once the point is appended. The closed flag
    // decides whether the edge from the new point back to the first vertex is tested as well.
    void newPointSelfIntersection_data()
    {
        QTest::addColumn<QPolygonF>("polygon");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("crosses");
        const QPolygonF corner{QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)};
        QTest::newRow("one vertex") << QPolygonF{QPointF(0, 0)} << QPointF(5, 5) << true << false;
        // The new edge runs from (10, 0) back over the first one to (-5, 0); such an overlap on
        // one line is not reported as a crossing.
        QTest::newRow("two vertices, open") << QPolygonF{QPointF(0, 0), QPointF(10, 0)} << QPointF(-5, 0) << false
                                            << false;
        QTest::newRow("two vertices, closed") << QPolygonF{QPointF(0, 0), QPointF(10, 0)} << QPointF(5, -5) << true
                                              << false;
        // The new edge from (10, 10) to (5, -5) meets y = 0 at x = 6.67, inside the first edge.
        QTest::newRow("new edge crosses the first") << corner << QPointF(5, -5) << false << true;
        QTest::newRow("new edge clear") << corner << QPointF(15, 5) << false << false;
        // Same point as in the row before, but now the closing edge from (15, 5) to (0, 0) cuts
        // the side x = 10 at y = 3.33.
        QTest::newRow("closing edge crosses") << corner << QPointF(15, 5) << true << true;
        QTest::newRow("square completed") << corner << QPointF(0, 10) << true << false;
    }

    void newPointSelfIntersection()
    {
        QFETCH(QPolygonF, polygon);
        QFETCH(QPointF, point);
        QFETCH(bool, closed);
        QFETCH(bool, crosses);
        QCOMPARE(GeometryUtils::selfIntersects(polygon, point, closed), crosses);
    }

    // t is measured on the second line, as o2 + t * d2. In the first row -5 + 2.5 * 2 = 0 brings
    // the second line onto the first.
    void lineLine_data()
    {
        QTest::addColumn<QPointF>("o1");
        QTest::addColumn<QVector2D>("d1");
        QTest::addColumn<QPointF>("o2");
        QTest::addColumn<QVector2D>("d2");
        QTest::addColumn<bool>("meets");
        QTest::addColumn<double>("t");
        QTest::newRow("perpendicular") << QPointF(0, 0) << QVector2D(1, 0) << QPointF(5, -5) << QVector2D(0, 2)
                                       << true << 2.5;
        QTest::newRow("oblique") << QPointF(0, 0) << QVector2D(1, 1) << QPointF(10, 0) << QVector2D(-1, 1) << true
                                 << 5.0;
        QTest::newRow("parallel") << QPointF(0, 0) << QVector2D(1, 0) << QPointF(0, 3) << QVector2D(2, 0) << false
                                  << untouched;
        // Lines count as parallel when the cross product of their directions is below 1e-5. Here
        // it is 9e-6, so there is no result although the lines would meet far away.
        QTest::newRow("cross product below 1e-5") << QPointF(0, 0) << QVector2D(1, 0) << QPointF(0, 3)
                                                  << QVector2D(1, 9e-6f) << false << untouched;
        // With 2e-5 the lines do meet: from y = 3 down to 0 takes t = -3 / 2e-5 = -150000.
        QTest::newRow("cross product above 1e-5") << QPointF(0, 0) << QVector2D(1, 0) << QPointF(0, 3)
                                                  << QVector2D(1, 2e-5f) << true << -150000.0;
    }

    void lineLine()
    {
        QFETCH(QPointF, o1);
        QFETCH(QVector2D, d1);
        QFETCH(QPointF, o2);
        QFETCH(QVector2D, d2);
        QFETCH(bool, meets);
        QFETCH(double, t);
        double found = untouched;
        QCOMPARE(GeometryUtils::lineLineIntersDistance(o1, d1, o2, d2, found), meets);
        // The tolerance grows with t because the directions are floats: at t = -150000 a deviation
        // of 1.5 is allowed, while below 1 it stays at 1e-5.
        QVERIFY2(std::abs(found - t) <= 1e-5 * std::max(1.0, std::abs(t)), qPrintable(QString::number(found)));
        QPointF point(untouched, untouched);
        QCOMPARE(GeometryUtils::lineLineInters(o1, d1, o2, d2, point), meets);
        // Builds the point from the second line, which ties the point variant to the distance
        // variant; on a miss both must leave their output alone.
        const QPointF expected = meets ? o2 + t * d2.toPointF() : QPointF(untouched, untouched);
        QVERIFY2(near(point, expected, 1e-3 * std::max(1.0, std::abs(t))), qPrintable(text(point)));
    }

    // Here t runs along the line o + t * d, not along the segment. The line extends both ways, so
    // a segment behind the origin gives a negative t.
    void lineSegment_data()
    {
        QTest::addColumn<QPointF>("o");
        QTest::addColumn<QVector2D>("d");
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<bool>("meets");
        QTest::addColumn<double>("t");
        const QPointF a(0, 0);
        const QPointF b(10, 0);
        QTest::newRow("middle") << QPointF(5, -5) << QVector2D(0, 1) << a << b << true << 5.0;
        // From y = 5 with steps of 2, y = 0 is reached at t = -2.5.
        QTest::newRow("behind the origin") << QPointF(5, 5) << QVector2D(0, 2) << a << b << true << -2.5;
        QTest::newRow("through the end point") << QPointF(10, -5) << QVector2D(0, 1) << a << b << true << 5.0;
        // Ends are widened by 0.001, so a line through a shared vertex is not lost to rounding:
        // 10.0008 still hits, 10.01 no longer does.
        QTest::newRow("within 0.001 beyond the end") << QPointF(10.0008, -5) << QVector2D(0, 1) << a << b << true
                                                     << 5.0;
        QTest::newRow("within 0.001 before the start") << QPointF(-0.0008, -5) << QVector2D(0, 1) << a << b << true
                                                       << 5.0;
        QTest::newRow("beyond the end") << QPointF(10.01, -5) << QVector2D(0, 1) << a << b << false << untouched;
        // A segment of length 0.0009 is refused as a whole, even though the line x = 0 passes
        // right through its start.
        QTest::newRow("degenerate segment") << QPointF(0, -5) << QVector2D(0, 1) << a << QPointF(0.0009, 0)
                                            << false << untouched;
        QTest::newRow("parallel") << QPointF(0, -5) << QVector2D(1, 0) << a << b << false << untouched;
        QTest::newRow("oblique segment") << QPointF(0, 5) << QVector2D(1, 0) << QPointF(0, 0) << QPointF(10, 10)
                                         << true << 5.0;
    }

    void lineSegment()
    {
        QFETCH(QPointF, o);
        QFETCH(QVector2D, d);
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(bool, meets);
        QFETCH(double, t);
        double found = untouched;
        QCOMPARE(GeometryUtils::lineSegmentIntersDistance(o, d, a, b, found), meets);
        QVERIFY2(std::abs(found - t) <= 1e-4, qPrintable(QString::number(found)));
    }

    // The crossing with the smallest absolute t wins, and arc is the length along the polyline up
    // to it. Without a crossing, arc is the full length, 30 for uShape.
    void linePolyline_data()
    {
        QTest::addColumn<QPolygonF>("polyline");
        QTest::addColumn<QPointF>("o");
        QTest::addColumn<QVector2D>("d");
        QTest::addColumn<bool>("meets");
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("arc");
        // From (5, 2) the bottom is at t = -2 and the top at t = 8; the bottom is nearer, 5 along
        // the first edge.
        QTest::newRow("nearest below") << uShape << QPointF(5, 2) << QVector2D(0, 1) << true << -2.0 << 5.0;
        // The top is nearer here, at arc length 10 + 10 + 5 = 25.
        QTest::newRow("nearest above") << uShape << QPointF(5, 8) << QVector2D(0, 1) << true << 2.0 << 25.0;
        // Bottom and top are both 5 away; the earlier edge is kept, so the result does not depend
        // on rounding order further along.
        QTest::newRow("equal magnitude: the first") << uShape << QPointF(5, 5) << QVector2D(0, 1) << true << -5.0
                                                    << 5.0;
        // An open polyline has no left side, so the line from x = 0 first meets the right side at
        // t = 10, with arc 10 + 4 = 14.
        QTest::newRow("side") << uShape << QPointF(0, 4) << QVector2D(1, 0) << true << 10.0 << 14.0;
        QTest::newRow("missed: whole length") << uShape << QPointF(20, 0) << QVector2D(0, 1) << false << untouched
                                              << 30.0;
        // The bottom would be met at t = 20000, which is beyond the accepted range, so this counts
        // as a miss and arc again holds the full length.
        QTest::newRow("too far along the line") << uShape << QPointF(5, -20000) << QVector2D(0, 1) << false
                                                << untouched << 30.0;
        QTest::newRow("one point") << QPolygonF{QPointF(5, 0)} << QPointF(5, -1) << QVector2D(0, 1) << false
                                   << untouched << 0.0;
    }

    void linePolyline()
    {
        QFETCH(QPolygonF, polyline);
        QFETCH(QPointF, o);
        QFETCH(QVector2D, d);
        QFETCH(bool, meets);
        QFETCH(double, t);
        QFETCH(double, arc);
        double found = untouched;
        // Preset to a length that cannot occur, since arc must be written on a miss as well.
        double arcLength = -1;
        QCOMPARE(GeometryUtils::linePolyLineInters(o, d, polyline, found, arcLength), meets);
        QVERIFY2(std::abs(found - t) <= 1e-4, qPrintable(QString::number(found)));
        QVERIFY2(std::abs(arcLength - arc) <= 1e-4, qPrintable(QString::number(arcLength)));
        // Reset so that the overload without arc length has to deliver t itself and cannot pass on
        // the value from the call above.
        found = untouched;
        QCOMPARE(GeometryUtils::linePolyLineInters(o, d, polyline, found), meets);
        QVERIFY(std::abs(found - t) <= 1e-4);
    }

    void lineBezier_data()
    {
        QTest::addColumn<QPointF>("c1");
        QTest::addColumn<QPointF>("c2");
        QTest::addColumn<double>("x");
        // A quarter arc from (0, 0) to (100, 100), crossed by vertical lines; the truth is solved on the curve.
        QTest::newRow("quarter arc, x 50") << QPointF(0, 55.23) << QPointF(44.77, 100) << 50.0;
        QTest::newRow("quarter arc, x 3") << QPointF(0, 55.23) << QPointF(44.77, 100) << 3.0;
        // The control points step back from x = 60 to 40, yet x(t) keeps growing: its derivative
        // is smallest at t = 0.5, where it is still 60. The bisection in lineBezier() relies on
        // this, so new rows must keep x(t) rising.
        QTest::newRow("s curve, x 37.5") << QPointF(60, -40) << QPointF(40, 140) << 37.5;
        QTest::newRow("straight, x 40") << QPointF(33, 33) << QPointF(66, 66) << 40.0;
    }

    void lineBezier()
    {
        QFETCH(QPointF, c1);
        QFETCH(QPointF, c2);
        QFETCH(double, x);
        const BezierCurve curve(QPointF(0, 0), c1, c2, QPointF(100, 100));
        // Bisection for the parameter whose point lies on x (x(t) grows on these curves).
        double lo = 0;
        double hi = 1;
        // Keeps the point at lo left of x and the point at hi at or beyond it. Sixty halvings
        // shrink the interval to about 1e-18, finer than a double can resolve near these
        // parameters.
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2;
            (curve.positionAt(mid).x() < x ? lo : hi) = mid;
        }
        const QPointF truth = curve.positionAt(lo);

        // Starts below the curve at y = -20 with direction (0, 2), so the crossing is at y = -20 +
        // 2 * t. A result that ignored the length of the direction would be off by a factor of
        // two.
        const QPointF origin(x, -20);
        double t = 0;
        QVERIFY(GeometryUtils::lineBezierInters(curve, origin, QVector2D(0, 2), t, 0.5));
        // The tolerance is a tenth of the 0.5 step handed to the call, so a crossing merely
        // snapped to a nearby sample would in general fail.
        QVERIFY2(std::abs(origin.y() + 2 * t - truth.y()) < 0.05, qPrintable(QString::number(t)));
        QPointF point;
        QVERIFY(GeometryUtils::lineBezierInters(curve, origin, QVector2D(0, 2), point, 0.5));
        QVERIFY2(near(point, truth, 0.05), qPrintable(text(point) + " vs " + text(truth)));
    }

    // One output variable serves all four calls and is compared once at the end, so none of them
    // may write to it.
    void bezierMisses()
    {
        double t = untouched;
        // Shorter than one step: no samples to cross.
        const BezierCurve tiny(QPointF(0, 0), QPointF(0.1, 0), QPointF(0.2, 0), QPointF(0.3, 0));
        QVERIFY(!GeometryUtils::lineBezierInters(tiny, QPointF(0.15, -1), QVector2D(0, 1), t, 0.5));
        const BezierCurve line(QPointF(0, 0), QPointF(30, 0), QPointF(60, 0), QPointF(90, 0));
        // The curve ends at x = 90 and must not be extended to meet the line at x = 95.
        QVERIFY(!GeometryUtils::lineBezierInters(line, QPointF(95, -1), QVector2D(0, 1), t, 0.5));
        // The line does point at the curve, but the crossing at t = 20000 is out of range.
        QVERIFY(!GeometryUtils::lineBezierInters(line, QPointF(45, -20000), QVector2D(0, 1), t, 0.5));
        // The same line would cross at t = 1; it is the step of 0 alone that makes the query give
        // up.
        QVERIFY(!GeometryUtils::lineBezierInters(line, QPointF(45, -1), QVector2D(0, 1), t, 0));
        QCOMPARE(t, untouched);
    }

    void closestPointOnSegment_data()
    {
        QTest::addColumn<QVector2D>("point");
        QTest::addColumn<QVector2D>("a");
        QTest::addColumn<QVector2D>("b");
        QTest::addColumn<QVector2D>("closest");
        QTest::newRow("before a") << QVector2D(-3, 2) << QVector2D(0, 0) << QVector2D(10, 0) << QVector2D(0, 0);
        QTest::newRow("beyond b") << QVector2D(13, -2) << QVector2D(0, 0) << QVector2D(10, 0) << QVector2D(10, 0);
        // Projecting (4, 7) on the diagonal gives (4 * 10 + 7 * 10) / 200 = 0.55 of its length,
        // hence (5.5, 5.5).
        QTest::newRow("projected") << QVector2D(4, 7) << QVector2D(0, 0) << QVector2D(10, 10) << QVector2D(5.5, 5.5);
        // The ends are about 1e-6 apart. Either would satisfy the tolerance; what the row rules
        // out is a NaN or a runaway value from dividing by almost nothing.
        QTest::newRow("degenerate") << QVector2D(4, 7) << QVector2D(1, 1) << QVector2D(1, 1.000001f)
                                    << QVector2D(1, 1);
    }

    void closestPointOnSegment()
    {
        QFETCH(QVector2D, point);
        QFETCH(QVector2D, a);
        QFETCH(QVector2D, b);
        QFETCH(QVector2D, closest);
        const QVector2D found = GeometryUtils::closestPointOnSegment(point, a, b);
        QVERIFY2((found - closest).length() < 1e-5f, qPrintable(text(found.toPointF())));
    }

    // index names the edge by its starting vertex, and arc is the length along the polygon from
    // vertex 0 to the closest point.
    void closestPoint_data()
    {
        QTest::addColumn<QPolygonF>("polygon");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("closest");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("arc");
        QTest::newRow("side") << uShape << false << QPointF(12, 4) << QPointF(10, 4) << 1 << 14.0;
        // The centre is 5 away from all three edges; the first one is kept.
        QTest::newRow("equal distance: the first") << uShape << false << QPointF(5, 5) << QPointF(5, 0) << 0 << 5.0;
        // Without a closing edge the nearest place is the end vertex (0, 10), 4.12 away, against
        // 6.08 for (0, 0). It belongs to edge 2 and lies at the full arc length of 30.
        QTest::newRow("open: no closing edge") << uShape << false << QPointF(-1, 6) << QPointF(0, 10) << 2 << 30.0;
        // The closing edge has index 3 and starts at arc length 30, so its middle is at 35.
        QTest::newRow("closed: the closing edge") << square << true << QPointF(-1, 5) << QPointF(0, 5) << 3 << 35.0;
        // No edge at all: the arc and the index are -1 and the point is not written.
        QTest::newRow("one point") << QPolygonF{QPointF(3, 3)} << false << QPointF(0, 0)
                                   << QPointF(untouched, untouched) << -1 << -1.0;
        // Closing a single vertex gives one edge from it to itself, so there is a result at arc
        // length 0.
        QTest::newRow("one point, closed: a point segment")
            << QPolygonF{QPointF(3, 3)} << true << QPointF(0, 0) << QPointF(3, 3) << 0 << 0.0;
    }

    void closestPoint()
    {
        QFETCH(QPolygonF, polygon);
        QFETCH(bool, closed);
        QFETCH(QPointF, point);
        QFETCH(QPointF, closest);
        QFETCH(int, index);
        QFETCH(double, arc);
        QPointF found(untouched, untouched);
        // Neither a valid index nor the -1 of a miss, so a missing write would show.
        int foundIndex = 77;
        const float foundArc =
            GeometryUtils::getClosestPoint(QVector2D(point), false, closed, polygon, found, foundIndex);
        QCOMPARE(foundIndex, index);
        QVERIFY2(near(found, closest, 1e-5), qPrintable(text(found)));
        QCOMPARE(double(foundArc), arc);
        // The short overload takes no closed flag and has to match the open case, so closed rows
        // skip it.
        if (!closed) {
            found = QPointF(untouched, untouched);
            QCOMPARE(double(GeometryUtils::getClosestPoint(QVector2D(point), polygon, found, foundIndex)), arc);
            QCOMPARE(foundIndex, index);
        }
    }

    // Same four vertices, but joined by a curve. Each query point lies outside the square,
    // opposite the middle of one edge, so the expected index is unambiguous.
    void closestPointOnSpline_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("index");
        QTest::newRow("closed, edge 0") << true << QPointF(5, -3) << 0;
        QTest::newRow("closed, edge 1") << true << QPointF(13, 5) << 1;
        QTest::newRow("closed, edge 2") << true << QPointF(5, 13) << 2;
        QTest::newRow("closed, closing edge") << true << QPointF(-3, 5) << 3;
        QTest::newRow("open, edge 1") << false << QPointF(13, 5) << 1;
        QTest::newRow("open, last edge") << false << QPointF(5, 13) << 2;
    }

    void closestPointOnSpline()
    {
        QFETCH(bool, closed);
        QFETCH(QPointF, point);
        QFETCH(int, index);
        QPointF found;
        int foundIndex = -7;
        const float arc = GeometryUtils::getClosestPoint(QVector2D(point), true, closed, square, found, foundIndex);
        QCOMPARE(foundIndex, index);

        // The point is the nearest of the discretised curve, and the arc length leads to it along the curve.
        QList<QPointF> curve;
        // Samples the curve independently, so the distance of the found point can be compared with
        // the best sample. It may be closer than that, but not farther by more than rounding.
        GeometryUtils::discretizeSpline(square, closed, curve);
        double nearest = 1e9;
        for (const QPointF& p : curve)
            nearest = std::min(nearest, std::hypot(p.x() - point.x(), p.y() - point.y()));
        QVERIFY(std::hypot(found.x() - point.x(), found.y() - point.y()) <= nearest + 1e-4);
        QList<QPointF> walked;
        std::vector<QPointF> cps;
        GeometryUtils::computeCPs(square, false, cps);
        // Walking from 0 to the returned arc length has to end at the found point. This is done
        // for open splines only, because the control points above were computed for the open
        // curve.
        if (!closed) {
            GeometryUtils::discretizeSpline(square, cps, walked, 0, arc);
            QVERIFY(!walked.isEmpty());
            QVERIFY2(near(walked.last(), found, 0.05), qPrintable(text(walked.last()) + " vs " + text(found)));
        }
    }

    // Differs from the straight case with one closed vertex: no point is returned and the arc is
    // -1, yet the index is set to 0. Callers therefore have to judge by the arc, not by the index.
    void closestPointOnSplineOfOnePoint()
    {
        QPointF found(untouched, untouched);
        int index = -7;
        QCOMPARE(GeometryUtils::getClosestPoint(QVector2D(1, 1), true, true, QPolygonF{QPointF(3, 3)}, found, index),
                 -1.0f);
        QCOMPARE(index, 0);
        QCOMPARE(found, QPointF(untouched, untouched));
    }

    void closedSplinePointCounts_data()
    {
        QTest::addColumn<QPolygonF>("polygon");
        QTest::newRow("2 points") << QPolygonF{QPointF(0, 0), QPointF(10, 5)};
        QTest::newRow("triangle") << QPolygonF{QPointF(0, 0), QPointF(10, 0), QPointF(3, 8)};
        QTest::newRow("square") << square;
        QTest::newRow("7 points") << QPolygonF{QPointF(0, 0), QPointF(4, -2), QPointF(9, 1), QPointF(12, 6),
                                               QPointF(8, 11), QPointF(2, 9), QPointF(-1, 4)};
    }

    // Each segment yields 51 samples, 50 steps plus both ends, and starts holds the first sample
    // index of each segment plus a final entry for the total. A closed square gives 204 samples
    // with starts at 0, 51, 102, 153 and 204.
    void closedSplinePointCounts()
    {
        QFETCH(QPolygonF, polygon);
        const int n = int(polygon.size());
        QList<QPointF> list;
        std::vector<int> starts;
        GeometryUtils::discretizeSpline(polygon, true, list, starts);
        QCOMPARE(list.size(), qsizetype(n * 51));
        QCOMPARE(starts.size(), size_t(n + 1));
        for (int k = 0; k <= n; ++k)
            QCOMPARE(starts[size_t(k)], 51 * k);
        // Each segment starts at its vertex and ends at the next one.
        for (int k = 0; k < n; ++k) {
            // Inner vertices appear twice in the list, as the last sample of one segment and the
            // first of the next. The modulo leads the last segment back to vertex 0.
            QVERIFY2(near(list[starts[size_t(k)]], polygon[k], 1e-9), qPrintable(QString::number(k)));
            QVERIFY(near(list[starts[size_t(k + 1)] - 1], polygon[(k + 1) % n], 1e-9));
        }

        // Reuses the filled containers on purpose: the open spline has one segment fewer, so the
        // sizes only fit if the call replaces the old content instead of appending.
        GeometryUtils::discretizeSpline(polygon, false, list, starts);
        QCOMPARE(list.size(), qsizetype((n - 1) * 51));
        QCOMPARE(starts.size(), size_t(n));
        QCOMPARE(starts.back(), 51 * (n - 1));
    }

    // Both outputs keep their previous content when there is no segment to sample, so a caller
    // that reuses containers must not take them for a fresh result.
    void splineOfFewerThanTwoPointsLeavesTheOutputs()
    {
        QList<QPointF> list{QPointF(1, 2)};
        std::vector<int> starts{4};
        GeometryUtils::discretizeSpline(QPolygonF{QPointF(5, 5)}, true, list, starts);
        QCOMPARE(list, QList<QPointF>{QPointF(1, 2)});
        QCOMPARE(starts, std::vector<int>{4});
    }

    void openSplineOfTwoPointsIsTheirSegment()
    {
        const QPolygonF segment{QPointF(2, 1), QPointF(12, 6)};
        std::vector<QPointF> cps;
        GeometryUtils::computeCPs(segment, false, cps);
        // With no neighbours to set a tangent, the two control points fall on the end points,
        // which makes the curve a straight segment.
        QCOMPARE(cps, (std::vector<QPointF>{QPointF(2, 1), QPointF(12, 6)}));
        QList<QPointF> list;
        GeometryUtils::discretizeSpline(segment, false, list);
        QCOMPARE(list.size(), 51);
        // Below the first sample at x = 2, so the strict comparison holds from the start. Strictly
        // rising x also rules out repeated samples.
        double previousX = 1;
        for (const QPointF& p : list) {
            QVERIFY(std::abs((p.y() - 1) - (p.x() - 2) / 2) < 1e-9);
            QVERIFY(p.x() > previousX);
            previousX = p.x();
        }
    }

    void controlPoints()
    {
        QPointF incoming;
        QPointF outgoing;
        const QPointF p0(0, 0);
        const QPointF p1(10, 0);
        const QPointF p2(20, 10);
        // The chord from p0 to p2 is 22.36 long, so the two control points must be 0.4 * 22.36 =
        // 8.94 apart.
        GeometryUtils::computeCPs(p0, p1, p2, incoming, outgoing, 0.4);
        // Along the chord P0-P2, apart in proportion to the neighbouring edges, 0.4 of the chord in all.
        const QPointF chord = p2 - p0;
        const QPointF span = outgoing - incoming;
        // A cross product of zero means that the span is parallel to the chord, whatever its
        // length.
        QVERIFY(std::abs(span.x() * chord.y() - span.y() * chord.x()) < 1e-9);
        QVERIFY(std::abs(std::hypot(span.x(), span.y()) - 0.4 * std::hypot(chord.x(), chord.y())) < 1e-9);
        const double ratio = std::hypot(outgoing.x() - p1.x(), outgoing.y() - p1.y())
                             / std::hypot(p1.x() - incoming.x(), p1.y() - incoming.y());
        // The neighbouring edges are 10 and 14.14 long, so the outgoing control point lies 1.414
        // times as far from p1 as the incoming one.
        QVERIFY(std::abs(ratio - std::hypot(10, 10) / 10) < 1e-9);

        // Coincident points give the vertex itself, never NaN.
        GeometryUtils::computeCPs(p1, p1, p1, incoming, outgoing, 0.4);
        QCOMPARE(incoming, p1);
        QCOMPARE(outgoing, p1);

        std::vector<QPointF> cps;
        GeometryUtils::computeCPs(square, true, cps);
        // Two control points per segment: four segments when closed give 8, three when open give
        // 6. In the open case the outermost ones coincide with the end vertices.
        QCOMPARE(cps.size(), size_t(8));
        GeometryUtils::computeCPs(square, false, cps);
        QCOMPARE(cps.size(), size_t(6));
        QCOMPARE(cps.front(), square.first());
        QCOMPARE(cps.back(), square.last());
        GeometryUtils::computeCPs(QPolygonF{QPointF(1, 1)}, false, cps);
        // The vector still held six entries, so a single point empties it, whereas
        // discretizeSpline() leaves its lists alone.
        QVERIFY(cps.empty());
    }

    // Cuts out the stretch between two arc lengths. A count of -1 means that the number of samples
    // is not checked.
    void arcLengthWalk_data()
    {
        QTest::addColumn<float>("from");
        QTest::addColumn<float>("to");
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("last");
        QTest::addColumn<int>("count");
        // The straight spline (0,0)-(100,0) of two points; its first samples lie at x 0.1184 and 0.4672.
        QTest::newRow("inside") << 10.0f << 30.0f << QPointF(10, 0) << QPointF(30, 0) << -1;
        // The samples follow x = 100 * (3t² - 2t³), which gives 0.1184 at t = 0.02. The list is
        // therefore 0.1, 0.1184 and 0.2, with the ends interpolated.
        QTest::newRow("one step: start, the sample beyond, end") << 0.1f << 0.2f << QPointF(0.1, 0)
                                                                  << QPointF(0.2, 0) << 3;
        // The first sample beyond the start, 0.1184, stays in the list even though the walk ends
        // at 0.11 before it, so x need not rise up to the last entry.
        QTest::newRow("end before the sample beyond the start") << 0.1f << 0.11f << QPointF(0.1, 0)
                                                                 << QPointF(0.11, 0) << 3;
        // An end beyond the curve is cut to the last point at x = 100 and is no error.
        QTest::newRow("past the end") << 50.0f << 500.0f << QPointF(50, 0) << QPointF(100, 0) << -1;
    }

    void arcLengthWalk()
    {
        QFETCH(float, from);
        QFETCH(float, to);
        QFETCH(QPointF, first);
        QFETCH(QPointF, last);
        QFETCH(int, count);
        const QPolygonF line{QPointF(0, 0), QPointF(100, 0)};
        std::vector<QPointF> cps;
        GeometryUtils::computeCPs(line, false, cps);
        // The stray entry must be gone afterwards, otherwise the check of the first point fails.
        QList<QPointF> list{QPointF(-1, -1)};
        GeometryUtils::discretizeSpline(line, cps, list, from, to);
        QVERIFY(list.size() >= 2);
        if (count >= 0)
            QCOMPARE(list.size(), qsizetype(count));
        QVERIFY2(near(list.first(), first, 1e-4), qPrintable(text(list.first())));
        QVERIFY2(near(list.last(), last, 1e-4), qPrintable(text(list.last())));
        // Looks at inner samples only and bounds them just from below, since one of them may lie
        // past the end, as in the row from 0.1 to 0.11.
        for (qsizetype i = 1; i + 1 < list.size(); ++i)
            QVERIFY(list[i].x() >= first.x() && list[i].y() == 0);
    }

    void arcLengthWalkAlongACurve()
    {
        const QPolygonF polygon{QPointF(0, 0), QPointF(30, 20), QPointF(60, -10), QPointF(90, 15)};
        std::vector<QPointF> cps;
        GeometryUtils::computeCPs(polygon, false, cps);
        QList<QPointF> walked;
        GeometryUtils::discretizeSpline(polygon, cps, walked, 20, 70);
        // The walk from 20 to 70 has to measure 50 along its own samples. That holds only if both
        // ends are interpolated at the exact arc length rather than moved to the nearest sample.
        QCOMPARE(float(GeometryUtils::computeLength(walked, false)), 50.0f);

        // Control points of another polygon: nothing.
        GeometryUtils::discretizeSpline(polygon, std::vector<QPointF>{QPointF(0, 0)}, walked, 0, 10);
        // Four points need six control points and got one. The list still held the previous walk,
        // so the mismatch clears it.
        QVERIFY(walked.isEmpty());
    }

    void polylineLength_data()
    {
        QTest::addColumn<QPolygonF>("polyline");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<double>("length");
        const QPolygonF triangle{QPointF(0, 0), QPointF(3, 0), QPointF(3, 4)};
        // The sides are 3 and 4, so the open length is 7; closing adds the hypotenuse of 5 and
        // gives 12.
        QTest::newRow("open") << triangle << false << 7.0;
        QTest::newRow("closed") << triangle << true << 12.0;
        QTest::newRow("one point") << QPolygonF{QPointF(3, 3)} << true << 0.0;
    }

    void polylineLength()
    {
        QFETCH(QPolygonF, polyline);
        QFETCH(bool, closed);
        QFETCH(double, length);
        QCOMPARE(GeometryUtils::computeLength(polyline, closed), length);
    }

    void matrixToImage()
    {
        cv::Mat bgr(2, 3, CV_8UC3);
        // Each channel varies in its own way with x and y, so swapped channels or swapped axes
        // would both show.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(10 * x), uchar(100 + y), uchar(200 + x + y));
        // Kept for the round trip at the end, because bgr itself is overwritten before that.
        const cv::Mat before = bgr.clone();
        const QImage image = GeometryUtils::fromCvMat2QImage(bgr);
        QCOMPARE(image.format(), QImage::Format_RGB888);
        QCOMPARE(image.size(), QSize(3, 2));
        // Blanking the matrix after the conversion shows that the image owns its pixels; one that
        // merely wrapped the matrix memory would now be black.
        bgr.setTo(cv::Scalar(0, 0, 0));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(image.pixel(x, y), qRgb(200 + x + y, 100 + y, 10 * x));
        // The infinity norm is the largest single difference, so zero means that every byte
        // survived both conversions.
        QVERIFY(cv::norm(before, GeometryUtils::fromQImage2CvMat(image), cv::NORM_INF) == 0);

        // Other channel counts and empty matrices give a null image, so callers have to test
        // isNull().
        QVERIFY(GeometryUtils::fromCvMat2QImage(cv::Mat(2, 2, CV_8UC4)).isNull());
        QVERIFY(GeometryUtils::fromCvMat2QImage(cv::Mat()).isNull());
    }

    void imageToMatrix_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("argb32") << int(QImage::Format_ARGB32);
        // Three pixels take 9 bytes, but QImage aligns its rows to 4 bytes and uses 12. Copying
        // the pixels as one block would shift the second row.
        QTest::newRow("rgb888, padded rows") << int(QImage::Format_RGB888);
        QTest::newRow("rgb32") << int(QImage::Format_RGB32);
    }

    void imageToMatrix()
    {
        QFETCH(int, format);
        QImage image(3, 2, QImage::Format(format));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                image.setPixel(x, y, qRgb(20 * x, 50 + y, 90 + x));
        // Whatever the source format, the result is a three-channel matrix in blue, green, red
        // order.
        const cv::Mat bgr = GeometryUtils::fromQImage2CvMat(image);
        QCOMPARE(bgr.type(), CV_8UC3);
        QCOMPARE(bgr.cols, 3);
        QCOMPARE(bgr.rows, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(bgr.at<cv::Vec3b>(y, x), cv::Vec3b(uchar(90 + x), uchar(50 + y), uchar(20 * x)));
        QVERIFY(GeometryUtils::fromQImage2CvMat(QImage()).empty());
    }

    void maskedMedian_data()
    {
        QTest::addColumn<QList<int>>("greens");
        QTest::addColumn<QList<int>>("mask");
        QTest::addColumn<double>("median");
        QTest::newRow("uniform") << QList<int>{100, 100, 100, 100} << QList<int>{255, 255, 255, 255} << 100.0;
        // Only 30, 10 and 20 are under the mask, and their middle value is 20; the 250 must not
        // take part.
        QTest::newRow("odd count") << QList<int>{30, 10, 20, 250} << QList<int>{255, 255, 255, 0} << 20.0;
        // Two of the four pixels are at 50, which already makes half, so the lower level is
        // returned and not the mean of 125.
        QTest::newRow("half reached at the lower level") << QList<int>{50, 200, 50, 200}
                                                         << QList<int>{255, 255, 255, 255} << 50.0;
        QTest::newRow("only outside the mask differs") << QList<int>{7, 7, 0, 254} << QList<int>{255, 255, 0, 0}
                                                       << 7.0;
        QTest::newRow("level 255 counts in no bin") << QList<int>{255, 255, 255, 255}
                                                    << QList<int>{255, 255, 255, 255} << 0.0;
        // An empty selection gives 0, which is distinct from the -1 for unusable input.
        QTest::newRow("all-zero mask") << QList<int>{10, 20, 30, 40} << QList<int>{0, 0, 0, 0} << 0.0;
    }

    void maskedMedian()
    {
        QFETCH(QList<int>, greens);
        QFETCH(QList<int>, mask);
        QFETCH(double, median);
        cv::Mat image(2, 2, CV_8UC3);
        cv::Mat maskMat(2, 2, CV_8UC1);
        for (int i = 0; i < 4; ++i) {
            // Blue and red hold other levels: only green counts.
            image.at<cv::Vec3b>(i / 2, i % 2) = cv::Vec3b(uchar(255 - greens[i]), uchar(greens[i]), 3);
            // The four list entries fill the 2 x 2 matrices row by row, with i / 2 as the row and
            // i % 2 as the column.
            maskMat.at<uchar>(i / 2, i % 2) = uchar(mask[i]);
        }
        QCOMPARE(GeometryUtils::medianMat(image, 256, maskMat), median);
    }

    void maskedMedianOfALargeImage()
    {
        // Enough rows for the mask count to be spread over the worker threads.
        cv::Mat image(600, 400, CV_8UC3, cv::Scalar(0, 40, 0));
        image(cv::Rect(0, 0, 400, 301)).setTo(cv::Scalar(0, 90, 0));
        cv::Mat mask(600, 400, CV_8UC1, cv::Scalar(255));
        // 301 rows hold 90 and 299 hold 40. The lower level covers 119600 of 240000 pixels, just
        // short of half, so the median is 90.
        QCOMPARE(GeometryUtils::medianMat(image, 256, mask), 90.0);
        // Masking two of the brighter rows leaves 299 of each. Now 119600 of 239200 is exactly
        // half, and the median falls to 40. Miscounting the mask by a single row would change one
        // of the two results.
        mask(cv::Rect(0, 0, 400, 2)).setTo(0);
        QCOMPARE(GeometryUtils::medianMat(image, 256, mask), 40.0);
    }

    // Each row breaks one requirement: three 8-bit channels in the image, an 8-bit mask of the
    // same size that is not empty, and more than one bin.
    void maskedMedianRefusesOtherInputs_data()
    {
        QTest::addColumn<int>("imageType");
        QTest::addColumn<int>("maskType");
        QTest::addColumn<int>("maskRows");
        QTest::addColumn<int>("bins");
        QTest::newRow("four channels") << int(CV_8UC4) << int(CV_8UC1) << 4 << 256;
        QTest::newRow("one channel") << int(CV_8UC1) << int(CV_8UC1) << 4 << 256;
        QTest::newRow("16-bit mask") << int(CV_8UC3) << int(CV_16UC1) << 4 << 256;
        QTest::newRow("mask of another size") << int(CV_8UC3) << int(CV_8UC1) << 3 << 256;
        QTest::newRow("empty mask") << int(CV_8UC3) << int(CV_8UC1) << 0 << 256;
        QTest::newRow("one bin") << int(CV_8UC3) << int(CV_8UC1) << 4 << 1;
    }

    void maskedMedianRefusesOtherInputs()
    {
        QFETCH(int, imageType);
        QFETCH(int, maskType);
        QFETCH(int, maskRows);
        QFETCH(int, bins);
        const cv::Mat image(4, 4, imageType, cv::Scalar::all(9));
        // Zero rows stand for a mask that was never allocated.
        const cv::Mat mask = maskRows > 0 ? cv::Mat(maskRows, 4, maskType, cv::Scalar::all(255)) : cv::Mat();
        ovt::test::MessageCatcher catcher;
        // Levels start at 0, so -1 cannot be mistaken for a median. The refusal is also logged,
        // and the catcher has to exist before the call to see it.
        QCOMPARE(GeometryUtils::medianMat(image, bins, mask), -1.0);
        QVERIFY(catcher.contains(QStringLiteral("medianMat")));
    }
};

OVT_TEST_MAIN(TestGeometryUtils)
#include "tst_geometryutils.moc"
