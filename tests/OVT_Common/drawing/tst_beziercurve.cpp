/*
 * Checks a cubic curve against hand-worked values, a numeric derivative and a length measured in
 * small chords. The arch is shared by the point, sampling and refinement tests, while the length
 * test builds a curve from its data row. Qt Test pairs a slot ending in _data with the slot of the
 * same name and runs that once per row.
 */
#include "ovt_testmain.h"

#include "drawing/beziercurve.h"

#include <cmath>

namespace {

bool near(const QPointF& a, const QPointF& b, double tolerance)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= tolerance;
}

const BezierCurve arch(QPointF(0, 0), QPointF(0, 3), QPointF(4, 3), QPointF(4, 0));

} // namespace

class TestBezierCurve : public QObject
{
    Q_OBJECT
private slots:
    void positionAndTangent()
    {
        QCOMPARE(arch.positionAt(0), QPointF(0, 0));
        QCOMPARE(arch.positionAt(1), QPointF(4, 0));
        // At t = 0.5 the four points weigh 1, 3, 3 and 1 eighths: x = (0 + 0 + 12 + 4) / 8 = 2 and
        // y = (0 + 9 + 9 + 0) / 8 = 2.25.
        QCOMPARE(arch.positionAt(0.5), QPointF(2, 2.25));
        // An end tangent is three times the control leg at that end, here 3 * (0, 3) and then 3 *
        // (0, -3).
        QCOMPARE(arch.tangentAt(0), QPointF(0, 9));
        QCOMPARE(arch.tangentAt(1), QPointF(0, -9));
        // The tangent is the derivative of the position.
        for (const double t : {0.1, 0.37, 0.8}) {
            // The chosen t values keep clear of 0 and 1, so t - h and t + h both stay within the
            // curve.
            const double h = 1e-6;
            const QPointF numeric = (arch.positionAt(t + h) - arch.positionAt(t - h)) / (2 * h);
            QVERIFY(near(arch.tangentAt(t), numeric, 1e-5));
        }
    }

    void sampling_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("count");
        QTest::newRow("1 step") << 1 << 2;
        QTest::newRow("10 steps") << 10 << 11;
        QTest::newRow("50 steps") << 50 << 51;
        QTest::newRow("999 steps") << 999 << 1000;
        QTest::newRow("no steps: the start") << 0 << 1;
    }

    void sampling()
    {
        QFETCH(int, n);
        QFETCH(int, count);
        const QPointF kept(-5, -5);
        QList<QPointF> list{kept};
        arch.bezierInterp(list, n);
        // The samples are appended behind the point already in the list: 10 steps give 11 samples
        // and 12 entries.
        QCOMPARE(list.size(), qsizetype(count + 1));
        QCOMPARE(list.first(), kept);
        QCOMPARE(list[1], arch.p0);
        if (n >= 1)
            QVERIFY(near(list.last(), arch.p3, 1e-9));
        if (n == 1)
            QCOMPARE(list.last(), arch.p3);
    }

    void approximateLength_data()
    {
        QTest::addColumn<QPointF>("c1");
        QTest::addColumn<QPointF>("c2");
        QTest::addColumn<QPointF>("p3");
        QTest::addColumn<int>("depth");
        QTest::addColumn<float>("length");
        // The polygon's legs 3 + 4 + 3 = 10 and the chord 4 have the mean 7.
        QTest::newRow("depth 0: mean of polygon and chord")
            << QPointF(0, 3) << QPointF(4, 3) << QPointF(4, 0) << 0 << 7.0f;
        QTest::newRow("negative depth as 0") << QPointF(0, 3) << QPointF(4, 3) << QPointF(4, 0) << -2 << 7.0f;
        // Legs of 5 + 5 + 5 equal the chord of 15, so even depth 0 gives the true length.
        QTest::newRow("straight, evenly spaced") << QPointF(3, 4) << QPointF(6, 8) << QPointF(9, 12) << 0 << 15.0f;
        // Near a quarter circle of radius 100; -1: the length measured along the curve.
        QTest::newRow("quarter arc, depth 10")
            << QPointF(0, 55.23) << QPointF(44.77, 100) << QPointF(100, 100) << 10 << -1.0f;
    }

    void approximateLength()
    {
        QFETCH(QPointF, c1);
        QFETCH(QPointF, c2);
        QFETCH(QPointF, p3);
        QFETCH(int, depth);
        QFETCH(float, length);
        const BezierCurve curve(QPointF(0, 0), c1, c2, p3);
        if (length < 0) {
            double measured = 0;
            const int samples = 100000;
            for (int i = 0; i < samples; ++i) {
                const QPointF a = curve.positionAt(double(i) / samples);
                const QPointF b = curve.positionAt(double(i + 1) / samples);
                measured += std::hypot(b.x() - a.x(), b.y() - a.y());
            }
            length = float(measured);
        }
        QVERIFY2(std::abs(curve.computeApproxLength(depth) - length) < 0.02f,
                 qPrintable(QString::number(curve.computeApproxLength(depth))));
    }

    void halvingsRefineTowardsTheLength()
    {
        const float depth0 = arch.computeApproxLength(0);
        const float depth1 = arch.computeApproxLength(1);
        const float depth10 = arch.computeApproxLength(10);
        // Depth 1 is the sum of the two halves' depth-0 values.
        const BezierCurve left(QPointF(0, 0), QPointF(0, 1.5), QPointF(1, 2.25), QPointF(2, 2.25));
        // Repeated midpoints of the arch's control points give both halves, which meet at (2,
        // 2.25), its point at t = 0.5.
        const BezierCurve right(QPointF(2, 2.25), QPointF(3, 2.25), QPointF(4, 1.5), QPointF(4, 0));
        QCOMPARE(depth1, left.computeApproxLength(0) + right.computeApproxLength(0));
        // Depth 10 serves as the reference here, so no exact length of the arch is needed.
        QVERIFY(std::abs(depth10 - depth1) < std::abs(depth10 - depth0));
    }
};

OVT_TEST_MAIN(TestBezierCurve)
#include "tst_beziercurve.moc"
