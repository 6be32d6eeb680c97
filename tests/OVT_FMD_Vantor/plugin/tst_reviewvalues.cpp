/*
 * Feeds FMDReviewValues small phase lists and diameters whose results can be worked out by hand.
 * The phase list gives the two times on which the windows and areas rest: T1, the start of the
 * vasodilation, and T2, its end; with {60, 300, 240} they are 360 and 600 s. The helpers build the
 * inputs, a constant series and a map of diameters, and a value that cannot be computed is
 * expected as ovt::nullValue.
 */
#include "plugin/reviewvalues.h"

#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"

#include <QTest>

namespace {

// A series of `frames` frames at 25 per second, each `value`.
void fill(OVTGraphValues& series, int frames, double value)
{
    // The rate turns frame counts into times: 3100 frames last 124 s, past the 120 s that the area
    // test needs.
    series.setFps(25);
    for (int i = 0; i < frames; ++i)
        series.append(value);
}

QVariantMap diameters(double baseline, double maximum, double recovery, double maximumTime)
{
    return {{QStringLiteral("baselineDiameter"), baseline}, {QStringLiteral("maximumDiameter"), maximum},
            {QStringLiteral("recoveryDiameter"), recovery}, {QStringLiteral("maximumTimeDiameter"), maximumTime}};
}

} // namespace

