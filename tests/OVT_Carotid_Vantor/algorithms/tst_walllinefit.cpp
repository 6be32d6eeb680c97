#include "ovt_testmain.h"

#include "walltestsetup.h"

#include "algorithms/walllinefit.h"

#include <cmath>

using namespace ovt::test;

namespace {

using Points = std::vector<cv::Point>;

// 20 points on row 10 and three outliers, 3, 2 and 1 px off.
Points wallWithOutliers()
{
    Points points;
    for (int x = 0; x < 20; ++x) {
        const int y = x == 9 ? 13 : x == 5 ? 12 : x == 14 ? 11 : 10;
        points.emplace_back(3 * x, y);
    }
    return points;
}

Points without(const Points& points, const Points& removed)
{
    Points kept;
    for (const cv::Point& p : points) {
        if (std::find(removed.begin(), removed.end(), p) == removed.end())
            kept.push_back(p);
    }
    return kept;
}

} // namespace

Q_DECLARE_METATYPE(Points)

class TestWallLineFit : public QObject
{
    Q_OBJECT
private slots:
    void lineThroughPoints()
    {
        WallLineFit fit;
        Points points;
        for (int x = 0; x < 30; x += 2)
            points.emplace_back(x + 100, 50 + x / 2);
        float intercept = 0;
        float slope = 0;
        QVERIFY(fit.fit(points, 1, intercept, slope));
        QVERIFY(std::abs(slope - 0.5f) < 1e-3f);
        QVERIFY(std::abs(lineAt(intercept, slope, 110) - 55) < 1e-2);
    }

    void noLine_data()
    {
        QTest::addColumn<Points>("points");
        QTest::addColumn<int>("distType");
        QTest::newRow("one point") << Points{{3, 4}} << 1;
        QTest::newRow("unknown distance type") << Points{{3, 4}, {5, 9}, {8, 20}} << 3;
    }

    void noLine()
    {
        QFETCH(Points, points);
        QFETCH(int, distType);
        WallLineFit fit;
        float intercept = 5;
        float slope = 6;
        QVERIFY(!fit.fit(points, distType, intercept, slope));
        QCOMPARE(intercept, 5.0f);
        QCOMPARE(slope, 6.0f);
    }

    void cleaning_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::addColumn<bool>("iterative");
        QTest::addColumn<bool>("refine");
        QTest::addColumn<Points>("removed");
        const cv::Point off3(27, 13);
        const cv::Point off2(15, 12);
        const cv::Point off1(42, 11);
        // 10 px/mm: passes at 3, 2 and 1 px drop all three; the re-selection within 2.4 px brings back
        // the ones 2 and 1 px off.
        QTest::newRow("10 px/mm") << 10.0f << true << true << Points{off3};
        QTest::newRow("10 px/mm, no re-selection") << 10.0f << true << false << Points{off3, off2, off1};
        QTest::newRow("10 px/mm, re-selection only") << 10.0f << false << true << Points{off3};
        QTest::newRow("neither") << 10.0f << false << false << Points{};
        // 12 px/mm: passes at 3.6, 2.6, 1.6 and 1 px; re-selection within 2.88 px.
        QTest::newRow("12 px/mm") << 12.0f << true << true << Points{off3};
        // 3 px/mm: a start below 1 px skips the passes; re-selection within 0.72 px.
        QTest::newRow("3 px/mm") << 3.0f << true << true << Points{off3, off2, off1};
        QTest::newRow("3 px/mm, no re-selection") << 3.0f << true << false << Points{};
        // 14 px/mm: re-selection within 3.36 px keeps even the point 3 px off.
        QTest::newRow("14 px/mm") << 14.0f << true << true << Points{};
    }

    void cleaning()
    {
        QFETCH(float, calibration);
        QFETCH(bool, iterative);
        QFETCH(bool, refine);
        QFETCH(Points, removed);
        WallEdgeSearch search;
        calibrate(search, calibration);
        IMTWallParams& wall = search.farWall;
        wall.iterativeFit = iterative;
        wall.refineWithFit = refine;
        const Points firstFound = wallWithOutliers();
        Points points = firstFound;
        WallLineFit fit;
        fit.clean(points, firstFound, wall, wall.liTolerance);
        QCOMPARE(points, without(firstFound, removed));
    }

    void listLeftWithFewerThanTwoPointsIsNotRebuilt()
    {
        WallEdgeSearch search;
        calibrate(search, 10);
        // The line between the two pairs leaves every point 3 px off: the first pass keeps none. A
        // rebuild against any line would take them all back within 5 px.
        const Points firstFound{{0, 0}, {10, 6}, {20, 6}, {30, 0}};
        Points points = firstFound;
        WallLineFit fit;
        fit.clean(points, firstFound, search.farWall, 5);
        QVERIFY(points.empty());
    }
};

OVT_TEST_MAIN(TestWallLineFit)
#include "tst_walllinefit.moc"
