/*
 * Tests the search for the LI and MA edges of a wall on drawn pictures whose edge rows, tilt and
 * thickness are known beforehand. A scene is described, drawn into a frame and handed to a search
 * that has been calibrated and given a sub-region; the returned points, fitted lines, IMT and
 * result code are then held against the scene. The edge operator underneath, and the field that
 * evaluates it for the search, are compared with each other on random pictures. The fixtures build
 * scenes that several tests share, and no state passes from one test to the next.
 */
#include "ovt_testmain.h"

#include "syntheticwall.h"
#include "walltestsetup.h"

#include "algorithms/edgestrengthfield.h"
#include "algorithms/walledgesearch.h"

#include <opencv2/core.hpp>

#include <cmath>
#include <limits>

using namespace ovt::test;

namespace {

// Radians in one degree: multiply a tilt by it for the standard functions, divide the result of
// atan by it to get degrees back.
constexpr double degree = 3.141592653589793 / 180;
// Written into output fields before a search. A field that still holds it afterwards was not
// touched by the search.
constexpr float sentinel = 777.0f;

// Region of the wall tests: 120 px wide, 30 columns.
constexpr int regionX = 100;
constexpr int regionWidth = 120;
// The fixtures' scenes pivot here, so a tilted edge has its nominal row at x = 160. Fitted lines
// are compared at this column, the middle of the sub-region, where an error in the slope adds
// least to the error in the row.
constexpr double centreX = regionX + regionWidth / 2;

// Filled by position in the tests, so a change of the member order must be repeated in their
// braces. Calibration is in px/mm, tilt in degrees, and noise is the sigma handed to the scene.
struct FarWallCase
{
    double calibration;
    double tilt;
    // True turns the sub-region by the tilt, so its columns cross the wall squarely. False leaves
    // it level over a wall that may still be tilted.
    bool rotateRegion;
    double imtMm;
    // Added to LI row 150 to put the true edge between pixel rows: 0.85 gives 150.85, for which
    // the nearest row a point can take is 151.
    double rowOffset;
    double noise;
};

// A far wall in the lower half of a tall frame, its LI about 30 % down the sub-region.
struct FarWallFixture
{
    WallScene scene;
    int halfHeight = 0;
    // Row of the upper left corner of the sub-region, to be passed to place() together with
    // regionX and halfHeight.
    int y = 0;
    // Thickness across the wall, perpendicular to it, not along a pixel column.
    double imtPx = 0;

    FarWallFixture(const FarWallCase& c, unsigned seed)
    {
        imtPx = c.imtMm * c.calibration;
        // Despite its name this is the number of rows the sub-region spans. The factor 2.6 keeps
        // the MA inside: at 55 px/mm and 0.7 mm the IMT is 38.5 px and halfHeight 101, so with the
        // LI near 30 % the MA lies near 68 %. Thin walls get the floor of 50 rows.
        halfHeight = std::max(50, int(std::ceil(2.6 * imtPx)));
        scene.width = regionX + regionWidth + 100;
        scene.height = 170 + 2 * halfHeight + 60;
        scene.pivotX = centreX;
        scene.nearMA = {30, c.tilt};
        scene.nearLI = {40, c.tilt};
        scene.farLI = {150 + c.rowOffset, c.tilt};
        // Two parallel tilted lines lie further apart along a column than across the wall, hence
        // the cosine. An IMT of 35.75 px at 8 degrees becomes about 36.1 rows.
        scene.farMA = {scene.farLI.row + imtPx / std::cos(c.tilt * degree), c.tilt};
        scene.noiseSigma = c.noise;
        scene.seed = seed;
        const double rotation = c.rotateRegion ? c.tilt : 0;
        // Taken with the same rotation the search will use. The LI is placed at 30 % of the
        // samples across the wall, not of halfHeight, because the two differ once the region is
        // turned.
        const int across = samplesAcross(halfHeight, rotation);
        // The upper edge runs along the rotation from x = regionX; unrotated it is level at the centre.
        const double rowOfEdge = c.rotateRegion ? scene.rowAt(scene.farLI, regionX) : scene.rowAt(scene.farLI, centreX);
        y = int(std::lround(rowOfEdge - 0.3 * across));
    }
};

// A near wall with a lower LI threshold than the tracker's, so that its weaker LI edge counts.
struct NearPairFixture
{
    WallScene scene;
    WallEdgeSearch search;
    SyntheticFrame frame;
    double imtMm = 0.7;
    double imtPx = 0;

    // On the near wall the MA is the upper edge and the LI lies below it, the reverse of the far
    // wall. The sub-region is always rotated by the tilt here.
    NearPairFixture(double calibration, double tilt)
    {
        imtPx = imtMm * calibration;
        const int halfHeight = std::max(50, int(std::ceil(2.6 * imtPx)));
        scene.width = regionX + regionWidth + 100;
        scene.height = 2 * halfHeight + 240;
        scene.pivotX = centreX;
        scene.nearMA = {80.3, tilt};
        scene.nearLI = {80.3 + imtPx / std::cos(tilt * degree), tilt};
        // Keeps the far wall out of the near sub-region. With halfHeight 50 the frame has 340 rows
        // and the far LI sits at row 300, while the near sub-region begins some 15 rows above the
        // MA near row 80.
        scene.farLI = {scene.height - 40.0, tilt};
        scene.farMA = {scene.height - 30.0, tilt};
        scene.noiseSigma = 2;
        frame = drawWallScene(scene);
        calibrate(search, float(calibration));
        // Must equal the angle given to samplesAcross below, otherwise the region starts at the
        // wrong distance above the MA.
        search.rotation = tilt;
        search.nearWall.liFraction = 0.5f;
        const int across = samplesAcross(halfHeight, tilt);
        // The row is read at regionX, not at the centre, because the upper edge of a rotated
        // region starts there. At a tilt of 5 degrees the wall is tan(5) * 60 = 5.2 rows higher at
        // that point than at the pivot.
        place(search.nearWall, regionX, int(std::lround(scene.rowAt(scene.nearMA, regionX) - 0.3 * across)),
              regionWidth, halfHeight);
    }
};

// Columns and streamed values must agree in order and type, and farWallEdges fetches them by these
// names.
void addFarWallRows()
{
    QTest::addColumn<double>("calibration");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<bool>("rotateRegion");
    QTest::addColumn<double>("imtMm");
    QTest::addColumn<double>("rowOffset");
    QTest::addColumn<double>("noise");
    QTest::addColumn<int>("seed");
    // Advances with each row added, so the 33 rows get the seeds 11 to 43 and each has its own
    // noise. Inserting a row shifts the seeds of the rows after it.
    int seed = 11;
    for (const double c : {10.0, 20.0, 55.0}) {
        // The typed parameters matter: a literal 0 for the tilt arrives as a double, which is what
        // the column was declared to hold. Streaming the int itself would not match the column.
        const auto row = [&](const char* what, double tilt, bool rotate, double imt, double offset, double noise) {
            QTest::addRow("%g px/mm, %s", c, what) << c << tilt << rotate << imt << offset << noise << seed++;
        };
        row("level, row +0.15", 0, false, 0.7, 0.15, 0);
        row("level, row +0.35, noise", 0, false, 0.8, 0.35, 3);
        row("level, row +0.6, noise", 0, false, 0.6, 0.6, 3);
        row("level, row +0.85", 0, false, 0.9, 0.85, 1);
        row("tilt 3, rotated region", 3, true, 0.7, 0.2, 0);
        row("tilt 5.5, rotated region, noise", 5.5, true, 0.75, 0.7, 3);
        row("tilt 8, rotated region, noise", 8, true, 0.65, 0.4, 2);
        row("tilt -4, rotated region, noise", -4, true, 0.8, 0.55, 3);
        row("tilt -7, rotated region", -7, true, 0.7, 0.1, 1);
        row("tilt 3, level region, noise", 3, false, 0.7, 0.3, 3);
        row("tilt -5, level region", -5, false, 0.85, 0.9, 0);
    }
}

// Every byte drawn at random: the strength must match the operator on any picture, not only on walls.
SyntheticFrame noiseFrame(int width, int height, uint64_t seed)
{
    SyntheticFrame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    // A fixed seed gives the same picture on each run, so a mismatch can be reproduced.
    cv::RNG rng(seed);
    // The upper bound of uniform is exclusive, so the bytes cover 0 to 255. The fourth byte of a
    // pixel is random too, so an operator that reads a wrong channel shows up.
    for (uint8_t& byte : frame.pixels)
        byte = uint8_t(rng.uniform(0, 256));
    return frame;
}

QString lineReport(const char* name, double found, double truth)
{
    return QStringLiteral("%1 at the centre %2, truth %3").arg(QLatin1String(name)).arg(found).arg(truth);
}

} // namespace

