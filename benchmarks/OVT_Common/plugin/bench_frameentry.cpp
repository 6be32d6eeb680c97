#include "ovt_testmain.h"

#include "plugin/ovtplugininterface.h"

#include <QPluginLoader>
#include <QtTest>

#include <opencv2/core.hpp>

// The frame entry of a real plug-in for a full-HD BGRA frame, as the frame sources call it at 25 to
// 60 fps. Goal: under 1 ms per frame.
class BenchFrameEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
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
        QBENCHMARK {
            timestamp += 1.0 / 60;
            m_plugin->onFrameReceived(frame, timestamp, true);
        }
    }

private:
    OVTPluginInterface* m_plugin = nullptr;
};

OVT_TEST_MAIN(BenchFrameEntry)
#include "bench_frameentry.moc"
