/*
 * Feeds drawn spectral Doppler strips through OVTAlgoDoppler and compares each traced frame with
 * the strip that drew it. One table of layouts and waveforms is run twice, scrolling and sweeping,
 * through a shared loop that finds the zero line, traces the frame and then checks contour, peaks
 * and running mean. The strip's truth describes the frame drawn last, so a frame has to be drawn
 * before its expected values are read. Two further tests switch the peaks off and follow the
 * velocity recording through a sweep. ConfigFlags is state shared by the tests, so it is reset
 * around each of them.
 */
#include "ovt_dopplerstrip.h"
#include "ovt_testmain.h"

#include "doppler/ovtalgodoppler.h"
#include "settings/configflags.h"

#include <cmath>
#include <deque>

using ovt::test::DopplerStrip;
using ovt::test::DopplerStripLayout;
using ovt::test::DopplerWaveform;

namespace {

// Frame rate of the simulated recording. It only sets how many columns are new in each frame: 150
// px/s gives 6.
constexpr double fps = 25;
// More than the 25 frames the mean is taken over, so frames 25 to 29 also show that the oldest
// frame drops out.
constexpr int frames = 30;

// Hands over the pixel pointer and the size but no row step, so the rows must be packed. A Mat cut
// out of a larger one would not do.
ImageBGRA view(cv::Mat& frame)
{
    return ImageBGRA{frame.data, frame.cols, frame.rows};
}

ROI_int roiOf(const DopplerStripLayout& layout)
{
    return ROI_int{layout.region.x, layout.region.y, layout.region.width, layout.region.height};
}

// The signed trace the envelope of a frame must give: the drawn height, except where the spectrum ends
// in the two rows next to the baseline, which are never searched.
QList<int> expectedHeights(const DopplerStrip& strip)
{
    QList<int> heights;
    for (long long column : strip.shownColumns()) {
        // Column -1 marks an erased column. It has no place in the signal, so it is sorted out
        // before the strip is asked for a height.
        const int h = column == -1 ? 0 : strip.height(column);
        heights.append(h < 2 ? 0 : (strip.layout().negative ? -h : h));
    }
    return heights;
}

// Reads the contour back as signed rows, positive above the baseline. Image y grows downwards, so
// the point is subtracted from the baseline: region top 100 and zero row 250 put it at 350, and a
// point at y 250 gives 100.
QList<int> tracedHeights(const QVariantMap& results, const ROI_int& roi, float zeroRow)
{
    QList<int> heights;
    const double baseline = double(float(roi.y) + zeroRow);
    for (const QVariant& p : results.value(QStringLiteral("pwdContour")).toList())
        heights.append(int(baseline - p.toPointF().y()));
    return heights;
}

// Mean velocity over the region's columns of the last frame, erased columns counting 0.
double truthMean(const DopplerStrip& strip)
{
    double sum = 0;
    for (long long column : strip.shownColumns())
        sum += column == -1 ? 0 : strip.velocity(column);
    // Erased columns stay in the divisor: with 12 of 800 columns blank the sum is still divided by
    // 800.
    return sum / double(strip.shownColumns().size());
}

// One row of the test table: where and how the strip is drawn, and the flow it shows.
struct StripCase
{
    DopplerStripLayout layout;
    DopplerWaveform waveform;
};

} // namespace

// Lets a StripCase travel in a QVariant, which addColumn and QFETCH need. The macro specializes a
// Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(StripCase)

