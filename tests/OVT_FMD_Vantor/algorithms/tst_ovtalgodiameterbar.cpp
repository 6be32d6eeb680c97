/*
 * Exercises the brachial diameter tracker through its public members: limits, results, distance
 * buffer, region centring, series mean and static building blocks. A test sets calibration and
 * region, calls computeDiameter with a frame and reads the getters, which hold the outcome of the
 * latest call. Flat pictures show no wall, so the tracker falls back to fixed lines whose distance
 * is known; a rendered ArteryScene serves where walls must be found. A refused frame gives null
 * diameters, empty contours and zero points but leaves buffer and search state alone.
 */
#include "algorithms/ovtalgodiameterbar.h"
#include "archive/ovt_nullvalue.h"
#include "brachialsequence.h"
#include "ovt_testmain.h"
#include "series/ovtgraphvalues.h"

#include <opencv2/core.hpp>

#include <cmath>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(ROI_int)
Q_DECLARE_METATYPE(cv::Point2f)

using ovt::test::BrachialSequence;
using ovt::test::DiameterCurve;

namespace {

// The diameter getters return float, so the null value is narrowed the same way before the
// comparison. The series mean is a double and is compared with ovt::nullValue itself.
const float nullFloat = float(ovt::nullValue);

// Owns the pixels that view() points to, so a Frame has to outlive the use of its view. The view
// is given no row step, which fits because a newly allocated cv::Mat stores its rows without gaps.
struct Frame
{
    cv::Mat pixels;
    ImageBGRA view() { return ImageBGRA{pixels.data, pixels.cols, pixels.rows}; }
};

// cv::Mat takes rows before columns, hence height first. Blue, green and red share one value, so
// there is no brightness step that could pass for a wall.
Frame uniformFrame(int width, int height, int grey)
{
    return Frame{cv::Mat(height, width, CV_8UC4, cv::Scalar(grey, grey, grey, 255))};
}

// A variant that holds no point converts to (0, 0), so a wrong element type shows up as a wrong
// coordinate.
QList<QPointF> pointsOf(const QVariantList& list)
{
    QList<QPointF> points;
    for (const QVariant& v : list)
        points.append(v.toPointF());
    return points;
}

// A level artery at 10 px/mm, 4 mm wide, and a region around it.
struct ArteryScene
{
    DiameterCurve curve;
    std::unique_ptr<BrachialSequence> sequence;
    ROI_int region;

    // The curve is filled in before the sequence is built from it, which the pointer member makes
    // possible. Without dilation and cuff change the true diameter stays at 4 mm, 40 px.
    explicit ArteryScene(double tilt = 0)
    {
        curve.baselineMm = 4;
        curve.dilation = 0;
        curve.cuffChange = 0;
        sequence = std::make_unique<BrachialSequence>(BrachialSequence::centredScene(10, curve, tilt, 10, 5), curve);
        const cv::Rect r = sequence->region(10, 1.0);
        region = ROI_int{r.x, r.y, r.width, r.height};
    }
};

} // namespace

class TestOVTAlgoDiameterBar : public QObject
{
    Q_OBJECT
private slots:
    void aNewTrackerHasNoResults()
    {
        // Diameters start as the null value, but the central points start at (0, 0) and cannot
        // tell by themselves whether there is a result. The masks exist already, in the sizes for
        // 1 px/mm.
        const OVTAlgoDiameterBar tracker;
        QVERIFY(tracker.contour1().isEmpty());
        QVERIFY(tracker.contour2().isEmpty());
        QCOMPARE(tracker.nwCentral(), QPointF(0, 0));
        QCOMPARE(tracker.fwCentral(), QPointF(0, 0));
        QCOMPARE(tracker.currDiameter(), nullFloat);
        QCOMPARE(tracker.meanDiameter(), nullFloat);
        QCOMPARE(tracker.getBufferLength(), 0);
        QVERIFY(tracker.tracker().searching());
        QCOMPARE(tracker.tracker().masks().large().size, 23);
        QCOMPARE(tracker.tracker().masks().small().size, 13);
    }

