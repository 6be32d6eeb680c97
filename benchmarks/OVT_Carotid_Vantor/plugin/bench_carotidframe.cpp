#include "ovt_testmain.h"

#include "carotidframefixture.h"
#include "ovt_dopplerstrip.h"
#include "ovt_framewalltimes.h"

#include "drawing/drawingmanager.h"
#include "plugin/carotidoverlays.h"

#include <QtTest>

#include <ctime>
#include <map>
#include <vector>

using namespace ovt::test;

namespace {

constexpr int frameWidth = 1920;
constexpr int frameHeight = 1080;
// The largest regions the plug-in takes: 400 x 400 for the walls, 1100 x 500 for the spectrum.
const QPointF wallRegionCentre(960, 260);
const QPointF wallRegionSize(400, 400);
const QPointF dopplerRegionCentre(950, 810);
const QPointF dopplerRegionSize(1100, 500);

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Frames of a pulsating carotid above a scrolling Doppler strip, both filling the largest regions;
// drawn once per calibration.
std::vector<cv::Mat> drawScanFrames(double calibration, int count)
{
    Vessel vessel;
    vessel.width = frameWidth;
    vessel.height = frameHeight;
    vessel.calibration = calibration;
    // Both walls inside the 400 px region, with room to move.
    vessel.diameterMm = 210 / calibration;
    vessel.imtMm = 0.7;
    vessel.centreRow = wallRegionCentre.y();
    vessel.noise = 4;
    WallSequence video;
    video.diastole = vessel.scene();
    video.distension = 0.5 * calibration;
    DopplerStripLayout layout;
    layout.frameWidth = frameWidth;
    layout.frameHeight = frameHeight;
    layout.region = cv::Rect(400, 560, 1100, 500);
    layout.baselineRow = 350;
    layout.cx = 150;
    layout.cy = 1.5;
    DopplerStrip strip(layout, DopplerWaveform());
    std::vector<cv::Mat> frames;
    for (int k = 0; k < count; ++k) {
        SyntheticFrame picture = video.frame(3 * k);
        cv::Mat frame = toMat(picture);
        strip.scrolling(4000 + 6 * k)(layout.region).copyTo(frame(layout.region));
        frames.push_back(frame);
    }
    return frames;
}

const std::vector<cv::Mat>& scanFrames(double calibration)
{
    static std::map<double, std::vector<cv::Mat>> drawn;
    auto found = drawn.find(calibration);
    if (found == drawn.end())
        found = drawn.emplace(calibration, drawScanFrames(calibration, 8)).first;
    return found->second;
}

struct Scan
{
    explicit Scan(double calibration) : frames(scanFrames(calibration))
    {
        plugin.registerProperties(nullptr);
        auto* study = new StudyEntity;
        study->setMeasurements(0);
        plugin.setCurrentStudy(study);
        plugin.resetProcessing();
        plugin.setFps(60);
        plugin.setDiameterCalibration(float(calibration));
        plugin.setDiameterRoi(wallItem.get());
        plugin.dopplerSetRoi(dopplerItem.get());
        plugin.dopplerSetCalibration(QPointF(150, 1.5));
        plugin.setEnableDoppler(true);
        for (const cv::Mat& frame : frames)
            callerFrames.push_back(frame.clone());
    }

    std::unique_ptr<ROI_Rectangle> wallItem =
        regionItem(wallRegionCentre, wallRegionSize, 0, QSizeF(frameWidth, frameHeight));
    std::unique_ptr<ROI_Rectangle> dopplerItem =
        regionItem(dopplerRegionCentre, dopplerRegionSize, 0, QSizeF(frameWidth, frameHeight));
    ProbedCarotid plugin;
    std::vector<cv::Mat> frames;
    std::vector<cv::Mat> callerFrames;
};

void calibrations()
{
    QTest::addColumn<double>("calibration");
    QTest::newRow("20 px/mm") << 20.0;
    QTest::newRow("40 px/mm") << 40.0;
}

} // namespace

