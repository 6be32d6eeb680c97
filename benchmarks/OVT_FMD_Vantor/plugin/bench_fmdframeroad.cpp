#include "fmdpluginfixture.h"
#include "ovt_framewalltimes.h"
#include "ovt_testmain.h"

#include "archive/ovt_nullvalue.h"
#include "settings/configflags.h"

#include <vector>

using namespace ovt::test;

// The whole road of one live frame through the FMD plug-in at 1920 x 1080: the kept copy, the
// brachial tracker on a 300 px region at 20 px/mm, the Doppler tracer on an 800 x 300 strip, both
// overlays drawn into the frame and both result maps emitted, on one core. Goal: under 5 ms.
// The frames are restored between calls outside the timing; reported: the median and the 90th
// percentile of the wall time a frame.
class BenchFMDFrameRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(pinToOneCore()); }
    void cleanup() { ConfigFlags::reset(); }

    void liveFrame_data()
    {
        QTest::addColumn<bool>("sweep");
        QTest::newRow("scrolling strip, default flags") << false;
        QTest::newRow("sweeping strip, sweep position and release") << true;
    }
    void liveFrame()
    {
        QFETCH(bool, sweep);
        ConfigFlags::set(QStringLiteral("DOPPLER_UPDATE_POSITION"), sweep);
        ConfigFlags::set(QStringLiteral("COMPUTE_DOPPLER_ENVELOPE"), sweep);
        ExamLayout layout;
        layout.width = 1920;
        layout.height = 1080;
        layout.pixelsPerMm = 20;
        layout.regionWidthMm = 15;
        layout.tiltDegrees = 2;
        layout.axisX = 700.31;
        layout.axisY = 330.37;
        layout.dopplerRegion = cv::Rect(560, 680, 800, 300);
        layout.baselineRow = 210;
        layout.dopplerCx = 200;
        layout.dopplerCy = 1;
        layout.sweepGap = sweep ? 12 : 0;
        layout.curve.baselineFrames = 0;
        layout.curve.cuffFrames = 0;
        layout.curve.dilationFrames = 16;
        layout.curve.dilation = 0.02;
        ExamFrames frames(layout);
        QCOMPARE(frames.diameterRegion().width, 300);
        std::vector<cv::Mat> clean;
        for (int i = 0; i < frames.frameCount(); ++i)
            clean.push_back(frames.frame(i));

        OVTFMDVantor plugin;
        const QSizeF area(layout.width, layout.height);
        const auto diameterItem = roiItem(rectOf(frames.diameterRegion()), area);
        const auto dopplerItem = roiItem(rectOf(layout.dopplerRegion), area);
        startExamination(plugin, frames, *diameterItem, *dopplerItem);
        QVariantMap diameter;
        QVariantMap doppler;
        connect(&plugin, &OVTFMDVantor::diameterReady, this, [&](const QVariantMap& map) { diameter = map; });
        connect(&plugin, &OVTFMDVantor::dopplerReady, this, [&](const QVariantMap& map) { doppler = map; });

        const bool shortRun = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT");
        const int warmUp = shortRun ? 4 : 50;
        const int timed = shortRun ? 8 : 600;
        cv::Mat buffer;
        FrameWallTimes wall;
        for (int i = 0; i < warmUp + timed; ++i) {
            const size_t index = size_t(i) % clean.size();
            clean[index].copyTo(buffer);
            const bool counted = i >= warmUp;
            if (counted)
                wall.start();
            plugin.onFrameReceived(buffer, i / frames.fps(), true);
            if (counted)
                wall.stop();
            if (i == warmUp) {
                QVERIFY(std::abs(diameter.value("currDiameter").toDouble() * layout.pixelsPerMm
                                 - frames.diameterPx(int(index))) < 0.5);
                QVERIFY(doppler.value("maxVel").toFloat() != float(ovt::nullValue));
            }
        }
        wall.report("frame road");
    }
};

OVT_TEST_MAIN(BenchFMDFrameRoad)
#include "bench_fmdframeroad.moc"
