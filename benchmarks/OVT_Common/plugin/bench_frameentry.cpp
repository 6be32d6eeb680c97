#include "ovt_framewalltimes.h"
#include "ovt_testmain.h"

#include "plugin/ovtplugininterface.h"

#include <QPluginLoader>
#include <QtTest>

#include <opencv2/core.hpp>

// The frame entry of a real plug-in for a full-HD BGRA frame, as the frame sources call it at 25 to
// 60 fps, on one core: the median and the 90th percentile of the wall time a frame. Goal: under 1 ms
// per frame.
class BenchFrameEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(ovt::test::pinToOneCore());
        QPluginLoader loader(QStringLiteral(OVT_TESTPLUGIN_PATH));
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        m_plugin = qobject_cast<OVTPluginInterface*>(loader.instance());
        QVERIFY(m_plugin);
    }

    void fullHdFrame_data()
    {
        QTest::addColumn<bool>("padded");
        QTest::newRow("continuous") << false;
        // A region of a wider source frame: rows are copied one by one.
        QTest::newRow("region of a wider frame") << true;
    }

    void fullHdFrame()
    {
        QFETCH(bool, padded);
        cv::Mat source(1080, padded ? 2048 : 1920, CV_8UC4, cv::Scalar(40, 80, 120, 255));
        const cv::Mat frame = source(cv::Rect(0, 0, 1920, 1080));
        double timestamp = 0;
        // The first frame sizes the kept copy; the measured ones reuse it.
        m_plugin->onFrameReceived(frame, timestamp, true);
        const int frames = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT") ? 8 : 600;
        ovt::test::FrameWallTimes wall;
        for (int i = 0; i < frames; ++i) {
            timestamp += 1.0 / 60;
            wall.start();
            m_plugin->onFrameReceived(frame, timestamp, true);
            wall.stop();
        }
        wall.report("frame entry");
    }

private:
    OVTPluginInterface* m_plugin = nullptr;
};

OVT_TEST_MAIN(BenchFrameEntry)
#include "bench_frameentry.moc"
