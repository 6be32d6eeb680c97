/*
 * Checks the phase-duration arithmetic without a view or a player: tables feed triples of seconds
 * to free functions, and the slots compare the returned triples with numbers worked out
 * beforehand. A triple holds baseline, ischemia and vasodilation in that order, and an index from
 * 0 to 2 picks one of them. A slot ending in _data fills the table that QTest hands, row by row,
 * to the slot of the same name without the suffix. The last slots go through FMDPhaseIntervals,
 * which takes and returns variant lists and maps instead.
 */
#include "plugin/phaseintervals.h"

#include <QTest>

using ovt::fmd::intervals::Limits;
using ovt::fmd::intervals::Phases;
namespace intervals = ovt::fmd::intervals;

Q_DECLARE_METATYPE(Phases)

namespace {

// Minima first, then maxima, in the order of the phases. The minima add up to 10 s, the shortest
// video that can meet these limits, and the ischemia is the one phase that may vanish.
const Limits fmdLimits{{5, 0, 5}, {180, 420, 1200}};
const Limits vasodilationLimits{{5, 0, 5}, {300, 0, 1500}};
const Phases fmdDefaults{60, 300, 240};

} // namespace

// The phase-duration rules of the FMD views on their own: fitting into a video, one phase set within
// its limits, a dragged guide and an editor's text.
class TestPhaseIntervals : public QObject
{
    Q_OBJECT

private slots:
    // The expected triples agree with repeated passes: a pass multiplies the phases by the video
    // length over their sum, rounds down and lifts them to their minima. The lifting can push the
    // sum over the length again, which calls for another pass.
    void rescaleFitsTheVideo_data()
    {
        QTest::addColumn<Phases>("values");
        QTest::addColumn<double>("videoLength");
        QTest::addColumn<Phases>("expected");
        QTest::addColumn<bool>("valid");
        QTest::newRow("250 s: one pass of 250/600") << fmdDefaults << 250.0 << Phases{25, 125, 100} << true;
        QTest::newRow("61 s: a second lost to rounding") << fmdDefaults << 61.0 << Phases{6, 30, 24} << true;
        // The first pass gives 3, 15 and 12, and the baseline is lifted to 5, so the sum is 32.
        // The second multiplies by 30/32: 4.7 is lifted to 5 again, 14.06 becomes 14 and 11.25
        // becomes 11, together 30.
        QTest::newRow("30 s: two passes") << fmdDefaults << 30.0 << Phases{5, 14, 11} << true;
        QTest::newRow("10 s: down to the minima") << fmdDefaults << 10.0 << Phases{5, 0, 5} << true;
        QTest::newRow("11 s") << fmdDefaults << 11.0 << Phases{5, 1, 5} << true;
        // The minima need 10 s, so no valid triple exists. The whole length goes to the baseline
        // and valid is false, but the sum still does not exceed the video.
        QTest::newRow("7 s: shorter than the minima") << fmdDefaults << 7.0 << Phases{7, 0, 0} << false;
        QTest::newRow("1000 s: unchanged") << fmdDefaults << 1000.0 << fmdDefaults << true;
        QTest::newRow("fractions rounded down, out of range clamped") << Phases{60.9, 500, 2.5} << 1000.0
                                                                      << Phases{60, 420, 5} << true;
    }
    void rescaleFitsTheVideo()
    {
        QFETCH(Phases, values);
        QFETCH(double, videoLength);
        QFETCH(Phases, expected);
        QFETCH(bool, valid);
        const auto fitted = intervals::rescale(values, fmdLimits, videoLength);
        QCOMPARE(fitted.values, expected);
        QCOMPARE(fitted.valid, valid);
    }

    void rescaleNeverLengthensAPhase()
    {
        // Starts at 10, the sum of the minima, since a shorter video would not be valid. Steps of
        // 7 pass the default sum of 600 between 598 and 605, so both shrinking and leaving alone
        // are covered.
        for (int length = 10; length <= 1200; length += 7) {
            const auto fitted = intervals::rescale(fmdDefaults, fmdLimits, length);
            QVERIFY(fitted.valid);
            QVERIFY2(intervals::sum(fitted.values) <= length, qPrintable(QString::number(length)));
            for (size_t i = 0; i < 3; ++i)
                QVERIFY(fitted.values[i] <= fmdDefaults[i]);
        }
    }

