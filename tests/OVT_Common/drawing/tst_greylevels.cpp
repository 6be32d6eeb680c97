/*
 * Checks the grey stretch between a black and a white level, and the band laid around a spline to
 * find the darkest or brightest level near it. The inputs are small synthetic images with a few
 * pixels set by hand, so the expected values follow from arithmetic. The band tests build a
 * horizontal spline with line() and either read the outline from enlargeLine() or let the two
 * extreme searches fill a mask and return a level. Where no band can be used, the outline is empty
 * and the level is -1.0.
 */
#include "ovt_testmain.h"

#include "drawing/elementspline.h"
#include "drawing/greylevels.h"

namespace {

// The caller owns the spline. Tests that pass line(...).get() directly rely on the temporary
// living until the end of the full expression, so the pointer must not be kept beyond that call.
std::unique_ptr<ElementSpline> line(const QPolygonF& points)
{
    auto spline = std::make_unique<ElementSpline>();
    spline->setPolygon(points);
    return spline;
}

} // namespace

class TestGreyLevels : public QObject
{
    Q_OBJECT

private slots:
    void stretchBetweenBlackAndWhite_data()
    {
        QTest::addColumn<int>("black");
        QTest::addColumn<int>("white");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("stretched");
        // 90 * 255 / 180 = 127.5, truncated.
        QTest::newRow("20 to 200: 110") << 20 << 200 << 110 << 127;
        QTest::newRow("20 to 200: black") << 20 << 200 << 20 << 0;
        QTest::newRow("20 to 200: below black") << 20 << 200 << 3 << 0;
        // 1 * 255 / 180 = 1.42 gives 1, and in the next row 179 * 255 / 180 = 253.58 gives 253,
        // where rounding would give 254.
        QTest::newRow("20 to 200: just above black") << 20 << 200 << 21 << 1;
        QTest::newRow("20 to 200: just below white") << 20 << 200 << 199 << 253;
        QTest::newRow("20 to 200: white") << 20 << 200 << 200 << 255;
        QTest::newRow("20 to 200: above white") << 20 << 200 << 240 << 255;
        // With black equal to white the range is zero and cannot divide. The stretch becomes a
        // threshold instead: levels up to black give 0, levels above it 255.
        QTest::newRow("equal levels: at them") << 30 << 30 << 30 << 0;
        QTest::newRow("equal levels: above") << 30 << 30 << 31 << 255;
        // A white level below black also acts as a threshold at black: 20 lies between the two
        // levels and still gives 0, while 31 gives 255.
        QTest::newRow("white below black: between") << 30 << 10 << 20 << 0;
        QTest::newRow("white below black: above black") << 30 << 10 << 31 << 255;
        QTest::newRow("whole range") << 0 << 255 << 77 << 77;
        QTest::newRow("whole range: top") << 0 << 255 << 255 << 255;
    }

    void stretchBetweenBlackAndWhite()
    {
        QFETCH(int, black);
        QFETCH(int, white);
        QFETCH(int, level);
        QFETCH(int, stretched);
        cv::Mat grey(3, 5, CV_8UC1, cv::Scalar(level));
        stretchGreyLevels(grey, black, white);
        // The comparison yields a mask of the pixels that differ, so a count of zero means that
        // all 15 pixels were stretched in place.
        QCOMPARE(cv::countNonZero(grey != stretched), 0);
    }

    // --- bands ---------------------------------------------------------------------------------

    void bandRunsAboveAndBelowTheLine_data()
    {
        QTest::addColumn<QPolygonF>("points");
        QTest::newRow("left to right") << QPolygonF({{100, 200}, {300, 200}});
        // The upper side is up the image whichever way the line runs.
        QTest::newRow("right to left") << QPolygonF({{300, 200}, {100, 200}});
    }

    void bandRunsAboveAndBelowTheLine()
    {
        QFETCH(QPolygonF, points);
        const auto spline = line(points);
        // 20 is the reach above the line and 10 the reach below. Image rows grow downwards, so a
        // line at y = 200 gets edges at 180 and 210.
        const QList<QPointF> band = enlargeLine(spline.get(), 20, 10);
        QCOMPARE(band.size() % 2, 0);
        // The outline holds the upper side first and then the lower side backwards, which closes
        // it as a polygon. Entry k therefore faces entry size - 1 - k.
        const qsizetype half = band.size() / 2;
        // About one position per hundredth of the length on each side.
        QVERIFY2(half >= 100 && half <= 101, qPrintable(QString::number(half)));
        for (qsizetype k = 0; k < half; ++k) {
            QCOMPARE(band[k].y(), 180.0);
            QCOMPARE(band[band.size() - 1 - k].y(), 210.0);
            // The lower side comes back the way the upper side went.
            QCOMPARE(band[band.size() - 1 - k].x(), band[k].x());
        }
        QCOMPARE(band.first().x(), points.first().x());
    }

