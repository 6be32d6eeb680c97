#include "ovt_testmain.h"

#include "documents/diametermeans.h"

#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"

#include <cmath>

namespace {

constexpr double N = ovt::nullValue;

// Three cycles at 25 fps, each flat between its foot and its peak sample:
//   (0, 0.4, 1):   frames 0-24 at 6.0, the peak frame 10 at 7.0     -> mean (24·6.0 + 7.0)/25 = 6.04
//   (1, 1.4, 2):   frames 25-49 at 6.2, the peak frame 35 at 7.2    -> mean (24·6.2 + 7.2)/25 = 6.24
//   (2, 2.4, 2.4): the last, incomplete: frames 50-59 at 6.6, the peak frame 60 at 7.9
const QList<HeartCycle> cycles = {{0, 0.4, 1}, {1, 1.4, 2}, {2, 2.4, 2.4}};

QList<double> samples()
{
    QList<double> values;
    for (int frame = 0; frame <= 60; ++frame)
        values << (frame < 25 ? 6.0 : frame < 50 ? 6.2 : 6.6);
    values[10] = 7.0;
    values[35] = 7.2;
    values[60] = 7.9;
    return values;
}

void fill(OVTGraphValues& series, const QList<double>& values)
{
    for (double value : values)
        series.append(value);
}

bool near(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-12 * std::abs(expected);
}

} // namespace

class TestDiameterMeans : public QObject
{
    Q_OBJECT

private slots:
    // Ds = (7.0 + 7.2 + 7.9)/3, Dd = (6.0 + 6.2 + 6.6)/3; the incomplete cycle has no mean of its own.
    void meansOverCompleteCyclesAndAtEveryPeakAndFoot()
    {
        OVTGraphValues diameter;
        fill(diameter, samples());
        const DiameterMeans means = diametermeans::compute(diameter, cycles);
        QVERIFY(near(means.mean, (6.04 + 6.24) / 2));
        QVERIFY(near(means.systolic, (7.0 + 7.2 + 7.9) / 3));
        QVERIFY(near(means.diastolic, (6.0 + 6.2 + 6.6) / 3));
        QCOMPARE(means.meanCycles, 2);
        QCOMPARE(means.peakCycles, 3);
    }

    // A missing sample at a cycle's foot or peak leaves the cycle out of Ds and Dd, never summed as a
    // number; its own mean skips the sample, as any gap inside a cycle: frame 0 missing gives
    // (23·6.0 + 7.0)/24 for the first cycle, frame 35 missing 6.2 for the second.
    void cycleWithoutItsFootOrPeakIsLeftOutOfDsAndDd_data()
    {
        QTest::addColumn<int>("missingFrame");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("systolic");
        QTest::addColumn<double>("diastolic");
        QTest::newRow("first foot") << 0 << ((23 * 6.0 + 7.0) / 24 + 6.24) / 2 << (7.2 + 7.9) / 2 << (6.2 + 6.6) / 2;
        QTest::newRow("second peak") << 35 << (6.04 + 6.2) / 2 << (7.0 + 7.9) / 2 << (6.0 + 6.6) / 2;
        QTest::newRow("last peak") << 60 << (6.04 + 6.24) / 2 << (7.0 + 7.2) / 2 << (6.0 + 6.2) / 2;
    }
    void cycleWithoutItsFootOrPeakIsLeftOutOfDsAndDd()
    {
        QFETCH(int, missingFrame);
        QFETCH(double, mean);
        QFETCH(double, systolic);
        QFETCH(double, diastolic);
        QList<double> values = samples();
        values[missingFrame] = N;
        OVTGraphValues diameter;
        fill(diameter, values);
        const DiameterMeans means = diametermeans::compute(diameter, cycles);
        QVERIFY(near(means.mean, mean));
        QVERIFY(near(means.systolic, systolic));
        QVERIFY(near(means.diastolic, diastolic));
        QCOMPARE(means.meanCycles, 2);
        QCOMPARE(means.peakCycles, 2);
    }

    // A gap inside a cycle only thins its mean: frame 5 missing gives (23·6.0 + 7.0)/24 for the first.
    void gapInsideACycleKeepsIt()
    {
        QList<double> values = samples();
        values[5] = N;
        OVTGraphValues diameter;
        fill(diameter, values);
        const DiameterMeans means = diametermeans::compute(diameter, cycles);
        QVERIFY(near(means.mean, ((23 * 6.0 + 7.0) / 24 + 6.24) / 2));
        QCOMPARE(means.peakCycles, 3);
    }

    // Every foot missing still leaves the complete cycles' own samples for the mean diameter.
    void noCycleLeftGivesNullMeans_data()
    {
        QTest::addColumn<QList<HeartCycle>>("chosen");
        QTest::addColumn<bool>("footsMissing");
        QTest::addColumn<double>("mean");
        QTest::newRow("no cycle") << QList<HeartCycle>{} << false << N;
        QTest::newRow("every foot missing")
            << cycles << true << ((23 * 6.0 + 7.0) / 24 + (23 * 6.2 + 7.2) / 24) / 2;
        QTest::newRow("beyond the series") << QList<HeartCycle>{{5, 5.4, 6}} << false << N;
    }
    void noCycleLeftGivesNullMeans()
    {
        QFETCH(QList<HeartCycle>, chosen);
        QFETCH(bool, footsMissing);
        QFETCH(double, mean);
        QList<double> values = samples();
        if (footsMissing)
            values[0] = values[25] = values[50] = N;
        OVTGraphValues diameter;
        fill(diameter, values);
        const DiameterMeans means = diametermeans::compute(diameter, chosen);
        if (mean == N)
            QCOMPARE(means.mean, N);
        else
            QVERIFY(near(means.mean, mean));
        QCOMPARE(means.systolic, N);
        QCOMPARE(means.diastolic, N);
        QCOMPARE(means.peakCycles, 0);
    }

    // A complete cycle with no diameter sample at all has no mean to sum: it is left out, not added
    // as the null value.
    void cycleWithoutAnySampleIsLeftOutOfTheMean()
    {
        QList<double> values = samples();
        for (int frame = 25; frame < 50; ++frame)
            values[frame] = N;
        OVTGraphValues diameter;
        fill(diameter, values);
        const DiameterMeans means = diametermeans::compute(diameter, cycles);
        QVERIFY(near(means.mean, 6.04));
        QCOMPARE(means.meanCycles, 1);
        QVERIFY(near(means.systolic, (7.0 + 7.9) / 2));
    }

    // Only the last, incomplete cycle: no mean diameter, but Ds and Dd from its peak and foot.
    void onlyTheIncompleteCycle()
    {
        OVTGraphValues diameter;
        fill(diameter, samples());
        const DiameterMeans means = diametermeans::compute(diameter, {cycles.last()});
        QCOMPARE(means.mean, N);
        QCOMPARE(means.systolic, 7.9);
        QCOMPARE(means.diastolic, 6.6);
    }

    // A not-a-number at a peak is no diameter either.
    void notANumberAtAPeakIsLeftOut()
    {
        QList<double> values = samples();
        values[10] = std::nan("");
        OVTGraphValues diameter;
        fill(diameter, values);
        const DiameterMeans means = diametermeans::compute(diameter, cycles);
        QVERIFY(near(means.systolic, (7.2 + 7.9) / 2));
        QVERIFY(near(means.mean, 6.24));
    }
};


OVT_TEST_MAIN(TestDiameterMeans)
#include "tst_diametermeans.moc"
