/*
 * Checks how a spline derives its control points and where a straight line crosses it. A spline
 * has to be given its points first and its control points computed from them before it can be
 * intersected. The crossing comes back as a parameter t along the line, measured in units of the
 * direction vector, and is compared with the result on a finely discretised copy of the same
 * curve. A miss has to leave the caller's t as it was.
 */
#include "ovt_testmain.h"

#include "drawing/geometryutils.h"
#include "drawing/spline2d.h"

#include <cmath>

namespace {

Spline2D splineThrough(const QList<QPointF>& points)
{
    Spline2D spline;
    spline.points = points;
    spline.computeCPs();
    return spline;
}

// Six points whose x grows evenly from 0 to 100 while y stays between 44 and 53, so a vertical
// line between the ends has a crossing to find.
const QList<QPointF> wave{QPointF(0, 50), QPointF(20, 44), QPointF(40, 53), QPointF(60, 47), QPointF(80, 51),
                          QPointF(100, 49)};

} // namespace

class TestSpline2D : public QObject
{
    Q_OBJECT
private slots:
    void newSplineIsEmpty()
    {
        const Spline2D spline;
        QVERIFY(spline.points.isEmpty());
        QVERIFY(spline.controlPoints.empty());
        // A value no code path would produce by clearing t, so the last check shows that a miss
        // does not write to it.
        double t = 5;
        QVERIFY(!spline.intersectsLine(QPointF(0, 0), QVector2D(0, 1), t, 0.5));
        QCOMPARE(t, 5.0);
    }

    void controlPointsOfAnOpenSpline()
    {
        Spline2D spline = splineThrough(wave);
        std::vector<QPointF> expected;
        GeometryUtils::computeCPs(QPolygonF(wave), false, expected);
        QCOMPARE(spline.controlPoints, expected);
        // Two control points for each segment: six points make five segments and ten control
        // points. With one point fewer there are four segments and eight.
        QCOMPARE(spline.controlPoints.size(), size_t(10));
        // Recomputing replaces them.
        spline.points.removeLast();
        spline.computeCPs();
        QCOMPARE(spline.controlPoints.size(), size_t(8));
    }

    void crossing_data()
    {
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QVector2D>("direction");
        QTest::newRow("vertical, from above") << QPointF(37, 20) << QVector2D(0, 1);
        // A longer direction makes t smaller: the curve is roughly 43 away, so t is near 11. The
        // negative y makes the line run upwards from below.
        QTest::newRow("vertical, from below, long direction") << QPointF(63.5, 90) << QVector2D(0, -4);
        QTest::newRow("oblique") << QPointF(10, 10) << QVector2D(0.3f, 1);
        QTest::newRow("near a vertex") << QPointF(40.2, 0) << QVector2D(0, 1);
    }

    void crossing()
    {
        QFETCH(QPointF, origin);
        QFETCH(QVector2D, direction);
        const Spline2D spline = splineThrough(wave);
        double t = 0;
        QVERIFY(spline.intersectsLine(origin, direction, t, 0.5));
        // The same crossing on the spline's fine discretisation.
        QList<QPointF> curve;
        GeometryUtils::discretizeSpline(QPolygonF(wave), false, curve);
        double expected = 0;
        QVERIFY(GeometryUtils::linePolyLineInters(origin, direction, curve, expected));
        // The difference in t is multiplied by the direction's length to make it a distance, so
        // the 0.02 limit means the same for the row with length 4.
        QVERIFY2(std::abs(t - expected) * direction.length() < 0.02,
                 qPrintable(QStringLiteral("%1 vs %2").arg(t).arg(expected)));
    }

    void nearestOfTwoCrossings()
    {
        // A U: a horizontal line through both arms; the nearer one wins.
        const Spline2D spline =
            splineThrough({QPointF(0, 0), QPointF(2, 40), QPointF(20, 60), QPointF(38, 40), QPointF(40, 0)});
        double t = 0;
        // From x = 30 the right arm is about 9 ahead and the left arm about 29 behind.
        QVERIFY(spline.intersectsLine(QPointF(30, 20), QVector2D(1, 0), t, 0.5));
        QVERIFY2(t > 0 && t < 15, qPrintable(QString::number(t)));
        // From x = 8 the left arm is nearer but lies behind the origin, so t is negative. The line
        // extends both ways, and nearness goes by the size of t, not its sign.
        QVERIFY(spline.intersectsLine(QPointF(8, 20), QVector2D(1, 0), t, 0.5));
        QVERIFY2(t < 0 && t > -15, qPrintable(QString::number(t)));
    }

    void misses_data()
    {
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QVector2D>("direction");
        QTest::addColumn<bool>("dropControlPoints");
        QTest::newRow("beyond the last point") << QPointF(101, 0) << QVector2D(0, 1) << false;
        QTest::newRow("parallel, above") << QPointF(0, 10) << QVector2D(1, 0) << false;
        // The vertical line does meet the curve, but about 20050 from the origin, and a crossing
        // that far off has to count as a miss.
        QTest::newRow("crossing 10000 away") << QPointF(50, -20000) << QVector2D(0, 1) << false;
        QTest::newRow("control points not computed") << QPointF(50, 0) << QVector2D(0, 1) << true;
    }

    void misses()
    {
        QFETCH(QPointF, origin);
        QFETCH(QVector2D, direction);
        QFETCH(bool, dropControlPoints);
        Spline2D spline = splineThrough(wave);
        if (dropControlPoints)
            spline.controlPoints.pop_back();
        double t = 5;
        QVERIFY(!spline.intersectsLine(origin, direction, t, 0.5));
        QCOMPARE(t, 5.0);
    }
};

OVT_TEST_MAIN(TestSpline2D)
#include "tst_spline2d.moc"
