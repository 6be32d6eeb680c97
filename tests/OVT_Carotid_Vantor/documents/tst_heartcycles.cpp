/*
 * Feeds hand-made pulse records to the heartcycles functions and checks the times that come back.
 * validCycles turns the records into HeartCycle values for a window; times flattens those for a
 * single comparison, and uncoveredSections takes them to find the stretches of the window without
 * a cycle. The series handed to uncoveredSections holds no samples and matters for its frame rate,
 * 25 fps unless set. Slots ending in _data supply rows, and Qt Test runs the slot of the same name
 * once per row.
 */
#include "ovt_testmain.h"

#include "documents/heartcycles.h"

#include "series/ovtgraphvalues.h"

#include <cmath>

namespace {

// Builds one record in the order validCycles reads: three times in seconds, then the flag. All
// four entries are needed, since a record with the times alone is passed over.
QVariantList pulse(double start, double peak, double end, bool valid = true)
{
    return {start, peak, end, valid};
}

// start, peak, end of each cycle, flattened.
QList<double> times(const QList<HeartCycle>& cycles)
{
    QList<double> flat;
    for (const HeartCycle& cycle : cycles)
        flat << cycle.start << cycle.peak << cycle.end;
    return flat;
}

} // namespace

class TestHeartCycles : public QObject
{
    Q_OBJECT

private slots:
    // The expected start is the end less the duration, held at zero: 25 − 10 = 15, while 4 − 10 =
    // −6 becomes 0.
    void windowIsTheLastMaxDurationSecondsNeverBeforeZero_data()
    {
        QTest::addColumn<double>("endTime");
        QTest::addColumn<double>("maxDuration");
        QTest::addColumn<double>("start");
        QTest::newRow("shorter than the duration") << 4.0 << 10.0 << 0.0;
        QTest::newRow("longer") << 25.0 << 10.0 << 15.0;
        QTest::newRow("exactly the duration") << 10.0 << 10.0 << 0.0;
        QTest::newRow("new document") << 0.0 << 10.0 << 0.0;
    }
    void windowIsTheLastMaxDurationSecondsNeverBeforeZero()
    {
        QFETCH(double, endTime);
        QFETCH(double, maxDuration);
        QFETCH(double, start);
        QCOMPARE(heartcycles::windowStart(endTime, maxDuration), start);
    }

    void validCyclesAreFlaggedAndInsideTheWindow_data()
    {
        QTest::addColumn<QVariantList>("pulses");
        QTest::addColumn<QList<double>>("kept");
        // Window [15, 25] throughout.
        QTest::newRow("inside, valid") << QVariantList{pulse(16, 16.4, 17)} << QList<double>{16, 16.4, 17};
        QTest::newRow("flagged invalid") << QVariantList{pulse(16, 16.4, 17, false)} << QList<double>{};
        // Peak and end lie inside the window; the start at 14.9 alone is enough to drop the cycle.
        QTest::newRow("starts before the window") << QVariantList{pulse(14.9, 15.3, 15.9)} << QList<double>{};
        QTest::newRow("ends after the window") << QVariantList{pulse(24.5, 24.9, 25.1)} << QList<double>{};
        // Both edges belong to the window: a start at exactly 15 and an end at exactly 25 are
        // kept.
        QTest::newRow("on both edges") << QVariantList{pulse(15, 15.4, 16), pulse(24, 24.4, 25)}
                                       << QList<double>{15, 15.4, 16, 24, 24.4, 25};
        // An end equal to the peak marks a cycle without a following foot. It still counts as
        // valid, so code using the result must cope with a cycle whose end is not after its peak.
        QTest::newRow("last, incomplete") << QVariantList{pulse(24, 24.4, 24.4)} << QList<double>{24, 24.4, 24.4};
        QTest::newRow("stored order kept") << QVariantList{pulse(20, 20.4, 21), pulse(16, 16.4, 17)}
                                           << QList<double>{20, 20.4, 21, 16, 16.4, 17};
        // Every ordering comparison with a not-a-number is false, so a check that only rejects a
        // start below 15 would let this record through.
        QTest::newRow("not-a-number start") << QVariantList{pulse(std::nan(""), 16.4, 17)} << QList<double>{};
        QTest::newRow("short record passed over")
            << QVariantList{QVariantList{16.0, 16.4, 17.0}, pulse(18, 18.4, 19)} << QList<double>{18, 18.4, 19};
        QTest::newRow("not a list") << QVariantList{QVariant(3.0), pulse(18, 18.4, 19)}
                                    << QList<double>{18, 18.4, 19};
    }
    void validCyclesAreFlaggedAndInsideTheWindow()
    {
        QFETCH(QVariantList, pulses);
        QFETCH(QList<double>, kept);
        QCOMPARE(times(heartcycles::validCycles(pulses, 15, 25)), kept);
    }

    // The cycles (1, 1.4, 2) and (2, 2.4, 3) in [0, 4] at 25 fps: a gap before the first, up to the frame
    // before its foot (frame 25 − 1 = 24, 0.96 s), and one after the last.
    void uncoveredSectionsEndAtTheFrameBeforeAFoot()
    {
        OVTGraphValues axis;
        const QList<HeartCycle> cycles = heartcycles::validCycles({pulse(1, 1.4, 2), pulse(2, 2.4, 3)}, 0, 4);
        const QList<TimeSection> sections = heartcycles::uncoveredSections(cycles, 0, 4, axis);
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections.at(0).from, 0.0);
        QCOMPARE(sections.at(0).to, 0.96);
        // Only the side that faces a foot steps back a frame; a gap after a cycle starts at that
        // cycle's end itself. The two cycles meet at 2 s, so nothing lies between them.
        QCOMPARE(sections.at(1).from, 3.0);
        QCOMPARE(sections.at(1).to, 4.0);
    }

    void noCycleLeavesTheWholeWindowUncovered()
    {
        OVTGraphValues axis;
        const QList<TimeSection> sections = heartcycles::uncoveredSections({}, 15, 25, axis);
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections.at(0).from, 15.0);
        QCOMPARE(sections.at(0).to, 25.0);
        // A window of no length gives an empty list, not a section from 0 to 0.
        QVERIFY(heartcycles::uncoveredSections({}, 0, 0, axis).isEmpty());
    }

    // At 50 fps the frame before the foot at 2 s is frame 99, 1.98 s; cycles that meet leave no gap.
    void gapsFollowTheSeriesFrameRate()
    {
        OVTGraphValues axis;
        axis.setFps(50);
        // The first two cycles meet at 1 s and the third runs to the window's end, which leaves
        // 1.5 s to the foot at 2 s as the only gap.
        const QList<HeartCycle> cycles =
            heartcycles::validCycles({pulse(0, 0.4, 1), pulse(1, 1.4, 1.5), pulse(2, 2.4, 4)}, 0, 4);
        const QList<TimeSection> sections = heartcycles::uncoveredSections(cycles, 0, 4, axis);
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections.at(0).from, 1.5);
        QCOMPARE(sections.at(0).to, 1.98);
    }
};

OVT_TEST_MAIN(TestHeartCycles)
#include "tst_heartcycles.moc"
