#include "fmdpluginfixture.h"
#include "ovt_testmain.h"

#include "archive/ovt_nullvalue.h"
#include "settings/configflags.h"

#include <QElapsedTimer>

#include <sched.h>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace ovt::test;

namespace {

// The calling thread on one core: the first one it may run on.
bool pinToOneCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return false;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    return false;
}

} // namespace

// The whole road of one live frame through the FMD plug-in at 1920 x 1080: the kept copy, the
// brachial tracker on a 300 px region at 20 px/mm, the Doppler tracer on an 800 x 300 strip, both
// overlays drawn into the frame and both result maps emitted, on one core. Goal: under 5 ms.
// The frames are restored between calls outside the timing; the reported figure is the median.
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
        std::vector<double> ms;
        QElapsedTimer timer;
        for (int i = 0; i < warmUp + timed; ++i) {
            const size_t index = size_t(i) % clean.size();
            clean[index].copyTo(buffer);
            timer.start();
            plugin.onFrameReceived(buffer, i / frames.fps(), true);
            const qint64 ns = timer.nsecsElapsed();
            if (i >= warmUp)
                ms.push_back(ns / 1e6);
            if (i == warmUp) {
                QVERIFY(std::abs(diameter.value("currDiameter").toDouble() * layout.pixelsPerMm
                                 - frames.diameterPx(int(index))) < 0.5);
                QVERIFY(doppler.value("maxVel").toFloat() != float(ovt::nullValue));
            }
        }
        std::sort(ms.begin(), ms.end());
        const double median = ms[ms.size() / 2];
        const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
        const double p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
        qInfo("frame road: median %.3f ms, mean %.3f ms, 95th percentile %.3f ms over %zu frames", median, mean, p95,
              ms.size());
        QTest::setBenchmarkResult(median, QTest::WalltimeMilliseconds);
    }
};

OVT_TEST_MAIN(BenchFMDFrameRoad)
#include "bench_fmdframeroad.moc"
