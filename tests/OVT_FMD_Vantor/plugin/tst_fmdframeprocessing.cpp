/*
 * Drives the plug-in's frame entry with synthetic examination frames and checks what comes out:
 * signals and their order, pixels painted into the frame, and the state left behind. init() gives
 * each test a new plug-in, frames and region items, and start() applies the usual calibrations and
 * regions; tests of setters often skip it to work on a plug-in without them. SignalLog records the
 * signals, while changedPixels() and overlayMask() judge the painting. A review document id
 * switches the same entry from analysis to drawing stored overlays, and several tests go back and
 * forth between the two.
 */
#include "fmdpluginfixture.h"
#include "ovt_testmain.h"
#include "ovt_testsupport.h"

#include "../../OVT_Common/study/testdocument.h"

#include "algorithms/ovtalgodiameterbar.h"
#include "archive/ovt_nullvalue.h"
#include "documents/ovtfmddocumentfmd.h"
#include "documents/ovtfmddocumentgtn.h"
#include "doppler/ovtalgodoppler.h"
#include "plugin/fmdroirules.h"
#include "services/profilingmanager.h"
#include "settings/configflags.h"
#include "study/studyentity.h"

#include <QSignalSpy>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>
#include <memory>

using namespace ovt::test;

namespace {

// The null value narrowed to float, as the maps' values are read with toFloat(). Comparing such a
// float with the double constant could differ by the rounding alone.
const float nullFloat = float(ovt::nullValue);

// Records the plug-in's per-frame signals by name, in the order they come.
class SignalLog : public QObject
{
public:
    // The plug-in and the log live in one thread, so the slots run directly inside the emission
    // and the list shows the true order of the signals. With the log as context object the
    // connections end when it is destroyed.
    explicit SignalLog(OVTFMDVantor* plugin)
    {
        connect(plugin, &OVTFMDVantor::diameterReady, this, [this](const QVariantMap& map) {
            names << QStringLiteral("diameterReady");
            diameter << map;
        });
        connect(plugin, &OVTFMDVantor::dopplerReady, this, [this](const QVariantMap& map) {
            names << QStringLiteral("dopplerReady");
            doppler << map;
        });
        connect(plugin, &OVTFMDVantor::dopplerThresholdChanged, this, [this] { names << QStringLiteral("threshold"); });
        connect(plugin, &OVTFMDVantor::dopplerZeroLineChanged, this, [this] { names << QStringLiteral("zeroLine"); });
        connect(plugin, &OVTFMDVantor::enableDopplerChanged, this, [this] { names << QStringLiteral("enableDoppler"); });
    }
    QStringList names;
    QList<QVariantMap> diameter;
    QList<QVariantMap> doppler;
};

// Works on its own copy, so the logged map keeps its time. The tracker's and tracer's own objects
// carry no timestamp, and this makes the maps comparable with them.
QVariantMap withoutTimestamp(QVariantMap map)
{
    map.remove(QStringLiteral("timestamp"));
    return map;
}

// Counts pixels that differ in at least one channel. The 1x4 matrix adds the four channel
// differences into one plane, which countNonZero needs; the sum saturates, so 200 + 100 gives 255
// and does not wrap round to a small number or zero.
int changedPixels(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat difference;
    cv::absdiff(a, b, difference);
    cv::Mat grey;
    cv::transform(difference, grey, cv::Matx14f(1, 1, 1, 1));
    return cv::countNonZero(grey);
}

// Where the overlays of the two maps may paint: a few pixels round every point, along the lines.
cv::Mat overlayMask(const cv::Size& size, const QVariantMap& diameter, const QVariantMap& doppler)
{
    cv::Mat mask = cv::Mat::zeros(size, CV_8U);
    const auto dots = [&](const QVariant& list) {
        for (const QVariant& p : list.toList())
            cv::circle(mask, cv::Point(int(p.toPointF().x()), int(p.toPointF().y())), 4, cv::Scalar(255), cv::FILLED);
    };
    // Lines are stored as exactly two end points. Any other length, such as the empty list of a
    // frame without a zero line, adds nothing to the mask.
    const auto line = [&](const QVariant& list) {
        const QVariantList points = list.toList();
        if (points.size() == 2)
            cv::line(mask, cv::Point(int(points[0].toPointF().x()), int(points[0].toPointF().y())),
                     cv::Point(int(points[1].toPointF().x()), int(points[1].toPointF().y())), cv::Scalar(255), 5);
    };
    dots(diameter.value("contour1"));
    dots(diameter.value("contour2"));
    for (const char* key : {"pwdContour", "peakPos", "peakNeg", "peakED"})
        dots(doppler.value(key));
    line(doppler.value("zeroLine"));
    line(doppler.value("updateLine"));
    return mask;
}

// Coordinates are truncated to the pixel, and the matrix is addressed by row first, so y comes
// before x.
cv::Vec4b pixel(const cv::Mat& frame, const QPointF& p)
{
    return frame.at<cv::Vec4b>(int(p.y()), int(p.x()));
}

} // namespace

// The FMD plug-in's frame entry: its two result maps per live frame, the overlays in the caller's
// frame only, the region, calibration and zero-line rules, resets, and the review of stored overlays.
class TestFMDFrameProcessing : public QObject
{
    Q_OBJECT

    std::unique_ptr<InspectableFMD> m_plugin;
    std::unique_ptr<ExamFrames> m_frames;
    std::unique_ptr<ROI_Rectangle> m_diameterItem;
    std::unique_ptr<ROI_Rectangle> m_dopplerItem;

    // Runs resetProcessing() first, so settings made on the plug-in before this call are lost and
    // have to be made after it. The current study and the review id survive, which the review
    // tests rely on.
    void start(bool doppler = true)
    {
        startExamination(*m_plugin, *m_frames, *m_diameterItem, *m_dopplerItem, doppler);
    }

