// The live probe road end to end: the probe simulator streams on a loopback port; the Cast kit stand-in
// reads it on its own thread; the bridge, the Clarius probe and the probe manager bring each image to the
// GUI thread, where the live frame processor hands it to an analysis plug-in. The plug-in reads each
// frame's number from the picture. Goal: every frame arrives (none missing) at the simulator's rate,
// for 30 s (3 s in ctest's short mode), with JPEG and with raw images. Reported per frame: the wall
// time of the frame processor's road on the GUI thread (the image handed to the plug-in), as the
// median and the 90th percentile.

#include "ovt_framewalltimes.h"
#include "ovt_testmain.h"

#include "carotidscene.h"
#include "inprocessplugin.h"
#include "simulatorprocess.h"

#include "probe/probemanager.h"
#include "probe/probeprocessor.h"

#include <QElapsedTimer>
#include <QQmlParserStatus>
#include <QSignalSpy>

namespace {

// Counts the frames it is handed by the numbers written into them.
class CountingPlugin : public InProcessPlugin
{
    Q_OBJECT
    Q_INTERFACES(OVTPluginInterface)

public:
    void onFrameReceived(const cv::Mat& img, double, bool) override
    {
        if (img.cols < CarotidScene::width || img.rows < CarotidScene::markRows || img.type() != CV_8UC4)
            return;
        quint32 number = 0;
        const uchar* row = img.ptr<uchar>(CarotidScene::markRows / 2);
        for (int bit = 0; bit < CarotidScene::markBits; ++bit) {
            const int x = bit * CarotidScene::width / CarotidScene::markBits
                          + CarotidScene::width / CarotidScene::markBits / 2;
            const uchar* pixel = row + 4 * x;
            number = (number << 1) | ((pixel[0] + pixel[1] + pixel[2]) / 3 > 127 ? 1u : 0u);
        }
        if (frames > 0 && number > last + 1)
            missing += number - last - 1;
        if (frames > 0 && number <= last)
            ++outOfOrder;
        last = number;
        ++frames;
    }

    qint64 frames = 0;
    qint64 missing = 0;
    qint64 outOfOrder = 0;
    quint32 last = 0;
};

} // namespace

class BenchLiveProbe : public QObject
{
    Q_OBJECT

private slots:
    void liveRoad_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("fps");
        QTest::newRow("JPEG at 25 fps") << "auto" << 25;
        QTest::newRow("raw at 30 fps") << "raw" << 30;
    }

    void liveRoad()
    {
        QFETCH(QString, encoding);
        QFETCH(int, fps);
        const bool shortMode = qEnvironmentVariableIsSet("OVT_BENCHMARK_SHORT");
        const qint64 runMs = shortMode ? 3000 : 30000;

        SimulatorProcess simulator;
        QVERIFY(simulator.start({QStringLiteral("--encoding"), encoding, QStringLiteral("--fps"),
                                 QString::number(fps)}));

        ProbeProcessor processor;
        processor.setFrameRate(fps);
        auto& status = static_cast<QQmlParserStatus&>(processor);
        status.classBegin();
        status.componentComplete();
        CountingPlugin plugin;
        processor.setPlugin(&plugin);

        ProbeManager manager;
        manager.initialize(QStringLiteral("CLARIUS"));
        QSignalSpy connected(&manager, &ProbeManager::connectionStatusChanged);
        ovt::test::FrameWallTimes present;
        bool live = false;
        QElapsedTimer wall;
        // What the live probe view does on each new image.
        connect(&manager, &ProbeManager::imageChanged, this, [&]() {
            if (!live)
                return;
            present.start();
            processor.present(manager.getCurrentImage());
            present.stop();
        });
        manager.connectProbe(QStringLiteral("127.0.0.1"), simulator.portText());
        QVERIFY(connected.wait(10000));
        QVERIFY(connected.first().first().toBool());
        live = true;

        // Real time is what is measured: one run, not QBENCHMARK's repetitions.
        wall.start();
        while (wall.elapsed() < runMs)
            QTest::qWait(50);
        live = false;
        const double seconds = wall.elapsed() / 1000.0;
        const double rate = plugin.frames / seconds;
        qInfo().noquote() << QStringLiteral("%1: %2 frames in %3 s (%4 fps), %5 missing, %6 out of order")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                 .arg(plugin.frames)
                                 .arg(seconds, 0, 'f', 2)
                                 .arg(rate, 0, 'f', 2)
                                 .arg(plugin.missing)
                                 .arg(plugin.outOfOrder);
        present.report("frame processor");
        QVERIFY(plugin.frames > 0);
        QCOMPARE(plugin.missing, 0);
        QCOMPARE(plugin.outOfOrder, 0);
        // The rate is the goal of a full run; a short run on a loaded machine only has to keep going.
        if (!shortMode)
            QVERIFY2(rate >= 0.97 * fps, qPrintable(QString::number(rate)));
    }
};

OVT_TEST_MAIN(BenchLiveProbe)
#include "bench_liveprobe.moc"
