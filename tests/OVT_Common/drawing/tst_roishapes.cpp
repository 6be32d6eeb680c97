/*
 * Checks the geometry and painting of rectangular and elliptical regions against worked numbers
 * and single pixels. Regions are built from QML text inside a window that is recreated for each
 * test and data row, then given centre, size and rotation in one call. The two shapes are often
 * set up alike, so that a test shows where they differ. Painting tests render an item to an image
 * and sample it at points derived from the region's centre and half sizes.
 */
#include "ovt_testmain.h"

#include "drawing/drawingregistration.h"
#include "drawing/roi_ellipse.h"
#include "drawing/roi_rectangle.h"
#include "roitestwindow.h"

using namespace ovt::test;

namespace {

// Length of the run of pixels of (about) this colour along the row, starting at x0 and going right.
int runOf(const QImage& picture, int y, int x0, int x1, const QColor& color)
{
    // Counts matching pixels in x0..x1, both ends included; a gap does not end or reset the count.
    // The tolerance absorbs blended edge pixels: for dark red (128, 0, 0) a red value of 69 to 187
    // passes, with green and blue below 60.
    int run = 0;
    for (int x = x0; x <= x1; ++x) {
        const QColor c = picture.pixelColor(x, y);
        if (c.alpha() > 128 && qAbs(c.red() - color.red()) < 60 && qAbs(c.green() - color.green()) < 60
            && qAbs(c.blue() - color.blue()) < 60)
            ++run;
    }
    return run;
}

} // namespace

// Rotations are in degrees and y grows downwards, so a positive angle turns the right end of the
// long axis down. A function ending in _data fills the table for the function of the same name,
// whose QFETCH names and types must match the columns.
class TestRoiShapes : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoiTestWindow> m_window;

    // Kind 0 gives the rectangle and any other value the ellipse. The result is null when the
    // window could not create the item, so setData() is skipped then.
    AbstractROI* make(int kind, QPointF centre, QPointF size, double rotation = 0)
    {
        auto* roi = m_window->make<AbstractROI>(kind == 0 ? "ROI_Rectangle {}" : "ROI_Ellipse {}");
        if (roi)
            roi->setData(centre, size, rotation);
        return roi;
    }