    // Needs a zero line set beforehand. With the region at row 20 and the zero line at 5, the line
    // is drawn at row 25, and 25 - 5 gives the region's top back. The height cannot be had this
    // way and stays 0; without a line the result is an empty region.
    ROI_int dopplerRegionOf()
    {
        // The tracer's region shows through its zero line, rebuilt at its rows.
        const QVariantList line = m_plugin->dopplerResults()->toObject().value("zeroLine").toList();
        if (line.size() != 2)
            return {};
        const QPointF a = line[0].toPointF();
        const QPointF b = line[1].toPointF();
        return {int(a.x()), int(a.y() - m_plugin->dopplerZeroLine()), int(b.x() - a.x()), 0};
    }

private slots:
    void init()
    {
        // The flags are shared by the whole process, so each test begins with them at their
        // defaults, before the plug-in is built.
        ConfigFlags::reset();
        m_plugin = std::make_unique<InspectableFMD>();
        m_frames = std::make_unique<ExamFrames>(ExamLayout());
        m_diameterItem = roiItem(rectOf(m_frames->diameterRegion()), QSizeF(640, 480));
        m_dopplerItem = roiItem(rectOf(m_frames->layout().dopplerRegion), QSizeF(640, 480));
    }

    void cleanup()
    {
        // The plug-in goes first, while the items and frames of the test are still there; these
        // are replaced by the next init().
        m_plugin.reset();
        ConfigFlags::reset();
    }