class TestDopplerStrips : public QObject
{
    Q_OBJECT

private:
    // Fills the table for both strip tests. A new row must leave room for its peak of psv * cy
    // rows: the largest region needs 150 * 1.5 = 225 of the 420 rows above its baseline, the flow
    // away from the probe 90 * 1.5 = 135 of the 240 below row 60.
    static void addCases()
    {
        QTest::addColumn<StripCase>("strip");
        auto add = [](const char* name, double cx, double cy, double psv, double edv, double bpm, double upstroke,
                      bool negative, int baselineRow, uint8_t level, cv::Rect region, uint32_t seed) {
            StripCase c;
            c.layout.cx = cx;
            c.layout.cy = cy;
            c.layout.negative = negative;
            c.layout.baselineRow = baselineRow;
            c.layout.baselineLevel = level;
            c.layout.seed = seed;
            c.layout.region = region;
            // br() is one past the last pixel, so a region ending exactly at the frame's edge
            // keeps the layout's own frame size. The largest region ends at column 1500 and row
            // 800.
            if (region.br().x > c.layout.frameWidth || region.br().y > c.layout.frameHeight) {
                c.layout.frameWidth = 1920;
                c.layout.frameHeight = 1080;
            }
            c.waveform = DopplerWaveform{psv, edv, bpm, upstroke};
            QTest::newRow(name) << c;
        };
        const cv::Rect usual(100, 100, 800, 300);
        add("150 px/s, 1 px per cm/s, 72 bpm", 150, 1.0, 100, 20, 72, 0.10, false, 250, 200, usual, 1);
        add("100 px/s, steep upstroke, 60 bpm", 100, 1.2, 80, 15, 60, 0.05, false, 250, 200, usual, 2);
        add("200 px/s, slow upstroke, 90 bpm", 200, 0.5, 120, 30, 90, 0.15, false, 250, 200, usual, 3);
        add("60 px/s, full-red baseline", 60, 0.6, 60, 10, 75, 0.08, false, 250, 255, usual, 4);
        add("500 px/s, 5 px per cm/s", 500, 5.0, 40, 8, 80, 0.12, false, 250, 200, usual, 5);
        add("largest region", 300, 1.5, 150, 25, 60, 0.07, false, 420, 200, cv::Rect(400, 300, 1100, 500), 6);
        add("flow away from the probe", 120, 1.5, 90, 20, 66, 0.08, true, 60, 200, usual, 7);
    }

