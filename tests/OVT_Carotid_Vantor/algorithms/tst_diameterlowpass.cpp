/*
 * Feeds DiameterLowPass one value and time at a time and checks what it publishes, the window it
 * holds and the frame time it remembers. The kernels come from OVTAlgoImt::setLPFilter, and
 * weighted() recomputes the expected output from a window that the test builds itself. The cases
 * follow a filter's life: filling after a start, steady running with its delay, gaps and jumps in
 * time, a change of kernel, a reset, and an unknown frame rate.
 */
#include "ovt_testmain.h"

#include "algorithms/diameterlowpass.h"
#include "algorithms/ovtalgoimt.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The rate serves twice: it selects the kernel and tells the filter its frame period. The window
// is still empty, so the first step fills it.
DiameterLowPass filterAt(double fps)
{
    DiameterLowPass filter;
    filter.setKernel(OVTAlgoImt::setLPFilter(fps), fps);
    return filter;
}

// The kernel's sum over a window, in the filter's own single-precision accumulation.
float weighted(const std::vector<float>& window, const std::vector<double>& c)
{
    // The sum is rounded to float after every tap; a sum kept in double could differ in its last
    // digits. The window runs from oldest to newest and needs at least as many values as the
    // kernel has taps.
    float sum = 0;
    for (size_t i = 0; i < c.size(); ++i)
        sum = float(double(sum) + double(window[i]) * c[i]);
    return sum;
}

} // namespace

