/*
 * Measures how closely the tracker follows rendered artery sequences whose true diameter is known
 * for each frame. A test fills a DiameterCurve, derives a scene and a sequence from it, takes a
 * started tracker, then renders frame by frame and compares result and truth. The tracker reports
 * millimetres, so its results are multiplied by the calibration to compare them in pixels. Frames
 * have to go in sequence order, because the means cover the last 100 of them. One test lets the
 * vessel dilate, the other holds it still and looks for jumps and drift.
 */
#include "algorithms/ovtalgodiameterbar.h"
#include "brachialsequence.h"
#include "ovt_testmain.h"
#include "series/ovtgraphvalues.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>

using ovt::test::BrachialScene;
using ovt::test::BrachialSequence;
using ovt::test::DiameterCurve;

namespace {

constexpr double regionWidthMm = 10;
constexpr double regionMarginMm = 1.0;
// The accuracy asked of the current diameter and of its means, in pixels.
constexpr double tolerancePx = 0.3;

// The caller owns the returned tracker; both tests put it in a unique_ptr at once. The clear comes
// last, so the first frame starts a new search with an empty distance buffer under the final
// calibration and region.
OVTAlgoDiameterBar* startedTracker(const BrachialSequence& sequence)
{
    auto* tracker = new OVTAlgoDiameterBar;
    const cv::Rect r = sequence.region(regionWidthMm, regionMarginMm);
    tracker->setCalibration(float(sequence.scene().pixelsPerMm));
    tracker->setROI(ROI_int{r.x, r.y, r.width, r.height});
    tracker->diameterAlgoClear();
    return tracker;
}

} // namespace

// The brachial tracker on synthetic flow-mediated dilation sequences of known lumen diameter.
class TestBrachialTrackingAccuracy : public QObject
{
    Q_OBJECT
private slots:
    void currentAndMeanDiametersFollowTheDilation_data()
    {
        QTest::addColumn<double>("calibration");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("baselineMm");
        QTest::addColumn<double>("dilation");
        QTest::addColumn<uint>("seed");
        QTest::newRow("10 px/mm level, 5 %") << 10.0 << 0.0 << 3.6 << 0.05 << 11u;
        QTest::newRow("10 px/mm 3 deg, 10 %") << 10.0 << 3.0 << 4.23 << 0.10 << 12u;
        QTest::newRow("10 px/mm -8 deg, 7 %") << 10.0 << -8.0 << 3.87 << 0.07 << 13u;
        QTest::newRow("20 px/mm level, 10 %") << 20.0 << 0.0 << 4.11 << 0.10 << 14u;
        QTest::newRow("20 px/mm 5.5 deg, 5 %") << 20.0 << 5.5 << 3.52 << 0.05 << 15u;
        QTest::newRow("20 px/mm 8 deg, 8 %") << 20.0 << 8.0 << 4.46 << 0.08 << 16u;
    }
    void currentAndMeanDiametersFollowTheDilation()
    {
        QFETCH(double, calibration);
        QFETCH(double, tilt);
        QFETCH(double, baselineMm);
        QFETCH(double, dilation);
        QFETCH(uint, seed);
        DiameterCurve curve;
        curve.baselineMm = baselineMm;
        curve.dilation = dilation;
        // The curve has to be complete here, since both the scene and the sequence are made from
        // it.
        BrachialSequence sequence(BrachialSequence::centredScene(calibration, curve, tilt, regionWidthMm, seed), curve);
        std::unique_ptr<OVTAlgoDiameterBar> tracker(startedTracker(sequence));
        OVTGraphValues series;
        series.setFps(curve.fps);

        // The truth over the same window as the tracker's mean. While the vessel widens, a mean
        // over 100 frames lags behind the current diameter, and comparing it with the current
        // truth would count that lag as an error.
        std::deque<double> recentTruth;
        double worstCurrent = 0;
        double worstMean = 0;
        double worstSeriesMean = 0;
        for (int i = 0; i < sequence.frameCount(); ++i) {
            tracker->computeDiameter(sequence.render(i));
            const double truth = sequence.diameterPx(i);
            recentTruth.push_back(truth);
            // Checked after the push: at 101 values the oldest goes. Until then the mean covers
            // the i + 1 frames so far.
            if (recentTruth.size() > 100)
                recentTruth.pop_front();
            const double truthMean = std::accumulate(recentTruth.begin(), recentTruth.end(), 0.0) / recentTruth.size();

            worstCurrent = std::max(worstCurrent, std::abs(tracker->currDiameter() * calibration - truth));
            worstMean = std::max(worstMean, std::abs(tracker->meanDiameter() * calibration - truthMean));
            // The views' mean: the last 100 frames of the series of current diameters.
            series.append(tracker->currDiameter());
            // The sample has to be in the series first: a time beyond its end gives the null value
            // instead of a mean.
            const double seriesMean = tracker->currentMeanDiameter(&series, series.timeFromFrame(i));
            worstSeriesMean = std::max(worstSeriesMean, std::abs(seriesMean * calibration - truthMean));
        }
        // Printed before the checks, because a failing QVERIFY leaves the function at once.
        qInfo("worst current %.3f px, mean %.3f px, series mean %.3f px", worstCurrent, worstMean, worstSeriesMean);
        QVERIFY(worstCurrent <= tolerancePx);
        QVERIFY(worstMean <= tolerancePx);
        QVERIFY(worstSeriesMean <= tolerancePx);
    }

