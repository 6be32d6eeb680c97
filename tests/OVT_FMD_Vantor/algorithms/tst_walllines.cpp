/*
 * Checks the two line helpers of ovt::fmd: equispaceRow, which spreads a number of rounded points
 * between two ends, and fitSlopeLine, which turns points into slope and intercept or reports that
 * it cannot. Expected values are worked out by hand in the data tables.
 */
#include "algorithms/walllines.h"
#include "ovt_testmain.h"

#include <opencv2/imgproc.hpp>

// Lets Qt's meta-type system carry both point types, and std::vector of them, in the data tables.
Q_DECLARE_METATYPE(cv::Point2f)
Q_DECLARE_METATYPE(cv::Point)

using ovt::fmd::SlopeLine;

class TestWallLines : public QObject
{
    Q_OBJECT
private slots:
    void equispacedPointsAreRoundedFromBothEnds_data()
    {
        QTest::addColumn<cv::Point2f>("a");
        QTest::addColumn<cv::Point2f>("b");
        QTest::addColumn<uint>("count");
        QTest::addColumn<std::vector<cv::Point>>("points");
        QTest::newRow("none") << cv::Point2f(1, 2) << cv::Point2f(30, 2) << 0u << std::vector<cv::Point>{};
        // A single point is the start a; the end b plays no part, and a division by count - 1
        // would be one by zero.
        QTest::newRow("one") << cv::Point2f(1.6f, 2.4f) << cv::Point2f(30, 2) << 1u << std::vector<cv::Point>{{2, 2}};
        QTest::newRow("two") << cv::Point2f(1.4f, 2.5f) << cv::Point2f(30.5f, 9.4f) << 2u
                             << std::vector<cv::Point>{{1, 3}, {31, 9}};
        // Five points make four steps of (1.5, -1.5). The second is (1.5, 8.5), which becomes (2,
        // 9) after adding 0.5 and truncating.
        QTest::newRow("steps of 1.5") << cv::Point2f(0, 10) << cv::Point2f(6, 4) << 5u
                                      << std::vector<cv::Point>{{0, 10}, {2, 9}, {3, 7}, {5, 6}, {6, 4}};
        // + 0.5, then toward zero: -0.7 becomes 0 and -1.5 becomes -1.
        QTest::newRow("negative") << cv::Point2f(-1.2f, -2.0f) << cv::Point2f(-1.2f, -2.0f) << 2u
                                  << std::vector<cv::Point>{{0, -1}, {0, -1}};
    }
    void equispacedPointsAreRoundedFromBothEnds()
    {
        QFETCH(cv::Point2f, a);
        QFETCH(cv::Point2f, b);
        QFETCH(uint, count);
        QFETCH(std::vector<cv::Point>, points);
        // The old point must vanish, even for a count of 0.
        std::vector<cv::Point> out{{99, 99}};
        ovt::fmd::equispaceRow(out, count, a, b);
        QCOMPARE(out, points);
    }

    void twentyPointsSpanTheLine()
    {
        std::vector<cv::Point> out;
        // Twenty points leave 19 gaps of 100 / 19 columns, a fraction, yet the last point must
        // land exactly on b.
        ovt::fmd::equispaceRow(out, 20, cv::Point2f(7, 30), cv::Point2f(107, 40));
        QCOMPARE(int(out.size()), 20);
        QCOMPARE(out.front(), cv::Point(7, 30));
        QCOMPARE(out.back(), cv::Point(107, 40));
    }

    void linesFitSlopeAndIntercept_data()
    {
        QTest::addColumn<std::vector<cv::Point2f>>("points");
        QTest::addColumn<bool>("fitted");
        QTest::addColumn<float>("slope");
        QTest::addColumn<float>("intercept");
        QTest::newRow("level") << std::vector<cv::Point2f>{{0, 5}, {10, 5}, {20, 5}} << true << 0.0f << 5.0f;
        QTest::newRow("rising") << std::vector<cv::Point2f>{{0, 1}, {10, 6}, {20, 11}} << true << 0.5f << 1.0f;
        // With the same x throughout, no finite slope exists, so the fit has to return false; the
        // two zeros are not compared.
        QTest::newRow("vertical") << std::vector<cv::Point2f>{{4, 1}, {4, 6}, {4, 11}} << false << 0.0f << 0.0f;
        QTest::newRow("one point") << std::vector<cv::Point2f>{{4, 1}} << false << 0.0f << 0.0f;
    }
    void linesFitSlopeAndIntercept()
    {
        QFETCH(std::vector<cv::Point2f>, points);
        QFETCH(bool, fitted);
        QFETCH(float, slope);
        QFETCH(float, intercept);
        // The points of the fitted rows lie exactly on a line, so both distance types must give
        // the same result.
        for (const int distance : {cv::DIST_L1, cv::DIST_L2}) {
            SlopeLine line;
            QCOMPARE(ovt::fmd::fitSlopeLine(points, distance, line), fitted);
            if (!fitted)
                continue;
            // The tolerance is absolute because the level row expects a slope of 0, where a
            // relative comparison leaves no room for rounding.
            QVERIFY(std::abs(line.slope - slope) < 1e-4f);
            QVERIFY(std::abs(line.intercept - intercept) < 1e-3f);
        }
    }
};

OVT_TEST_MAIN(TestWallLines)
#include "tst_walllines.moc"
