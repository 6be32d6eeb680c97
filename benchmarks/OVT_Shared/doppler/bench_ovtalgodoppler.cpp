#include "ovt_dopplerstrip.h"
#include "ovt_framewalltimes.h"
#include "ovt_testmain.h"

#include "doppler/ovtalgodoppler.h"
#include "settings/configflags.h"

#include <QtTest>

// One traced Doppler frame over the largest region the plug-ins take (1100 x 500) in a full-HD frame:
// envelope, peaks, mean velocities and the result map, with and without the sweep position and
// release, on one core: the median and the 90th percentile of the wall time a frame. Goal: under 1 ms.
class BenchOVTAlgoDoppler : public QObject
{
    Q_OBJECT

private:
    static ovt::test::DopplerStripLayout layout()
    {
        ovt::test::DopplerStripLayout l;
        l.frameWidth = 1920;
        l.frameHeight = 1080;
        l.region = cv::Rect(400, 300, 1100, 500);
        l.baselineRow = 420;
        l.cx = 200;
        l.cy = 2;
        return l;
    }

private slots:
    void initTestCase() { QVERIFY(ovt::test::pinToOneCore()); }
    void cleanup() { ConfigFlags::reset(); }

    void frame_data()
    {
        QTest::addColumn<bool>("sweep");
        QTest::newRow("default flags") << false;
        QTest::newRow("sweep position and release") << true;
    }

    void frame()
    {
        QFETCH(bool, sweep);
        ConfigFlags::set("DOPPLER_UPDATE_POSITION", sweep);
        ConfigFlags::set("COMPUTE_DOPPLER_ENVELOPE", sweep);
        ovt::test::DopplerStrip strip(layout(), ovt::test::DopplerWaveform{150, 25, 72, 0.1});
        cv::Mat frame = sweep ? strip.sweeping(50000, 12) : strip.scrolling(50000);
        const ImageBGRA image{frame.data, frame.cols, frame.rows};
        OVTAlgoDoppler algo;
        algo.initialize();
        const cv::Rect r = layout().region;
        algo.setROI(ROI_int{r.x, r.y, r.width, r.height});
        algo.setCalibration(QPointF(layout().cx, layout().cy));
        algo.zeroLineFind(image);
        QVERIFY(algo.zeroLineValid());
        QVariantMap results;
        const int frames = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT") ? 8 : 2000;
        ovt::test::FrameWallTimes wall;
        for (int i = 0; i < frames; ++i) {
            wall.start();
            algo.computeDoppler(image);
            results = algo.toObject();
            wall.stop();
        }
        QCOMPARE(results.value("pwdContour").toList().size(), r.width);
        wall.report("traced frame");
    }

    // The search runs only while the zero line is not found, once per frame.
    void zeroLineSearch()
    {
        ovt::test::DopplerStrip strip(layout(), ovt::test::DopplerWaveform{150, 25, 72, 0.1});
        cv::Mat frame = strip.scrolling(50000);
        const ImageBGRA image{frame.data, frame.cols, frame.rows};
        OVTAlgoDoppler algo;
        algo.initialize();
        const cv::Rect r = layout().region;
        algo.setROI(ROI_int{r.x, r.y, r.width, r.height});
        QBENCHMARK {
            algo.zeroLineFind(image);
        }
        QCOMPARE(algo.zeroLineY(), float(layout().baselineRow));
    }
};

OVT_TEST_MAIN(BenchOVTAlgoDoppler)
#include "bench_ovtalgodoppler.moc"
