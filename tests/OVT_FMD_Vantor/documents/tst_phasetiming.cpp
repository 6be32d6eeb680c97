/*
 * Checks how PhaseTiming turns the durations of baseline, ischemia and vasodilation into the
 * windows in which an examination is evaluated. Table rows go through timingOf(), which picks one
 * of the two factories, and the results are compared as plain seconds from the start of the
 * recording. Further tests fix the limits at which a recording counts as too short or as having no
 * vasodilation.
 */
#include "ovt_testmain.h"

#include "documents/phasetiming.h"

using ovt::fmd::PhaseTiming;
using ovt::fmd::TimeWindow;

Q_DECLARE_METATYPE(ovt::fmd::TimeWindow)

namespace {

// The vasodilation factory takes no ischemia, so i is dropped here: 60/300/240 then gives a start
// of 60 s and not of 360 s.
PhaseTiming timingOf(bool flowMediated, double b, double i, double v)
{
    return flowMediated ? PhaseTiming::flowMediated(b, i, v) : PhaseTiming::vasodilationOnly(b, v);
}

} // namespace

class TestPhaseTiming : public QObject
{
    Q_OBJECT

private slots:
    // S = B + I (FMD) or B; T = S + V; the FMD maximum is searched over at most 120 s and the recovery
    // is the last 30 s, never before S.
    void windows_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("i");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("total");
        QTest::addColumn<TimeWindow>("maximum");
        QTest::addColumn<TimeWindow>("recovery");
        QTest::newRow("FMD 60/300/240") << true << 60.0 << 300.0 << 240.0 << 360.0 << 600.0
                                        << TimeWindow{360, 480} << TimeWindow{570, 600};
        QTest::newRow("FMD 60/300/300") << true << 60.0 << 300.0 << 300.0 << 360.0 << 660.0
                                        << TimeWindow{360, 480} << TimeWindow{630, 660};
        // S + 120 = 480 s lies past T = 460 s, so the window of the maximum ends at T.
        QTest::newRow("FMD 60/300/100, no cap reached") << true << 60.0 << 300.0 << 100.0 << 360.0 << 460.0
                                                        << TimeWindow{360, 460} << TimeWindow{430, 460};
        // T - 30 = 350 s lies before S = 360 s, so the recovery begins at S and lasts only 20 s.
        QTest::newRow("FMD 60/300/20, recovery from S") << true << 60.0 << 300.0 << 20.0 << 360.0 << 380.0
                                                        << TimeWindow{360, 380} << TimeWindow{360, 380};
        QTest::newRow("vasodilation 60/240, no cap") << false << 60.0 << 0.0 << 240.0 << 60.0 << 300.0
                                                     << TimeWindow{60, 300} << TimeWindow{270, 300};
        QTest::newRow("vasodilation ignores an ischemia") << false << 60.0 << 300.0 << 240.0 << 60.0 << 300.0
                                                          << TimeWindow{60, 300} << TimeWindow{270, 300};
    }
    void windows()
    {
        QFETCH(bool, flowMediated);
        QFETCH(double, b);
        QFETCH(double, i);
        QFETCH(double, v);
        QFETCH(double, start);
        QFETCH(double, total);
        QFETCH(TimeWindow, maximum);
        QFETCH(TimeWindow, recovery);
        const PhaseTiming timing = timingOf(flowMediated, b, i, v);
        QCOMPARE(timing.vasodilationStart(), start);
        QCOMPARE(timing.total(), total);
        QCOMPARE(timing.baselineWindow().from, 0.0);
        QCOMPARE(timing.baselineWindow().to, b);
        QCOMPARE(timing.maximumWindow().from, maximum.from);
        QCOMPARE(timing.maximumWindow().to, maximum.to);
        QCOMPARE(timing.vasodilationWindow().from, start);
        QCOMPARE(timing.vasodilationWindow().to, total);
        QCOMPARE(timing.hasRecovery(), flowMediated);
        // The vasodilation rows carry a recovery window just to fill the column; it is not
        // compared, as hasRecovery() is false for them.
        if (flowMediated) {
            QCOMPARE(timing.recoveryWindow().from, recovery.from);
            QCOMPARE(timing.recoveryWindow().to, recovery.to);
        }
    }

    void shortestTotal_data()
    {
        QTest::addColumn<bool>("flowMediated");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("i");
        QTest::addColumn<double>("v");
        QTest::addColumn<bool>("tooShort");
        QTest::newRow("FMD 9.9 s") << true << 3.0 << 3.0 << 3.9 << true;
        QTest::newRow("FMD 10 s") << true << 3.0 << 3.0 << 4.0 << false;
        QTest::newRow("vasodilation 9.9 s") << false << 5.0 << 0.0 << 4.9 << true;
        QTest::newRow("vasodilation 10 s") << false << 5.0 << 0.0 << 5.0 << false;
        // A NaN total compares false with every limit, so a bare "less than 10" would let it pass;
        // an infinite total is above every limit. Both have to come out as too short.
        QTest::newRow("not a number") << true << qQNaN() << 300.0 << 240.0 << true;
        QTest::newRow("infinite") << true << 60.0 << qInf() << 240.0 << true;
    }
    void shortestTotal()
    {
        QFETCH(bool, flowMediated);
        QFETCH(double, b);
        QFETCH(double, i);
        QFETCH(double, v);
        QFETCH(bool, tooShort);
        QCOMPARE(timingOf(flowMediated, b, i, v).tooShort(), tooShort);
    }

    void noVasodilationIsExactlyZero()
    {
        QVERIFY(PhaseTiming::flowMediated(60, 300, 0).noVasodilation());
        // No tolerance round zero: 0.04 s is less than half a frame at 10 frames per second and
        // still counts as a vasodilation.
        QVERIFY(!PhaseTiming::flowMediated(60, 300, 0.04).noVasodilation());
        QVERIFY(PhaseTiming::vasodilationOnly(60, 0).noVasodilation());
    }
};

OVT_TEST_MAIN(TestPhaseTiming)
#include "tst_phasetiming.moc"
