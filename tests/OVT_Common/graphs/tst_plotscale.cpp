/*
 * Checks the arithmetic behind plot axes: choosing a step of 1, 2 or 5 times a power of ten,
 * fitting bounds on multiples of it around the data, listing ticks and mapping values to pixels.
 * Tables pin known results, and a sweep over many ranges tests the general rules with the two
 * helpers, which judge a step or bound without repeating how it was chosen. Comparisons allow for
 * rounding, since decimal steps such as 0.1 have no exact binary form.
 */
#include "ovt_testmain.h"

#include "graphs/plotscale.h"

#include <cmath>
#include <limits>

namespace {

// 1, 2 or 5 times a power of ten.
bool isNiceStep(double step)
{
    // The small addition keeps a logarithm that rounds to just under a whole number from dropping
    // a power. For 0.05 the magnitude is 0.01 and the fraction 5.
    const double magnitude = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double fraction = step / magnitude;
    // 10 is accepted too: it is 1 of the next power when the magnitude came out one too low.
    for (double nice : {1.0, 2.0, 5.0, 10.0}) {
        if (std::abs(fraction - nice) < 1e-9)
            return true;
    }
    return false;
}

// Within the rounding of a double of that size.
bool isMultiple(double value, double step)
{
    // The error of the quotient grows with its size, so the tolerance does as well.
    const double k = value / step;
    return std::abs(k - std::round(k)) < 1e-7 * std::max(1.0, std::abs(k));
}

} // namespace

class TestPlotScale : public QObject
{
    Q_OBJECT

private slots:
    // The smallest nice step that covers the span in at most eight parts wins: 40 takes 5, exactly
    // eight parts, while 41 would need 8.2 of them and moves on to 10. A zero or infinite span has
    // no step and gives 0.
    void stepsAreOneTwoOrFive_data()
    {
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("step");
        QTest::newRow("10") << 10.0 << 2.0;
        QTest::newRow("8 exactly") << 8.0 << 1.0;
        QTest::newRow("7") << 7.0 << 1.0;
        QTest::newRow("1") << 1.0 << 0.2;
        // Eight parts of 0.1 are exactly the limit, and rounding must not push the step up to 0.2.
        QTest::newRow("0.8, a decimal step") << 0.8 << 0.1;
        QTest::newRow("40") << 40.0 << 5.0;
        QTest::newRow("41") << 41.0 << 10.0;
        QTest::newRow("1000") << 1000.0 << 200.0;
        QTest::newRow("0.0003") << 0.0003 << 0.00005;
        QTest::newRow("none") << 0.0 << 0.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.0;
    }
    void stepsAreOneTwoOrFive()
    {
        QFETCH(double, span);
        QFETCH(double, step);
        const double found = PlotScale::stepFor(span, 8);
        QVERIFY2(std::abs(found - step) <= 1e-12 * std::max(1.0, step), qPrintable(QString::number(found, 'g', 17)));
    }

