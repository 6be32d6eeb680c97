#include "ovt_testmain.h"

#include "syntheticwall.h"
#include "trackersetup.h"

#include "algorithms/ovtalgoimt.h"

#include <QtTest>

#include <vector>

using namespace ovt::test;

// One tracked frame of a video (both wall searches, line fits, diameter, filter and pulse detector) as
// the plug-in runs it on every frame. Goals on one core: under 1 ms at 640 x 480, under 2 ms at
// 1920 x 1080 with a 400 x 400 region.
class BenchOVTAlgoImt : public QObject
{
    Q_OBJECT

private slots:
    void trackedFrame_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("calibration");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<QPointF>("region");
        QTest::newRow("640x480, 10 px/mm, 250x120") << 640 << 480 << 10.0 << 0.0 << QPointF(250, 120);
        QTest::newRow("640x480, 20 px/mm, 250x240") << 640 << 480 << 20.0 << 0.0 << QPointF(250, 240);
        QTest::newRow("640x480, 20 px/mm, 250x240, turned 6") << 640 << 480 << 20.0 << 6.0 << QPointF(250, 240);
        QTest::newRow("1920x1080, 20 px/mm, 400x400") << 1920 << 1080 << 20.0 << 0.0 << QPointF(400, 400);
        QTest::newRow("1920x1080, 20 px/mm, 400x400, turned 6") << 1920 << 1080 << 20.0 << 6.0 << QPointF(400, 400);
        QTest::newRow("1920x1080, 40 px/mm, 400x400") << 1920 << 1080 << 40.0 << 0.0 << QPointF(400, 400);
    }

    void trackedFrame()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, calibration);
        QFETCH(double, tilt);
        QFETCH(QPointF, region);
        Vessel vessel;
        vessel.width = width;
        vessel.height = height;
        vessel.centreRow = height / 2;
        vessel.calibration = calibration;
        // A 3.5 mm vessel at 40 px/mm, so that both walls fit the 400 px region.
        vessel.diameterMm = calibration > 30 ? 3.5 : 7;
        vessel.tilt = tilt;
        WallSequence sequence;
        sequence.diastole = vessel.scene();
        sequence.fps = 25;
        sequence.distension = 0.5 * calibration;
        // A few frames of a cycle, so that the walls move from frame to frame.
        std::vector<SyntheticFrame> frames;
        for (int k = 0; k < 8; ++k)
            frames.push_back(sequence.frame(3 * k));

        OVTAlgoImt tracker;
        tracker.setFps(25);
        tracker.setImtThreshold(50);
        tracker.imtAlgoClear();
        QVERIFY(tracker.setCalibration(float(calibration)));
        const auto item = regionItem(QPointF(width / 2, height / 2), region, tilt, QSizeF(width, height));
        QVERIFY(tracker.setROI(item.get()));
        QVERIFY(tracker.computeImtDiameter(frames[0].view(), 0));
        QVERIFY(tracker.unfilteredDiameter() > 0 && tracker.unfilteredDiameter() < 10);

        int k = 1;
        QBENCHMARK {
            tracker.computeImtDiameter(frames[size_t(k % 8)].view(), k / 25.0);
            ++k;
        }
    }
};

OVT_TEST_MAIN(BenchOVTAlgoImt)
#include "bench_ovtalgoimt.moc"
