/*
 * Checks a frame-indexed series of doubles, in which one special value marks gaps, against
 * expected values, signal counts and stream bytes worked out by hand. Test slots build their own
 * series, so they share no state and can run alone or in another order. Table-driven slots take
 * their rows from the slot of the same name ending in _data. Signal spies are usually attached
 * after the series is filled, so that their counts cover the step under test and not the filling.
 * The recurring subjects are how seconds become frames, when the running minimum and maximum (the
 * envelope) are recounted, and what a refused call leaves behind.
 */
#include "ovt_testmain.h"
#include "archive/ovt_nullvalue.h"
#include "series/ovtgraphvalues.h"

#include <QDataStream>
#include <QRandomGenerator>
#include <QSignalSpy>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

using Values = QList<double>;

namespace {

// The null marker is an ordinary finite number, so QCOMPARE can match it directly. It is also
// larger than the usual sample, which is why it has to be kept out of minimum and maximum.
constexpr double N = ovt::nullValue;
// The two limits start crossed, the minimum above the maximum, so the first valid sample replaces
// both. Finding them still in this state means that no valid value has been counted.
constexpr double initialMin = std::numeric_limits<double>::max();
// Negated max() is needed here: numeric_limits<double>::min() is the smallest positive normal
// number, not the lowest one.
constexpr double initialMax = -std::numeric_limits<double>::max();

// Goes through append, so the envelope, the updated signal and the first-value signal behave as in
// normal use. A spy attached before this call counts one updated per value.
void fill(OVTGraphValues& series, const Values& values, double fps = 25)
{
    // Set before the values, so a spy on fpsChanged has to be attached after the fill if it is to
    // ignore this change.
    series.setFps(fps);
    for (const double v : values)
        series.append(v);
}

// Exact extremes of the valid values, the way a full rescan finds them.
void scan(const Values& values, double& lo, double& hi)
{
    // With no valid value in the list the results stay crossed, which is the same state an empty
    // series reports.
    lo = initialMin;
    hi = initialMax;
    for (const double v : values) {
        if (ovt::isValid(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
}

} // namespace

// Qt Test runs the private slots as tests and finds the _data partner by name, so the two slots of
// a pair must be renamed together. Each row gives one run of the test, with a new series built
// inside it.
class TestOVTGraphValues : public QObject
{
    Q_OBJECT
private slots:
    void frameFromTime_data()
    {
        // The column types must match both the values streamed into a row and the type named in
        // QFETCH. That is why the rows write 25.0 for a double and 1 for an int.
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("secs");
        QTest::addColumn<int>("frame");
        // 0.02 * 25 is 0.5, which goes to frame 1; the next row mirrors it, so halves move away
        // from zero on both sides.
        QTest::newRow("half rounds up") << 25.0 << 0.02 << 1;
        QTest::newRow("negative half rounds down") << 25.0 << -0.02 << -1;
        QTest::newRow("not truncated") << 25.0 << 0.03 << 1;
        QTest::newRow("one and a half") << 25.0 << 0.06 << 2;
        // 0.58 * 25 is 14.4999... in double precision but 14.5 in single precision.
        QTest::newRow("single precision") << 25.0 << 0.58 << 15;
        // Another half: 2.26 * 25 is nominally 56.5 and must land on 57.
        QTest::newRow("single precision 2") << 25.0 << 2.26 << 57;
        QTest::newRow("exact") << 25.0 << 2.0 << 50;
        QTest::newRow("60 fps") << 60.0 << 600.0 << 36000;
        QTest::newRow("fps 0") << 0.0 << 12.5 << 0;
        // Not a number has no nearest frame, so 0 is the agreed answer.
        QTest::newRow("nan") << 25.0 << std::nan("") << 0;
        // Converting a double outside the int range is undefined in C++, so the result has to be
        // clamped before the cast. This row and the next two cover both ends and infinity.
        QTest::newRow("huge") << 25.0 << 1e30 << INT_MAX;
        QTest::newRow("huge negative") << 25.0 << -1e30 << INT_MIN;
        QTest::newRow("infinite") << 25.0 << HUGE_VAL << INT_MAX;
        // The product itself still fits an int, but neighbouring floats are 128 apart just below
        // 2147483648. In single precision 2147483600 becomes 2147483648, one past INT_MAX, so the
        // range check must come after the rounding to float.
        QTest::newRow("rounds past the int range") << 1.0 << 2147483600.0 << INT_MAX;
        // Infinity times 0 is not a number, so this takes the same way out as the nan row.
        QTest::newRow("infinite fps at 0") << HUGE_VAL << 0.0 << 0;
    }

    void frameFromTime()
    {
        QFETCH(double, fps);
        QFETCH(double, secs);
        QFETCH(int, frame);
        OVTGraphValues series;
        series.setFps(fps);
        QCOMPARE(series.frameFromTime(secs), frame);
    }

    void readsAndLengths()
    {
        OVTGraphValues series;
        // A new series starts at 25 fps, and later tests rely on this default when they pass
        // seconds.
        QCOMPARE(series.fps(), 25.0);
        QCOMPARE(series.length(), 0.0);
        // An empty series has no last frame; the result is 0 and not -1 / 25.
        QCOMPARE(series.actual_length(), 0.0);
        fill(series, {1, 2, 3, 4});
        QCOMPARE(series.length(), 4 / 25.0);
        QCOMPARE(series.property("length").toDouble(), 4 / 25.0);
        QCOMPARE(series.datasize(), 4.0);
        // This is the time of the last frame, 3 / 25, while length counts the frames themselves, 4
        // / 25.
        QCOMPARE(series.actual_length(), 3 / 25.0);
        QCOMPARE(series.timeFromFrame(5), 0.2);
        // The lookup rounds to the nearest frame: 0.02 s is frame 1, which holds 2. The same
        // distance below zero gives frame -1 and so the null value.
        QCOMPARE(series.valueAt(0.02), 2.0);
        QCOMPARE(series.valueAt(-0.02), N);
        QCOMPARE(series.valueAt(0.16), N); // frame 4 == size
        QCOMPARE(series.valueAtPosition(3), 4.0);
        QCOMPARE(series.valueAtPosition(-1), N);
        QCOMPARE(series.valueAtPosition(4), N);
        QCOMPARE(OVTGraphValues::nullValue(), 3.4028234663852886e38);
        QVERIFY(!OVTGraphValues::isValid(N));
        // Validity means "is not the null marker" and nothing more, so a NaN sample counts as
        // valid.
        QVERIFY(OVTGraphValues::isValid(std::nan("")));
    }

    void appendAndFirstValue()
    {
        OVTGraphValues series;
        QSignalSpy updated(&series, &OVTGraphValues::updated);
        QSignalSpy first(&series, &OVTGraphValues::firstValueInserted);
        QSignalSpy minChanged(&series, &OVTGraphValues::minChanged);

        // A null still takes up a frame and emits updated, but it leaves the envelope crossed and
        // does not count as the first value.
        series.append(N);
        QCOMPARE(series.datasize(), 1.0);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(series.min(), initialMin);
        QCOMPARE(series.max(), initialMax);
        QCOMPARE(series.getFirstValidValue(), N);
        QCOMPARE(first.count(), 0);

        series.append(4);
        series.append(2);
        series.append(9);
        QCOMPARE(first.count(), 1);
        QCOMPARE(first.at(0).at(0).toDouble(), 4.0);
        QCOMPARE(series.min(), 2.0);
        QCOMPARE(series.max(), 9.0);
        QCOMPARE(series.getFirstValidValue(), 4.0);
        QCOMPARE(minChanged.count(), 0); // internal updates are announced by updated only
        QCOMPARE(updated.count(), 4);

        // The envelope still says values were seen: no second announcement.
        QVERIFY(series.deleteInterval(0, 10));
        series.append(5);
        QCOMPARE(first.count(), 1);

        // Clearing resets the envelope but keeps the frame rate. With the envelope crossed again,
        // the next valid value is announced as a first one, which brings the count to 2.
        series.clear();
        QCOMPARE(series.min(), initialMin);
        QCOMPARE(series.fps(), 25.0);
        series.append(7);
        QCOMPARE(first.count(), 2);
    }

    void insertPadsBeyondTheEnd()
    {
        OVTGraphValues series;
        fill(series, {1, 2, 3, 4});
        QSignalSpy updated(&series, &OVTGraphValues::updated);
        // An int as second argument is a frame number, a double is a time in seconds. Frame 10 in
        // a series of 4 needs nulls at frames 4 to 9 before the value can be stored.
        series.insert(7, 10);
        QCOMPARE(series.values().size(), 11);
        for (int i = 4; i < 10; ++i)
            QCOMPARE(series.valueAtPosition(i), N);
        QCOMPARE(series.valueAtPosition(10), 7.0);
        QCOMPARE(series.max(), 7.0);
        QCOMPARE(updated.count(), 2); // the padding, then the value

        series.insert(8, 11); // at the size: an append
        QCOMPARE(series.values().size(), 12);

        series.insert(5.0, 0.58); // seconds go through the frame rule
        // 0.58 s at 25 fps is frame 15, so frames 12 to 14 are padded first and the size becomes
        // 16.
        QCOMPARE(series.valueAtPosition(15), 5.0);
        QCOMPARE(series.values().size(), 16);
    }

    void insertIntoEmptyAnnouncesFirstValue()
    {
        OVTGraphValues series;
        QSignalSpy first(&series, &OVTGraphValues::firstValueInserted);
        // The two padding nulls must not use up the announcement: it comes once, for the 3.
        series.insert(3, 2);
        QCOMPARE(first.count(), 1);
        QCOMPARE(series.min(), 3.0);
        QCOMPARE(series.max(), 3.0);
    }

    void negativeSizesAreRefused()
    {
        OVTGraphValues series;
        fill(series, {1, 2});
        QSignalSpy updated(&series, &OVTGraphValues::updated);
        // The catcher must exist before the refused calls, since each of the three is expected to
        // log exactly one message.
        ovt::test::MessageCatcher catcher;
        series.insert(5, -1);
        series.resize(-3);
        // The return value is the change in size, so a refused trim reports 0.
        QCOMPARE(series.trimToEnd(-1), 0);
        QCOMPARE(series.values(), (Values{1, 2}));
        QCOMPARE(updated.count(), 0);
        QCOMPARE(catcher.messages().size(), 3);
    }

    void overwrite_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("frame");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        // Overwriting 9 leaves 3, 2, 5, 1. The new maximum 5 can't be derived from the old
        // envelope and the new value, so the remaining samples have to be looked at again.
        QTest::newRow("max lowered") << Values{3, 9, 5, 1} << 1 << 2.0 << 1.0 << 5.0;
        QTest::newRow("min raised") << Values{3, 9, 5, 1} << 3 << 4.0 << 3.0 << 9.0;
        QTest::newRow("max nulled") << Values{3, 9, 5, 1} << 1 << N << 1.0 << 5.0;
        // Here the replaced 5 is neither extreme, so widening the envelope with 12 is enough.
        QTest::newRow("middle above max") << Values{3, 9, 5, 1} << 2 << 12.0 << 1.0 << 12.0;
        QTest::newRow("middle below min") << Values{3, 9, 5, 1} << 0 << -2.0 << -2.0 << 9.0;
        QTest::newRow("middle nulled") << Values{3, 9, 5, 1} << 2 << N << 1.0 << 9.0;
        QTest::newRow("null filled") << Values{3, N, 5} << 1 << 8.0 << 3.0 << 8.0;
        // With the last valid value gone the envelope returns to its crossed start, as if nothing
        // had been counted.
        QTest::newRow("only value nulled") << Values{4} << 0 << N << initialMin << initialMax;
        // A second 9 remains at frame 1, so losing one copy of the maximum must not lower it.
        QTest::newRow("tie with max") << Values{9, 9, 1} << 0 << 2.0 << 1.0 << 9.0;
    }

    void overwrite()
    {
        QFETCH(Values, values);
        QFETCH(int, frame);
        QFETCH(double, value);
        QFETCH(double, min);
        QFETCH(double, max);
        OVTGraphValues series;
        fill(series, values);
        QSignalSpy updated(&series, &OVTGraphValues::updated);
        // Inserting at a frame that already exists replaces the sample and does not shift the
        // later ones, hence a single updated signal.
        series.insert(value, frame);
        QCOMPARE(series.min(), min);
        QCOMPARE(series.max(), max);
        QCOMPARE(updated.count(), 1);
    }

    void overwritingAnExtremeForgetsDeletedValues()
    {
        // Deletes leave the envelope alone; the next full recount drops what was deleted.
        OVTGraphValues series;
        fill(series, {20, 1, 20, 5}, 1);
        // At 1 fps seconds and frame numbers coincide. The closed interval empties frames 0 and 1,
        // leaving null, null, 20, 5, while the deleted 1 still stands as the minimum.
        QVERIFY(series.deleteInterval(0, 1));
        QCOMPARE(series.min(), 1.0);
        QCOMPARE(series.max(), 20.0);
        series.insert(3, 3); // 5 is neither extreme: 3 is folded in, nothing recounted
        QCOMPARE(series.min(), 1.0);
        series.insert(6, 2); // the maximum is overwritten: recount over 6, 3
        QCOMPARE(series.min(), 3.0);
        QCOMPARE(series.max(), 6.0);
    }

    // A recount after an edit of any kind sees the values as they are after it.
    void recountsSeeEveryEdit()
    {
        OVTGraphValues series;
        fill(series, {1, 9, 3, 4, 5}, 1);
        // Frames 1 and 2 become null, giving 1, null, null, 4, 5. A recount that used values
        // remembered from before the delete would still find the 9.
        QVERIFY(series.deleteIntervalOpenRight(1, 3));
        series.insert(3, 0); // the minimum overwritten: 9 is gone
        QCOMPARE(series.min(), 3.0);
        QCOMPARE(series.max(), 5.0);
        QVERIFY(series.restoreIntervalOpenRight(1, 3));
        series.insert(6, 4); // 5 is the maximum: the restored 9 is back
        QCOMPARE(series.min(), 3.0);
        QCOMPARE(series.max(), 9.0);

        OVTGraphValues copy;
        copy.copyFrom(&series);
        // The copy replaces its own 9 and recounts over 3, 0, 3, 4, 6. The source must still
        // report 9, so whatever supports the recount can't be shared between the two once one of
        // them is written.
        copy.insert(0, 1);
        QCOMPARE(copy.max(), 6.0);
        QCOMPARE(series.max(), 9.0);

        OVTGraphValues part;
        // The arguments are the end and the duration, not start and end: a window of 2 s that ends
        // at 4 s.
        part.copyFromInterval(&series, 4, 2); // frames 2, 3: 3, 4
        part.insert(1, 1);
        QCOMPARE(part.min(), 1.0);
        QCOMPARE(part.max(), 3.0);

        OVTGraphValues padded;
        fill(padded, {N, N, 8, 2, N});
        padded.removeInvalidValuesFromTheBeggining();
        padded.removeInvalidValuesFromTheEnd();
        // After the cut at the front frame 1 is the former frame 3, which held the minimum 2. The
        // recount therefore sees 8 and 5; stale positions would give another result.
        padded.insert(5, 1);
        QCOMPARE(padded.min(), 5.0);
        QCOMPARE(padded.max(), 8.0);
    }

    // Many overwrites of the current extreme across several blocks of samples, checked against a
    // full rescan after each step.
    void extremesFollowLongEdits()
    {
        OVTGraphValues series;
        Values model;
        // The fixed seed makes a failure repeatable. The values are whole numbers below 100000, so
        // they are exact in a double and can be compared without tolerance.
        QRandomGenerator random(42);
        for (int i = 0; i < 2000; ++i) {
            const double v = (i % 7 == 0) ? N : double(random.bounded(100000));
            series.append(v);
            model.append(v);
        }
        double lo = 0;
        double hi = 0;
        for (int step = 0; step < 3000; ++step) {
            // Even steps aim at the minimum and odd steps at the maximum, so each insert hits the
            // current extreme and takes the expensive path. A result of -1 would mean the series
            // reports an extreme that the model does not hold.
            const int frame = int(model.indexOf(step % 2 ? series.max() : series.min()));
            QVERIFY(frame >= 0);
            const double v = (step % 5 == 0) ? N : double(random.bounded(100000));
            series.insert(v, frame);
            model[frame] = v;
            scan(model, lo, hi);
            QCOMPARE(series.min(), lo);
            QCOMPARE(series.max(), hi);
            if (step % 500 == 499) {
                // Cuts at both ends and growth across block boundaries.
                const int size = int(model.size()) - 150;
                series.resize(size);
                model.resize(size);
                // Trimming keeps the end of the series: 50 samples go from the front. The next
                // trim asks for 10 more than are left and gets them as nulls at the front, so
                // sample positions move against any block boundaries in both directions.
                QCOMPARE(series.trimToEnd(size - 50), -50);
                model.remove(0, 50);
                QCOMPARE(series.trimToEnd(size - 40), 10);
                model.insert(0, 10, N);
                for (int i = 0; i < 100; ++i) {
                    const double added = double(random.bounded(100000));
                    series.append(added);
                    model.append(added);
                }
                scan(model, lo, hi);
                QCOMPARE(series.min(), lo);
                QCOMPARE(series.max(), hi);
            }
        }
        // The envelope can agree while samples sit at the wrong frames, so the whole content is
        // compared once at the end.
        QCOMPARE(series.values(), model);
    }

    void windowStatistics_data()
    {
        QTest::addColumn<QString>("statistic");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("includeLast");
        QTest::addColumn<double>("expected");
        // Series (fps 1): 1, 2, null, 4, 8
        QTest::newRow("average all") << "average" << 0.0 << 4.0 << true << 3.75;
        QTest::newRow("average without last") << "average" << 0.0 << 4.0 << false << 7.0 / 3;
        // A start before the series is raised to frame 0, leaving 1 and 2. The following row clips
        // the end in the same way and averages 4 and 8.
        QTest::newRow("average start raised") << "average" << -5.0 << 1.0 << true << 1.5;
        QTest::newRow("average end clipped") << "average" << 3.0 << 99.0 << true << 6.0;
        QTest::newRow("average only null") << "average" << 2.0 << 2.0 << true << N;
        QTest::newRow("average empty") << "average" << 3.0 << 2.0 << true << N;
        // With the last frame excluded, a window of one frame is empty and the result is the null
        // value, not 0.
        QTest::newRow("average single frame excluded") << "average" << 1.0 << 1.0 << false << N;
        QTest::newRow("average beyond end") << "average" << 7.0 << 9.0 << true << N;
        QTest::newRow("std population") << "std" << 0.0 << 1.0 << true << 0.5;
        // Divides by the number of valid values, not by one less: the mean of the squares is 85 /
        // 4, minus 3.75 squared gives 7.1875.
        QTest::newRow("std all") << "std" << 0.0 << 4.0 << true << std::sqrt(7.1875);
        QTest::newRow("std without last") << "std" << 3.0 << 4.0 << false << 0.0;
        QTest::newRow("std empty") << "std" << 2.0 << 2.0 << true << N;
        QTest::newRow("min includes last") << "min" << 3.0 << 4.0 << false << 4.0;
        // computeMin and computeMax have no includeLast parameter, so the false in this row has no
        // effect and the 8 in the last frame counts.
        QTest::newRow("max includes last") << "max" << 0.0 << 4.0 << false << 8.0;
        QTest::newRow("max skips null") << "max" << 1.0 << 2.0 << true << 2.0;
        QTest::newRow("min empty") << "min" << 2.0 << 2.0 << true << N;
        QTest::newRow("max empty") << "max" << 5.0 << 6.0 << true << N;
        QTest::newRow("count all") << "count" << 0.0 << 4.0 << true << 4.0;
        QTest::newRow("count without last") << "count" << 0.0 << 4.0 << false << 3.0;
        // A count over nothing is a true 0, while the other statistics answer with the null value.
        QTest::newRow("count empty") << "count" << 4.0 << 1.0 << true << 0.0;
    }

    void windowStatistics()
    {
        QFETCH(QString, statistic);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, includeLast);
        QFETCH(double, expected);
        OVTGraphValues series;
        fill(series, {1, 2, N, 4, 8}, 1);
        double result = 0;
        // The final else takes whatever name is left as a count, so a new statistic in the table
        // needs its own branch here.
        if (statistic == "average")
            result = series.computeAverage(from, to, includeLast);
        else if (statistic == "std")
            result = series.computeStd(from, to, includeLast);
        else if (statistic == "min")
            result = series.computeMin(from, to);
        else if (statistic == "max")
            result = series.computeMax(from, to);
        else
            result = series.countValidData(from, to, includeLast);
        QCOMPARE(result, expected);
    }

    void windowUsesTheFrameRule()
    {
        // At 25 fps 0.58 s is frame 15: a truncating or double-precision rule would stop at 14.
        OVTGraphValues series;
        Values values(20, 1.0);
        values[15] = 100;
        fill(series, values);
        QCOMPARE(series.computeMax(0, 0.58), 100.0);
        // Frames 0 to 15 are 16 samples; leaving out the last one gives 15.
        QCOMPARE(series.countValidData(0, 0.58, true), 16);
        QCOMPARE(series.countValidData(0, 0.58, false), 15);
    }

    void computeArea_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("zero");
        QTest::addColumn<double>("area");
        // With the baseline at 10, the 12 adds 2 in its own frame and again in both null frames,
        // which makes 6. The 8 lies below the baseline and adds 0 rather than -2.
        QTest::newRow("gaps hold the last value") << Values{12, N, N, 8} << 1.0 << 0.0 << 3.0 << 10.0 << 6.0;
        QTest::newRow("leading null counts 0") << Values{N, 12, N, 8} << 1.0 << 0.0 << 3.0 << 10.0 << 4.0;
        // The window starts on the null at frame 1. The 12 before it is not carried in, so that
        // frame adds nothing.
        QTest::newRow("held value from outside the window does not count")
            << Values{12, N, 8} << 1.0 << 1.0 << 2.0 << 10.0 << 0.0;
        // 1.5 s at 2 fps is frame 3, so the sum is the same 6 as in the first row, now divided by
        // 2.
        QTest::newRow("divided by fps") << Values{12, N, N, 8} << 2.0 << 0.0 << 1.5 << 10.0 << 3.0;
        QTest::newRow("default baseline") << Values{1, 2, 3} << 1.0 << 0.0 << 2.0 << 0.0 << 6.0;
        QTest::newRow("below the baseline") << Values{-4, -1} << 1.0 << 0.0 << 1.0 << 0.0 << 0.0;
        QTest::newRow("empty window") << Values{5, 5} << 1.0 << 3.0 << 1.0 << 0.0 << 0.0;
        QTest::newRow("empty series") << Values{} << 1.0 << 0.0 << 5.0 << 0.0 << 0.0;
    }

