/*
 * Drives an AbstractROI in a real window with mouse, hover and key events and checks the resulting
 * geometry, signals, cursors and painted pixels. Each test starts from a fresh window and region;
 * normal() makes the region editable, and keyboard() adds key control on top. Pointer tests work
 * in window pixels, while keyboard tests advance a KeyClock tick by tick, so their distances
 * follow from the number of ticks. Spies are created after the setup calls whose signals should
 * not be counted.
 */
#include "ovt_testmain.h"

#include "drawing/abstractroi.h"
#include "drawing/drawingregistration.h"
#include "drawing/roicursors.h"
#include "roitestwindow.h"

#include <QCursor>
#include <QSignalSpy>

using namespace ovt::test;

namespace {

const QColor magenta(QStringLiteral("#ff00ff"));
const QColor yellow(QStringLiteral("#ffff00"));

// The tolerance is absolute, so comparisons against 0, such as an unturned region's rotation, work
// as well.
bool near(double a, double b, double tolerance = 1e-4)
{
    return qAbs(a - b) <= tolerance;
}

// Each axis is held to the tolerance on its own; the distance between the points may be slightly
// larger.
bool near(QPointF a, QPointF b, double tolerance = 1e-4)
{
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance);
}

// Pixels of the picture close to a colour, antialiased edges included.
int pixelsLike(const QImage& picture, const QColor& color, const QRect& area)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops. QRect(208, 196, 4, 4) covers x = 208 to 211, 16 pixels in total.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // A pixel counts when it is fairly opaque and each channel is less than 40 away: (230,
            // 20, 230) passes for magenta, (200, 0, 200) does not.
            count += c.alpha() > 100 && qAbs(c.red() - color.red()) < 40 && qAbs(c.green() - color.green()) < 40
                             && qAbs(c.blue() - color.blue()) < 40
                         ? 1
                         : 0;
        }
    }
    return count;
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so no row sees
// the geometry or state that an earlier one left behind.
class TestRoiEditing : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoiTestWindow> m_window;
    // Points into the current window's scene. It is valid between init() and cleanup() and is not
    // deleted through this pointer.
    AbstractROI* m_roi = nullptr;

    // An interactive region; by default 200 x 100 at the window's centre, so its box is
    // (220, 190) ... (420, 290).
    void normal(QPointF centre = QPointF(320, 240), QPointF size = QPointF(200, 100), double rotation = 0)
    {
        m_roi->setData(centre, size, rotation);
        // Without this call the region is merely visible and ignores the pointer, as
        // visibleOnlyIgnoresThePointer() shows.
        m_roi->setActive();
    }

    // Key control needs both switches. The tests turn them off one at a time, and a move in
    // progress reacts differently to each.
    void keyboard()
    {
        m_roi->setKeyboardActivated(true);
        m_roi->setKeyboardControlEnabled(true);
    }

