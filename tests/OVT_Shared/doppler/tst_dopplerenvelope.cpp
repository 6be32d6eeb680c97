/*
 * Checks traceEnvelope against a plain reference on randomly drawn frames. spectrumFrame draws a
 * frame from a seed, columnByColumn works out the expected trace from that frame, and the test
 * compares heights, rows and both sums for 20 seeds per data row. The data rows move the region
 * across the frame's edges and the zero line to the region's edges and below it. Fixed seeds give
 * the same frames on each run, so a failure can be repeated.
 */
#include "ovt_testmain.h"

#include "doppler/dopplerenvelope.h"
#include "doppler/dopplerframe.h"

#include <QRandomGenerator>

#include <cmath>
#include <vector>

using namespace ovt::doppler;

namespace {

// The tracer as its contract reads, one column at a time: each column searched from the region's top
// down and from its bottom up towards the zero line, two rows either side of it left out, pixels
// outside the frame skipped; the taller side kept.
EnvelopeTrace columnByColumn(const ImageBGRA& image, const ROI_int& roi, float z, int threshold)
{
    EnvelopeTrace trace;
    // Too small a region gives no entries at all, not a row of zeros. 10 x 10 is the smallest that
    // is traced.
    if (roi.width < 10 || roi.height < 10 || image.width < 1 || !image.data)
        return trace;
    // Added in 64 bits, so that a region far out cannot overflow int. With roi.x = -70, column 69
    // is x = -1 and skipped; column 70 is the frame's first.
    const auto inside = [&](int column, int row) {
        const int64_t x = int64_t(roi.x) + column;
        const int64_t y = int64_t(roi.y) + row;
        return x >= 0 && x < image.width && y >= 0 && y < image.height;
    };
    const auto bright = [&](int column, int row) {
        // The bounds check must come first, as it keeps pixelByte from reading outside the frame.
        // The comparison is strict: at threshold 60 a red of 60 is dark and 61 is bright.
        return inside(column, row) &&
               *pixelByte(image, int64_t(roi.x) + column, int64_t(roi.y) + row, redByte) > threshold;
    };
    for (int i = 0; i < roi.width; ++i) {
        int up = -1;
        // Starting at the far edge makes the first hit the outermost one. For z = 87.5 this search
        // ends at row 85 and the one from below at row 90, so rows 86 to 89 are never looked at.
        // For z = 1 the limit is -1 and the loop does not run.
        for (int o = 0; o <= int(std::floor(z - 2.0f)) && o < roi.height; ++o) {
            if (bright(i, o)) {
                up = o;
                break;
            }
        }
        int down = -1;
        for (int o = roi.height - 1; o >= int(std::ceil(z + 2.0f)) && o >= 0; --o) {
            if (bright(i, o)) {
                down = o;
                break;
            }
        }
        // Heights are cut to whole rows: z = 87.5 and up = 80 give 7, not 7.5.
        const int f = up >= 0 ? int(z - float(up)) : 0;
        const int e = down >= 0 ? int(float(down) - z) : 0;
        const bool both = up >= 0 && down >= 0;
        // Equal heights count as positive, except at 2: with z = 120, hits at rows 118 and 122
        // give f = e = 2, neither flag is set and the column gets height 0.
        const bool positive = both ? f > e || (f == e && f != 2) : up >= 0;
        const bool negative = both ? f < e : down >= 0;
        if (positive) {
            trace.rows.push_back(float(roi.y + up));
            trace.heights.push_back(float(f));
            trace.positiveSum += f;
        } else if (negative) {
            trace.rows.push_back(float(roi.y + down));
            trace.heights.push_back(float(-e));
            // Both sums add up magnitudes: a hit 40 rows below the zero line stores the height -40
            // but adds 40 to negativeSum.
            trace.negativeSum += e;
        } else {
            // A column without a result still gets an entry, on the zero line, so that index i
            // stays column i of the region.
            trace.rows.push_back(float(roi.y) + z);
            trace.heights.push_back(0.0f);
        }
    }
    return trace;
}

// A dark frame with a noisy spectrum around row `zero` of the region: columns reach up and down by
// amounts that vary along the region, some columns stay dark, and stray bright pixels lie above.
std::vector<uint8_t> spectrumFrame(int width, int height, const ROI_int& roi, int zero, quint32 seed)
{
    // Each draw moves the generator on, so an added or reordered draw changes the rest of the
    // frame for that seed.
    QRandomGenerator random(seed);
    std::vector<uint8_t> bytes(size_t(width) * size_t(height) * 4, 0);
    const auto put = [&](int x, int y, uint8_t red) {
        // The region may reach beyond the frame; such pixels are dropped.
        if (x < 0 || x >= width || y < 0 || y >= height)
            return;
        uint8_t* pixel = bytes.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
        // Random values in the other colour bytes, so that reading one of them instead of red
        // would change the trace.
        pixel[0] = uint8_t(random.bounded(256));
        pixel[1] = uint8_t(random.bounded(256));
        pixel[redByte] = red;
        pixel[3] = 255;
    };
    for (int i = 0; i < roi.width; ++i) {
        // About one column in seven stays dark and exercises the case without a hit.
        if (random.bounded(7) == 0)
            continue;
        // std::max keeps the bound positive: a zero line at 260 in a region of 200 rows would make
        // the second one -60; with 1 the draw is 0.
        const int above = int(random.bounded(std::max(1, zero)));
        const int below = int(random.bounded(std::max(1, roi.height - zero)));
        for (int o = zero - above; o <= zero + below; ++o)
            put(roi.x + i, roi.y + o, uint8_t(random.bounded(256)));
        // Red 255 passes even threshold 254. The row is drawn from the whole region, so the pixel
        // can also move the outermost hit below the zero line.
        if (random.bounded(5) == 0)
            put(roi.x + i, roi.y + int(random.bounded(roi.height)), 255);
    }
    return bytes;
}

} // namespace

