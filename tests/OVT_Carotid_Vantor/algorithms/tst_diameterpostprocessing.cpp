#include "ovt_testmain.h"

#include "algorithms/diameterpostprocessing.h"
#include "algorithms/ovtalgodistension.h"
#include "algorithms/ovtalgoimt.h"

#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"
#include "series/timedlist.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double null = ovt::nullValue;
constexpr double pi = 3.141592653589793;

struct Run
{
    OVTGraphValues unfiltered;
    OVTGraphValues filtered;
    TimedList pulses;

    Run(const std::vector<double>& samples, double fps)
    {
        unfiltered.setFps(fps);
        filtered.setFps(fps);
        for (double v : samples)
            unfiltered.append(v);
    }
    bool go() { return DiameterPostProcessing::run(OVTAlgoImt::setLPFilter(filtered.fps()), &unfiltered, &filtered, &pulses); }
    std::vector<double> pulseTimes() const
    {
        std::vector<double> times;
        for (int i = 0; i < pulses.listSize(); ++i)
            times.push_back(pulses.at(i).toDouble());
        return times;
    }
};

// An asymmetric pulse (quick rise, slow fall) of `bpm`, 6 mm at its foot.
std::vector<double> pulseWave(double fps, double bpm, int count, double distension = 0.5)
{
    const double period = 60 / bpm;
    std::vector<double> samples;
    for (int k = 0; k < count; ++k) {
        const double t = std::fmod(k / fps + 0.2, period);
        const double rise = 0.12;
        const double p = t < rise ? 0.5 * (1 - std::cos(pi * t / rise))
                                  : 0.5 * (1 + std::cos(pi * (t - rise) / (period - rise)));
        samples.push_back(6 + distension * p);
    }
    return samples;
}

// The kernel centred on every sample, with the ends held.
std::vector<double> centredFilter(const std::vector<double>& x, const std::vector<double>& c)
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

} // namespace

class TestDiameterPostProcessing : public QObject
{
    Q_OBJECT

private slots:
    // Leading nulls stay null, a missing value between two is interpolated for filtering and stays
    // filled (a run of 1 <= h), trailing nulls come out as the filtered last value.
    void shortGapsAreRepairedAndLeadingNullsKept()
    {
        Run run({null, null, 5, 5, null, 6, 6, 6, 6, 6, null, null}, 25);
        QVERIFY(run.go());
        const QList<double>& y = run.filtered.values();
        QCOMPARE(y.size(), qsizetype(12));
        QCOMPARE(y[0], null);
        QCOMPARE(y[1], null);
        const std::vector<double> c = OVTAlgoImt::setLPFilter(25);
        // Repaired input: 5 5 | 5 5 5.5 6 6 6 6 6 | 6 6, with h = 3 values more on each side.
        const std::vector<double> x{5, 5, 5, 5, 5, 5, 5, 5.5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
        for (int k = 2; k < 12; ++k) {
            double expected = 0;
            for (int i = 0; i < 7; ++i)
                expected += c[size_t(i)] * x[size_t(k + i)];
            QVERIFY2(std::abs(y[k] - expected) < 1e-12, qPrintable(QString::number(k)));
        }
        QCOMPARE(y[11], y[10]);
    }

    // A run longer than h is interpolated for the filter, then its frames are null again, and a pulse
    // whose minimum or maximum falls on one of them goes with its partner.
    void longGapsAreNulledAgainAndTheirPulsesPruned_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("gapLength");
        QTest::newRow("25 fps, 4 missing") << 25.0 << 4;
        QTest::newRow("25 fps, 12 missing") << 25.0 << 12;
        QTest::newRow("50 fps, 5 missing") << 50.0 << 5;
        QTest::newRow("100 fps, 6 missing") << 100.0 << 6;
    }

