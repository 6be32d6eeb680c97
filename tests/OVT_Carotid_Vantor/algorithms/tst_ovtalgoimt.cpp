/*
 * Runs OVTAlgoImt on drawn vessel pictures whose wall rows, tilt and calibration are known, and
 * compares the published results with that geometry. setUp() brings a tracker into its starting
 * state, setROI() gives it the search region, and computeImtDiameter() then analyses one frame and
 * updates the results. A frame is refused until both a region and a calibration have been
 * accepted. Over a sequence the tracker also carries state from frame to frame: the held diameter,
 * the filter's history and the pulse detector. autoROIPosition() moves the region but must leave
 * that state as it is.
 */
#include "ovt_testmain.h"

#include "syntheticwall.h"
#include "trackersetup.h"

#include "algorithms/ovtalgoimt.h"

#include "archive/ovt_nullvalue.h"

#include <QMetaProperty>

#include <cmath>
#include <limits>

using namespace ovt::test;

namespace {

// The published diameters and thicknesses are floats, so the null value has to be narrowed in the
// same way before it is compared with them.
const float nullFloat = float(ovt::nullValue);
constexpr double degree = 3.141592653589793 / 180;

// A tracker as its owner sets it up, for a frame rate (0: single-image mode).
void setUp(OVTAlgoImt& tracker, double fps, float calibration)
{
    // The order matters: imtAlgoClear() puts the calibration back to 10 and the walls' fractions
    // to their defaults, so the calibration is set last. The threshold of 50 set before it is
    // still reported, but the near wall ends with its default fraction of 0.95, not with the 0.9
    // that 50 stands for.
    tracker.setInvalid();
    tracker.setFps(-1);
    tracker.setStaticAnalysis(fps == 0);
    tracker.setImtThreshold(50);
    tracker.imtAlgoClear();
    // Single-image mode leaves the rate at -1 and needs no reset. For tracking, the reset follows
    // setFps() so that the detector's window is made for the new rate.
    if (fps > 0) {
        tracker.setFps(fps);
        tracker.internalParReset();
    }
    tracker.setCalibration(calibration);
}

// A picture whose three tissue levels are equal, so there is no brightness step that could be
// taken for a wall.
SyntheticFrame uniformFrame(int level = 40)
{
    WallScene scene;
    scene.width = 640;
    scene.height = 480;
    scene.lumen = level;
    scene.intimaMedia = level;
    scene.adventitia = level;
    return drawWallScene(scene);
}

} // namespace

class TestOVTAlgoImt : public QObject
{
    Q_OBJECT

private slots:
    void newTrackerAnalysesNothingAndReportsNothingFound()
    {
        OVTAlgoImt tracker;
        SyntheticFrame frame = drawWallScene(Vessel().scene());
        // Neither a region nor a calibration has been set, so the frame is refused and the results
        // keep their "nothing found" values: null for numbers, NaN for the angle, a default point
        // for the ends.
        QVERIFY(!tracker.computeImtDiameter(frame.view(), 0));
        const QVariantMap results = tracker.toObject();
        QCOMPARE(results.size(), 16);
        QCOMPARE(results.value("diameter").toFloat(), nullFloat);
        QVERIFY(std::isnan(results.value("angle").toDouble()));
        QCOMPARE(results.value("fwCentral").toPointF(), QPointF());
        QCOMPARE(results.value("distensibilityAvailable").toBool(), false);
        QCOMPARE(tracker.region().width, 0);
        QCOMPARE(tracker.calibration(), 0.0f);
    }