    // Traces `frames` frames of a strip, scrolling or sweeping, and checks every frame against its truth.
    static void traceStrip(const StripCase& c, int gap)
    {
        // A gap of 0 selects the scrolling display; a positive one is the width of the erase gap
        // in columns.
        const bool sweeping = gap > 0;
        DopplerStrip strip(c.layout, c.waveform);
        const ROI_int roi = roiOf(c.layout);
        const double cy = c.layout.cy;
        const bool negative = c.layout.negative;
        // The velocity of one pixel row: 2 cm/s at 0.5 px per cm/s, 0.2 cm/s at 5.
        const double tolerance = 1 / cy;
        OVTAlgoDoppler algo;
        algo.initialize();
        algo.setROI(roi);
        algo.setCalibration(QPointF(c.layout.cx, cy));

        std::deque<double> truths;
        // Each seed starts at another column, 5037 for seed 1 and 5259 for seed 7. The start is
        // far above the 1100 columns of the widest region, which keeps the shown column numbers
        // clear of -1.
        const long long first = 5000 + 37 * (long long)c.layout.seed;
        for (int n = 0; n < frames; ++n) {
            // Computed from n instead of added up, so rounding does not build into drift: 60 px/s
            // brings 2.4 columns a frame, and the offsets run 0, 2, 5, 7, 10.
            const long long newest = first + std::llround(n * c.layout.cx / fps);
            cv::Mat frame = sweeping ? strip.sweeping(newest, gap) : strip.scrolling(newest);
            // A zero line once found is kept for the following frames. It counts rows from the
            // region's top, hence the comparison with baselineRow and not with a frame row.
            if (!algo.zeroLineValid()) {
                algo.zeroLineFind(view(frame));
                QCOMPARE(algo.zeroLineY(), float(c.layout.baselineRow));
                QCOMPARE(algo.threshold(), 50);
            }
            algo.computeDoppler(view(frame));
            const QVariantMap results = algo.toObject();
            const QString where = QStringLiteral("frame %1").arg(n);

            // Whole rows are compared here, column by column, so no tolerance applies. In a sweep
            // this also requires height 0 across the erase gap.
            QCOMPARE(tracedHeights(results, roi, algo.zeroLineY()), expectedHeights(strip));

            // The tallest drawn height in whole rows, 80 cm/s at 1.2 px per cm/s being 96. Every
            // reported peak must lie exactly this far from the baseline.
            const int peakHeight = int(std::lround(c.waveform.psv * cy));
            const QVariantList peaks = results.value(negative ? "peakNeg" : "peakPos").toList();
            QVERIFY2(!peaks.isEmpty(), qPrintable(where));
            for (const QVariant& p : peaks)
                QCOMPARE(std::abs(p.toPointF().y() - (roi.y + c.layout.baselineRow)), double(peakHeight));
            const float peakVelocity = results.value(negative ? "minVel" : "maxVel").toFloat();
            QVERIFY2(std::abs(peakVelocity - (negative ? -c.waveform.psv : c.waveform.psv)) <= tolerance,
                     qPrintable(where + QStringLiteral(": peak velocity %1").arg(peakVelocity)));
            // The strip has flow on one side of the baseline only, so the extreme of the other
            // side stays 0.
            QCOMPARE(results.value(negative ? "maxVel" : "minVel").toFloat(), 0.0f);
            if (!negative && !sweeping) {
                QVERIFY2(!results.value("peakED").toList().isEmpty(), qPrintable(where));
                const float ed = results.value("edVel").toFloat();
                QVERIFY2(std::abs(ed - c.waveform.edv) <= tolerance,
                         qPrintable(where + QStringLiteral(": end-diastolic velocity %1").arg(ed)));
            }

            if (sweeping) {
                const QVariantList updateLine = results.value("updateLine").toList();
                QCOMPARE(updateLine.size(), 2);
                // From frame to region coordinates, as shownColumns starts at the region's left
                // edge: x 405 in a region at 100 is entry 305.
                const int u = int(updateLine.at(0).toPointF().x()) - roi.x;
                QVERIFY2(strip.shownColumns().at(size_t(u)) == -1,
                         qPrintable(where + QStringLiteral(": update line at %1 is not in the erase gap").arg(u)));
            }

            // Keeps one mean per frame for the last 25 frames, to match the tracer's window. Frame
            // 25 adds the 26th value and drops that of frame 0.
            truths.push_back(truthMean(strip));
            if (truths.size() > 25)
                truths.pop_front();
            // Frame 24 is the first with 25 truths, a full window.
            if (n >= 24) {
                double truth = 0;
                for (double t : truths)
                    truth += t;
                truth /= double(truths.size());
                const float mean = results.value(negative ? "meanVelNeg" : "meanVelPos").toFloat();
                QVERIFY2(std::abs(mean - (negative ? -truth : truth)) <= tolerance,
                         qPrintable(where + QStringLiteral(": mean %1, truth %2").arg(mean).arg(truth)));
                QCOMPARE(results.value(negative ? "meanVelPos" : "meanVelNeg").toFloat(), 0.0f);
            }
        }
    }

private slots:
    // Qt Test calls init and cleanup around every data row too, so a flag set for one row does not
    // reach the next.
    void init() { ConfigFlags::reset(); }
    void cleanup() { ConfigFlags::reset(); }

    void scrollingStrip_data() { addCases(); }

    void scrollingStrip()
    {
        QFETCH(StripCase, strip);
        traceStrip(strip, 0);
    }

    void sweepingStrip_data() { addCases(); }

    void sweepingStrip()
    {
        QFETCH(StripCase, strip);
        // The update line that traceStrip looks for when the gap is positive is only reported with
        // this flag set.
        ConfigFlags::set("DOPPLER_UPDATE_POSITION", true);
        traceStrip(strip, 12);
    }

    void peaksOnlyWhenConfigured()
    {
        ConfigFlags::set("DOPPLER_PEAKS", false);
        DopplerStrip strip{DopplerStripLayout(), DopplerWaveform()};
        cv::Mat frame = strip.scrolling(3000);
        OVTAlgoDoppler algo;
        algo.initialize();
        algo.setROI(roiOf(strip.layout()));
        algo.setCalibration(QPointF(strip.layout().cx, strip.layout().cy));
        algo.zeroLineFind(view(frame));
        algo.computeDoppler(view(frame));
        const QVariantMap results = algo.toObject();
        QVERIFY(results.value("peakPos").toList().isEmpty());
        QVERIFY(results.value("peakED").toList().isEmpty());
        QCOMPARE(results.value("maxVel").toFloat(), 0.0f);
        QCOMPARE(results.value("edVel").toFloat(), 0.0f);
        // The frame was traced: a positive mean shows that the empty lists and zero velocities
        // above come from the flag, not from a frame without signal.
        QVERIFY(results.value("meanVelPos").toFloat() > 0);
    }

