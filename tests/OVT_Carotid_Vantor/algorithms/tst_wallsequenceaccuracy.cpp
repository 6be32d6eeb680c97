#include "ovt_testmain.h"

#include "syntheticwall.h"
#include "trackersetup.h"

#include "algorithms/diameterlowpass.h"
#include "algorithms/ovtalgoimt.h"

#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <cmath>
#include <numeric>
#include <vector>

using namespace ovt::test;

namespace {

double absoluteSum(const std::vector<double>& c)
{
    return std::accumulate(c.begin(), c.end(), 0.0, [](double s, double v) { return s + std::abs(v); });
}

// The kernel centred on every sample, ends held: the zero-phase truth.
std::vector<double> centred(const std::vector<double>& x, const std::vector<double>& c)
{
    const int half = int(c.size() - 1) / 2;
    const int n = int(x.size());
    std::vector<double> y;
    for (int t = 0; t < n; ++t) {
        double sum = 0;
        for (int i = 0; i < int(c.size()); ++i)
            sum += c[size_t(i)] * x[size_t(std::clamp(t - half + i, 0, n - 1))];
        y.push_back(sum);
    }
    return y;
}

struct Announcement
{
    int frame;
    double timeMin;
    double localMin;
    double timeMax;
    double localMax;
};

} // namespace

// Whole pulsating sequences through the tracker, against the truth the pictures were drawn from.
class TestWallSequenceAccuracy : public QObject
{
    Q_OBJECT

private slots:
    void sequenceIsTrackedToItsTruth_data()
    {
        QTest::addColumn<double>("calibration");
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("bpm");
        QTest::addColumn<double>("distensionMm");
        QTest::addColumn<double>("upstroke");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<bool>("rotateRegion");
        QTest::addColumn<double>("noise");
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("10 px/mm, 25 fps, 60 bpm") << 10.0 << 25.0 << 60.0 << 0.3 << 0.10 << 0.0 << false << 3.0 << 11u;
        QTest::newRow("10 px/mm, 50 fps, 90 bpm") << 10.0 << 50.0 << 90.0 << 0.6 << 0.15 << 0.0 << false << 4.0 << 12u;
        QTest::newRow("20 px/mm, 25 fps, 75 bpm") << 20.0 << 25.0 << 75.0 << 0.45 << 0.12 << 0.0 << false << 3.0 << 13u;
        QTest::newRow("20 px/mm, 50 fps, 66 bpm") << 20.0 << 50.0 << 66.0 << 0.5 << 0.13 << 0.0 << false << 5.0 << 14u;
        QTest::newRow("10 px/mm, 25 fps, tilt 3, turned region") << 10.0 << 25.0 << 72.0 << 0.5 << 0.12 << 3.0 << true << 3.0 << 15u;
        QTest::newRow("10 px/mm, 50 fps, tilt 8, turned region") << 10.0 << 50.0 << 84.0 << 0.4 << 0.11 << 8.0 << true << 3.0 << 16u;
        QTest::newRow("20 px/mm, 25 fps, tilt 5, turned region") << 20.0 << 25.0 << 90.0 << 0.6 << 0.15 << 5.0 << true << 4.0 << 17u;
        QTest::newRow("20 px/mm, 50 fps, tilt -6") << 20.0 << 50.0 << 60.0 << 0.3 << 0.10 << -6.0 << false << 3.0 << 18u;
        QTest::newRow("10 px/mm, 25 fps, tilt -4, turned region") << 10.0 << 25.0 << 80.0 << 0.55 << 0.14 << -4.0 << true << 5.0 << 19u;
        QTest::newRow("20 px/mm, 50 fps, tilt 7") << 20.0 << 50.0 << 70.0 << 0.35 << 0.10 << 7.0 << false << 3.0 << 20u;
        QTest::newRow("10 px/mm, 50 fps, tilt 6, turned region") << 10.0 << 50.0 << 64.0 << 0.45 << 0.12 << 6.0 << true << 4.0 << 21u;
        QTest::newRow("20 px/mm, 25 fps, tilt -8, turned region") << 20.0 << 25.0 << 78.0 << 0.4 << 0.13 << -8.0 << true << 3.0 << 22u;
        QTest::newRow("10 px/mm, 25 fps, tilt 5") << 10.0 << 25.0 << 68.0 << 0.35 << 0.11 << 5.0 << false << 3.0 << 23u;
        QTest::newRow("20 px/mm, 50 fps, tilt -3, turned region") << 20.0 << 50.0 << 86.0 << 0.5 << 0.14 << -3.0 << true << 4.0 << 24u;
        QTest::newRow("10 px/mm, 50 fps, tilt -7") << 10.0 << 50.0 << 62.0 << 0.6 << 0.10 << -7.0 << false << 3.0 << 25u;
        QTest::newRow("20 px/mm, 25 fps, tilt 4, turned region") << 20.0 << 25.0 << 88.0 << 0.3 << 0.15 << 4.0 << true << 5.0 << 26u;
    }