// The whole per-frame road of the carotid plug-in at 1920 x 1080 with the largest regions it takes,
// as a live probe at 60 fps delivers it on the GUI thread: the frame copy, the wall tracker, the
// Doppler tracer, both overlays into the caller's frame and both result maps with their signals, on
// one core. Goal at 20 px/mm: a median of at most 3 ms and a 90th percentile of at most 4 ms of wall
// time a frame. The parts are measured apart too.
class BenchCarotidFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(pinToOneCore()); }

    void wholeFrame_data() { calibrations(); }

    // Each frame arrives fresh, as from a source: restoring the caller's pixels is done between the
    // frames, outside the timing.
    void wholeFrame()
    {
        QFETCH(double, calibration);
        Scan scan(calibration);
        int diameters = 0;
        int dopplers = 0;
        connect(&scan.plugin, &OVTCarotidVantor::diameterReady, this, [&] { ++diameters; });
        connect(&scan.plugin, &OVTCarotidVantor::dopplerReady, this, [&] { ++dopplers; });
        QSignalSpy traced(&scan.plugin, &OVTCarotidVantor::dopplerReady);
        scan.plugin.onFrameReceived(scan.callerFrames[0], 0, true);
        QCOMPARE(traced.first().first().toMap().value("pwdContour").toList().size(), 1100);
        QVERIFY(scan.plugin.carotidResults()->unfilteredDiameter() > 0);

        const int measured = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT") ? 8 : 600;
        FrameWallTimes wall;
        double cpu = 0;
        for (int k = 1; k <= measured; ++k) {
            const size_t i = size_t(k) % scan.frames.size();
            scan.frames[i].copyTo(scan.callerFrames[i]);
            const double cpuStart = threadCpuMs();
            wall.start();
            scan.plugin.onFrameReceived(scan.callerFrames[i], k / 60.0, true);
            wall.stop();
            cpu += threadCpuMs() - cpuStart;
        }
        QCOMPARE(diameters, measured + 1);
        QCOMPARE(dopplers, measured + 1);
        qInfo("CPU time: mean %.3f ms a frame", cpu / measured);
        wall.report("whole road");
    }

    void frameCopy()
    {
        const std::vector<cv::Mat>& frames = scanFrames(20);
        cv::Mat copy;
        int k = 0;
        QBENCHMARK {
            frames[size_t(++k % 2)].copyTo(copy);
        }
    }

    void tracker_data() { calibrations(); }

    void tracker()
    {
        QFETCH(double, calibration);
        Scan scan(calibration);
        OVTAlgoImt& tracker = *scan.plugin.carotidResults();
        int k = 0;
        QBENCHMARK {
            const size_t i = size_t(++k) % scan.frames.size();
            tracker.computeImtDiameter(OVTPluginInterface::cvMatToImageBGRA(scan.frames[i]), k / 60.0);
        }
        QVERIFY(tracker.unfilteredDiameter() > 0);
    }

    void doppler()
    {
        Scan scan(20);
        OVTAlgoDoppler& tracer = *scan.plugin.dopplerResults();
        tracer.zeroLineFind(OVTPluginInterface::cvMatToImageBGRA(scan.frames[0]));
        QVERIFY(tracer.zeroLineValid());
        int k = 0;
        QBENCHMARK {
            const size_t i = size_t(++k) % scan.frames.size();
            tracer.computeDoppler(OVTPluginInterface::cvMatToImageBGRA(scan.frames[i]));
        }
    }

    void overlays()
    {
        Scan scan(20);
        scan.plugin.onFrameReceived(scan.callerFrames[0], 0, true);
        const OVTAlgoImt& walls = *scan.plugin.carotidResults();
        OVTAlgoDoppler& spectrum = *scan.plugin.dopplerResults();
        const BmodeOverlay bmode{walls.contourLI(), walls.contourMA(), {walls.fwCentral(), walls.nwCentral()}};
        const DopplerOverlay traced{spectrum.pwdContour(), spectrum.peakPos(), spectrum.peakNeg(),
                                    spectrum.peakED(),     spectrum.zeroLine(), spectrum.updateLine()};
        QCOMPARE(traced.envelope.size(), 1100);
        DrawingManager drawer;
        const CarotidOverlayPainter painter(drawer);
        cv::Mat frame = scan.frames[0].clone();
        QBENCHMARK {
            painter.drawBmode(frame, bmode, false);
            painter.drawDoppler(frame, traced);
        }
    }

    void resultMaps()
    {
        Scan scan(20);
        scan.plugin.onFrameReceived(scan.callerFrames[0], 0, true);
        OVTAlgoImt& walls = *scan.plugin.carotidResults();
        OVTAlgoDoppler& spectrum = *scan.plugin.dopplerResults();
        QBENCHMARK {
            QVariantMap bmode = walls.toObject();
            bmode.insert(QStringLiteral("timestamp"), 1.0);
            QVariantMap traced = spectrum.toObject();
            traced.insert(QStringLiteral("timestamp"), 1.0);
        }
    }
};

OVT_TEST_MAIN(BenchCarotidFrame)
#include "bench_carotidframe.moc"