    void diameterStaysSteadyOverTwoHundredFrames_data()
    {
        QTest::addColumn<double>("calibration");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("nearPhase");
        QTest::addColumn<double>("farPhase");
        QTest::addColumn<uint>("seed");
        // Level interfaces at pairs of sub-pixel phases (the rows past a pixel centre), sixths at
        // 10 px/mm where the phase matters most, quarters at 20; on tilted walls the phase runs along
        // the wall anyway.
        uint seed = 100;
        // Gives 36 + 8 = 44 rows at 10 px/mm and 16 + 8 = 24 at 20, with seeds 100 to 167. A row
        // added in the middle shifts the seeds of those after it.
        for (const auto& [calibration, steps] : {std::pair(10.0, 6), std::pair(20.0, 4)}) {
            for (int nearStep = 0; nearStep < steps; ++nearStep) {
                for (int farStep = 0; farStep < steps; ++farStep) {
                    QTest::addRow("%g px/mm, level, phases %d/%d and %d/%d", calibration, nearStep, steps, farStep, steps)
                        << calibration << 0.0 << double(nearStep) / steps << double(farStep) / steps << seed++;
                }
            }
            for (const double tilt : {4.0, -6.5}) {
                for (int quarter = 0; quarter < 4; ++quarter) {
                    QTest::addRow("%g px/mm, %g deg, phase %d/4", calibration, tilt, quarter)
                        << calibration << tilt << quarter / 4.0 << quarter / 4.0 << seed++;
                }
            }
        }
    }
    void diameterStaysSteadyOverTwoHundredFrames()
    {
        QFETCH(double, calibration);
        QFETCH(double, tilt);
        QFETCH(double, nearPhase);
        QFETCH(double, farPhase);
        QFETCH(uint, seed);
        DiameterCurve curve;
        // 3.8 mm is a whole even number of pixels: on a whole axis row both interfaces are at phase 0.
        curve.baselineMm = 3.8 + (farPhase - nearPhase) / calibration;
        // A constant diameter, so a change in the error comes from the tracker or the noise. The
        // two drift windows below need at least 100 frames to stay apart.
        curve.baselineFrames = 200;
        curve.cuffFrames = 0;
        curve.dilationFrames = 0;
        curve.dilation = 0;
        BrachialScene scene = BrachialSequence::centredScene(calibration, curve, tilt, regionWidthMm, seed);
        // Puts the near wall at nearPhase and the far wall at farPhase. For 1/6 and 5/6 at 10
        // px/mm the diameter is 38.667 px and the axis lies 0.5 past a whole row: 0.5 - 19.333 =
        // -18.833 is 1/6 past row -19, and 0.5 + 19.333 = 19.833 is 5/6 past row 19.
        scene.axisY = std::floor(scene.axisY) + (nearPhase + farPhase) / 2;
        scene.noiseSigma = 3;
        BrachialSequence sequence(scene, curve);
        std::unique_ptr<OVTAlgoDiameterBar> tracker(startedTracker(sequence));

        std::vector<double> errors;
        for (int i = 0; i < sequence.frameCount(); ++i) {
            tracker->computeDiameter(sequence.render(i));
            // Kept signed: errors of +0.2 and -0.2 px both pass the tolerance, yet the jump of 0.4
            // px between them does not.
            errors.push_back(tracker->currDiameter() * calibration - sequence.diameterPx(i));
        }
        double worst = 0;
        double largestStep = 0;
        for (size_t i = 0; i < errors.size(); ++i) {
            worst = std::max(worst, std::abs(errors[i]));
            if (i > 0)
                largestStep = std::max(largestStep, std::abs(errors[i] - errors[i - 1]));
        }
        const auto meanOf = [](auto first, auto last) { return std::accumulate(first, last, 0.0) / double(last - first); };
        // Means over 50 frames damp the noise of single ones, so a slow creep well below 0.3 px
        // still shows. A positive drift means that the measured diameter grows.
        const double drift = meanOf(errors.end() - 50, errors.end()) - meanOf(errors.begin(), errors.begin() + 50);
        qInfo("worst %.3f px, largest step %.3f px, drift %.3f px", worst, largestStep, drift);
        QVERIFY(worst <= tolerancePx);
        // An interface half-way between rows may settle on either neighbour; a lost wall would jump
        // by pixels.
        QVERIFY(largestStep <= tolerancePx);
        QVERIFY(std::abs(drift) <= 0.05);
    }
};

OVT_TEST_MAIN(TestBrachialTrackingAccuracy)
#include "tst_brachialtrackingaccuracy.moc"
