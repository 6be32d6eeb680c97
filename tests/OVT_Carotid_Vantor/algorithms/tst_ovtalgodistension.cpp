/*
 * Drives OVTAlgoDistension with synthetic diameter curves and checks when it announces a pulse and
 * with which minimum and maximum. The detector keeps a sliding window of samples; a minimum is
 * recognised once it reaches the window's centre, so the announcement comes half a window late.
 * The cases go through feed(), which passes one sample at a time and collects the announcements.
 * The detector must be initialised with a frame rate first, as that sets the window's length.
 */
#include "ovt_testmain.h"

#include "algorithms/ovtalgodistension.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Announcement
{
    // Index of the newest sample at the announcement, not that of the minimum, which lies half a
    // window earlier.
    int sample;
    double timeMin;
    double min;
    double timeMax;
    double max;
};

// Feeds the samples at 1/fps apart from time `start`; the announcements with the sample that made them.
std::vector<Announcement> feed(OVTAlgoDistension& detector, const std::vector<float>& samples, double fps,
                               double start = 0.04)
{
    std::vector<Announcement> found;
    for (size_t k = 0; k < samples.size(); ++k) {
        detector.algoDistensionProcess(samples[k], start + double(k) / fps);
        // Asked after each sample, because the next one clears the flag and the announcement would
        // be missed.
        if (detector.distensibilityAvailable())
            found.push_back({int(k), detector.timeLocalMin(), detector.localMin(), detector.timeLocalMax(),
                             detector.localMax()});
    }
    return found;
}

} // namespace

