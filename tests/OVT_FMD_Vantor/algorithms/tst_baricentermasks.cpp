/*
 * Checks that mask pairs get the right size, shape and spread for a calibration in pixels per
 * millimetre, and that a centroid computed with them moves a point toward a nearby step in
 * brightness. The mask tests read a BaricenterMasks directly after initBaricenterMasks; the
 * centroid tests feed synthetic squares to computeBaricenter, which measures a square of the
 * mask's own size. Qt Test runs a slot once for each row its _data partner adds, and QFETCH finds
 * a value by column name and type, so the two must be kept in step.
 */
#include "algorithms/baricenter.h"
#include "algorithms/baricentermasks.h"
#include "ovt_testmain.h"

#include <opencv2/core.hpp>

#include <cmath>

using ovt::fmd::BaricenterMasks;
using ovt::fmd::CentroidMasks;

namespace {

// A square of `side` pixels with a blurred horizontal step from 20 to 200 whose half-contrast line
// lies `edge` rows below the centre row (then rotated a quarter turn when `vertical`).
cv::Mat1f stepSquare(int side, double edge, bool vertical = false)
{
    cv::Mat1f square(side, side);
    const int half = (side - 1) / 2;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            // Half of erfc is the normal distribution function, here with a spread of 0.8 pixels.
            // For side 23 and edge 3 the centre is row 11, so at row 14 across is 0, erfc gives 1
            // and the grey value is 110, half-way between 20 and 200.
            const double across = (vertical ? c : r) - half - edge;
            square(r, c) = float(20 + 180 * 0.5 * std::erfc(-across / (0.8 * std::sqrt(2.0))));
        }
    }
    return square;
}

} // namespace

