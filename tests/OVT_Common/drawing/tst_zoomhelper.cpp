/*
 * Checks which part of an image is visible in an item for a given zoom centre, zoom factor and
 * scale factor, and how much of the item stays unpainted on each side. Item pixels per image pixel
 * are zoom times scale; the item's size divided by that gives a window around the zoom centre,
 * which is clipped to the image. What the clipping removes comes back as margins in item pixels.
 */
#include "ovt_testmain.h"

#include "drawing/zoomhelper.h"

class TestZoomHelper : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        const ZoomHelper zoom;
        QCOMPARE(zoom.zoomCenter, QPointF(0, 0));
        QCOMPARE(zoom.zoomFactor, 1.0);
        QCOMPARE(zoom.scaleFactor, 1.0);
    }

    void visibleArea_data()
    {
        QTest::addColumn<QSizeF>("item");
        QTest::addColumn<QSizeF>("image");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QList<double>>("margins"); // left, right, top, bottom
        QTest::newRow("same aspect, whole image")
            << QSizeF(400, 200) << QSizeF(200, 100) << QPointF(100, 50) << 1.0 << 2.0 << QRectF(0, 0, 200, 100)
            << QList<double>{0, 0, 0, 0};
        // At one item pixel per image pixel the window runs from x = -100 to 300. Clipping it to
        // 0..200 leaves 100 item pixels on each side.
        QTest::newRow("wider item: equal side margins")
            << QSizeF(400, 100) << QSizeF(200, 100) << QPointF(100, 50) << 1.0 << 1.0 << QRectF(0, 0, 200, 100)
            << QList<double>{100, 100, 0, 0};
        QTest::newRow("taller item: equal top and bottom margins")
            << QSizeF(200, 300) << QSizeF(200, 100) << QPointF(100, 50) << 1.0 << 1.0 << QRectF(0, 0, 200, 100)
            << QList<double>{0, 0, 100, 100};
        // Zoom 2 times scale 2 is 4 item pixels per image pixel, so 400 x 200 shows 100 x 50 of
        // the image around (100, 50).
        QTest::newRow("zoom 2 at the centre")
            << QSizeF(400, 200) << QSizeF(200, 100) << QPointF(100, 50) << 2.0 << 2.0 << QRectF(50, 25, 100, 50)
            << QList<double>{0, 0, 0, 0};
        // The window starts at (-50, -25). The clipped 50 and 25 image pixels, times 4, become the
        // left margin of 200 and the top margin of 100.
        QTest::newRow("zoom 2 at the top-left corner")
            << QSizeF(400, 200) << QSizeF(200, 100) << QPointF(0, 0) << 2.0 << 2.0 << QRectF(0, 0, 50, 25)
            << QList<double>{200, 0, 100, 0};
        // At 8 item pixels per image pixel the window is 50 x 25, half of it beyond the corner: 25
        // * 8 = 200 on the right and 12.5 * 8 = 100 at the bottom.
        QTest::newRow("zoom 4 at the bottom-right corner")
            << QSizeF(400, 200) << QSizeF(200, 100) << QPointF(200, 100) << 4.0 << 2.0
            << QRectF(175, 87.5, 25, 12.5) << QList<double>{0, 200, 0, 100};
        // An item without width, like the zoom of 0 in the next row, has no usable window: the
        // area is empty and the margins are 0.
        QTest::newRow("no item") << QSizeF(0, 200) << QSizeF(200, 100) << QPointF(100, 50) << 1.0 << 1.0 << QRectF()
                                 << QList<double>{0, 0, 0, 0};
        QTest::newRow("no zoom") << QSizeF(400, 200) << QSizeF(200, 100) << QPointF(100, 50) << 0.0 << 1.0
                                 << QRectF() << QList<double>{0, 0, 0, 0};
    }

    void visibleArea()
    {
        QFETCH(QSizeF, item);
        QFETCH(QSizeF, image);
        QFETCH(QPointF, centre);
        QFETCH(double, zoom);
        QFETCH(double, scale);
        QFETCH(QRectF, area);
        QFETCH(QList<double>, margins);
        ZoomHelper helper;
        helper.zoomCenter = centre;
        helper.zoomFactor = zoom;
        helper.scaleFactor = scale;
        // Starting at -1 shows that the margins are written even when the area is empty, where 0
        // is expected.
        double left = -1;
        double right = -1;
        double top = -1;
        double bottom = -1;
        const QRectF found =
            helper.computeVisibleArea(item.width(), item.height(), image.width(), image.height(), left, right, top,
                                      bottom);
        QCOMPARE(found, area);
        QCOMPARE((QList<double>{left, right, top, bottom}), margins);
        // An empty area has no width or height to divide by. For the others both ratios must
        // agree, as with 200 / 25 = 100 / 12.5 = 8 in the bottom-right row.
        if (!area.isEmpty()) {
            // The drawn target keeps the image's pixels square.
            const double targetWidth = item.width() - left - right;
            const double targetHeight = item.height() - top - bottom;
            QCOMPARE(targetWidth / found.width(), targetHeight / found.height());
        }
    }
};

OVT_TEST_MAIN(TestZoomHelper)
#include "tst_zoomhelper.moc"