    void computeArea()
    {
        QFETCH(Values, values);
        QFETCH(double, fps);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, zero);
        QFETCH(double, area);
        OVTGraphValues series;
        fill(series, values, fps);
        QCOMPARE(series.computeArea(from, to, zero), area);
    }

    void computeMaxTime_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("time");
        // A window of negative values answers with its own start, although -1 at frame 1 is higher
        // than -3 at frame 0.
        QTest::newRow("negatives give the start") << Values{-3, -1} << 1.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("negatives, later start") << Values{0, -3, -1} << 1.0 << 1.0 << 2.0 << 1.0;
        // The first 5 is at frame 1, which is 0.5 s at 2 fps. The search must replace its
        // candidate on strictly greater values only.
        QTest::newRow("tie keeps the earliest") << Values{1, 5, 5, 2} << 2.0 << 0.0 << 2.0 << 0.5;
        QTest::newRow("null skipped") << Values{1, N, 3} << 1.0 << 0.0 << 2.0 << 2.0;
        QTest::newRow("last frame included") << Values{1, 2, 9} << 1.0 << 0.0 << 2.0 << 2.0;
        // When the window misses the series, the requested start comes back unchanged, so the
        // caller can't tell this from a maximum found there.
        QTest::newRow("empty window") << Values{1, 2} << 1.0 << 4.0 << 6.0 << 4.0;
    }

    void computeMaxTime()
    {
        QFETCH(Values, values);
        QFETCH(double, fps);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, time);
        OVTGraphValues series;
        fill(series, values, fps);
        QCOMPARE(series.computeMaxTime(from, to), time);
    }

    void deleteIntervals_data()
    {
        QTest::addColumn<bool>("openRight");
        QTest::addColumn<Values>("values");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("result");
        QTest::addColumn<Values>("after");
        const Values v{1, 2, 3, 4};
        // An interval that begins and ends on the same frame is refused even in the closed form,
        // so one sample can't be deleted this way.
        QTest::newRow("single frame refused") << false << v << 1.0 << 1.0 << false << v;
        QTest::newRow("closed") << false << v << 1.0 << 2.0 << true << Values{1, N, N, 4};
        QTest::newRow("open right") << true << v << 1.0 << 3.0 << true << Values{1, N, N, 4};
        QTest::newRow("closed to beyond the end") << false << v << 0.0 << 9.0 << true << Values{N, N, N, N};
        // The end is first clipped to the last frame and then left out, so the final 4 survives
        // however far the interval reaches.
        QTest::newRow("open right keeps the last") << true << v << 0.0 << 9.0 << true << Values{N, N, N, 4};
        QTest::newRow("start raised") << false << v << -3.0 << 1.0 << true << Values{N, N, 3, 4};
        // False means that no sample changed, not that the arguments were bad. In this case no
        // updated signal is expected either.
        QTest::newRow("only nulls") << false << Values{1, N, N, 4} << 1.0 << 2.0 << false << Values{1, N, N, 4};
        QTest::newRow("empty series") << false << Values{} << 0.0 << 3.0 << false << Values{};
        QTest::newRow("start beyond the end") << false << v << 5.0 << 9.0 << false << v;
    }

    void deleteIntervals()
    {
        QFETCH(bool, openRight);
        QFETCH(Values, values);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, result);
        QFETCH(Values, after);
        OVTGraphValues series;
        fill(series, values, 1);
        // Read before the delete, because the envelope must come out unchanged even when the
        // extremes themselves are deleted.
        const double min = series.min();
        const double max = series.max();
        QSignalSpy updated(&series, &OVTGraphValues::updated);
        QCOMPARE(openRight ? series.deleteIntervalOpenRight(from, to) : series.deleteInterval(from, to), result);
        QCOMPARE(series.values(), after);
        QCOMPARE(updated.count(), result ? 1 : 0);
        QCOMPARE(series.min(), min);
        QCOMPARE(series.max(), max);
    }

    void restoreIntervals()
    {
        OVTGraphValues series;
        fill(series, {1, 2, 3, 4, 5}, 1);
        QVERIFY(series.deleteIntervalOpenRight(1, 4));
        QSignalSpy updated(&series, &OVTGraphValues::updated);
        QVERIFY(!series.restoreIntervalOpenRight(2, 2)); // single frame refused
        QVERIFY(series.restoreIntervalOpenRight(2, 4));
        QCOMPARE(series.values(), (Values{1, N, 3, 4, 5}));
        // Frame 1 is the last one still missing. Frame 0 was not deleted and keeps its 1, so a
        // restore may cover more than was deleted.
        QVERIFY(series.restoreIntervalOpenRight(0, 4));
        QCOMPARE(series.values(), (Values{1, 2, 3, 4, 5}));
        QVERIFY(!series.restoreIntervalOpenRight(0, 4)); // nothing changes any more
        QCOMPARE(updated.count(), 2);

        // The second delete backs up the nulls of the first.
        QVERIFY(series.deleteInterval(1, 2));
        // Returns false since both frames are null already, yet it replaces the backup of 2 and 3
        // with nulls. The restore that follows then has nothing to bring back.
        QVERIFY(!series.deleteInterval(1, 2));
        QVERIFY(!series.restoreIntervalOpenRight(1, 3));
        QCOMPARE(series.values(), (Values{1, N, N, 4, 5}));

        // An overwritten deleted frame gets its backed-up value back.
        QVERIFY(series.deleteInterval(3, 4));
        series.insert(9, 3);
        // Open on the right, so frame 3 gets its 4 back in place of the 9 and frame 4 stays null.
        QVERIFY(series.restoreIntervalOpenRight(3, 4));
        QCOMPARE(series.valueAtPosition(3), 4.0);
    }

    void validIntervals_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<double>("fps");
        QTest::addColumn<QVariantList>("runs");
        auto run = [](double start, double end) { return QVariantMap{{"start", start}, {"end", end}}; };
        // A run ends at the time of the null that follows it, here frame 3. The lone 5 in the last
        // frame has no such null, so its run would start and end at frame 4 and is dropped for
        // having no length.
        QTest::newRow("trailing lone value dropped") << Values{N, 1, 2, N, 5} << 1.0 << QVariantList{run(1, 3)};
        QTest::newRow("open run ends at the last frame") << Values{1, 2, 3} << 1.0 << QVariantList{run(0, 2)};
        QTest::newRow("two runs at 2 fps")
            << Values{1, N, 4, 5} << 2.0 << QVariantList{run(0, 0.5), run(1, 1.5)};
        QTest::newRow("lone value inside") << Values{N, 7, N} << 1.0 << QVariantList{run(1, 2)};
        QTest::newRow("all null") << Values{N, N} << 1.0 << QVariantList{};
        QTest::newRow("empty") << Values{} << 1.0 << QVariantList{};
    }

    void validIntervals()
    {
        QFETCH(Values, values);
        QFETCH(double, fps);
        QFETCH(QVariantList, runs);
        OVTGraphValues series;
        fill(series, values, fps);
        QCOMPARE(series.validIntervals(), runs);
        QCOMPARE(series.property("validIntervals").toList(), runs);
    }

    void resizeAndTrim()
    {
        OVTGraphValues series;
        fill(series, {9, 1, 5, 7, 3});
        QSignalSpy updated(&series, &OVTGraphValues::updated);

        // Asking for the present size is a no-op in both directions and must not emit updated.
        QCOMPARE(series.trimToEnd(5), 0);
        series.resize(5);
        QCOMPARE(updated.count(), 0);

        // Keeps the last three samples, so 9 and 1 go and both extremes have to be recounted. The
        // result is the new size minus the old one, 3 - 5.
        QCOMPARE(series.trimToEnd(3), -2);
        QCOMPARE(series.values(), (Values{5, 7, 3}));
        QCOMPARE(series.min(), 3.0);
        QCOMPARE(series.max(), 7.0);
        series.resize(2);
        QCOMPARE(series.values(), (Values{5, 7}));
        QCOMPARE(series.min(), 5.0);
        QCOMPARE(series.trimToEnd(3), 1);
        QCOMPARE(series.values(), (Values{N, 5, 7}));
        QCOMPARE(updated.count(), 3);

        series.resizeWithDuration(0.2); // frame 5 + 1
        QCOMPARE(series.values().size(), 6);
        QCOMPARE(series.valueAtPosition(5), N);
        QCOMPARE(series.max(), 7.0); // a growth leaves the envelope alone
        // Of null, 5, 7, null, null, null the last two remain. No valid value is left, so the
        // recount puts the envelope back to its crossed start.
        QCOMPARE(series.trimToEndWithDuration(0.08), -4); // frame 2, no + 1
        QCOMPARE(series.values(), (Values{N, N}));
        QCOMPARE(series.min(), initialMin);
        QCOMPARE(series.max(), initialMax);
    }

    void removeInvalidEnds()
    {
        OVTGraphValues series;
        fill(series, {N, N, 3, N, 4, N});
        QSignalSpy updated(&series, &OVTGraphValues::updated);
        series.removeInvalidValuesFromTheBeggining();
        QCOMPARE(series.values(), (Values{3, N, 4, N}));
        series.removeInvalidValuesFromTheEnd();
        QCOMPARE(series.values(), (Values{3, N, 4}));
        // These two removals change the series silently; a view that redraws on updated has to be
        // told in another way.
        QCOMPARE(updated.count(), 0);

        // Without any valid value ever seen, nothing is removed.
        OVTGraphValues nulls;
        fill(nulls, {N, N});
        nulls.removeInvalidValuesFromTheBeggining();
        nulls.removeInvalidValuesFromTheEnd();
        QCOMPARE(nulls.values().size(), 2);

        // After a delete the envelope says values were seen: the nulls all go.
        OVTGraphValues deleted;
        fill(deleted, {1, 2, 3}, 1);
        QVERIFY(deleted.deleteInterval(0, 2));
        deleted.removeInvalidValuesFromTheEnd();
        QVERIFY(deleted.values().isEmpty());
        QCOMPARE(deleted.getFirstValidValue(), N);
    }

    void copies()
    {
        // Declared before the series that use it as parent and therefore destroyed after them. A
        // QObject deletes the children it still has, which would be fatal for objects on the
        // stack.
        QObject owner;
        OVTGraphValues source(&owner);
        fill(source, {1, 2, 3}, 30);
        QVERIFY(source.deleteInterval(0, 0.04)); // frames 0 and 1 backed up
        // Leaves 1, null, 3 in the series, with the old 1 and 2 still in the backup.
        source.insert(1, 0);

        OVTGraphValues copy(source);
        QCOMPARE(copy.parent(), &owner);
        QCOMPARE(copy.fps(), 30.0);
        QCOMPARE(copy.min(), source.min());
        QCOMPARE(copy.max(), source.max());
        QVERIFY(!(copy != source));
        QCOMPARE(copy.values().constData(), source.values().constData()); // shared until written
        QVERIFY(!copy.restoreIntervalOpenRight(0, 0.07)); // the backup is not copied
        QVERIFY(source.restoreIntervalOpenRight(0, 0.07));
        QVERIFY(copy != source);

        std::unique_ptr<OVTGraphValues> clone(source.clone());
        QCOMPARE(clone->parent(), &owner);
        QVERIFY(!(*clone != source));
        // The copy was given the same parent as its source, so the clone is detached to leave the
        // unique_ptr as its single owner.
        clone->setParent(nullptr);

        OVTGraphValues target;
        fill(target, {8, 8, 8, 8});
        QVERIFY(target.deleteInterval(0, 0.04));
        QSignalSpy updated(&target, &OVTGraphValues::updated);
        QSignalSpy fpsChanged(&target, &OVTGraphValues::fpsChanged);
        target.copyFrom(&source);
        QCOMPARE(target.values(), (Values{1, 2, 3}));
        QCOMPARE(target.fps(), 30.0);
        QCOMPARE(updated.count(), 1);
        // The rate did change, from 25 to 30, but a copy announces itself through updated alone.
        QCOMPARE(fpsChanged.count(), 0);
        QVERIFY(target.restoreIntervalOpenRight(0, 0.07)); // its own backup stays
        // The backup belongs to frame positions, not to the samples now stored there, so the two
        // old 8s land on top of the copied 1 and 2.
        QCOMPARE(target.values(), (Values{8, 8, 3}));

        target.copyFrom(nullptr);
        target.copyFrom(&target);
        target = target;
        // Copying from null or from itself, by call or by assignment, must return before anything
        // is changed or signalled.
        QCOMPARE(updated.count(), 2); // the copy and the restore
    }

    void inequality()
    {
        OVTGraphValues a;
        OVTGraphValues b;
        QVERIFY(!(a != b));
        fill(a, {1, 2});
        fill(b, {1, 2});
        QVERIFY(!(a != b));
        b.setMin(-100); // the envelope is not compared
        QVERIFY(!(a != b));
        b.insert(-0.0, 0);
        a.insert(0.0, 0);
        // Negative and positive zero are equal for ==, so this difference shows only when the
        // stored bytes are compared.
        QVERIFY(a != b); // byte for byte
        b = a;
        b.setFps(30);
        QVERIFY(a != b);
        b.setFps(std::nan(""));
        a.setFps(std::nan(""));
        // The frame rate is compared as a number, unlike the samples. NaN differs from itself, so
        // two series with that rate are unequal even with the same content.
        QVERIFY(a != b);
        b.setFps(25);
        a.setFps(25);
        b.append(3);
        QVERIFY(a != b);
    }

    void copyFromIntervalIsHalfOpen()
    {
        OVTGraphValues buffer;
        Values values;
        for (int i = 0; i < 100; ++i)
            values.append(i);
        fill(buffer, values);
        OVTGraphValues part;
        // A rate other than the source's, so that taking over 25 can be seen. It is set before the
        // spy is attached and does not count there.
        part.setFps(10);
        QSignalSpy fpsChanged(&part, &OVTGraphValues::fpsChanged);
        QSignalSpy updated(&part, &OVTGraphValues::updated);
        part.copyFromInterval(&buffer, 2.0, 2.0);
        QCOMPARE(part.fps(), 25.0);
        QCOMPARE(fpsChanged.count(), 0);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(part.values(), values.mid(0, 50)); // frames 0 .. 49, not 50
        QCOMPARE(part.min(), 0.0);
        QCOMPARE(part.max(), 49.0);

        part.copyFromInterval(&buffer, 5.0, 2.0); // end clipped to the size
        // The window runs from 3 s to 5 s, frames 75 to 124, of which 75 to 99 exist.
        QCOMPARE(part.values(), values.mid(75, 25));
        part.copyFromInterval(&buffer, 0.5, 3.0); // start raised to 0
        // The end at 0.5 s is 12.5 frames, rounded up to 13 and left out, so frames 0 to 12 are
        // copied.
        QCOMPARE(part.values(), values.mid(0, 13));
        part.copyFromInterval(&buffer, 9.0, 1.0); // nothing left
        QVERIFY(part.values().isEmpty());
        QCOMPARE(part.min(), initialMin);

        part.copyFromInterval(nullptr, 2.0, 2.0);
        part.copyFromInterval(&part, 2.0, 2.0);
        // The four copies from the buffer each signal once, the empty one included. The null and
        // the self copy add nothing.
        QCOMPARE(updated.count(), 4);
    }

    void propertiesSignalOnChange()
    {
        OVTGraphValues series;
        QSignalSpy fps(&series, &OVTGraphValues::fpsChanged);
        QSignalSpy min(&series, &OVTGraphValues::minChanged);
        QSignalSpy max(&series, &OVTGraphValues::maxChanged);
        series.setFps(25);
        series.setFps(60);
        series.setFps(60);
        // Setting a property to the value it already has is silent; this also holds for the
        // crossed start value and for the default rate above.
        series.setMin(initialMin);
        series.setMin(1);
        series.setMax(2);
        series.setMax(2);
        QCOMPARE(fps.count(), 1);
        QCOMPARE(min.count(), 1);
        QCOMPARE(max.count(), 1);
        QVERIFY(series.setProperty("fps", 50.0));
        QCOMPARE(series.fps(), 50.0);
    }

    void streamLayout()
    {
        OVTGraphValues series;
        fill(series, {1.5, N, -2}, 60);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << series;

        // Literal bytes catch a changed field order or width even when writer and reader change
        // together, which a round trip would miss. The numbers are big-endian, the default of
        // QDataStream.
        const QByteArray expected = QByteArray::fromHex("79B10A0D" "00000001"
                                                        "404E000000000000" // fps 60
                                                        "C000000000000000" // min -2
                                                        "3FF8000000000000" // max 1.5
                                                        "00000003"
                                                        "3FF8000000000000"
                                                        "47EFFFFFE0000000" // the null value
                                                        "C000000000000000");
        QCOMPARE(bytes.toHex(), expected.toHex());

        OVTGraphValues read;
        QSignalSpy updated(&read, &OVTGraphValues::updated);
        QDataStream in(expected);
        in >> read;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(!(read != series));
        QCOMPARE(read.fps(), 60.0);
        QCOMPARE(read.min(), -2.0);
        QCOMPARE(read.max(), 1.5);
        // Reading replaces the content without emitting updated, so the caller has to announce it.
        QCOMPARE(updated.count(), 0);
        // Nothing may be left over, since other data can follow the series in the same stream.
        QVERIFY(in.atEnd());
    }

    void streamIsReadAsStored()
    {
        // The stored envelope is taken as it stands, and the read series goes on from it.
        const QByteArray stored = QByteArray::fromHex("79B10A0D" "00000001" "4039000000000000"
                                                      "0000000000000000" "4059000000000000"
                                                      "00000002" "4014000000000000" "4000000000000000");
        OVTGraphValues series;
        QDataStream in(stored);
        in >> series;
        QCOMPARE(series.values(), (Values{5, 2}));
        QCOMPARE(series.min(), 0.0);
        QCOMPARE(series.max(), 100.0);
        series.insert(1, 1); // 2 is not an extreme of the stored envelope
        QCOMPARE(series.min(), 0.0);
        // Cutting the end forces a recount over the one remaining sample, and the wider envelope
        // from the stream is gone.
        series.resize(1);
        QCOMPARE(series.min(), 5.0);
        QCOMPARE(series.max(), 5.0);
    }

    void streamByteOrderAndPrecision()
    {
        OVTGraphValues series;
        fill(series, {0.1, 7});
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setByteOrder(QDataStream::LittleEndian);
            // Single precision would make QDataStream write doubles as 4 bytes and lose digits of
            // 0.1. The operator has to override it and, as the check after the write shows, give
            // the caller's setting back.
            out.setFloatingPointPrecision(QDataStream::SinglePrecision);
            out << series;
            QCOMPARE(out.floatingPointPrecision(), QDataStream::SinglePrecision);
        }
        // Two 4-byte words, three doubles for rate, minimum and maximum, the 4-byte count and two
        // samples: 52 bytes.
        QCOMPARE(bytes.size(), 4 + 4 + 3 * 8 + 4 + 2 * 8); // doubles stay 8 bytes
        // The byte order stays the caller's choice, so the first word comes out reversed and the
        // reader below must be set to the same order.
        QCOMPARE(bytes.left(4), QByteArray::fromHex("0D0AB179"));
        OVTGraphValues read;
        QDataStream in(bytes);
        in.setByteOrder(QDataStream::LittleEndian);
        in >> read;
        QCOMPARE(read.values(), (Values{0.1, 7}));
    }

    void streamRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        // Hex text for a complete record after its first two words: rate 25, an envelope of 0 and
        // 0, one value, 5. The rows damage one thing at a time around it.
        const QByteArray body = "4039000000000000" "0000000000000000" "0000000000000000" "00000001"
                                "4014000000000000";
        QTest::newRow("variant list magic")
            << QByteArray::fromHex("43BFE8FC" "00000001" + body) << int(QDataStream::ReadCorruptData);
        QTest::newRow("other version")
            << QByteArray::fromHex("79B10A0D" "00000002" + body) << int(QDataStream::ReadCorruptData);
        QTest::newRow("cut short")
            << QByteArray::fromHex("79B10A0D" "00000001" + body.left(body.size() - 4))
            << int(QDataStream::ReadPastEnd);
        QTest::newRow("count beyond the data")
            << QByteArray::fromHex("79B10A0D" "00000001" "4039000000000000" "0000000000000000"
                                   "0000000000000000" "FFFFFFF0" "4014000000000000")
            << int(QDataStream::ReadPastEnd);
        QTest::newRow("empty") << QByteArray() << int(QDataStream::ReadPastEnd);
    }

    void streamRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        OVTGraphValues series;
        // Values, rate and envelope all differ from those in the refused records, so a reader that
        // stored a field before it had checked the whole record would be noticed below.
        fill(series, {3, 4}, 30);
        QDataStream in(bytes);
        in >> series;
        QCOMPARE(int(in.status()), status);
        QCOMPARE(series.values(), (Values{3, 4}));
        QCOMPARE(series.fps(), 30.0);
        QCOMPARE(series.min(), 3.0);
        QCOMPARE(series.max(), 4.0);
    }
};

// The Q_OBJECT class is defined in a source file, so the output of moc is included at the end,
// after the class, and its name must follow the name of this file.
OVT_TEST_MAIN(TestOVTGraphValues)
#include "tst_ovtgraphvalues.moc"