// Qt Test runs the private slots as test functions and calls a slot with the suffix _data first to
// fill the rows of its namesake. Each test builds its own search and frame, so tests can be added,
// removed or reordered freely.
class TestWallEdgeSearch : public QObject
{
    Q_OBJECT
private slots:
    // Apart from the kernel side, the expected values are multiples of the calibration: 0.07085
    // for the mean sigma, twice that for the moment sigma, 0.3 for the fit tolerance and 0.24 for
    // the reselection tolerance. At 10 px/mm that is 0.7085, 1.417, 3.0 and 2.4.
    void kernelsAndTolerances_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::addColumn<unsigned>("size");
        QTest::addColumn<float>("meanSigma");
        QTest::addColumn<float>("momentSigma");
        QTest::addColumn<float>("fitTolerance");
        QTest::addColumn<float>("reselection");
        QTest::newRow("10 px/mm") << 10.0f << 7u << 0.7085f << 1.417f << 3.0f << 2.4f;
        QTest::newRow("5 px/mm") << 5.0f << 3u << 0.35425f << 0.7085f << 1.5f << 1.2f;
        QTest::newRow("20 px/mm") << 20.0f << 13u << 1.417f << 2.834f << 6.0f << 4.8f;
        // The sigmas are zero as placeholders: with side 1 the test stops before it reads them,
        // since a single weight has no neighbour to derive a sigma from.
        QTest::newRow("1.5 px/mm: side 1") << 1.5f << 1u << 0.0f << 0.0f << 0.45f << 0.36f;
        QTest::newRow("1.76 px/mm: still side 1") << 1.76f << 1u << 0.0f << 0.0f << 0.528f << 0.4224f;
        QTest::newRow("1.77 px/mm: side 3") << 1.77f << 3u << 0.1254f << 0.2508f << 0.531f << 0.4248f;
        QTest::newRow("54.6 px/mm: side 31") << 54.6f << 31u << 3.8684f << 7.7368f << 16.38f << 13.104f;
        QTest::newRow("54.7 px/mm: side 33") << 54.7f << 33u << 3.8755f << 7.751f << 16.41f << 13.128f;
        // The cap holds the side alone. The sigmas and tolerances keep growing with the
        // calibration, so here the kernel cuts the Gaussian off well before it has faded.
        QTest::newRow("100 px/mm: capped at 33") << 100.0f << 33u << 7.085f << 14.17f << 30.0f << 24.0f;
    }

    void kernelsAndTolerances()
    {
        QFETCH(float, calibration);
        QFETCH(unsigned, size);
        QFETCH(float, meanSigma);
        QFETCH(float, momentSigma);
        QFETCH(float, fitTolerance);
        QFETCH(float, reselection);
        WallEdgeSearch search;
        calibrate(search, calibration);
        // One call of calibrate must set up both walls alike, so the same expectations are applied
        // to each.
        for (const IMTWallParams* wall : {&search.nearWall, &search.farWall}) {
            QCOMPARE(wall->kernelSize, size);
            QCOMPARE(wall->kernelRadius, (size - 1) / 2);
            QCOMPARE(wall->meanKernel.size(), size_t(size * size));
            QCOMPARE(wall->momentKernel.size(), size_t(size * size));
            QCOMPARE(wall->fitTolerance, fitTolerance);
            QCOMPARE(wall->liTolerance, reselection);
            QCOMPARE(wall->maTolerance, reselection);
            if (size == 1)
                continue;
            // The sigma from the fall-off next to the centre: exp(-1 / (2 sigma^2)).
            const size_t centre = size_t(size * size / 2);
            // Solves the fall-off for sigma; scaling the kernel to sum 1 cancels in the ratio. For
            // sigma 0.7085 the neighbour is exp(-0.996) = 0.369 of the centre, and -1 / (2 * ln
            // 0.369) = 0.502, whose root is 0.7085 again.
            const auto sigmaOf = [&](const std::vector<float>& k) {
                return std::sqrt(-1.0 / (2 * std::log(double(k[centre + 1]) / double(k[centre]))));
            };
            QVERIFY2(std::abs(sigmaOf(wall->meanKernel) - meanSigma) < 1e-3 * meanSigma,
                     qPrintable(QString::number(sigmaOf(wall->meanKernel))));
            QVERIFY(std::abs(sigmaOf(wall->momentKernel) - momentSigma) < 1e-3 * momentSigma);
        }
    }

    void tolerancesFollowTheTrackerCalibration()
    {
        WallEdgeSearch search;
        // The tracker runs at 10 px/mm and the wall scale doubles it, matching the 20 passed to
        // setWallPar. The tolerances must come out as 0.3 * 20 and 0.24 * 20: the bare tracker
        // calibration would give 3.0 and 2.4, and applying the factor of 2 twice would give 12.0
        // and 9.6.
        search.calibration = 10;
        search.farWall.distanceScale = 2;
        search.setWallPar(search.farWall, 20);
        QCOMPARE(search.farWall.kernelSize, 13u);
        QCOMPARE(search.farWall.fitTolerance, 6.0f);
        QCOMPARE(search.farWall.liTolerance, 4.8f);
    }

    void discGaussian()
    {
        std::vector<float> kernel;
        WallEdgeSearch::initGaussian(kernel, 7, 1.417f);
        QCOMPARE(kernel.size(), size_t(49));
        float sum = 0;
        for (int j = -3; j <= 3; ++j) {
            for (int i = -3; i <= 3; ++i) {
                const float value = kernel[size_t((j + 3) * 7 + i + 3)];
                sum += value;
                // A disc: zero outside radius 3 (the corners, and (3, 1) at 3.16).
                QCOMPARE(value == 0, i * i + j * j > 9);
                // Row and column offsets swapped: the weight depends on the distance from the
                // centre, so the kernel equals its transpose.
                QCOMPARE(value, kernel[size_t((i + 3) * 7 + j + 3)]);
            }
        }
        // Weights that sum to 1 keep the weighted mean of a flat area equal to its grey value. The
        // sum has to be taken over the disc, after the corners are dropped.
        QVERIFY(std::abs(sum - 1) < 1e-6f);

        WallEdgeSearch::initGaussian(kernel, 1, 0.1f);
        QCOMPARE(kernel, std::vector<float>{1.0f});
        // Sigma 0 would divide by zero in the exponent. The expected result is the limit of an
        // ever narrower Gaussian: all the weight on the centre.
        WallEdgeSearch::initGaussian(kernel, 3, 0);
        QCOMPARE(kernel, (std::vector<float>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
        // An even side has no centre pixel. The vector still holds nine weights from the call
        // before, so the empty result shows that a refused size clears the output.
        WallEdgeSearch::initGaussian(kernel, 4, 1);
        QVERIFY(kernel.empty());
    }

    void edgeStrengthOfAHardStep()
    {
        // Left half 40, right half 200: a step between two columns.
        SyntheticFrame frame;
        frame.width = 40;
        frame.height = 40;
        frame.pixels.assign(40 * 40 * 4, 0);
        // Byte 2 of a BGRA pixel is red. The other channels stay 0, so the step is visible in red
        // alone.
        for (int y = 0; y < 40; ++y)
            for (int x = 20; x < 40; ++x)
                frame.pixels[size_t(y * 40 + x) * 4 + 2] = 200;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x)
                frame.pixels[size_t(y * 40 + x) * 4 + 2] = 40;
        WallEdgeSearch search;
        calibrate(search, 10);
        const IMTWallParams& wall = search.farWall;
        // Samples row 20, far from the upper and lower border, with the kernels for 10 px/mm,
        // whose side is 7. The window around x covers the columns x - 3 to x + 3.
        const auto foam = [&](int x) {
            return WallEdgeSearch::computeFOAM(frame.view(), x, 20, wall.meanKernel, wall.momentKernel, 7);
        };
        // Flat away from the step; the two columns beside it respond alike, so neither is a maximum.
        QVERIFY(foam(5) < 1e-3f);
        QVERIFY(foam(33) < 1e-3f);
        // The window around column 19 holds four dark columns and three bright ones, that around
        // column 20 three dark and four bright. They mirror each other, hence the equal strengths.
        // Around column 18 the split is five to two, which is weaker.
        QVERIFY(foam(19) > 30);
        QVERIFY2(std::abs(foam(19) - foam(20)) < 1e-4f * foam(19), qPrintable(QString::number(foam(19) - foam(20))));
        QVERIFY(foam(18) < foam(19));

        // Side 1: no strength anywhere.
        WallEdgeSearch::initGaussian(search.farWall.meanKernel, 1, 0.1f);
        // Column 19 touches the step, yet a window of one pixel has no spread. The result is 0, a
        // valid measurement without an edge, as distinct from the -1 of a refused window.
        QCOMPARE(WallEdgeSearch::computeFOAM(frame.view(), 19, 20, search.farWall.meanKernel,
                                             search.farWall.meanKernel, 1),
                 0.0f);
    }

    // With side 7 in a frame of 40 by 40 the centre may lie from 3 to 36. At 2 the window would
    // begin at -1, and at 37 it would end at 40, one past the last pixel.
    void edgeStrengthRefusesWindowsOutsideTheFrame_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("size");
        QTest::newRow("left") << 2 << 20 << 7;
        QTest::newRow("top") << 20 << 2 << 7;
        QTest::newRow("right") << 37 << 20 << 7;
        QTest::newRow("bottom") << 20 << 37 << 7;
        QTest::newRow("kernels of another size") << 20 << 20 << 5;
        QTest::newRow("even size") << 20 << 20 << 6;
    }

    void edgeStrengthRefusesWindowsOutsideTheFrame()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, size);
        // Initialised by position, so it depends on the member order of WallScene. The picture
        // content plays no part: the refusal must come from the geometry or the kernel size.
        SyntheticFrame frame = drawWallScene(WallScene{40, 40, 20, {5, 0}, {10, 0}, {25, 0}, {30, 0}});
        WallEdgeSearch search;
        calibrate(search, 10);
        QCOMPARE(WallEdgeSearch::computeFOAM(frame.view(), x, y, search.farWall.meanKernel,
                                             search.farWall.momentKernel, size),
                 -1.0f);
        // Position, side and kernels are all valid here, so the empty image alone must cause the
        // refusal.
        QCOMPARE(WallEdgeSearch::computeFOAM(ImageBGRA{}, 20, 20, search.farWall.meanKernel,
                                             search.farWall.momentKernel, 7),
                 -1.0f);
    }

    void searchStrengthIsTheEdgeOperator_data()
    {
        QTest::addColumn<float>("calibration");
        // The sides run from 3 up to 33, and both 55 and 100 px/mm give 33: the same disc with
        // different sigmas.
        for (const float c : {5.0f, 10.0f, 20.0f, 40.0f, 55.0f, 100.0f})
            QTest::addRow("%g px/mm", double(c)) << c;
    }

    void searchStrengthIsTheEdgeOperator()
    {
        // The search evaluates the operator on a float copy of the box, row runs of the disc only.
        QFETCH(float, calibration);
        SyntheticFrame frame = noiseFrame(90, 80, 7);
        WallEdgeSearch search;
        calibrate(search, calibration);
        const IMTWallParams& wall = search.farWall;
        EdgeStrengthField field;
        QVERIFY(field.setKernels(wall.meanKernel, wall.momentKernel, int(wall.kernelSize)));
        QVERIFY(field.hasKernels(wall.meanKernel, wall.momentKernel));
        // The bounds are left, top, right and bottom, inclusive. The box starts away from the
        // frame's origin, so mixing up box and frame coordinates would give wrong strengths.
        QVERIFY(field.load(frame.view(), 3, 2, 88, 79));
        const int r = int(wall.kernelRadius);
        // Centres keep a full kernel radius from the box edges because the field holds no pixels
        // outside the box. At radius 16 that leaves rows 18 to 63.
        for (int y = 2 + r; y <= 79 - r; y += 3) {
            for (int x = 3 + r; x <= 88 - r; x += 5) {
                const float expected = WallEdgeSearch::computeFOAM(frame.view(), x, y, wall.meanKernel,
                                                                   wall.momentKernel, int(wall.kernelSize));
                // Relative tolerance for strong edges, absolute below a strength of 1. The two
                // ways add up floats in different orders, so equal bits cannot be expected between
                // them.
                QVERIFY2(std::abs(field.foam(x, y) - expected) <= 2e-5f * std::max(1.0f, expected),
                         qPrintable(QStringLiteral("(%1, %2): %3 vs %4").arg(x).arg(y).arg(field.foam(x, y)).arg(expected)));
                QCOMPARE(field.red(x, y), float(frame.red(x, y)));
            }
        }
        // The right bound is inclusive, so 90 lies one column outside a frame 90 px wide and the
        // box must be refused.
        QVERIFY(!field.load(frame.view(), 0, 0, 90, 10));
        // The vectors still have the old side squared as their length, so the larger side does not
        // fit them.
        QVERIFY(!field.setKernels(wall.meanKernel, wall.momentKernel, int(wall.kernelSize) + 2));
    }

    // Qt Test finds the rows through the slot's name, so this forwarder gives the test the same
    // calibrations without a second list.
    void runsDownAColumnMatchSingleSamplesToTheBit_data() { searchStrengthIsTheEdgeOperator_data(); }

    void runsDownAColumnMatchSingleSamplesToTheBit()
    {
        // Runs are evaluated in blocks of samples of several sizes, in the wide or the portable build:
        // every way must give each sample the same strength, or edges would move with the block layout.
        QFETCH(float, calibration);
        SyntheticFrame frame = noiseFrame(90, 90, 11);
        WallEdgeSearch search;
        calibrate(search, calibration);
        const IMTWallParams& wall = search.farWall;
        EdgeStrengthField wide;
        // The argument false selects the portable build explicitly. Both fields get the same
        // kernels and box, so a difference can come from the evaluation alone.
        EdgeStrengthField portable(false);
        for (EdgeStrengthField* field : {&wide, &portable}) {
            QVERIFY(field->setKernels(wall.meanKernel, wall.momentKernel, int(wall.kernelSize)));
            QVERIFY(field->load(frame.view(), 1, 2, 88, 87));
        }
        const int r = int(wall.kernelRadius);
        const int top = 2 + r;
        const int bottom = 87 - r;
        // Holds the longest run, the whole usable column. The box has 86 rows, so the largest
        // kernel, radius 16, still leaves 54 samples, and the fixed lengths up to 29 always fit.
        std::vector<float> run(size_t(bottom - top + 1));
        // Lengths on and just beside multiples of 4, so that runs end with a full block as well as
        // with leftover samples.
        for (const int length : {1, 3, 4, 5, 8, 9, 12, 13, 16, 17, 29, bottom - top + 1}) {
            for (const int x : {1 + r, 45, 88 - r}) {
                // Centres the run in the usable rows. With rows 18 to 71 and a length of 29 it
                // starts at 18 + 25 / 2 = 30 and ends at 58.
                const int y = top + (bottom - top + 1 - length) / 2;
                wide.foamDown(x, y, length, run.data());
                std::vector<float> portableRun(run.size());
                portable.foamDown(x, y, length, portableRun.data());
                for (int s = 0; s < length; ++s) {
                    const QString where = QStringLiteral("run of %1 at (%2, %3)").arg(length).arg(x).arg(y + s);
                    // Compared with == on purpose: QCOMPARE on floats accepts small relative
                    // differences, which would hide the very thing this test looks for.
                    QVERIFY2(run[size_t(s)] == wide.foam(x, y + s), qPrintable(where));
                    QVERIFY2(run[size_t(s)] == portableRun[size_t(s)], qPrintable(where));
                    const float expected = WallEdgeSearch::computeFOAM(frame.view(), x, y + s, wall.meanKernel,
                                                                       wall.momentKernel, int(wall.kernelSize));
                    QVERIFY2(std::abs(run[size_t(s)] - expected) <= 2e-5f * std::max(1.0f, expected),
                             qPrintable(where));
                }
            }
        }
    }

    void farWallEdges_data() { addFarWallRows(); }

    void farWallEdges()
    {
        QFETCH(double, calibration);
        QFETCH(double, tilt);
        QFETCH(bool, rotateRegion);
        QFETCH(double, imtMm);
        QFETCH(double, rowOffset);
        QFETCH(double, noise);
        QFETCH(int, seed);
        // The braces fill FarWallCase by position. The noise seed is passed apart from it, as it
        // belongs to the drawing and not to the wall.
        const FarWallFixture fixture({calibration, tilt, rotateRegion, imtMm, rowOffset, noise}, unsigned(seed));
        SyntheticFrame frame = drawWallScene(fixture.scene);

        WallEdgeSearch search;
        calibrate(search, float(calibration));
        search.rotation = rotateRegion ? tilt : 0;
        place(search.farWall, regionX, fixture.y, regionWidth, fixture.halfHeight);
        IMTOutParams out;
        QCOMPARE(search.processFarWall(frame.view(), out), int(WallFound));
        QVERIFY(out.pointsLI.size() >= 20);
        QVERIFY(out.pointsMA.size() >= 20);

        // Integer rows on a level wall; a tilted wall crosses rows, and the line fit sees between them.
        const double tolerance = tilt == 0 ? 0.5 : 0.3;
        // The fitted lines are in frame coordinates even for a rotated sub-region, so they compare
        // directly with the scene's rows.
        const double li = lineAt(out.interceptLI, out.slopeLI, centreX);
        const double ma = lineAt(out.interceptMA, out.slopeMA, centreX);
        const double liTruth = fixture.scene.rowAt(fixture.scene.farLI, centreX);
        const double maTruth = fixture.scene.rowAt(fixture.scene.farMA, centreX);
        QVERIFY2(std::abs(li - liTruth) <= tolerance, qPrintable(lineReport("LI", li, liTruth)));
        QVERIFY2(std::abs(ma - maTruth) <= tolerance, qPrintable(lineReport("MA", ma, maTruth)));
        // The IMT is returned in millimetres, so it is converted to pixels first. Two edges that
        // may each be half a row off allow an error of one pixel.
        QVERIFY2(std::abs(out.imt * calibration - fixture.imtPx) <= 1,
                 qPrintable(QStringLiteral("IMT %1 px, truth %2 px").arg(out.imt * calibration).arg(fixture.imtPx)));
        QVERIFY(std::abs(std::atan(out.slopeMA) / degree - tilt) < 1);
    }

    void farWallStatisticsInSingleImageMode()
    {
        // 0.7 mm at 20 px/mm is 14 px, drawn at a tilt of 4 degrees with the sub-region turned
        // along with it.
        const FarWallFixture fixture({20, 4, true, 0.7, 0.3, 2}, 5);
        SyntheticFrame frame = drawWallScene(fixture.scene);
        WallEdgeSearch search;
        calibrate(search, 20);
        search.rotation = 4;
        place(search.farWall, regionX, fixture.y, regionWidth, fixture.halfHeight);

        IMTOutParams out;
        out.imtMin = out.imtMax = out.imtStd = sentinel;
        QCOMPARE(search.processFarWall(frame.view(), out), int(WallFound));
        // Video analysis: no statistics.
        QCOMPARE(out.imtMin, sentinel);

        // The same output object is reused, so statistics that are still at the sentinel would
        // fail the limits below.
        search.staticAnalysis = true;
        QCOMPARE(search.processFarWall(frame.view(), out), int(WallFound));
        const double truth = fixture.imtPx / 20;
        // Each sample runs between integer LI points and the spline through integer MA points.
        QVERIFY2(std::abs(out.imtMin - truth) <= 1.5 / 20, qPrintable(QString::number(out.imtMin)));
        QVERIFY2(std::abs(out.imtMax - truth) <= 1.5 / 20, qPrintable(QString::number(out.imtMax)));
        QVERIFY(out.imtMin <= out.imtMax);
        // On a tilted wall the integer points jitter around the true edges, so the spread cannot
        // be zero, but it must stay below one pixel, 0.05 mm.
        QVERIFY2(out.imtStd > 0 && out.imtStd < 1.0 / 20, qPrintable(QString::number(out.imtStd)));
    }

    void nearWallMediaAdventitia_data()
    {
        QTest::addColumn<double>("calibration");
        QTest::addColumn<double>("tilt");
        QTest::addColumn<bool>("rotateRegion");
        QTest::addColumn<double>("noise");
        for (const double c : {10.0, 20.0, 55.0}) {
            QTest::addRow("%g px/mm, level", c) << c << 0.0 << false << 3.0;
            QTest::addRow("%g px/mm, tilt 4, rotated region", c) << c << 4.0 << true << 0.0;
            QTest::addRow("%g px/mm, tilt -6, rotated region", c) << c << -6.0 << true << 3.0;
            QTest::addRow("%g px/mm, tilt 3, level region", c) << c << 3.0 << false << 2.0;
        }
    }

    void nearWallMediaAdventitia()
    {
        QFETCH(double, calibration);
        QFETCH(double, tilt);
        QFETCH(bool, rotateRegion);
        QFETCH(double, noise);
        const double imtPx = 0.7 * calibration;
        const int halfHeight = std::max(50, int(std::ceil(2.6 * imtPx)));
        WallScene scene;
        scene.width = regionX + regionWidth + 100;
        scene.height = 2 * halfHeight + 240;
        scene.pivotX = centreX;
        scene.nearMA = {80.4, tilt};
        scene.nearLI = {80.4 + imtPx / std::cos(tilt * degree), tilt};
        scene.farLI = {scene.height - 40.0, tilt};
        scene.farMA = {scene.height - 30.0, tilt};
        scene.noiseSigma = noise;
        // Gives the rows different noise: 94 for 10 px/mm at -6 degrees, 104 at 4 degrees. The sum
        // stays positive for these rows, so the cast does not wrap.
        scene.seed = unsigned(calibration * 10 + tilt);
        SyntheticFrame frame = drawWallScene(scene);

        WallEdgeSearch search;
        calibrate(search, float(calibration));
        search.rotation = rotateRegion ? tilt : 0;
        const int across = samplesAcross(halfHeight, search.rotation);
        // A rotated region starts its upper edge at regionX, a level one is centred on the wall,
        // so the row is read where the region is anchored.
        const double edgeRow = rotateRegion ? scene.rowAt(scene.nearMA, regionX) : scene.rowAt(scene.nearMA, centreX);
        place(search.nearWall, regionX, int(std::lround(edgeRow - 0.3 * across)), regionWidth, halfHeight);

        // The strongest edge seen from the lumen is the MA; with nothing above it, it joins the MA list.
        IMTOutParams out;
        QCOMPARE(search.processNearWall(frame.view(), out), int(WallOnlyMA));
        QVERIFY(out.pointsLI.empty());
        QVERIFY(out.pointsMA.size() >= 20);
        const double ma = lineAt(out.interceptMA, out.slopeMA, centreX);
        const double truth = scene.rowAt(scene.nearMA, centreX);
        QVERIFY2(std::abs(ma - truth) <= (tilt == 0 ? 0.5 : 0.3), qPrintable(lineReport("MA", ma, truth)));
    }

    void nearWallPairsAgreeWithTheFarImt_data()
    {
        QTest::addColumn<double>("calibration");
        QTest::addColumn<double>("tilt");
        for (const double c : {10.0, 20.0, 55.0}) {
            QTest::addRow("%g px/mm, level", c) << c << 0.0;
            QTest::addRow("%g px/mm, tilt 5", c) << c << 5.0;
        }
    }

    void nearWallPairsAgreeWithTheFarImt()
    {
        QFETCH(double, calibration);
        QFETCH(double, tilt);
        NearPairFixture fixture(calibration, tilt);
        WallEdgeSearch& search = fixture.search;

        IMTOutParams out;
        // In millimetres, like the IMT the search returns. The near search compares its own pairs
        // with this value, so it has to be set beforehand.
        search.farImt = float(fixture.imtMm);
        QCOMPARE(search.processNearWall(fixture.frame.view(), out), int(WallFound));
        QVERIFY2(std::abs(out.imt * calibration - fixture.imtPx) <= 1,
                 qPrintable(QString::number(out.imt * calibration)));
        const double li = lineAt(out.interceptLI, out.slopeLI, centreX);
        const double truth = fixture.scene.rowAt(fixture.scene.nearLI, centreX);
        QVERIFY2(std::abs(li - truth) <= 0.5, qPrintable(lineReport("LI", li, truth)));

        // No far IMT yet: every pair collapses into an MA point.
        search.farImt = 0;
        // The output still holds the LI points of the first search. Finding the list empty
        // afterwards shows that each search starts its lists anew.
        QCOMPARE(search.processNearWall(fixture.frame.view(), out), int(WallOnlyMA));
        QVERIFY(out.pointsLI.empty());
        QVERIFY(out.pointsMA.size() >= 20);
    }

    void nearImtUpToOnePointTwoTimesTheFarImt()
    {
        // At 10 px/mm the pairs of a 7 px IMT still pass against a far IMT a sixth smaller.
        NearPairFixture fixture(10, 0);
        WallEdgeSearch& search = fixture.search;
        IMTOutParams out;
        search.farImt = float(fixture.imtMm);
        QCOMPARE(search.processNearWall(fixture.frame.view(), out), int(WallFound));
        // The limit is tested against what the search itself measured, not against 0.7, because
        // the comparison has to hit the bound to the last bit.
        const float measured = out.imt;
        // The far IMT whose 1.2 times is the measured one, or the largest below.
        float farImt = measured / 1.2f;
        // The division rounds, so multiplying back may miss the measured value slightly. This
        // steps up one float at a time until the product reaches it; a measured 0.7 starts near
        // 0.583, below the 1.0 that nextafter moves towards.
        while (1.2f * farImt < measured)
            farImt = std::nextafter(farImt, 1.0f);
        // Steps back down while the product is too large. Afterwards farImt is the largest float
        // whose product with 1.2 does not exceed the measured IMT.
        while (1.2f * farImt > measured)
            farImt = std::nextafter(farImt, 0.0f);
        // Not every value is an exact product of 1.2f and a float. Where it is, the bound itself
        // must still be accepted.
        if (1.2f * farImt == measured) {
            search.farImt = farImt;
            QCOMPARE(search.processNearWall(fixture.frame.view(), out), int(WallFound));
        }
        // One float lower, the product is surely below the measured IMT, so the wall must be
        // rejected.
        search.farImt = std::nextafter(farImt, 0.0f);
        QCOMPARE(search.processNearWall(fixture.frame.view(), out), int(WallOnlyMA));
        // Unlike a far IMT of 0, which collapses the pairs, this rejection concerns the wall as a
        // whole: the LI points and the measured IMT are still reported.
        QVERIFY(!out.pointsLI.empty());
        QCOMPARE(out.imt, measured);
    }

    void columnsAlongTheSubRegion()
    {
        WallScene scene;
        scene.width = 260;
        scene.height = 260;
        scene.farLI = {170.2, 0};
        scene.farMA = {177.2, 0};
        SyntheticFrame frame = drawWallScene(scene);
        WallEdgeSearch search;
        calibrate(search, 10);
        place(search.farWall, 60, 150, 100, 40);
        search.farWall.columnStep = 3;
        IMTOutParams out;
        QCOMPARE(search.processFarWall(frame.view(), out), int(WallFound));
        // Columns 0, 3, ... 99.
        QCOMPARE(out.pointsLI.size(), size_t(34));
        QCOMPARE(out.pointsMA.size(), size_t(34));
        for (int k = 0; k < 34; ++k) {
            // Level edges at 170.2 and 177.2 must give the nearest rows, 170 and 177, exactly. The
            // last column is 60 + 99 = 159.
            QCOMPARE(out.pointsLI[size_t(k)], cv::Point(60 + 3 * k, 170));
            QCOMPARE(out.pointsMA[size_t(k)], cv::Point(60 + 3 * k, 177));
        }
    }

    void singleEdgesJoinTheMediaAdventitiaList()
    {
        // Twelve columns 10 px apart: the first eight see LI and MA, the last four only the MA edge.
        WallScene scene;
        scene.width = 260;
        scene.farLI = {170.3, 0};
        scene.farMA = {180.3, 0};
        scene.noiseSigma = 2;
        SyntheticFrame frame = drawWallScene(scene);
        WallScene noIntima = scene;
        // Painting the layer between LI and MA in the lumen's grey removes the LI step and leaves
        // one edge at the MA.
        noIntima.intimaMedia = noIntima.lumen;
        // The changed part starts at column 135, midway between the sampled columns 130 and 140.
        // With a kernel radius of 3 their windows end at 133 and start at 137, so no window sees
        // both kinds of wall.
        frame.copyColumns(drawWallScene(noIntima), 60 + 75, 259);

        WallEdgeSearch search;
        calibrate(search, 10);
        place(search.farWall, 60, 150, 120, 40);
        search.farWall.columnStep = 10;
        IMTOutParams out;
        out.interceptLI = out.slopeLI = sentinel;
        QCOMPARE(search.processFarWall(frame.view(), out), int(WallOnlyMA));
        QCOMPARE(out.pointsLI.size(), size_t(8));
        QCOMPARE(out.pointsMA.size(), size_t(12));
        // With eight LI points no LI line may be written, while the twelve MA points do give one.
        QCOMPARE(out.interceptLI, sentinel);
        QCOMPARE(out.slopeLI, sentinel);
        // The points lie on whole rows, so the line runs through 180 and not through the true
        // 180.3. A single wrong point among the twelve would tilt or shift it.
        QVERIFY(std::abs(lineAt(out.interceptMA, out.slopeMA, 120) - 180) < 1e-3);
    }

    // Places the largest accepted angle between the lines somewhere from 4 to 7 degrees, for both
    // signs.
    void linesMustAgree_data()
    {
        QTest::addColumn<double>("maTilt");
        QTest::addColumn<int>("result");
        QTest::newRow("3 degrees apart") << 3.0 << int(WallFound);
        QTest::newRow("-4 degrees apart") << -4.0 << int(WallFound);
        QTest::newRow("7 degrees apart") << 7.0 << int(WallOnlyMA);
        QTest::newRow("-8 degrees apart") << -8.0 << int(WallOnlyMA);
    }

    void linesMustAgree()
    {
        QFETCH(double, maTilt);
        QFETCH(int, result);
        WallScene scene;
        scene.width = 320;
        scene.pivotX = centreX;
        scene.farLI = {170.4, 0};
        // The MA turns about the middle of the sub-region. At 8 degrees it moves by 8.4 rows at
        // either end, from about 182 to 199, so it stays below the LI at 170.4 and inside the
        // region that ends at row 205.
        scene.farMA = {190.4, maTilt};
        SyntheticFrame frame = drawWallScene(scene);
        WallEdgeSearch search;
        calibrate(search, 20);
        place(search.farWall, regionX, 155, regionWidth, 50);
        IMTOutParams out;
        QCOMPARE(search.processFarWall(frame.view(), out), result);
        // Holds for the rejected rows as well: the MA line is still reported when the lines
        // disagree.
        QVERIFY(std::abs(std::atan(out.slopeMA) / degree - maTilt) < 0.5);
    }

    void farImtBelowTheMinimum_data()
    {
        QTest::addColumn<bool>("checkMinImt");
        QTest::addColumn<float>("calibration");
        QTest::addColumn<int>("result");
        // 7 px: 0.7 mm at 10 px/mm, 0.14 mm at 50.
        QTest::newRow("0.7 mm") << true << 10.0f << int(WallFound);
        QTest::newRow("0.14 mm") << true << 50.0f << int(WallOnlyMA);
        QTest::newRow("0.14 mm, not checked") << false << 50.0f << int(WallFound);
    }

    void farImtBelowTheMinimum()
    {
        QFETCH(bool, checkMinImt);
        QFETCH(float, calibration);
        QFETCH(int, result);
        WallScene scene;
        scene.farLI = {170.2, 0};
        scene.farMA = {177.2, 0};
        SyntheticFrame frame = drawWallScene(scene);
        WallEdgeSearch search;
        // Kernels for 10 px/mm, millimetres from the given calibration.
        search.calibration = calibration;
        search.setWallPar(search.farWall, 10);
        search.farWall.checkMinImt = checkMinImt;
        place(search.farWall, 60, 150, 120, 40);
        IMTOutParams out;
        QCOMPARE(search.processFarWall(frame.view(), out), result);
        // The measured IMT must be returned even where the minimum check turns the result into
        // WallOnlyMA.
        QVERIFY(std::abs(out.imt * calibration - 7) < 0.5);
    }

    void rotationLimits_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("searched");
        QTest::newRow("61") << 61.0 << false;
        QTest::newRow("-61") << -61.0 << false;
        QTest::newRow("60") << 60.0 << true;
        QTest::newRow("-60") << -60.0 << true;
        // Comparisons with NaN are false, so a check of the form "angle greater than 60" would let
        // it through. It has to be refused like an angle out of range.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
    }

    void rotationLimits()
    {
        QFETCH(double, rotation);
        QFETCH(bool, searched);
        WallScene scene;
        scene.width = 400;
        scene.height = 400;
        scene.pivotX = 200;
        scene.nearMA = {110, 0};
        scene.nearLI = {117, 0};
        scene.farLI = {280, 0};
        scene.farMA = {287, 0};
        SyntheticFrame frame = drawWallScene(scene);
        WallEdgeSearch search;
        calibrate(search, 10);
        search.rotation = rotation;
        place(search.nearWall, 140, 100, 120, 60);
        place(search.farWall, 140, 260, 120, 60);
        IMTOutParams out;
        // The walls are level while the region is turned by up to 60 degrees, so what the search
        // finds is left open. What counts is whether it refused to search at all.
        QCOMPARE(search.processFarWall(frame.view(), out) != int(WallNoSearch), searched);
        QCOMPARE(search.processNearWall(frame.view(), out) != int(WallNoSearch), searched);
    }

    void calibrationTooLowForAnEdge()
    {
        const FarWallFixture fixture({10, 0, false, 0.7, 0.3, 0}, 1);
        SyntheticFrame frame = drawWallScene(fixture.scene);
        WallEdgeSearch search;
        calibrate(search, 1.5f);
        QCOMPARE(search.farWall.kernelSize, 1u);
        place(search.farWall, regionX, fixture.y, regionWidth, fixture.halfHeight);
        place(search.nearWall, regionX, 20, regionWidth, 40);
        IMTOutParams out;
        // The sub-region is valid, so this is not a refusal. With side 1 the strength is 0
        // everywhere, and the search runs without finding an edge.
        QCOMPARE(search.processFarWall(frame.view(), out), int(WallNotFound));
        QVERIFY(out.pointsLI.empty() && out.pointsMA.empty());
        QCOMPARE(search.processNearWall(frame.view(), out), int(WallNotFound));
        QVERIFY(out.pointsLI.empty() && out.pointsMA.empty());
    }

    void plainLumenHasNoWall()
    {
        WallScene scene;
        // All layers get the same grey, so noise is all that is left. Its local maxima must not
        // pass for edges.
        scene.adventitia = scene.intimaMedia = scene.lumen;
        scene.noiseSigma = 3;
        SyntheticFrame frame = drawWallScene(scene);
        WallEdgeSearch search;
        calibrate(search, 10);
        place(search.farWall, 60, 150, 120, 40);
        IMTOutParams out;
        QCOMPARE(search.processFarWall(frame.view(), out), int(WallNotFound));
    }

    // Pairs of rows sit on either side of a limit. The other values are chosen to stay valid, so a
    // refusal has one cause: half height 501 starts at y = 3, for example, and still ends inside
    // the frame.
    void preconditions_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("halfHeight");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("searched");
        // Frame 640 x 640, kernel radius 3.
        QTest::newRow("valid") << 60 << 140 << 120 << 50 << 4 << QString() << true;
        QTest::newRow("x at the radius") << 3 << 140 << 120 << 50 << 4 << QString() << true;
        QTest::newRow("x below the radius") << 2 << 140 << 120 << 50 << 4 << QString() << false;
        QTest::newRow("y at the radius") << 60 << 3 << 120 << 50 << 4 << QString() << true;
        QTest::newRow("y below the radius") << 60 << 2 << 120 << 50 << 4 << QString() << false;
        QTest::newRow("width 10") << 60 << 140 << 10 << 50 << 1 << QString() << true;
        QTest::newRow("width 9") << 60 << 140 << 9 << 50 << 1 << QString() << false;
        QTest::newRow("half height 10") << 60 << 140 << 120 << 10 << 4 << QString() << true;
        QTest::newRow("half height 9") << 60 << 140 << 120 << 9 << 4 << QString() << false;
        QTest::newRow("width 500") << 60 << 140 << 500 << 50 << 16 << QString() << true;
        QTest::newRow("width 501") << 60 << 140 << 501 << 50 << 16 << QString() << false;
        QTest::newRow("half height 500") << 60 << 3 << 120 << 500 << 4 << QString() << true;
        QTest::newRow("half height 501") << 60 << 3 << 120 << 501 << 4 << QString() << false;
        QTest::newRow("step 0") << 60 << 140 << 120 << 50 << 0 << QString() << false;
        // The rule is 3 * step <= width: 30 <= 30 passes, 33 <= 30 does not. The rows with width 9
        // and 10 use step 1 so that this rule does not interfere.
        QTest::newRow("three steps fill the width") << 60 << 140 << 30 << 50 << 10 << QString() << true;
        QTest::newRow("three steps wider than the width") << 60 << 140 << 30 << 50 << 11 << QString() << false;
        // The last admissible position: 516 + 120 + 3 = 639 is still a column of the frame, while
        // 517 gives 640. The bottom edge follows the same sum, 586 + 50 + 3 = 639.
        QTest::newRow("right edge inside the radius") << 516 << 140 << 120 << 50 << 4 << QString() << true;
        QTest::newRow("right edge at the radius") << 517 << 140 << 120 << 50 << 4 << QString() << false;
        QTest::newRow("bottom edge inside the radius") << 60 << 586 << 120 << 50 << 4 << QString() << true;
        QTest::newRow("bottom edge at the radius") << 60 << 587 << 120 << 50 << 4 << QString() << false;
        // Three times this step overflows an int, so the width rule must be evaluated without that
        // product wrapping round.
        QTest::newRow("huge step") << 60 << 140 << 120 << 50 << std::numeric_limits<int>::max() << QString()
                                   << false;
        QTest::newRow("no calibration") << 60 << 140 << 120 << 50 << 4 << QStringLiteral("calibration") << false;
        QTest::newRow("kernels of another size") << 60 << 140 << 120 << 50 << 4 << QStringLiteral("kernels")
                                                 << false;
        QTest::newRow("fit distance OpenCV has not") << 60 << 140 << 120 << 50 << 4 << QStringLiteral("fit")
                                                     << false;
        QTest::newRow("no frame") << 60 << 140 << 120 << 50 << 4 << QStringLiteral("frame") << false;
    }

    void preconditions()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, width);
        QFETCH(int, halfHeight);
        QFETCH(int, step);
        QFETCH(QString, fault);
        QFETCH(bool, searched);
        WallScene scene;
        scene.width = 640;
        scene.height = 640;
        scene.farLI = {170, 0};
        scene.farMA = {177, 0};
        SyntheticFrame frame = drawWallScene(scene);
        WallEdgeSearch search;
        calibrate(search, 10);
        place(search.farWall, x, y, width, halfHeight);
        search.farWall.columnStep = step;
        // A separate view, so that clearing its data pointer below leaves the frame as it is.
        ImageBGRA view = frame.view();
        if (fault == QLatin1String("calibration"))
            search.calibration = 0;
        else if (fault == QLatin1String("kernels"))
            search.farWall.kernelSize = 5;
        else if (fault == QLatin1String("fit"))
            search.farWall.fitDistType = 3;
        else if (fault == QLatin1String("frame"))
            view.data = nullptr;
        IMTOutParams out;
        // A leftover point from an imagined earlier search. A refused search must remove it, or
        // the caller would take old points for new ones.
        out.pointsMA.emplace_back(1, 1);
        const int result = search.processFarWall(view, out);
        // Some accepted positions do not contain the wall at row 170, such as y = 3 with 50 rows,
        // so any result other than a refusal counts as searched.
        QCOMPARE(result != int(WallNoSearch), searched);
        if (!searched)
            QVERIFY(out.pointsLI.empty() && out.pointsMA.empty());
    }

    void rotatedRegionsStayInsideTheFrame_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("topLeft");
        for (const float c : {1.5f, 10.0f, 55.0f}) {
            for (const double rotation : {60.0, 35.0, -35.0, -60.0}) {
                QTest::addRow("%g px/mm, %g degrees, top left", double(c), rotation) << c << rotation << true;
                QTest::addRow("%g px/mm, %g degrees, bottom right", double(c), rotation) << c << rotation << false;
            }
        }
    }

    void rotatedRegionsStayInsideTheFrame()
    {
        // Sub-regions against the frame's corners, rotated: their columns and sideways drift reach past
        // the unrotated bounds, and the windows must be clipped to the frame.
        QFETCH(float, calibration);
        QFETCH(double, rotation);
        QFETCH(bool, topLeft);
        WallScene scene;
        scene.width = 200;
        scene.height = 180;
        scene.pivotX = 100;
        // Walls tilted by half the rotation cross the sub-region at a slant.
        scene.nearMA = {20, rotation / 2};
        scene.nearLI = {27, rotation / 2};
        scene.farLI = {150, rotation / 2};
        scene.farMA = {160, rotation / 2};
        scene.noiseSigma = 3;
        SyntheticFrame frame = drawWallScene(scene);
        WallEdgeSearch search;
        calibrate(search, calibration);
        search.rotation = rotation;
        const int r = int(search.farWall.kernelRadius);
        const int width = 150;
        const int halfHeight = 100;
        // The outermost positions the bounds check accepts for an unrotated region: on the right,
        // x + width + r comes to 199, the last column of the frame.
        const int x = topLeft ? r : 200 - r - width - 1;
        const int y = topLeft ? r : 180 - r - halfHeight - 1;
        place(search.farWall, x, y, width, halfHeight);
        place(search.nearWall, x, y, width, halfHeight);

        // The columns as laid out, unclipped, would leave the frame.
        const double theta = rotation * degree;
        const int across = samplesAcross(halfHeight, rotation);
        // Sideways shift per sample down a rotated column. At 60 degrees and 100 rows it is 0.866
        // * 100 / 49 = 1.77 px, to the left for a positive rotation.
        const double drift = std::tan(theta) * std::cos(theta) * halfHeight / int(std::cos(theta) * halfHeight - 1);
        const int lastColumn = int(width * std::cos(theta)) - 1;
        // The extremes come from the first and last column, each at its first and last sample. At
        // 60 degrees the last column is 74 and starts tan(60) * 74 = 128 rows below the first.
        const int lowestX = std::min(x + int(-(across - 1) * drift), x);
        const int highestX = std::max(x + int(lastColumn - (across - 1) * drift), x + lastColumn);
        const int lowestY = y + std::min(0, int(std::lround(std::tan(theta) * lastColumn)));
        const int highestY = y + std::max(0, int(std::lround(std::tan(theta) * lastColumn))) + across - 1;
        // Above and below, at least one row of margin is required, even for side 1 where the
        // kernel radius is 0.
        const int rows = std::max(r, 1);
        // Checks the test itself: if the layout fitted into the frame, the limits below would hold
        // without any clipping.
        QVERIFY(lowestX - r < 0 || highestX + r >= 200 || lowestY - rows < 0 || highestY + rows >= 180);

        IMTOutParams out;
        for (const bool far : {true, false}) {
            const int result = far ? search.processFarWall(frame.view(), out) : search.processNearWall(frame.view(), out);
            // Columns that leave the frame are to be clipped; they are no reason to refuse the
            // whole region.
            QVERIFY(result != int(WallNoSearch));
            for (const auto* points : {&out.pointsLI, &out.pointsMA}) {
                for (const cv::Point& p : *points) {
                    // Each reported point must have its full kernel window inside the frame. At
                    // 1.5 px/mm no edge can be found, so those rows mainly check that the search
                    // runs through.
                    QVERIFY2(p.x - r >= 0 && p.x + r < 200 && p.y - rows >= 0 && p.y + rows < 180,
                             qPrintable(QStringLiteral("(%1, %2)").arg(p.x).arg(p.y)));
                }
            }
        }
    }
};

// The class is declared in a source file, so the moc output has to be included after it; without
// that the meta-object of the test class would be undefined at link time.
OVT_TEST_MAIN(TestWallEdgeSearch)
#include "tst_walledgesearch.moc"