private slots:
    void initTestCase()
    {
        // Qt requires the graphics API to be chosen before the first QQuickWindow is constructed,
        // so this belongs here and not in init(). The types must likewise be registered before
        // make() names them in QML text.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        drawing::registerTypes();
    }

    void init()
    {
        m_window = std::make_unique<RoiTestWindow>();
    }

    void cleanup()
    {
        m_window.reset();
    }

    void areaAndPerimeter_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPointF>("size");
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("perimeter");
        QTest::newRow("rectangle 100 x 50") << 0 << QPointF(100, 50) << 5000.0 << 300.0;
        QTest::newRow("square 80") << 0 << QPointF(80, 80) << 6400.0 << 320.0;
        // With half axes 50 and 25, h = (25 / 75)² = 1/9 and the perimeter is pi * 75 * (1 + 3h /
        // (10 + sqrt(4 - 3h))) = 242.2112. The formula is symmetric in the axes, so the next row
        // expects the same number.
        QTest::newRow("ellipse 100 x 50") << 1 << QPointF(100, 50) << M_PI * 1250 << 242.2112;
        QTest::newRow("ellipse 50 x 100") << 1 << QPointF(50, 100) << M_PI * 1250 << 242.2112;
        QTest::newRow("ellipse 300 x 40") << 1 << QPointF(300, 40) << M_PI * 150 * 20 << 615.5535;
        // Ramanujan's h is 0 for a circle: the perimeter is pi times the width exactly.
        QTest::newRow("circle 80") << 1 << QPointF(80, 80) << M_PI * 1600 << M_PI * 80;
        // Here h would be 0 / 0. A NaN result would fail the test, because its comparison with the
        // tolerance is false.
        QTest::newRow("empty ellipse") << 1 << QPointF(0, 0) << 0.0 << 0.0;
    }

    void areaAndPerimeter()
    {
        QFETCH(int, kind);
        QFETCH(QPointF, size);
        QFETCH(double, area);
        QFETCH(double, perimeter);
        AbstractROI* roi = make(kind, QPointF(320, 240), size);
        QVERIFY(roi);
        QCOMPARE(roi->roiSize(), size);
        QVERIFY(qAbs(roi->computeArea() - area) < 1e-9);
        QVERIFY2(qAbs(roi->computePerimeter() - perimeter) < 1e-3, qPrintable(QString::number(roi->computePerimeter(), 'f', 6)));
        // Also as QML calls them.
        double fromQml = 0;
        // Goes through the meta-object by name, so it fails if the method is no longer invokable
        // or stops returning a double.
        QVERIFY(QMetaObject::invokeMethod(roi, "computeArea", Q_RETURN_ARG(double, fromQml)));
        QCOMPARE(fromQml, roi->computeArea());
    }

    void circlePerimeterIsExact()
    {
        AbstractROI* roi = make(1, QPointF(320, 240), QPointF(77, 77));
        // QCOMPARE on doubles allows a relative difference of about 1e-12, far tighter than the
        // 1e-3 used for the table above.
        QCOMPARE(roi->computePerimeter(), M_PI * 77);
    }

    void hitTests_data()
    {
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inRectangle");
        QTest::addColumn<bool>("inEllipse");
        // The region is 100 x 60 around (200, 200): its corners are (150, 170) ... (250, 230).
        QTest::newRow("centre") << 0.0 << QPoint(200, 200) << true << true;
        // The offset is (-48, -28) from the centre: within the half sizes 50 and 30, but (48/50)²
        // + (28/30)² = 1.79 is above 1, so the ellipse misses it.
        QTest::newRow("just inside a corner") << 0.0 << QPoint(152, 172) << true << false;
        QTest::newRow("on the long axis") << 0.0 << QPoint(248, 200) << true << true;
        QTest::newRow("on the short axis") << 0.0 << QPoint(200, 228) << true << true;
        QTest::newRow("outside") << 0.0 << QPoint(260, 200) << false << false;
        // Turned by 40 degrees the long axis points down to the right.
        QTest::newRow("turned, along the long axis") << 40.0 << QPoint(235, 229) << true << true;
        // The offset (48, 0) becomes 36.8 along and 30.9 across, just past the half height of 30,
        // so even the rectangle misses it.
        QTest::newRow("turned, where the unturned end was") << 40.0 << QPoint(248, 200) << false << false;
    }

    void hitTests()
    {
        QFETCH(double, rotation);
        QFETCH(QPoint, point);
        QFETCH(bool, inRectangle);
        QFETCH(bool, inEllipse);
        AbstractROI* rectangle = make(0, QPointF(200, 200), QPointF(100, 60), rotation);
        AbstractROI* ellipse = make(1, QPointF(200, 200), QPointF(100, 60), rotation);
        // Makes sure the rotation was taken; otherwise the turned rows would be testing an
        // unturned shape.
        QCOMPARE(rectangle->roiRotation(), rotation);
        QCOMPARE(ellipse->roiRotation(), rotation);
        QCOMPARE(rectangle->containsPoint(point), inRectangle);
        QCOMPARE(ellipse->containsPoint(point), inEllipse);
    }

    void ellipseBoundingBox()
    {
        auto* ellipse = qobject_cast<ROI_Ellipse*>(make(1, QPointF(320, 240), QPointF(200, 80)));
        QVERIFY(ellipse);
        const QRectF flat = ellipse->getXformedBB();
        QVERIFY(qAbs(flat.width() - 200) <= 1 && qAbs(flat.height() - 80) <= 1);
        // Asks for the box of a given geometry without turning the region itself. At 30 degrees
        // the half width is sqrt(100² * 0.75 + 40² * 0.25) = 88.9 and the half height 60.8, so the
        // box is about 178 x 122.
        const QRectF turned = ellipse->getXformedBB(QPointF(320, 240), 200, 80, 30);
        QVERIFY(turned.height() > flat.height() + 20);
        QVERIFY(turned.width() < flat.width());
        // An ellipse's turned box is smaller than its rectangle's.
        auto* rectangle = make(0, QPointF(320, 240), QPointF(200, 80));
        // The rectangle's turned width is 200 * 0.866 + 80 * 0.5 = 213, so the margin of 10 holds
        // easily.
        QVERIFY(turned.width() < rectangle->getXformedBB(QPointF(320, 240), 200, 80, 30).width() - 10);
        const QRectF quarter = ellipse->getXformedBB(QPointF(320, 240), 200, 80, 90);
        QVERIFY2(qAbs(quarter.width() - 80) <= 2 && qAbs(quarter.height() - 200) <= 2,
                 qPrintable(QString("%1 x %2").arg(quarter.width()).arg(quarter.height())));
        QVERIFY(qAbs(quarter.center().x() - 320) <= 1.5 && qAbs(quarter.center().y() - 240) <= 1.5);
        // Scaled from the current size.
        const QRectF wider = ellipse->getXformedBB(QPointF(320, 240), 300, 80, 0);
        QVERIFY(qAbs(wider.width() - 300) <= 2);
    }

    // The ellipse's turned box decides what fits, not the rectangle's.
    void ellipseTurnsWhereARectangleCannot()
    {
        // Both regions touch x = 0. Turned by 30 degrees, the rectangle's half width of 106.6
        // would reach x = -6.6, so its rotation stays 0, while the ellipse's 88.9 leaves its left
        // edge at about 11.
        AbstractROI* rectangle = make(0, QPointF(100, 240), QPointF(200, 80));
        AbstractROI* ellipse = make(1, QPointF(100, 240), QPointF(200, 80));
        rectangle->setRoiRotation(30);
        ellipse->setRoiRotation(30);
        QCOMPARE(rectangle->roiRotation(), 0.0);
        QCOMPARE(ellipse->roiRotation(), 30.0);
    }

    void outlinesScaleAsThePartSays()
    {
        const QColor outline(Qt::darkRed);
        for (int kind = 0; kind < 2; ++kind) {
            AbstractROI* roi = make(kind, QPointF(320, 240), QPointF(200, 100));
            // The outline in its own colour, so that it shows against the ellipse's filling.
            roi->setInactiveColor(outline);
            roi->setState(AbstractROI::ROI_State::NORMAL);
            roi->setInactive();
            roi->setProperty("scaleFactor", 3.0);
            const QImage picture = paintItem(roi);
            // Across the left side at x = 220, on the centre row.
            const int width = runOf(picture, 240, 205, 235, outline);
            // Only the rectangle's outline widens with scaleFactor; the ellipse's stays thin at a
            // factor of 3.
            if (kind == 0)
                QVERIFY2(width >= 7 && width <= 9, qPrintable(QString::number(width)));
            else
                QVERIFY2(width >= 1 && width <= 3, qPrintable(QString::number(width)));
            delete roi;
        }
    }

    void rectangleIsAnOutlineEllipseIsFilled()
    {
        AbstractROI* rectangle = make(0, QPointF(320, 240), QPointF(200, 100));
        QImage picture = paintItem(rectangle);
        QCOMPARE(picture.pixelColor(320, 240).alpha(), 0);
        QCOMPARE(picture.pixelColor(220, 240), QColor(QStringLiteral("#00AAFF")));
        delete rectangle;
        AbstractROI* ellipse = make(1, QPointF(320, 240), QPointF(200, 100));
        ellipse->setDefaultColor(QColor(Qt::green));
        picture = paintItem(ellipse);
        QCOMPARE(picture.pixelColor(320, 240), QColor(Qt::green));
        // Outside the ellipse but inside its rectangle.
        QCOMPARE(picture.pixelColor(225, 195).alpha(), 0);
    }

    // The ellipse is drawn turned with the region.
    void turnedEllipsePaintsTurned()
    {
        AbstractROI* ellipse = make(1, QPointF(320, 240), QPointF(200, 60), 45);
        const QImage picture = paintItem(ellipse);
        // The offset (60, 60) is 84.9 along the turned axis, inside the half length of 100. The
        // next point, 80 to the right, would be inside an unturned ellipse but now lies 56.6
        // across the axis, past the half height of 30.
        QVERIFY(picture.pixelColor(380, 300).alpha() > 200);
        QCOMPARE(picture.pixelColor(400, 240).alpha(), 0);
    }
};

OVT_TEST_MAIN(TestRoiShapes)
#include "tst_roishapes.moc"
