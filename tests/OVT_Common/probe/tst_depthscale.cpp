/*
 * Paints a DepthScale straight into a QImage and checks the pixels, without a scene or window.
 * Each case sets a whole Layout with apply(), paints with paintScale() and compares ticks, labels
 * and focus markers with rows worked out by hand. Ticks, labels and markers are told apart by
 * column and colour, and negative steps switch the ticks off, so that markers can be checked
 * alone.
 */
#include "ovt_testmain.h"

#include "probe/depthscale.h"

#include <QImage>
#include <QPainter>

using namespace ovt::test;

namespace {

constexpr int scaleWidth = 60;
const QColor background(Qt::black);
const QColor tickColour(0xaa, 0xaa, 0xaa);

// The test rows fill this by position, so the order of the members is part of every row; a new
// member belongs at the end.
struct Layout
{
    int height = 480;
    int startY = 0;
    int endY = 0;
    int min = 0;
    int max = 100;
    int steps = 10;
    double zoom = 1.0;
    double translateY = 0.5;
};

void apply(DepthScale& scale, const Layout& layout)
{
    scale.setWidth(scaleWidth);
    scale.setHeight(layout.height);
    scale.setStartY(layout.startY);
    scale.setEndY(layout.endY);
    scale.setMin(layout.min);
    scale.setMax(layout.max);
    scale.setSteps(layout.steps);
    scale.setZoomFactor(layout.zoom);
    scale.setTranslateY(layout.translateY);
}

// The ruler painted into a picture filled with its background, as the item's fill colour does.
QImage paintScale(DepthScale& scale)
{
    // A new QImage has undefined contents, so it is filled before painting. The pixel checks rely
    // on this exact background colour.
    QImage image(static_cast<int>(scale.width()), static_cast<int>(scale.height()), QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    scale.paint(&painter);
    return image;
}

// Rows that a horizontal line of width 2 at `row` covers.
QList<int> lineRows(int row)
{
    // A pen of width 2 is centred on the coordinate, so a line at 40 covers rows 39 and 40.
    return {row - 1, row};
}

// Rows of the column right of the labels and markers that hold the tick colour.
QList<int> tickRowsOf(const QImage& image)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        if (image.pixelColor(image.width() - 2, y) == tickColour)
            rows.append(y);
    }
    return rows;
}

// The labels' column: the picture's left 19 columns, which only labels reach (a tick line starts at
// column 20, its square cap at 19).
QImage labelColumn(const QImage& image)
{
    return image.copy(0, 0, 19, image.height());
}

// The label column as it looks with `labels` written at their baselines one row above `rows`.
QImage expectedLabels(int height, const QList<int>& rows, const QList<int>& labels)
{
    QImage image(scaleWidth, height, QImage::Format_ARGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setPen(QPen(tickColour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (int i = 0; i < rows.size(); ++i)
        painter.drawText(QPoint(0, rows.at(i) - 1), QString::number(labels.at(i)));
    painter.end();
    return labelColumn(image);
}

// Only exact matches count, so a blended pixel belongs to no colour. The box is cut to the picture
// first, and one that lies wholly outside gives 0.
int countColour(const QImage& image, const QRect& box, const QColor& colour)
{
    int n = 0;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                ++n;
        }
    }
    return n;
}

QList<int> series(int first, int step, int count)
{
    QList<int> values;
    for (int i = 0; i < count; ++i)
        values.append(first + i * step);
    return values;
}

} // namespace

// QTest needs this to carry a Layout in a data column, and it has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Layout)

class TestDepthScale : public QObject
{
    Q_OBJECT

private slots:
    void initialValues();
    void ticksAndLabels_data();
    void ticksAndLabels();
    void focusMarkers_data();
    void focusMarkers();
    void nothingWithoutTicksOrFocusPoints();
};

void TestDepthScale::initialValues()
{
    DepthScale scale;
    QCOMPARE(scale.property("startY").toInt(), 0);
    QCOMPARE(scale.property("endY").toInt(), 0);
    QCOMPARE(scale.property("min").toInt(), 0);
    QCOMPARE(scale.property("max").toInt(), 100);
    QCOMPARE(scale.property("steps").toInt(), 10);
    QCOMPARE(scale.property("zoomFactor").toDouble(), 1.0);
    QCOMPARE(scale.property("translateY").toDouble(), 0.5);
}

void TestDepthScale::ticksAndLabels_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("labels");

    // Ten steps make eleven ticks, (440 - 40) / 10 = 40 rows apart, with labels 40 / 10 = 4 apart.
    QTest::newRow("eleven ticks") << Layout{480, 40, 440, 0, 40, 10, 1.0, 0.5} << series(40, 40, 11)
                                  << series(0, 4, 11);
    // 25 / 10 is cut to 2, so the last label is 20 and not the maximum of 25.
    QTest::newRow("truncated label step") << Layout{480, 40, 440, 0, 25, 10, 1.0, 0.5} << series(40, 40, 11)
                                          << series(0, 2, 11);
    QTest::newRow("labels from min") << Layout{480, 30, 330, 20, 80, 6, 1.0, 0.5} << series(30, 50, 7)
                                     << series(20, 10, 7);
    // Row 100 of the unzoomed ruler goes to row 0, row 200 stays.
    QTest::newRow("zoom 2 about the middle") << Layout{400, 100, 250, 0, 30, 3, 2.0, 0.5} << series(0, 100, 4)
                                             << series(0, 10, 4);
    // Row translateY x H = 100 lands on the middle row.
    QTest::newRow("zoom 2 about a quarter") << Layout{400, 50, 150, 0, 20, 4, 2.0, 0.25} << series(100, 50, 5)
                                            << series(0, 5, 5);
    // Zero steps still give one tick at startY, labelled with the minimum; a negative number gives
    // none.
    QTest::newRow("no intervals") << Layout{480, 40, 440, 3, 40, 0, 1.0, 0.5} << QList<int>{40} << QList<int>{3};
    QTest::newRow("negative steps") << Layout{480, 40, 440, 0, 40, -1, 1.0, 0.5} << QList<int>() << QList<int>();
}

