/*
 * Feeds synthetic frames to the carotid plug-in and checks the way they take through it.
 * onFrameReceived() either handles a frame as live, painting overlays into the caller's pixels and
 * sending one diameterReady and one dopplerReady map, or, in review, paints the stored points of a
 * document and sends nothing. The rest covers the setters that shape this path: regions,
 * calibrations, thresholds, frame rate and reset. Frames may come from the GUI thread or from a
 * std::thread; in the second case signals and item changes wait for the GUI event loop, so several
 * tests look both before and after it runs.
 */
#include "ovt_testmain.h"

#include "carotidframefixture.h"
#include "ovt_dopplerstrip.h"

#include "archive/ovt_nullvalue.h"
#include "documents/ovtcarotiddocumentimt.h"
#include "documents/ovtcarotiddocumentplaque.h"
#include "documents/ovtcarotiddocumentstiffnessandimt.h"
#include "services/profilingmanager.h"
#include "settings/configflags.h"

#include <QSignalSpy>
#include <QThread>

#include <opencv2/core.hpp>

#include <cmath>
#include <thread>

using namespace ovt::test;

namespace {

// In the order QVariantMap::keys() returns, which is ascending and sorts capitals before small
// letters: timeLocalMin comes before timestamp. A new key has to be put in at its sorted place,
// because whole lists are compared.
const QStringList bmodeKeys{"angle",     "contourLI", "contourMA",  "diameter",    "distensibilityAvailable",
                            "fwCentral", "imt",       "imtMax",     "imtMin",      "imtStd",
                            "localMax",  "localMin",  "nwCentral",  "timeLocalMax", "timeLocalMin",
                            "timestamp", "unfilteredDiameter"};
const QStringList dopplerKeys{"edVel",   "maxVel",  "meanVelNeg", "meanVelPos", "minVel",     "peakED",
                              "peakNeg", "peakPos", "pwdBuffer",  "pwdContour", "pwdExtraBuffer",
                              "timestamp", "updateLine", "zeroLine"};

// Components run blue, green, red, alpha, so (255, 255, 0) is cyan. In review drawings cyan marks
// pointsDiameterLI, red marks pointsDiameterMA, the centre points and the positive peaks, green
// the Doppler contour, and yellow the zero and update lines.
const cv::Vec4b cyan(255, 255, 0, 255);
const cv::Vec4b red(0, 0, 255, 255);
const cv::Vec4b green(0, 255, 0, 255);
const cv::Vec4b negativeBlue(239, 174, 0, 255);
const cv::Vec4b blue(255, 0, 0, 255);
const cv::Vec4b yellow(0, 255, 255, 255);
// Equals the fill of blackFrame(), alpha included, so a pixel of this colour counts as unpainted.
const cv::Vec4b black(0, 0, 0, 255);

// Counts a pixel once however many of its channels differ, alpha included. Both frames must have
// the same size and four 8-bit channels, as at() does not convert.
int changedPixels(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    int changed = 0;
    for (int y = 0; y < difference.rows; ++y)
        for (int x = 0; x < difference.cols; ++x)
            changed += difference.at<cv::Vec4b>(y, x) != cv::Vec4b(0, 0, 0, 0) ? 1 : 0;
    return changed;
}

// The largest green level of a frame: 255 where an opaque contour dot sits, about 80 for a
// half-transparent one.
int greenPeak(const cv::Mat& frame, const cv::Mat& original)
{
    // Pixels equal in both frames are skipped, so green that was in the picture already cannot
    // raise the result; two equal frames give 0.
    int peak = 0;
    for (int y = 0; y < frame.rows; ++y)
        for (int x = 0; x < frame.cols; ++x)
            if (frame.at<cv::Vec4b>(y, x) != original.at<cv::Vec4b>(y, x))
                peak = std::max(peak, int(frame.at<cv::Vec4b>(y, x)[1]));
    return peak;
}

// A Doppler strip with its region item, as the Doppler tests trace it.
struct DopplerScene
{
    // The region is 800 by 300 pixels around (500, 250), so it spans columns 100 to 900 and rows
    // 100 to 400. Its 800 columns are the 800 contour points expected later.
    DopplerScene()
        : strip(DopplerStripLayout(), DopplerWaveform()),
          item(regionItem(QPointF(500, 250), QPointF(800, 300), 0, QSizeF(1280, 720)))
    {
    }
    // Region and calibration are in place before Doppler is switched on, and (150, 1) lies within
    // the accepted calibration range. Doppler stays on afterwards, so a test that wants it off
    // must say so after this call.
    void setUp(OVTCarotidVantor& plugin) const
    {
        plugin.dopplerSetRoi(item.get());
        plugin.dopplerSetCalibration(QPointF(150, 1));
        plugin.setEnableDoppler(true);
    }
    DopplerStrip strip;
    std::unique_ptr<ROI_Rectangle> item;
};

// Receives the result signals the way the views do: on the GUI thread, queued from a player's thread.
class ResultReceiver : public QObject
{
    Q_OBJECT
public:
    int diameters = 0;
    int dopplers = 0;
    // Set once a slot runs outside the thread this object lives in, and not cleared again, so a
    // single wrong delivery among many is still seen.
    bool elsewhere = false;
public slots:
    // Plain counters are enough: for a signal from another thread Qt's automatic connection queues
    // the call to the receiver's thread, so no two threads write them.
    void onDiameter(const QVariantMap&)
    {
        ++diameters;
        elsewhere = elsewhere || QThread::currentThread() != thread();
    }
    void onDoppler(const QVariantMap&)
    {
        ++dopplers;
        elsewhere = elsewhere || QThread::currentThread() != thread();
    }
};

} // namespace