    // After a restart at column 10 of a 400-column sweep: passing column 100 releases nothing, passing
    // 300 releases columns 10..199, passing 100 again releases 200..399, so the recording holds every
    // column of the pass once.
    void sweepReleasesEachColumnOnce()
    {
        ConfigFlags::set("DOPPLER_UPDATE_POSITION", true);
        ConfigFlags::set("COMPUTE_DOPPLER_ENVELOPE", true);
        DopplerStripLayout layout;
        layout.region = cv::Rect(200, 150, 400, 300);
        DopplerStrip strip(layout, DopplerWaveform());
        const ROI_int roi = roiOf(layout);
        const double cy = layout.cy;
        OVTAlgoDoppler algo;
        algo.initialize();
        algo.setROI(roi);
        algo.setCalibration(QPointF(layout.cx, cy));
        // Called before the first frame, so the recording begins at that frame's update position,
        // column 10, and columns 0 to 9 of the pass are left out.
        algo.pwVelocityBufferRestart();

        // The sweep wrote column 7 last; its erase gap makes column 10 the update position.
        const long long passStart = 4000;
        const int step = int(layout.cx / fps);
        ovt::test::MessageCatcher catcher;
        QList<double> recording;
        QList<float> releasedAt;
        // Runs 120 columns into the next pass, so that column 100 is passed a second time and the
        // right half is released. As 4000 is a multiple of 400, newest 4007 and 4407 both write
        // column 7.
        for (long long newest = passStart + 7; newest < passStart + 400 + 120; newest += step) {
            cv::Mat frame = strip.sweeping(newest, 12);
            if (!algo.zeroLineValid())
                algo.zeroLineFind(view(frame));
            algo.computeDoppler(view(frame));
            const QVariantMap results = algo.toObject();
            const float u = float(results.value("updateLine").toList().at(0).toPointF().x() - roi.x);
            if (newest == passStart + 7)
                QCOMPARE(u, 10.0f);
            const QVariantList chunk = results.value("pwdBuffer").toList();
            if (!chunk.isEmpty()) {
                releasedAt.append(u);
                // The provisional tail after releasing the left half: the current pass from the middle.
                if (releasedAt.size() == 1)
                    QCOMPARE(results.value("pwdExtraBuffer").toList().size(), qsizetype(u) - 200);
            }
            for (const QVariant& v : chunk)
                recording.append(v.toDouble());
        }
        // The frames where the sweep first reached columns 300 and then 100 again.
        QCOMPARE(releasedAt.size(), 2);
        // The position advances by step columns a frame, so a boundary may be noticed up to step -
        // 1 columns late.
        QVERIFY(releasedAt.at(0) >= 300 && releasedAt.at(0) < 300 + step);
        QVERIFY(releasedAt.at(1) >= 100 && releasedAt.at(1) < 100 + step);
        // 190 columns from 10 to 199, then 200 columns from 200 to 399.
        QCOMPARE(recording.size(), 390);
        // Entry i must hold column 4010 + i, the last one, 389, column 4399. A lost, repeated or
        // swapped column would shift the values against the strip.
        for (int i = 0; i < recording.size(); ++i) {
            const int h = strip.height(passStart + 10 + i);
            QCOMPARE(recording.at(i), double(h < 2 ? 0 : h) / cy);
        }
        const QStringList log = catcher.messages();
        QVERIFY(log.contains("UPDATE LEFT  -> skipped"));
        QVERIFY(log.contains("UPDATE RIGHT  -> from 10 to 200"));
        QVERIFY(log.contains("m_pwd_Buffer size: 190"));
        QVERIFY(log.contains("UPDATE LEFT  -> from 200 to 400"));
        QVERIFY(log.contains("m_pwd_Buffer size: 200"));
    }
};

// The moc file is included below because a class with Q_OBJECT is defined in this source file, and
// it needs the full class above it.
OVT_TEST_MAIN(TestDopplerStrips)
#include "tst_dopplerstrips.moc"