    // The sixteen results are properties in this order, and the map's values have their types.
    void resultsArePropertiesAndMapEntriesOfTheirTypes()
    {
        const QList<QPair<const char*, QMetaType::Type>> expected{
            {"contourLI", QMetaType::QVariantList}, {"contourMA", QMetaType::QVariantList},
            {"fwCentral", QMetaType::QPointF},      {"nwCentral", QMetaType::QPointF},
            {"diameter", QMetaType::Float},         {"unfilteredDiameter", QMetaType::Float},
            {"imt", QMetaType::Float},              {"imtMax", QMetaType::Float},
            {"imtMin", QMetaType::Float},           {"imtStd", QMetaType::Float},
            {"angle", QMetaType::Double},           {"distensibilityAvailable", QMetaType::Bool},
            {"timeLocalMin", QMetaType::Double},    {"localMin", QMetaType::Double},
            {"timeLocalMax", QMetaType::Double},    {"localMax", QMetaType::Double}};
        OVTAlgoImt tracker;
        const QMetaObject* meta = tracker.metaObject();
        // Counting from propertyOffset() leaves out the properties inherited from the base class.
        // The index i below relies on the declaration order, so reordering the properties breaks
        // this test.
        QCOMPARE(meta->propertyCount() - meta->propertyOffset(), int(expected.size()));
        const QVariantMap results = tracker.toObject();
        for (int i = 0; i < expected.size(); ++i) {
            const QMetaProperty property = meta->property(meta->propertyOffset() + i);
            QCOMPARE(property.name(), expected[i].first);
            QVERIFY(!property.isWritable());
            QCOMPARE(property.metaType().id(), int(expected[i].second));
            // The map has to hold exactly these types: a float stored as a double would still
            // convert, but fails here.
            QCOMPARE(results.value(expected[i].first).metaType().id(), int(expected[i].second));
        }
    }

    void regionSizeLimits_data()
    {
        QTest::addColumn<QPointF>("size");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("columnStep");
        // The column step is the width divided by 30 with the fraction dropped, and at least 1: 10
        // gives 0 and becomes 1, 100 gives 3, 500 gives 16.
        QTest::newRow("9 px wide") << QPointF(9, 100) << false << 0;
        QTest::newRow("10 px wide") << QPointF(10, 100) << true << 1;
        QTest::newRow("30 px wide") << QPointF(30, 100) << true << 1;
        QTest::newRow("31 px wide") << QPointF(31, 100) << true << 1;
        QTest::newRow("60 px wide") << QPointF(60, 100) << true << 2;
        QTest::newRow("100 px wide") << QPointF(100, 100) << true << 3;
        QTest::newRow("9 px high") << QPointF(100, 9) << false << 0;
        // The limit applies to the rounded size, so 9.5 passes where 9 fails.
        QTest::newRow("9.5 px high rounds to 10") << QPointF(100, 9.5) << true << 3;
        QTest::newRow("500 px wide") << QPointF(500, 100) << true << 16;
        QTest::newRow("501 px wide") << QPointF(501, 100) << false << 0;
    }

    void regionSizeLimits()
    {
        QFETCH(QPointF, size);
        QFETCH(bool, accepted);
        QFETCH(int, columnStep);
        OVTAlgoImt tracker;
        setUp(tracker, 25, 10);
        const auto item = regionItem(QPointF(320, 240), size);
        // Makes sure that the item itself did not change the size, so that a refusal below comes
        // from the tracker.
        QCOMPARE(item->roiSize(), size);
        QCOMPARE(tracker.setROI(item.get()), accepted);
        // A refused region is not kept in part: position and size are 0 and frames are refused
        // afterwards.
        if (!accepted) {
            QCOMPARE(tracker.region().x, 0);
            QCOMPARE(tracker.region().width, 0);
            SyntheticFrame frame = drawWallScene(Vessel().scene());
            QVERIFY(!tracker.computeImtDiameter(frame.view(), 0));
            return;
        }
        QCOMPARE(tracker.nearWall().columnStep, columnStep);
        QCOMPARE(tracker.farWall().columnStep, columnStep);
        // Each wall is searched in its own half of the region: a height of 100 gives 50 rows per
        // wall.
        QCOMPARE(tracker.nearWall().roiHalfHeight, tracker.region().height / 2);
    }