// The frame road of the carotid plug-in: which signals a frame gives, what is drawn into which
// pixels, the review drawing, the controls and their limits, and the two threads frames arrive on.
class TestCarotidFramePipeline : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and each data row, and cleanup() after it, so a
    // flag set by one row, such as TRANSPARENT_OVERLAY, does not reach the next.
    void init() { ConfigFlags::reset(); }
    void cleanup() { ConfigFlags::reset(); }

    // Every frame on the live road gives one map of each, valid or not, Doppler on or not, in any mode.
    void liveRoadEmitsOneMapOfEachPerFrame_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("doppler");
        QTest::addColumn<int>("mode");
        QTest::newRow("valid, stiffness") << true << false << 0;
        QTest::newRow("valid, IMT, Doppler on") << true << true << 1;
        QTest::newRow("valid, plaque") << true << false << 2;
        QTest::newRow("invalid, stiffness, Doppler on") << false << true << 0;
        // A mode of -1 stands for no study at all in these tables; LiveTracking creates one and
        // releaseStudy() takes it away.
        QTest::newRow("no study") << true << true << -1;
    }

    void liveRoadEmitsOneMapOfEachPerFrame()
    {
        QFETCH(bool, valid);
        QFETCH(bool, doppler);
        QFETCH(int, mode);
        LiveTracking live{Vessel()};
        if (mode < 0)
            live.releaseStudy();
        else
            live.plugin.currentStudy()->setMeasurements(mode);
        DopplerScene scene;
        scene.setUp(live.plugin);
        // setUp() has just switched Doppler on, so the row's own choice has to be applied after
        // it.
        live.plugin.setEnableDoppler(doppler);
        // The review mode alone does not take a study out of IMT or plaque mode, nor without a study.
        if (mode != 0)
            live.plugin.setIsReviewMode(true);

        QSignalSpy diameters(&live.plugin, &OVTCarotidVantor::diameterReady);
        QSignalSpy dopplers(&live.plugin, &OVTCarotidVantor::dopplerReady);
        SyntheticFrame picture = drawWallScene(live.vessel.scene());
        for (int k = 0; k < 3; ++k) {
            // A new copy for each frame, because the plug-in paints into what it is given and a
            // reused frame would carry the last overlays into the next analysis.
            cv::Mat frame = toMat(picture);
            ovt::test::MessageCatcher log;
            live.plugin.onFrameReceived(frame, 0.04 * k, valid);
            QCOMPARE(log.contains(QStringLiteral("Unable to convert frame")), !valid);
            QCOMPARE(diameters.count(), k + 1);
            QCOMPARE(dopplers.count(), k + 1);
        }
        const QVariantMap bmode = diameters.last().first().toMap();
        const QVariantMap spectrum = dopplers.last().first().toMap();
        // The key lists are the same on valid and invalid frames: a reader of the maps can rely on
        // each key being present and has to look at the value to see whether there is a result.
        QCOMPARE(bmode.keys(), bmodeKeys);
        QCOMPARE(spectrum.keys(), dopplerKeys);
        // Third frame: 0.04 * 2 = 0.08 s. Both maps carry the time of the frame they come from.
        QCOMPARE(bmode.value("timestamp").toDouble(), 0.08);
        QCOMPARE(spectrum.value("timestamp").toDouble(), 0.08);
        QCOMPARE(bmode.value("diameter").metaType(), QMetaType::fromType<float>());
        QCOMPARE(bmode.value("angle").metaType(), QMetaType::fromType<double>());
        QCOMPARE(bmode.value("fwCentral").metaType(), QMetaType::fromType<QPointF>());
        QCOMPARE(bmode.value("contourMA").metaType(), QMetaType::fromType<QVariantList>());
        QCOMPARE(bmode.value("distensibilityAvailable").metaType(), QMetaType::fromType<bool>());
        QCOMPARE(spectrum.value("meanVelPos").metaType(), QMetaType::fromType<float>());
        QCOMPARE(bmode.value("contourMA").toList().isEmpty(), !valid);
        // Without Doppler, or on an invalid frame, the tracer's invalid results.
        if (!doppler || !valid) {
            QVERIFY(spectrum.value("pwdContour").toList().isEmpty());
            // The map holds a float, so the null marker is narrowed to float before it is
            // compared.
            QCOMPARE(spectrum.value("meanVelPos").toFloat(), float(ovt::nullValue));
        }
        if (!valid)
            QCOMPARE(bmode.value("diameter").toFloat(), float(ovt::nullValue));
    }

    void trackedFrameCarriesTheDiameter()
    {
        LiveTracking live{Vessel()};
        QSignalSpy diameters(&live.plugin, &OVTCarotidVantor::diameterReady);
        SyntheticFrame picture = drawWallScene(live.vessel.scene());
        cv::Mat frame = toMat(picture);
        live.plugin.onFrameReceived(frame, 0, true);
        const QVariantMap bmode = diameters.last().first().toMap();
        // The map gives the diameter in calibrated units; times the calibration, in pixels per
        // unit, it is a pixel count again and can be held against the drawn vessel.
        const double measured = bmode.value("unfilteredDiameter").toDouble() * live.vessel.calibration;
        QVERIFY2(std::abs(measured - live.vessel.diameterPx()) < 1.0, qPrintable(QString::number(measured)));
        QVERIFY(!bmode.value("contourLI").toList().isEmpty());
        QCOMPARE(live.plugin.carotidResults()->unfilteredDiameter(), bmode.value("unfilteredDiameter").toFloat());
    }

    // The overlays go into the caller's pixels; the copy the analysis read stays as the frame came.
    void overlaysGoIntoTheCallersFrame_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("stiffness and IMT") << 0 << true;
        QTest::newRow("IMT") << 1 << true;
        // Plaque mode and a missing study still give contours in the maps, as the rows of the live
        // road test show, but leave the frame unpainted.
        QTest::newRow("plaque") << 2 << false;
        QTest::newRow("no study") << -1 << false;
    }

    void overlaysGoIntoTheCallersFrame()
    {
        QFETCH(int, mode);
        QFETCH(bool, drawn);
        LiveTracking live{Vessel()};
        if (mode < 0)
            live.releaseStudy();
        else
            live.plugin.currentStudy()->setMeasurements(mode);
        SyntheticFrame picture = drawWallScene(live.vessel.scene());
        const cv::Mat original = toMat(picture);
        // Copies of a cv::Mat share their pixels, so without clone() the overlays would change
        // original as well and no difference could be found.
        cv::Mat frame = original.clone();
        live.plugin.onFrameReceived(frame, 0.5, true);

        QCOMPARE(changedPixels(frame, original) > 0, drawn);
        QCOMPARE(live.plugin.lastFrameTime(), 0.5);
        QVERIFY(live.plugin.isLastFrameValid());
        // Doppler is off after the reset in LiveTracking, so only the wall contours and the two
        // diameter ends can account for paint.
        if (drawn) {
            // Every painted pixel lies near a contour point or a diameter end.
            const OVTAlgoImt* results = live.plugin.carotidResults();
            QVariantList points = results->contourLI() + results->contourMA();
            points << results->fwCentral() << results->nwCentral();
            for (int y = 0; y < frame.rows; ++y) {
                for (int x = 0; x < frame.cols; ++x) {
                    if (frame.at<cv::Vec4b>(y, x) == original.at<cv::Vec4b>(y, x))
                        continue;
                    bool near = false;
                    // The two halves cancel, so this is the distance from pixel to point. Below
                    // 4.5 px passes: an offset of (4, 2) gives 4.47 and is near, (4, 3) gives 5
                    // and is not.
                    for (const QVariant& p : points)
                        near = near || std::hypot(p.toPointF().x() + 0.5 - (x + 0.5), p.toPointF().y() + 0.5 - (y + 0.5)) < 4.5;
                    QVERIFY2(near, qPrintable(QStringLiteral("painted at %1, %2").arg(x).arg(y)));
                }
            }
        }
    }

    void transparentOverlay_data()
    {
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("absent") << QVariant() << false;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("true") << QVariant(true) << true;
        // QVariant::toBool() would turn this text into true, so the flag has to be checked for its
        // type as well.
        QTest::newRow("not a boolean") << QVariant(QStringLiteral("yes")) << false;
    }

    void transparentOverlay()
    {
        QFETCH(QVariant, flag);
        QFETCH(bool, transparent);
        // An invalid QVariant means that the flag is not set at all, which is a different case
        // from set to false.
        if (flag.isValid())
            ConfigFlags::set(QStringLiteral("TRANSPARENT_OVERLAY"), flag);
        LiveTracking live{Vessel()};
        SyntheticFrame picture = drawWallScene(live.vessel.scene());
        cv::Mat original = toMat(picture);
        // Only red carries the walls: without blue and green the contour dots show in them alone.
        original.forEach<cv::Vec4b>([](cv::Vec4b& pixel, const int*) { pixel[0] = pixel[1] = 0; });
        cv::Mat frame = original.clone();
        live.plugin.onFrameReceived(frame, 0, true);
        // The limit of 160 lies between the two expected levels, about 80 for a half-transparent
        // dot and 255 for an opaque one, so blending may vary a little without a failure.
        const int peak = greenPeak(frame, original);
        QVERIFY2(transparent ? peak < 160 : peak == 255, qPrintable(QString::number(peak)));
    }

    // Nothing is found on a blank frame: the map holds the null point for both ends, and no dot is
    // painted in the frame's corner.
    void failedTrackingPaintsNothing()
    {
        LiveTracking live{Vessel()};
        QSignalSpy diameters(&live.plugin, &OVTCarotidVantor::diameterReady);
        const cv::Mat original = blackFrame(640, 480);
        cv::Mat frame = original.clone();
        live.plugin.onFrameReceived(frame, 0, true);
        const QVariantMap bmode = diameters.last().first().toMap();
        // The null point is (0, 0), which is also a real pixel of the frame, so drawing must be
        // skipped for it; a dot there would show up in changedPixels() below.
        QCOMPARE(bmode.value("fwCentral").toPointF(), QPointF());
        QCOMPARE(bmode.value("unfilteredDiameter").toFloat(), float(ovt::nullValue));
        QCOMPARE(changedPixels(frame, original), 0);
    }

    void framesThatAreNotBgraAreNotAnalysed_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("empty");
        QTest::newRow("three channels") << CV_8UC3 << false;
        QTest::newRow("one channel") << CV_8UC1 << false;
        // The type column is not used in this row: the frame is a default-constructed cv::Mat
        // without any pixels.
        QTest::newRow("empty") << CV_8UC4 << true;
    }

    void framesThatAreNotBgraAreNotAnalysed()
    {
        QFETCH(int, type);
        QFETCH(bool, empty);
        LiveTracking live{Vessel()};
        QSignalSpy diameters(&live.plugin, &OVTCarotidVantor::diameterReady);
        QSignalSpy dopplers(&live.plugin, &OVTCarotidVantor::dopplerReady);
        cv::Mat frame = empty ? cv::Mat() : cv::Mat(480, 640, type, cv::Scalar::all(90));
        const cv::Mat original = frame.clone();
        live.plugin.onFrameReceived(frame, 1, true);
        QCOMPARE(diameters.count(), 1);
        QCOMPARE(dopplers.count(), 1);
        // The caller said valid, yet the plug-in's own record says invalid: the argument alone
        // does not make a frame usable.
        QVERIFY(!live.plugin.isLastFrameValid());
        QCOMPARE(diameters.first().first().toMap().value("diameter").toFloat(), float(ovt::nullValue));
        if (!empty)
            QCOMPARE(cv::norm(frame, original, cv::NORM_INF), 0.0);
    }

    // Review frames are not analysed and give no maps; which document is drawn, and at which frame.
    void reviewRoad_data()
    {
        QTest::addColumn<int>("reviewDocId");
        QTest::addColumn<bool>("reviewMode");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("review");
        // A document id is enough for review even in IMT mode with the review flag off; the flag
        // by itself counts only with a stiffness study, as the next three rows show.
        QTest::newRow("document id") << 7 << false << 1 << true;
        QTest::newRow("review mode, stiffness study") << -1 << true << 0 << true;
        QTest::newRow("review mode, IMT study") << -1 << true << 1 << false;
        QTest::newRow("review mode, plaque study") << -1 << true << 2 << false;
        QTest::newRow("analysis") << -1 << false << 0 << false;
    }

    void reviewRoad()
    {
        QFETCH(int, reviewDocId);
        QFETCH(bool, reviewMode);
        QFETCH(int, mode);
        QFETCH(bool, review);
        LiveTracking live{Vessel()};
        live.plugin.currentStudy()->setMeasurements(mode);
        live.plugin.setIsReviewMode(reviewMode);
        live.plugin.setCurrentReviewDocId(reviewDocId);
        QSignalSpy diameters(&live.plugin, &OVTCarotidVantor::diameterReady);
        QSignalSpy dopplers(&live.plugin, &OVTCarotidVantor::dopplerReady);
        SyntheticFrame picture = drawWallScene(live.vessel.scene());
        const cv::Mat original = toMat(picture);
        cv::Mat frame = original.clone();
        // Kept to show that a review frame, though it holds a clear vessel, does not touch the
        // tracker's results.
        const float before = live.plugin.carotidResults()->unfilteredDiameter();
        live.plugin.onFrameReceived(frame, 0, true);
        QCOMPARE(diameters.count(), review ? 0 : 1);
        QCOMPARE(dopplers.count(), review ? 0 : 1);
        // The study holds no document 7 and the own review document is empty: nothing is drawn.
        if (review) {
            QCOMPARE(changedPixels(frame, original), 0);
            QCOMPARE(live.plugin.carotidResults()->unfilteredDiameter(), before);
        }
    }

    // A stiffness-and-IMT recording is drawn at the frame of each series that the frame's time
    // (after the recording's start) falls on. Series stored whole from the recording's start, as earlier
    // builds saved them, are read from their first frame.
    void reviewOfARecording_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("doppler");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<double>("timestamp");
        QTest::addColumn<bool>("drawn");
        // Windowed series: (2.2 - 2.0) * 25 = 5, with the index counted from the window's start.
        // At 2.24 s it is 6, and at 30 s it is 700, far beyond what is stored.
        QTest::newRow("own document, frame 5") << true << true << false << 2.2 << true;
        QTest::newRow("own document, frame 6") << true << true << false << 2.24 << true;
        QTest::newRow("own document, before its start") << true << true << false << 1.5 << false;
        QTest::newRow("own document, past its series") << true << true << false << 30.0 << false;
        QTest::newRow("study document, frame 5") << false << true << false << 2.2 << true;
        QTest::newRow("study document, without Doppler") << false << false << false << 2.2 << true;
        // Whole series: the index is counted from the recording's start, 2.2 * 25 = 55.
        QTest::newRow("stored whole, frame 55") << false << true << true << 2.2 << true;
        QTest::newRow("stored whole, frame 56") << false << true << true << 2.24 << true;
        // 1.5 s falls near frame 37, which a whole series does hold, but it lies before the
        // window's start at 2 s, so nothing is drawn.
        QTest::newRow("stored whole, before the window") << false << true << true << 1.5 << false;
    }

    void reviewOfARecording()
    {
        QFETCH(bool, own);
        QFETCH(bool, doppler);
        QFETCH(bool, whole);
        QFETCH(double, timestamp);
        QFETCH(bool, drawn);
        ProbedCarotid plugin;
        auto* study = new StudyEntity;
        study->setMeasurements(0);
        plugin.setCurrentStudy(study);
        OVTCarotidDocumentStiffnessAndIMT* document = nullptr;
        // Two ways into review: the plug-in's own document through the review mode, or a document
        // of the study through its id. Both must be drawn the same way, so one set of points
        // serves them.
        if (own) {
            document = qobject_cast<OVTCarotidDocumentStiffnessAndIMT*>(plugin.reviewDoc());
            plugin.setIsReviewMode(true);
        } else {
            document = new OVTCarotidDocumentStiffnessAndIMT;
            document->setId(7);
            study->addDocument(document);
            plugin.setCurrentReviewDocId(7);
        }
        // The analysis window runs from 2 s to 12 s; frame 5 at 25 fps lies 0.2 s after its start, at
        // frame 55 of the recording.
        document->setEndTime(12);
        document->setMaxDuration(10);
        // End time less window length, 12 - 10; the frame indices in the table rest on this value.
        QCOMPARE(document->startTime(), 2.0);
        document->setDopplerEnabled(doppler);
        const int at = whole ? 55 : 5;
        // The marks stand 20 pixels apart in one row, each kind at its own place, so the colour of
        // a pixel tells whether its series was drawn.
        document->pointsDiameterLIPtr()->insert(QVariantList{QPointF(20, 30)}, at);
        document->pointsDiameterMAPtr()->insert(QVariantList{QPointF(40, 30)}, at);
        document->centerPointsPtr()->insert(QVariantMap{{"point0", QPointF(60, 30)}, {"point1", QPointF(80, 30)}}, at);
        document->pointsDopplerPtr()->insert(QVariantList{QPointF(100, 30)}, at);
        document->posPeakPointsDopplerPtr()->insert(QVariantList{QPointF(120, 30)}, at);
        document->negPeakPointsDopplerPtr()->insert(QVariantList{QPointF(140, 30)}, at);
        document->edPeakPointsDopplerPtr()->insert(QVariantList{QPointF(160, 30)}, at);
        // Both lines keep clear of the row of dots at y 30. They are sampled later at (150, 100)
        // and (50, 120), away from their crossing at (50, 100).
        document->zeroLinesPtr()->insert(QVariantList{QPointF(10, 100), QPointF(190, 100)}, at);
        document->updateLinesPtr()->insert(QVariantList{QPointF(50, 60), QPointF(50, 140)}, at);
        // A later frame of the series holds other points: the wrong frame would draw them.
        document->pointsDiameterLIPtr()->insert(QVariantList{QPointF(20, 80)}, at + 1);
        // Frames 0 ... 300, the whole recording up to the end time.
        if (whole) {
            // Each list is brought to the full length, also roisDiameterPtr(), into which nothing
            // was inserted: 12 s at 25 frames per second is 301 entries, index 0 to 300.
            for (TimedList* list : {document->roisDiameterPtr(), document->pointsDiameterLIPtr(),
                                    document->pointsDiameterMAPtr(), document->centerPointsPtr(),
                                    document->pointsDopplerPtr(), document->posPeakPointsDopplerPtr(),
                                    document->negPeakPointsDopplerPtr(), document->edPeakPointsDopplerPtr(),
                                    document->zeroLinesPtr(), document->updateLinesPtr()})
                list->resizeWithDuration(12);
        }

        QSignalSpy diameters(&plugin, &OVTCarotidVantor::diameterReady);
        const cv::Mat original = blackFrame(200, 150);
        cv::Mat frame = original.clone();
        plugin.onFrameReceived(frame, timestamp, true);
        QCOMPARE(diameters.count(), 0);
        if (timestamp == 2.24) {
            // The frame after holds only its lumen-intima point.
            QCOMPARE(pixelAt(frame, QPointF(20, 80)), cyan);
            // Points of the frame before must not linger: what is painted comes from this frame's
            // own entries.
            QCOMPARE(pixelAt(frame, QPointF(20, 30)), black);
            QCOMPARE(pixelAt(frame, QPointF(40, 30)), black);
            return;
        }
        if (!drawn) {
            QCOMPARE(changedPixels(frame, original), 0);
            return;
        }
        QCOMPARE(pixelAt(frame, QPointF(20, 30)), cyan);
        QCOMPARE(pixelAt(frame, QPointF(20, 80)), black);
        QCOMPARE(pixelAt(frame, QPointF(40, 30)), red);
        QCOMPARE(pixelAt(frame, QPointF(60, 30)), red);
        QCOMPARE(pixelAt(frame, QPointF(80, 30)), red);
        // With Doppler disabled in the document its points are still stored, but none may be
        // painted; the wall points above do not depend on it.
        QCOMPARE(pixelAt(frame, QPointF(100, 30)), doppler ? green : black);
        QCOMPARE(pixelAt(frame, QPointF(120, 30)), doppler ? red : black);
        QCOMPARE(pixelAt(frame, QPointF(140, 30)), doppler ? negativeBlue : black);
        QCOMPARE(pixelAt(frame, QPointF(160, 30)), doppler ? blue : black);
        QCOMPARE(pixelAt(frame, QPointF(150, 100)), doppler ? yellow : black);
        QCOMPARE(pixelAt(frame, QPointF(50, 120)), doppler ? yellow : black);
    }

    // An IMT document shows its stored overlays on every frame; a plaque document shows nothing.
    void reviewOfAnImage_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("doppler");
        QTest::newRow("IMT") << QStringLiteral("IMT") << true;
        QTest::newRow("IMT without Doppler") << QStringLiteral("IMT") << false;
        QTest::newRow("plaque") << QStringLiteral("Plaque") << true;
    }

    void reviewOfAnImage()
    {
        QFETCH(QString, type);
        QFETCH(bool, doppler);
        ProbedCarotid plugin;
        auto* study = new StudyEntity;
        study->setMeasurements(1);
        plugin.setCurrentStudy(study);
        // Both arms of the conditional need one common type, hence the cast to the base class.
        StudyDocument* document = type == QLatin1String("IMT") ? static_cast<StudyDocument*>(new OVTCarotidDocumentIMT)
                                                               : new OVTCarotidDocumentPlaque;
        document->setId(3);
        // Set by name, so the same lines serve both classes. Qt keeps a name that a class does not
        // declare as a dynamic property instead of refusing it.
        document->setProperty("pointsDiameterLI", QVariantList{QPointF(20, 30)});
        document->setProperty("pointsDiameterMA", QVariantList{QPointF(40, 30)});
        document->setProperty("centerPoint0", QPointF(60, 30));
        document->setProperty("centerPoint1", QPointF(80, 30));
        document->setProperty("dopplerEnabled", doppler);
        document->setProperty("pointsDoppler", QVariantList{QPointF(100, 30)});
        document->setProperty("zeroline", QVariantList{QPointF(10, 100), QPointF(190, 100)});
        study->addDocument(document);
        plugin.setCurrentReviewDocId(3);

        // A still image has no time axis, so the overlay must not depend on the time stamp.
        for (double timestamp : {0.0, 7.5, 1000.0}) {
            const cv::Mat original = blackFrame(200, 150);
            cv::Mat frame = original.clone();
            plugin.onFrameReceived(frame, timestamp, true);
            if (type == QLatin1String("Plaque")) {
                QCOMPARE(changedPixels(frame, original), 0);
                continue;
            }
            QCOMPARE(pixelAt(frame, QPointF(20, 30)), cyan);
            QCOMPARE(pixelAt(frame, QPointF(40, 30)), red);
            QCOMPARE(pixelAt(frame, QPointF(80, 30)), red);
            QCOMPARE(pixelAt(frame, QPointF(100, 30)), doppler ? green : black);
            QCOMPARE(pixelAt(frame, QPointF(150, 100)), doppler ? yellow : black);
        }
    }

    void reviewedDocumentChangesReachTheNextFrame()
    {
        ProbedCarotid plugin;
        auto* study = new StudyEntity;
        plugin.setCurrentStudy(study);
        auto* document = new OVTCarotidDocumentIMT;
        document->setId(3);
        study->addDocument(document);
        plugin.setCurrentReviewDocId(3);
        cv::Mat first = blackFrame(200, 150);
        plugin.onFrameReceived(first, 0, true);
        QCOMPARE(pixelAt(first, QPointF(20, 30)), black);
        // On the GUI thread no event loop has to run in between: the very next frame already shows
        // the new point.
        document->setProperty("pointsDiameterLI", QVariantList{QPointF(20, 30)});
        cv::Mat second = blackFrame(200, 150);
        plugin.onFrameReceived(second, 0, true);
        QCOMPARE(pixelAt(second, QPointF(20, 30)), cyan);
    }

    // With Doppler on, the first valid frame after a region is set finds the zero line and traces
    // the spectrum on that same frame.
    void dopplerFindsTheZeroLineAndTracesOnTheSameFrame()
    {
        LiveTracking live{Vessel()};
        DopplerScene scene;
        scene.setUp(live.plugin);
        QSignalSpy zeroLine(&live.plugin, &OVTCarotidVantor::dopplerZeroLineChanged);
        QSignalSpy threshold(&live.plugin, &OVTCarotidVantor::dopplerThresholdChanged);
        QSignalSpy dopplers(&live.plugin, &OVTCarotidVantor::dopplerReady);
        // -1 stands for no zero line, the state in which a valid frame starts the search.
        QCOMPARE(live.plugin.dopplerZeroLine(), -1.0);

        const cv::Mat original = scene.strip.scrolling(2000);
        cv::Mat frame = original.clone();
        live.plugin.onFrameReceived(frame, 0, true);
        QCOMPARE(zeroLine.count(), 1);
        QCOMPARE(threshold.count(), 1);
        QVERIFY(live.plugin.dopplerZeroLine() >= 0);
        const QVariantMap spectrum = dopplers.last().first().toMap();
        QCOMPARE(spectrum.value("pwdContour").toList().size(), 800);
        QCOMPARE(spectrum.value("zeroLine").toList().size(), 2);
        QVERIFY(spectrum.value("maxVel").toFloat() > 0);
        // The envelope is painted in green into the caller's frame only.
        QVERIFY(changedPixels(frame, original) > 0);
        // Index 400 is the middle of the contour, well away from the region's left and right
        // edges.
        const QPointF envelope = spectrum.value("pwdContour").toList().at(400).toPointF();
        QCOMPARE(pixelAt(frame, envelope), green);

        // Found once: later frames trace with it.
        cv::Mat next = scene.strip.scrolling(2005);
        // The strip has moved on, yet no further search may run while a zero line is set.
        live.plugin.onFrameReceived(next, 0.04, true);
        QCOMPARE(zeroLine.count(), 1);
        QCOMPARE(dopplers.count(), 2);
    }

    void dopplerOffRunsNoSearchAndDrawsNothing()
    {
        ProbedCarotid plugin;
        plugin.registerProperties(nullptr);
        DopplerScene scene;
        scene.setUp(plugin);
        // Region and calibration stay set, so the switch alone must keep the search from running.
        plugin.setEnableDoppler(false);
        QSignalSpy zeroLine(&plugin, &OVTCarotidVantor::dopplerZeroLineChanged);
        QSignalSpy dopplers(&plugin, &OVTCarotidVantor::dopplerReady);
        const cv::Mat original = scene.strip.scrolling(2000);
        cv::Mat frame = original.clone();
        plugin.onFrameReceived(frame, 0, true);
        QCOMPARE(zeroLine.count(), 0);
        QCOMPARE(plugin.dopplerZeroLine(), -1.0);
        QCOMPARE(dopplers.count(), 1);
        const QVariantMap spectrum = dopplers.first().first().toMap();
        QVERIFY(spectrum.value("pwdContour").toList().isEmpty());
        QCOMPARE(spectrum.value("meanVelPos").toFloat(), float(ovt::nullValue));
        // No diameter region was set either, so not one pixel may differ.
        QCOMPARE(changedPixels(frame, original), 0);
    }

    void dopplerTracingIsProfiled()
    {
        ConfigFlags::set(QStringLiteral("ENABLE_PROFILING"), true);
        ProfilingManager::init(this, nullptr);
        LiveTracking live{Vessel()};
        DopplerScene scene;
        scene.setUp(live.plugin);
        QSignalSpy profiled(profilingManager(), &ProfilingManager::profileData1Changed);
        cv::Mat frame = scene.strip.scrolling(2000);
        live.plugin.onFrameReceived(frame, 0, true);
        QCOMPARE(profiled.count(), 1);
        QVERIFY(profilingManager()->profileData1() > 0);

        // From a player's thread the value reaches the service on its own thread.
        std::thread player([&] {
            cv::Mat next = scene.strip.scrolling(2005);
            live.plugin.onFrameReceived(next, 0.04, true);
        });
        player.join();
        // Still 1 after join(): the player's value is only posted to the service, and nothing has
        // run the event loop yet. QTRY_COMPARE does so and then sees the second one.
        QCOMPARE(profiled.count(), 1);
        QTRY_COMPARE(profiled.count(), 2);
        ProfilingManager::uninit();
    }

    void dopplerRegionLimits_data()
    {
        QTest::addColumn<QPointF>("size");
        QTest::addColumn<bool>("kept");
        QTest::newRow("largest") << QPointF(1100, 500) << true;
        QTest::newRow("smallest") << QPointF(40, 30) << true;
        // Sizes are cut to whole pixels before they are checked: 1100.6 becomes 1100 and passes,
        // while 29.9 in the last row becomes 29 and falls below the least height of 30.
        QTest::newRow("truncated to 1100") << QPointF(1100.6, 500) << true;
        QTest::newRow("too wide") << QPointF(1101, 500) << false;
        QTest::newRow("too high") << QPointF(600, 501) << false;
        QTest::newRow("too narrow") << QPointF(39, 100) << false;
        QTest::newRow("too low") << QPointF(100, 29.9) << false;
    }

    void dopplerRegionLimits()
    {
        QFETCH(QPointF, size);
        QFETCH(bool, kept);
        OVTCarotidVantor plugin;
        // A found zero line is dropped by any new region.
        const auto first = regionItem(QPointF(600, 400), QPointF(200, 100), 0, QSizeF(1920, 1080));
        plugin.dopplerSetRoi(first.get());
        plugin.dopplerSetZeroLine(20);
        QCOMPARE(plugin.dopplerZeroLine(), 20.0);

        const auto item = regionItem(QPointF(900, 600), size, 0, QSizeF(1920, 1080));
        // Shows that the item itself did not alter the size, so a refusal below comes from the
        // plug-in's limits.
        QCOMPARE(item->roiSize(), size);
        plugin.dopplerSetRoi(item.get());
        // The old zero line goes even when the new region is refused, since it was counted within
        // a region that no longer applies.
        QCOMPARE(plugin.dopplerZeroLine(), -1.0);
        // A zero line is taken only inside a region: the row shows whether one is set, the points
        // where it lies.
        plugin.dopplerSetZeroLine(10);
        QCOMPARE(plugin.dopplerZeroLine(), kept ? 10.0 : -1.0);
        const QVariantList line = plugin.dopplerResults()->toObject().value("zeroLine").toList();
        QCOMPARE(line.size(), kept ? 2 : 0);
        if (kept) {
            // The left edge is truncated too: a width of 1100.6 around 900 starts at 349.7, so the
            // line starts at 349.
            QCOMPARE(line.at(0).toPointF().x(), std::trunc(item->topLeft().x()));
            QCOMPARE(line.at(1).toPointF().x() - line.at(0).toPointF().x(), std::trunc(size.x()));
        }

        plugin.dopplerSetRoi(nullptr);
        // Without a region there is nothing to count the row from, so the value is refused.
        plugin.dopplerSetZeroLine(10);
        QCOMPARE(plugin.dopplerZeroLine(), -1.0);
    }

    void dopplerCalibrationLimits_data()
    {
        QTest::addColumn<QPointF>("given");
        QTest::addColumn<QPointF>("kept");
        QTest::newRow("largest") << QPointF(500, 5.0) << QPointF(500, 5.0);
        QTest::newRow("smallest") << QPointF(30, 0.1) << QPointF(30, 0.1);
        // One component out of range drops the pair as a whole, and (0, 0) is the sign of no
        // calibration.
        QTest::newRow("x too small") << QPointF(29.9, 1.0) << QPointF(0, 0);
        QTest::newRow("x too large") << QPointF(500.1, 1.0) << QPointF(0, 0);
        QTest::newRow("y too small") << QPointF(100, 0.09) << QPointF(0, 0);
        QTest::newRow("y too large") << QPointF(100, 5.01) << QPointF(0, 0);
        // NaN compares false with any bound, so it is refused only when the check asks whether a
        // value is inside, not whether it is outside.
        QTest::newRow("not a number") << QPointF(std::nan(""), 1.0) << QPointF(0, 0);
    }

    void dopplerCalibrationLimits()
    {
        QFETCH(QPointF, given);
        QFETCH(QPointF, kept);
        OVTCarotidVantor plugin;
        // A good value goes first, so the test can tell a refused calibration that clears the old
        // one from one that leaves it in place.
        plugin.dopplerSetCalibration(QPointF(100, 1));
        plugin.dopplerSetCalibration(given);
        QCOMPARE(plugin.dopplerResults()->calibration(), kept);
    }

    void diameterCalibrationLimits_data()
    {
        QTest::addColumn<float>("given");
        QTest::addColumn<float>("kept");
        QTest::newRow("smallest") << 1.0f << 1.0f;
        QTest::newRow("largest") << 100.0f << 100.0f;
        // Refused values become 0; they are not moved to the nearest limit as the thresholds are.
        QTest::newRow("too small") << 0.99f << 0.0f;
        QTest::newRow("too large") << 100.5f << 0.0f;
    }

    void diameterCalibrationLimits()
    {
        QFETCH(float, given);
        QFETCH(float, kept);
        OVTCarotidVantor plugin;
        plugin.setDiameterCalibration(given);
        QCOMPARE(plugin.carotidResults()->calibration(), kept);
        // The kept value is applied again by the controls that restart the tracker.
        plugin.setDiameterCalibration(12.0f);
        // Without an argument the last value is applied once more; setFps(), which restarts the
        // tracker, must bring it back likewise.
        plugin.setDiameterCalibration();
        QCOMPARE(plugin.carotidResults()->calibration(), 12.0f);
        plugin.setFps(30);
        QCOMPARE(plugin.carotidResults()->calibration(), 12.0f);
    }

    void diameterRegionLimits_data()
    {
        QTest::addColumn<QPointF>("size");
        QTest::addColumn<bool>("kept");
        QTest::newRow("400 x 400") << QPointF(400, 400) << true;
        QTest::newRow("40 x 30") << QPointF(40, 30) << true;
        QTest::newRow("10 x 10, the tracker's own least") << QPointF(10, 10) << true;
        QTest::newRow("9 x 100") << QPointF(9, 100) << false;
    }

    void diameterRegionLimits()
    {
        QFETCH(QPointF, size);
        QFETCH(bool, kept);
        OVTCarotidVantor plugin;
        const auto item = regionItem(QPointF(320, 240), size);
        plugin.setDiameterRoi(item.get());
        // A width of 0 means that the tracker has no region.
        QCOMPARE(plugin.carotidResults()->region().width, kept ? int(size.x()) : 0);
        plugin.setDiameterRoi(nullptr);
        QCOMPARE(plugin.carotidResults()->region().width, 0);
    }

    void zeroLineControls()
    {
        OVTCarotidVantor plugin;
        const auto item = regionItem(QPointF(600, 400), QPointF(200, 100), 0, QSizeF(1920, 1080));
        // The region covers rows 350 to 450, and zero lines are counted from its top: 20 is
        // inside, while 500 is not because the region is 100 high.
        plugin.dopplerSetRoi(item.get());
        QSignalSpy changed(&plugin, &OVTCarotidVantor::dopplerZeroLineChanged);
        plugin.dopplerSetZeroLine(20);
        QCOMPARE(changed.count(), 1);
        plugin.dopplerSetZeroLine(20);
        QCOMPARE(changed.count(), 1);
        plugin.setProperty("dopplerZeroLine", 30.0);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(plugin.dopplerZeroLine(), 30.0);
        plugin.dopplerMoveUpZeroLine();
        // Rows grow downwards, so moving up subtracts, in steps of half a row.
        QCOMPARE(plugin.dopplerZeroLine(), 29.5);
        plugin.dopplerMoveDownZeroLine();
        QCOMPARE(plugin.dopplerZeroLine(), 30.0);
        // One from the first setting, one from the property and one from each move.
        QCOMPARE(changed.count(), 4);
        // Emitted even when the line does not move.
        plugin.dopplerReinit();
        plugin.dopplerMoveUpZeroLine();
        QCOMPARE(plugin.dopplerZeroLine(), -1.0);
        // The move adds one; dopplerReinit() dropped the line without a signal.
        QCOMPARE(changed.count(), 5);
        // A row outside the region is not taken, but it is a different value.
        plugin.dopplerSetZeroLine(500);
        QCOMPARE(changed.count(), 6);
        QCOMPARE(plugin.dopplerZeroLine(), -1.0);
        // NaN is unequal to the present value as to anything else, so it is announced like any
        // change.
        plugin.dopplerSetZeroLine(std::nanf(""));
        QCOMPARE(changed.count(), 7);
    }

    void thresholdControls()
    {
        OVTCarotidVantor plugin;
        QSignalSpy doppler(&plugin, &OVTCarotidVantor::dopplerThresholdChanged);
        plugin.dopplerSetThreshold(30);
        QCOMPARE(doppler.count(), 1);
        QCOMPARE(plugin.dopplerThreshold(), 30);
        plugin.setProperty("dopplerThreshold", 30);
        QCOMPARE(doppler.count(), 1);
        // Clamped to 100 instead of refused; the signal tells of the change from 30 to 100.
        plugin.dopplerSetThreshold(150);
        QCOMPARE(plugin.dopplerThreshold(), 100);
        QCOMPARE(doppler.count(), 2);

        QSignalSpy imt(&plugin, &OVTCarotidVantor::imtAlgoThresholdChanged);
        // 50 is the starting value, so this is no change and gives no signal.
        plugin.imtSetAlgoThreshold(50);
        QCOMPARE(imt.count(), 0);
        plugin.setProperty("imtThreshold", 60);
        QCOMPARE(imt.count(), 1);
        QCOMPARE(plugin.imtThreshold(), 60);
        plugin.imtSetAlgoThreshold(0);
        QCOMPARE(plugin.imtThreshold(), 1);
        QCOMPARE(imt.count(), 2);
        // The reset announces the threshold whether or not it changed.
        plugin.resetProcessing();
        QCOMPARE(plugin.imtThreshold(), 50);
        QCOMPARE(imt.count(), 3);
        plugin.resetProcessing();
        QCOMPARE(imt.count(), 4);
    }

    void fpsAlwaysAnnouncedAndRestartsTracking()
    {
        LiveTracking live{Vessel()};
        SyntheticFrame picture = drawWallScene(live.vessel.scene());
        for (int k = 0; k < 3; ++k) {
            cv::Mat frame = toMat(picture);
            live.plugin.onFrameReceived(frame, 0.04 * k, true);
        }
        QVERIFY(live.plugin.carotidResults()->diameterValid());
        QSignalSpy fps(&live.plugin, &OVTCarotidVantor::fpsChanged);
        // The same 25 that LiveTracking has set: the signal comes anyway and the tracked diameter
        // is dropped, so setting the rate in mid recording costs the tracker its state.
        live.plugin.setFps(25);
        QCOMPARE(fps.count(), 1);
        QCOMPARE(live.plugin.fps(), 25.0);
        QVERIFY(!live.plugin.carotidResults()->diameterValid());
        live.plugin.setProperty("fps", 50.0);
        QCOMPARE(fps.count(), 2);
        QCOMPARE(live.plugin.fps(), 50.0);
    }

    void flagsAnnounceOnlyChanges()
    {
        OVTCarotidVantor plugin;
        QSignalSpy doppler(&plugin, &OVTCarotidVantor::enableDopplerChanged);
        QSignalSpy review(&plugin, &OVTCarotidVantor::isReviewModeChanged);
        // Both flags are off in a new plug-in, so switching them off is no change.
        plugin.setEnableDoppler(false);
        plugin.setIsReviewMode(false);
        QCOMPARE(doppler.count(), 0);
        QCOMPARE(review.count(), 0);
        plugin.setProperty("enableDoppler", true);
        plugin.setProperty("isReviewMode", true);
        QCOMPARE(doppler.count(), 1);
        QCOMPARE(review.count(), 1);
        QVERIFY(plugin.enableDoppler());
        // The reset turns Doppler off without a signal and keeps the review mode.
        plugin.resetProcessing();
        QVERIFY(!plugin.enableDoppler());
        QCOMPARE(doppler.count(), 1);
        QVERIFY(plugin.isReviewMode());
    }

    void resetProcessingPutsTheAnalysisBack()
    {
        LiveTracking live{Vessel()};
        DopplerScene scene;
        scene.setUp(live.plugin);
        live.plugin.imtSetAlgoThreshold(70);
        live.plugin.onFrameReceived(scene.strip.scrolling(2000), 0, true);
        // Makes sure that a zero line was found, otherwise the -1 after the reset would prove
        // nothing.
        QVERIFY(live.plugin.dopplerZeroLine() >= 0);
        live.plugin.resetProcessing();
        // The reset is felt outside the plug-in: the region item that the caller owns is shrunk to
        // nothing.
        QCOMPARE(live.region->roiSize(), QPointF(0, 0));
        QCOMPARE(live.plugin.imtThreshold(), 50);
        QCOMPARE(live.plugin.fps(), -1.0);
        QCOMPARE(live.plugin.carotidResults()->calibration(), 0.0f);
        QCOMPARE(live.plugin.carotidResults()->region().width, 0);
        QCOMPARE(live.plugin.dopplerZeroLine(), -1.0);
        QCOMPARE(live.plugin.dopplerResults()->calibration(), QPointF(0, 0));
        QVERIFY(!live.plugin.enableDoppler());
        // And the kept calibration is 0: the controls that apply it leave the tracker unusable.
        live.plugin.setDiameterCalibration();
        QCOMPARE(live.plugin.carotidResults()->calibration(), 0.0f);
    }

    // Automatic placement re-centres the region on the vessel on the next valid frame; the item is
    // moved on the GUI thread, after the frame's work.
    void automaticPlacement_data()
    {
        QTest::addColumn<bool>("fromPlayer");
        QTest::newRow("GUI thread") << false;
        QTest::newRow("player's thread") << true;
    }

    void automaticPlacement()
    {
        QFETCH(bool, fromPlayer);
        Vessel vessel;
        // A tilt of 4 degrees lets the test see the rotation found, which for a level vessel would
        // equal the starting 0.
        vessel.tilt = 4;
        LiveTracking live{vessel};
        // Off the vessel's centre by 20 px: both walls still inside.
        live.region->setRoiPosition(QPointF(320, 260));
        QCOMPARE(live.region->roiPosition(), QPointF(320, 260));
        live.plugin.autoSetDiameterROI(live.region.get());
        QThread* movedOn = nullptr;
        connect(live.region.get(), &AbstractROI::roiChanged, this, [&] { movedOn = QThread::currentThread(); });

        SyntheticFrame picture = drawWallScene(vessel.scene());
        cv::Mat frame = toMat(picture);
        if (fromPlayer) {
            std::thread player([&] { live.plugin.onFrameReceived(frame, 0, true); });
            player.join();
            // The player has finished, but the item has not moved: the change waits for the event
            // loop of the GUI thread, where the item lives. QTRY_VERIFY runs that loop.
            QCOMPARE(live.region->roiPosition(), QPointF(320, 260));
            QTRY_VERIFY(movedOn);
        } else {
            live.plugin.onFrameReceived(frame, 0, true);
        }
        QCOMPARE(movedOn, QThread::currentThread());
        // From 260 the region must land within 2 px of the vessel's centre row, 240.
        QVERIFY2(std::abs(live.region->roiPosition().y() - 240) < 2, qPrintable(QString::number(live.region->roiPosition().y())));
        QVERIFY2(std::abs(live.region->roiRotation() - 4) < 1, qPrintable(QString::number(live.region->roiRotation())));
        // Consumed: the next frame leaves the item where it is.
        movedOn = nullptr;
        live.region->setRoiPosition(QPointF(320, 250));
        // setRoiPosition() can raise roiChanged itself, so the marker is cleared once more before
        // the frame.
        movedOn = nullptr;
        cv::Mat next = toMat(picture);
        live.plugin.onFrameReceived(next, 0.04, true);
        // Gives a queued move the chance to arrive, otherwise its absence would prove nothing.
        QCoreApplication::processEvents();
        QVERIFY(!movedOn);
    }

    void automaticPlacementWithoutItemMovesOnlyTheTracker()
    {
        LiveTracking live{Vessel()};
        live.region->setRoiPosition(QPointF(320, 255));
        live.plugin.autoSetDiameterROI(live.region.get());
        // The item is destroyed between the request and the frame that carries it out, so the
        // plug-in must notice this and not write to it.
        live.region.reset();
        SyntheticFrame picture = drawWallScene(live.vessel.scene());
        cv::Mat frame = toMat(picture);
        live.plugin.onFrameReceived(frame, 0, true);
        const TrackerRegion& region = live.plugin.carotidResults()->region();
        // The tracker's region is stored by its top edge, so half the height is added to get the
        // centre row, which must now be near 240 instead of 255.
        QVERIFY(std::abs(region.y + region.height / 2.0 - 240) < 2);
    }

    // A view's handler may call back into the plug-in from inside a frame on the GUI thread.
    void handlersMayCallBackIntoThePlugin()
    {
        LiveTracking live{Vessel()};
        DopplerScene scene;
        scene.setUp(live.plugin);
        int calls = 0;
        // Calls setters and getters from inside a signal. If the plug-in emitted while holding its
        // own mutex, these calls could block the thread on itself.
        const auto callBack = [&] {
            ++calls;
            // Alternates between 41 and 40, so each call is a real change and raises
            // imtAlgoThresholdChanged from within the handler.
            live.plugin.imtSetAlgoThreshold(40 + calls % 2);
            live.plugin.setDiameterRoi(live.region.get());
            live.plugin.dopplerSetThreshold(30 + calls % 2);
            live.plugin.setDiameterCalibration(float(live.vessel.calibration));
            (void)live.plugin.fps();
            (void)live.plugin.dopplerZeroLine();
            live.plugin.setIsReviewMode(false);
        };
        connect(&live.plugin, &OVTCarotidVantor::diameterReady, this, callBack);
        connect(&live.plugin, &OVTCarotidVantor::dopplerReady, this, callBack);
        connect(&live.plugin, &OVTCarotidVantor::dopplerZeroLineChanged, this, callBack);
        connect(&live.plugin, &OVTCarotidVantor::imtAlgoThresholdChanged, this, [&] { (void)live.plugin.imtThreshold(); });
        for (int k = 0; k < 3; ++k) {
            cv::Mat frame = scene.strip.scrolling(2000 + k);
            live.plugin.onFrameReceived(frame, 0.04 * k, true);
        }
        // Three diameterReady, three dopplerReady and one dopplerZeroLineChanged. The handler does
        // not set the Doppler region again, so the zero line is searched for once. The threshold
        // handler does not count.
        QCOMPARE(calls, 7);
    }

    // From a player's thread the maps reach the views queued, on the GUI thread, one of each per frame.
    void playerFramesReachTheViewsQueued()
    {
        LiveTracking live{Vessel()};
        ResultReceiver receiver;
        connect(&live.plugin, &OVTCarotidVantor::diameterReady, &receiver, &ResultReceiver::onDiameter);
        connect(&live.plugin, &OVTCarotidVantor::dopplerReady, &receiver, &ResultReceiver::onDoppler);
        SyntheticFrame picture = drawWallScene(live.vessel.scene());
        std::thread player([&] {
            for (int k = 0; k < 10; ++k) {
                cv::Mat frame = toMat(picture);
                live.plugin.onFrameReceived(frame, 0.04 * k, true);
            }
        });
        player.join();
        // join() does not run the event loop, so the twenty calls are still queued.
        QCOMPARE(receiver.diameters, 0);
        QTRY_COMPARE(receiver.diameters, 10);
        // No second wait is needed: both kinds were queued before the loop started.
        QCOMPARE(receiver.dopplers, 10);
        QVERIFY(!receiver.elsewhere);
    }

    // A player's review frames read the snapshot the GUI thread took; changes reach the frames after.
    void playerReviewFramesReadTheSnapshot()
    {
        ProbedCarotid plugin;
        auto* study = new StudyEntity;
        plugin.setCurrentStudy(study);
        auto* document = new OVTCarotidDocumentIMT;
        document->setId(3);
        document->setProperty("pointsDiameterLI", QVariantList{QPointF(20, 30)});
        study->addDocument(document);
        QSignalSpy diameters(&plugin, &OVTCarotidVantor::diameterReady);
        // Choosing the document takes the snapshot at once, so the points must be in the document
        // by then for the first player frame to show them.
        plugin.setCurrentReviewDocId(3);
        cv::Mat frame = blackFrame(200, 150);
        // Joined at once, so the pixels are complete before the GUI thread reads them.
        std::thread([&] { plugin.onFrameReceived(frame, 0, true); }).join();
        QCOMPARE(pixelAt(frame, QPointF(20, 30)), cyan);
        QCOMPARE(diameters.count(), 0);

        // The document changes on the GUI thread; the frame after the refresh shows it.
        document->setProperty("pointsDiameterLI", QVariantList{QPointF(60, 30)});
        // A changed document is picked up through the event loop; without this turn a player's
        // frame could still be drawn from the old snapshot.
        QCoreApplication::processEvents();
        cv::Mat next = blackFrame(200, 150);
        std::thread([&] { plugin.onFrameReceived(next, 0.04, true); }).join();
        QCOMPARE(pixelAt(next, QPointF(60, 30)), cyan);

        // Leaving review takes effect at once: the change of the id refreshes the snapshot.
        plugin.setCurrentReviewDocId(-1);
        cv::Mat live = blackFrame(200, 150);
        std::thread([&] { plugin.onFrameReceived(live, 0.08, true); }).join();
        // No review any more: the old point is gone and the frame takes the live road, which the
        // single map shows.
        QCOMPARE(pixelAt(live, QPointF(60, 30)), black);
        QCOMPARE(diameters.count(), 1);
    }

    void postProcessingUsesTheTrackersKernel()
    {
        OVTCarotidVantor plugin;
        plugin.setFps(25);
        OVTGraphValues unfiltered;
        unfiltered.setFps(25);
        // A wave of 0.25 radians per sample repeats after 2 * pi / 0.25 = 25 samples, about one
        // second at 25 frames per second, so 100 values hold about four periods.
        for (int i = 0; i < 100; ++i)
            unfiltered.append(7 + 0.3 * std::sin(i * 0.25));
        OVTGraphValues filtered;
        TimedList pulses;
        int announced = 0;
        // Its handlers may read the plug-in: the series are filled outside the mutex.
        connect(&filtered, &OVTGraphValues::updated, this, [&] {
            ++announced;
            (void)plugin.fps();
        });
        plugin.postProcDiameter(&unfiltered, &filtered, &pulses);
        // Without this the handler might never have run, and its call into the plug-in would prove
        // nothing.
        QVERIFY(announced > 0);
        // Filtering keeps the number of values, so index and time still agree between the two
        // series.
        QCOMPARE(filtered.datasize(), unfiltered.datasize());
    }
};

// The moc output included below needs both Q_OBJECT classes above it, ResultReceiver as well as
// the test class.
OVT_TEST_MAIN(TestCarotidFramePipeline)
#include "tst_carotidframepipeline.moc"