void TestDepthScale::ticksAndLabels()
{
    QFETCH(Layout, layout);
    QFETCH(QList<int>, rows);
    QFETCH(QList<int>, labels);
    DepthScale scale;
    apply(scale, layout);
    const QImage image = paintScale(scale);

    QList<int> covered;
    for (int row : rows) {
        for (int r : lineRows(row)) {
            // A tick at row 0 covers rows -1 and 0, of which only row 0 is in the picture. Both
            // lists run from top to bottom, so they can be compared directly.
            if (r >= 0 && r < layout.height)
                covered.append(r);
        }
    }
    QCOMPARE(tickRowsOf(image), covered);
    // Each line starts at column 20.
    for (int row : rows) {
        if (row >= 0 && row < layout.height)
            QCOMPARE(image.pixelColor(20, row), tickColour);
    }
    QCOMPARE(labelColumn(image), expectedLabels(layout.height, rows, labels));
}

void TestDepthScale::focusMarkers_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QList<int>>("current");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<bool>>("active");

    // Focus points 0.1, 0.3 and 0.5 of 400 rows below startY 20.
    QTest::newRow("zoom 1") << 1.0 << QList<int>{1} << QList<int>{60, 140, 220} << QList<bool>{false, true, false};
    // Of these indices only 2 names one of the three points, so the others must be ignored without
    // marking anything.
    QTest::newRow("indices naming no focus point") << 1.0 << QList<int>{-1, 3, 7, 2} << QList<int>{60, 140, 220}
                                                   << QList<bool>{false, false, true};
    QTest::newRow("none active") << 1.0 << QList<int>() << QList<int>{60, 140, 220}
                                 << QList<bool>{false, false, false};
    // The first marker leaves the item above.
    QTest::newRow("zoom 2") << 2.0 << QList<int>{0, 1} << QList<int>{-80, 80, 240} << QList<bool>{true, true, false};
}

void TestDepthScale::focusMarkers()
{
    QFETCH(double, zoom);
    QFETCH(QList<int>, current);
    QFETCH(QList<int>, rows);
    QFETCH(QList<bool>, active);
    DepthScale scale;
    // No ticks, so that only the markers are painted.
    apply(scale, Layout{400, 20, 420, 0, 40, -1, zoom, 0.5});
    for (float point : {0.1f, 0.3f, 0.5f})
        scale.addFocusPoint(point);
    for (int index : current)
        scale.addCurrentFocusPoint(index);
    const QImage image = paintScale(scale);

    const QColor green(Qt::darkGreen);
    const QColor grey(Qt::lightGray);
    int drawn = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const int y = rows.at(i);
        if (y < 0)
            continue;
        // Covers columns 18 to 29 and 8 rows on either side, enough for the larger marker and a
        // margin. The markers are at least 80 rows apart, so no pixel is counted twice.
        const QRect box(18, y - 8, 12, 17);
        drawn += countColour(image, box, active.at(i) ? green : grey);
        if (active.at(i)) {
            // Half size 6, filled.
            QCOMPARE(image.pixelColor(20, y - 6), green);
            QCOMPARE(image.pixelColor(20, y + 6), green);
            QCOMPARE(image.pixelColor(22, y), green);
            QCOMPARE(image.pixelColor(25, y), green);
            QCOMPARE(image.pixelColor(20, y - 7), background);
            QCOMPARE(countColour(image, box, grey), 0);
        } else {
            // Half size 5, outlined only.
            QCOMPARE(image.pixelColor(20, y - 5), grey);
            QCOMPARE(image.pixelColor(20, y + 5), grey);
            QCOMPARE(image.pixelColor(20, y), grey);
            QCOMPARE(image.pixelColor(22, y), background);
            QCOMPARE(image.pixelColor(20, y - 6), background);
            QCOMPARE(countColour(image, box, green), 0);
        }
    }
    // Nothing else is painted.
    QCOMPARE(countColour(image, image.rect(), background), image.width() * image.height() - drawn);
}

void TestDepthScale::nothingWithoutTicksOrFocusPoints()
{
    DepthScale scale;
    apply(scale, Layout{400, 20, 420, 0, 40, -1, 1.0, 0.5});
    // An active index without a focus point to go with it must paint nothing.
    scale.addCurrentFocusPoint(0);
    QImage blank(scaleWidth, 400, QImage::Format_ARGB32);
    blank.fill(background);
    QCOMPARE(paintScale(scale), blank);

    // Clearing takes the markers away again.
    scale.addFocusPoint(0.2f);
    // Shows that the marker really was painted, so that the comparison after clearing means
    // something.
    QVERIFY(paintScale(scale) != blank);
    scale.clearFocusPoints();
    scale.clearCurrentFocusPoints();
    QCOMPARE(paintScale(scale), blank);
}

OVT_TEST_MAIN(TestDepthScale)
#include "tst_depthscale.moc"
