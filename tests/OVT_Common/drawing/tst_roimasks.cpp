/*
 * Follows a region from its place on a drawing item to a pixel mask, and from that mask to
 * grey-level and shape figures. Regions live in item coordinates; computeMask takes the picture's
 * size in pixels and the rectangle the picture fills on the item, and maps between them. The
 * pictures are uniform or split into two levels, so the expected figures follow from counting mask
 * columns. Slots ending in _data fill a table, and Qt Test runs the slot they are named after once
 * per row. Null pictures, missing outlines and extreme coordinates must still give defined
 * results.
 */
#include "ovt_testmain.h"

#include "drawing/abstractroi.h"
#include "drawing/roi_ellipse.h"
#include "drawing/roi_polygon.h"
#include "drawing/roi_rectangle.h"
#include "drawing/roistatistics.h"

#include <QImage>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <memory>

using namespace ovt::test;

namespace {

// The region kinds the tests place, on an item of the given size.
template <class T>
std::unique_ptr<T> region(QPointF centre, QPointF size, double rotation = 0, QSizeF item = QSizeF(640, 480))
{
    // Centre and size are in item coordinates, the rotation in degrees. The item gets its extent
    // before the region is placed on it.
    auto roi = std::make_unique<T>();
    roi->setSize(item);
    roi->setData(centre, size, rotation);
    return roi;
}

// Columns and rows of the mask's set pixels; an empty rectangle for none.
QRect setPixels(const cv::Mat& mask)
{
    // boundingRect gives a box of area 0 when no pixel is set. Mapping that to QRect() makes it
    // equal to the empty rectangle of a table row, whose width times height is also the expected
    // pixel count, 0.
    const cv::Rect box = cv::boundingRect(mask);
    return box.area() == 0 ? QRect() : QRect(box.x, box.y, box.width, box.height);
}

// All three colour channels carry the level, so it does not matter here which of them a statistic
// reads.
QImage grey(int width, int height, int level)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(level, level, level));
    return picture;
}

// Left half one level, right half another.
QImage halves(int width, int height, int left, int right)
{
    QImage picture = grey(width, height, left);
    QPainter painter(&picture);
    // The right part starts at column width / 2 and takes the remainder: width 40 splits at column
    // 20, width 42 at column 21.
    painter.fillRect(QRect(width / 2, 0, width - width / 2, height), QColor(right, right, right));
    return picture;
}

} // namespace

// The integer column "kind" in the tables picks the class: 0 is the rectangle and 1 the ellipse.
// In regionsReachingPastThePicture 2 is the polygon, and in circularity -1 is the base class.
class TestRoiMasks : public QObject
{
    Q_OBJECT

private slots:
    void rectangleMaskPixels_data()
    {
        QTest::addColumn<QRect>("imageRect");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("pixels");
        // The region is the same in all rows, x 50 to 150 and y 75 to 125; only the picture's
        // place changes. A QRect made from two points includes both of them, so this box has 101 x
        // 51 pixels.
        QTest::newRow("picture as shown") << QRect(0, 0, 640, 480) << QSize(640, 480) << QRect(QPoint(50, 75), QPoint(150, 125));
        // The scale is 640 / 1280 = 0.5. The rows 75 and 125 become 37.5 and 62.5, and the
        // expected box has them with the fraction dropped, 37 and 62.
        QTest::newRow("picture shown at twice its size")
            << QRect(0, 0, 1280, 960) << QSize(640, 480) << QRect(QPoint(25, 37), QPoint(75, 62));
        // The picture's origin is subtracted: x 50 to 150 becomes -50 to 50 and is cut off at
        // column 0, y 75 to 125 becomes 25 to 75.
        QTest::newRow("picture shown further right")
            << QRect(100, 50, 640, 480) << QSize(640, 480) << QRect(QPoint(0, 25), QPoint(50, 75));
        QTest::newRow("picture below and right of the region")
            << QRect(400, 300, 64, 48) << QSize(64, 48) << QRect();
        // A shown width of 0 cannot serve as a divisor for the horizontal scale. The expected mask
        // collapses to column 0, while the rows map as usual.
        QTest::newRow("picture without width") << QRect(0, 0, 0, 480) << QSize(640, 480) << QRect(QPoint(0, 75), QPoint(0, 125));
    }