// What the FMD review computes from its reference values, by the documents' rules: the results, the
// windows and the window the time of the maximum stays in.
class TestReviewValues : public QObject
{
    Q_OBJECT

private slots:
    // The time is clamped between T1 and the smaller of T1 + 120 and T2. With 100 s of
    // vasodilation T2 is 460, below 480, so 500 becomes 460. A vasodilation test has no cap of 120
    // s.
    void maximumTimeStaysInItsWindow_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<QVariantList>("phases");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("kept");
        const QVariantList fmd{60, 300, 240};
        const QVariantList gtn{60, 0, 240};
        QTest::newRow("FMD capped at T1 + 120") << true << fmd << 600.0 << 480.0;
        QTest::newRow("FMD not before T1") << true << fmd << 300.0 << 360.0;
        QTest::newRow("FMD short vasodilation ends at T2") << true << QVariantList{60, 300, 100} << 500.0 << 460.0;
        QTest::newRow("GTN not capped") << false << gtn << 290.0 << 290.0;
        QTest::newRow("GTN ends at T2") << false << gtn << 400.0 << 300.0;
        // A vasodilation test has no ischemia, whatever the list says.
        QTest::newRow("GTN ignores an ischemia") << false << QVariantList{60, 50, 240} << 10.0 << 60.0;
        QTest::newRow("null left as it is") << true << fmd << ovt::nullValue << ovt::nullValue;
    }

    void maximumTimeStaysInItsWindow()
    {
        QFETCH(bool, flowMediated);
        QFETCH(QVariantList, phases);
        QFETCH(double, time);
        QFETCH(double, kept);
        QCOMPARE(FMDReviewValues().maximumTimeInWindow(time, phases, flowMediated), kept);
    }

    // The recovery is the last 30 s, 570 to 600. A vasodilation test has no such window, so its
    // key must be missing, not hold an empty list.
    void windowsOfTheValues()
    {
        const QVariantMap fmd = FMDReviewValues().windows({60, 300, 240}, true);
        QCOMPARE(fmd.value(QStringLiteral("baseline")).toList(), (QVariantList{0.0, 60.0}));
        QCOMPARE(fmd.value(QStringLiteral("maximum")).toList(), (QVariantList{360.0, 480.0}));
        QCOMPARE(fmd.value(QStringLiteral("recovery")).toList(), (QVariantList{570.0, 600.0}));
        const QVariantMap gtn = FMDReviewValues().windows({60, 0, 240}, false);
        QCOMPARE(gtn.value(QStringLiteral("maximum")).toList(), (QVariantList{60.0, 300.0}));
        QVERIFY(!gtn.contains(QStringLiteral("recovery")));
    }

    void ratiosFollowTheDiameters()
    {
        FMDReviewValues values;
        QVariantMap r = values.results(true, {60, 300, 240}, diameters(4, 4.2, 4.1, 400), nullptr, nullptr);
        QCOMPARE(r.value(QStringLiteral("fmd")).toDouble(), (4.2 - 4) / 4);
        QCOMPARE(r.value(QStringLiteral("fmdr")).toDouble(), (4.2 - 4.1) / 4.1);
        // A baseline of 0 or a missing value gives the null value; a vasodilation test has fmdr 0.
        r = values.results(true, {60, 300, 240}, diameters(0, 4.2, ovt::nullValue, 400), nullptr, nullptr);
        QCOMPARE(r.value(QStringLiteral("fmd")).toDouble(), ovt::nullValue);
        QCOMPARE(r.value(QStringLiteral("fmdr")).toDouble(), ovt::nullValue);
        r = values.results(false, {60, 0, 240}, diameters(4, 4.2, 4.1, 200), nullptr, nullptr);
        QCOMPARE(r.value(QStringLiteral("fmdr")).toDouble(), 0.0);
        // No series were passed, so there is nothing to integrate and the area is null, while the
        // fmdr above is a plain 0.
        QCOMPARE(r.value(QStringLiteral("areaVasodilationShear")).toDouble(), ovt::nullValue);
    }

    // 60 s of baseline and 60 s of vasodilation put the area between frames 1500 and 3000, both
    // counted, hence 1501. A frame adds its height above the baseline, 100 - 40 = 60, for 1/25 s:
    // 1501 * 60 / 25 = 3602.4. The maximum at 90 s is frame 2250, which gives 751 frames.
    void areasAboveTheBaseline()
    {
        OVTGraphValues shear;
        fill(shear, 3100, 100);
        OVTGraphValues velocity;
        fill(velocity, 3100, 30);
        QVariantMap inputs = diameters(4, 4.2, 4.1, 90);
        inputs.insert(QStringLiteral("baselineShear"), 40);
        inputs.insert(QStringLiteral("maximumShear"), 100);
        inputs.insert(QStringLiteral("baselineVelocity"), 10);
        inputs.insert(QStringLiteral("maximumVelocity"), 30);
        FMDReviewValues values;
        QVariantMap r = values.results(true, {60, 0, 60}, inputs, &shear, &velocity);
        QCOMPARE(r.value(QStringLiteral("areaVasodilationShear")).toDouble(), 1501 * 60 / 25.0);
        QCOMPARE(r.value(QStringLiteral("areaVasodilationToMaxShear")).toDouble(), 751 * 60 / 25.0);
        QCOMPARE(r.value(QStringLiteral("areaVasodilationVelocity")).toDouble(), 1501 * 20 / 25.0);
        // The area to the maximum rests on the maximum diameter, the whole one on the maximum.
        inputs.insert(QStringLiteral("maximumShear"), ovt::nullValue);
        inputs.insert(QStringLiteral("maximumDiameter"), ovt::nullValue);
        r = values.results(true, {60, 0, 60}, inputs, &shear, &velocity);
        QCOMPARE(r.value(QStringLiteral("areaVasodilationShear")).toDouble(), ovt::nullValue);
        QCOMPARE(r.value(QStringLiteral("areaVasodilationToMaxShear")).toDouble(), ovt::nullValue);
        // The velocity kept its own maximum, so the nulls set for shear and diameter must not
        // reach its area.
        QVERIFY(r.value(QStringLiteral("areaVasodilationVelocity")).toDouble() != ovt::nullValue);
        // No vasodilation, no areas.
        r = values.results(true, {60, 0, 0}, inputs, &shear, &velocity);
        QCOMPARE(r.value(QStringLiteral("areaVasodilationVelocity")).toDouble(), ovt::nullValue);
    }
};

QTEST_GUILESS_MAIN(TestReviewValues)

#include "tst_reviewvalues.moc"
