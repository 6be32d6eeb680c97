/*
 * Exercises ImageDataItem, which holds a picture in a QVariant, reports its resolution, scales a
 * preview, loads from paths and file URLs and paints itself fitted or zoomed. Slots ending in
 * _data fill a table, and Qt Test runs the slot of the same name once per row, fetching the
 * columns by name. The quarters helper gives four coloured areas, so a single pixel tells which
 * part of the picture landed there, while picture carries a number that numberOf reads back. Test
 * slots build their own item, so no state passes between them, and painting goes straight into a
 * QImage without a window.
 */
#include "ovt_testmain.h"

#include "numberedvideo.h"
#include "player/imagedataitem.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

class TestImageDataItem : public QObject
{
    Q_OBJECT

    // What the item paints into a transparent picture of its size.
    static QImage painted(ImageDataItem& item)
    {
        QImage canvas(static_cast<int>(item.width()), static_cast<int>(item.height()), QImage::Format_ARGB32);
        // A new QImage has undefined pixels; clearing them lets an untouched bar be told from a
        // painted area.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        item.paint(&painter);
        return canvas;
    }

private slots:
    void nonPicturesLeaveANullPicture_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("empty variant") << QVariant();
        QTest::newRow("null picture") << QVariant(QImage());
        QTest::newRow("text") << QVariant(QStringLiteral("picture.png"));
        QTest::newRow("pixmap-sized number") << QVariant(640);
    }

    void nonPicturesLeaveANullPicture()
    {
        QFETCH(QVariant, value);
        ImageDataItem item;
        // Starting from a real picture makes the clearing visible: the resolution has to go from
        // 64 x 48 to -1 x -1.
        item.setImage(QVariant(numbered::quarters(64, 48)));
        QSignalSpy changed(&item, &ImageDataItem::imageChanged);
        item.setImage(value);
        QCOMPARE(changed.size(), 1);
        // Whatever was passed in, even an empty variant or 640, the stored variant still holds a
        // QImage, so readers need not check its type.
        QCOMPARE(item.image().metaType(), QMetaType::fromType<QImage>());
        QVERIFY(item.image().value<QImage>().isNull());
        // An invalid QSize marks the missing picture, not the 0 x 0 that a null QImage reports as
        // its size.
        QCOMPARE(item.resolution(), QSize(-1, -1));
    }

    void resolutionSignalsOnlyNewSizes()
    {
        ImageDataItem item;
        item.setImage(QVariant(numbered::quarters(640, 480)));
        QCOMPARE(item.resolution(), QSize(640, 480));
        QSignalSpy resolution(&item, &ImageDataItem::resolutionChanged);
        // Another picture of the same size: the image is replaced, but the resolution has nothing
        // new to announce.
        item.setImage(QVariant(numbered::picture(640, 480, 3)));
        QCOMPARE(resolution.size(), 0);
        item.setImage(QVariant(numbered::quarters(800, 600)));
        QCOMPARE(resolution.size(), 1);
        QCOMPARE(item.resolution(), QSize(800, 600));
    }

    void previewFitsIntoAHundredPixels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("preview");
        QTest::newRow("640 x 480") << QSize(640, 480) << QSize(100, 75);
        QTest::newRow("480 x 640") << QSize(480, 640) << QSize(75, 100);
        // The longer side becomes 100 in either direction, so small pictures are enlarged: 50 x 20
        // is doubled to 100 x 40.
        QTest::newRow("small stays small but fills") << QSize(50, 20) << QSize(100, 40);
    }

    void previewFitsIntoAHundredPixels()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, preview);
        ImageDataItem item;
        item.setImage(QVariant(numbered::quarters(size.width(), size.height())));
        QCOMPARE(item.getImage(true).value<QImage>().size(), preview);
        QCOMPARE(item.getImage(false).value<QImage>().size(), size);
        // Without an argument getImage gives the full picture, not the preview.
        QCOMPARE(item.getImage().value<QImage>(), item.image().value<QImage>());
    }

    void loadImageReadsPathsAndFileUrls()
    {
        QTemporaryDir dir;
        // The space in the name has to survive both ways of loading, as a plain path and as a URL.
        const QString path = dir.filePath(QStringLiteral("still picture.png"));
        QVERIFY(numbered::picture(320, 240, 42).save(path));
        ImageDataItem item;
        QSignalSpy changed(&item, &ImageDataItem::imageChanged);

        item.loadImage(path);
        QCOMPARE(numbered::numberOf(item.image().value<QImage>()), 42);
        // A file that cannot be read still counts as a change: it replaces the picture with a null
        // one and signals, which makes this the second of the three signals below.
        item.loadImage(dir.filePath(QStringLiteral("missing.png")));
        QVERIFY(item.image().value<QImage>().isNull());
        item.loadImage(QUrl::fromLocalFile(path).toString());
        QCOMPARE(item.resolution(), QSize(320, 240));
        QCOMPARE(changed.size(), 3);

        // A file URL that is not valid changes nothing.
        item.loadImage(QStringLiteral("file://server:port/share/a.png"));
        // The port is not a number, so QUrl rejects the text. Unlike the missing file, this
        // neither clears the picture nor signals.
        QCOMPARE(changed.size(), 3);
        QCOMPARE(item.resolution(), QSize(320, 240));
    }

    // The picture (quarters red, green, blue, white) painted fitted and zoomed: which colour is at
    // each probed point of the item, transparent for the bars beside the picture.
    void paintsTheVisibleArea_data()
    {
        QTest::addColumn<QSizeF>("itemSize");
        // Item pixels per picture pixel before zooming, the smaller of the two side ratios: for
        // 200 x 100 that is min(200/640, 100/480) = 100/480.
        QTest::addColumn<double>("scale");
        // In picture pixels, the point that lands in the middle of the item.
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QList<QColor>>("colours");

        const QColor none(Qt::transparent);
        // 640 x 480 into 200 x 100: fitted 133.3 x 100 between bars of 33.3 px.
        QTest::newRow("fitted, bars left and right")
            << QSizeF(200, 100) << 100.0 / 480 << QPointF(320, 240) << 1.0
            << QList<QPoint>{{10, 50}, {190, 50}, {40, 5}, {160, 5}, {40, 95}, {160, 95}}
            << QList<QColor>{none, none, Qt::red, Qt::green, Qt::blue, Qt::white};
        // 640 x 480 into 100 x 200: fitted 100 x 75 between bars of 62.5 px.
        QTest::newRow("fitted, bars above and below")
            << QSizeF(100, 200) << 100.0 / 640 << QPointF(320, 240) << 1.0
            << QList<QPoint>{{50, 20}, {50, 180}, {10, 70}, {90, 70}, {10, 130}, {90, 130}}
            << QList<QColor>{none, none, Qt::red, Qt::green, Qt::blue, Qt::white};
        // Zoom 2 shows 320 x 240 picture pixels around (160, 120), exactly the red quarter. The
        // probe at (198, 148) falls on about (317, 237), just inside its far corner.
        QTest::newRow("zoomed into the red quarter")
            << QSizeF(200, 150) << 200.0 / 640 << QPointF(160, 120) << 2.0
            << QList<QPoint>{{1, 1}, {198, 1}, {1, 148}, {198, 148}, {100, 75}}
            << QList<QColor>{Qt::red, Qt::red, Qt::red, Qt::red, Qt::red};
        // Zoom 4 shows 160 x 120 pixels, from (240, 180) to (400, 300), so each corner of the item
        // lies in another quarter.
        QTest::newRow("zoomed on the middle")
            << QSizeF(200, 150) << 200.0 / 640 << QPointF(320, 240) << 4.0
            << QList<QPoint>{{5, 5}, {195, 5}, {5, 145}, {195, 145}}
            << QList<QColor>{Qt::red, Qt::green, Qt::blue, Qt::white};
        // Centred on the picture's top left corner at zoom 2: bars take the item's left and top halves.
        QTest::newRow("zoomed past the corner")
            << QSizeF(200, 150) << 200.0 / 640 << QPointF(0, 0) << 2.0
            << QList<QPoint>{{50, 40}, {150, 40}, {50, 110}, {150, 110}}
            << QList<QColor>{none, none, none, Qt::red};
    }

    void paintsTheVisibleArea()
    {
        QFETCH(QSizeF, itemSize);
        QFETCH(double, scale);
        QFETCH(QPointF, centre);
        QFETCH(double, zoom);
        QFETCH(QList<QPoint>, points);
        QFETCH(QList<QColor>, colours);
        ImageDataItem item;
        item.setSize(itemSize);
        item.setImage(QVariant(numbered::quarters(640, 480)));
        item.setZoomCenter(centre);
        item.setZoomFactor(zoom);
        item.setScaleFactor(scale);
        const QImage canvas = painted(item);
        // Points and colours are matched by index, so a row must list as many colours as points.
        for (int i = 0; i < points.size(); ++i) {
            const QColor seen = canvas.pixelColor(points[i]);
            QVERIFY2(seen == colours[i], qPrintable(QStringLiteral("at (%1, %2): %3, expected %4")
                                                        .arg(points[i].x())
                                                        .arg(points[i].y())
                                                        .arg(seen.name(QColor::HexArgb), colours[i].name(QColor::HexArgb))));
        }
    }

    void nothingIsPaintedWithoutRoomOrPicture_data()
    {
        QTest::addColumn<QSizeF>("itemSize");
        QTest::addColumn<bool>("picture");
        QTest::newRow("width 0") << QSizeF(0, 100) << true;
        // Greater than 0, yet not one whole pixel row high.
        QTest::newRow("height below one") << QSizeF(100, 0.5) << true;
        QTest::newRow("no picture") << QSizeF(100, 100) << false;
    }

    void nothingIsPaintedWithoutRoomOrPicture()
    {
        QFETCH(QSizeF, itemSize);
        QFETCH(bool, picture);
        ImageDataItem item;
        item.setSize(itemSize);
        if (picture)
            item.setImage(QVariant(numbered::quarters(64, 48)));
        // The canvas has a fixed size here because painted() would make one without pixels for an
        // item of width 0, and a stray stroke could not show.
        QImage canvas(100, 100, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        item.paint(&painter);
        // Ends painting before the canvas is compared.
        painter.end();
        QImage blank(100, 100, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        QCOMPARE(canvas, blank);
    }
};

OVT_TEST_MAIN(TestImageDataItem)
#include "tst_imagedataitem.moc"