    void missingItemLeavesNoRegion()
    {
        OVTAlgoImt tracker;
        setUp(tracker, 25, 10);
        const auto item = regionItem(QPointF(320, 240), QPointF(200, 120));
        QVERIFY(tracker.setROI(item.get()));
        // The region accepted a line earlier is dropped, not kept, when there is no item.
        QVERIFY(!tracker.setROI(nullptr));
        QCOMPARE(tracker.region().height, 0);
    }

    // The near sub-region starts at the turned region's top-left corner, the far one at the middle of
    // its left side; both run along the turned upper edge.
    void subRegionsAreTheHalvesOfTheTurnedRegion_data()
    {
        QTest::addColumn<double>("rotation");
        for (double r : {0.0, 3.0, -5.0, 8.0, 20.0, -30.0})
            QTest::newRow(qPrintable(QString::number(r))) << r;
    }

    void subRegionsAreTheHalvesOfTheTurnedRegion()
    {
        QFETCH(double, rotation);
        OVTAlgoImt tracker;
        setUp(tracker, 25, 10);
        const auto item = regionItem(QPointF(320, 240), QPointF(200, 120), rotation);
        QCOMPARE(item->roiRotation(), rotation);
        QVERIFY(tracker.setROI(item.get()));
        const QPolygonF corners = item->getXformedPolygonRepresentation();
        const QPointF topLeft = corners[0];
        // Corners 0 and 3 are the ends of the left side, so their mean is its middle. Unturned,
        // the corner is (220, 180) and the middle (220, 240).
        const QPointF leftMiddle = (corners[0] + corners[3]) / 2;
        // The sub-regions start on whole pixels, which costs up to half a pixel; the 1e-9 covers
        // floating-point error when it is exactly half.
        QVERIFY(std::abs(tracker.nearWall().roiX - topLeft.x()) <= 0.5 + 1e-9);
        QVERIFY(std::abs(tracker.nearWall().roiY - topLeft.y()) <= 0.5 + 1e-9);
        QVERIFY(std::abs(tracker.farWall().roiX - leftMiddle.x()) <= 0.5 + 1e-9);
        QVERIFY(std::abs(tracker.farWall().roiY - leftMiddle.y()) <= 0.5 + 1e-9);
        // Turning moves the starting points only; width and half height stay those of the unturned
        // region.
        QCOMPARE(tracker.farWall().roiWidth, 200);
        QCOMPARE(tracker.farWall().roiHalfHeight, 60);
    }

