/*
 * Checks aspect-preserving sizing, the mean, deviation, area and perimeter under a mask, and the
 * skewness and kurtosis of a set of pixels. pointSet() supplies an image, a mask and a point list
 * that describe the same pixels. The shape functions take the mean and deviation as arguments, so
 * these must be computed first, either by computeMeanAndStddev() or by hand. Where a statistic has
 * no meaningful value, ovt::nullValue is expected in its place.
 */
#include "ovt_testmain.h"

#include "archive/ovt_nullvalue.h"
#include "drawing/imageutils.h"
#include "drawing/mathutils.h"

#include <opencv2/imgproc.hpp>

namespace {

// A grey image whose pixels under the points take the listed levels in turn, with the points.
struct PointSet
{
    cv::Mat image;
    cv::Mat mask;
    std::vector<cv::Point> points;
};

// Lays the levels along row 2 of a strip four pixels high, starting at column 1, so that
// background surrounds them. The background level of 250 occurs in none of the lists used here,
// and a function that ignored the mask would get a clearly different result. With repeat the whole
// list recurs: {10, 30} twice gives 10, 30, 10, 30.
PointSet pointSet(const std::vector<int>& levels, int repeat = 1)
{
    PointSet set;
    const int count = int(levels.size()) * repeat;
    set.image = cv::Mat(4, count + 2, CV_8UC1, cv::Scalar(250));
    set.mask = cv::Mat::zeros(set.image.size(), CV_8UC1);
    for (int k = 0; k < count; ++k) {
        const cv::Point p(k + 1, 2);
        set.image.at<uchar>(p) = uchar(levels[size_t(k) % levels.size()]);
        set.mask.at<uchar>(p) = 255;
    }
    // The points are taken from the mask rather than collected in the loop, so the two cannot
    // disagree.
    cv::findNonZero(set.mask, set.points);
    return set;
}

} // namespace