// The tracer reads the frame row by row; what it finds is what the column-by-column search finds.
class TestDopplerEnvelope : public QObject
{
    Q_OBJECT

private slots:
    void sameAsColumnByColumn_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<float>("zero");
        QTest::addColumn<int>("threshold");
        QTest::newRow("inside, zero line in the middle") << 40 << 30 << 300 << 200 << 120.0f << 60;
        QTest::newRow("fractional zero line") << 40 << 30 << 301 << 199 << 87.5f << 60;
        QTest::newRow("zero line at the top") << 40 << 30 << 300 << 200 << 1.0f << 60;
        QTest::newRow("zero line at the bottom") << 40 << 30 << 300 << 200 << 198.0f << 60;
        // No row lies below this zero line, so only the search from the top can find anything.
        QTest::newRow("zero line below the region") << 40 << 30 << 300 << 200 << 260.0f << 60;
        QTest::newRow("threshold 0") << 40 << 30 << 300 << 200 << 120.0f << 0;
        QTest::newRow("threshold 254") << 40 << 30 << 300 << 200 << 120.0f << 254;
        QTest::newRow("narrow region") << 40 << 30 << 10 << 10 << 5.0f << 60;
        QTest::newRow("left of the frame") << -70 << 30 << 300 << 200 << 120.0f << 60;
        QTest::newRow("right of the frame") << 250 << 30 << 300 << 200 << 120.0f << 60;
        QTest::newRow("above the frame") << 40 << -80 << 300 << 200 << 120.0f << 60;
        // Only region rows 0 to 119 are inside the 320 rows of the frame, and the zero line at 120
        // is just outside.
        QTest::newRow("below the frame") << 40 << 200 << 300 << 200 << 120.0f << 60;
        QTest::newRow("around the frame") << -30 << -40 << 480 << 380 << 180.0f << 60;
        // No column is inside, so the trace is all zero heights but still has 300 entries.
        QTest::newRow("outside the frame") << 600 << 30 << 300 << 200 << 120.0f << 60;
    }

    void sameAsColumnByColumn()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(float, zero);
        QFETCH(int, threshold);
        constexpr int frameWidth = 480;
        constexpr int frameHeight = 320;
        const ROI_int roi{x, y, width, height};
        // One trace reused over the seeds, as the tracer keeps it from frame to frame.
        EnvelopeTrace trace;
        for (quint32 seed = 1; seed <= 20; ++seed) {
            // The spectrum is centred on a whole row, 87 for 87.5, while both tracers get the
            // fractional zero line.
            std::vector<uint8_t> bytes = spectrumFrame(frameWidth, frameHeight, roi, int(zero), seed);
            const ImageBGRA image{bytes.data(), frameWidth, frameHeight};
            traceEnvelope(image, roi, zero, threshold, trace);
            const EnvelopeTrace expected = columnByColumn(image, roi, zero, threshold);
            QCOMPARE(trace.heights, expected.heights);
            QCOMPARE(trace.rows, expected.rows);
            QCOMPARE(trace.positiveSum, expected.positiveSum);
            QCOMPARE(trace.negativeSum, expected.negativeSum);
        }
    }

    void smallRegionLeavesTraceEmpty()
    {
        // Each byte is 200, above the threshold of 60, so the trace can only stay empty because of
        // the 9 columns, one fewer than the minimum.
        std::vector<uint8_t> bytes(100 * 100 * 4, 200);
        const ImageBGRA image{bytes.data(), 100, 100};
        EnvelopeTrace trace;
        traceEnvelope(image, ROI_int{0, 0, 9, 50}, 20, 60, trace);
        QVERIFY(trace.heights.empty());
        QVERIFY(trace.rows.empty());
    }
};

OVT_TEST_MAIN(TestDopplerEnvelope)
#include "tst_dopplerenvelope.moc"
