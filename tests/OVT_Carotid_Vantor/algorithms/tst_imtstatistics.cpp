/*
 * Gives ImtStatistics::compute small LI and MA point rows and checks the smallest and largest
 * thickness and the standard deviation against values worked out by hand. The numbers after the
 * contours are the wall's slope and the pixels per millimetre, so the results are in millimetres.
 */
#include "ovt_testmain.h"

#include "algorithms/imtstatistics.h"

#include <cmath>
#include <limits>

namespace {

using Points = std::vector<cv::Point>;

Points row(int y, int count, int step = 5, int x0 = 0)
{
    Points points;
    for (int k = 0; k < count; ++k)
        points.emplace_back(x0 + k * step, y);
    return points;
}

} // namespace

class TestImtStatistics : public QObject
{
    Q_OBJECT
private slots:
    void constantThickness()
    {
        ImtStatistics statistics;
        float lo = 0;
        float hi = 0;
        float sd = 1;
        // The LI row runs from x = 2 to 57, past the MA's end at 55; that last point must not
        // disturb the 10 px / 10 = 1 mm.
        statistics.compute(row(10, 12, 5, 2), row(20, 12), 0, 10, lo, hi, sd);
        QVERIFY(std::abs(lo - 1.0f) < 1e-3f);
        QVERIFY(std::abs(hi - 1.0f) < 1e-3f);
        QVERIFY(sd < 1e-3f);
    }

    void extremesByMagnitude()
    {
        // LI points 10 px above the MA and 5 px below it, alternating: samples 1.0 and -0.5 mm.
        Points li;
        for (int k = 0; k < 10; ++k)
            li.emplace_back(3 + 5 * k, k % 2 ? 25 : 10);
        ImtStatistics statistics;
        float lo = 0;
        float hi = 0;
        float sd = 0;
        // The mean is 0.25 and each sample lies 0.75 from it, which is the deviation; lo and hi
        // keep their signs.
        statistics.compute(li, row(20, 12), 0, 10, lo, hi, sd);
        QVERIFY2(std::abs(lo + 0.5f) < 1e-3f, qPrintable(QString::number(lo)));
        QVERIFY2(std::abs(hi - 1.0f) < 1e-3f, qPrintable(QString::number(hi)));
        QVERIFY2(std::abs(sd - 0.75f) < 1e-3f, qPrintable(QString::number(sd)));
    }

    void alongATiltedWall()
    {
        // MA line y = 20 + x / 4; LI points about 8 px above it along the normal.
        Points ma;
        Points li;
        for (int k = 0; k < 12; ++k) {
            ma.emplace_back(8 * k, 20 + 2 * k);
            li.emplace_back(8 * k + 6, 13 + 2 * k);
        }
        ImtStatistics statistics;
        float lo = 0;
        float hi = 0;
        float sd = 0;
        // At x = 6 the MA is at 21.5 and the LI at 13: 8.5 / sqrt(1 + 1/16) = 8.25 px along the
        // normal, 1.03 mm.
        statistics.compute(li, ma, 0.25f, 8, lo, hi, sd);
        QVERIFY2(std::abs(lo - 1) < 0.05f && std::abs(hi - 1) < 0.05f,
                 qPrintable(QStringLiteral("%1 %2").arg(lo).arg(hi)));
        QVERIFY(sd < 0.01f);
    }

    void noCrossing()
    {
        // The LI points lie beyond the MA spline's ends.
        ImtStatistics statistics;
        float lo = 0;
        float hi = 7;
        float sd = 7;
        statistics.compute(row(10, 5, 5, 200), row(20, 12), 0, 10, lo, hi, sd);
        // Without a single sample lo stays infinite, so a caller can tell this from a thickness of
        // 0.
        QCOMPARE(lo, std::numeric_limits<float>::infinity());
        QCOMPARE(hi, 0.0f);
        QCOMPARE(sd, 0.0f);
    }
};

OVT_TEST_MAIN(TestImtStatistics)
#include "tst_imtstatistics.moc"
