#include "ovt_testmain.h"

#include "doppler/dopplerpeaks.h"

#include <vector>

using ovt::doppler::PeakFinder;
using ovt::doppler::PeakMarks;
using Trace = std::vector<float>;

namespace {

constexpr int regionX = 7;
constexpr float baselineRow = 100.5f;

// A pulse on a trace: a linear rise from the foot `rise` columns before `peak` to `height`, and a fall
// of `fall` columns back to the level after it.
void addPulse(Trace& trace, int peak, float height, int rise, int fall, float foot)
{
    const float level = trace[size_t(peak + fall + 1)];
    trace[size_t(peak - rise)] = foot;
    for (int i = 1; i <= rise; ++i)
        trace[size_t(peak - rise + i)] = foot + (height - foot) * float(i) / float(rise);
    for (int i = 1; i <= fall; ++i)
        trace[size_t(peak + i)] = height + (level - height) * float(i) / float(fall + 1);
}

QList<int> peakColumns(const std::vector<QPointF>& points)
{
    QList<int> columns;
    for (const QPointF& p : points)
        columns.append(int(p.x()) - regionX);
    return columns;
}

PeakMarks mark(const Trace& trace, double cx, double cy = 1)
{
    PeakFinder finder;
    PeakMarks marks;
    finder.mark(trace, cx, cy, regionX, baselineRow, marks);
    return marks;
}

} // namespace

class TestDopplerPeaks : public QObject
{
    Q_OBJECT

private slots:
    // The window spans trunc(1.2 cx) columns made odd: at 100 px/s 121 columns, 60 on each side.
    void windowSpan_data()
    {
        QTest::addColumn<double>("cx");
        QTest::addColumn<int>("distance");
        QTest::addColumn<QList<int>>("peaks");
        QTest::newRow("100 px/s, 60 apart") << 100.0 << 60 << QList<int>{300};
        QTest::newRow("100 px/s, 61 apart") << 100.0 << 61 << QList<int>{300, 361};
        QTest::newRow("50 px/s, 30 apart") << 50.0 << 30 << QList<int>{300};
        QTest::newRow("50 px/s, 31 apart") << 50.0 << 31 << QList<int>{300, 331};
        QTest::newRow("31 px/s, 18 apart") << 31.0 << 18 << QList<int>{300};
        QTest::newRow("31 px/s, 19 apart") << 31.0 << 19 << QList<int>{300, 319};
    }

    void windowSpan()
    {
        QFETCH(double, cx);
        QFETCH(int, distance);
        QFETCH(QList<int>, peaks);
        Trace trace(800, 10.0f);
        // The first pulse falls at once, so that only its top can shadow the second.
        addPulse(trace, 300, 50, 5, 1, 10);
        addPulse(trace, 300 + distance, 40, 5, 5, 10);
        QCOMPARE(peakColumns(mark(trace, cx).positive), peaks);
    }

    void onlyTheFirstColumnOfAPlateau_data()
    {
        QTest::addColumn<Trace>("top");
        QTest::addColumn<QList<int>>("peaks");
        QTest::newRow("flat top") << Trace{50, 50, 50} << QList<int>{200};
        QTest::newRow("a lower column reopens") << Trace{50, 50, 49, 50, 50} << QList<int>{200, 203};
    }

    void onlyTheFirstColumnOfAPlateau()
    {
        QFETCH(Trace, top);
        QFETCH(QList<int>, peaks);
        Trace trace(400, 10.0f);
        for (int i = 0; i < 10; ++i)
            trace[size_t(190 + i)] = 10.0f + 4.0f * float(i);
        for (size_t i = 0; i < top.size(); ++i)
            trace[200 + i] = top[i];
        QCOMPARE(peakColumns(mark(trace, 100).positive), peaks);
    }

    // At 100 px/s the foot of the upstroke is looked for 5 to 19 columns before the peak.
    void endDiastolicSearch_data()
    {
        QTest::addColumn<int>("rise");
        QTest::addColumn<float>("foot");
        QTest::addColumn<int>("found");
        QTest::newRow("4 columns: too close") << 4 << 10.0f << -1;
        QTest::newRow("5 columns") << 5 << 10.0f << 195;
        QTest::newRow("19 columns") << 19 << 10.0f << 181;
        QTest::newRow("20 columns: too far") << 20 << 10.0f << -1;
        QTest::newRow("flow stops before the upstroke") << 8 << 0.0f << 192;
    }