    void longGapsAreNulledAgainAndTheirPulsesPruned()
    {
        QFETCH(double, fps);
        QFETCH(int, gapLength);
        const std::vector<double> wave = pulseWave(fps, 72, int(10 * fps));
        const std::vector<double> c = OVTAlgoImt::setLPFilter(fps);

        // The first gap position after the second second on which a pulse end of the repaired,
        // centred-filtered signal falls.
        for (int first = int(2 * fps); first < int(4 * fps); ++first) {
            std::vector<double> repaired = wave;
            const double before = wave[size_t(first - 1)];
            const double after = wave[size_t(first + gapLength)];
            for (int m = 1; m <= gapLength; ++m)
                repaired[size_t(first - 1 + m)] = before + m * (after - before) / (gapLength + 1);
            const std::vector<double> y = centredFilter(repaired, c);
            OVTAlgoDistension detector;
            detector.algoDistensioInit(fps);
            std::vector<double> kept;
            int pruned = 0;
            const auto inGap = [&](double t) {
                const int k = int(std::lround(t * fps));
                return k >= first && k < first + gapLength;
            };
            for (size_t k = 0; k < y.size(); ++k) {
                detector.algoDistensionProcess(float(y[k]), double(k) / fps);
                if (!detector.distensibilityAvailable())
                    continue;
                if (inGap(detector.timeLocalMin()) || inGap(detector.timeLocalMax())) {
                    ++pruned;
                    continue;
                }
                kept.push_back(detector.timeLocalMin());
                kept.push_back(detector.timeLocalMax());
            }
            if (pruned == 0)
                continue;

            std::vector<double> holed = wave;
            for (int k = first; k < first + gapLength; ++k)
                holed[size_t(k)] = null;
            Run run(holed, fps);
            QVERIFY(run.go());
            const QList<double>& filtered = run.filtered.values();
            QCOMPARE(filtered.size(), qsizetype(wave.size()));
            for (int k = 0; k < int(filtered.size()); ++k) {
                if (k >= first && k < first + gapLength)
                    QCOMPARE(filtered[k], null);
                else
                    QVERIFY(std::abs(filtered[k] - y[size_t(k)]) < 1e-9);
            }
            QCOMPARE(run.pulseTimes(), kept);
            QVERIFY(kept.size() >= 2 * 8);
            return;
        }
        QFAIL("no gap position touches a pulse");
    }

    // The filtered series is aligned frame for frame with the input: the centred kernel, no delay.
    void filteringIsZeroPhase_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("bpm");
        for (double fps : {25.0, 30.0, 50.0, 60.0, 100.0}) {
            for (double bpm : {60.0, 90.0})
                QTest::newRow(qPrintable(QStringLiteral("%1 fps, %2 bpm").arg(fps).arg(bpm))) << fps << bpm;
        }
    }

    void filteringIsZeroPhase()
    {
        QFETCH(double, fps);
        QFETCH(double, bpm);
        const std::vector<double> wave = pulseWave(fps, bpm, int(8 * fps));
        Run run(wave, fps);
        QVERIFY(run.go());
        const std::vector<double> expected = centredFilter(wave, OVTAlgoImt::setLPFilter(fps));
        const QList<double>& y = run.filtered.values();
        for (size_t k = 0; k < wave.size(); ++k)
            QVERIFY(std::abs(y[qsizetype(k)] - expected[k]) < 1e-9);

        // Each announced minimum is a minimum of the filtered series itself, at its own frame.
        const std::vector<double> pulses = run.pulseTimes();
        QVERIFY(pulses.size() >= 2 * 6);
        for (size_t i = 0; i < pulses.size(); i += 2) {
            const int k = run.filtered.frameFromTime(pulses[i]);
            QVERIFY(k > 0 && k + 1 < int(y.size()));
            QVERIFY(y[k] <= y[k - 1] && y[k] < y[k + 1]);
        }
    }

    void seriesWithoutValues()
    {
        Run none({null, null, null, null, null}, 25);
        QVERIFY(none.go());
        QCOMPARE(none.filtered.values(), QList<double>(5, null));
        QCOMPARE(none.pulses.listSize(), 0);

        Run empty({}, 25);
        empty.filtered.append(3);
        empty.pulses.append(1.0);
        QVERIFY(empty.go());
        QCOMPARE(empty.filtered.values().size(), qsizetype(0));
        QCOMPARE(empty.pulses.listSize(), 0);
    }

    // A value that is not a number is repaired like a missing one instead of spreading over the kernel.
    void notANumberIsRepaired()
    {
        Run run({5, 5, 5, std::numeric_limits<double>::quiet_NaN(), 5, 5, 5}, 25);
        QVERIFY(run.go());
        for (double v : run.filtered.values())
            QVERIFY(std::abs(v - 5) < 1e-9);
    }

    void refusesWhatItCannotFilter()
    {
        Run run({5, 5, 5}, 25);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("needs the unfiltered"));
        QVERIFY(!DiameterPostProcessing::run(OVTAlgoImt::setLPFilter(25), &run.unfiltered, nullptr, &run.pulses));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("odd length"));
        QVERIFY(!DiameterPostProcessing::run({}, &run.unfiltered, &run.filtered, &run.pulses));
    }

    // The tracker's entry uses the kernel of its last setFps.
    void trackerUsesTheKernelOfItsFrameRate()
    {
        OVTAlgoImt tracker;
        tracker.setFps(50);
        const std::vector<double> wave = pulseWave(50, 72, 300);
        Run run(wave, 50);
        tracker.postProcDiameter(&run.unfiltered, &run.filtered, &run.pulses);
        const std::vector<double> expected = centredFilter(wave, OVTAlgoImt::setLPFilter(50));
        for (size_t k = 0; k < wave.size(); ++k)
            QVERIFY(std::abs(run.filtered.values()[qsizetype(k)] - expected[k]) < 1e-9);
        QVERIFY(run.pulses.listSize() >= 8);
    }
};

OVT_TEST_MAIN(TestDiameterPostProcessing)
#include "tst_diameterpostprocessing.moc"