    // A video length of 0 stands for a live image: the limits apply, but there is no total to keep
    // and no rounding. With a video the changed value is rounded down, and it gives way first when
    // the sum is too long.
    void updateValueKeepsLimitsAndVideo_data()
    {
        QTest::addColumn<Phases>("values");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("val");
        QTest::addColumn<double>("videoLength");
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<Phases>("expected");
        QTest::newRow("live: clamped, not rounded") << fmdDefaults << 1 << 500.0 << 0.0 << true
                                                    << Phases{60, 420, 240};
        QTest::newRow("live: fraction kept") << fmdDefaults << 0 << 70.5 << 0.0 << true << Phases{70.5, 300, 240};
        // 60 + 300 + 240 is 200 s too long for 400 s, so the ischemia gets 300 - 200 = 100 and its
        // neighbours stay untouched.
        QTest::newRow("excess taken from the changed phase") << Phases{60, 0, 240} << 1 << 300.0 << 400.0 << true
                                                             << Phases{60, 100, 240};
        QTest::newRow("to the vasodilation mode") << Phases{25, 125, 100} << 1 << 0.0 << 250.0 << false
                                                  << Phases{25, 0, 100};
        QTest::newRow("back to FMD") << Phases{25, 0, 100} << 1 << 125.0 << 250.0 << true << Phases{25, 125, 100};
        QTest::newRow("rounded down with a video") << fmdDefaults << 0 << 70.7 << 1000.0 << true
                                                   << Phases{70, 300, 240};
        // A video shorter than the minima: the vasodilation is lifted to its minimum, the others
        // alone exceed the video, and the changed phase stops at 0 instead of going negative.
        QTest::newRow("short video, mode change") << Phases{7, 0, 0} << 1 << 0.0 << 7.0 << false
                                                  << Phases{7, 0, 0};
        QTest::newRow("short video, back to FMD") << Phases{7, 0, 0} << 1 << 300.0 << 7.0 << true
                                                  << Phases{7, 0, 0};
        QTest::newRow("index out of range") << fmdDefaults << 3 << 10.0 << 600.0 << true << fmdDefaults;
    }
    void updateValueKeepsLimitsAndVideo()
    {
        QFETCH(Phases, values);
        QFETCH(int, index);
        QFETCH(double, val);
        QFETCH(double, videoLength);
        QFETCH(bool, flowMediated);
        QFETCH(Phases, expected);
        const auto updated = intervals::updateValue(values, index, val, flowMediated ? fmdLimits : vasodilationLimits,
                                                    videoLength);
        QCOMPARE(updated.fitted.values, expected);
        for (double entry : updated.fitted.values)
            QVERIFY(entry >= 0);
    }

    void updateValueOnAShortVideoRescales()
    {
        const auto updated = intervals::updateValue({7, 0, 0}, 1, 0, vasodilationLimits, 7);
        QVERIFY(updated.rescaled);
        QVERIFY(!updated.fitted.valid);
    }

    // val is the new duration of the phase, not a place on the timeline: an ischemia set to 400
    // becomes 400 although the baseline takes 60 before it. The phase that follows pays for the
    // change, and a fraction is rounded to the nearest second rather than down.
    void guideExchangesTime_data()
    {
        QTest::addColumn<Phases>("values");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("val");
        QTest::addColumn<double>("videoLength");
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<Phases>("expected");
        QTest::newRow("baseline to 75.4") << fmdDefaults << 0 << 75.4 << 600.0 << true << Phases{75, 285, 240};
        QTest::newRow("baseline to 75.5, halves up") << fmdDefaults << 0 << 75.5 << 600.0 << true
                                                     << Phases{76, 284, 240};
        QTest::newRow("ischemia to 400") << fmdDefaults << 1 << 400.0 << 600.0 << true << Phases{60, 400, 140};
        // The vasodilation has no phase after it to take time from. Since 60 + 300 + 300 exceeds
        // 600 s, it stays at the 240 s that are left.
        QTest::newRow("vasodilation to 300: no time left") << fmdDefaults << 2 << 300.0 << 600.0 << true
                                                           << fmdDefaults;
        QTest::newRow("vasodilation to 200") << fmdDefaults << 2 << 200.0 << 600.0 << true << Phases{60, 300, 200};
        QTest::newRow("vasodilation below its minimum") << fmdDefaults << 2 << 1.0 << 600.0 << true
                                                        << Phases{60, 300, 5};
        // The baseline gives up 80 s, but the ischemia can take only 20 before it meets 420. The
        // other 60 go to no phase, and the sum falls from 820 to 760.
        QTest::newRow("capped follower") << Phases{180, 400, 240} << 0 << 100.0 << 1000.0 << true
                                         << Phases{100, 420, 240};
        QTest::newRow("vasodilation mode: baseline with vasodilation") << Phases{60, 0, 240} << 0 << 100.0
                                                                       << 300.0 << false << Phases{100, 0, 200};
        // The clamp comes before the exchange: 250 becomes 180, so the ischemia loses 120 s, not
        // 190.
        QTest::newRow("baseline above its maximum") << fmdDefaults << 0 << 250.0 << 600.0 << true
                                                    << Phases{180, 180, 240};
        QTest::newRow("live: the vasodilation up to its maximum") << fmdDefaults << 2 << 2000.0 << 0.0 << true
                                                                  << Phases{60, 300, 1200};
        QTest::newRow("vasodilation mode has no ischemia guide") << Phases{60, 0, 240} << 1 << 50.0 << 300.0
                                                                 << false << Phases{60, 0, 240};
    }
    void guideExchangesTime()
    {
        QFETCH(Phases, values);
        QFETCH(int, index);
        QFETCH(double, val);
        QFETCH(double, videoLength);
        QFETCH(bool, flowMediated);
        QFETCH(Phases, expected);
        QCOMPARE(intervals::fromGuide(values, index, val, flowMediated ? fmdLimits : vasodilationLimits,
                                      videoLength, flowMediated),
                 expected);
    }