    // Whatever the frame, one diameterReady and then one dopplerReady, each with the frame's time;
    // the zero-line changes of a search come between them.
    void everyLiveFrameGivesOneDiameterThenOneDopplerMap_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("doppler");
        QTest::addColumn<bool>("regions");
        QTest::newRow("valid, Doppler on") << true << true << true;
        QTest::newRow("valid, Doppler off") << true << false << true;
        QTest::newRow("invalid, Doppler on") << false << true << true;
        QTest::newRow("invalid, Doppler off") << false << false << true;
        QTest::newRow("valid, no regions") << true << true << false;
    }
    void everyLiveFrameGivesOneDiameterThenOneDopplerMap()
    {
        QFETCH(bool, valid);
        QFETCH(bool, doppler);
        QFETCH(bool, regions);
        start(doppler);
        // Taken away after start(), which would otherwise apply both regions again.
        if (!regions) {
            m_plugin->diameterSetRoi(nullptr);
            m_plugin->dopplerSetRoi(nullptr);
        }
        SignalLog log(m_plugin.get());
        for (int i = 0; i < 5; ++i) {
            cv::Mat frame = m_frames->frame(i);
            const int before = log.names.count(QStringLiteral("diameterReady"));
            m_plugin->onFrameReceived(frame, m_frames->timeOf(i), valid);
            QCOMPARE(log.names.count(QStringLiteral("diameterReady")), before + 1);
            QCOMPARE(log.names.count(QStringLiteral("dopplerReady")), before + 1);
            QCOMPARE(log.names.last(), QStringLiteral("dopplerReady"));
            QCOMPARE(log.diameter.last().value("timestamp").toDouble(), m_frames->timeOf(i));
            QCOMPARE(log.doppler.last().value("timestamp").toDouble(), m_frames->timeOf(i));
        }
        // Per frame: the diameter map first, then at most the zero-line changes, then the Doppler map.
        QStringList frameSignals;
        // Cuts the log into frames at each dopplerReady. What has gathered by then must begin with
        // the frame's only diameterReady, so any threshold or zero-line change lies between the
        // two maps; a remainder after the loop would mean a signal following the last Doppler map.
        for (const QString& name : log.names) {
            frameSignals << name;
            if (name != QLatin1String("dopplerReady"))
                continue;
            QCOMPARE(frameSignals.first(), QStringLiteral("diameterReady"));
            QCOMPARE(frameSignals.count(QStringLiteral("diameterReady")), 1);
            frameSignals.clear();
        }
        QVERIFY(frameSignals.isEmpty());
        // Listed alphabetically because a QVariantMap returns its keys sorted, and the lists are
        // compared in order.
        const QStringList keys{"contour1", "contour2", "currDiameter", "fwCentral", "meanDiameter", "nwCentral", "timestamp"};
        QCOMPARE(log.diameter.last().keys(), keys);
        QCOMPARE(log.doppler.last().size(), 14);
        // A trace needs a valid frame, the switch and a region together. The diameter below does
        // not depend on the Doppler switch.
        const bool traced = valid && doppler && regions;
        QCOMPARE(log.doppler.last().value("maxVel").toFloat() != nullFloat, traced);
        QCOMPARE(log.diameter.last().value("currDiameter").toFloat() != nullFloat, valid && regions);
    }

    // A frame flagged invalid: both invalid maps, nothing drawn, the automatic placement left pending.
    void invalidFrameMaps()
    {
        start();
        // Requested before the invalid frame, so the unchanged position checked at the end shows
        // that such a frame does not carry the placement out.
        m_plugin->diameterAutoSetROI(m_diameterItem.get());
        const QPointF centre = m_diameterItem->roiPosition();
        SignalLog log(m_plugin.get());
        cv::Mat frame = m_frames->frame(0);
        const cv::Mat clean = frame.clone();
        MessageCatcher messages;
        // The time passed in must reach both maps although nothing is computed; the frame's
        // content is a good one, so only the flag makes it invalid.
        m_plugin->onFrameReceived(frame, 1.25, false);
        QVERIFY(messages.contains(QStringLiteral("Unable to convert frame")));
        QCOMPARE(log.names, (QStringList{"diameterReady", "dopplerReady"}));
        const QVariantMap diameter = log.diameter.first();
        QVERIFY(diameter.value("contour1").toList().isEmpty());
        QVERIFY(diameter.value("contour2").toList().isEmpty());
        QCOMPARE(diameter.value("meanDiameter").toFloat(), nullFloat);
        QCOMPARE(diameter.value("currDiameter").toFloat(), nullFloat);
        QCOMPARE(diameter.value("timestamp").toDouble(), 1.25);
        const QVariantMap doppler = log.doppler.first();
        for (const char* key : {"meanVelPos", "meanVelNeg", "maxVel", "minVel", "edVel"})
            QCOMPARE(doppler.value(key).toFloat(), nullFloat);
        for (const char* key : {"pwdContour", "peakPos", "peakNeg", "peakED", "zeroLine", "updateLine"})
            QVERIFY(doppler.value(key).toList().isEmpty());
        QCOMPARE(doppler.value("timestamp").toDouble(), 1.25);
        QCOMPARE(changedPixels(frame, clean), 0);
        QCOMPARE(m_diameterItem->roiPosition(), centre);
        // The zero line is not searched on an invalid frame.
        QCOMPARE(m_plugin->dopplerZeroLine(), -1.0);
    }

    // The algorithms see the frame as it came, never an overlay: the plug-in's results equal those of
    // a tracker and a tracer run on clean copies, while its overlays land only in the frame it was
    // given and only where the results lie.
    void overlaysOnlyInTheCallersFrame()
    {
        start();
        // A tracker and a tracer of the test's own, given the same regions and calibrations as the
        // plug-in. They see only clean frames, so any overlay leaking into the plug-in's input
        // would make the results drift apart.
        OVTAlgoDiameterBar tracker;
        const cv::Rect r = m_frames->diameterRegion();
        tracker.setCalibration(float(m_frames->layout().pixelsPerMm));
        tracker.setROI(ROI_int{r.x, r.y, r.width, r.height});
        tracker.diameterAlgoClear();
        OVTAlgoDoppler tracer;
        tracer.initialize();
        const cv::Rect d = m_frames->layout().dopplerRegion;
        tracer.setROI(ROI_int{d.x, d.y, d.width, d.height});
        tracer.setCalibration(QPointF(m_frames->layout().dopplerCx, m_frames->layout().dopplerCy));

        SignalLog log(m_plugin.get());
        // Two buffers in turn, as a player hands them out.
        cv::Mat buffers[2];
        cv::Mat handedBack;
        for (int i = 0; i < 30; ++i) {
            const cv::Mat clean = m_frames->frame(i);
            // Even frames use the first buffer, odd ones the second, so the other buffer still
            // holds the previous frame with its overlays when this one is processed.
            cv::Mat& buffer = buffers[i % 2];
            clean.copyTo(buffer);
            m_plugin->onFrameReceived(buffer, m_frames->timeOf(i), true);
            // The kept copy, which the algorithms read, is the frame as it came.
            QCOMPARE(changedPixels(m_plugin->lastFrameCopy(), clean), 0);
            QCOMPARE(m_plugin->lastFrameTime(), m_frames->timeOf(i));
            QVERIFY(m_plugin->isLastFrameValid());

            // The image is passed as a pointer, a width and a height with no row stride, so the
            // rows must follow each other without gaps, as they do in a cloned matrix.
            tracker.computeDiameter(ImageBGRA{clean.data, clean.cols, clean.rows});
            // Same order as in the plug-in: the zero line is searched while there is none, and the
            // frame that yields it is traced at once. Tracing first would make frame 0 differ.
            if (!tracer.zeroLineValid())
                tracer.zeroLineFind(ImageBGRA{clean.data, clean.cols, clean.rows});
            tracer.computeDoppler(ImageBGRA{clean.data, clean.cols, clean.rows});
            QCOMPARE(withoutTimestamp(log.diameter.last()), tracker.toObject());
            QCOMPARE(withoutTimestamp(log.doppler.last()), tracer.toObject());

            // Drawn into the caller's frame, only where the results lie.
            QVERIFY(changedPixels(buffer, clean) > 0);
            cv::Mat changed;
            cv::Mat outside;
            cv::absdiff(buffer, clean, changed);
            cv::transform(changed, outside, cv::Matx14f(1, 1, 1, 1));
            // Blanks the pixels where painting is allowed; whatever is still non-zero was painted
            // somewhere it does not belong.
            outside.setTo(0, overlayMask(clean.size(), log.diameter.last(), log.doppler.last()));
            QCOMPARE(cv::countNonZero(outside), 0);
            // A frame handed back is never drawn into again.
            if (i > 0)
                QCOMPARE(changedPixels(buffers[(i + 1) % 2], handedBack), 0);
            // Taken after this frame's checks and compared during the next one, when the plug-in
            // has had the chance to touch the old buffer.
            handedBack = buffer.clone();
        }
        QVERIFY(log.doppler.last().value("maxVel").toFloat() != nullFloat);
        QVERIFY(log.diameter.last().value("currDiameter").toFloat() != nullFloat);
    }

    void wallPointsAreDrawnAsTheFlagSays_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::newRow("opaque") << false;
        QTest::newRow("TRANSPARENT_OVERLAY") << true;
    }
    void wallPointsAreDrawnAsTheFlagSays()
    {
        QFETCH(bool, transparent);
        ConfigFlags::set(QStringLiteral("TRANSPARENT_OVERLAY"), transparent);
        // With Doppler off only the wall points are drawn, so the pixel examined cannot be covered
        // by a Doppler mark.
        start(false);
        SignalLog log(m_plugin.get());
        cv::Mat frame = m_frames->frame(0);
        const cv::Mat clean = frame.clone();
        m_plugin->onFrameReceived(frame, 0, true);
        // value(10) of a shorter list gives an invalid variant and with it the point (0, 0), which
        // the next check catches before a wrong pixel is read.
        const QPointF p = log.diameter.first().value("contour2").toList().value(10).toPointF();
        QVERIFY(!p.isNull());
        const cv::Vec4b drawn = pixel(frame, p);
        const cv::Vec4b grey = pixel(clean, p);
        // Cyan (B, G, R = 255, 255, 0), or cyan at alpha 80 over the grey.
        const int cyan[3] = {255, 255, 0};
        for (int c = 0; c < 3; ++c) {
            // The blend in integers, with 127 added to round to the nearest. Over a grey of 100,
            // blue becomes (20400 + 17500 + 127) / 255 = 149 and red (0 + 17500 + 127) / 255 = 69.
            // Two levels of tolerance allow for another way of rounding.
            const int expected = transparent ? (cyan[c] * 80 + grey[c] * 175 + 127) / 255 : cyan[c];
            QVERIFY2(std::abs(int(drawn[c]) - expected) <= 2, qPrintable(QString::number(c)));
        }
    }

    // With ENABLE_PROFILING the two computations' times reach the profiling numbers, once per frame.
    void profilingTimesTheComputations()
    {
        // The manager must exist before a frame is timed and before the spies attach to it. It is
        // global, hence uninit() at the end of the test.
        ProfilingManager::init(nullptr, nullptr);
        ConfigFlags::set(QStringLiteral("ENABLE_PROFILING"), true);
        start();
        QSignalSpy wall(profilingManager(), &ProfilingManager::profileData0Changed);
        QSignalSpy doppler(profilingManager(), &ProfilingManager::profileData1Changed);
        cv::Mat frame = m_frames->frame(0);
        m_plugin->onFrameReceived(frame, 0, true);
        QCOMPARE(wall.count(), 1);
        QCOMPARE(doppler.count(), 1);
        QVERIFY(profilingManager()->profileData0() > 0);
        QVERIFY(profilingManager()->profileData1() > 0);
        // An invalid frame computes nothing.
        m_plugin->onFrameReceived(frame, 0, false);
        QCOMPARE(wall.count(), 1);
        QCOMPARE(doppler.count(), 1);
        ProfilingManager::uninit();
    }

    // Doppler off: a map every frame, null velocities, no zero-line search and nothing drawn in the
    // Doppler region.
    void dopplerOffStillAnswersEveryFrame()
    {
        start(false);
        SignalLog log(m_plugin.get());
        const cv::Rect d = m_frames->layout().dopplerRegion;
        for (int i = 0; i < 3; ++i) {
            cv::Mat frame = m_frames->frame(i);
            const cv::Mat clean = frame.clone();
            m_plugin->onFrameReceived(frame, m_frames->timeOf(i), true);
            // Compares only the Doppler region, since the wall points are still drawn higher up in
            // the same frame.
            QCOMPARE(changedPixels(frame(d), clean(d)), 0);
        }
        QCOMPARE(log.doppler.size(), 3);
        QCOMPARE(log.doppler.last().value("meanVelPos").toFloat(), nullFloat);
        // Without a search the zero line stays at -1, which stands for not found, and the
        // threshold at 0, which stands for not set.
        QVERIFY(!log.names.contains(QStringLiteral("zeroLine")));
        QCOMPARE(m_plugin->dopplerZeroLine(), -1.0);
        QCOMPARE(m_plugin->dopplerThreshold(), 0);
    }

    // The first valid frame with Doppler on finds the zero line and is traced; the changes are told
    // once, only when they happened.
    void theFrameThatFindsTheZeroLineIsTraced()
    {
        start();
        SignalLog log(m_plugin.get());
        cv::Mat frame = m_frames->frame(0);
        m_plugin->onFrameReceived(frame, 0, true);
        // The search sets the threshold and then the zero line, and tells of both before the
        // traced map goes out.
        QCOMPARE(log.names, (QStringList{"diameterReady", "threshold", "zeroLine", "dopplerReady"}));
        // The row counts from the top of the Doppler region, not of the frame: row 120 in a region
        // starting at 300 is frame row 420.
        QCOMPARE(m_plugin->dopplerZeroLine(), double(m_frames->layout().baselineRow));
        QVERIFY(m_plugin->dopplerThreshold() >= 49 && m_plugin->dopplerThreshold() <= 100);
        QVERIFY(log.doppler.first().value("maxVel").toFloat() != nullFloat);
        QCOMPARE(log.doppler.first().value("zeroLine").toList().size(), 2);

        log.names.clear();
        frame = m_frames->frame(1);
        m_plugin->onFrameReceived(frame, m_frames->timeOf(1), true);
        QCOMPARE(log.names, (QStringList{"diameterReady", "dopplerReady"}));

        // A new region: searched again; the same row and threshold tell nothing.
        m_plugin->dopplerSetRoi(m_dopplerItem.get());
        QCOMPARE(m_plugin->dopplerZeroLine(), -1.0);
        log.names.clear();
        frame = m_frames->frame(2);
        m_plugin->onFrameReceived(frame, m_frames->timeOf(2), true);
        QCOMPARE(log.names, (QStringList{"diameterReady", "zeroLine", "dopplerReady"}));
    }

    // The region rule, the same for both regions: truncated toward zero, taken within 40..1100 x
    // 30..500 px, otherwise the region is reset.
    void regionRule_data()
    {
        QTest::addColumn<QRectF>("region");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QRect>("integer");
        QTest::newRow("smallest") << QRectF(100, 100, 40, 30) << true << QRect(100, 100, 40, 30);
        QTest::newRow("largest") << QRectF(10, 20, 1100, 500) << true << QRect(10, 20, 1100, 500);
        // Truncation decides before the limits do: 60.9 x 40.99 becomes 60 x 40 and is taken,
        // while 39.9 becomes 39 and 29.5 becomes 29, both too small although rounding would let
        // them in.
        QTest::newRow("fractional corner") << QRectF(10.9, 20.7, 60.9, 40.99) << true << QRect(10, 20, 60, 40);
        QTest::newRow("39 wide") << QRectF(100, 100, 39.9, 50) << false << QRect();
        QTest::newRow("29 high") << QRectF(100, 100, 50, 29.5) << false << QRect();
        QTest::newRow("1101 wide") << QRectF(10, 10, 1101, 50) << false << QRect();
        QTest::newRow("501 high") << QRectF(10, 10, 100, 501) << false << QRect();
    }
    void regionRule()
    {
        QFETCH(QRectF, region);
        QFETCH(bool, accepted);
        QFETCH(QRect, integer);
        const std::unique_ptr<ROI_Rectangle> item = roiItem(region);
        // The item stores a centre and a size; this makes sure it kept the width asked for before
        // the plug-in's rule is judged by it.
        QCOMPARE(item->roiWidth(), region.width());
        start();
        m_plugin->diameterSetRoi(item.get());
        const ROI_int tracked = m_plugin->diameterResults()->getROI();
        QCOMPARE(tracked, accepted ? ovt::fmd::roiFromRect(integer) : ROI_int{});

        // The region comes first and the zero line second, because applying a region drops the
        // line. dopplerRegionOf() can only read the region back through a line that was accepted.
        m_plugin->dopplerSetRoi(item.get());
        m_plugin->dopplerSetZeroLine(5);
        const ROI_int traced = dopplerRegionOf();
        if (accepted) {
            QCOMPARE(traced.x, integer.x());
            QCOMPARE(traced.y, integer.y());
            QCOMPARE(traced.width, integer.width());
        } else {
            // A reset region takes no zero line.
            QCOMPARE(m_plugin->dopplerZeroLine(), -1.0);
        }
        // A null item resets both.
        m_plugin->diameterSetRoi(nullptr);
        QCOMPARE(m_plugin->diameterResults()->getROI(), ROI_int{});
        m_plugin->dopplerSetRoi(nullptr);
        m_plugin->dopplerSetZeroLine(5);
        QCOMPARE(m_plugin->dopplerZeroLine(), -1.0);
    }

    void regionHelpers()
    {
        // A QRect made from two corners includes both of them, so 10 to 49 is 40 pixels wide and
        // 20 to 69 is 50 high. The conversion has to keep these sizes in both directions.
        const QRect rect(QPoint(10, 20), QPoint(49, 69));
        QCOMPARE(ovt::fmd::roiFromRect(rect), (ROI_int{10, 20, 40, 50}));
        QCOMPARE(ovt::fmd::rectFromRoi(ROI_int{10, 20, 40, 50}), rect);
        // Only the picture's size matters to the check, so the image needs no pixels.
        const ImageBGRA image{nullptr, 640, 480};
        QVERIFY(ovt::fmd::isValidRoi(ROI_int{0, 0, 40, 30}, image));
        // 240 + 400 = 640 and 80 + 400 = 480 just touch the picture's edges and are accepted; one
        // pixel further right is not.
        QVERIFY(ovt::fmd::isValidRoi(ROI_int{240, 80, 400, 400}, image));
        QVERIFY(!ovt::fmd::isValidRoi(ROI_int{241, 80, 400, 400}, image));
        // Fits the picture and is still refused: the width allowed here ends at 400, below the
        // 1100 that the region setters take.
        QVERIFY(!ovt::fmd::isValidRoi(ROI_int{0, 0, 401, 100}, image));
        QVERIFY(!ovt::fmd::isValidRoi(ROI_int{-1, 0, 40, 30}, image));
        QVERIFY(!ovt::fmd::isValidRoi(ROI_int{0, 0, 40, 29}, image));
    }

    // A region applied or reset always clears the tracker.
    void aNewDiameterRegionClearsTheTracker()
    {
        start(false);
        for (int i = 0; i < 4; ++i) {
            cv::Mat frame = m_frames->frame(i);
            m_plugin->onFrameReceived(frame, m_frames->timeOf(i), true);
        }
        QCOMPARE(m_plugin->diameterGetMeanBufferLength(), 4);
        // The very same item again: the four buffered diameters go even though the region has not
        // changed.
        m_plugin->diameterSetRoi(m_diameterItem.get());
        QCOMPARE(m_plugin->diameterGetMeanBufferLength(), 0);
        // Filled by hand, so the checks that follow need no frames.
        m_plugin->diameterSetMeanBuffer({4.0, 4.1, 4.2});
        QCOMPARE(m_plugin->diameterGetMeanBufferLength(), 3);
        m_plugin->diameterSetRoi(nullptr);
        QCOMPARE(m_plugin->diameterGetMeanBufferLength(), 0);
        m_plugin->diameterSetMeanBuffer({4.0});
        m_plugin->diameterReinit();
        QCOMPARE(m_plugin->diameterGetMeanBufferLength(), 0);
    }

    void diameterCalibration_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<float>("taken");
        // Both ends of 3 to 100 px/mm are allowed. Values outside read back as 0, and so does NaN,
        // for which every ordered comparison is false.
        QTest::newRow("2.9") << 2.9f << 0.0f;
        QTest::newRow("3") << 3.0f << 3.0f;
        QTest::newRow("20") << 20.0f << 20.0f;
        QTest::newRow("100") << 100.0f << 100.0f;
        QTest::newRow("100.01") << 100.01f << 0.0f;
        QTest::newRow("negative") << -10.0f << 0.0f;
        QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0.0f;
    }
    void diameterCalibration()
    {
        QFETCH(float, value);
        QFETCH(float, taken);
        m_plugin->diameterSetMeanBuffer({4.0, 4.1});
        m_plugin->diameterSetCalibration(value);
        QCOMPARE(m_plugin->diameterResults()->tracker().calibration(), taken);
        // Only a calibration taken clears the tracker.
        QCOMPARE(m_plugin->diameterGetMeanBufferLength(), taken > 0 ? 0 : 2);
    }

    void dopplerCalibration_data()
    {
        QTest::addColumn<QPointF>("value");
        QTest::addColumn<QPointF>("taken");
        // The allowed ranges are 30 to 500 px/s across and 0.1 to 5 px per cm/s upwards, ends
        // included. The pair is taken or refused as a whole: a bad x also drops a y that is in
        // range.
        QTest::newRow("lowest") << QPointF(30, 0.1) << QPointF(30, 0.1);
        QTest::newRow("highest") << QPointF(500, 5.0) << QPointF(500, 5.0);
        QTest::newRow("x below") << QPointF(29.9, 1) << QPointF(0, 0);
        QTest::newRow("x above") << QPointF(500.1, 1) << QPointF(0, 0);
        QTest::newRow("y below") << QPointF(150, 0.09) << QPointF(0, 0);
        QTest::newRow("y above") << QPointF(150, 5.01) << QPointF(0, 0);
        QTest::newRow("NaN") << QPointF(std::numeric_limits<double>::quiet_NaN(), 1) << QPointF(0, 0);
    }
    void dopplerCalibration()
    {
        QFETCH(QPointF, value);
        QFETCH(QPointF, taken);
        m_plugin->dopplerSetCalibration(value);
        QCOMPARE(m_plugin->dopplerResults()->calibration(), taken);
    }

    void threshold_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("signalled");
        // Values are brought into 1 to 100 first and compared with the stored one afterwards.
        // Setting 0 on a new plug-in therefore changes 0 to 1 and signals, but setting 0 at 1, or
        // 101 at 100, changes nothing and stays silent. A row with -1 leaves the initial value
        // alone.
        QTest::newRow("0 from the start") << -1 << 0 << 1 << true;
        QTest::newRow("0 when already 1") << 1 << 0 << 1 << false;
        QTest::newRow("same") << 40 << 40 << 40 << false;
        QTest::newRow("new") << 40 << 41 << 41 << true;
        QTest::newRow("above 100") << 99 << 150 << 100 << true;
        QTest::newRow("above 100 at 100") << 100 << 101 << 100 << false;
    }
    void threshold()
    {
        QFETCH(int, before);
        QFETCH(int, value);
        QFETCH(int, after);
        QFETCH(bool, signalled);
        if (before >= 0)
            m_plugin->setProperty("dopplerThreshold", before);
        QSignalSpy changed(m_plugin.get(), &OVTFMDVantor::dopplerThresholdChanged);
        QVERIFY(m_plugin->setProperty("dopplerThreshold", value));
        QCOMPARE(m_plugin->dopplerThreshold(), after);
        QCOMPARE(changed.count(), signalled ? 1 : 0);
    }

    // A threshold set by hand stays: the zero-line search no longer sets it.
    void aThresholdSetByHandStays()
    {
        start();
        // Set after start(), whose reset would bring the threshold back to 0 and leave it to the
        // search again.
        m_plugin->dopplerSetThreshold(23);
        cv::Mat frame = m_frames->frame(0);
        SignalLog log(m_plugin.get());
        m_plugin->onFrameReceived(frame, 0, true);
        QCOMPARE(m_plugin->dopplerThreshold(), 23);
        QVERIFY(!log.names.contains(QStringLiteral("threshold")));
    }

    void zeroLineByHand()
    {
        start();
        QSignalSpy changed(m_plugin.get(), &OVTFMDVantor::dopplerZeroLineChanged);
        m_plugin->dopplerSetZeroLine(40);
        QCOMPARE(m_plugin->dopplerZeroLine(), 40.0);
        QCOMPARE(changed.count(), 1);
        // The current row does nothing.
        m_plugin->dopplerSetZeroLine(40);
        QCOMPARE(changed.count(), 1);
        // Beyond the region's height: refused by the tracer, yet told.
        m_plugin->dopplerSetZeroLine(161);
        QCOMPARE(m_plugin->dopplerZeroLine(), 40.0);
        QCOMPARE(changed.count(), 2);
        m_plugin->dopplerSetZeroLine(std::numeric_limits<float>::quiet_NaN());
        QCOMPARE(m_plugin->dopplerZeroLine(), 40.0);
        QCOMPARE(changed.count(), 3);
        // Each move is half a row: one up gives 39.5, two down give 40.5. Three moves bring the
        // count from 3 to 6.
        m_plugin->dopplerMoveUpZeroLine();
        QCOMPARE(m_plugin->dopplerZeroLine(), 39.5);
        m_plugin->dopplerMoveDownZeroLine();
        m_plugin->dopplerMoveDownZeroLine();
        QCOMPARE(m_plugin->dopplerZeroLine(), 40.5);
        QCOMPARE(changed.count(), 6);
        // Through the property, as the views write it.
        QVERIFY(m_plugin->setProperty("dopplerZeroLine", 12.25));
        QCOMPARE(m_plugin->property("dopplerZeroLine").toDouble(), 12.25);
        QCOMPARE(changed.count(), 7);
        // Not found again: the next frame searches it.
        m_plugin->dopplerReinit();
        QCOMPARE(m_plugin->dopplerZeroLine(), -1.0);
        m_plugin->dopplerSetZeroLine(30);
        // A full clear of the tracer forgets a line set by hand as well, not only one found by the
        // search.
        m_plugin->dopplerAlgoClear();
        QCOMPARE(m_plugin->dopplerZeroLine(), -1.0);
    }

    void enableDopplerSignalsOnlyChanges()
    {
        QSignalSpy changed(m_plugin.get(), &OVTFMDVantor::enableDopplerChanged);
        // Off in a new plug-in, so the first call sets the value already held and must be silent;
        // the single signal counted at the end belongs to the change to on.
        QVERIFY(!m_plugin->enableDoppler());
        m_plugin->setEnableDoppler(false);
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_plugin->setProperty("enableDoppler", true));
        QVERIFY(m_plugin->enableDoppler());
        m_plugin->setEnableDoppler(true);
        QCOMPARE(changed.count(), 1);
    }

    // After the request the next valid live frame centres the region on the artery and moves the
    // item there vertically; the request is spent.
    void automaticPlacementCentresTheRegionOnce()
    {
        start(false);
        const cv::Rect truth = m_frames->diameterRegion();
        // The item starts 14 px below the true region, so the placement has a distance to make
        // good; x is remembered because only the vertical position may change.
        std::unique_ptr<ROI_Rectangle> item = roiItem(rectOf(truth).translated(0, 14), QSizeF(640, 480));
        const double x = item->roiPosition().x();
        m_plugin->diameterAutoSetROI(item.get());

        SignalLog log(m_plugin.get());
        cv::Mat frame = m_frames->frame(0);
        m_plugin->onFrameReceived(frame, 0, true);
        const ROI_int region = m_plugin->diameterResults()->getROI();
        QCOMPARE(item->roiPosition().x(), x);
        // The item's centre follows from the integer region, with the half height rounded down, so
        // both describe the same rows.
        QCOMPARE(item->roiPosition().y(), double(region.y + region.height / 2));
        // Centred between the walls, whose middle is the artery's axis.
        QVERIFY(std::abs(item->roiPosition().y() - m_frames->layout().axisY) <= 1.5);
        // The third pass gives the frame's result: a measured diameter.
        const double measured = log.diameter.first().value("currDiameter").toDouble() * m_frames->layout().pixelsPerMm;
        QVERIFY(std::abs(measured - m_frames->diameterPx(0)) < 0.5);
        // The passes made while placing the region leave no values in the mean buffer; only the
        // frame's final diameter is in it.
        QCOMPARE(m_plugin->diameterGetMeanBufferLength(), 1);

        // Spent: a moved item stays where it is put.
        item->setRoiPosition(QPointF(x, item->roiPosition().y() + 5));
        const QPointF placed = item->roiPosition();
        frame = m_frames->frame(1);
        m_plugin->onFrameReceived(frame, m_frames->timeOf(1), true);
        QCOMPARE(item->roiPosition(), placed);
    }

    // Review frames leave the request pending; a destroyed item is not moved.
    void automaticPlacementWaitsForALiveFrame()
    {
        start(false);
        std::unique_ptr<ROI_Rectangle> item = roiItem(rectOf(m_frames->diameterRegion()).translated(0, 12),
                                                      QSizeF(640, 480));
        const QPointF placed = item->roiPosition();
        m_plugin->diameterAutoSetROI(item.get());
        StudyEntity study;
        auto* document = new OVTFMDDocumentFMD;
        document->setId(3);
        study.addDocument(document);
        // With a study and a review id set, the frame is only drawn on. The unmoved item shows
        // that the request was not used up by it.
        m_plugin->setCurrentStudy(&study);
        m_plugin->setCurrentReviewDocId(3);
        cv::Mat frame = m_frames->frame(0);
        m_plugin->onFrameReceived(frame, 0, true);
        QCOMPARE(item->roiPosition(), placed);
        m_plugin->setCurrentReviewDocId(-1);
        m_plugin->setCurrentStudy(nullptr);
        // The request is still pending when its item goes away, so the next live frame meets a
        // destroyed item. It must pass over the placement and measure with the region that start()
        // applied.
        item.reset();
        frame = m_frames->frame(1);
        m_plugin->onFrameReceived(frame, m_frames->timeOf(1), true);
        QVERIFY(m_plugin->diameterResults()->currDiameter() != nullFloat);
    }

    void resetProcessingStartsAnAnalysisAfresh()
    {
        start();
        m_plugin->setEnableDoppler(true);
        m_plugin->dopplerSetThreshold(30);
        cv::Mat frame = m_frames->frame(0);
        m_plugin->onFrameReceived(frame, 0, true);
        m_plugin->diameterAutoSetROI(m_diameterItem.get());
        SignalLog log(m_plugin.get());
        QSignalSpy roiChanged(m_diameterItem.get(), &AbstractROI::roiChanged);

        m_plugin->resetProcessing();
        // Only the Doppler switch is told. The threshold falls from 30 to 0 and the zero line to
        // -1 without a signal, so a view has to read both again after a reset.
        QCOMPARE(log.names, QStringList{"enableDoppler"});
        QVERIFY(!m_plugin->enableDoppler());
        QCOMPARE(m_plugin->diameterResults()->tracker().calibration(), 0.0f);
        QCOMPARE(m_plugin->diameterResults()->currDiameter(), nullFloat);
        QCOMPARE(m_plugin->diameterGetMeanBufferLength(), 0);
        // The item is reset, so the region applied again is reset too.
        QCOMPARE(roiChanged.count(), 1);
        // A width of 0 is below the smallest region allowed, which is why applying the item again
        // ends in an empty region for the tracker.
        QCOMPARE(m_diameterItem->roiWidth(), 0.0);
        QCOMPARE(m_plugin->diameterResults()->getROI(), ROI_int{});
        QCOMPARE(m_plugin->dopplerThreshold(), 0);
        QCOMPARE(m_plugin->dopplerZeroLine(), -1.0);
        QCOMPARE(m_plugin->dopplerResults()->calibration(), QPointF(0, 0));

        // Told also when Doppler already was off; without an item nothing is reset.
        m_diameterItem.reset();
        m_plugin->resetProcessing();
        QCOMPARE(log.names, (QStringList{"enableDoppler", "enableDoppler"}));
    }

    // currentMeanDiameter reads only the series it is given.
    void currentMeanDiameterOfASeries()
    {
        OVTGraphValues series;
        // 50 samples of 1.0, 100 of 4.0 and a null one at frame 150. A mean of exactly 4.0 shows
        // that the null is left out and that the window does not reach the early samples: a single
        // 1.0 among 99 values of 4.0 would already give 3.97.
        for (int i = 0; i < 150; ++i)
            series.append(i < 50 ? 1.0 : 4.0);
        series.append(ovt::nullValue);
        QCOMPARE(m_plugin->currentMeanDiameter(&series, series.timeFromFrame(150)), 4.0);
        // A time before the series and a missing series both give the null value instead of a
        // mean.
        QCOMPARE(m_plugin->currentMeanDiameter(&series, -1), ovt::nullValue);
        QCOMPARE(m_plugin->currentMeanDiameter(nullptr, 1), ovt::nullValue);
    }

    // Review: the stored overlays of the document for the frame's time, nothing computed, nothing
    // signalled.
    void reviewDrawsTheStoredOverlays_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("dopplerEnabled");
        QTest::addColumn<double>("time");
        QTest::addColumn<int>("shownFrame");
        // Stored frames are 0.04 s apart and the nearest one is shown: 0.059 / 0.04 = 1.475 gives
        // frame 1, and 0.02 / 0.04 = 0.5 goes up to frame 1. A shown frame of -1 means that
        // nothing may be drawn, as for frame 3 without points or for times outside the five
        // frames.
        QTest::newRow("FMD, on a frame") << "FMD" << true << 0.08 << 2;
        QTest::newRow("FMD, between frames rounds") << "FMD" << true << 0.059 << 1;
        QTest::newRow("FMD, half way rounds up") << "FMD" << true << 0.02 << 1;
        QTest::newRow("vasodilation") << "Vasodilation" << true << 0.04 << 1;
        QTest::newRow("Doppler off: wall points only") << "FMD" << false << 0.04 << 1;
        QTest::newRow("a frame without points") << "FMD" << true << 0.12 << -1;
        QTest::newRow("past the end") << "Vasodilation" << true << 10.0 << -1;
        QTest::newRow("before the start") << "FMD" << true << -1.0 << -1;
    }
    void reviewDrawsTheStoredOverlays()
    {
        QFETCH(QString, type);
        QFETCH(bool, dopplerEnabled);
        QFETCH(double, time);
        QFETCH(int, shownFrame);
        StudyEntity study;
        std::unique_ptr<StudyDocument> made(m_plugin->createPluginStudyDocument(type));
        // The smart pointer gives the document up before it goes into the study, so it is not
        // deleted here a second time.
        StudyDocument* document = made.release();
        document->setId(41);
        study.addDocument(document);
        // Frame f has its wall point at (20 + 30 f, 30), Doppler marks beside it; frame 3 has none.
        TimedList wall;
        TimedList envelope;
        TimedList zero;
        for (int f = 0; f < 5; ++f) {
            const double x = 20 + 30 * f;
            // The frame without points still takes a place in each list. Leaving it out would
            // shift the overlays of the frames after it.
            wall.append(f == 3 ? QVariant() : QVariant(QVariantList{QPointF(x, 30)}));
            envelope.append(f == 3 ? QVariant() : QVariant(QVariantList{QPointF(x, 60)}));
            zero.append(f == 3 ? QVariant() : QVariant(QVariantList{QPointF(x, 90), QPointF(x + 10, 90)}));
        }
        // Filled as the views do, through the pointer twins.
        auto* content = dynamic_cast<FMDDocumentContent*>(document);
        QVERIFY(content);
        content->setPointsDiameterPtr(&wall);
        content->setPointsDopplerPtr(&envelope);
        content->setZeroLinesPtr(&zero);
        content->setDopplerEnabled(dopplerEnabled);
        m_plugin->setCurrentStudy(&study);
        m_plugin->setCurrentReviewDocId(41);

        // Called with the review already selected: the calibrations, regions and Doppler switch of
        // a live analysis must not make the plug-in compute anything during the review.
        start();
        SignalLog log(m_plugin.get());
        cv::Mat frame(200, 200, CV_8UC4, cv::Scalar(50, 50, 50, 255));
        const cv::Mat clean = frame.clone();
        // Flagged invalid on purpose: a review draws on the frame even so and reports no failure
        // through the signals.
        m_plugin->onFrameReceived(frame, time, false);
        QVERIFY(log.names.isEmpty());
        QCOMPARE(m_plugin->diameterGetMeanBufferLength(), 0);
        QCOMPARE(m_plugin->dopplerZeroLine(), -1.0);
        if (shownFrame < 0) {
            QCOMPARE(changedPixels(frame, clean), 0);
        } else {
            const double x = 20 + 30 * shownFrame;
            QCOMPARE(pixel(frame, QPointF(x, 30)), cv::Vec4b(255, 255, 0, 255));
            // 30 px to the right lies the point of the following frame; it has to stay clean,
            // which shows that one stored frame is drawn and not all of them.
            QCOMPARE(pixel(frame, QPointF(x + 30, 30)), pixel(clean, QPointF(x + 30, 30)));
            QCOMPARE(pixel(frame, QPointF(x, 60)) != pixel(clean, QPointF(x, 60)), dopplerEnabled);
            // Halfway along the zero line, which runs 10 px from x. Like the envelope it appears
            // only if the document has Doppler enabled.
            QCOMPARE(pixel(frame, QPointF(x + 5, 90)) != pixel(clean, QPointF(x + 5, 90)), dopplerEnabled);
        }
        // The study is a local object while the plug-in lives until cleanup(), so it is taken out
        // of the plug-in before it goes out of scope.
        m_plugin->setCurrentReviewDocId(-1);
        m_plugin->setCurrentStudy(nullptr);
    }

    void reviewWithTransparentWallPoints()
    {
        ConfigFlags::set(QStringLiteral("TRANSPARENT_OVERLAY"), true);
        StudyEntity study;
        auto* document = new OVTFMDDocumentGTN;
        document->setId(5);
        study.addDocument(document);
        TimedList wall;
        wall.append(QVariantList{QPointF(10, 10)});
        document->setPointsDiameterPtr(&wall);
        m_plugin->setCurrentStudy(&study);
        m_plugin->setCurrentReviewDocId(5);
        cv::Mat frame(40, 40, CV_8UC4, cv::Scalar(0, 0, 200, 255));
        m_plugin->onFrameReceived(frame, 0, true);
        const cv::Vec4b drawn = frame.at<cv::Vec4b>(10, 10);
        // Cyan at alpha 80 over a red of 200 leaves 200 * 175 / 255, about 137. The range excludes
        // both an opaque point, with red 0, and an untouched pixel with 200.
        QVERIFY(drawn[2] > 100 && drawn[2] < 200);
        m_plugin->setCurrentReviewDocId(-1);
        m_plugin->setCurrentStudy(nullptr);
    }

    // Nothing to review: no study, no such document, a document of another kind.
    void reviewOfNothingDrawsNothing_data()
    {
        QTest::addColumn<int>("setUp");
        QTest::newRow("no current study") << 0;
        QTest::newRow("no document of that id") << 1;
        QTest::newRow("another kind of document") << 2;
    }
    void reviewOfNothingDrawsNothing()
    {
        QFETCH(int, setUp);
        StudyEntity study;
        // Only the last case makes a document without overlay content; the cast below then gives
        // null and no points are stored.
        StudyDocument* document = setUp == 2 ? static_cast<StudyDocument*>(new TestDocument)
                                             : static_cast<StudyDocument*>(new OVTFMDDocumentFMD);
        document->setId(9);
        TimedList wall;
        wall.append(QVariantList{QPointF(10, 10)});
        if (auto* content = dynamic_cast<FMDDocumentContent*>(document))
            content->setPointsDiameterPtr(&wall);
        study.addDocument(document);
        if (setUp != 0)
            m_plugin->setCurrentStudy(&study);
        // The document has id 9, so asking for 10 is the case of a missing document.
        m_plugin->setCurrentReviewDocId(setUp == 1 ? 10 : 9);
        SignalLog log(m_plugin.get());
        cv::Mat frame(40, 40, CV_8UC4, cv::Scalar(0, 0, 200, 255));
        const cv::Mat clean = frame.clone();
        // The frame is valid, yet no result signal may come: a review id alone ends the live
        // analysis, even when nothing is found to show for it.
        m_plugin->onFrameReceived(frame, 0, true);
        QCOMPARE(changedPixels(frame, clean), 0);
        QVERIFY(log.names.isEmpty());
        m_plugin->setCurrentReviewDocId(-1);
        m_plugin->setCurrentStudy(nullptr);
    }

    // Back from a review, frames are analysed again.
    void liveAgainAfterTheReview()
    {
        StudyEntity study;
        auto* document = new OVTFMDDocumentFMD;
        document->setId(2);
        study.addDocument(document);
        m_plugin->setCurrentStudy(&study);
        m_plugin->setCurrentReviewDocId(2);
        start(false);
        SignalLog log(m_plugin.get());
        cv::Mat frame = m_frames->frame(0);
        m_plugin->onFrameReceived(frame, 0, true);
        QVERIFY(log.names.isEmpty());
        // The review id decides by itself. The study is still set when the same frame is sent
        // again, and it is analysed all the same.
        m_plugin->setCurrentReviewDocId(-1);
        m_plugin->onFrameReceived(frame, 0, true);
        QCOMPARE(log.names, (QStringList{"diameterReady", "dopplerReady"}));
        m_plugin->setCurrentStudy(nullptr);
    }
};

OVT_TEST_MAIN(TestFMDFrameProcessing)
#include "tst_fmdframeprocessing.moc"
