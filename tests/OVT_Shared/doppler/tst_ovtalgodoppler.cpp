/*
 * Draws small frames pixel by pixel and checks the rules of OVTAlgoDoppler one at a time: region
 * limits, zero line search, noise threshold, the choice between the two sides of the baseline, the
 * running mean and the published results. The usual path is a Tracer with region and calibration,
 * a zero line that is searched for or set by hand, computeDoppler, and then toObject, whose
 * contour is turned back into row heights. Expected velocities follow by hand from pixel rows
 * divided by the calibration. The configuration flags are shared state and are reset around each
 * test, so a test sets the ones it needs itself.
 */
#include "ovt_testmain.h"

#include "archive/ovt_nullvalue.h"
#include "doppler/ovtalgodoppler.h"
#include "settings/configflags.h"

#include <QMetaProperty>

#include <opencv2/core.hpp>

#include <cmath>
#include <limits>

namespace {

// Narrowed to float once, because the results are read as float and both sides of a comparison
// must have lost the same digits.
const float nullVelocity = float(ovt::nullValue);

// Opaque black in the order blue, green, red, alpha. Mat takes the height before the width, the
// reverse of this function's parameters.
cv::Mat blankFrame(int width = 200, int height = 150)
{
    return cv::Mat(height, width, CV_8UC4, cv::Scalar(0, 0, 0, 255));
}

// The view points into the frame's own pixels, so the frame must outlive every use of it.
ImageBGRA view(cv::Mat& frame)
{
    return ImageBGRA{frame.data, frame.cols, frame.rows};
}

// Takes frame coordinates, not region offsets; at() wants the row first. Green defaults to 0,
// which gives pure red signal that adds nothing to the green noise the automatic threshold
// follows.
void setPixel(cv::Mat& frame, int x, int y, uint8_t red, uint8_t green = 0)
{
    frame.at<cv::Vec4b>(y, x) = cv::Vec4b(0, green, red, 255);
}

// A one-row baseline across the region at row offset `row`.
void drawBaseline(cv::Mat& frame, const ROI_int& roi, int row, uint8_t level = 200)
{
    // Red and green get the same level, so the baseline is yellow while the spectrum is pure red.
    for (int i = 0; i < roi.width; ++i)
        setPixel(frame, roi.x + i, roi.y + row, level, level);
}

// Red signal from the row next to the baseline out to `height` rows, for every region column.
void drawFlatSpectrum(cv::Mat& frame, const ROI_int& roi, int baseline, int height)
{
    // A positive height paints upwards, to smaller rows, a negative one downwards: from baseline
    // 40, height 30 fills row offsets 39 to 10 and height -15 fills 41 to 55. The baseline row
    // itself is left as it was.
    for (int i = 0; i < roi.width; ++i)
        for (int d = 1; d <= std::abs(height); ++d)
            setPixel(frame, roi.x + i, roi.y + baseline + (height > 0 ? -d : d), 200);
}

// Signed envelope height per column, read back from the contour of the last traced frame (heights
// are whole pixels, truncated from a half-row zero line).
QList<int> contourHeights(const QVariantMap& results, const ROI_int& roi, float zeroRow)
{
    QList<int> heights;
    // The contour is in frame coordinates and the zero row counts from the region's top, so the
    // two are brought together here before subtracting.
    const double baseline = double(float(roi.y) + zeroRow);
    for (const QVariant& p : results.value(QStringLiteral("pwdContour")).toList())
        heights.append(int(baseline - p.toPointF().y()));
    return heights;
}

// A tracer set up as its owner does, on a region with a found or given zero line.
struct Tracer
{
    OVTAlgoDoppler algo;
    // initialize has to come first, since it drops the region and the calibration. The default
    // calibration of 1 px per cm/s makes a height in rows equal to its velocity.
    explicit Tracer(const ROI_int& roi, QPointF calibration = QPointF(100, 1))
    {
        algo.initialize();
        algo.setROI(roi);
        algo.setCalibration(calibration);
    }
};

} // namespace

class TestOVTAlgoDoppler : public QObject
{
    Q_OBJECT

private slots:
    void init() { ConfigFlags::reset(); }
    void cleanup() { ConfigFlags::reset(); }

