/*
 * Checks the carotid reference curves, the percentile read from them and the arterial age against
 * numbers worked out by hand. Qt Test runs a test once for each row of the function with the same
 * name plus `_data`, and QFETCH finds a column by its name and type, so both must agree. A curve
 * set is indexed by level, from 0 for the 97.5th percentile through 3 for the 50th to 6 for the
 * 2.5th.
 */
#include "ovt_testmain.h"

#include "report/carotidreference.h"

#include <cmath>

using namespace carotidreference;

// Needed before Sex can be a test data column, and has to stand outside any namespace.
Q_DECLARE_METATYPE(carotidreference::Sex)

namespace {

// Tolerance of a single-precision curve value.
constexpr double curveTolerance = 2e-5;

} // namespace

class TestCarotidReference : public QObject
{
    Q_OBJECT

private slots:
    // The straight line through the values at 15 and 85 years, extended on both sides.
    void imtCurvesAreLinesThroughTheirEnds_data()
    {
        QTest::addColumn<Sex>("sex");
        QTest::addColumn<double>("age");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("expected");
        QTest::newRow("men 15, 97.5th") << Sex::Male << 15.0 << 0 << 0.540;
        QTest::newRow("men 15, 50th") << Sex::Male << 15.0 << 3 << 0.401;
        QTest::newRow("men 85, 2.5th") << Sex::Male << 85.0 << 6 << 0.503;
        // 50 lies midway between 15 and 85, so the expected value is the plain mean of both ends,
        // 0.5835.
        QTest::newRow("men 50, 50th") << Sex::Male << 50.0 << 3 << (0.401 + 0.766) / 2;
        QTest::newRow("women 85, 90th") << Sex::Female << 85.0 << 1 << 0.904;
        QTest::newRow("women 15, 10th") << Sex::Female << 15.0 << 5 << 0.311;
        // The line falls 0.348 over 70 years and age 1 is 14 years before its start: 0.396 -
        // 0.0696 = 0.3264.
        QTest::newRow("women 1, 50th, below the table") << Sex::Female << 1.0 << 3 << 0.396 - 0.348 * 14 / 70;
        // 84 years past the start at 15 is 1.2 times the span: 0.351 + 0.3708 = 0.7218.
        QTest::newRow("women 99, 25th, above the table") << Sex::Female << 99.0 << 4 << 0.351 + 0.309 * 84 / 70;
        // Neither sex: the mean of both at every level.
        QTest::newRow("no sex 15, 97.5th") << Sex::Unknown << 15.0 << 0 << (0.540 + 0.527) / 2;
        QTest::newRow("no sex 85, 2.5th") << Sex::Unknown << 85.0 << 6 << (0.503 + 0.500) / 2;
        // Each sex is first taken at 50 years, 0.6525 and 0.6345, and then averaged to 0.6435.
        QTest::newRow("no sex 50, 75th") << Sex::Unknown << 50.0 << 2 << ((0.449 + 0.856) / 2 + (0.441 + 0.828) / 2) / 2;
    }
    void imtCurvesAreLinesThroughTheirEnds()
    {
        QFETCH(Sex, sex);
        QFETCH(double, age);
        QFETCH(int, level);
        QFETCH(double, expected);
        const double value = imtCurves(sex, age)[level];
        // Nine significant digits tell any two single-precision values apart, so the message shows
        // exactly what was returned.
        QVERIFY2(std::abs(value - expected) < curveTolerance, qPrintable(QString::number(value, 'g', 9)));
    }

    // mean + z × SD at 40 years (x = 4), worked out by hand from the models:
    // men mean 70.85 / 2 - 12.85 = 22.575, SD 154.3 / 40 + 2.51 = 6.3675;
    // women mean 4.958 + (1.399 + 218.2 ln 4) / 16 = 23.951027, SD 21.55 / 2 - 3.664 = 7.111.
    void distensibilityCurvesAtEveryZ_data()
    {
        QTest::addColumn<Sex>("sex");
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("expected");
        const double menMean = 22.575, menSd = 6.3675;
        const double womenMean = 23.9510268, womenSd = 7.111;
        // Runs in the order of the levels, highest curve first, and needs one entry for each of
        // the levelCount levels. For men at level 0: 22.575 + 1.96 × 6.3675 = 35.0553.
        const double z[] = {1.96, 1.28, 0.67, 0, -0.67, -1.28, -1.96};
        for (int level = 0; level < levelCount; ++level) {
            const QByteArray suffix = " z " + QByteArray::number(z[level]);
            const double men = menMean + z[level] * menSd;
            const double women = womenMean + z[level] * womenSd;
            QTest::newRow("men" + suffix) << Sex::Male << level << men;
            QTest::newRow("women" + suffix) << Sex::Female << level << women;
            QTest::newRow("no sex" + suffix) << Sex::Unknown << level << (men + women) / 2;
        }
    }
    void distensibilityCurvesAtEveryZ()
    {
        QFETCH(Sex, sex);
        QFETCH(int, level);
        QFETCH(double, expected);
        const double value = distensibilityCurves(sex, 40)[level];
        // These values are in the tens, where single-precision steps are coarser (about 4e-6 near
        // 35), so the bound is wider than curveTolerance.
        QVERIFY2(std::abs(value - expected) < 1e-4, qPrintable(QString::number(value, 'g', 9)));
    }

