/*
 * Checks the low-pass kernels at two levels: the raw table of DiameterKernels, and what
 * OVTAlgoImt::setLPFilter hands out for a frame rate after choosing a key and scaling its kernel
 * to unit sum. The raw table is tested for its keys, lengths, symmetry and sums; the handed-out
 * kernels for their frequency response, scaling, reference digits and choice of key. Qt Test runs
 * a slot once for each row that the slot of the same name ending in _data adds.
 */
#include "ovt_testmain.h"

#include "algorithms/diameterkernels.h"
#include "algorithms/ovtalgoimt.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr double pi = 3.141592653589793;
// About 0.7071, the gain at which half the power passes: the usual cut-off level.
const double halfPower = 1 / std::sqrt(2.0);

// Zero-phase gain of a symmetric kernel at f Hz.
double gain(const std::vector<double>& c, double f, double fps)
{
    // Index of the centre tap, 3 for 7 taps. The length must be odd, and an empty kernel would
    // wrap the unsigned subtraction.
    const size_t half = (c.size() - 1) / 2;
    double g = c[half];
    // Taps at equal distance from the centre are equal, so their sine parts cancel and each pair
    // adds 2 c cos(...). Only the right half is read, so the result holds for symmetric kernels
    // alone. It is signed: a stop-band gain can be negative.
    for (size_t k = 1; k <= half; ++k)
        g += 2 * c[half + k] * std::cos(2 * pi * f / fps * double(k));
    return g;
}

// Returns size_t because QCOMPARE against c.size() wants the same type on both sides.
size_t tapsFor(int key)
{
    return key <= 36 ? 7 : key <= 66 ? 9 : 11;
}

} // namespace

class TestDiameterKernels : public QObject
{
    Q_OBJECT

private slots:
    void tableHoldsTwentyFourSymmetricKernelsOfTheirLengths()
    {
        const std::map<int, std::vector<double>> table = DiameterKernels::table();
        // Equal sizes and each of these distinct keys found together prove that the table has no
        // further key.
        const std::vector<int> keys{16, 18, 20, 22, 24, 25, 26, 28, 30, 32, 34, 36,
                                    40, 44, 48, 50, 54, 58, 62, 66, 70, 80, 90, 100};
        QCOMPARE(table.size(), keys.size());
        for (int key : keys) {
            QVERIFY2(table.count(key) == 1, qPrintable(QString::number(key)));
            const std::vector<double>& c = table.at(key);
            QCOMPARE(c.size(), tapsFor(key));
            for (size_t i = 0; i < c.size() / 2; ++i)
                QCOMPARE(c[i], c[c.size() - 1 - i]);
            // The raw kernels need not sum to exactly 1; the selection divides the sum out.
            const double sum = std::accumulate(c.begin(), c.end(), 0.0);
            QVERIFY2(sum >= 0.90 && sum <= 1.10, qPrintable(QString::number(key)));
        }
    }

    // Every kernel against the character of the table: unit gain at 0 Hz, 1/sqrt(2) reached between
    // 5.2 and 6.2 Hz, at most 0.1 from its stop-band edge (7.2 Hz at 16 fps, at most 13.4 Hz) to half
    // the frame rate, and the pass band (0-3 Hz) within its limits.
    void everyKernelHasTheTablesFrequencyResponse_data()
    {
        QTest::addColumn<int>("key");
        for (const auto& [key, kernel] : DiameterKernels::table())
            QTest::newRow(qPrintable(QStringLiteral("%1 fps").arg(key))) << key;
    }

    void everyKernelHasTheTablesFrequencyResponse()
    {
        QFETCH(int, key);
        const std::vector<double> c = OVTAlgoImt::setLPFilter(key);
        const double fps = key;
        const double nyquist = fps / 2;
        // At 0 Hz every cosine is 1, so the gain is the plain sum of the taps; the margin is for
        // rounding.
        QVERIFY(std::abs(gain(c, 0, fps) - 1) < 1e-12);

        const bool shortKernel = c.size() == 7;
        // The 7-tap kernels may ripple up to 1.22 in the pass band; the longer ones may not exceed
        // 1 beyond rounding.
        const double passLow = shortKernel ? 0.90 : 0.91;
        const double passHigh = shortKernel ? 1.22 : 1.0 + 1e-12;
        // At 16 fps the scan ends at 8 Hz, so that kernel needs a limit of its own below it.
        const double stopLimit = key == 16 ? 7.2 : 13.4;
        double stopEdge = 0; // above it the gain stays within 0.1
        // Both ends are included; at 100 fps the grid step is 50 / 10000 = 0.005 Hz.
        for (int i = 0; i <= 10000; ++i) {
            const double f = nyquist * i / 10000;
            const double g = gain(c, f, fps);
            const QByteArray where = QByteArray::number(f, 'f', 4) + " Hz: " + QByteArray::number(g, 'f', 5);
            if (f <= 3)
                QVERIFY2(g >= passLow && g <= passHigh, where.constData());
            // Nothing is asked between 5.2 and 6.2 Hz, so the crossing of halfPower has to fall
            // there.
            if (f < 5.2)
                QVERIFY2(g > halfPower, where.constData());
            if (f > 6.2)
                QVERIFY2(g < halfPower, where.constData());
            // Frequencies rise, so the last one above 0.1 stays. The absolute value counts
            // negative lobes too, and a late ripple moves the edge up.
            if (std::abs(g) > 0.1)
                stopEdge = f;
        }
        QVERIFY2(stopEdge <= stopLimit, qPrintable(QString::number(stopEdge)));
    }