    // A region needs at least 10 pixels each way and an origin that is not left of or above the
    // frame. Running past the right or bottom edge is allowed and has its own test.
    void regionUsability_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("usable");
        QTest::newRow("10 x 10") << 5 << 5 << 10 << 10 << true;
        QTest::newRow("9 wide") << 5 << 5 << 9 << 50 << false;
        QTest::newRow("9 high") << 5 << 5 << 50 << 9 << false;
        QTest::newRow("left of the frame") << -1 << 5 << 50 << 50 << false;
        QTest::newRow("above the frame") << 5 << -1 << 50 << 50 << false;
        QTest::newRow("all zero") << 0 << 0 << 0 << 0 << false;
    }

    void regionUsability()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, usable);
        const ROI_int roi{x, y, width, height};
        cv::Mat frame = blankFrame();
        // The line crosses the whole frame at row 7, which lies inside every region here except
        // the all zero one. A region starting at y 5 has it at offset 2, the one at y -1 at offset
        // 8, so a refusal is not due to a missing line.
        drawBaseline(frame, ROI_int{0, 0, 200, 150}, 7);
        Tracer t(roi);
        QCOMPARE(t.algo.isValidROI(), usable);
        t.algo.zeroLineFind(view(frame));
        QCOMPARE(t.algo.zeroLineValid(), usable);
        // -1 is the row reported while there is no zero line.
        if (!usable)
            QCOMPARE(t.algo.zeroLineY(), -1.0f);
        // Too small a region is refused by computeDoppler as well, even after a zero line was
        // offered by hand. The mean is then 0, not the null velocity that an unusable calibration
        // gives.
        if (width < 10 || height < 10) {
            t.algo.zeroLineSet(0);
            t.algo.computeDoppler(view(frame));
            const QVariantMap results = t.algo.toObject();
            QVERIFY(results.value("pwdContour").toList().isEmpty());
            QVERIFY(results.value("peakPos").toList().isEmpty());
            QCOMPARE(results.value("meanVelPos").toFloat(), 0.0f);
        }
    }

    void blackRegionTracesNothing()
    {
        const ROI_int roi{20, 10, 120, 80};
        cv::Mat frame = blankFrame();
        Tracer t(roi);
        t.algo.zeroLineFind(view(frame));
        // With no row standing out the search settles on height - 2, row 78 here. That counts as a
        // valid zero line, so the frame can still be traced.
        QCOMPARE(t.algo.zeroLineY(), float(roi.height - 2));
        QCOMPARE(t.algo.threshold(), 50);
        t.algo.computeDoppler(view(frame));
        const QVariantMap results = t.algo.toObject();
        const QVariantList contour = results.value("pwdContour").toList();
        // Every column gets a contour point, signal or not. Without signal it lies on the zero
        // line, at y 10 + 80 - 2 = 88.
        QCOMPARE(contour.size(), roi.width);
        for (int i = 0; i < contour.size(); ++i)
            QCOMPARE(contour.at(i).toPointF(), QPointF(roi.x + i, roi.y + roi.height - 2));
        QCOMPARE(results.value("meanVelPos").toFloat(), 0.0f);
        QCOMPARE(results.value("meanVelNeg").toFloat(), 0.0f);
        QCOMPARE(results.value("maxVel").toFloat(), 0.0f);
    }

    void baselineRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<int>("level");
        QTest::addColumn<float>("found");
        QTest::newRow("one row") << 40 << 1 << 200 << 40.0f;
        QTest::newRow("one row of full red") << 40 << 1 << 255 << 40.0f;
        QTest::newRow("two rows: between them") << 40 << 2 << 200 << 40.5f;
        QTest::newRow("two rows near the top") << 2 << 2 << 200 << 2.5f;
        QTest::newRow("second row") << 1 << 1 << 200 << 1.0f;
        QTest::newRow("next to last row") << 78 << 1 << 200 << 78.0f;
        // The first and last rows are never candidates: a black profile gives h - 2.
        QTest::newRow("first row") << 0 << 1 << 200 << 78.0f;
        QTest::newRow("dim line below the level floor") << 40 << 1 << 49 << 78.0f;
    }

    void baselineRow()
    {
        QFETCH(int, row);
        QFETCH(int, thickness);
        QFETCH(int, level);
        QFETCH(float, found);
        const ROI_int roi{20, 10, 120, 80};
        cv::Mat frame = blankFrame();
        // All rows of a thick line get the same level, so rows 40 and 41 tie and the line is
        // expected at 40.5.
        for (int r = row; r < row + thickness; ++r)
            drawBaseline(frame, roi, r, uint8_t(level));
        Tracer t(roi);
        t.algo.zeroLineFind(view(frame));
        QCOMPARE(t.algo.zeroLineY(), found);
    }

    void automaticThresholdFollowsNoise_data()
    {
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("threshold");
        // The expected value is the noise level plus 1 plus 49: green 20 gives 70, green 50 just
        // reaches 100, and green 51 would give 101 but is held at the upper limit of 100.
        QTest::newRow("black") << 0 << 50;
        QTest::newRow("noise 20") << 20 << 70;
        QTest::newRow("noise 50") << 50 << 100;
        QTest::newRow("noise 51") << 51 << 100;
        QTest::newRow("noise 200") << 200 << 100;
    }

    void automaticThresholdFollowsNoise()
    {
        QFETCH(int, green);
        QFETCH(int, threshold);
        const ROI_int roi{20, 10, 120, 80};
        // Green fills the frame while red stays 0, so the background raises the threshold without
        // being signal. The baseline at 255 is brighter than the strongest background, 200, and is
        // still found at row 60.
        cv::Mat frame(150, 200, CV_8UC4, cv::Scalar(0, green, 0, 255));
        drawBaseline(frame, roi, 60, 255);
        Tracer t(roi);
        t.algo.zeroLineFind(view(frame));
        QCOMPARE(t.algo.zeroLineY(), 60.0f);
        QCOMPARE(t.algo.threshold(), threshold);

        // A threshold set by hand stays until the next initialize.
        QCOMPARE(t.algo.setThreshold(33), 33);
        t.algo.zeroLineFind(view(frame));
        QCOMPARE(t.algo.threshold(), 33);
        t.algo.initialize();
        // 0 lies outside the 1 to 100 that setThreshold stores. After this reset the next
        // zeroLineFind chooses the threshold itself again.
        QCOMPARE(t.algo.threshold(), 0);
        // The reset dropped the region too, so it is set again before the search. The calibration
        // stays unset, as finding the zero line does not need it.
        t.algo.setROI(roi);
        t.algo.zeroLineFind(view(frame));
        QCOMPARE(t.algo.threshold(), threshold);
    }

    // The noise square's side is the region's height both ways, also past a narrower region's right
    // edge: a 20 x 100 region of green 10 beside green 30 reads 100 x 100 pixels, a fifth of them
    // (2000) is reached only at level 30, so the threshold is 31 + 49. Where the frame cuts the
    // square, the fifth is of the pixels inside it: 20 x 100 of green 10 in 30 x 100 give 11 + 49.
    void noiseSquareIsTheHeightBothWays_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("threshold");
        QTest::newRow("inside the frame") << 20 << 80;
        QTest::newRow("cut by the frame") << 170 << 60;
    }

    void noiseSquareIsTheHeightBothWays()
    {
        QFETCH(int, x);
        QFETCH(int, threshold);
        const ROI_int roi{x, 10, 20, 100};
        cv::Mat frame(150, 200, CV_8UC4, cv::Scalar(0, 30, 0, 255));
        frame(cv::Rect(roi.x, roi.y, roi.width, roi.height)).setTo(cv::Scalar(0, 10, 0, 255));
        // The baseline takes 20 of the region's 2000 pixels away from level 10. The remaining 1980
        // fall short of the 2000 needed in the full square, but exceed the 600 needed when the
        // frame cuts the square to 30 x 100.
        drawBaseline(frame, roi, 50);
        Tracer t(roi);
        t.algo.zeroLineFind(view(frame));
        QCOMPARE(t.algo.zeroLineY(), 50.0f);
        QCOMPARE(t.algo.threshold(), threshold);
    }

    // The origins lie inside the 200 x 150 frame and the far edges outside: x 170 with width 60
    // leaves 30 columns, y 100 with height 90 leaves 50 rows.
    void regionPartlyOutsideFrame_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("past the right edge") << 170 << 20 << 60 << 100;
        QTest::newRow("past the bottom") << 20 << 100 << 100 << 90;
        QTest::newRow("past both") << 160 << 100 << 100 << 90;
    }

    void regionPartlyOutsideFrame()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, width);
        QFETCH(int, height);
        ConfigFlags::set("DOPPLER_UPDATE_POSITION", true);
        ConfigFlags::set("COMPUTE_DOPPLER_ENVELOPE", true);
        const ROI_int roi{x, y, width, height};
        cv::Mat frame = blankFrame();
        // Low enough to stay inside the frame in every case: with the region at y 100 the line is
        // on frame row 130 of 150, and the 12 rows of signal lie above it.
        const int baseline = 30;
        const ROI_int inside{x, y, std::min(width, frame.cols - x), std::min(height, frame.rows - y)};
        drawBaseline(frame, inside, baseline);
        drawFlatSpectrum(frame, inside, baseline, 12);
        Tracer t(roi);
        t.algo.zeroLineFind(view(frame));
        QCOMPARE(t.algo.zeroLineY(), float(baseline));
        t.algo.computeDoppler(view(frame));
        const QVariantMap results = t.algo.toObject();
        const QList<int> heights = contourHeights(results, roi, t.algo.zeroLineY());
        QCOMPARE(heights.size(), width);
        // The contour keeps the region's full width. Columns beyond the frame have no pixels and
        // must come out as height 0.
        for (int i = 0; i < width; ++i)
            QCOMPARE(heights.at(i), i < inside.width ? 12 : 0);
        const QVariantList updateLine = results.value("updateLine").toList();
        QCOMPARE(updateLine.size(), 2);
        // The update position has to be a column that exists in the frame: for the region at x 170
        // it must be below 200, although the region runs on to 230.
        QVERIFY(updateLine.at(0).toPointF().x() < x + inside.width);
    }

    // With signal on both sides the taller side wins, 4 above and 6 below giving -6, and a tie
    // goes to the upper side, 3 and 3 giving 3. Two and two count as nothing, while 2 on one side
    // alone is a height. A pixel at distance 1 is not seen at all.
    void columnDecision_data()
    {
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("below");
        QTest::addColumn<int>("height");
        QTest::newRow("two and two: none") << 2 << 2 << 0;
        QTest::newRow("three and three: positive") << 3 << 3 << 3;
        QTest::newRow("above only") << 5 << 0 << 5;
        QTest::newRow("below only") << 0 << 7 << -7;
        QTest::newRow("taller below") << 4 << 6 << -6;
        QTest::newRow("taller above") << 9 << 6 << 9;
        QTest::newRow("next to the baseline") << 1 << 1 << 0;
        QTest::newRow("two above") << 2 << 0 << 2;
    }

    // One bright pixel `above` rows over the baseline and one `below` rows under it, per column.
    void columnDecision()
    {
        QFETCH(int, above);
        QFETCH(int, below);
        QFETCH(int, height);
        const ROI_int roi{20, 10, 30, 60};
        const int baseline = 30;
        cv::Mat frame = blankFrame();
        // The rows between the pixel and the baseline stay dark. The height is the distance of the
        // bright pixel and needs no unbroken run: 5 above with rows 1 to 4 black still gives 5.
        for (int i = 0; i < roi.width; ++i) {
            if (above > 0)
                setPixel(frame, roi.x + i, roi.y + baseline - above, 200);
            if (below > 0)
                setPixel(frame, roi.x + i, roi.y + baseline + below, 200);
        }
        Tracer t(roi);
        // Threshold and zero line are given by hand because no baseline is drawn that a search
        // could find.
        t.algo.setThreshold(50);
        t.algo.zeroLineSet(float(baseline));
        t.algo.computeDoppler(view(frame));
        const QList<int> heights = contourHeights(t.algo.toObject(), roi, float(baseline));
        QCOMPARE(heights, QList<int>(roi.width, height));
    }

    void thresholdIsExclusive()
    {
        const ROI_int roi{20, 10, 30, 60};
        cv::Mat frame = blankFrame();
        for (int i = 0; i < roi.width; ++i) {
            // Level 50 equals the threshold and is no signal, level 51 is. Offset 10 lies 20 rows
            // above zero row 30, hence the expected height of 20.
            setPixel(frame, roi.x + i, roi.y + 10, uint8_t(i < 15 ? 50 : 51));
        }
        Tracer t(roi);
        t.algo.setThreshold(50);
        t.algo.zeroLineSet(30);
        t.algo.computeDoppler(view(frame));
        const QList<int> heights = contourHeights(t.algo.toObject(), roi, 30);
        for (int i = 0; i < roi.width; ++i)
            QCOMPARE(heights.at(i), i < 15 ? 0 : 20);
    }

    void halfRowZeroLine()
    {
        const ROI_int roi{20, 10, 30, 60};
        cv::Mat frame = blankFrame();
        // Only the first column gets signal, so the second one shows where an empty column is
        // placed.
        setPixel(frame, roi.x, roi.y + 20, 200);
        Tracer t(roi);
        t.algo.setThreshold(50);
        t.algo.zeroLineSet(30.5f);
        t.algo.computeDoppler(view(frame));
        const QVariantMap results = t.algo.toObject();
        // Heights are truncated: 30.5 - 20 gives 10; a column without signal lies on the half row.
        QCOMPARE(contourHeights(results, roi, 30.5f).first(), 10);
        QCOMPARE(results.value("pwdContour").toList().at(1).toPointF(), QPointF(roi.x + 1, roi.y + 30.5));
        const QVariantList zeroLine = results.value("zeroLine").toList();
        // The line ends at the region's x plus its width, one past the last column: from 20 to 50,
        // both ends at y 40.5.
        QCOMPARE(zeroLine, QVariantList({QPointF(roi.x, roi.y + 30.5), QPointF(roi.x + roi.width, roi.y + 30.5)}));
    }

    void zeroLineControls()
    {
        const ROI_int roi{20, 10, 30, 60};
        Tracer t(roi);
        // 60 equals the region's height and is still accepted. Anything beyond it, a NaN or a
        // negative row is ignored, and the last accepted row stays.
        t.algo.zeroLineSet(60);
        QCOMPARE(t.algo.zeroLineY(), 60.0f);
        t.algo.zeroLineSet(60.5f);
        QCOMPARE(t.algo.zeroLineY(), 60.0f);
        t.algo.zeroLineSet(std::numeric_limits<float>::quiet_NaN());
        QCOMPARE(t.algo.zeroLineY(), 60.0f);
        t.algo.zeroLineSet(-0.5f);
        QCOMPARE(t.algo.zeroLineY(), 60.0f);

        // A step is half a row. Stepping down ends at 58.5 in a region 60 high, although a row set
        // by hand may go up to 60.
        t.algo.zeroLineSet(57.5f);
        t.algo.zeroLineDown();
        QCOMPARE(t.algo.zeroLineY(), 58.0f);
        t.algo.zeroLineDown();
        QCOMPARE(t.algo.zeroLineY(), 58.5f);
        t.algo.zeroLineDown();
        QCOMPARE(t.algo.zeroLineY(), 58.5f);

        // Stepping up ends at 0, so it does not run into the negative rows, where -1 stands for no
        // zero line.
        t.algo.zeroLineSet(0.5f);
        t.algo.zeroLineUp();
        QCOMPARE(t.algo.zeroLineY(), 0.0f);
        t.algo.zeroLineUp();
        QCOMPARE(t.algo.zeroLineY(), 0.0f);
        t.algo.zeroLineSetInvalid();
        QVERIFY(!t.algo.zeroLineValid());
        // A step does not revive an invalid line: the row stays -1 instead of moving to -0.5.
        t.algo.zeroLineDown();
        QCOMPARE(t.algo.zeroLineY(), -1.0f);
    }

    // setThreshold returns the value it stored, so the caller sees the clamping. 0, the value
    // initialize leaves behind, cannot be set by hand: it becomes 1.
    void thresholdClamps_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("stored");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("negative") << -7 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("250") << 250 << 100;
    }

    void thresholdClamps()
    {
        QFETCH(int, given);
        QFETCH(int, stored);
        OVTAlgoDoppler algo;
        algo.initialize();
        QCOMPARE(algo.setThreshold(given), stored);
        QCOMPARE(algo.threshold(), stored);
    }

    void meanWindowSlidesOver25Frames()
    {
        const ROI_int roi{20, 10, 40, 60};
        const int baseline = 40;
        // At 2 px per cm/s the frames' 30, 10 and 15 rows are 15, 5 and 7.5 cm/s.
        const double cy = 2;
        cv::Mat tall = blankFrame();
        drawFlatSpectrum(tall, roi, baseline, 30);
        cv::Mat low = blankFrame();
        drawFlatSpectrum(low, roi, baseline, 10);
        cv::Mat below = blankFrame();
        drawFlatSpectrum(below, roi, baseline, -15);
        Tracer t(roi, QPointF(100, cy));
        t.algo.setThreshold(50);
        t.algo.zeroLineSet(float(baseline));

        t.algo.computeDoppler(view(tall));
        // With one frame in the window the divisor is 1. Dividing by the full 25 from the start
        // would give 0.6 instead of 15.
        QCOMPARE(t.algo.meanVelPos(), float(30 / cy));
        // These 24 frames fill the window: (30 + 24 * 10) / 25 = 10.8 rows, or 5.4 cm/s. The
        // averages are compared with qFuzzyCompare as they may differ in the last float digits.
        for (int n = 2; n <= 25; ++n)
            t.algo.computeDoppler(view(low));
        QVERIFY(qFuzzyCompare(t.algo.meanVelPos(), float((30 + 24 * 10) / 25.0 / cy)));
        // The 26th frame pushes out the tall one, leaving 25 frames of 10 rows, 5 cm/s.
        t.algo.computeDoppler(view(low));
        QVERIFY(qFuzzyCompare(t.algo.meanVelPos(), float(10 / cy)));
        QCOMPARE(t.algo.meanVelNeg(), -0.0f);

        // Empties the window but keeps zero line and threshold, as the next frame is traced
        // without setting them again. If the low frames remained, the positive mean could not fall
        // to 0 at once.
        t.algo.bufferClear();
        t.algo.computeDoppler(view(below));
        QCOMPARE(t.algo.meanVelPos(), 0.0f);
        QCOMPARE(t.algo.meanVelNeg(), float(-15 / cy));
    }

    // The owner's value for a refused calibration is (0, 0): no velocity may come out of it.
    void refusedCalibrationStopsTracing_data()
    {
        // Both scales must be finite and above 0. The first row breaks both, the others one each.
        QTest::addColumn<QPointF>("calibration");
        QTest::newRow("zero") << QPointF(0, 0);
        QTest::newRow("no velocity scale") << QPointF(150, 0);
        QTest::newRow("no time scale") << QPointF(0, 1);
        QTest::newRow("negative") << QPointF(-150, 1);
        QTest::newRow("not a number") << QPointF(std::numeric_limits<double>::quiet_NaN(), 1);
        QTest::newRow("infinite") << QPointF(150, std::numeric_limits<double>::infinity());
    }

    void refusedCalibrationStopsTracing()
    {
        QFETCH(QPointF, calibration);
        ConfigFlags::set("DOPPLER_UPDATE_POSITION", true);
        ConfigFlags::set("COMPUTE_DOPPLER_ENVELOPE", true);
        const ROI_int roi{20, 10, 120, 60};
        cv::Mat frame = blankFrame();
        drawBaseline(frame, roi, 40);
        drawFlatSpectrum(frame, roi, 40, 15);
        Tracer t(roi, calibration);
        // The search succeeds without a usable calibration, so the empty results below are not
        // caused by a missing zero line.
        t.algo.zeroLineFind(view(frame));
        QVERIFY(t.algo.zeroLineValid());
        QVERIFY(!t.algo.isCalibrationUsable());
        for (int n = 0; n < 3; ++n)
            t.algo.computeDoppler(view(frame));
        const QVariantMap results = t.algo.toObject();
        QVERIFY(results.value("pwdContour").toList().isEmpty());
        QVERIFY(results.value("pwdBuffer").toList().isEmpty());
        QVERIFY(results.value("pwdExtraBuffer").toList().isEmpty());
        // The null velocity keeps a frame that could not be scaled apart from one without flow,
        // which gives 0.
        for (const char* key : {"meanVelPos", "meanVelNeg", "maxVel", "minVel", "edVel"})
            QCOMPARE(results.value(key).toFloat(), nullVelocity);

        // Tracing resumes with a usable calibration.
        t.algo.setCalibration(QPointF(100, 1));
        // 15 rows at 1 px per cm/s. The three refused frames left nothing in the mean's window:
        // three zeros would have pulled it down to 15 / 4 = 3.75.
        t.algo.computeDoppler(view(frame));
        QCOMPARE(t.algo.toObject().value("meanVelPos").toFloat(), 15.0f);
    }

    void sweepOutputNeedsUpdatePosition()
    {
        // The envelope flag alone is not enough. Recording and provisional tail both depend on the
        // update position, which is not looked for without DOPPLER_UPDATE_POSITION, however many
        // frames are traced.
        ConfigFlags::set("COMPUTE_DOPPLER_ENVELOPE", true);
        const ROI_int roi{20, 10, 120, 60};
        cv::Mat frame = blankFrame();
        drawBaseline(frame, roi, 40);
        drawFlatSpectrum(frame, roi, 40, 15);
        Tracer t(roi);
        t.algo.zeroLineFind(view(frame));
        for (int n = 0; n < 5; ++n)
            t.algo.computeDoppler(view(frame));
        const QVariantMap results = t.algo.toObject();
        QVERIFY(!t.algo.updateLineValid());
        QVERIFY(results.value("pwdBuffer").toList().isEmpty());
        QVERIFY(results.value("pwdExtraBuffer").toList().isEmpty());
        QVERIFY(results.value("updateLine").toList().isEmpty());
    }

    void resultsMapAndProperties()
    {
        ConfigFlags::set("DOPPLER_UPDATE_POSITION", true);
        const ROI_int roi{20, 10, 120, 60};
        cv::Mat frame = blankFrame();
        drawBaseline(frame, roi, 40);
        drawFlatSpectrum(frame, roi, 40, 15);
        Tracer t(roi);
        t.algo.zeroLineFind(view(frame));
        t.algo.computeDoppler(view(frame));
        const QVariantMap results = t.algo.toObject();
        // The order must match the class's property declarations, since the loop below pairs them
        // by index. A new result needs a map entry, a property and a key at the same place in this
        // list.
        const QStringList keys{"pwdContour", "pwdBuffer", "pwdExtraBuffer", "peakPos", "peakNeg", "peakED",
                               "meanVelPos", "meanVelNeg", "maxVel", "minVel", "edVel", "zeroLine", "updateLine"};
        QCOMPARE(results.size(), keys.size());
        // propertyOffset skips the properties inherited from QObject, such as objectName.
        const QMetaObject* meta = t.algo.metaObject();
        QCOMPARE(meta->propertyCount() - meta->propertyOffset(), int(keys.size()));
        for (int i = 0; i < keys.size(); ++i) {
            const QMetaProperty property = meta->property(meta->propertyOffset() + i);
            QCOMPARE(QString::fromLatin1(property.name()), keys.at(i));
            QVERIFY(!property.isWritable());
            QCOMPARE(property.read(&t.algo), results.value(keys.at(i)));
        }
        // toFloat converts other number types silently, so the stored type is checked on its own.
        QCOMPARE(results.value("meanVelPos").typeId(), QMetaType::Float);
        const QVariantList updateLine = results.value("updateLine").toList();
        QCOMPARE(updateLine.size(), 2);
        // The update line ends at the region's lower edge, y 10 + 60 = 70, one past the last row.
        QCOMPARE(updateLine.at(1).toPointF().y(), double(roi.y + roi.height));

        // An untraced frame: empty lists and null velocities; the lines follow the kept rows.
        t.algo.setInvalid();
        const QVariantMap invalid = t.algo.toObject();
        QVERIFY(invalid.value("pwdContour").toList().isEmpty());
        QCOMPARE(invalid.value("maxVel").toFloat(), nullVelocity);
        QCOMPARE(invalid.value("zeroLine").toList().size(), 2);

        // Goes further than setInvalid: the kept rows of both lines, the region and the
        // calibration are dropped as well.
        t.algo.initialize();
        const QVariantMap reset = t.algo.toObject();
        QVERIFY(reset.value("zeroLine").toList().isEmpty());
        QVERIFY(reset.value("updateLine").toList().isEmpty());
        QCOMPARE(t.algo.calibration(), QPointF(0, 0));
        QVERIFY(!t.algo.isValidROI());
    }

    void newTracerHasNoVelocities()
    {
        // initialize is left out on purpose here: construction alone must give null velocities, an
        // empty contour and the calibration (0, 0).
        OVTAlgoDoppler algo;
        QCOMPARE(algo.meanVelPos(), nullVelocity);
        QCOMPARE(algo.meanVelNeg(), nullVelocity);
        QVERIFY(algo.pwdContour().isEmpty());
        QCOMPARE(algo.calibration(), QPointF(0, 0));
    }
};

OVT_TEST_MAIN(TestOVTAlgoDoppler)
#include "tst_ovtalgodoppler.moc"