    void samplesWiderThanTheStepRepeatTheirStart()
    {
        // The spline slows down at its ends and runs fastest in the middle, where its samples lie about
        // 6 px apart against a step of 2 px.
        const auto spline = line({{100, 200}, {300, 200}});
        const QList<QPointF> band = enlargeLine(spline.get(), 5, 5);
        int repeats = 0;
        for (qsizetype k = 0; k + 1 < band.size() / 2; ++k) {
            // Equal neighbours are allowed, but a step backwards would fold the outline over
            // itself.
            QVERIFY(band[k + 1].x() >= band[k].x());
            repeats += band[k + 1] == band[k] ? 1 : 0;
        }
        // Makes sure the repeats really occur; otherwise the mask check below would say nothing
        // about them.
        QVERIFY(repeats > 10);
        // The repeats leave the filled band what it is: the 200 x 10 box.
        cv::Mat mask = cv::Mat::zeros(400, 400, CV_8UC1);
        cv::Mat grey(400, 400, CV_8UC1, cv::Scalar(9));
        QCOMPARE(computeBloodAreaMin(grey, mask, 10, spline.get()), 9.0);
        const int filled = cv::countNonZero(mask);
        // Filling includes the boundary pixels: columns 100 to 300 and rows 195 to 205 make 201 *
        // 11 = 2211. The tolerance of 40 allows for uneven ends.
        QVERIFY2(qAbs(filled - 201 * 11) <= 40, qPrintable(QString::number(filled)));
    }

    // A null spline, a single point and two coincident points have no direction to offset from, so
    // each gives an empty outline.
    void noBandWithoutALine()
    {
        QVERIFY(enlargeLine(nullptr, 5, 5).isEmpty());
        QVERIFY(enlargeLine(line({{100, 200}}).get(), 5, 5).isEmpty());
        QVERIFY(enlargeLine(line({{100, 200}, {100, 200}}).get(), 5, 5).isEmpty());
    }

    // --- band extremes -------------------------------------------------------------------------

    void darkestBloodAlongTheCentreLine()
    {
        cv::Mat grey(400, 400, CV_8UC1, cv::Scalar(120));
        // at() takes the row first: this is y = 203, x = 200, three pixels below the line and
        // inside the band.
        grey.at<uchar>(203, 200) = 20;
        // Darker, but 2 mm off the line: not blood of the band.
        grey.at<uchar>(220, 200) = 5;
        cv::Mat mask = cv::Mat::zeros(grey.size(), CV_8UC1);
        QCOMPARE(computeBloodAreaMin(grey, mask, 10, line({{100, 200}, {300, 200}}).get()), 20.0);
        // An argument of 10 gives a band 10 px high, five on each side of the line: rows 196 and
        // 204 are filled, row 210 is not.
        QCOMPARE(mask.at<uchar>(196, 200), uchar(255));
        QCOMPARE(mask.at<uchar>(204, 200), uchar(255));
        QCOMPARE(mask.at<uchar>(210, 200), uchar(0));
    }

    void brightestTissueReachesTwiceAsFarUp()
    {
        cv::Mat grey(400, 400, CV_8UC1, cv::Scalar(120));
        // With an argument of 10 the band runs from 20 px above the line to 10 px below, rows 180
        // to 210. Only the 200 in row 185 lies inside; the brighter pixels in rows 175 and 215
        // must not count.
        grey.at<uchar>(185, 150) = 200;
        grey.at<uchar>(175, 150) = 250;
        grey.at<uchar>(215, 150) = 240;
        cv::Mat mask = cv::Mat::zeros(grey.size(), CV_8UC1);
        QCOMPARE(computeBorderAreaMax(grey, mask, 10, line({{100, 200}, {300, 200}}).get()), 200.0);
        QCOMPARE(mask.at<uchar>(181, 150), uchar(255));
        QCOMPARE(mask.at<uchar>(209, 150), uchar(255));
    }

    void noLevelWithoutABandOnTheImage()
    {
        cv::Mat grey(100, 100, CV_8UC1, cv::Scalar(120));
        cv::Mat mask = cv::Mat::zeros(grey.size(), CV_8UC1);
        // An expected message has to be announced before the call that logs it, and each
        // announcement covers one message.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no band on the image"));
        // The line starts at x = 300, beyond the 100 px wide image. The result -1.0 cannot be
        // mistaken for a grey level, which lies between 0 and 255.
        QCOMPARE(computeBloodAreaMin(grey, mask, 10, line({{300, 200}, {500, 200}}).get()), -1.0);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("no band on the image"));
        QCOMPARE(computeBorderAreaMax(grey, mask, 10, nullptr), -1.0);
        cv::Mat small = cv::Mat::zeros(10, 10, CV_8UC1);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("mask of its size"));
        // This line does lie on the image, so the 10 x 10 mask is the only reason to refuse.
        QCOMPARE(computeBloodAreaMin(grey, small, 10, line({{10, 20}, {50, 20}}).get()), -1.0);
    }
};

OVT_TEST_MAIN(TestGreyLevels)
#include "tst_greylevels.moc"