    // Uses ages at which the root or the logarithm comes out round, to check the models away from
    // 40 years.
    void distensibilityModelsAtOtherAges()
    {
        // 62.5 years: x = 6.25, √x = 2.5.
        QVERIFY(std::abs(distensibilityCurves(Sex::Male, 62.5)[3] - (70.85 / 2.5 - 12.85)) < 1e-4);
        // The mean divides by √x but the SD by the age in years: 15.49 - 1.96 × 4.9788 = 5.7316.
        QVERIFY(std::abs(distensibilityCurves(Sex::Male, 62.5)[6] - (70.85 / 2.5 - 12.85 - 1.96 * (154.3 / 62.5 + 2.51)))
                < 1e-4);
        // 10 years: x = 1, ln x = 0.
        QVERIFY(std::abs(distensibilityCurves(Sex::Female, 10)[0] - (4.958 + 1.399 + 1.96 * (21.55 - 3.664))) < 1e-4);
    }

    void percentileAgainstTheCurves_data()
    {
        QTest::addColumn<Sex>("sex");
        QTest::addColumn<int>("age");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // On a curve: its level exactly, single-precision value against single-precision curve.
        QTest::newRow("man of 15 on the 50th") << Sex::Male << 15 << double(0.401f) << 50.0;
        // A value on an outermost curve still gets that curve's level; the 98 and 2 further down
        // are for values beyond the curves.
        QTest::newRow("man of 15 on the 97.5th") << Sex::Male << 15 << double(0.540f) << 97.5;
        QTest::newRow("man of 15 on the 2.5th") << Sex::Male << 15 << double(0.263f) << 2.5;
        QTest::newRow("woman of 85 on the 10th") << Sex::Female << 85 << double(0.585f) << 10.0;
        // Linear between two curves: halfway between the 50th (0.401) and the 75th (0.449).
        QTest::newRow("man of 15 halfway 50th to 75th") << Sex::Male << 15 << 0.425 << 62.5;
        // A quarter of the way from 0.351 to 0.396 is 0.36225, and a quarter of the way from 25 to
        // 50 is 31.25.
        QTest::newRow("woman of 15 a quarter 25th to 50th") << Sex::Female << 15 << 0.36225 << 31.25;
        QTest::newRow("below the 2.5th") << Sex::Male << 15 << 0.2 << 2.0;
        QTest::newRow("above the 97.5th") << Sex::Male << 15 << 0.7 << 98.0;
        // Zero counts as an ordinary value below the lowest curve and gives 2, whereas NaN gives
        // 0.
        QTest::newRow("no value at all") << Sex::Male << 40 << 0.0 << 2.0;
        QTest::newRow("not a number") << Sex::Male << 40 << double(NAN) << 0.0;
    }
    void percentileAgainstTheCurves()
    {
        QFETCH(Sex, sex);
        QFETCH(int, age);
        QFETCH(double, value);
        QFETCH(double, expected);
        const double p = percentile(value, imtCurves(sex, age));
        QVERIFY2(std::abs(p - expected) < 1e-3, qPrintable(QString::number(p, 'g', 9)));
    }

    // Age 0 would put a zero under the models' fractions; the expected percentile is then 0, not
    // the 2 of a value below the curves.
    void distensibilityPercentile()
    {
        // A man of 40 exactly on his 90th curve (z = 1.28), and halfway between the 25th and 50th.
        const Curves curves = distensibilityCurves(Sex::Male, 40);
        QCOMPARE(percentile(curves[1], curves), 90.0);
        // The cast makes the sum double, so the midpoint is not rounded to single precision first.
        QVERIFY(std::abs(percentile((double(curves[3]) + curves[4]) / 2, curves) - 37.5) < 1e-3);
        // 80 is far above the highest curve for this man, about 35.06.
        QCOMPARE(percentile(80, curves), 98.0);
        // An age the models cannot take.
        QCOMPARE(percentile(20, distensibilityCurves(Sex::Male, 0)), 0.0);
    }

    void arterialAgeByTheFiftiethCurve_data()
    {
        QTest::addColumn<Sex>("sex");
        QTest::addColumn<double>("cImt");
        QTest::addColumn<int>("expected");
        // (401 - 323.5) / 5.201 = 14.90: rounds to 15.
        QTest::newRow("man 0.401") << Sex::Male << double(0.401f) << 15;
        // The formula works in thousandths of a millimetre: (600 - 323.5) / 5.201 = 53.16.
        QTest::newRow("man 0.6") << Sex::Male << 0.6 << 53;             // 53.16
        QTest::newRow("woman 0.6") << Sex::Female << 0.6 << 56;         // 55.98
        QTest::newRow("no sex 0.6") << Sex::Unknown << 0.6 << 55;       // (53.16 + 55.98) / 2 = 54.57
        // A negative age is passed on as it is, not raised to 0, so 0 in the NaN row is a separate
        // answer.
        QTest::newRow("man 0 mm") << Sex::Male << 0.0 << -62;           // -62.20
        QTest::newRow("man 0.8") << Sex::Male << 0.8 << 92;             // 91.62
        QTest::newRow("not a number") << Sex::Male << double(NAN) << 0;
    }
    void arterialAgeByTheFiftiethCurve()
    {
        QFETCH(Sex, sex);
        QFETCH(double, cImt);
        QFETCH(int, expected);
        QCOMPARE(arterialAge(sex, cImt), expected);
    }
};

// The test class is declared in a .cpp, so its moc output has to be included here, after the
// class.
OVT_TEST_MAIN(TestCarotidReference)
#include "tst_carotidreference.moc"