    void calibrationLimits_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::addColumn<bool>("accepted");
        // Both limits, 1 and 100, belong to the accepted range.
        QTest::newRow("0.5") << 0.5f << false;
        QTest::newRow("1") << 1.0f << true;
        QTest::newRow("100") << 100.0f << true;
        QTest::newRow("100.5") << 100.5f << false;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << false;
    }

    void calibrationLimits()
    {
        QFETCH(float, calibration);
        QFETCH(bool, accepted);
        OVTAlgoImt tracker;
        setUp(tracker, 25, 10);
        const auto item = regionItem(QPointF(320, 240), QPointF(200, 120));
        QVERIFY(tracker.setROI(item.get()));
        QCOMPARE(tracker.setCalibration(calibration), accepted);
        // A refused value does not leave the earlier 10 in force: the calibration becomes 0.
        QCOMPARE(tracker.calibration(), accepted ? calibration : 0.0f);
        SyntheticFrame frame = drawWallScene(Vessel().scene());
        // True means that the frame was analysed, not that walls were found, so it is also
        // expected at 1 and 100 px/mm, which need not suit the drawn vessel.
        QCOMPARE(tracker.computeImtDiameter(frame.view(), 0), accepted);
    }

    void thresholdSetsTheLumenIntimaFractions_data()
    {
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("stored");
        // Thresholds are held to 1..100, so 0 is stored as 1 and 150 as 100.
        QTest::newRow("0 stores 1") << 0 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("50") << 50 << 50;
        QTest::newRow("150 stores 100") << 150 << 100;
    }

    void thresholdSetsTheLumenIntimaFractions()
    {
        QFETCH(int, threshold);
        QFETCH(int, stored);
        OVTAlgoImt tracker;
        setUp(tracker, 25, 10);
        // setImtThreshold() returns true only for a change. setUp() has already stored 50, so
        // without this other value the row for 50 would return false.
        QVERIFY(tracker.setImtThreshold(37));
        QVERIFY(tracker.setImtThreshold(threshold));
        QCOMPARE(tracker.imtThreshold(), stored);
        // A lower threshold gives larger fractions on both walls. For 50, x is 0.5 and the
        // fractions are 0.9 near and 0.4 far; for 100, x is 0 and they are 0.8 and 0.2.
        const float x = float(100 - stored) / 100;
        QCOMPARE(tracker.nearWall().liFraction, 0.8f + 0.19999999f * x);
        QCOMPARE(tracker.farWall().liFraction, 0.2f + 0.40000004f * x);
        // A planted value shows that repeating a threshold does not write the walls again. The
        // comparison is with the stored value: asking for 150 twice is no change either, as both
        // give 100.
        tracker.nearWall().liFraction = 0.5f;
        QVERIFY(!tracker.setImtThreshold(threshold));
        QCOMPARE(tracker.nearWall().liFraction, 0.5f);
    }

    void clearRestoresTheWallDefaults()
    {
        OVTAlgoImt tracker;
        // A calibration of 20 differs from the default of 10, so the return to 10 below can be
        // seen.
        setUp(tracker, 25, 20);
        QCOMPARE(tracker.nearWall().liFraction, 0.95f);
        // Moves the fractions away from their defaults, to 0.84 near and 0.28 far, before the
        // clear.
        tracker.setImtThreshold(80);
        tracker.farWall().maxAngleDiff = 2;
        tracker.imtAlgoClear();
        QCOMPARE(tracker.nearWall().liFraction, 0.95f);
        QCOMPARE(tracker.farWall().liFraction, 0.4f);
        QCOMPARE(tracker.farWall().maxAngleDiff, 5.0f);
        // The threshold survives the clear while the fractions belonging to it do not, so
        // afterwards the reported 80 no longer describes the walls.
        QCOMPARE(tracker.imtThreshold(), 80);
        QCOMPARE(tracker.calibration(), 10.0f);
        QCOMPARE(tracker.nearWall().kernelSize, 7u);
    }

    // A level vessel: the diameter's near end lies straight above its far end.
    void levelWallsGiveAVerticalDiameter()
    {
        Vessel vessel;
        OVTAlgoImt tracker;
        setUp(tracker, 25, float(vessel.calibration));
        const auto item = regionItem(QPointF(320, 240), vessel.regionSize());
        QVERIFY(tracker.setROI(item.get()));
        SyntheticFrame frame = drawWallScene(vessel.scene());
        QVERIFY(tracker.computeImtDiameter(frame.view(), 0.04));
        // Exact equality is meant: without a tilt, the line between the two ends has no sideways
        // part.
        QCOMPARE(tracker.nwCentral().x(), tracker.fwCentral().x());
        QVERIFY(std::abs(tracker.fwCentral().x() - 320) <= 1);
        // The diameter is in millimetres; multiplied by the calibration it can be compared with
        // the drawn distance, to within one pixel.
        QVERIFY(std::abs(tracker.unfilteredDiameter() * vessel.calibration - vessel.diameterPx()) <= 1);
        // The first frame of a run publishes its raw value.
        QCOMPARE(tracker.diameter(), tracker.unfilteredDiameter());
        QVERIFY(!tracker.contourLI().isEmpty());
        // A consumer that splits the contour by wall relies on this order; the region's middle,
        // row 240, separates the two.
        QVERIFY(tracker.contourMA().size() > tracker.contourLI().size());
        // Far-wall points come first.
        QVERIFY(tracker.contourMA().first().toPointF().y() > 240);
        QVERIFY(tracker.contourMA().last().toPointF().y() < 240);
        // The statistics along the wall are left null while tracking; single-image mode fills
        // them.
        QCOMPARE(tracker.imtMin(), nullFloat);
    }

    // Without a far wall there is no angle, no diameter and no far end; the filter goes on with the held
    // diameter and the detector is still fed.
    void frameWithoutWallsKeepsTheHeldDiameter()
    {
        Vessel vessel;
        OVTAlgoImt tracker;
        setUp(tracker, 25, float(vessel.calibration));
        const auto item = regionItem(QPointF(320, 240), vessel.regionSize());
        QVERIFY(tracker.setROI(item.get()));
        SyntheticFrame empty = uniformFrame();
        QVERIFY(tracker.computeImtDiameter(empty.view(), 0.04));
        // No diameter has been measured yet, so the held value is 0 and the filtered result is 0,
        // not null. The unfiltered value is the one that tells that nothing was found.
        QCOMPARE(tracker.diameter(), 0.0f);
        QCOMPARE(tracker.unfilteredDiameter(), nullFloat);
        QVERIFY(std::isnan(tracker.angle()));
        QCOMPARE(tracker.fwCentral(), QPointF());
        QCOMPARE(tracker.imt(), nullFloat);

        SyntheticFrame walls = drawWallScene(vessel.scene());
        QVERIFY(tracker.computeImtDiameter(walls.view(), 0.08));
        const float measured = tracker.rawDiameter();
        QVERIFY(measured > 6);
        // Nine frames without walls are enough to fill the filter's window of 7 at 25 fps with the
        // held value alone.
        for (int k = 3; k < 12; ++k) {
            QVERIFY(tracker.computeImtDiameter(empty.view(), 0.04 * k));
            QCOMPARE(tracker.unfilteredDiameter(), nullFloat);
            QCOMPARE(tracker.rawDiameter(), measured);
        }
        // The held diameter enters the history on each such frame, and a window of equal values
        // filters to that same value.
        QCOMPARE(tracker.diameterHistory(), std::vector<float>(7, measured));
        QCOMPARE(tracker.diameter(), measured);
    }

    // Lumen-intima edges too weak to count: both walls give their MA lines only. The diameter is still
    // measured, the angle comes from the far MA line, and no IMT or LI contour is published.
    void wallsWithOnlyMediaAdventitiaLinesStillGiveTheDiameter()
    {
        Vessel vessel;
        vessel.tilt = 5;
        WallScene scene = vessel.scene();
        // Leaves a step of only 8 grey levels between lumen and intima-media, too weak for a
        // lumen-intima line, while the step to the adventitia remains.
        scene.intimaMedia = scene.lumen + 8;
        OVTAlgoImt tracker;
        setUp(tracker, 25, float(vessel.calibration));
        // The region is turned by the same 5 degrees as the vessel, so the walls run along the
        // sub-regions.
        const auto item = regionItem(QPointF(320, 240), vessel.regionSize(), 5);
        QVERIFY(tracker.setROI(item.get()));
        SyntheticFrame frame = drawWallScene(scene);
        QVERIFY(tracker.computeImtDiameter(frame.view(), 0.04));
        QVERIFY(tracker.contourLI().isEmpty());
        QVERIFY(tracker.contourMA().size() >= 20);
        QCOMPARE(tracker.imt(), nullFloat);
        QVERIFY(std::abs(tracker.angle() - 5) < 0.3);
        // The diameter is measured between the two media-adventitia lines, so the missing
        // lumen-intima lines do not affect it.
        QVERIFY(std::abs(tracker.unfilteredDiameter() * vessel.calibration - vessel.diameterPx()) <= 0.5);
    }

    // The far wall alone inside the region: its end of the diameter and its IMT, no near end, no diameter.
    void farWallAloneGivesItsEndAndTheImt()
    {
        Vessel vessel;
        vessel.noise = 0;
        WallScene scene = vessel.scene();
        // Moves the near wall's two edges up to rows 60 and 67, out of the region's upper half.
        scene.nearMA.row = 60;
        scene.nearLI.row = 67;
        OVTAlgoImt tracker;
        setUp(tracker, 25, float(vessel.calibration));
        const auto item = regionItem(QPointF(320, 240), vessel.regionSize());
        QVERIFY(tracker.setROI(item.get()));
        SyntheticFrame frame = drawWallScene(scene);
        QVERIFY(tracker.computeImtDiameter(frame.view(), 0.04));
        QVERIFY(std::abs(tracker.fwCentral().y() - scene.farMA.row) <= 1);
        QCOMPARE(tracker.nwCentral(), QPointF());
        QCOMPARE(tracker.unfilteredDiameter(), nullFloat);
        // One end alone makes no diameter: the near end stays a default point and the value null,
        // although the far wall's results are published.
        QVERIFY(!tracker.diameterValid());
        QVERIFY(std::abs(tracker.imt() * vessel.calibration - vessel.imtPx()) <= 1);
        // Only far-wall points.
        for (const QVariant& p : tracker.contourMA())
            QVERIFY(p.toPointF().y() > 240);
    }

    // Single-image mode: the raw diameter and the IMT statistics along the wall, no filter.
    void singleImageModePublishesRawValuesAndStatistics()
    {
        Vessel vessel;
        OVTAlgoImt tracker;
        // A rate of 0 selects single-image mode in setUp(), which then neither sets a rate nor
        // resets a run.
        setUp(tracker, 0, float(vessel.calibration));
        QVERIFY(tracker.staticAnalysis());
        const auto item = regionItem(QPointF(320, 240), vessel.regionSize());
        QVERIFY(tracker.setROI(item.get()));
        SyntheticFrame frame = drawWallScene(vessel.scene());
        QVERIFY(tracker.computeImtDiameter(frame.view(), 0));
        // There is no filter in this mode, so the raw value is published as the diameter and the
        // unfiltered field stays null.
        QCOMPARE(tracker.unfilteredDiameter(), nullFloat);
        QCOMPARE(tracker.diameter(), tracker.rawDiameter());
        QVERIFY(std::abs(tracker.imt() * vessel.calibration - vessel.imtPx()) <= 1);
        // imt() need not lie exactly between the two extremes, hence the slack of 0.1 mm on each
        // side.
        QVERIFY(tracker.imtMin() <= tracker.imt() + 0.1f && tracker.imtMax() >= tracker.imt() - 0.1f);
        QVERIFY(tracker.imtStd() >= 0 && tracker.imtStd() < 0.1f);
        // No frame enters the filter's history, so single images leave nothing behind for a later
        // run.
        QVERIFY(tracker.diameterHistory().empty());
    }

    // On a frame without walls the first pass moves the region down by a fifth of its height, the
    // others leave it; no angle is measured and the region keeps its rotation, so that later frames
    // are still searched.
    void placementWithoutWallsKeepsTheRotation()
    {
        Vessel vessel;
        vessel.tilt = 4;
        OVTAlgoImt tracker;
        setUp(tracker, 25, float(vessel.calibration));
        const auto item = regionItem(QPointF(320, 200), vessel.regionSize(), 4);
        QVERIFY(tracker.setROI(item.get()));
        const TrackerRegion before = tracker.region();
        SyntheticFrame empty = uniformFrame();
        QPointF centre;
        double angle = 0;
        // centre and angle are outputs. The angle starts at 0 here so that the NaN below must have
        // been written by the call; a caller has to test for it before turning its item.
        tracker.autoROIPosition(empty.view(), centre, angle);
        QVERIFY(std::isnan(angle));
        // One fifth only: if a later pass moved the region as well, y would have grown by 0.4 of
        // the height or more.
        QCOMPARE(tracker.region().y, int(before.y + 0.2 * before.height));
        QCOMPARE(tracker.region().rotation, 4.0);
        // The centre is computed with whole-number halves of the region's size, as the tracker
        // keeps the region in integers.
        QCOMPARE(centre, QPointF(before.x + before.width / 2, tracker.region().y + before.height / 2));

        // Draws the vessel where the region has ended up and does not call setROI() again, so
        // finding the walls proves that the sub-regions moved along with the region.
        vessel.centreRow = centre.y();
        SyntheticFrame walls = drawWallScene(vessel.scene());
        QVERIFY(tracker.computeImtDiameter(walls.view(), 0.04));
        QVERIFY(std::abs(tracker.angle() - 4) < 0.3);
        QVERIFY(ovt::isValid(tracker.unfilteredDiameter()));
    }

    // From a region off the vessel's axis the passes centre it between the walls and turn it to the
    // wall; each pass searches the sub-regions of the region moved by the one before.
    void placementCentresTheRegionOnTheVessel_data()
    {
        QTest::addColumn<double>("calibration");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("offset");
        // Rows grow downwards, so a negative offset puts the region above the vessel's axis.
        QTest::newRow("10 px/mm, level, 15 px high") << 10.0 << 0.0 << -15.0;
        QTest::newRow("10 px/mm, tilt 6, 12 px low") << 10.0 << 6.0 << 12.0;
        QTest::newRow("20 px/mm, tilt -5, 30 px high") << 20.0 << -5.0 << -30.0;
        QTest::newRow("20 px/mm, tilt 8, 25 px low") << 20.0 << 8.0 << 25.0;
    }

    void placementCentresTheRegionOnTheVessel()
    {
        QFETCH(double, calibration);
        QFETCH(double, tilt);
        QFETCH(double, offset);
        Vessel vessel;
        vessel.calibration = calibration;
        vessel.tilt = tilt;
        OVTAlgoImt tracker;
        setUp(tracker, 25, float(calibration));
        // The region starts unturned even for a tilted vessel; the passes have to find the angle
        // themselves.
        const auto item = regionItem(QPointF(320, 240 + offset), vessel.regionSize());
        QVERIFY(tracker.setROI(item.get()));
        SyntheticFrame frame = drawWallScene(vessel.scene());
        QPointF centre;
        double angle = 0;
        tracker.autoROIPosition(frame.view(), centre, angle);
        QVERIFY2(std::abs(angle - tilt) < 0.3, qPrintable(QString::number(angle)));
        // The angle handed out and the rotation kept by the tracker are the same number, so the
        // owner's item and the tracker agree.
        QCOMPARE(tracker.region().rotation, angle);
        QVERIFY2(std::abs(centre.y() - 240) <= 2, qPrintable(QString::number(centre.y())));
        // The region is centred by rows only; its column does not change.
        QCOMPARE(centre.x(), 320.0);

        // The sub-regions are those of the moved, turned region, as the owner's item gets it.
        item->setData(centre, vessel.regionSize(), angle);
        // A second tracker gets the result through setROI(), the normal way. Equal sub-regions
        // mean that the owner can hand the placed item back without shifting the search.
        OVTAlgoImt placed;
        setUp(placed, 25, float(calibration));
        QVERIFY(placed.setROI(item.get()));
        QCOMPARE(tracker.nearWall().roiX, placed.nearWall().roiX);
        QCOMPARE(tracker.nearWall().roiY, placed.nearWall().roiY);
        QCOMPARE(tracker.farWall().roiX, placed.farWall().roiX);
        QCOMPARE(tracker.farWall().roiY, placed.farWall().roiY);
        QCOMPARE(tracker.farWall().columnStep, placed.farWall().columnStep);
    }

    // The passes are placement only: the filter window, its time, the detector and the held values are
    // those of the tracking run.
    void placementLeavesTheTrackingRunAlone()
    {
        Vessel vessel;
        OVTAlgoImt tracker;
        setUp(tracker, 25, float(vessel.calibration));
        // Ten rows off the centre at 240, so that the placement has something to correct.
        const auto item = regionItem(QPointF(320, 250), vessel.regionSize());
        QVERIFY(tracker.setROI(item.get()));
        WallSequence sequence;
        sequence.diastole = vessel.scene();
        sequence.distension = 5;
        // 30 frames at 25 fps are more than the filter's 7 values and the detector's window of 22,
        // so both are full before the placement.
        for (int k = 0; k < 30; ++k) {
            SyntheticFrame frame = sequence.frame(k);
            QVERIFY(tracker.computeImtDiameter(frame.view(), sequence.timeOf(k)));
        }
        const std::vector<float> history = tracker.diameterHistory();
        const double lastTime = tracker.lastFrameTime();
        const float raw = tracker.rawDiameter();
        const float farImt = tracker.farImt();
        const double timeLocalMin = tracker.timeLocalMin();

        SyntheticFrame frame = sequence.frame(30);
        QPointF centre;
        double angle = 0;
        // The passes search the walls in the same way as tracking does, so anything they stored in
        // the run would show in the comparisons below.
        tracker.autoROIPosition(frame.view(), centre, angle);
        QCOMPARE(tracker.diameterHistory(), history);
        QCOMPARE(tracker.lastFrameTime(), lastTime);
        QCOMPARE(tracker.rawDiameter(), raw);
        QCOMPARE(tracker.farImt(), farImt);
        QCOMPARE(tracker.timeLocalMin(), timeLocalMin);

        // The run goes on filtered, and no pulse starts at time 0.
        QVERIFY(tracker.computeImtDiameter(frame.view(), sequence.timeOf(30)));
        // Still the full 7: a restarted history would hold a single value here.
        QCOMPARE(tracker.diameterHistory().size(), size_t(7));
        for (int k = 31; k < 80; ++k) {
            SyntheticFrame next = sequence.frame(k);
            QVERIFY(tracker.computeImtDiameter(next.view(), sequence.timeOf(k)));
            if (tracker.distensibilityAvailable())
                QVERIFY(tracker.timeLocalMin() > 0);
        }
    }

    void resetStartsANewRun()
    {
        Vessel vessel;
        OVTAlgoImt tracker;
        setUp(tracker, 50, float(vessel.calibration));
        const auto item = regionItem(QPointF(320, 240), vessel.regionSize());
        QVERIFY(tracker.setROI(item.get()));
        SyntheticFrame frame = drawWallScene(vessel.scene());
        // Enough frames to leave a held diameter, a far-wall thickness and a filter history for
        // the reset to remove.
        for (int k = 0; k < 12; ++k)
            QVERIFY(tracker.computeImtDiameter(frame.view(), k * 0.02));
        QVERIFY(tracker.farImt() > 0);
        tracker.internalParReset();
        // The held values go back to 0, so a new run cannot fall back on a diameter measured in
        // the old one.
        QCOMPARE(tracker.rawDiameter(), 0.0f);
        QCOMPARE(tracker.farImt(), 0.0f);
        QVERIFY(tracker.diameterHistory().empty());
        // -1 stands for "no frame yet", as 0 is a possible time of a first frame.
        QCOMPARE(tracker.lastFrameTime(), -1.0);
        // The window is made again for the current rate: 0.9 * 50 = 45 samples.
        QCOMPARE(tracker.distension().windowLength(), 45u);
        // A new frame rate: the kernel changes, the owner resets.
        tracker.setFps(100);
        QCOMPARE(tracker.lpCoefficients().size(), size_t(11));
        QCOMPARE(tracker.fps(), 100.0);
    }
};

OVT_TEST_MAIN(TestOVTAlgoImt)
#include "tst_ovtalgoimt.moc"