class TestBaricenterMasks : public QObject
{
    Q_OBJECT
private slots:
    void sizesFollowTheCalibration_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::addColumn<int>("large");
        QTest::addColumn<int>("small");
        // The sizes fit 2 * round(2 r) + 1 with r1 = 0.55 and r2 = 0.3 times the calibration, but
        // no less than at 10 px/mm. At 12.3 px/mm 2 r1 = 13.53 rounds to 14 and gives 29; 2 r2 =
        // 7.38 rounds to 7 and gives 15.
        QTest::newRow("0.5 px/mm") << 0.5f << 23 << 13;
        QTest::newRow("1 px/mm") << 1.0f << 23 << 13;
        QTest::newRow("10 px/mm") << 10.0f << 23 << 13;
        QTest::newRow("12.3 px/mm") << 12.3f << 29 << 15;
        QTest::newRow("20 px/mm") << 20.0f << 45 << 25;
        // 2 r1 = 60.5 is rounded away from zero.
        QTest::newRow("55 px/mm") << 55.0f << 123 << 67;
        QTest::newRow("100 px/mm") << 100.0f << 221 << 121;
    }
    void sizesFollowTheCalibration()
    {
        QFETCH(float, calibration);
        QFETCH(int, large);
        QFETCH(int, small);
        BaricenterMasks masks;
        masks.initBaricenterMasks(calibration);
        QCOMPARE(masks.large().size, large);
        QCOMPARE(masks.small().size, small);
        // The centroids skip what lies outside the disc runs: there both masks are zero.
        for (const CentroidMasks* m : {&masks.large(), &masks.small()}) {
            QCOMPARE(m->mean.rows, m->size);
            QCOMPARE(m->weight.cols, m->size);
            QCOMPARE(int(m->discStart.size()), m->size);
            QCOMPARE(int(m->columnOffsets.size()), m->size);
            for (int r = 0; r < m->size; ++r) {
                // The first column inside the disc; by symmetry the run ends at size - first - 1.
                // A start one column off would drop a weighted pixel or visit a zero one.
                const int first = m->discStart[size_t(r)];
                for (int c = 0; c < m->size; ++c) {
                    const bool inside = c >= first && c < m->size - first;
                    QCOMPARE(m->mean(r, c) > 0, inside);
                    QCOMPARE(m->weight(r, c) > 0, inside);
                }
            }
        }
    }

    void spreadsAreTheRadiusAndSixtyThreeHundredthsOfIt()
    {
        BaricenterMasks masks;
        masks.initBaricenterMasks(20);
        // r1 = 11 px, r2 = 6 px at 20 px/mm: neighbour / centre = exp(-1 / (2 sigma^2)).
        auto ratio = [](const cv::Mat1f& mask) {
            const int h = (mask.rows - 1) / 2;
            return double(mask(h, h + 1)) / double(mask(h, h));
        };
        auto expected = [](double sigma) { return std::exp(-1 / (2 * sigma * sigma)); };
        QVERIFY(std::abs(ratio(masks.large().weight) - expected(11)) < 1e-6);
        QVERIFY(std::abs(ratio(masks.large().mean) - expected(0.63 * 11)) < 1e-6);
        QVERIFY(std::abs(ratio(masks.small().weight) - expected(6)) < 1e-6);
        QVERIFY(std::abs(ratio(masks.small().mean) - expected(0.63 * 6)) < 1e-6);
    }

    void refusedOrUnchangedCalibrationsKeepTheMasks_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::newRow("below 0") << -1.0f;
        QTest::newRow("above 1000") << 1000.5f;
        // NaN compares false with both limits, so a check that merely asks for too small or too
        // large would let it through.
        QTest::newRow("not a number") << std::nanf("");
        QTest::newRow("the same") << 20.0f;
    }
    void refusedOrUnchangedCalibrationsKeepTheMasks()
    {
        QFETCH(float, calibration);
        BaricenterMasks masks;
        // The return value tells whether masks were built: true here, false below, where the set
        // stays as it is.
        QVERIFY(masks.initBaricenterMasks(20));
        const float* weights = masks.large().weight.ptr<float>();
        QVERIFY(!masks.initBaricenterMasks(calibration));
        QCOMPARE(masks.calibration(), 20.0f);
        QCOMPARE(masks.large().size, 45);
        // Not rebuilt: the very same buffer.
        QCOMPARE(masks.large().weight.ptr<float>(), weights);
    }

    void aNewSetIsBuiltForOnePixelPerMillimetre()
    {
        // No init call: the constructor alone must leave usable masks.
        const BaricenterMasks masks;
        QCOMPARE(masks.calibration(), 1.0f);
        QCOMPARE(masks.large().size, 23);
        QCOMPARE(masks.small().size, 13);
    }

    void gaussianIsADiscSummingToOne_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<float>("sigma");
        QTest::newRow("5, 1") << 5 << 1.0f;
        QTest::newRow("23, 5.5") << 23 << 5.5f;
        QTest::newRow("13, 1.89") << 13 << 1.89f;
    }
    void gaussianIsADiscSummingToOne()
    {
        QFETCH(int, size);
        QFETCH(float, sigma);
        cv::Mat1f mask;
        ovt::fmd::initGaussian(mask, unsigned(size), sigma);
        QCOMPARE(mask.rows, size);
        QCOMPARE(mask.cols, size);
        QVERIFY(std::abs(cv::sum(mask)[0] - 1) < 1e-5);
        const int h = (size - 1) / 2;
        for (int i = -h; i <= h; ++i) {
            for (int j = -h; j <= h; ++j) {
                const float value = mask(i + h, j + h);
                QCOMPARE(value, mask(j + h, -i + h)); // a quarter turn
                // The rim belongs to the disc: with h = 2 the offset (0, 2) gives 4 and keeps its
                // weight, while (1, 2) gives 5 and must be zero.
                if (i * i + j * j > h * h)
                    QCOMPARE(value, 0.0f);
                else
                    QVERIFY(std::abs(value / mask(h, h) - std::exp(-(i * i + j * j) / (2.0 * sigma * sigma))) < 1e-5);
            }
        }
    }

    void centroidOfAUniformSquareStays()
    {
        BaricenterMasks masks;
        masks.initBaricenterMasks(10);
        // 23 is the large size at 10 px/mm. A square of another size would give the same zero
        // offset without being measured.
        const cv::Mat1f square(23, 23, 120.0f);
        QCOMPARE(ovt::fmd::computeBaricenter(square, masks.large()), cv::Point2f(0, 0));
    }

    void centroidOfASquareOfAnotherSizeStays()
    {
        BaricenterMasks masks;
        masks.initBaricenterMasks(10);
        // The step two rows off centre would shift the point if it were measured, so a zero offset
        // shows that a 13 pixel square is turned down for 23 pixel masks.
        QCOMPARE(ovt::fmd::computeBaricenter(stepSquare(13, 2), masks.large()), cv::Point2f(0, 0));
    }

    // Centred on an interface the weights balance; beside it the point moves toward it.
    void centroidSettlesOnAnInterface_data()
    {
        QTest::addColumn<double>("edge");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("on the edge") << 0.0 << false;
        QTest::newRow("on a vertical edge") << 0.0 << true;
        QTest::newRow("edge 3 rows below") << 3.0 << false;
        QTest::newRow("edge 2.5 rows above") << -2.5 << false;
        QTest::newRow("edge 3 columns right") << 3.0 << true;
    }
    void centroidSettlesOnAnInterface()
    {
        QFETCH(double, edge);
        QFETCH(bool, vertical);
        BaricenterMasks masks;
        masks.initBaricenterMasks(10);
        for (const CentroidMasks* m : {&masks.large(), &masks.small()}) {
            const cv::Point2f offset = ovt::fmd::computeBaricenter(stepSquare(m->size, edge, vertical), *m);
            const double along = vertical ? offset.y : offset.x;
            const double across = vertical ? offset.x : offset.y;
            QVERIFY(std::abs(along) < 1e-4);
            // The sign check below needs a product above 0, which a step through the centre cannot
            // give, so that case asks for almost no movement instead.
            if (edge == 0) {
                QVERIFY2(std::abs(across) < 1e-4, qPrintable(QString::number(across)));
            } else {
                // Toward the edge, without passing it.
                QVERIFY(across * edge > 0);
                QVERIFY(std::abs(across) <= std::abs(edge));
            }
        }
    }
};

// A Q_OBJECT class defined in a .cpp needs its moc output included below it, where the class is
// complete.
OVT_TEST_MAIN(TestBaricenterMasks)
#include "tst_baricentermasks.moc"