    void endDiastolicSearch()
    {
        QFETCH(int, rise);
        QFETCH(float, foot);
        QFETCH(int, found);
        Trace trace(400, foot > 0 ? 12.0f : 0.0f);
        addPulse(trace, 200, 50, rise, 20, foot);
        const PeakMarks marks = mark(trace, 100, 2);
        QCOMPARE(peakColumns(marks.positive), QList<int>{200});
        if (found < 0) {
            QVERIFY(marks.endDiastolic.empty());
            QCOMPARE(marks.endDiastolicVelocity, 0.0f);
        } else {
            QCOMPARE(marks.endDiastolic.size(), size_t(1));
            QCOMPARE(marks.endDiastolic.front(), QPointF(regionX + found, baselineRow - foot));
            QCOMPARE(marks.endDiastolicVelocity, foot / 2);
        }
    }

    // A window cut by the trace's ends or by columns without signal makes no peak: the strip starting
    // in a decline, ending in an upstroke, and resuming after an erased stretch.
    void noPeaksAtTruncatedWindows()
    {
        Trace trace(600, 10.0f);
        for (int i = 0; i <= 30; ++i)
            trace[size_t(i)] = 40.0f - float(i);
        addPulse(trace, 300, 60, 10, 20, 10);
        for (int i = 380; i < 390; ++i)
            trace[size_t(i)] = 0;
        for (int i = 390; i < 420; ++i)
            trace[size_t(i)] = 45.0f - float(i - 390);
        for (int i = 570; i < 600; ++i)
            trace[size_t(i)] = 10.0f + float(i - 570);
        const PeakMarks marks = mark(trace, 100);
        QCOMPARE(peakColumns(marks.positive), QList<int>{300});
        QCOMPARE(marks.maxVelocity, 60.0f);
    }

    void velocitiesAndMirroring()
    {
        Trace trace(900, 12.0f);
        addPulse(trace, 200, 60, 10, 30, 8);
        addPulse(trace, 500, 64, 10, 30, 8);
        addPulse(trace, 800, 62, 10, 30, 8);
        const double cy = 2.5;
        const PeakMarks positive = mark(trace, 100, cy);
        QCOMPARE(peakColumns(positive.positive), (QList<int>{200, 500, 800}));
        QCOMPARE(positive.positive.at(1), QPointF(regionX + 500, baselineRow - 64));
        QCOMPARE(positive.maxVelocity, float(62 / cy));
        QCOMPARE(positive.endDiastolicVelocity, float(8 / cy));
        QCOMPARE(positive.minVelocity, 0.0f);
        QVERIFY(positive.negative.empty());

        Trace mirrored = trace;
        for (float& v : mirrored)
            v = -v;
        const PeakMarks negative = mark(mirrored, 100, cy);
        QCOMPARE(peakColumns(negative.negative), (QList<int>{200, 500, 800}));
        QCOMPARE(negative.negative.at(1), QPointF(regionX + 500, baselineRow + 64));
        QCOMPARE(negative.minVelocity, float(-62 / cy));
        QVERIFY(negative.positive.empty());
        QVERIFY(negative.endDiastolic.empty());
        QCOMPARE(negative.maxVelocity, 0.0f);
    }

    // The step runs only when the window is shorter than the trace.
    void traceShorterThanTheWindow_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("peaks");
        QTest::newRow("121 columns at 100 px/s") << 121 << 0;
        QTest::newRow("122 columns") << 122 << 1;
        QTest::newRow("empty") << 0 << 0;
    }

    void traceShorterThanTheWindow()
    {
        QFETCH(int, length);
        QFETCH(int, peaks);
        Trace trace(size_t(length), 10.0f);
        if (length > 0)
            addPulse(trace, 60, 50, 5, 5, 10);
        QCOMPARE(int(mark(trace, 100).positive.size()), peaks);
    }
};

OVT_TEST_MAIN(TestDopplerPeaks)
#include "tst_dopplerpeaks.moc"