class TestOVTAlgoDistension : public QObject
{
    Q_OBJECT

private slots:
    void windowSpansNineTenthsOfASecond_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<unsigned>("length");
        // The length is 0.9 * fps with the fraction dropped: 22.5 gives 22 here, and 29.97 fps
        // gives 26.97 and so 26.
        QTest::newRow("25 fps") << 25.0 << 22u;
        QTest::newRow("30 fps") << 30.0 << 27u;
        QTest::newRow("50 fps") << 50.0 << 45u;
        QTest::newRow("29.97 fps") << 29.97 << 26u;
        QTest::newRow("399 fps") << 399.0 << 359u;
        // The length stops growing here: 0.9 * 400 = 360 is the limit, so 1000 fps gets 360
        // instead of 900.
        QTest::newRow("400 fps") << 400.0 << 360u;
        QTest::newRow("1000 fps") << 1000.0 << 360u;
        // Rates that are not above 0, and NaN, leave a window of length 0.
        QTest::newRow("0 fps") << 0.0 << 0u;
        QTest::newRow("-1 fps") << -1.0 << 0u;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0u;
    }

    void windowSpansNineTenthsOfASecond()
    {
        QFETCH(double, fps);
        QFETCH(unsigned, length);
        OVTAlgoDistension detector;
        detector.algoDistensioInit(fps);
        QCOMPARE(detector.windowLength(), length);
        // Without a window the detector stays silent even on a clear dip with its bottom at sample
        // 50; the 25 only spaces the time stamps.
        if (length == 0) {
            std::vector<float> dip;
            for (int k = 0; k < 100; ++k)
                dip.push_back(float(std::abs(k - 50)));
            QVERIFY(feed(detector, dip, 25).empty());
        }
    }

    // A V-shaped dip is announced c = L / 2 samples after its bottom, with the largest of the c newer
    // samples as the maximum.
    void dipIsAnnouncedWhenItBecomesTheWindowsCentre_data()
    {
        QTest::addColumn<double>("fps");
        QTest::newRow("25 fps: centre 11") << 25.0;
        QTest::newRow("30 fps: centre 13") << 30.0;
        QTest::newRow("50 fps: centre 22") << 50.0;
    }

    void dipIsAnnouncedWhenItBecomesTheWindowsCentre()
    {
        QFETCH(double, fps);
        OVTAlgoDistension detector;
        detector.algoDistensioInit(fps);
        // Integer division: lengths 22, 27 and 45 give centres 11, 13 and 22, the number of
        // samples newer than the candidate.
        const int centre = int(detector.windowLength() / 2);
        const int bottom = 40;
        std::vector<float> samples;
        for (int k = 0; k < 100; ++k)
            samples.push_back(k <= bottom ? 10.0f - 0.1f * float(k) : 6.0f + 0.2f * float(k - bottom));
        const std::vector<Announcement> found = feed(detector, samples, fps);
        QCOMPARE(found.size(), size_t(1));
        // At 25 fps the bottom at sample 40 is announced at 51: minimum 6.0 at 0.04 + 40 / 25 =
        // 1.64 s, maximum 6 + 0.2 * 11 = 8.2 at 2.08 s. The curve goes on rising, but later
        // samples no longer count for this pulse.
        QCOMPARE(found[0].sample, bottom + centre);
        QCOMPARE(found[0].timeMin, 0.04 + bottom / fps);
        QCOMPARE(found[0].min, double(samples[size_t(bottom)]));
        QCOMPARE(found[0].timeMax, 0.04 + (bottom + centre) / fps);
        QCOMPARE(found[0].max, double(samples[size_t(bottom + centre)]));
    }

    void announcementLastsOneSampleAndThePulseIsKept()
    {
        OVTAlgoDistension detector;
        detector.algoDistensioInit(25);
        std::vector<float> samples;
        // Ends at sample 52, one after the announcement at 40 + 11 = 51, so that the flag is
        // already cleared while the pulse's values can still be read.
        for (int k = 0; k <= 52; ++k)
            samples.push_back(k <= 40 ? 10.0f - 0.1f * float(k) : 6.0f + 0.2f * float(k - 40));
        const std::vector<Announcement> found = feed(detector, samples, 25);
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(found[0].sample, 51);
        QVERIFY(!detector.distensibilityAvailable());
        QCOMPARE(detector.localMin(), found[0].min);
        QCOMPARE(detector.timeLocalMax(), found[0].timeMax);
        // A new initialisation keeps the last pulse too.
        detector.algoDistensioInit(50);
        QVERIFY(!detector.distensibilityAvailable());
        QCOMPARE(detector.localMax(), found[0].max);
    }

    void whatIsNeverAnnounced_data()
    {
        QTest::addColumn<std::vector<float>>("samples");
        // Equal neighbours are no minimum: the centre must lie below its newer samples.
        std::vector<float> constant(80, 5.0f);
        std::vector<float> falling;
        std::vector<float> belowZero;
        for (int k = 0; k < 80; ++k) {
            // Each centre still has lower samples after it, so none is the window's minimum.
            falling.push_back(10.0f - 0.1f * float(k));
            // A dip whose newer samples are all at or below 0.
            belowZero.push_back(k <= 40 ? -1.0f - 0.1f * float(k) : -5.0f + 0.1f * float(k - 40));
        }
        // One sample fills the whole window with 3.0, which then looks like the constant signal.
        std::vector<float> single{3.0f};
        QTest::newRow("constant") << constant;
        QTest::newRow("only falling") << falling;
        QTest::newRow("newer half not above 0") << belowZero;
        QTest::newRow("a single sample") << single;
    }

    void whatIsNeverAnnounced()
    {
        QFETCH(std::vector<float>, samples);
        OVTAlgoDistension detector;
        detector.algoDistensioInit(25);
        // For the dip below 0, the bottom of -5 at sample 40 would be due at sample 51, where the
        // largest newer sample is -3.9; a maximum has to be above 0 to count.
        QVERIFY(feed(detector, samples, 25).empty());
        // Before the first announcement the pulse values read 0.
        QCOMPARE(detector.timeLocalMin(), 0.0);
        QCOMPARE(detector.localMax(), 0.0);
    }

    // The first sample fills the window at time 0: a signal that only rises announces it c samples
    // after the initialisation.
    void risingSignalAnnouncesItsFirstValueAtTimeZero()
    {
        OVTAlgoDistension detector;
        detector.algoDistensioInit(25);
        std::vector<float> rising;
        for (int k = 0; k < 30; ++k)
            rising.push_back(5.0f + 0.1f * float(k));
        const std::vector<Announcement> found = feed(detector, rising, 25);
        QCOMPARE(found.size(), size_t(1));
        // At sample 11 the first sample is the centre. The older entries hold the same 5.0, so a
        // tie with older samples does not prevent an announcement.
        QCOMPARE(found[0].sample, 11);
        // The time is 0 although feed() stamps the first sample 0.04; the minimum of such a pulse
        // is the start of the signal, not a real foot.
        QCOMPARE(found[0].timeMin, 0.0);
        QCOMPARE(found[0].min, 5.0);
        QCOMPARE(found[0].max, double(rising[11]));
    }

    // One announcement per cycle of a periodic pulse (60 to 90 beats a minute, a whole number of samples
    // per cycle), each the centre's number of samples after the cycle's foot.
    void everyCycleOfAPulseIsAnnouncedOnce_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("period");
        QTest::newRow("25 fps, 60 bpm") << 25.0 << 25;
        QTest::newRow("25 fps, 75 bpm") << 25.0 << 20;
        QTest::newRow("30 fps, 75 bpm") << 30.0 << 24;
        QTest::newRow("30 fps, 90 bpm") << 30.0 << 20;
        QTest::newRow("50 fps, 60 bpm") << 50.0 << 50;
        QTest::newRow("50 fps, 75 bpm") << 50.0 << 40;
    }

    void everyCycleOfAPulseIsAnnouncedOnce()
    {
        QFETCH(double, fps);
        QFETCH(int, period);
        OVTAlgoDistension detector;
        detector.algoDistensioInit(fps);
        const int centre = int(detector.windowLength() / 2);
        // Puts sample 0 on the falling part of a cycle (phase 18 of 25 in the first row), so that
        // the start of the signal is not announced as a minimum.
        const int firstFoot = 7;
        std::vector<float> samples;
        std::vector<int> expected;
        const int count = 8 * period;
        for (int k = 0; k < count; ++k) {
            // The second modulo keeps the phase from going negative before the first foot: k = 0
            // gives -7, then 18 for a period of 25.
            const int phase = ((k - firstFoot) % period + period) % period;
            samples.push_back(float(6 + 0.5 * std::sin(3.141592653589793 * phase / period)));
            // A foot whose announcement would come after the last sample is not expected: with 30
            // fps and period 20 the foot at 147 is due at 147 + 13 = 160, but the samples end at
            // 159.
            if (phase == 0 && k > 0 && k + centre < count)
                expected.push_back(k + centre);
        }
        std::vector<int> announced;
        for (const Announcement& a : feed(detector, samples, fps))
            announced.push_back(a.sample);
        QCOMPARE(announced, expected);
    }
};

OVT_TEST_MAIN(TestOVTAlgoDistension)
#include "tst_ovtalgodistension.moc"
