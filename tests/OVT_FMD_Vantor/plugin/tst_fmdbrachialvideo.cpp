/*
 * Plays a whole synthetic examination through the plug-in and holds each reported diameter and
 * running mean against the generator's truth. Frames go in one by one; the handlers of the result
 * signals collect the series, ask for the mean and count the traced Doppler maps, and the loop
 * then compares by frame index. Regions and calibrations must be in place before the first frame.
 */
#include "fmdpluginfixture.h"
#include "ovt_testmain.h"

#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>

using namespace ovt::test;

// A synthetic brachial artery recording through baseline, cuff and dilation, fed frame by frame to
// the plug-in as a player would, Doppler strip and all: the diameters it reports follow the truth.
class TestFMDBrachialVideo : public QObject
{
    Q_OBJECT

private slots:
    void diametersFollowTheTruthOnEveryFrame_data()
    {
        QTest::addColumn<double>("calibration");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("baselineMm");
        QTest::addColumn<uint>("seed");
        QTest::newRow("10 px/mm, level") << 10.0 << 0.0 << 3.9 << 21u;
        QTest::newRow("10 px/mm, tilted 5 deg") << 10.0 << 5.0 << 4.17 << 22u;
        QTest::newRow("20 px/mm, tilted -5 deg") << 20.0 << -5.0 << 3.64 << 23u;
    }
    void diametersFollowTheTruthOnEveryFrame()
    {
        QFETCH(double, calibration);
        QFETCH(double, tilt);
        QFETCH(double, baselineMm);
        QFETCH(uint, seed);
        ExamLayout layout;
        layout.pixelsPerMm = calibration;
        layout.tiltDegrees = tilt;
        layout.seed = seed;
        layout.curve.baselineMm = baselineMm;
        layout.curve.baselineFrames = 100;
        layout.curve.cuffFrames = 100;
        layout.curve.dilationFrames = 500;
        layout.curve.dilation = 0.08;
        ExamFrames frames(layout);
        const cv::Rect region = frames.diameterRegion();
        // The diameter region has to lie inside the picture and above the Doppler strip, or the
        // tracker would see the strip's pixels.
        QVERIFY(region.y > 0 && region.br().y < layout.dopplerRegion.y);

        OVTFMDVantor plugin;
        const auto diameterItem = roiItem(rectOf(region), QSizeF(layout.width, layout.height));
        const auto dopplerItem = roiItem(rectOf(layout.dopplerRegion), QSizeF(layout.width, layout.height));
        startExamination(plugin, frames, *diameterItem, *dopplerItem);

        // What the analysis view does with each map: the series of current diameters and its mean,
        // asked of the plug-in from the handler.
        OVTGraphValues series;
        series.setFps(frames.fps());
        QList<double> means;
        int dopplerMaps = 0;
        connect(&plugin, &OVTFMDVantor::diameterReady, this, [&](const QVariantMap& map) {
            series.append(map.value("currDiameter").toDouble());
            // Asked after the append, so the mean includes the frame just measured.
            means << plugin.currentMeanDiameter(&series, map.value("timestamp").toDouble());
        });
        connect(&plugin, &OVTFMDVantor::dopplerReady, this, [&](const QVariantMap& map) {
            if (map.value("maxVel").toFloat() != float(ovt::nullValue))
                ++dopplerMaps;
        });

        // The true diameters of the last 100 frames at most, the reference for the running mean;
        // early on the mean is taken over the fewer frames there are.
        std::deque<double> recentTruth;
        double worst = 0;
        double worstMean = 0;
        for (int i = 0; i < frames.frameCount(); ++i) {
            cv::Mat frame = frames.frame(i);
            plugin.onFrameReceived(frame, frames.timeOf(i), true);
            // One diameter per frame, delivered before onFrameReceived() returns. The comparisons
            // below pair result and truth by index, and a missing or extra map would shift them
            // all.
            QCOMPARE(series.values().size(), i + 1);
            const double truth = frames.diameterPx(i);
            // The series is in mm and the truth in pixels. The limit of 0.5 px is thus 0.05 mm at
            // 10 px/mm and 0.025 mm at 20 px/mm.
            worst = std::max(worst, std::abs(series.valueAtPosition(i) * calibration - truth));
            recentTruth.push_back(truth);
            if (recentTruth.size() > 100)
                recentTruth.pop_front();
            const double truthMean = std::accumulate(recentTruth.begin(), recentTruth.end(), 0.0) / recentTruth.size();
            worstMean = std::max(worstMean, std::abs(means.last() * calibration - truthMean));
        }
        qInfo("worst diameter %.3f px, worst mean %.3f px", worst, worstMean);
        QVERIFY(worst <= 0.5);
        QVERIFY(worstMean <= 0.5);
        // The Doppler strip was traced on every frame alongside.
        QCOMPARE(dopplerMaps, frames.frameCount());
    }
};

OVT_TEST_MAIN(TestFMDBrachialVideo)
#include "tst_fmdbrachialvideo.moc"