class TestDiameterLowPass : public QObject
{
    Q_OBJECT

private slots:
    // After a reset the first h frames publish the raw value, frame h + 1 the first filtered one.
    void prefillPublishesRawValuesUntilTheWindowIsFull_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("half");
        QTest::newRow("25 fps, 7 taps") << 25.0 << 3;
        QTest::newRow("50 fps, 9 taps") << 50.0 << 4;
        QTest::newRow("100 fps, 11 taps") << 100.0 << 5;
    }

    void prefillPublishesRawValuesUntilTheWindowIsFull()
    {
        QFETCH(double, fps);
        QFETCH(int, half);
        DiameterLowPass filter = filterAt(fps);
        const std::vector<double>& c = filter.coefficients();
        // The first value stands in for the h frames before it. At 25 fps the window starts as
        // three times 6.0, and the frames 6.0, 6.25, 6.5 and 6.75 complete the 7 taps, so the
        // fourth output is filtered.
        std::vector<float> window(size_t(half), 6.0f);
        for (int k = 0; k <= half; ++k) {
            const float value = 6.0f + 0.25f * float(k);
            const float out = filter.step(value, k / fps);
            window.push_back(value);
            if (k < half)
                QCOMPARE(out, value);
            else
                QCOMPARE(out, weighted(window, c));
        }
        QCOMPARE(filter.history().size(), c.size());
    }

    // An impulse comes out h frames later at its peak: delays 3, 4 and 5 frames for 7, 9 and 11 taps.
    void delayIsTheHalfLength_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("delay");
        QTest::newRow("25 fps") << 25.0 << 3;
        QTest::newRow("30 fps") << 30.0 << 3;
        QTest::newRow("50 fps") << 50.0 << 4;
        QTest::newRow("62 fps") << 62.0 << 4;
        QTest::newRow("80 fps") << 80.0 << 5;
        QTest::newRow("100 fps") << 100.0 << 5;
    }

    void delayIsTheHalfLength()
    {
        QFETCH(double, fps);
        QFETCH(int, delay);
        DiameterLowPass filter = filterAt(fps);
        const std::vector<double> c = filter.coefficients();
        QCOMPARE(int(c.size()), 2 * delay + 1);
        // Late enough for the window to be full of zeros, and early enough for all of up to 11
        // taps to come out within 40 frames.
        const int impulse = 20;
        std::vector<float> out;
        for (int k = 0; k < 40; ++k)
            out.push_back(filter.step(k == impulse ? 1.0f : 0.0f, k / fps));
        int peak = 0;
        for (int k = 1; k < 40; ++k) {
            // Finds the centre tap, the largest one: at 25 fps it comes out at frame 23, 3 after
            // the impulse.
            if (out[size_t(k)] > out[size_t(peak)])
                peak = k;
        }
        QCOMPARE(peak - impulse, delay);
        // The newest value meets the last tap, so an impulse reads the kernel out from its end.
        for (size_t i = 0; i < c.size(); ++i)
            QCOMPARE(out[size_t(impulse) + i], float(c[c.size() - 1 - i]));
    }

    // Missing frames are filled with the way from the newest value to the current one, in equal parts;
    // a gap longer than n - 2 frames, a time that stands still or goes back restarts the window.
    void gapsFillOrRestart_data()
    {
        // Seconds from the last frame to the tested one; a period at 25 fps is 0.04 s, so the
        // limit for a step too short lies around 0.02 s.
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("fills");
        QTest::addColumn<bool>("restart");
        QTest::newRow("next frame") << 0.04 << 0 << false;
        QTest::newRow("a little early") << 0.021 << 0 << false;
        QTest::newRow("under half a period") << 0.019 << 0 << true;
        QTest::newRow("same time") << 0.0 << 0 << true;
        QTest::newRow("back in time") << -0.04 << 0 << true;
        QTest::newRow("one missing") << 0.08 << 1 << false;
        QTest::newRow("two missing") << 0.12 << 2 << false;
        // 0.24 s is six periods, so five frames are missing, the most that 7 taps accept.
        QTest::newRow("five missing: n - 2") << 0.24 << 5 << false;
        QTest::newRow("six missing") << 0.28 << 0 << true;
        // Without a usable time the value is taken as the next frame, with no fill and no restart.
        QTest::newRow("time not a number") << std::numeric_limits<double>::quiet_NaN() << 0 << false;
    }

    void gapsFillOrRestart()
    {
        QFETCH(double, step);
        QFETCH(int, fills);
        QFETCH(bool, restart);
        DiameterLowPass filter = filterAt(25);
        const std::vector<double> c = filter.coefficients();
        double t = 1.0;
        for (int k = 0; k < 10; ++k, t += 0.04)
            filter.step(5.0f + 0.1f * float(k), t);
        // The loop leaves t one period past the last frame; this brings it back, so that step
        // counts from that frame.
        t -= 0.04;
        // A copy, since the next step changes the window; its newest value is 5.9.
        const std::vector<float> before = filter.history();
        const float last = before.back();
        const float value = 7.0f;
        const float out = filter.step(value, t + step);

        if (restart) {
            QCOMPARE(out, value);
            // A restart fills as a first frame does: h = 3 copies, then the value itself.
            QCOMPARE(filter.history(), std::vector<float>(4, value));
            QCOMPARE(filter.lastFrameTime(), t + step);
            return;
        }
        std::vector<float> expected = before;
        // Every fill of a gap has the same value: for two missing frames 5.9 + 1.1 / 2 = 6.45
        // twice, then 7.0. With no fills the division is never reached.
        for (int i = 0; i < fills; ++i)
            expected.push_back(last + (value - last) / float(fills));
        expected.push_back(value);
        // Only the newest 7 stay. After five fills these are 5.9, the fills and 7.0, so one
        // earlier value is still in the window.
        expected.erase(expected.begin(), expected.end() - 7);
        QCOMPARE(filter.history(), expected);
        QCOMPARE(out, weighted(expected, c));
        // An unknown time is never kept.
        QCOMPARE(filter.lastFrameTime(), std::isnan(step) ? t : t + step);
    }

    void newKernelKeepsTheWindowAndResetEmptiesIt()
    {
        DiameterLowPass filter = filterAt(25);
        for (int k = 0; k < 8; ++k)
            filter.step(5.0f, k * 0.04);
        filter.setKernel(OVTAlgoImt::setLPFilter(50), 50);
        // The new kernel has 9 taps, yet the 7 values held are neither dropped nor padded by the
        // change itself.
        QCOMPARE(filter.history().size(), size_t(7));
        QCOMPARE(filter.fps(), 50.0);
        filter.reset();
        QVERIFY(filter.history().empty());
        // -1 marks that no frame time is known.
        QCOMPARE(filter.lastFrameTime(), -1.0);
        QCOMPARE(filter.step(4.0f, 1.0), 4.0f);
        // The fill now follows the 9-tap kernel: h = 4 copies and the frame.
        QCOMPARE(filter.history(), std::vector<float>(5, 4.0f));
    }

    // Before a frame rate is known the tracker's kernel is the 16 fps one and every gap is negative:
    // the raw value passes.
    void unknownFrameRatePassesTheRawValue()
    {
        // With a rate of -1 an elapsed 0.04 s counts as a negative number of frames, so each step
        // restarts the window and publishes its input.
        DiameterLowPass filter = filterAt(-1);
        QCOMPARE(filter.coefficients().size(), size_t(7));
        for (int k = 0; k < 20; ++k)
            QCOMPARE(filter.step(5.0f + float(k), k * 0.04), 5.0f + float(k));
        // A filter that was never given a kernel passes its input through as well.
        DiameterLowPass none;
        QCOMPARE(none.step(3.0f, 0.0), 3.0f);
    }
};

OVT_TEST_MAIN(TestDiameterLowPass)
#include "tst_diameterlowpass.moc"