    void rectangleMaskPixels()
    {
        QFETCH(QRect, imageRect);
        QFETCH(QSize, picture);
        QFETCH(QRect, pixels);
        const auto roi = region<ROI_Rectangle>(QPointF(100, 100), QPointF(100, 50));
        const cv::Mat mask = roi->computeMask(picture, imageRect);
        // The mask has the picture's own size in pixels, not the size at which it is shown.
        QCOMPARE(mask.rows, picture.height());
        QCOMPARE(mask.cols, picture.width());
        QCOMPARE(mask.type(), CV_8UC1);
        QCOMPARE(setPixels(mask), pixels);
        // Filled: every pixel of the box is set, and only 0 and 255 occur.
        QCOMPARE(cv::countNonZero(mask), pixels.width() * pixels.height());
        QCOMPARE(cv::countNonZero(mask == 255), pixels.width() * pixels.height());
    }

    void turnedRectangleIsADiamond()
    {
        const auto roi = region<ROI_Rectangle>(QPointF(100, 100), QPointF(60, 60), 45);
        const cv::Mat mask = roi->computeMask(QSize(200, 200), QRect(0, 0, 200, 200));
        const QRect box = setPixels(mask);
        // Half a diagonal, 42.4 pixels, each way from the centre.
        QVERIFY2(qAbs(box.left() - 58) <= 1 && qAbs(box.right() - 142) <= 1, qPrintable(QString::number(box.left())));
        // at() takes the row first, then the column. Column 60 in the check below is 40 pixels
        // from the centre: within the diamond's 42.4, but outside the unturned square, which
        // starts at column 70.
        QCOMPARE(mask.at<uchar>(100, 100), uchar(255));
        QCOMPARE(mask.at<uchar>(100, 60), uchar(255));
        // The corners of the unturned square are outside.
        QCOMPARE(mask.at<uchar>(71, 71), uchar(0));
        // On the diamond the row and column offsets from the centre add up to 42.4 at most; here
        // they are 29 + 29 = 58.
        QCOMPARE(mask.at<uchar>(129, 129), uchar(0));
    }

    void ellipseMaskIsInscribed()
    {
        // Semi-axes 30.5 and 20.5, truncated to 30 and 20.
        const auto roi = region<ROI_Ellipse>(QPointF(100, 100), QPointF(61, 41));
        const cv::Mat mask = roi->computeMask(QSize(640, 480), QRect(0, 0, 640, 480));
        QCOMPARE(setPixels(mask), QRect(QPoint(70, 80), QPoint(130, 120)));
        // Row 80 is the ellipse's topmost row and column 71 is close to its left end, so this
        // pixel is near a corner of the box. A filled box would set it, an ellipse does not.
        QCOMPARE(mask.at<uchar>(80, 71), uchar(0));
        QCOMPARE(mask.at<uchar>(100, 100), uchar(255));
    }

    void polygonMaskFollowsItsVertices()
    {
        ROI_Polygon roi;
        roi.setSize(QSizeF(640, 480));
        // Vertices are fractions of the box, measured from its centre: -0.5 gives 200 - 0.5 * 100
        // = 150. The outline is the triangle (150, 150), (250, 150), (150, 250).
        RectExt rect(200, 200, 100, 100, 0);
        rect.type = 2;
        rect.polygon = {QVariant(QPointF(-0.5, -0.5)), QVariant(QPointF(0.5, -0.5)), QVariant(QPointF(-0.5, 0.5))};
        roi.setRectExt(QVariant::fromValue(rect));
        const cv::Mat mask = roi.computeMask(QSize(640, 480), QRect(0, 0, 640, 480));
        QCOMPARE(setPixels(mask), QRect(QPoint(150, 150), QPoint(250, 250)));
        // The slanted side runs along x + y = 400. The point (160, 160) is on the inner side of
        // it, (240, 240) beyond it although still within the box.
        QCOMPARE(mask.at<uchar>(160, 160), uchar(255));
        QCOMPARE(mask.at<uchar>(240, 240), uchar(0));
    }

