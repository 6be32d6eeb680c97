/*
 * Measures what the diameter tracker needs for one frame of an artery it already follows. A
 * synthetic sequence is rendered to memory first, and its region and calibration are handed to the
 * tracker. An untimed pass over the frames then settles the tracker and checks its diameter
 * against the scene, and only after that does the timed loop go round the same frames.
 */
#include "algorithms/ovtalgodiameterbar.h"
#include "brachialsequence.h"
#include "ovt_testmain.h"

#include <memory>

using ovt::test::BrachialScene;
using ovt::test::BrachialSequence;
using ovt::test::DiameterCurve;

// One tracked frame (no wall search): the per-frame cost of the live analysis. Goals: under 1 ms
// at 20 px/mm, under 5 ms at 100 px/mm.
class BenchOVTAlgoDiameterBar : public QObject
{
    Q_OBJECT
private slots:
    void trackedFrame_data()
    {
        QTest::addColumn<double>("calibration");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("lumenMm");
        QTest::addColumn<double>("regionWidthMm");
        QTest::addColumn<double>("marginMm");
        QTest::newRow("20 px/mm, 640x480") << 20.0 << 640 << 480 << 4.0 << 10.0 << 1.0;
        // The largest region, 400 x 400 px.
        QTest::newRow("100 px/mm, 1920x1080") << 100.0 << 1920 << 1080 << 3.0 << 4.0 << 0.4;
    }
    void trackedFrame()
    {
        QFETCH(double, calibration);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, lumenMm);
        QFETCH(double, regionWidthMm);
        QFETCH(double, marginMm);
        DiameterCurve curve;
        curve.baselineMm = lumenMm;
        // Without baseline and cuff frames the sequence is left with its dilation phase.
        curve.baselineFrames = 0;
        curve.cuffFrames = 0;
        curve.dilationFrames = 8;
        curve.dilation = 0.01;
        BrachialScene scene = BrachialSequence::centredScene(calibration, curve, 2, regionWidthMm, 3);
        scene.width = width;
        scene.height = height;
        // The fractions keep the axis off whole pixels: 640 x 480 gives 320.31 and 240.37.
        scene.axisX = width / 2.0 + 0.31;
        scene.axisY = height / 2.0 + 0.37;
        BrachialSequence sequence(scene, curve);
        std::vector<cv::Mat> frames;
        for (int i = 0; i < curve.frameCount(); ++i) {
            sequence.render(i);
            // The clone gives each entry its own pixels, independent of the next render.
            frames.push_back(sequence.frame().clone());
        }
        const cv::Rect r = sequence.region(regionWidthMm, marginMm);
        QVERIFY(r.width <= 400 && r.height <= 400);

        OVTAlgoDiameterBar tracker;
        tracker.setCalibration(float(calibration));
        tracker.setROI(ROI_int{r.x, r.y, r.width, r.height});
        tracker.diameterAlgoClear();
        // Wraps the index, so with 8 frames index 9 gives frame 1. The view only borrows the
        // pixels, so frames must outlive it.
        auto view = [&](size_t i) {
            cv::Mat& f = frames[i % frames.size()];
            return ImageBGRA{f.data, f.cols, f.rows};
        };
        for (size_t i = 0; i < frames.size(); ++i)
            tracker.computeDiameter(view(i));
        // Millimetres times px/mm gives pixels; half a pixel is 0.025 mm at 20 px/mm and 0.005 mm
        // at 100.
        QVERIFY(std::abs(tracker.currDiameter() * calibration - sequence.diameterPx(int(frames.size()) - 1)) < 0.5);

        size_t next = 0;
        QBENCHMARK {
            tracker.computeDiameter(view(next++));
        }
        QVERIFY(tracker.currDiameter() != float(ovt::nullValue));
    }
};

OVT_TEST_MAIN(BenchOVTAlgoDiameterBar)
#include "bench_ovtalgodiameterbar.moc"