    // Bounds on multiples of the step around the data, at most eight steps apart.
    void boundsHoldTheData_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("step");
        // The span of 9.4 needs a step of 2; the bounds then move outwards to the next multiples,
        // 0 and 10.
        QTest::newRow("0.3 to 9.7") << 0.3 << 9.7 << 0.0 << 10.0 << 2.0;
        QTest::newRow("-3.2 to 81.5") << -3.2 << 81.5 << -20.0 << 100.0 << 20.0;
        QTest::newRow("seconds 0 to 2") << 0.0 << 2.0 << 0.0 << 2.0 << 0.5;
        QTest::newRow("pressure 60 to 90") << 60.0 << 90.0 << 60.0 << 90.0 << 5.0;
        QTest::newRow("0 to 1.5") << 0.0 << 1.5 << 0.0 << 1.6 << 0.2;
        // One value: a span of half its size around it; zero: ±0.5.
        QTest::newRow("one value 5") << 5.0 << 5.0 << 2.0 << 8.0 << 1.0;
        // Half of 40 to each side gives -60 .. -20, a span of 40 and so a step of 5.
        QTest::newRow("one value -40") << -40.0 << -40.0 << -60.0 << -20.0 << 5.0;
        QTest::newRow("one value 0") << 0.0 << 0.0 << -0.6 << 0.6 << 0.2;
        // Bounds the wrong way round are what a search for the minimum and maximum leaves when it
        // met no value. They give the default axis 0 .. 1.
        QTest::newRow("no value") << std::numeric_limits<double>::infinity() << -std::numeric_limits<double>::infinity()
                                  << 0.0 << 1.0 << 0.2;
    }
    void boundsHoldTheData()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, step);
        const PlotScale scale = PlotScale::fitting(lo, hi);
        QVERIFY2(std::abs(scale.lower() - lower) < 1e-9 && std::abs(scale.upper() - upper) < 1e-9
                     && std::abs(scale.step() - step) < 1e-12,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(scale.lower()).arg(scale.upper()).arg(scale.step())));
    }

    // Over many ranges: the bounds hold the data, lie on the step, and take at most eight steps.
    void everyRangeKeepsTheRule()
    {
        // Each start meets each span, so tiny spans also occur at large offsets, where rounding is
        // worst.
        const double starts[] = {-1e6, -273.15, -3, -0.01, 0, 0.001, 0.4, 7, 59.5, 1234.5};
        const double spans[] = {1e-4, 0.013, 0.3, 1, 2.5, 9.99, 47, 300, 12345, 1e7};
        for (double lo : starts) {
            for (double span : spans) {
                const double hi = lo + span;
                const PlotScale scale = PlotScale::fitting(lo, hi);
                const QString where = QStringLiteral("%1..%2 -> %3..%4 by %5")
                                          .arg(lo)
                                          .arg(hi)
                                          .arg(scale.lower())
                                          .arg(scale.upper())
                                          .arg(scale.step());
                QVERIFY2(scale.lower() <= lo + 1e-9 * std::abs(lo) && scale.upper() >= hi - 1e-9 * std::abs(hi),
                         qPrintable(where));
                QVERIFY2(isNiceStep(scale.step()), qPrintable(where));
                QVERIFY2(isMultiple(scale.lower(), scale.step()) && isMultiple(scale.upper(), scale.step()),
                         qPrintable(where));
                // Moving the bounds outwards can add steps: 0.5 to 8.4 is only 7.9 wide, but at
                // step 1 its bounds 0 and 9 lie nine apart, so a coarser step is needed.
                QVERIFY2((scale.upper() - scale.lower()) / scale.step() <= 8 + 1e-6, qPrintable(where));
            }
        }
    }

    void ticksRunFromLowerToUpper()
    {
        // A span of 0.6 takes the step 0.1: six steps, seven ticks, with zero at index 3.
        const PlotScale scale = PlotScale::fitting(-0.3, 0.3);
        const QList<double> ticks = scale.ticks();
        QCOMPARE(ticks.size(), 7);
        QCOMPARE(ticks.first(), -0.3);
        QVERIFY(std::abs(ticks.last() - 0.3) < 1e-12);
        // Zero is zero, not a rounding rest.
        QVERIFY(ticks.contains(0.0));
        QCOMPARE(QString::number(ticks.at(3), 'g', 6), QStringLiteral("0"));
        // A scale with step 0 has no ticks to list.
        QVERIFY(PlotScale(0, 1, 0).ticks().isEmpty());
    }

    // The mapping is linear between two given pixels: 1.5 on 0 .. 2 lies three quarters along, at
    // 10 + 300 = 310. The first pixel may be the larger one, which turns the axis round: 0.5 lies
    // at 299 - 74.75 = 224.25.
    void pixelMapsAreInverse()
    {
        const PlotScale scale(0, 2, 0.5);
        QCOMPARE(scale.toPixel(0, 10, 410), 10.0);
        QCOMPARE(scale.toPixel(2, 10, 410), 410.0);
        QCOMPARE(scale.toPixel(1.5, 10, 410), 310.0);
        // Upward y: the lower bound at the bottom pixel.
        QCOMPARE(scale.toPixel(0.5, 299, 0), 224.25);
        QCOMPARE(scale.toValue(310, 10, 410), 1.5);
        QCOMPARE(scale.toValue(scale.toPixel(0.7, 299, 0), 299, 0), 0.7);
    }
};

OVT_TEST_MAIN(TestPlotScale)
#include "tst_plotscale.moc"
