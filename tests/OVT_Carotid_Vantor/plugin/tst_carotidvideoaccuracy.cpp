#include "ovt_testmain.h"

#include "carotidframefixture.h"

#include "archive/ovt_nullvalue.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

using namespace ovt::test;

namespace {

// Keeps the raw diameter of every map, in the order the frames were given.
class DiameterLog : public QObject
{
    Q_OBJECT
public:
    std::vector<double> diameters;
    std::vector<double> times;
public slots:
    void onDiameter(const QVariantMap& results)
    {
        diameters.push_back(results.value(QStringLiteral("unfilteredDiameter")).toDouble());
        times.push_back(results.value(QStringLiteral("timestamp")).toDouble());
    }
};

} // namespace

// A synthetic pulsating carotid, drawn frame by frame with its known walls, fed through the plug-in's
// frame entry as a video player or the live probe would: every frame's diameter within a pixel of
// the truth it was drawn from.
class TestCarotidVideoAccuracy : public QObject
{
    Q_OBJECT

private slots:
    void diametersFollowTheVideosTruth_data()
    {
        QTest::addColumn<double>("calibration");
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("bpm");
        QTest::addColumn<double>("distensionMm");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<bool>("turnRegion");
        QTest::addColumn<double>("noise");
        QTest::addColumn<bool>("fromPlayer");
        QTest::addColumn<bool>("placeAutomatically");
        QTest::newRow("10 px/mm, 25 fps, level, live") << 10.0 << 25.0 << 60.0 << 0.4 << 0.0 << false << 3.0 << false << false;
        QTest::newRow("10 px/mm, 30 fps, level, player") << 10.0 << 30.0 << 75.0 << 0.5 << 0.0 << false << 4.0 << true << false;
        QTest::newRow("20 px/mm, 50 fps, level, player") << 20.0 << 50.0 << 66.0 << 0.45 << 0.0 << false << 3.0 << true << false;
        QTest::newRow("10 px/mm, 25 fps, tilt 5, turned") << 10.0 << 25.0 << 72.0 << 0.5 << 5.0 << true << 3.0 << false << false;
        QTest::newRow("20 px/mm, 30 fps, tilt -6, turned, player") << 20.0 << 30.0 << 84.0 << 0.4 << -6.0 << true << 4.0 << true << false;
        // As the view starts: the region off the vessel's centre and level, placed on the first frame.
        QTest::newRow("10 px/mm, 25 fps, tilt 7, placed") << 10.0 << 25.0 << 70.0 << 0.5 << 7.0 << false << 3.0 << false << true;
        QTest::newRow("20 px/mm, 30 fps, tilt -4, placed, player") << 20.0 << 30.0 << 80.0 << 0.4 << -4.0 << false << 3.0 << true << true;
        QTest::newRow("15 px/mm, 60 fps, tilt 3, player") << 15.0 << 60.0 << 90.0 << 0.6 << 3.0 << false << 3.0 << true << false;
    }

    void diametersFollowTheVideosTruth()
    {
        QFETCH(double, calibration);
        QFETCH(double, fps);
        QFETCH(double, bpm);
        QFETCH(double, distensionMm);
        QFETCH(double, tilt);
        QFETCH(bool, turnRegion);
        QFETCH(double, noise);
        QFETCH(bool, fromPlayer);
        QFETCH(bool, placeAutomatically);

        Vessel vessel;
        vessel.calibration = calibration;
        vessel.tilt = tilt;
        vessel.noise = noise;
        vessel.seed = unsigned(calibration * 100 + fps);
        WallSequence video;
        video.diastole = vessel.scene();
        video.fps = fps;
        video.bpm = bpm;
        video.distension = distensionMm * calibration;
        video.firstFoot = 0.4 * video.period();

        LiveTracking live(vessel, fps);
        if (turnRegion)
            live.region->setRoiRotation(tilt);
        live.plugin.setDiameterRoi(live.region.get());
        if (placeAutomatically) {
            live.region->setRoiPosition(live.region->roiPosition() + QPointF(0, 1.5 * calibration));
            live.plugin.autoSetDiameterROI(live.region.get());
        }
        DiameterLog log;
        connect(&live.plugin, &OVTCarotidVantor::diameterReady, &log, &DiameterLog::onDiameter);

        // Three heart cycles.
        const int frames = int(std::lround(3 * video.period() * fps));
        const auto play = [&] {
            for (int k = 0; k < frames; ++k) {
                SyntheticFrame picture = video.frame(k);
                cv::Mat frame = toMat(picture);
                live.plugin.onFrameReceived(frame, video.timeOf(k), true);
            }
        };
        if (fromPlayer) {
            std::thread player(play);
            player.join();
            QTRY_COMPARE(int(log.diameters.size()), frames);
        } else {
            play();
            QCOMPARE(int(log.diameters.size()), frames);
        }

        // Level walls rest on whole rows, so two half-pixel roundings can add up to a pixel; the
        // plug-in's millimetres are single precision.
        const double tolerance = 1.0 + 1e-4;
        double worst = 0;
        for (int k = 0; k < frames; ++k) {
            QCOMPARE(log.times[size_t(k)], video.timeOf(k));
            QVERIFY2(log.diameters[size_t(k)] != double(float(ovt::nullValue)), qPrintable(QStringLiteral("frame %1").arg(k)));
            const double error = std::abs(log.diameters[size_t(k)] * calibration - video.diameterAt(k));
            worst = std::max(worst, error);
            QVERIFY2(error <= tolerance, qPrintable(QStringLiteral("frame %1: %2 px off").arg(k).arg(error, 0, 'f', 6)));
        }
        qInfo("worst %.3f px over %d frames", worst, frames);
    }
};

OVT_TEST_MAIN(TestCarotidVideoAccuracy)
#include "tst_carotidvideoaccuracy.moc"