    // An editor's text is turned into a number and rounded down, but not clamped: 250 stays
    // although the baseline maximum is 180. Empty or unreadable text counts as 0.
    void textsAreRoundedDownWithoutLimits_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QVariantList>("expected");
        QTest::newRow("250 out of range") << QVariant(QStringLiteral("250")) << QVariantList{250.0, 300.0, 240.0};
        QTest::newRow("empty") << QVariant(QString()) << QVariantList{0.0, 300.0, 240.0};
        QTest::newRow("fraction") << QVariant(QStringLiteral("12.9")) << QVariantList{12.0, 300.0, 240.0};
        QTest::newRow("no number") << QVariant(QStringLiteral("abc")) << QVariantList{0.0, 300.0, 240.0};
        QTest::newRow("a number") << QVariant(33.3) << QVariantList{33.0, 300.0, 240.0};
    }
    void textsAreRoundedDownWithoutLimits()
    {
        QFETCH(QVariant, text);
        QFETCH(QVariantList, expected);
        FMDPhaseIntervals rules;
        QCOMPARE(rules.fromText({60, 300, 240}, 0, text), expected);
    }

    // What lies before the position is kept and what lies after it is cut: at 75 s the baseline
    // keeps 60, the ischemia 75 - 60 = 15 and the vasodilation 0. A position past the total adds
    // nothing to the phases.
    void recordingCutAtItsPosition_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<double>("position");
        QTest::addColumn<QVariantList>("expected");
        const QVariantList fmd{60, 300, 240};
        const QVariantList gtn{60, 0, 240};
        QTest::newRow("FMD in the ischemia") << true << fmd << 75.0 << QVariantList{60.0, 15.0, 0.0};
        QTest::newRow("FMD in the baseline") << true << fmd << 30.0 << QVariantList{30.0, 0.0, 0.0};
        QTest::newRow("FMD at the baseline end") << true << fmd << 60.0 << QVariantList{60.0, 0.0, 0.0};
        QTest::newRow("FMD at the cuff release") << true << fmd << 360.0 << QVariantList{60.0, 300.0, 0.0};
        QTest::newRow("FMD in the vasodilation") << true << fmd << 400.0 << QVariantList{60.0, 300.0, 40.0};
        QTest::newRow("FMD at the total") << true << fmd << 600.0 << QVariantList{60.0, 300.0, 240.0};
        QTest::newRow("FMD after the total") << true << fmd << 700.0 << QVariantList{60.0, 300.0, 240.0};
        QTest::newRow("vasodilation in the baseline") << false << gtn << 30.0 << QVariantList{30.0, 0.0, 0.0};
        QTest::newRow("vasodilation in the vasodilation") << false << gtn << 100.0 << QVariantList{60.0, 0.0, 40.0};
        QTest::newRow("vasodilation after the total") << false << gtn << 400.0 << QVariantList{60.0, 0.0, 240.0};
        QTest::newRow("vasodilation ignores a stray ischemia") << false << fmd << 100.0
                                                               << QVariantList{60.0, 0.0, 40.0};
    }
    void recordingCutAtItsPosition()
    {
        QFETCH(bool, flowMediated);
        QFETCH(QVariantList, values);
        QFETCH(double, position);
        QFETCH(QVariantList, expected);
        FMDPhaseIntervals rules;
        QCOMPARE(rules.cutAt(values, position, flowMediated), expected);
    }

    void rescaleTellsEachPass()
    {
        // ignoreMessage has to come before the call, and QTest fails the slot when a registered
        // message does not appear. The two lines thus prove two passes, 600 to 32 and 32 to 30,
        // down to their wording and spacing.
        QTest::ignoreMessage(QtDebugMsg, "Timeline clamped: [5,15,12]    newSum=32   sum=600   videoLength=30");
        QTest::ignoreMessage(QtDebugMsg, "Timeline clamped: [5,14,11]    newSum=30   sum=32   videoLength=30");
        FMDPhaseIntervals rules;
        const QVariantMap fitted = rules.rescale({60, 300, 240}, {5, 0, 5}, {180, 420, 1200}, 30);
        QCOMPARE(fitted.value(QStringLiteral("values")).toList(), (QVariantList{5.0, 14.0, 11.0}));
        QCOMPARE(fitted.value(QStringLiteral("valid")).toBool(), true);
    }
};

QTEST_GUILESS_MAIN(TestPhaseIntervals)
#include "tst_phaseintervals.moc"
