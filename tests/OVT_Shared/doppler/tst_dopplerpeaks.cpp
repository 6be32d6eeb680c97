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

// A slowly rising background, so that none of its columns is the maximum of a window around it (a
// flat stretch wider than the window would be one, at its first column).
Trace risingTrace(size_t length, float from)
{
    Trace trace(length);
    for (size_t i = 0; i < length; ++i)
        trace[i] = from + 0.01f * float(i);
    return trace;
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
        Trace trace = risingTrace(800, 10.0f);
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
        Trace trace = risingTrace(400, 10.0f);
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
        Trace trace = foot > 0 ? risingTrace(400, 12.0f) : Trace(400, 0.0f);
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

    // A window maximum where the visible spectrum ends is no peak: the strip starting in a decline or
    // on a plateau, ending in an upstroke (the last column, in no window, still higher), and either
    // side of an erased stretch (the sweep's gap). A plateau that such a column starts makes none.
    void noPeaksAtTheSpectrumsEdges_data()
    {
        QTest::addColumn<Trace>("trace");
        QTest::addColumn<QList<int>>("peaks");
        auto withPulse = [](Trace trace) {
            addPulse(trace, 300, 60, 10, 20, 10);
            return trace;
        };
        Trace decline = risingTrace(600, 10.0f);
        for (int i = 0; i <= 30; ++i)
            decline[size_t(i)] = 40.0f - float(i);
        QTest::newRow("starts in a decline") << withPulse(decline) << QList<int>{300};
        Trace plateau = decline;
        plateau[1] = plateau[2] = 40.0f;
        QTest::newRow("starts on a plateau") << withPulse(plateau) << QList<int>{300};
        Trace upstroke = risingTrace(600, 10.0f);
        for (int i = 570; i < 600; ++i)
            upstroke[size_t(i)] = 10.0f + float(i - 570);
        QTest::newRow("ends in an upstroke") << withPulse(upstroke) << QList<int>{300};
        // The last column equal to a top of its window: a second mark of the same top.
        Trace lastColumn = risingTrace(600, 10.0f);
        lastColumn[597] = 40.0f;
        lastColumn[598] = 39.0f;
        lastColumn[599] = 40.0f;
        QTest::newRow("last column at a top") << withPulse(lastColumn) << QList<int>{300, 597};
        Trace before = risingTrace(600, 10.0f);
        for (int i = 370; i < 380; ++i)
            before[size_t(i)] = 20.0f + float(i - 370);
        for (int i = 380; i < 390; ++i)
            before[size_t(i)] = 0;
        QTest::newRow("rising into an erased stretch") << withPulse(before) << QList<int>{300};
        Trace after = risingTrace(600, 10.0f);
        for (int i = 380; i < 390; ++i)
            after[size_t(i)] = 0;
        for (int i = 390; i < 420; ++i)
            after[size_t(i)] = 45.0f - float(i - 390);
        QTest::newRow("falling out of an erased stretch") << withPulse(after) << QList<int>{300};
    }

    void noPeaksAtTheSpectrumsEdges()
    {
        QFETCH(Trace, trace);
        QFETCH(QList<int>, peaks);
        const PeakMarks marks = mark(trace, 100);
        QCOMPARE(peakColumns(marks.positive), peaks);
        Trace mirrored = trace;
        for (float& v : mirrored)
            v = -v;
        QCOMPARE(peakColumns(mark(mirrored, 100).negative), peaks);
    }

    // Away from the edges every window maximum is a peak at the first column of its plateau, also
    // where the plateau becomes the maximum only once a higher column has left the window: the pulse
    // at 200 falls to 45 at 201 and to the flat 30 from 202, which is first its window's maximum
    // (columns 202 ... 322) at 262.
    void plateauLeftByAHigherColumnIsAPeak()
    {
        Trace trace = risingTrace(700, 10.0f);
        for (int i = 202; i < 500; ++i)
            trace[size_t(i)] = 30.0f;
        addPulse(trace, 200, 60, 10, 1, 10);
        const PeakMarks marks = mark(trace, 100);
        QCOMPARE(peakColumns(marks.positive), (QList<int>{200, 262}));
        QCOMPARE(marks.maxVelocity, 45.0f);
    }

    void velocitiesAndMirroring()
    {
        Trace trace = risingTrace(900, 12.0f);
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
