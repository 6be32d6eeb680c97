/*
 * Checks the wall search of OVTAlgoDiameterInit from its building blocks up to a whole frame.
 * Synthetic brightness profiles are built so that each 15-sample wall template fits exactly at a
 * chosen window start, which makes the expected wall row computable by hand. The same profiles are
 * then painted into the columns of a cv::Mat, and computeInitialBModeBorders has to return those
 * rows as points in frame coordinates. Output variables and lists are often preloaded with other
 * values, so that a call which leaves them untouched fails the test. Each test makes its own
 * finder and sets the calibration before searching; no state passes from one test to the next.
 */
#include "algorithms/ovtalgodiameterinit.h"
#include "ovt_testmain.h"

#include <opencv2/core.hpp>

// Makes ROI_int known to Qt's meta-type system, through which the region column of
// regionsOffTheFrameReadOnlyTheFrame_data stores and fetches its values.
Q_DECLARE_METATYPE(ROI_int)

using Profile = OVTAlgoDiameterInit::profile;
using Points = OVTAlgoDiameterInit::points;

namespace {

// The range of 180 divides by five without remainder, so the ramp falls by exactly 36 per sample.
// Other values can bring in truncation, and the profiles must then still match what
// bModeBordersTemplate computes.
constexpr int bright = 200;
constexpr int dark = 20;

// The ramp the templates of a profile ranging from dark to bright start with.
std::vector<int> ramp()
{
    // Five steps lead from bright to dark, but just the first five values are returned: 200, 164,
    // 128, 92, 56. The sixth would be dark itself, which the profiles already hold as their fill
    // value.
    const float step = float(bright - dark) / 5.0f;
    std::vector<int> values;
    for (int k = 0; k < 5; ++k)
        values.push_back(int(float(bright) - float(k) * step));
    return values;
}

// A profile on which the near template fits exactly at window start a and the far one at b:
// bright, the ramp down at a, dark, the ramp up ending at b + 14, bright. Needs b >= a + 5.
Profile wallsProfile(int a, int b, int length)
{
    // With a = 6 and b = 17 the samples 0 to 6 are bright, 7 to 10 fall from 164 to 56, 11 to 26
    // are dark, 27 to 30 rise from 56 to 164, and 31 onwards is bright. The near window covers a
    // to a + 14, so a smaller b would put the rising ramp inside it. The length must be at least b
    // + 14, as the ramp is written without a bounds check.
    const std::vector<int> down = ramp();
    Profile p(static_cast<size_t>(length), static_cast<uint8_t>(dark));
    for (int i = 0; i <= a; ++i)
        p[size_t(i)] = bright;
    for (int k = 1; k < 5; ++k)
        p[size_t(a + k)] = uint8_t(down[size_t(k)]);
    for (int k = 1; k < 5; ++k)
        p[size_t(b + 14 - k)] = uint8_t(down[size_t(k)]);
    for (int i = b + 14; i < length; ++i)
        p[size_t(i)] = bright;
    return p;
}

// The far template fits at b above the near one at a (a >= b + 14): a bright band between them.
Profile farAboveNearProfile(int b, int a, int length)
{
    // Here the rising ramp comes first. With b = 4 and a = 40 it fills samples 14 to 17, the
    // bright band 18 to 40 and the falling ramp 41 to 44. The length must exceed a + 4 for the
    // writes, and reach a + 15 for the near window to fit as a whole.
    const std::vector<int> down = ramp();
    Profile p(static_cast<size_t>(length), static_cast<uint8_t>(dark));
    for (int k = 1; k < 5; ++k)
        p[size_t(b + 14 - k)] = uint8_t(down[size_t(k)]);
    for (int i = b + 14; i <= a; ++i)
        p[size_t(i)] = bright;
    for (int k = 1; k < 5; ++k)
        p[size_t(a + k)] = uint8_t(down[size_t(k)]);
    return p;
}

// The count must not exceed the size of the profile, since the end iterator is computed without a
// check.
Profile firstSamples(const Profile& p, size_t count)
{
    return Profile(p.begin(), p.begin() + std::ptrdiff_t(count));
}

// A frame whose every column carries `profile` from row `top`, flat grey elsewhere.
cv::Mat frameOfColumns(int width, int height, int top, const Profile& profile)
{
    // cv::Mat takes rows before columns, the reverse of this function's parameters. The profile
    // must end inside the frame: top + profile.size() may be at most height, or frame.row() is
    // asked for a row that does not exist.
    cv::Mat frame(height, width, CV_8UC4, cv::Scalar(90, 90, 90, 255));
    for (int r = 0; r < int(profile.size()); ++r)
        frame.row(top + r).setTo(cv::Scalar(profile[size_t(r)], profile[size_t(r)], profile[size_t(r)], 255));
    return frame;
}

// Just the pixel pointer, width and height are handed over, no row step. The Mat therefore has to
// be continuous, as one allocated by its size constructor is; a sub-rectangle of a wider Mat would
// not do.
ImageBGRA view(cv::Mat& frame)
{
    return ImageBGRA{frame.data, frame.cols, frame.rows};
}

// Keeps the order and the duplicates of the points, which the 10-wide region relies on because it
// samples most columns twice.
std::vector<int> columnsOf(const Points& points)
{
    std::vector<int> columns;
    for (const cv::Point& p : points)
        columns.push_back(p.x);
    return columns;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with the suffix _data adds,
// so the two must be renamed together.
class TestOVTAlgoDiameterInit : public QObject
{
    Q_OBJECT
private slots:
    // A lumen of more than 1 mm and less than 6 mm: both bounds rounded half away from zero.
    void wallsAreAcceptedOnlyBetweenOneAndSixMillimetres_data()
    {
        QTest::addColumn<float>("calibration");
        QTest::addColumn<int>("separation");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("10 px/mm, 10 rows") << 10.0f << 10 << false;
        QTest::newRow("10 px/mm, 11 rows") << 10.0f << 11 << true;
        QTest::newRow("10 px/mm, 59 rows") << 10.0f << 59 << true;
        QTest::newRow("10 px/mm, 60 rows") << 10.0f << 60 << false;
        QTest::newRow("20 px/mm, 20 rows") << 20.0f << 20 << false;
        QTest::newRow("20 px/mm, 21 rows") << 20.0f << 21 << true;
        QTest::newRow("20 px/mm, 119 rows") << 20.0f << 119 << true;
        QTest::newRow("20 px/mm, 120 rows") << 20.0f << 120 << false;
        // One millimetre is 12.5 rows, rounded to 13: 13 rows fail and 14 pass. Six millimetres
        // are exactly 75 rows, so 74 is the largest separation accepted.
        QTest::newRow("12.5 px/mm, 13 rows") << 12.5f << 13 << false;
        QTest::newRow("12.5 px/mm, 14 rows") << 12.5f << 14 << true;
        QTest::newRow("12.5 px/mm, 74 rows") << 12.5f << 74 << true;
        QTest::newRow("12.5 px/mm, 75 rows") << 12.5f << 75 << false;
    }
    void wallsAreAcceptedOnlyBetweenOneAndSixMillimetres()
    {
        QFETCH(float, calibration);
        QFETCH(int, separation);
        QFETCH(bool, accepted);
        OVTAlgoDiameterInit finder;
        finder.setCalibration(calibration);
        // Leaves six window positions ahead of the near fit, over which its score can fall; a
        // lowest score at the very first position is not recorded as a minimum. The 30 samples
        // added to the length likewise leave positions after the far fit for its score to rise.
        const int a = 6;
        const Profile p = wallsProfile(a, a + separation, a + separation + 30);
        int nearIndex = -1;
        int farIndex = -1;
        QCOMPARE(finder.bModeBordersFind(p, &nearIndex, &farIndex), accepted);
        // A wall is reported at the middle of its window, start + 7 of 15 samples. A rejected
        // profile has to set both indices to 0, not leave them at -1.
        QCOMPARE(nearIndex, accepted ? a + 7 : 0);
        QCOMPARE(farIndex, accepted ? a + separation + 7 : 0);
    }

    void farWallAboveTheNearWallIsRejected()
    {
        OVTAlgoDiameterInit finder;
        finder.setCalibration(10);
        // The far template fits at 4 and the near one at 40. The distance of 36 rows would lie
        // within the 10 to 60 rows of this calibration, so it is the order of the walls that has
        // to cause the rejection.
        const Profile p = farAboveNearProfile(4, 40, 70);
        int nearIndex = -1;
        int farIndex = -1;
        QVERIFY(!finder.bModeBordersFind(p, &nearIndex, &farIndex));
        QCOMPARE(nearIndex, 0);
        QCOMPARE(farIndex, 0);
    }

    void profilesWithoutARecordedMinimumFail_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::newRow("flat") << Profile(60, 120);
        // Sixteen samples hold two positions of a 15-sample window, fifteen hold one. A minimum
        // needs a fall and a rise, thus three scores, so none is recorded even though the near
        // template fits exactly at position 1.
        QTest::newRow("16 samples") << firstSamples(wallsProfile(1, 6, 40), 16);
        QTest::newRow("15 samples") << firstSamples(wallsProfile(1, 6, 40), 15);
        QTest::newRow("empty") << Profile();
    }
    void profilesWithoutARecordedMinimumFail()
    {
        QFETCH(Profile, profile);
        OVTAlgoDiameterInit finder;
        // At 1 px/mm the accepted separations are 2 to 5 rows. The uncut profile has its walls 5
        // rows apart, so the distance limits are not what makes the shortened ones fail.
        finder.setCalibration(1);
        int nearIndex = -1;
        int farIndex = -1;
        QVERIFY(!finder.bModeBordersFind(profile, &nearIndex, &farIndex));
        QCOMPARE(nearIndex, 0);
        QCOMPARE(farIndex, 0);
    }

    void templatesRampOverTheFirstSixSamples_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<std::vector<int>>("nearTemplate");
        // Just the extremes of the profile count, not their order or the sample 50: the step is
        // (200 - 10) / 5 = 38, and from the sixth sample on the template stays at the minimum.
        QTest::newRow("200 to 10") << Profile{10, 200, 50}
                                   << std::vector<int>{200, 162, 124, 86, 48, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
        // The ramp is truncated toward zero: 200 - 37.4 k.
        QTest::newRow("200 to 13") << Profile{200, 13}
                                   << std::vector<int>{200, 162, 125, 87, 50, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13};
        QTest::newRow("flat") << Profile{77, 77} << std::vector<int>(15, 77);
    }
    void templatesRampOverTheFirstSixSamples()
    {
        QFETCH(Profile, profile);
        QFETCH(std::vector<int>, nearTemplate);
        OVTAlgoDiameterInit::wallTemplate nearWall(15);
        OVTAlgoDiameterInit::wallTemplate farWall(15);
        OVTAlgoDiameterInit::bModeBordersTemplate(profile, nearWall, farWall);
        QCOMPARE(std::vector<int>(nearWall.begin(), nearWall.end()), nearTemplate);
        // Read backwards, the far template must equal the near one: dark first, then rising to the
        // maximum at its last sample.
        QCOMPARE(std::vector<int>(farWall.rbegin(), farWall.rend()), nearTemplate);
    }

    void minimaNeedAFallAndARise_data()
    {
        QTest::addColumn<std::vector<int>>("scores");
        QTest::addColumn<float>("delta");
        QTest::addColumn<std::vector<int>>("minima"); // score, position, score, position ...
        QTest::newRow("one valley") << std::vector<int>{5, 3, 1, 3, 5} << 0.1f << std::vector<int>{1, 2};
        // Of equal lowest scores the first position is reported, here 1 and not the middle of the
        // valley.
        QTest::newRow("flat bottom") << std::vector<int>{5, 2, 2, 2, 5} << 0.1f << std::vector<int>{2, 1};
        QTest::newRow("two valleys") << std::vector<int>{5, 1, 5, 2, 5} << 0.1f << std::vector<int>{1, 1, 2, 3};
        QTest::newRow("lowest at the start") << std::vector<int>{1, 3, 5, 7} << 0.1f << std::vector<int>{};
        QTest::newRow("falling to the end") << std::vector<int>{9, 7, 5, 2} << 0.1f << std::vector<int>{};
        // Each fall and rise is 1, less than the delta of 1.5, so the curve counts as having no
        // valley at all.
        QTest::newRow("within delta") << std::vector<int>{5, 4, 5, 4, 5} << 1.5f << std::vector<int>{};
        QTest::newRow("flat") << std::vector<int>(10, 0) << 0.1f << std::vector<int>{};
    }
    void minimaNeedAFallAndARise()
    {
        QFETCH(std::vector<int>, scores);
        QFETCH(float, delta);
        QFETCH(std::vector<int>, minima);
        const OVTAlgoDiameterInit::scoreCurve curve(scores.begin(), scores.end());
        // Found minima are appended to what the list holds.
        std::vector<OVTAlgoDiameterInit::pair_i> found{{-1, -1}};
        OVTAlgoDiameterInit::bModeBordersPeakDetect(curve, delta, found);
        std::vector<int> flat;
        for (const auto& [score, position] : found) {
            flat.push_back(score);
            flat.push_back(position);
        }
        std::vector<int> expected{-1, -1};
        expected.insert(expected.end(), minima.begin(), minima.end());
        QCOMPARE(flat, expected);
    }

    void maxMinMean_data()
    {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("mean");
        QTest::newRow("rounded down") << Profile{1, 2, 4} << 4 << 1 << 2;
        QTest::newRow("half away from zero") << Profile{1, 2} << 2 << 1 << 2;
        // Without samples the maximum is 0 and the minimum 255, the reversed ends of the 8-bit
        // range, and the mean is 0 with no division by zero.
        QTest::newRow("empty") << Profile() << 0 << 255 << 0;
    }
    void maxMinMean()
    {
        QFETCH(Profile, profile);
        int max = -1;
        int min = -1;
        int mean = -1;
        OVTAlgoDiameterInit::bModeBordersMaxMinMean(profile, max, min, mean);
        // QTEST compares the variable with the column of that name in the current data row, which
        // is why max, min and mean are not fetched.
        QTEST(max, "max");
        QTEST(min, "min");
        QTEST(mean, "mean");
    }

    void twentyColumnsFromTheRegionsLeftToOneBeyondItsRight_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<std::vector<int>>("columns"); // relative to x
        std::vector<int> every(20);
        std::vector<int> everySecond(20);
        for (int k = 0; k < 20; ++k) {
            every[size_t(k)] = k;
            everySecond[size_t(k)] = 2 * k;
        }
        QTest::newRow("19 wide") << 19 << every;
        QTest::newRow("38 wide") << 38 << everySecond;
        // The k-th column lies at k * width / 19, rounded: for width 10, k = 1 gives 0.53 and so
        // 1, k = 2 gives 1.05 and so 1 again, and k = 19 gives 10, one past the region's last
        // column.
        QTest::newRow("10 wide") << 10 << std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10};
    }
    void twentyColumnsFromTheRegionsLeftToOneBeyondItsRight()
    {
        QFETCH(int, width);
        QFETCH(std::vector<int>, columns);
        const int a = 10;
        const int separation = 30;
        cv::Mat frame = frameOfColumns(80, 90, 5, wallsProfile(a, a + separation, 70));
        OVTAlgoDiameterInit finder;
        finder.setCalibration(10);
        // The point already in the list must be gone afterwards, since the columns are compared
        // with exactly the twenty expected ones.
        Points nearPoints{{1, 1}};
        Points farPoints;
        const int x = 7;
        finder.computeInitialBModeBorders(view(frame), nearPoints, farPoints, ROI_int{x, 5, width, 70});
        for (int& c : columns)
            c += x;
        QCOMPARE(columnsOf(nearPoints), columns);
        QCOMPARE(columnsOf(farPoints), columns);
        for (size_t k = 0; k < nearPoints.size(); ++k) {
            // The profile starts at row 5 of the frame, like the region, so the near wall is
            // expected at 5 + 10 + 7 = 22 and the far one at 52.
            QCOMPARE(nearPoints[k].y, 5 + a + 7);
            QCOMPARE(farPoints[k].y, 5 + a + separation + 7);
        }
    }

    void flatColumnsGiveNoPoint()
    {
        cv::Mat frame = frameOfColumns(40, 80, 4, wallsProfile(8, 40, 70));
        // Every second sampled column (odd k of 0 ... 19 over a 19-wide region) made flat.
        const int x = 3;
        for (int k = 1; k < 20; k += 2)
            frame.col(x + k).setTo(cv::Scalar(90, 90, 90, 255));
        OVTAlgoDiameterInit finder;
        finder.setCalibration(10);
        Points nearPoints;
        Points farPoints;
        finder.computeInitialBModeBorders(view(frame), nearPoints, farPoints, ROI_int{x, 4, 19, 70});
        // Columns 3, 5 ... 21 remain. A column without walls adds to neither list, so near and far
        // points stay paired by index.
        std::vector<int> even;
        for (int k = 0; k < 20; k += 2)
            even.push_back(x + k);
        QCOMPARE(columnsOf(nearPoints), even);
        QCOMPARE(columnsOf(farPoints), even);
    }

    void regionsLowerThanSeventeenRowsFindNothing_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("found");
        QTest::newRow("15 rows") << 15 << 0;
        QTest::newRow("16 rows") << 16 << 0;
        QTest::newRow("full walls") << 70 << 20;
    }
    void regionsLowerThanSeventeenRowsFindNothing()
    {
        QFETCH(int, height);
        QFETCH(int, found);
        cv::Mat frame = frameOfColumns(40, 80, 4, wallsProfile(8, 40, 70));
        OVTAlgoDiameterInit finder;
        finder.setCalibration(10);
        Points nearPoints;
        Points farPoints;
        // The region starts two rows into the profile, which leaves six bright rows ahead of the
        // near window. At 15 or 16 rows there are just one or two window positions, while 70 rows
        // hold both walls.
        finder.computeInitialBModeBorders(view(frame), nearPoints, farPoints, ROI_int{5, 4 + 2, 19, height});
        QCOMPARE(int(nearPoints.size()), found);
        QCOMPARE(int(farPoints.size()), found);
    }

    // Only the part of the region inside the frame is read (the sanitizer run proves it).
    void regionsOffTheFrameReadOnlyTheFrame_data()
    {
        QTest::addColumn<ROI_int>("region");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("firstColumn");
        // The frame is 40 x 80 with the walls' profile from row 4.
        QTest::newRow("last column just beyond the right border") << ROI_int{21, 4, 19, 70} << 19 << 21;
        // The columns sampled are 30, 32 ... 68, of which 30 to 38 lie in the 40-wide frame. In
        // the next row they run from -19 in steps of 2, so the first one inside is 1 and ten
        // remain.
        QTest::newRow("half beyond the right border") << ROI_int{30, 4, 38, 70} << 5 << 30;
        QTest::newRow("beyond the left border") << ROI_int{-19, 4, 38, 70} << 10 << 1;
        QTest::newRow("above the top") << ROI_int{2, -30, 19, 104} << 20 << 2;
        QTest::newRow("below the bottom") << ROI_int{2, 4, 19, 200} << 20 << 2;
        QTest::newRow("outside") << ROI_int{60, 4, 19, 70} << 0 << 0;
        QTest::newRow("above the frame") << ROI_int{2, -100, 19, 70} << 0 << 0;
    }
    void regionsOffTheFrameReadOnlyTheFrame()
    {
        QFETCH(ROI_int, region);
        QFETCH(int, found);
        QFETCH(int, firstColumn);
        const int a = 8;
        const int separation = 40;
        cv::Mat frame = frameOfColumns(40, 80, 4, wallsProfile(a, a + separation, 70));
        OVTAlgoDiameterInit finder;
        finder.setCalibration(10);
        Points nearPoints;
        Points farPoints;
        finder.computeInitialBModeBorders(view(frame), nearPoints, farPoints, region);
        QCOMPARE(int(nearPoints.size()), found);
        QCOMPARE(int(farPoints.size()), found);
        // Has to come before front(), which is undefined on an empty vector.
        if (found == 0)
            return;
        QCOMPARE(nearPoints.front().x, firstColumn);
        for (size_t k = 0; k < nearPoints.size(); ++k) {
            QVERIFY(nearPoints[k].x >= 0 && nearPoints[k].x < frame.cols);
            // Rows count from the top of the frame, not of the region: the near wall is at 19 even
            // for the region that starts at row -30.
            QCOMPARE(nearPoints[k].y, 4 + a + 7);
            QCOMPARE(farPoints[k].y, 4 + a + separation + 7);
        }
    }

    void emptyFrameGivesNoPoint()
    {
        OVTAlgoDiameterInit finder;
        // Both lists start with a point, so finding them empty shows that the call clears them for
        // an empty frame too.
        Points nearPoints{{1, 1}};
        Points farPoints{{2, 2}};
        ovt::test::MessageCatcher log;
        finder.computeInitialBModeBorders(ImageBGRA{}, nearPoints, farPoints, ROI_int{0, 0, 19, 40});
        QVERIFY(nearPoints.empty());
        QVERIFY(farPoints.empty());
        QVERIFY(log.contains(QStringLiteral("Brachial wall search on an empty frame")));
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file; it must
// follow the class definition.
OVT_TEST_MAIN(TestOVTAlgoDiameterInit)
#include "tst_ovtalgodiameterinit.moc"