private slots:
    void initTestCase()
    {
        // Qt Quick takes the graphics API when the first window is created, so this must come
        // before init() makes one. Software rendering needs no GPU.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Must run before init(), which builds the region from QML text that names ROI_Rectangle.
        drawing::registerTypes();
    }

    void init()
    {
        m_window = std::make_unique<RoiTestWindow>();
        m_roi = m_window->make<AbstractROI>("ROI_Rectangle {}");
        // A failed check in init() makes Qt Test skip the test function, so the tests can use
        // m_roi without testing it.
        QVERIFY(m_roi);
    }

    void cleanup()
    {
        // The window goes first, and the pointer is then cleared so that it does not dangle until
        // the next init().
        m_window.reset();
        m_roi = nullptr;
    }

    // --- pointer ---------------------------------------------------------------------------------

    void pressStartsWhatItsAreaSays_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QByteArray>("started");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QPointF>("size");
        QTest::addColumn<double>("rotation");
        const QByteArray resize("startResize");
        // An edge drag leaves the opposite edge in place: the top moves from 190 to 170 while the
        // bottom stays at 290, so the height is 120 and the centre y = 230.
        QTest::newRow("top edge") << QPoint(320, 190) << QPoint(320, 170) << resize << QPointF(320, 230) << QPointF(200, 120) << 0.0;
        QTest::newRow("bottom edge") << QPoint(320, 290) << QPoint(320, 300) << resize << QPointF(320, 245) << QPointF(200, 110) << 0.0;
        QTest::newRow("left edge") << QPoint(220, 240) << QPoint(200, 240) << resize << QPointF(310, 240) << QPointF(220, 100) << 0.0;
        QTest::newRow("right edge") << QPoint(420, 240) << QPoint(430, 240) << resize << QPointF(325, 240) << QPointF(210, 100) << 0.0;
        // A corner drag changes both axes: 10 px outwards each way adds 10 to width and height and
        // moves the centre by half of that.
        QTest::newRow("top-left corner") << QPoint(220, 190) << QPoint(210, 180) << resize << QPointF(315, 235) << QPointF(210, 110) << 0.0;
        QTest::newRow("top-right corner") << QPoint(420, 190) << QPoint(430, 180) << resize << QPointF(325, 235) << QPointF(210, 110) << 0.0;
        QTest::newRow("bottom-left corner") << QPoint(220, 290) << QPoint(210, 300) << resize << QPointF(315, 245) << QPointF(210, 110) << 0.0;
        QTest::newRow("bottom-right corner") << QPoint(420, 290) << QPoint(430, 300) << resize << QPointF(325, 245) << QPointF(210, 110) << 0.0;
        QTest::newRow("inside") << QPoint(320, 240) << QPoint(330, 250) << QByteArray("startDrag") << QPointF(330, 250) << QPointF(200, 100) << 0.0;
        // atan(30 / -80): the pointer turned 20.56 degrees clockwise about the centre.
        QTest::newRow("rotation band") << QPoint(320, 160) << QPoint(350, 160) << QByteArray("startRotate") << QPointF(320, 240)
                                       << QPointF(200, 100) << qRadiansToDegrees(std::atan(30.0 / 80));
        // At scale factor 1 the handles reach 10 px outside the edge and the rotation band begins
        // at 20 px, so 15 px falls into the gap between them.
        QTest::newRow("15 px outside an edge") << QPoint(320, 175) << QPoint(320, 150) << QByteArray() << QPointF(320, 240)
                                               << QPointF(200, 100) << 0.0;
        QTest::newRow("elsewhere") << QPoint(50, 50) << QPoint(60, 60) << QByteArray() << QPointF(320, 240) << QPointF(200, 100) << 0.0;
    }

    void pressStartsWhatItsAreaSays()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QByteArray, started);
        QFETCH(QPointF, centre);
        QFETCH(QPointF, size);
        QFETCH(double, rotation);
        normal();
        QSignalSpy resize(m_roi, &AbstractROI::startResize);
        QSignalSpy drag(m_roi, &AbstractROI::startDrag);
        QSignalSpy rotate(m_roi, &AbstractROI::startRotate);
        QSignalSpy clicked(m_roi, &AbstractROI::leftClicked);
        QSignalSpy endDrag(m_roi, &AbstractROI::endDrag);
        QSignalSpy editing(m_roi, &AbstractROI::inEditingChanged);
        m_window->press(from);
        m_window->move(to);
        // Has to be read between press and release, because the release ends the editing.
        const bool editingDuringDrag = m_roi->inEditing();
        m_window->release(to);
        QCOMPARE(resize.count(), started == "startResize" ? 1 : 0);
        QCOMPARE(drag.count(), started == "startDrag" ? 1 : 0);
        // A press inside reports a left click as well as a drag, even though the pointer moves
        // before the release.
        QCOMPARE(clicked.count(), started == "startDrag" ? 1 : 0);
        QCOMPARE(endDrag.count(), started == "startDrag" ? 1 : 0);
        QCOMPARE(rotate.count(), started == "startRotate" ? 1 : 0);
        QCOMPARE(editingDuringDrag, !started.isEmpty());
        // Two changes: on at the press, off at the release.
        QCOMPARE(editing.count(), started.isEmpty() ? 0 : 2);
        QVERIFY(!m_roi->inEditing());
        QVERIFY2(near(m_roi->roiPosition(), centre), qPrintable(QString("%1,%2").arg(m_roi->roiPosition().x()).arg(m_roi->roiPosition().y())));
        QVERIFY(near(m_roi->roiSize(), size));
        QVERIFY2(near(m_roi->roiRotation(), rotation), qPrintable(QString::number(m_roi->roiRotation())));
    }

    void handlesKeepTheirSizeOnTheScreen_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QByteArray>("started");
        // At scaleFactor 2 the corner squares are 40 x 40 and the band spans 40 to 100 outside.
        QTest::newRow("corner square, 19 px in") << QPoint(239, 209) << QByteArray("startResize");
        QTest::newRow("band, 45 px out") << QPoint(320, 145) << QByteArray("startRotate");
        QTest::newRow("band, 95 px out") << QPoint(320, 95) << QByteArray("startRotate");
        // The top edge is at y = 190, so y = 155 is 35 px out: past the handle, which ends at 20,
        // and short of the band, which begins at 40.
        QTest::newRow("35 px out") << QPoint(320, 155) << QByteArray();
        QTest::newRow("105 px out") << QPoint(320, 85) << QByteArray();
    }

    void handlesKeepTheirSizeOnTheScreen()
    {
        QFETCH(QPoint, press);
        QFETCH(QByteArray, started);
        normal();
        m_roi->setProperty("scaleFactor", 2.0);
        QSignalSpy resize(m_roi, &AbstractROI::startResize);
        QSignalSpy rotate(m_roi, &AbstractROI::startRotate);
        // A click without movement is enough, since the start signals come from the press.
        m_window->click(press);
        QCOMPARE(resize.count(), started == "startResize" ? 1 : 0);
        QCOMPARE(rotate.count(), started == "startRotate" ? 1 : 0);
    }

    void edgeDragStopsAtTheLimits_data()
    {
        QTest::addColumn<int>("drag");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("centreY");
        // The top edge stays at y = 190.
        QTest::newRow("below the minimum") << -100 << 40.0 << 210.0;
        // 100 + 150 = 250 is cut to the maximum of 200, and the centre lands at 190 + 100 = 290.
        QTest::newRow("beyond the maximum") << 150 << 200.0 << 290.0;
        QTest::newRow("within") << 30 << 130.0 << 255.0;
    }

    void edgeDragStopsAtTheLimits()
    {
        QFETCH(int, drag);
        QFETCH(double, height);
        QFETCH(double, centreY);
        normal();
        m_window->drag(QPoint(320, 290), QPoint(320, 290 + drag));
        QCOMPARE(m_roi->roiHeight(), height);
        QCOMPARE(m_roi->roiPosition(), QPointF(320, centreY));
    }

    // On a region turned by 30 degrees a drag counts along the region's own axes.
    void turnedRegionResizesAlongItsAxes()
    {
        normal(QPointF(320, 240), QPointF(200, 100), 30);
        const double c = std::cos(qDegreesToRadians(30.0));
        const double s = std::sin(qDegreesToRadians(30.0));
        // The middle of the right edge, dragged 12 px to the right: 10.39 along the width, taken as 10.
        const QPoint right = QPointF(320 + 100 * c, 240 + 100 * s).toPoint();
        m_window->drag(right, right + QPoint(12, 0));
        QCOMPARE(m_roi->roiWidth(), 210.0);
        QCOMPARE(m_roi->roiHeight(), 100.0);
        // The left edge stays where it is, so the centre moves by half the growth, 5 px, along the
        // turned width axis (c, s).
        QVERIFY(near(m_roi->roiPosition(), QPointF(320 + 5 * c, 240 + 5 * s)));

        // The first drag changed size and centre, so the region is set up again before the second.
        normal(QPointF(320, 240), QPointF(200, 100), 30);
        // The middle of the bottom edge, dragged 12 px down: the height grows by 10.39.
        const QPoint bottom = QPointF(320 - 50 * s, 240 + 50 * c).toPoint();
        m_window->drag(bottom, bottom + QPoint(0, 12));
        QCOMPARE(m_roi->roiWidth(), 200.0);
        // The press point was rounded to whole pixels, yet the height grows by exactly 12 * cos
        // 30°. So the drag is measured from the press point and not from the edge. Unlike the
        // width above, the height keeps its fraction here.
        QVERIFY2(near(m_roi->roiHeight(), 100 + 12 * c), qPrintable(QString::number(m_roi->roiHeight())));
        // Half the growth, 6 * c, runs along the turned height axis (-s, c), which gives (-6 * c *
        // s, 6 * c * c).
        QVERIFY(near(m_roi->roiPosition(), QPointF(320 - 6 * c * s, 240 + 6 * c * c)));
        QCOMPARE(m_roi->roiRotation(), 30.0);
    }

    void moveSlidesAlongTheBorder()
    {
        normal(QPointF(560, 240), QPointF(100, 100));
        m_window->press(QPoint(560, 240));
        m_window->move(QPoint(600, 240));
        m_window->move(QPoint(639, 240));
        // The pointer moved 79 px, but the region is 100 px wide and its right side stops at 639,
        // so the centre stops at 639 - 50 = 589.
        QCOMPARE(m_roi->roiPosition(), QPointF(589, 240));
        QCOMPARE(m_roi->getXformedBB().right(), 639.0);
        m_window->move(QPoint(639, 300));
        // The border blocks x alone. The 60 px downwards still count in full, so the region slides
        // along the border.
        QCOMPARE(m_roi->roiPosition(), QPointF(589, 300));
        m_window->release(QPoint(639, 300));
    }

    void pointerRotationStaysWithinLimits()
    {
        normal(QPointF(320, 240), QPointF(100, 60));
        // The box begins at y = 210, so this press is 30 px outside and lands in the rotation
        // band.
        m_window->press(QPoint(320, 180));
        // Leads the pointer almost once around the centre. The angle must not jump past a limit
        // where the direction wraps round from one end of its range to the other.
        const QPoint path[] = {{360, 180}, {420, 200}, {420, 240}, {400, 300}, {320, 310}, {260, 300}, {240, 240},
                               {250, 180}, {320, 170}};
        for (const QPoint& p : path) {
            m_window->move(p);
            QVERIFY2(m_roi->roiRotation() >= -45 && m_roi->roiRotation() <= 45, qPrintable(QString::number(m_roi->roiRotation())));
        }
        // Which of the two limits the region ends at is left open.
        QCOMPARE(qAbs(m_roi->roiRotation()), 45.0);
        m_window->release(QPoint(320, 170));

        // Without rotation the band starts nothing.
        normal(QPointF(320, 240), QPointF(100, 60), 0);
        m_roi->setRotationEnabled(false);
        QSignalSpy rotate(m_roi, &AbstractROI::startRotate);
        m_window->drag(QPoint(320, 180), QPoint(380, 200));
        QCOMPARE(rotate.count(), 0);
        QCOMPARE(m_roi->roiRotation(), 0.0);
    }

    void pressColoursTheRegion()
    {
        normal();
        // A pixel on the outline, where the region's current colour can be read.
        const QPoint onTopEdge(320, 190);
        m_window->press(QPoint(320, 240));
        QCOMPARE(paintItem(m_roi).pixelColor(onTopEdge), QColor(QStringLiteral("#00FFFF")));
        m_window->release(QPoint(320, 240));
        QCOMPARE(paintItem(m_roi).pixelColor(onTopEdge), QColor(QStringLiteral("#00AAFF")));
        // A press away from the region must not give it the pressed colour.
        m_window->press(QPoint(50, 50));
        QCOMPARE(paintItem(m_roi).pixelColor(onTopEdge), QColor(QStringLiteral("#00AAFF")));
        m_window->release(QPoint(50, 50));
    }

    void doubleClickInside()
    {
        normal();
        QSignalSpy doubleClicked(m_roi, &AbstractROI::doubleClicked);
        // The spy goes on counting through the whole test: this one outside adds nothing, the one
        // inside makes it 1, and the one on the inactive region leaves it at 1.
        QTest::mouseDClick(m_window->window(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QCOMPARE(doubleClicked.count(), 0);
        QTest::mouseDClick(m_window->window(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 230));
        QCOMPARE(doubleClicked.count(), 1);
        m_roi->setInactive();
        QTest::mouseDClick(m_window->window(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 230));
        QCOMPARE(doubleClicked.count(), 1);
    }

    void visibleOnlyIgnoresThePointer()
    {
        // Sets the data without setActive(), unlike normal(), so the region is shown but cannot be
        // edited.
        m_roi->setData(QPointF(320, 240), QPointF(200, 100), 0);
        QSignalSpy drag(m_roi, &AbstractROI::startDrag);
        m_window->drag(QPoint(320, 240), QPoint(360, 260));
        QCOMPARE(drag.count(), 0);
        QCOMPARE(m_roi->roiPosition(), QPointF(320, 240));
    }

    // --- creation by dragging ------------------------------------------------------------------

    void creationByDragging_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("nullRoi");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QPointF>("size");
        // A click reports a null region. It still gets the minimum size of 40 x 40, centred on the
        // clicked pixel and not growing from a corner.
        QTest::newRow("click") << QPoint(100, 100) << QPoint(100, 100) << true << QPointF(100.5, 100.5) << QPointF(40, 40);
        // The corners may come in any order: x from 200 back to 100 gives a width of 100 and a
        // centre at 150.
        QTest::newRow("up and left") << QPoint(200, 100) << QPoint(100, 150) << false << QPointF(150, 125) << QPointF(100, 50);
        // The drag covers 10 x 0 px. Both sides grow to 40 from the press point, so the centre is
        // 100 + 20 = 120 on each axis. This is a real drag, so the null flag stays false.
        QTest::newRow("too small") << QPoint(100, 100) << QPoint(110, 100) << false << QPointF(120, 120) << QPointF(40, 40);
        // 500 x 20 px becomes 300 x 40: the width is cut to its maximum and the height raised to
        // its minimum, both counted from the press point (50, 100).
        QTest::newRow("too wide") << QPoint(50, 100) << QPoint(550, 120) << false << QPointF(200, 120) << QPointF(300, 40);
    }

    void creationByDragging()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, nullRoi);
        QFETCH(QPointF, centre);
        QFETCH(QPointF, size);
        m_roi->startCreation();
        QSignalSpy created(m_roi, &AbstractROI::roiCreated);
        if (from == to)
            m_window->click(from);
        else
            m_window->drag(from, to);
        // A release must end the creation with exactly one signal, whose first argument is the
        // null flag.
        QCOMPARE(created.count(), 1);
        QCOMPARE(created.at(0).at(0).toBool(), nullRoi);
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::NORMAL);
        QCOMPARE(m_roi->roiPosition(), centre);
        QCOMPARE(m_roi->roiSize(), size);
        QCOMPARE(m_roi->roiRotation(), 0.0);
    }

    // --- hover ---------------------------------------------------------------------------------

    void hoverShowsTheHandlesCursor_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("hovered");
        QTest::newRow("top edge") << QPoint(320, 190) << int(RoiCursors::ResizeVertical) << true;
        // 5 px below the edge is still on the handle, which reaches 10 px outwards.
        QTest::newRow("bottom edge") << QPoint(300, 295) << int(RoiCursors::ResizeVertical) << true;
        QTest::newRow("left edge") << QPoint(220, 240) << int(RoiCursors::ResizeHorizontal) << true;
        QTest::newRow("top-left corner") << QPoint(220, 190) << int(RoiCursors::ResizeFalling) << true;
        QTest::newRow("bottom-right corner") << QPoint(425, 295) << int(RoiCursors::ResizeFalling) << true;
        QTest::newRow("top-right corner") << QPoint(420, 190) << int(RoiCursors::ResizeRising) << true;
        QTest::newRow("bottom-left corner") << QPoint(220, 290) << int(RoiCursors::ResizeRising) << true;
        QTest::newRow("rotation band") << QPoint(320, 160) << int(RoiCursors::Rotate) << true;
        QTest::newRow("inside") << QPoint(320, 240) << int(RoiCursors::Move) << true;
        // A cursor of -1 stands for the plain arrow of a region that is not hovered.
        QTest::newRow("15 px outside an edge") << QPoint(320, 175) << -1 << false;
        QTest::newRow("elsewhere") << QPoint(50, 50) << -1 << false;
    }

    void hoverShowsTheHandlesCursor()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, cursor);
        QFETCH(bool, hovered);
        normal();
        // From elsewhere and back: the same picture every time.
        for (const QPoint p : {QPoint(30, 30), pos, QPoint(30, 30), pos}) {
            m_window->hover(p);
        }
        QCOMPARE(m_roi->hovered(), hovered);
        if (cursor < 0) {
            QCOMPARE(m_roi->cursor().shape(), Qt::ArrowCursor);
            return;
        }
        const QCursor& expected = RoiCursors::cursor(RoiCursors::Kind(cursor));
        QCOMPARE(m_roi->cursor().shape(), Qt::BitmapCursor);
        QVERIFY(!expected.pixmap().isNull());
        QCOMPARE(expected.pixmap().size(), QSize(24, 24));
        QCOMPARE(expected.hotSpot(), QPoint(12, 12));
        // Equal cache keys mean that both cursors share the same pixmap data, which is stricter
        // than two pictures that look alike.
        QCOMPARE(m_roi->cursor().pixmap().cacheKey(), expected.pixmap().cacheKey());
    }

    void cursorsAreTheirOwn()
    {
        QSet<qint64> pictures;
        // Relies on the kinds from ResizeVertical to Move being consecutive numbers.
        for (int kind = RoiCursors::ResizeVertical; kind <= RoiCursors::Move; ++kind) {
            const QImage picture = RoiCursors::cursor(RoiCursors::Kind(kind)).pixmap().toImage();
            QCOMPARE(picture.size(), QSize(24, 24));
            // The set drops repeated hashes, so six entries remain only if no two kinds have the
            // same picture.
            pictures.insert(qHash(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes())));
        }
        QCOMPARE(pictures.size(), 6);
    }

    void hoverDrawsTheHandles()
    {
        normal();
        // Starting outside makes the next move enter the region, whatever the pointer position was
        // before.
        m_window->hover(QPoint(30, 30));
        m_window->hover(QPoint(320, 240));
        QImage picture = paintItem(m_roi);
        // The left side of the top-left corner square, at x = 210.
        QCOMPARE(picture.pixelColor(210, 185), magenta);
        // The right side of the bottom-right square: 420 + 10 = 430.
        QCOMPARE(picture.pixelColor(430, 295), magenta);

        // The corner being resized is yellow.
        m_window->press(QPoint(220, 190));
        picture = paintItem(m_roi);
        QCOMPARE(picture.pixelColor(210, 185), yellow);
        QCOMPARE(picture.pixelColor(430, 295), magenta);
        m_window->release(QPoint(220, 190));

        // In the rotation band the corners show arcs instead of squares.
        m_window->hover(QPoint(320, 160));
        picture = paintItem(m_roi);
        QVERIFY(pixelsLike(picture, magenta, QRect(209, 179, 6, 6)) > 0);
        // With squares shown, the left side of the top-left one would cross this area at x = 210.
        // No magenta here means that the square is gone and not just covered by the arc.
        QCOMPARE(pixelsLike(picture, magenta, QRect(208, 196, 4, 4)), 0);

        // Away from the region nothing but the outline.
        m_window->hover(QPoint(50, 50));
        picture = paintItem(m_roi);
        QCOMPARE(pixelsLike(picture, magenta, picture.rect()), 0);
    }

    // --- keyboard ------------------------------------------------------------------------------

    void keyboardCreation()
    {
        keyboard();
        m_roi->startCreation();
        // The test hands out the ticks itself, so the distances do not depend on how long the keys
        // are really held.
        KeyClock clock(m_roi);
        QSignalSpy created(m_roi, &AbstractROI::roiCreated);

        m_window->keyClick(Qt::Key_Space);
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::CREATION);
        QCOMPARE(m_roi->roiSize(), QPointF(10, 10));
        // The keyboard cursor starts at the item's centre (320, 240) and becomes the top-left
        // corner of a 10 x 10 region, whose centre is therefore 5 px further on each axis.
        QCOMPARE(m_roi->roiPosition(), QPointF(325, 245));

        // One tick moves the keyboard cursor by 0.003 of the item: 1.92 x 1.44 pixels.
        m_window->keyPress(Qt::Key_Right);
        QVERIFY(clock.running());
        clock.tick(40);
        m_window->keyRelease(Qt::Key_Right);
        // The clock runs while an arrow key is held and stops with the last one released.
        QVERIFY(!clock.running());
        m_window->keyPress(Qt::Key_Down);
        clock.tick(30);
        m_window->keyRelease(Qt::Key_Down);
        // 40 * 1.92 = 76.8 and 30 * 1.44 = 43.2, added to the initial 10 x 10, give 86.8 x 53.2,
        // taken as 87 x 53.
        QCOMPARE(m_roi->roiSize(), QPointF(87, 53));

        m_window->keyClick(Qt::Key_Space);
        QCOMPARE(created.count(), 1);
        QCOMPARE(created.at(0).at(0).toBool(), false);
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::NORMAL);
        QCOMPARE(m_roi->roiSize(), QPointF(87, 53));
        // The top-left corner is still (320, 240), so the centre is 320 + 43.5 and 240 + 26.5.
        QCOMPARE(m_roi->roiPosition(), QPointF(363.5, 266.5));
    }

    void keyboardCreationWithoutMovement()
    {
        keyboard();
        m_roi->startCreation();
        m_window->keyClick(Qt::Key_Space);
        m_window->keyClick(Qt::Key_Space);
        // The initial 10 x 10 is below the minimum and grows to 40 x 40 from the top-left corner
        // (320, 240), so the centre becomes (340, 260).
        QCOMPARE(m_roi->roiSize(), QPointF(40, 40));
        QCOMPARE(m_roi->roiPosition(), QPointF(340, 260));
    }

    void escapeAbortsAKeyboardCreation()
    {
        keyboard();
        m_roi->startCreation();
        KeyClock clock(m_roi);
        QSignalSpy created(m_roi, &AbstractROI::roiCreated);
        m_window->keyClick(Qt::Key_Space);
        m_window->keyPress(Qt::Key_Right);
        clock.tick(5);
        m_window->keyRelease(Qt::Key_Right);
        m_window->keyClick(Qt::Key_Escape);
        QCOMPARE(created.count(), 1);
        // An aborted creation also emits roiCreated with false. What sets it apart is the size of
        // 1 x 1, which the 40 px minimum rules out for a finished one.
        QCOMPARE(created.at(0).at(0).toBool(), false);
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::NORMAL);
        QCOMPARE(m_roi->roiSize(), QPointF(1, 1));
    }

    void crossMarksTheKeyboardCursorBeforeTheCreation()
    {
        keyboard();
        m_roi->startCreation();
        // Centred on (320, 240), 7 px each way.
        const QImage picture = paintItem(m_roi);
        // Both probes are 6 px from the centre, on an arm of the cross. The one at x = 330 is 10
        // px away and must be empty.
        QCOMPARE(picture.pixelColor(326, 240), QColor(Qt::yellow));
        QCOMPARE(picture.pixelColor(320, 234), QColor(Qt::yellow));
        QCOMPARE(picture.pixelColor(330, 240).alpha(), 0);
        m_window->keyClick(Qt::Key_Space);
        // From the first Space on, the growing region shows where the cursor is, and the cross is
        // gone.
        QCOMPARE(pixelsLike(paintItem(m_roi), QColor(Qt::yellow), QRect(300, 220, 40, 40)), 0);
    }

    // Holding Right for a second (50 ticks) moves the region by 96 pixels.
    void arrowsMoveTheRegion()
    {
        normal(QPointF(200, 240), QPointF(100, 50));
        keyboard();
        KeyClock clock(m_roi);
        QSignalSpy started(m_roi, &AbstractROI::startDrag);
        QSignalSpy ended(m_roi, &AbstractROI::endDrag);
        m_window->keyPress(Qt::Key_Right);
        clock.tick(50);
        m_window->keyRelease(Qt::Key_Right);
        // The whole hold is one move with a single start and end, however many ticks it lasts.
        QCOMPARE(started.count(), 1);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(m_roi->roiPosition(), QPointF(296, 240));
    }

    void releasingOneOfTwoArrowsEndsTheMove()
    {
        normal(QPointF(200, 240), QPointF(100, 50));
        keyboard();
        KeyClock clock(m_roi);
        QSignalSpy started(m_roi, &AbstractROI::startDrag);
        QSignalSpy ended(m_roi, &AbstractROI::endDrag);
        m_window->keyPress(Qt::Key_Right);
        m_window->keyPress(Qt::Key_Down);
        clock.tick(5);
        // Five ticks are 9.6 and 7.2 px, taken as 10 and 7.
        QCOMPARE(m_roi->roiPosition(), QPointF(210, 247));
        m_window->keyRelease(Qt::Key_Down);
        QCOMPARE(ended.count(), 1);
        // Right is still held, so the clock keeps running although the move has ended.
        QVERIFY(clock.running());
        // The next tick starts a new move at the centre, to the right only.
        clock.tick(5);
        QCOMPARE(started.count(), 2);
        // The second move rounds afresh: 9.6 is taken as 10 again and x reaches 220. One unbroken
        // move of ten ticks would cover 19.2 px and stop at 219.
        QCOMPARE(m_roi->roiPosition(), QPointF(220, 247));
        m_window->keyRelease(Qt::Key_Right);
        QCOMPARE(ended.count(), 2);
    }

    void spaceResizesByACorner()
    {
        normal();
        keyboard();
        KeyClock clock(m_roi);
        QSignalSpy resize(m_roi, &AbstractROI::startResize);
        // Space starts the resize at the top-left corner; Tab and Backtab can then pass it to
        // another one.
        m_window->keyClick(Qt::Key_Space);
        QCOMPARE(resize.count(), 1);
        m_window->keyPress(Qt::Key_Left);
        clock.tick(10);
        m_window->keyRelease(Qt::Key_Left);
        // 19.2 px, taken as 19: the top-left corner moved, the bottom-right one stayed.
        QCOMPARE(m_roi->roiSize(), QPointF(219, 100));
        // The right side stays at 420, so 19 px more width moves the centre by 9.5 to the left.
        QCOMPARE(m_roi->roiPosition(), QPointF(310.5, 240));
        // Space during the resize does nothing; Escape ends it.
        m_window->keyClick(Qt::Key_Space);
        QCOMPARE(resize.count(), 1);
        m_window->keyClick(Qt::Key_Escape);
        QSignalSpy navigation(m_roi, &AbstractROI::tabNavigation);
        m_window->keyClick(Qt::Key_Tab);
        // Tab navigates only when no resize is running, so this signal shows that Escape really
        // ended it.
        QCOMPARE(navigation.count(), 1);
    }

    void tabMovesTheResizeToTheNextCorner_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QPointF>("size");
        // Five ticks: 9.6 px across, 7.2 px down (taken as 10 and 7).
        QTest::newRow("top-right") << QList<int>{Qt::Key_Tab} << int(Qt::Key_Right) << QPointF(325, 240) << QPointF(210, 100);
        QTest::newRow("bottom-right") << QList<int>{Qt::Key_Tab, Qt::Key_Tab} << int(Qt::Key_Down) << QPointF(320, 243.5)
                                      << QPointF(200, 107);
        QTest::newRow("bottom-left") << QList<int>{Qt::Key_Backtab} << int(Qt::Key_Left) << QPointF(315, 240) << QPointF(210, 100);
        // Four tabs lead back to the top-left corner, where Up moves the top edge: the height
        // becomes 107 and the centre moves up by 3.5.
        QTest::newRow("around") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << int(Qt::Key_Up)
                                << QPointF(320, 236.5) << QPointF(200, 107);
    }

    void tabMovesTheResizeToTheNextCorner()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, arrow);
        QFETCH(QPointF, centre);
        QFETCH(QPointF, size);
        normal();
        keyboard();
        KeyClock clock(m_roi);
        QSignalSpy navigation(m_roi, &AbstractROI::tabNavigation);
        m_window->keyClick(Qt::Key_Space);
        for (int key : keys)
            m_window->keyClick(Qt::Key(key));
        // During a resize the tabs choose a corner and must not move the focus on as well.
        QCOMPARE(navigation.count(), 0);
        m_window->keyPress(Qt::Key(arrow));
        clock.tick(5);
        m_window->keyRelease(Qt::Key(arrow));
        QCOMPARE(m_roi->roiPosition(), centre);
        QCOMPARE(m_roi->roiSize(), size);
        m_window->keyClick(Qt::Key_Escape);
    }

    void tabWithoutActionNavigates()
    {
        normal();
        keyboard();
        QSignalSpy navigation(m_roi, &AbstractROI::tabNavigation);
        m_window->keyClick(Qt::Key_Tab);
        m_window->keyClick(Qt::Key_Backtab);
        QCOMPARE(navigation.count(), 2);
        // The argument is the direction: true for Tab, false for Backtab.
        QCOMPARE(navigation.at(0).at(0).toBool(), true);
        QCOMPARE(navigation.at(1).at(0).toBool(), false);
    }

    void keysDoNothingWithoutKeyboardControl()
    {
        // The region is active, but keyboard() has not been called yet, so the keys must neither
        // start the clock nor change anything.
        normal();
        KeyClock clock(m_roi);
        QSignalSpy changed(m_roi, &AbstractROI::roiChanged);
        m_window->keyPress(Qt::Key_Right);
        QVERIFY(!clock.running());
        m_window->keyRelease(Qt::Key_Right);
        m_window->keyClick(Qt::Key_Space);
        m_window->keyClick(Qt::Key_Tab);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_roi->roiPosition(), QPointF(320, 240));
        // Switched off while a key is held: the next tick lets go.
        keyboard();
        m_window->keyPress(Qt::Key_Right);
        // Switching off does not stop the clock by itself. The next tick notices it, stops the
        // clock and leaves the region where it was.
        m_roi->setKeyboardControlEnabled(false);
        clock.tick();
        QVERIFY(!clock.running());
        QCOMPARE(m_roi->roiPosition(), QPointF(320, 240));
    }

    void leavingKeyboardModeEndsTheMove()
    {
        normal(QPointF(200, 240), QPointF(100, 50));
        keyboard();
        KeyClock clock(m_roi);
        QSignalSpy ended(m_roi, &AbstractROI::endDrag);
        m_window->keyPress(Qt::Key_Right);
        clock.tick(3);
        // Here the move ends within the call, with no further tick, so endDrag is already counted
        // while the key is still down.
        m_roi->setKeyboardActivated(false);
        QCOMPARE(ended.count(), 1);
        // The key comes up after the mode has ended, so the release finds no move to finish.
        m_window->keyRelease(Qt::Key_Right);
    }
};

OVT_TEST_MAIN(TestRoiEditing)
#include "tst_roiediting.moc"