    void selectionNormalisesToUnitSum()
    {
        // The selection may only scale: each tap is the raw one divided by the raw sum, so the
        // kernel keeps its shape.
        for (const auto& [key, kernel] : DiameterKernels::table()) {
            const std::vector<double> c = OVTAlgoImt::setLPFilter(key);
            const double sum = std::accumulate(kernel.begin(), kernel.end(), 0.0);
            QCOMPARE(c.size(), kernel.size());
            for (size_t i = 0; i < c.size(); ++i)
                QCOMPARE(c[i], kernel[i] / sum);
        }
    }

    // The reference rows, after normalisation, to their 6 digits.
    void referenceRowsToTheirDigits_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<std::vector<double>>("row");
        QTest::newRow("25") << 25
                            << std::vector<double>{-0.066956, -0.029068, 0.314363, 0.563323, 0.314363, -0.029068,
                                                   -0.066956};
        QTest::newRow("30") << 30
                            << std::vector<double>{-0.024746, 0.021769, 0.274514, 0.456926, 0.274514, 0.021769,
                                                   -0.024746};
        QTest::newRow("50") << 50
                            << std::vector<double>{-0.012769, 0.011562, 0.107591, 0.240914, 0.305406, 0.240914,
                                                   0.107591, 0.011562, -0.012769};
        QTest::newRow("100") << 100
                             << std::vector<double>{0.018291, 0.044943, 0.081759, 0.121623, 0.151761, 0.163244,
                                                    0.151761, 0.121623, 0.081759, 0.044943, 0.018291};
    }

    void referenceRowsToTheirDigits()
    {
        QFETCH(int, key);
        QFETCH(std::vector<double>, row);
        const std::vector<double> c = OVTAlgoImt::setLPFilter(key);
        QCOMPARE(c.size(), row.size());
        // Half a unit of the sixth decimal, the most that rounding the reference can have moved a
        // tap.
        for (size_t i = 0; i < c.size(); ++i)
            QVERIFY2(std::abs(c[i] - row[i]) < 0.5e-6, qPrintable(QString::number(c[i], 'f', 8)));
    }

    // The nearest key wins; a tie goes to the lower key.
    void selectionPicksTheNearestKey_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("key");
        QTest::newRow("27: tie of 26 and 28") << 27.0 << 26;
        QTest::newRow("25") << 25.0 << 25;
        QTest::newRow("25.4") << 25.4 << 25;
        QTest::newRow("25.5: tie of 25 and 26") << 25.5 << 25;
        QTest::newRow("29.9") << 29.9 << 30;
        QTest::newRow("38: tie of 36 and 40") << 38.0 << 36;
        QTest::newRow("38.1") << 38.1 << 40;
        // 58 is 1.94 away and 62 is 2.06 away, so the lower key wins without a tie.
        QTest::newRow("59.94") << 59.94 << 58;
        QTest::newRow("75: tie of 70 and 80") << 75.0 << 70;
        QTest::newRow("95.5") << 95.5 << 100;
        // Rates below the table end at its lowest key, and rates above it at its highest.
        QTest::newRow("-1") << -1.0 << 16;
        QTest::newRow("0") << 0.0 << 16;
        QTest::newRow("1000") << 1000.0 << 100;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 16;
        // Infinity falls back to the lowest key, as not-a-number does, although the finite 1000
        // goes to 100.
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 16;
    }

    void selectionPicksTheNearestKey()
    {
        QFETCH(double, fps);
        QFETCH(int, key);
        // setLPFilter returns taps and not the key, so the choice is seen through the kernel of
        // the expected key, which an exact rate selects.
        QCOMPARE(OVTAlgoImt::setLPFilter(fps), OVTAlgoImt::setLPFilter(key));
    }
};

OVT_TEST_MAIN(TestDiameterKernels)
#include "tst_diameterkernels.moc"