    // A region reaching past the picture is measured on the part that lies on it.
    void regionsReachingPastThePicture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QRect>("imageRect");
        // Three kinds times five placements; the kind in the row's name keeps the names distinct.
        for (int kind = 0; kind < 3; ++kind) {
            const QByteArray name = QByteArray::number(kind);
            QTest::newRow(name + " left of the picture") << kind << QRect(150, 0, 64, 48);
            QTest::newRow(name + " right of the picture") << kind << QRect(60, 60, 64, 48);
            // Two item units fill 64 x 48 pixels, a scale of 32 by 24. The region's 120 units come
            // to about 3840 pixels, against a mask 64 wide.
            QTest::newRow(name + " magnified") << kind << QRect(95, 95, 2, 2);
            // Here the centre maps to about 100100 * 64 / 3 = 2135467, which still fits an int. In
            // the row after it, 2000000100 * 64 is about 1.28e11, far above the largest int,
            // 2147483647.
            QTest::newRow(name + " far away") << kind << QRect(-100000, -100000, 3, 3);
            // Mapped pixels beyond the range of an int.
            QTest::newRow(name + " beyond int") << kind << QRect(-2000000000, -2000000000, 1, 1);
        }
    }

    void regionsReachingPastThePicture()
    {
        QFETCH(int, kind);
        QFETCH(QRect, imageRect);
        std::unique_ptr<AbstractROI> roi;
        if (kind == 0)
            roi = region<ROI_Rectangle>(QPointF(100, 100), QPointF(120, 80), 30);
        else if (kind == 1)
            roi = region<ROI_Ellipse>(QPointF(100, 100), QPointF(120, 80), 30);
        else {
            auto polygon = std::make_unique<ROI_Polygon>();
            polygon->setSize(QSizeF(640, 480));
            RectExt rect(100, 100, 120, 80, 30);
            rect.type = 2;
            rect.polygon = {QVariant(QPointF(-0.5, -0.5)), QVariant(QPointF(0.5, 0)), QVariant(QPointF(-0.2, 0.5))};
            polygon->setRectExt(QVariant::fromValue(rect));
            roi = std::move(polygon);
        }
        const QImage picture = grey(64, 48, 90);
        const cv::Mat mask = roi->computeMask(picture.size(), imageRect);
        QCOMPARE(mask.rows, 48);
        QCOMPARE(mask.cols, 64);
        // The picture is 90 throughout, so the mean over one or more pixels is 90 and 0 stands for
        // "nothing measured". A value in between would show that pixels off the picture were
        // counted in.
        const double mean = roi->computeMeanValue(picture, imageRect);
        QVERIFY(mean == 0 || mean == 90);
        // Ties the two results together: the mean is 90 exactly when the mask has a set pixel.
        QCOMPARE(mean == 90, cv::countNonZero(mask) > 0);
        QCOMPARE(roi->computeStdDeviation(picture, imageRect), 0.0);
        const double median = roi->computeMedianValue(picture, imageRect);
        QVERIFY(median == 0 || median == 90);
        std::vector<float> nrl;
        roi->_computeNRLs(picture, imageRect, nrl);
        // With no edge on the picture the list may be empty, and the loop then checks nothing.
        for (float value : nrl)
            QVERIFY(value >= 0 && value <= 1);
        QVERIFY(std::isfinite(roi->computeAR(picture, imageRect)));
    }

    void greyLevelStatistics_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("median");
        // The deviation is taken over the pixel count itself, not one less. For two levels with
        // shares p and q it is sqrt(p * q) times their difference: sqrt(10 / 21 * 11 / 21) * 100,
        // about 49.9.
        QTest::addColumn<double>("deviation");
        QTest::newRow("uniform 120") << grey(40, 40, 120) << 120.0 << 120.0 << 0.0;
        // The region covers columns 10 ... 30: ten of level 100, eleven of level 200.
        QTest::newRow("two halves") << halves(40, 40, 100, 200) << 3200.0 / 21 << 200.0
                                    << std::sqrt(10.0 / 21 * 11.0 / 21) * 100;
        // Width 42 moves the split to column 21, so columns 10 to 20 are dark, eleven against ten.
        // The median drops from 200 to 100, while the deviation stays the same.
        QTest::newRow("two halves, more on the dark side")
            << halves(42, 40, 100, 200) << (11 * 100.0 + 10 * 200.0) / 21 << 100.0 << std::sqrt(10.0 / 21 * 11.0 / 21) * 100;
        // The mean and deviation are of the first (blue) channel, the median of the green one.
        QImage coloured(40, 40, QImage::Format_RGB32);
        // Three different levels tell the channels apart: 50 is blue, 150 green, and red's 30
        // appears in neither expectation.
        coloured.fill(QColor(30, 150, 50));
        QTest::newRow("colour") << coloured << 50.0 << 150.0 << 0.0;
    }

    void greyLevelStatistics()
    {
        QFETCH(QImage, picture);
        QFETCH(double, mean);
        QFETCH(double, median);
        QFETCH(double, deviation);
        const auto roi = region<ROI_Rectangle>(QPointF(20, 20), QPointF(20, 10), 0, QSizeF(picture.size()));
        const QRect imageRect(QPoint(0, 0), picture.size());
        // Pins the mask first, 21 columns by 11 rows, because the expected figures are counted
        // from it.
        QCOMPARE(setPixels(roi->computeMask(picture.size(), imageRect)), QRect(QPoint(10, 15), QPoint(30, 25)));
        QVERIFY(qAbs(roi->computeMeanValue(picture, imageRect) - mean) < 1e-9);
        // The median is a level that occurs in the picture, so it is compared directly; mean and
        // deviation come from sums and get a tolerance.
        QCOMPARE(roi->computeMedianValue(picture, imageRect), median);
        QVERIFY(qAbs(roi->computeStdDeviation(picture, imageRect) - deviation) < 1e-9);
    }

    void statisticsLogWhatTheyDo()
    {
        const auto roi = region<ROI_Rectangle>(QPointF(20, 20), QPointF(20, 10), 0, QSizeF(40, 40));
        // Has to exist before the calls whose messages it collects.
        MessageCatcher catcher;
        roi->computeMedianValue(grey(40, 40, 1), QRect(0, 0, 40, 40));
        roi->computeStdDeviation(grey(40, 40, 1), QRect(0, 0, 40, 40));
        // The offsets are 0 and the scales 1 because the picture and its rectangle are both 40 x
        // 40 at the origin. Only the presence of the texts is checked, not their order.
        const QStringList expected = {"AbstractROI::computeMedianValue", "AbstractROI::computeMask",
                                      "offsetX:0, offsetY:0, scaleX:1, scaleY:1", "mask computed",
                                      "median value computed", "AbstractROI::computeStdDeviation"};
        for (const QString& line : expected)
            QVERIFY2(catcher.contains(line), qPrintable(catcher.messages().join('|')));
    }

    void nullPictureMeasuresNothing()
    {
        const auto roi = region<ROI_Rectangle>(QPointF(20, 20), QPointF(20, 10), 0, QSizeF(40, 40));
        MessageCatcher catcher;
        QCOMPARE(roi->computeMeanValue(QImage(), QRect(0, 0, 40, 40)), 0.0);
        QCOMPARE(roi->computeStdDeviation(QImage(), QRect(0, 0, 40, 40)), 0.0);
        // Unlike the other figures the median reports -1, which no grey level can be, so it
        // differs from the median of a black region.
        QCOMPARE(roi->computeMedianValue(QImage(), QRect(0, 0, 40, 40)), -1.0);
        QCOMPARE(roi->computeAR(QImage(), QRect(0, 0, 40, 40)), 0.0);
        QVERIFY(!catcher.messages().isEmpty());
    }

    // A polygon without vertices has no outline.
    void noOutlineMeasuresZero()
    {
        ROI_Polygon roi;
        roi.setSize(QSizeF(64, 48));
        const QImage picture = grey(64, 48, 77);
        const QRect imageRect(0, 0, 64, 48);
        QCOMPARE(cv::countNonZero(roi.computeMask(picture.size(), imageRect)), 0);
        QCOMPARE(roi.computeMeanValue(picture, imageRect), 0.0);
        QCOMPARE(roi.computeStdDeviation(picture, imageRect), 0.0);
        // Filled beforehand, so that an empty list afterwards proves the call clears what it is
        // given.
        std::vector<float> nrl{1, 2};
        roi._computeNRLs(picture, imageRect, nrl);
        QVERIFY(nrl.empty());
        QCOMPARE(roi.computeAR(picture, imageRect), 0.0);
    }

    void radialLengths_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("shortest");
        // A circle's edge is everywhere about as far from its centre; a square's sides come to
        // 1/sqrt(2) of its corners.
        QTest::newRow("circle") << 1 << 0.93;
        QTest::newRow("square") << 0 << 0.68;
    }

    void radialLengths()
    {
        QFETCH(int, kind);
        QFETCH(double, shortest);
        std::unique_ptr<AbstractROI> roi;
        if (kind == 1)
            roi = region<ROI_Ellipse>(QPointF(100, 100), QPointF(81, 81));
        else
            roi = region<ROI_Rectangle>(QPointF(100, 100), QPointF(80, 80));
        const QImage picture = grey(200, 200, 50);
        const QRect imageRect(0, 0, 200, 200);
        std::vector<float> nrl;
        roi->_computeNRLs(picture, imageRect, nrl);
        cv::Mat edges;
        // The lengths are counted per edge pixel, so these Canny settings have to agree with those
        // used for the lengths; other thresholds could find a different number of pixels.
        cv::Canny(roi->computeMask(picture.size(), imageRect), edges, 10, 30, 3, false);
        QCOMPARE(int(nrl.size()), cv::countNonZero(edges));
        const auto [lo, hi] = std::minmax_element(nrl.begin(), nrl.end());
        // Lengths are divided by the longest one, which therefore becomes exactly 1.
        QCOMPARE(*hi, 1.0f);
        QVERIFY2(*lo >= shortest && *lo < 1, qPrintable(QString::number(*lo)));
        // Half the side over half the diagonal is 40 / 56.6 = 0.71. The bounds 0.68 and 0.75 leave
        // room for whole pixels; the upper one does not apply to the circle.
        QVERIFY(kind != 0 || *lo < 0.75);
        const double ar = roi->computeAR(picture, imageRect);
        QVERIFY(std::isfinite(ar) && ar >= 0);
    }

    // Of the AR measure the empty list, the mean and the divisor are fixed; equal lengths deviate not.
    void arMeasureOfFixedCases()
    {
        QCOMPARE(RoiStatistics::arMeasure({}), 0.0);
        QCOMPARE(RoiStatistics::arMeasure({0.6f, 0.6f, 0.6f}), 0.0);
        // A zero mean divides by 1, not by 0.
        QCOMPARE(RoiStatistics::arMeasure({0.0f, 0.0f}), 0.0);
    }

    // Lengths of a mask whose every edge pixel is on the centroid stay 0, not 0 / 0.
    void radialLengthsOfOnePixel()
    {
        cv::Mat mask = cv::Mat::zeros(9, 9, CV_8UC1);
        mask.at<uchar>(4, 4) = 255;
        std::vector<float> nrl;
        RoiStatistics::normalisedRadialLengths(mask, nrl);
        for (float value : nrl)
            QVERIFY(std::isfinite(value) && value >= 0 && value <= 1);
        // An empty matrix has to give an empty list, whatever the vector held from the call
        // before.
        RoiStatistics::normalisedRadialLengths(cv::Mat(), nrl);
        QVERIFY(nrl.empty());
    }

    void circularity_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPointF>("size");
        QTest::addColumn<double>("circularity");
        QTest::newRow("base class") << -1 << QPointF(100, 50) << 0.0;
        // Circularity is 4 * pi * area / perimeter^2. For 100 x 50 that is 4 * pi * 5000 / 300^2,
        // about 0.70; a circle reaches 1.
        QTest::newRow("rectangle") << 0 << QPointF(100, 50) << 4 * M_PI * 5000 / (300.0 * 300.0);
        QTest::newRow("square") << 0 << QPointF(80, 80) << M_PI / 4;
        QTest::newRow("circle") << 1 << QPointF(80, 80) << 1.0;
        // Area and perimeter are both 0 here, and the result must be 0 rather than 0 / 0.
        QTest::newRow("zero rectangle") << 0 << QPointF(0, 0) << 0.0;
    }

    void circularity()
    {
        QFETCH(int, kind);
        QFETCH(QPointF, size);
        QFETCH(double, circularity);
        std::unique_ptr<AbstractROI> roi;
        if (kind == -1)
            roi = region<AbstractROI>(QPointF(100, 100), size);
        else if (kind == 0)
            roi = region<ROI_Rectangle>(QPointF(100, 100), size);
        else
            roi = region<ROI_Ellipse>(QPointF(100, 100), size);
        QVERIFY(qAbs(roi->computeCircularity() - circularity) < 1e-12);
    }

    void unmeasuredShapesAreZero()
    {
        const auto roi = region<ROI_Ellipse>(QPointF(100, 100), QPointF(80, 40));
        QCOMPARE(roi->computeDNLR(), 0.0);
        QCOMPARE(roi->computeRoughness(), 0.0);
        QCOMPARE(roi->computeOR(), 0.0);
        QCOMPARE(roi->computeNRV(), 0.0);
        // The base class has no shape of its own: its area and perimeter are 0, which is why its
        // circularity is expected to be 0 as well.
        const auto base = region<AbstractROI>(QPointF(100, 100), QPointF(80, 40));
        QCOMPARE(base->computeArea(), 0.0);
        QCOMPARE(base->computePerimeter(), 0.0);
    }

    void maskOfNegativeSizeIsEmpty()
    {
        const auto roi = region<ROI_Rectangle>(QPointF(100, 100), QPointF(80, 40));
        MessageCatcher catcher;
        // A size that cannot hold a pixel gives a matrix without data, not one filled with zeros.
        QVERIFY(roi->computeMask(QSize(-5, 10), QRect(0, 0, 10, 10)).empty());
        QVERIFY(roi->computeMask(QSize(0, 0), QRect(0, 0, 10, 10)).empty());
        // A QImage of 0 x 0 is a null image, so this takes the same way as a default-constructed
        // one.
        QCOMPARE(roi->computeMeanValue(QImage(0, 0, QImage::Format_RGB32), QRect(0, 0, 10, 10)), 0.0);
    }
};

// The class is declared in a source file, so its moc output has to be included below it; without
// that the meta-object code would be missing.
OVT_TEST_MAIN(TestRoiMasks)
#include "tst_roimasks.moc"