class TestImageUtils : public QObject
{
    Q_OBJECT

private slots:
    void scaledSizeKeepsTheAspect_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("limit");
        QTest::addColumn<QSize>("expected");
        // The smaller scale wins: 800 / 640 = 1.25 against 800 / 480 = 1.67, so the height becomes
        // 480 * 1.25 = 600.
        QTest::newRow("landscape, width limited") << QSize(640, 480) << QSize(800, 800) << QSize(800, 600);
        QTest::newRow("portrait, height limited") << QSize(480, 640) << QSize(800, 800) << QSize(600, 800);
        QTest::newRow("equal scales, width limited") << QSize(100, 100) << QSize(50, 50) << QSize(50, 50);
        // The width scale is 100 / 3, which makes the height 66.67; it is cut to 66.
        QTest::newRow("truncated, not rounded") << QSize(3, 2) << QSize(100, 1000) << QSize(100, 66);
        QTest::newRow("no size") << QSize(0, 480) << QSize(800, 800) << QSize(0, 0);
    }

    void scaledSizeKeepsTheAspect()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, limit);
        QFETCH(QSize, expected);
        // Starting from a value that no row expects shows that both outputs are written, even when
        // the answer is 0 x 0.
        int width = -7;
        int height = -7;
        if (size.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no size to fit"));
        ImageUtils::computeScaledSizePreservingAR(size.width(), size.height(), limit.width(), limit.height(), width,
                                                  height);
        QCOMPARE(QSize(width, height), expected);
    }

    void meanAndPopulationDeviationUnderTheMask()
    {
        // The deviations from 40 are -30, -10, 10 and 30; their squares add up to 2000, and 2000 /
        // 4 = 500 is the variance. Dividing by three would give 667.
        const PointSet set = pointSet({10, 30, 50, 70});
        float mean = 0;
        float stddev = 0;
        ImageUtils::computeMeanAndStddev(set.image, set.mask, mean, stddev);
        QCOMPARE(mean, 40.0f);
        // Divided by the count, not the count minus one.
        QVERIFY(qAbs(stddev - std::sqrt(500.0f)) < 1e-4f);
    }

    void meanOfNoPixelIsNull()
    {
        const cv::Mat image(10, 10, CV_8UC1, cv::Scalar(3));
        float mean = 0;
        float stddev = 0;
        // A mask without a set pixel leaves nothing to average. Both outputs then hold the null
        // value, not a zero that could pass for a real black level.
        ImageUtils::computeMeanAndStddev(image, cv::Mat::zeros(10, 10, CV_8UC1), mean, stddev);
        QCOMPARE(double(mean), ovt::nullValue);
        QCOMPARE(double(stddev), ovt::nullValue);

        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("mask of its size"));
        ImageUtils::computeMeanAndStddev(image, cv::Mat::zeros(5, 10, CV_8UC1), mean, stddev);
        QCOMPARE(double(mean), ovt::nullValue);
    }

    void areaAndPerimeterOfAMask()
    {
        cv::Mat mask = cv::Mat::zeros(60, 60, CV_8UC1);
        QCOMPARE(ImageUtils::computeArea(mask), 0.0f);
        QCOMPARE(ImageUtils::computePerimeter(mask), 0);
        QCOMPARE(ImageUtils::computePerimeter(cv::Mat()), 0);

        cv::rectangle(mask, cv::Rect(10, 20, 30, 20), cv::Scalar(255), cv::FILLED);
        QCOMPARE(ImageUtils::computeArea(mask), 600.0f);
        // The edge of a 30 x 20 box is about its 100 px outline, one pixel wide.
        const int perimeter = ImageUtils::computePerimeter(mask);
        // The ring of pixels just inside the box edge counts 2 * (30 + 20) - 4 = 96, and the ring
        // just outside it, with its corners, 32 * 22 - 600 = 104. Either way of tracing the edge
        // passes.
        QVERIFY2(perimeter >= 96 && perimeter <= 104, qPrintable(QString::number(perimeter)));
    }

    // --- skewness and kurtosis -----------------------------------------------------------------

    void shapeOfKnownSets_data()
    {
        QTest::addColumn<std::vector<int>>("levels");
        QTest::addColumn<double>("skewness");
        QTest::addColumn<double>("kurtosis");
        // Kurtosis is the plain fourth moment, without subtracting three: both levels lie exactly
        // one deviation from the mean, so the result is 1.
        QTest::newRow("10 and 30") << std::vector<int>{10, 30} << 0.0 << 1.0;
        // The variance is 200 / 4 = 50 and the fourth moment 20000 / 4 = 5000, so the kurtosis is
        // 5000 / 50² = 2.
        QTest::newRow("symmetric three levels") << std::vector<int>{10, 20, 20, 30} << 0.0 << 2.0;
        // One outlier among three equal values: skewness 2/sqrt(3), kurtosis 7/3.
        QTest::newRow("long right tail") << std::vector<int>{10, 10, 10, 50} << 2 / std::sqrt(3.0) << 7.0 / 3;
        // The mirror image of the row above: skewness changes sign, kurtosis does not.
        QTest::newRow("long left tail") << std::vector<int>{50, 50, 50, 10} << -2 / std::sqrt(3.0) << 7.0 / 3;
    }

    void shapeOfKnownSets()
    {
        QFETCH(std::vector<int>, levels);
        QFETCH(double, skewness);
        QFETCH(double, kurtosis);
        // Repeating the list 25 times enlarges the set without changing its population moments, so
        // the expected values hold for any repeat.
        const PointSet set = pointSet(levels, 25);
        float mean = 0;
        float stddev = 0;
        ImageUtils::computeMeanAndStddev(set.image, set.mask, mean, stddev);
        // The mean and deviation arrive here as floats, so the tolerance is wider than the 1e-9
        // used where they are passed as doubles.
        QVERIFY(qAbs(MathUtils::computeSkewness(mean, stddev, set.image, set.mask, set.points, false) - skewness)
                < 1e-5);
        QVERIFY(qAbs(MathUtils::computeKurtosis(mean, stddev, set.image, set.mask, set.points, false) - kurtosis)
                < 1e-5);
    }

    void correctedSkewnessForASample()
    {
        // n = 4: sqrt(4 * 3) / 2 times the population value.
        const PointSet set = pointSet({10, 10, 10, 50});
        const double g1 = MathUtils::computeSkewness(20, std::sqrt(300.0), set.image, set.mask, set.points, false);
        // The last argument selects the sample correction sqrt(n * (n - 1)) / (n - 2). Here it
        // turns 2 / sqrt(3) = 1.155 into 2.
        const double corrected = MathUtils::computeSkewness(20, std::sqrt(300.0), set.image, set.mask, set.points,
                                                            true);
        QVERIFY(qAbs(corrected - g1 * std::sqrt(12.0) / 2) < 1e-9);
        const PointSet pair = pointSet({10, 30});
        // Two points would make the divisor n - 2 zero, so the corrected skewness is null although
        // the plain one exists.
        QCOMPARE(MathUtils::computeSkewness(20, 10, pair.image, pair.mask, pair.points, true), ovt::nullValue);
    }

    // An empty or uniform set has no shape: the null value, never NaN or infinity.
    void shapeWithoutSpreadIsNull_data()
    {
        QTest::addColumn<std::vector<int>>("levels");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("stddev");
        QTest::newRow("empty") << std::vector<int>{} << 0.0 << 0.0;
        QTest::newRow("uniform") << std::vector<int>{77, 77, 77} << 77.0 << 0.0;
        // These points do have a spread; the null argument alone must make the result null instead
        // of entering the sum as a number.
        QTest::newRow("null mean") << std::vector<int>{10, 30} << ovt::nullValue << 10.0;
        QTest::newRow("null deviation") << std::vector<int>{10, 30} << 20.0 << ovt::nullValue;
    }

    void shapeWithoutSpreadIsNull()
    {
        QFETCH(std::vector<int>, levels);
        QFETCH(double, mean);
        QFETCH(double, stddev);
        // The empty case is built by hand with an empty mask and no points, so it does not go
        // through pointSet().
        PointSet set = levels.empty() ? PointSet{cv::Mat(3, 3, CV_8UC1, cv::Scalar(5)), cv::Mat(), {}}
                                      : pointSet(levels);
        QCOMPARE(MathUtils::computeSkewness(mean, stddev, set.image, set.mask, set.points, false), ovt::nullValue);
        QCOMPARE(MathUtils::computeKurtosis(mean, stddev, set.image, set.mask, set.points, false), ovt::nullValue);
    }

    void pointsOffTheImageAreRefused()
    {
        const cv::Mat image(4, 4, CV_8UC1, cv::Scalar(5));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("off the 4 x 4 image"));
        // Columns run from 0 to 3, so x = 4 is one past the edge. The first point is valid: a
        // single bad point refuses the whole set.
        QCOMPARE(MathUtils::computeKurtosis(5, 1, image, cv::Mat(), {cv::Point(1, 1), cv::Point(4, 0)}, false),
                 ovt::nullValue);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("one-channel"));
        QCOMPARE(MathUtils::computeSkewness(5, 1, cv::Mat(4, 4, CV_8UC3), cv::Mat(), {cv::Point(1, 1)}, false),
                 ovt::nullValue);
    }
};

OVT_TEST_MAIN(TestImageUtils)
#include "tst_imageutils.moc"