    void masksFollowTheCalibration_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::addColumn<int>("large");
        QTest::addColumn<int>("small");
        QTest::newRow("10 px/mm") << 10.0f << 23 << 13;
        QTest::newRow("12.3 px/mm") << 12.3f << 29 << 15;
        QTest::newRow("20 px/mm") << 20.0f << 45 << 25;
        QTest::newRow("100 px/mm") << 100.0f << 221 << 121;
        // A calibration the masks refuse leaves those of the last one.
        QTest::newRow("2000 px/mm") << 2000.0f << 45 << 25;
    }
    void masksFollowTheCalibration()
    {
        QFETCH(float, calibration);
        OVTAlgoDiameterBar tracker;
        // Starting from the masks of 20 px/mm tells a refused second calibration (45 and 25 stay)
        // from a reset to the 23 and 13 of a new tracker. No frame is needed: the setter itself
        // updates the masks.
        tracker.setCalibration(20);
        tracker.setCalibration(calibration);
        QTEST(tracker.tracker().masks().large().size, "large");
        QTEST(tracker.tracker().masks().small().size, "small");
    }

    // Valid frames of a black picture measure the fixed lines (h - 20 rows apart, or 10 when h is 10).
    void regionAndCalibrationLimits_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<float>("calibration");
        QTest::addColumn<bool>("valid");
        // Values on both sides of the limits: 10 to 400 pixels are accepted for width and height
        // and 1 to 1000 px/mm for the calibration, ends included.
        QTest::newRow("width 9") << 9 << 60 << 10.0f << false;
        QTest::newRow("width 10") << 10 << 60 << 10.0f << true;
        QTest::newRow("width 400") << 400 << 60 << 10.0f << true;
        QTest::newRow("width 401") << 401 << 60 << 10.0f << false;
        QTest::newRow("height 9") << 100 << 9 << 10.0f << false;
        QTest::newRow("height 10") << 100 << 10 << 10.0f << true;
        QTest::newRow("height 400") << 100 << 400 << 10.0f << true;
        QTest::newRow("height 401") << 100 << 401 << 10.0f << false;
        QTest::newRow("calibration 0") << 100 << 60 << 0.0f << false;
        QTest::newRow("calibration 0.5") << 100 << 60 << 0.5f << false;
        QTest::newRow("calibration 1") << 100 << 60 << 1.0f << true;
        QTest::newRow("calibration 1000") << 100 << 60 << 1000.0f << true;
        QTest::newRow("calibration 1000.5") << 100 << 60 << 1000.5f << false;
    }
    void regionAndCalibrationLimits()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(float, calibration);
        QFETCH(bool, valid);
        // A 401 pixel region starting at (20, 20) ends at 421, inside 480 x 440. In a smaller
        // frame it would be cut, and its own size limit would not be tested.
        Frame frame = uniformFrame(480, 440, 0);
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(calibration);
        tracker.setROI(ROI_int{20, 20, width, height});
        tracker.computeDiameter(frame.view());
        if (!valid) {
            QVERIFY(tracker.contour1().isEmpty());
            QCOMPARE(tracker.currDiameter(), nullFloat);
            QCOMPARE(tracker.meanDiameter(), nullFloat);
            QCOMPARE(tracker.nwCentral(), QPointF(0, 0));
            // Nothing else changes: no value buffered, still searching.
            QCOMPARE(tracker.getBufferLength(), 0);
            QVERIFY(tracker.tracker().searching());
            return;
        }
        QCOMPARE(tracker.contour1().size(), 20);
        QCOMPARE(tracker.contour2().size(), 20);
        // The absolute value is for height 10: the near line lies at row 30 and the far line at
        // row 20, in swapped order, and they still measure 10 rows, 1 mm at 10 px/mm. Height 60
        // gives 40 rows, 4 mm.
        QCOMPARE(tracker.currDiameter(), float(std::abs(height - 20)) / calibration);
        QCOMPARE(tracker.getBufferLength(), 1);
        QVERIFY(!tracker.tracker().searching());
    }

    // Walls that cannot be found: fixed lines 10 rows inside the region, from x to x + w.
    void fixedLinesWhenTheWallsAreNotFound_data()
    {
        QTest::addColumn<int>("grey");
        QTest::addColumn<ROI_int>("region");
        QTest::addColumn<float>("calibration");
        QTest::newRow("black") << 0 << ROI_int{30, 40, 100, 60} << 10.0f;
        QTest::newRow("grey") << 128 << ROI_int{30, 40, 100, 60} << 10.0f;
        QTest::newRow("black, 20 px/mm") << 0 << ROI_int{57, 21, 190, 133} << 20.0f;
        QTest::newRow("black, narrow") << 0 << ROI_int{300, 10, 10, 40} << 10.0f;
    }
    void fixedLinesWhenTheWallsAreNotFound()
    {
        QFETCH(int, grey);
        QFETCH(ROI_int, region);
        QFETCH(float, calibration);
        Frame frame = uniformFrame(400, 300, grey);
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(calibration);
        tracker.setROI(region);
        tracker.diameterAlgoClear();
        tracker.computeDiameter(frame.view());

        // For the region at 20 px/mm the rows are 31 and 144, so 113 rows or 5.65 mm are expected.
        const double nearRow = region.y + 10;
        const double farRow = region.y + region.height - 10;
        for (const auto& [contour, row] : {std::pair(tracker.contour1(), nearRow), std::pair(tracker.contour2(), farRow)}) {
            const QList<QPointF> points = pointsOf(contour);
            QCOMPARE(points.size(), 20);
            QCOMPARE(points.front(), QPointF(region.x, row));
            QCOMPARE(points.back(), QPointF(region.x + region.width, row));
            for (qsizetype i = 1; i < points.size(); ++i) {
                QCOMPARE(points[i].y(), row);
                // Not strictly greater: in the 10 pixel wide region the 20 points share columns.
                QVERIFY(points[i].x() >= points[i - 1].x());
            }
        }
        const float expected = float(region.height - 20) / calibration;
        QCOMPARE(tracker.currDiameter(), expected);
        // One frame since the clear, so the buffer holds one value and the mean equals it.
        QCOMPARE(tracker.meanDiameter(), expected);
        // A level far wall: the far central point lies straight below the near one.
        QCOMPARE(tracker.nwCentral(), QPointF(region.x + region.width / 2.0, nearRow));
        QCOMPARE(tracker.fwCentral(), QPointF(region.x + region.width / 2.0, farRow));
    }

    void aTenPixelRegionSharesColumns()
    {
        Frame frame = uniformFrame(200, 200, 0);
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(10);
        tracker.setROI(ROI_int{50, 50, 10, 60});
        tracker.computeDiameter(frame.view());
        QSet<qreal> columns;
        for (const QPointF& p : pointsOf(tracker.contour1()))
            columns.insert(p.x());
        QCOMPARE(tracker.contour1().size(), 20);
        // Between 50 and 60 there are 11 whole columns for 20 points, which lie 10 / 19 of a
        // column apart before rounding, so neighbours coincide.
        QVERIFY(columns.size() == 10 || columns.size() == 11);
    }

    void theDistanceBufferKeepsTheLastHundredFrames()
    {
        Frame frame = uniformFrame(200, 200, 0);
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(10);
        tracker.setROI(ROI_int{20, 20, 100, 60});
        // An 11 mm frame, then 99 of 4 mm; the black picture's fixed lines measure 4 mm too.
        QVariantList history(100, 4.0);
        history.first() = 11.0;
        tracker.setBuffer(history);
        // The frame's 4 mm pushes out the 11 mm value. Dropping the newest value instead would
        // leave a mean of (11 + 99 x 4) / 100 = 4.07.
        tracker.computeDiameter(frame.view());
        QCOMPARE(tracker.getBufferLength(), 100);
        QCOMPARE(tracker.meanDiameter(), 4.0f);
        for (int i = 0; i < 100; ++i)
            tracker.computeDiameter(frame.view());
        QCOMPARE(tracker.getBufferLength(), 100);
    }

    void aLongerBufferKeepsItsLength()
    {
        Frame frame = uniformFrame(200, 200, 0);
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(10);
        tracker.setROI(ROI_int{20, 20, 100, 60});
        tracker.setBuffer(QVariantList(150, 2.0));
        QCOMPARE(tracker.getBufferLength(), 150);
        // A buffer handed over with more than 100 values is neither cut to 100 nor grown: one
        // value goes for the one that comes. The mean covers the whole buffer, (149 x 2 + 4) / 150
        // = 2.0133 mm.
        tracker.computeDiameter(frame.view());
        QCOMPARE(tracker.getBufferLength(), 150);
        QVERIFY(std::abs(tracker.meanDiameter() - (149 * 2.0 + 4.0) / 150) < 1e-5);
        tracker.computeDiameter(frame.view());
        QCOMPARE(tracker.getBufferLength(), 150);
    }

    void clearingStartsANewSearch()
    {
        Frame frame = uniformFrame(200, 200, 0);
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(10);
        tracker.setROI(ROI_int{20, 20, 100, 60});
        // One frame more than the buffer keeps, so the clear meets a full buffer that has already
        // dropped a value.
        for (int i = 0; i < 101; ++i)
            tracker.computeDiameter(frame.view());
        QCOMPARE(tracker.getBufferLength(), 100);
        tracker.diameterAlgoClear();
        QCOMPARE(tracker.getBufferLength(), 0);
        QVERIFY(tracker.tracker().searching());
        // The results stay until the next frame.
        QCOMPARE(tracker.currDiameter(), 4.0f);
    }

    void invalidFramesKeepTheTracking()
    {
        ArteryScene scene;
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(10);
        tracker.setROI(scene.region);
        // The same picture serves the three calls, so a difference in the results comes from the
        // region.
        const ImageBGRA frame = scene.sequence->render(0);
        tracker.computeDiameter(frame);
        // A copy, not a reference: the comparison below needs the line as it was before the
        // refused frame.
        const ovt::fmd::WallLine farLine = tracker.tracker().farLine();
        // Width 9 is one below the limit. The results turn null, yet buffer and wall lines stay,
        // so the next valid frame carries on and adds the second value.
        tracker.setROI(ROI_int{scene.region.x, scene.region.y, 9, scene.region.height});
        tracker.computeDiameter(frame);
        QCOMPARE(tracker.currDiameter(), nullFloat);
        QCOMPARE(tracker.getBufferLength(), 1);
        QCOMPARE(tracker.tracker().farLine().y0, farLine.y0);
        tracker.setROI(scene.region);
        tracker.computeDiameter(frame);
        QVERIFY(std::abs(tracker.currDiameter() * 10 - scene.sequence->diameterPx(0)) < 0.3);
        QCOMPARE(tracker.getBufferLength(), 2);
    }

    void emptyFrameGivesTheInvalidResults()
    {
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(10);
        tracker.setROI(ROI_int{20, 20, 100, 60});
        // Has to exist before the call whose message it is to catch.
        ovt::test::MessageCatcher log;
        tracker.computeDiameter(ImageBGRA{});
        QCOMPARE(tracker.currDiameter(), nullFloat);
        QVERIFY(tracker.contour2().isEmpty());
        QVERIFY(log.contains(QStringLiteral("Brachial diameter: empty frame")));
    }

    // A region reaching off the frame is measured on its part inside; too little of it is invalid.
    void regionsOffTheFrameAreCutToIt_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("accurate");
        // Edges moved out from the artery's own region, in pixels. Points near the left and right
        // borders keep their start position, so only the rows' cuts are measured to the truth.
        QTest::newRow("above row 0") << 0 << 60 << 0 << 0 << true << true;
        QTest::newRow("below the bottom") << 0 << 0 << 0 << 70 << true << true;
        QTest::newRow("left of column 0") << 60 << 0 << 0 << 0 << true << false;
        QTest::newRow("beyond the right") << 0 << 0 << 80 << 0 << true << false;
        QTest::newRow("beyond all borders") << 40 << 40 << 40 << 40 << true << false;
        QTest::newRow("outside") << -400 << 0 << 400 << 0 << false << false;
        // The width limit applies to the part inside the frame: five columns are fewer than the 10
        // required.
        QTest::newRow("five columns inside") << -115 << 0 << 100 << 0 << false << false;
    }
    void regionsOffTheFrameAreCutToIt()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, right);
        QFETCH(int, bottom);
        QFETCH(bool, valid);
        QFETCH(bool, accurate);
        ArteryScene scene;
        const ROI_int& r = scene.region;
        // Moving the left or top edge out lowers the origin and adds the same amount to the size,
        // so the opposite edge stays put. With -400 and 400 the width is unchanged and the region
        // shifts 400 columns to the right.
        const ROI_int moved{r.x - left, r.y - top, r.width + left + right, r.height + top + bottom};
        const ImageBGRA frame = scene.sequence->render(0);
        // Guards the test data: a region that stays inside the frame would pass without the cut
        // being tried.
        QVERIFY(moved.x < 0 || moved.y < 0 || moved.x + moved.width > frame.width
                || moved.y + moved.height > frame.height);
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(10);
        tracker.setROI(moved);
        for (int i = 0; i < 5; ++i)
            tracker.computeDiameter(frame);
        if (!valid) {
            QCOMPARE(tracker.currDiameter(), nullFloat);
            return;
        }
        QVERIFY(std::isfinite(tracker.currDiameter()) && tracker.currDiameter() != nullFloat);
        if (accurate)
            QVERIFY(std::abs(tracker.currDiameter() * 10 - scene.sequence->diameterPx(0)) < 0.3);
    }

    void centringMovesOnlyTheRow_data()
    {
        // The new top is (near row + far row - height) / 2, truncated and kept inside the 300
        // rows. Rows 100 and 160 with height 50 give 210 / 2 = 105. Rows 12 and 32 with height 100
        // give -28, raised to 0; rows 260 and 280 with height 120 give 210, lowered to 300 - 120 =
        // 180.
        QTest::addColumn<int>("measuredTop");
        QTest::addColumn<int>("measuredHeight");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("top");
        // Measured on the black picture: central points 10 rows inside the measured region.
        QTest::newRow("100 and 160, height 80") << 90 << 80 << 80 << 90;
        QTest::newRow("100 and 160, height 50") << 90 << 80 << 50 << 105;
        QTest::newRow("truncated: 179 / 2") << 90 << 80 << 81 << 89;
        QTest::newRow("kept below row 0") << 2 << 40 << 100 << 0;
        QTest::newRow("kept above the bottom") << 250 << 40 << 120 << 180;
    }
    void centringMovesOnlyTheRow()
    {
        QFETCH(int, measuredTop);
        QFETCH(int, measuredHeight);
        QFETCH(int, height);
        QFETCH(int, top);
        Frame frame = uniformFrame(200, 300, 0);
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(10);
        tracker.setROI(ROI_int{20, measuredTop, 100, measuredHeight});
        tracker.computeDiameter(frame.view());
        // Set after measuring, so centerROI has to work from the stored central points. The top of
        // 7 matches no expected row, which shows that the old top has no influence.
        tracker.setROI(ROI_int{33, 7, 100, height});
        tracker.centerROI();
        QCOMPARE(tracker.getROI().x, 33);
        QCOMPARE(tracker.getROI().width, 100);
        QCOMPARE(tracker.getROI().height, height);
        QCOMPARE(tracker.getROI().y, top);
    }

    // The automatic placement: clear, measure and centre three times on one frame.
    void automaticPlacementCentresTheRegionOnTheArtery_data()
    {
        QTest::addColumn<int>("shift");
        QTest::newRow("region half a millimetre high") << -5;
        QTest::newRow("region half a millimetre low") << 5;
    }
    void automaticPlacementCentresTheRegionOnTheArtery()
    {
        QFETCH(int, shift);
        ArteryScene scene;
        const ImageBGRA frame = scene.sequence->render(0);
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(10);
        tracker.setROI(ROI_int{scene.region.x, scene.region.y + shift, scene.region.width, scene.region.height});
        for (int i = 0; i < 3; ++i) {
            // A new search in each pass, so lines found in a badly placed region do not carry
            // over; what passes on is the corrected region.
            tracker.diameterAlgoClear();
            tracker.computeDiameter(frame);
            tracker.centerROI();
        }
        const double centre = (scene.sequence->nearWallRow(0, tracker.nwCentral().x())
                               + scene.sequence->farWallRow(0, tracker.nwCentral().x())) / 2;
        QVERIFY(tracker.getROI().y >= 0);
        // One row of play covers the truncation of the top to a whole row and the measuring error.
        // Dividing by 2.0 keeps the half row of an odd height.
        QVERIFY(std::abs(tracker.getROI().y + tracker.getROI().height / 2.0 - centre) <= 1);
        // The last centring may have moved the region after its measurement, so the diameter is
        // taken anew in the final place.
        tracker.diameterAlgoClear();
        tracker.computeDiameter(frame);
        QVERIFY(std::abs(tracker.currDiameter() * 10 - scene.sequence->diameterPx(0)) < 0.3);
    }

    void resultMapHoldsTheSixResults()
    {
        ArteryScene scene;
        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(10);
        tracker.setROI(scene.region);
        tracker.computeDiameter(scene.sequence->render(0));
        QVariantMap map = tracker.toObject();
        // QVariantMap sorts by key, so this list is alphabetical and differs from the order in
        // which the properties are declared.
        QCOMPARE(map.keys(), QStringList({"contour1", "contour2", "currDiameter", "fwCentral", "meanDiameter", "nwCentral"}));
        QCOMPARE(map.value("contour1").toList().size(), 20);
        QCOMPARE(map.value("contour2").toList().first().typeId(), QMetaType::QPointF);
        // The type is checked besides the value, because a variant converts between float and
        // double silently.
        QCOMPARE(map.value("currDiameter").typeId(), QMetaType::Float);
        QCOMPARE(map.value("meanDiameter").toFloat(), tracker.meanDiameter());
        QCOMPARE(map.value("nwCentral").toPointF(), tracker.nwCentral());

        // Calibration 0 lies below the limit of 1, so the next frame is refused. The map is a copy
        // and not a live view, which is why it is fetched again before the checks.
        tracker.setCalibration(0);
        tracker.computeDiameter(scene.sequence->render(0));
        map = tracker.toObject();
        QVERIFY(map.value("contour1").toList().isEmpty());
        QVERIFY(map.value("contour2").toList().isEmpty());
        QCOMPARE(map.value("fwCentral").toPointF(), QPointF(0, 0));
        QCOMPARE(map.value("nwCentral").toPointF(), QPointF(0, 0));
        QCOMPARE(map.value("currDiameter").toFloat(), nullFloat);
        QCOMPARE(map.value("meanDiameter").typeId(), QMetaType::Float);
        QCOMPARE(map.value("meanDiameter").toFloat(), nullFloat);
    }

    void propertiesAreReadOnlyAndConstant()
    {
        const QMetaObject& meta = OVTAlgoDiameterBar::staticMetaObject;
        QStringList names;
        // Starting at propertyOffset leaves out inherited properties. A constant property
        // announces no change, so a binding to it is not evaluated again after a new frame;
        // readers have to ask anew.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty p = meta.property(i);
            QVERIFY(p.isConstant());
            QVERIFY(!p.isWritable());
            names << QString::fromLatin1(p.name());
        }
        QCOMPARE(names, QStringList({"contour1", "contour2", "meanDiameter", "currDiameter", "fwCentral", "nwCentral"}));
    }

    // The views' mean: the valid samples of the last 100 frames up to the frame of the time.
    void meanOfTheLastHundredFramesOfASeries_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<double>("mean");
        // Frames 0-50 hold 1, 51-150 hold 2, 151-199 hold 3, 200-349 nothing.
        QTest::newRow("frame 5: frames 0 to 5") << 5 << 1.0;
        // Catches a window one frame too long: frames 0 to 100 hold 51 ones and 50 twos, a mean of
        // 1.495, while frames 1 to 100 give (50 + 100) / 100 = 1.5.
        QTest::newRow("frame 100: frames 1 to 100") << 100 << 1.5;
        QTest::newRow("frame 150: frames 51 to 150") << 150 << 2.0;
        QTest::newRow("frame 260: only frames 161 to 199 valid") << 260 << 3.0;
        QTest::newRow("frame 320: no valid sample") << 320 << ovt::nullValue;
        QTest::newRow("beyond the series") << 1000 << ovt::nullValue;
        QTest::newRow("negative frame") << -1 << ovt::nullValue;
    }
    void meanOfTheLastHundredFramesOfASeries()
    {
        QFETCH(int, frame);
        QFETCH(double, mean);
        OVTGraphValues series;
        series.setFps(25);
        for (int i = 0; i < 350; ++i)
            series.append(i <= 50 ? 1.0 : i <= 150 ? 2.0 : i < 200 ? 3.0 : ovt::nullValue);
        const OVTAlgoDiameterBar tracker;
        // Dividing by the series' 25 frames per second turns the frame into seconds: frame 1000 is
        // 40 s, past the 14 s of data. This tracker has measured nothing, so the mean comes from
        // the series alone.
        QCOMPARE(tracker.currentMeanDiameter(&series, frame / 25.0), mean);
    }

    void meanOfNoSeriesIsTheNullValue()
    {
        const OVTAlgoDiameterBar tracker;
        ovt::test::MessageCatcher log;
        QCOMPARE(tracker.currentMeanDiameter(nullptr, 1.0), ovt::nullValue);
        QVERIFY(log.contains(QStringLiteral("Mean diameter of no series")));
    }

    // The building blocks as members. A 3 x 3 disc of spread 1: the centre 1 and its four
    // neighbours exp(-1/2), the corners outside the disc, over the sum 1 + 4 exp(-1/2).
    void gaussianMember()
    {
        // Two stale values that must be replaced, not kept in front of the nine new ones.
        std::vector<float> mask{1, 2};
        OVTAlgoDiameterBar::initGaussian(mask, 3, 1.0f);
        QCOMPARE(mask.size(), size_t(9));
        const float centre = 0.2918757f;
        const float side = 0.1770308f;
        const std::vector<float> expected{0, side, 0, side, centre, side, 0, side, 0};
        for (size_t i = 0; i < mask.size(); ++i)
            QVERIFY2(std::abs(mask[i] - expected[i]) < 1e-6f, qPrintable(QString::number(i)));
    }

    void masksMemberFollowsTheCalibration()
    {
        OVTAlgoDiameterBar tracker;
        // The member takes its calibration from the tracker. The later 2000 px/mm is refused, so
        // the masks of 20 px/mm stay.
        tracker.setCalibration(20);
        tracker.initBaricenterMasks();
        QCOMPARE(tracker.tracker().masks().large().size, 45);
        QCOMPARE(tracker.tracker().masks().small().size, 25);
        tracker.setCalibration(2000);
        tracker.initBaricenterMasks();
        QCOMPARE(tracker.tracker().masks().large().size, 45);
    }

    void equispaceRowMember_data()
    {
        QTest::addColumn<unsigned>("n");
        QTest::addColumn<cv::Point2f>("a");
        QTest::addColumn<cv::Point2f>("b");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::newRow("none") << 0u << cv::Point2f(1, 2) << cv::Point2f(9, 9) << QList<QPoint>{};
        // Both ends are included, so three points are half the distance apart: x is 0.4, 5.4, 10.4
        // and y is 10.6, 15.6, 20.6 before 0.5 is added and the fraction dropped.
        QTest::newRow("three") << 3u << cv::Point2f(0.4f, 10.6f) << cv::Point2f(10.4f, 20.6f)
                               << QList<QPoint>{{0, 11}, {5, 16}, {10, 21}};
        // + 0.5 truncated toward zero: -3.2 gives -2, not the nearest -3.
        QTest::newRow("left of the frame") << 2u << cv::Point2f(-3.2f, 4) << cv::Point2f(6, 4)
                                           << QList<QPoint>{{-2, 4}, {6, 4}};
    }
    void equispaceRowMember()
    {
        QFETCH(unsigned, n);
        QFETCH(cv::Point2f, a);
        QFETCH(cv::Point2f, b);
        QFETCH(QList<QPoint>, points);
        // The point already in the list must be gone afterwards, also for n = 0, where the result
        // is empty.
        std::vector<cv::Point> out{{7, 7}};
        OVTAlgoDiameterBar::equispaceRow(out, n, a, b);
        QList<QPoint> got;
        for (const cv::Point& p : out)
            got.append(QPoint(p.x, p.y));
        QCOMPARE(got, points);
    }

    // One red pixel two columns right of p on black: the local mean is s = 255 m, m the mean mask
    // there; the red pixel weighs (255 - s) w, every other pixel s times its weight-mask value w',
    // which sum to 1 - w and, balanced about p, to -2 w columns. So the offset is
    // ((255 - s) 2 w - s 2 w) / ((255 - s) w + s (1 - w)) columns and 0 rows.
    void baricenterMember()
    {
        std::vector<float> meanMask;
        std::vector<float> weightMask;
        OVTAlgoDiameterBar::initGaussian(meanMask, 5, 0.63f);
        OVTAlgoDiameterBar::initGaussian(weightMask, 5, 1.0f);
        cv::Mat frame(40, 40, CV_8UC4, cv::Scalar(0, 0, 0, 255));
        const cv::Point p(20, 15);
        // Only the red byte: the other channels are not the grey level.
        frame.at<cv::Vec4b>(p.y, p.x + 2) = cv::Vec4b(0, 0, 255, 255);
        // Full blue and green with red at 0 must count as black; if they added to the grey level,
        // the offset would gain a row component.
        frame.at<cv::Vec4b>(p.y + 1, p.x) = cv::Vec4b(255, 255, 0, 255);
        cv::Point2f offset(9, 9);
        OVTAlgoDiameterBar::computeBaricenter(frame.data, 40, p, meanMask, weightMask, 5, offset);
        // Index 2 * 5 + 4 is the centre row, two columns right of the centre, on the rim of the
        // disc. With m = 0.00261 and w = 0.02488, s is about 0.666 and the expected offset about
        // 1.81 columns: short of the red pixel's 2, because the black pixels pull the other way.
        const double s = 255.0 * meanMask[2 * 5 + 4];
        const double w = weightMask[2 * 5 + 4];
        const double expected = ((255 - s) * 2 * w - s * 2 * w) / ((255 - s) * w + s * (1 - w));
        QVERIFY2(std::abs(offset.x - expected) < 1e-4, qPrintable(QString::number(offset.x)));
        QVERIFY(std::abs(offset.y) < 1e-5);

        const cv::Mat grey(40, 40, CV_8UC4, cv::Scalar(90, 90, 90, 255));
        // A flat patch has no contrast to weigh, so the offset is exactly zero and overwrites that
        // of the call before.
        OVTAlgoDiameterBar::computeBaricenter(grey.data, 40, p, meanMask, weightMask, 5, offset);
        QCOMPARE(offset, cv::Point2f(0, 0));
        offset = cv::Point2f(9, 9);
        // An even size has no centre pixel, and the call answers with a zero offset. The preset
        // (9, 9) shows that the zero is really written.
        OVTAlgoDiameterBar::computeBaricenter(frame.data, 40, p, meanMask, weightMask, 4, offset);
        QCOMPARE(offset, cv::Point2f(0, 0));
    }
};

OVT_TEST_MAIN(TestOVTAlgoDiameterBar)
#include "tst_ovtalgodiameterbar.moc"