    void sequenceIsTrackedToItsTruth()
    {
        QFETCH(double, calibration);
        QFETCH(double, fps);
        QFETCH(double, bpm);
        QFETCH(double, distensionMm);
        QFETCH(double, upstroke);
        QFETCH(double, tilt);
        QFETCH(bool, rotateRegion);
        QFETCH(double, noise);
        QFETCH(unsigned, seed);

        Vessel vessel;
        vessel.calibration = calibration;
        vessel.tilt = tilt;
        vessel.noise = noise;
        vessel.seed = seed;
        WallSequence sequence;
        sequence.diastole = vessel.scene();
        sequence.fps = fps;
        sequence.bpm = bpm;
        sequence.upstroke = upstroke;
        sequence.distension = distensionMm * calibration;
        // The run starts on the fall of a cycle, as a recording does.
        sequence.firstFoot = 0.4 * sequence.period();

        OVTAlgoImt tracker;
        tracker.setInvalid();
        tracker.setFps(-1);
        tracker.setImtThreshold(50);
        tracker.imtAlgoClear();
        tracker.setFps(fps);
        tracker.internalParReset();
        QVERIFY(tracker.setCalibration(float(calibration)));
        const auto item = regionItem(QPointF(320, 240), vessel.regionSize(), rotateRegion ? tilt : 0);
        QVERIFY(tracker.setROI(item.get()));

        const std::vector<double> kernel = tracker.lpCoefficients();
        const int half = int(kernel.size() - 1) / 2;
        const int centre = int(tracker.distension().windowLength() / 2);
        // Four cycles; the run ends half a cycle after the last one is announced.
        const int cycles = 4;
        const int frames = int(std::lround((sequence.footTime(cycles - 1) + sequence.period() / 2) * fps)) + half + centre;
        // The foot is flat to well under a pixel for a fifth of the cycle before it.
        const int footSpread = int(0.2 * sequence.period() * fps);
        const auto nearFoot = [&](int frame, int cycle) {
            const int foot = int(std::lround(sequence.footTime(cycle) * fps));
            return frame >= foot - footSpread && frame <= foot + 1;
        };
        // Level walls rest on whole rows: two half-pixel roundings (the edge operator rounds a wall that
        // lies within a few thousandths of a half pixel either way). Walls that cross the rows of a region
        // turned to them spread over those rows and the line fits average the rounding away; the column
        // step of an unturned region can alias with the tilt (step * tan(tilt) near a whole pixel), which
        // leaves the level walls' rounding. The tracker's millimetres are single precision.
        const double rawTolerance = tilt == 0 || !rotateRegion ? 1.01 : 0.3 + 1e-3;
        const double filteredTolerance = rawTolerance * absoluteSum(kernel);

        std::vector<double> truth;
        std::vector<double> published;
        OVTGraphValues unfiltered;
        unfiltered.setFps(fps);
        DiameterLowPass truthFilter;
        truthFilter.setKernel(kernel, fps);
        std::vector<double> filteredTruth;
        std::vector<Announcement> announcements;
        double worstRaw = 0;
        double worstImt = 0;
        double worstAngle = 0;
        for (int k = 0; k < frames; ++k) {
            SyntheticFrame frame = sequence.frame(k);
            const double t = sequence.timeOf(k);
            QVERIFY(tracker.computeImtDiameter(frame.view(), t));
            const double d = sequence.diameterAt(k);
            truth.push_back(d / calibration);
            filteredTruth.push_back(truthFilter.step(float(d / calibration), t));
            published.push_back(tracker.diameter());

            QVERIFY2(ovt::isValid(tracker.unfilteredDiameter()), qPrintable(QString::number(k)));
            unfiltered.append(tracker.unfilteredDiameter());
            const double rawError = std::abs(tracker.unfilteredDiameter() * calibration - d);
            worstRaw = std::max(worstRaw, rawError);
            QVERIFY2(rawError <= rawTolerance, qPrintable(QStringLiteral("frame %1: %2 px").arg(k).arg(rawError)));

            QVERIFY2(ovt::isValid(tracker.imt()), qPrintable(QString::number(k)));
            const double imtError = std::abs(tracker.imt() * calibration - vessel.imtPx());
            worstImt = std::max(worstImt, imtError);
            QVERIFY2(imtError <= 1.01, qPrintable(QStringLiteral("frame %1: IMT %2 px off").arg(k).arg(imtError)));

            const double angleError = std::abs(tracker.angle() - tilt);
            worstAngle = std::max(worstAngle, angleError);
            QVERIFY2(angleError <= 0.3, qPrintable(QStringLiteral("frame %1: angle %2").arg(k).arg(tracker.angle())));

            QVERIFY(std::abs(tracker.diameter() - filteredTruth.back()) <= filteredTolerance / calibration);
            if (tracker.distensibilityAvailable())
                announcements.push_back({k, tracker.timeLocalMin(), tracker.localMin(), tracker.timeLocalMax(),
                                         tracker.localMax()});
        }
        qInfo("worst raw %.3f px, IMT %.3f px, angle %.3f deg", worstRaw, worstImt, worstAngle);

        QCOMPARE(announcements.size(), size_t(cycles));
        for (size_t i = 0; i < announcements.size(); ++i) {
            const Announcement& a = announcements[i];
            const int minFrame = a.frame - centre;
            // Announced c frames after the minimum, which is the published value of its frame.
            QCOMPARE(a.timeMin, sequence.timeOf(minFrame));
            QCOMPARE(a.localMin, published[size_t(minFrame)]);
            const int maxFrame = int(std::lround(a.timeMax * fps));
            QVERIFY(maxFrame > minFrame && maxFrame <= a.frame);
            QCOMPARE(a.localMax, *std::max_element(published.begin() + minFrame + 1, published.begin() + a.frame + 1));
            // The minimum is the cycle's foot, h frames late.
            QVERIFY2(nearFoot(minFrame - half, int(i)), qPrintable(QStringLiteral("minimum at %1").arg(minFrame)));
            // Distension: the filter's answer to the true pulse, within 1 px.
            const double expected = filteredTruth[size_t(maxFrame)] - filteredTruth[size_t(minFrame)];
            QVERIFY2(std::abs((a.localMax - a.localMin) - expected) <= 1 / calibration,
                     qPrintable(QStringLiteral("distension %1 mm, expected %2 mm").arg(a.localMax - a.localMin).arg(expected)));
        }

        // Off line the filtered series lies on the centred filtering of the truth: no delay.
        OVTGraphValues filtered;
        filtered.setFps(fps);
        TimedList pulses;
        tracker.postProcDiameter(&unfiltered, &filtered, &pulses);
        const std::vector<double> zeroPhase = centred(truth, kernel);
        for (int k = 0; k < frames; ++k)
            QVERIFY2(std::abs(filtered.values()[k] - zeroPhase[size_t(k)]) <= filteredTolerance / calibration,
                     qPrintable(QString::number(k)));
        QCOMPARE(pulses.listSize(), 2 * cycles);
        for (int i = 0; i < pulses.listSize(); i += 2) {
            const int minFrame = filtered.frameFromTime(pulses.at(i).toDouble());
            QVERIFY2(nearFoot(minFrame, i / 2), qPrintable(QStringLiteral("minimum at %1").arg(minFrame)));
        }
    }
};

OVT_TEST_MAIN(TestWallSequenceAccuracy)
#include "tst_wallsequenceaccuracy.moc"
