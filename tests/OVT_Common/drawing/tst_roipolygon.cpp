/*
 * Drives a polygon region through simulated mouse and key input in a test window: drawing it,
 * moving it, dragging vertices, and adding or removing them with the separate vertex editor. While
 * a polygon is being drawn its vertices are item coordinates; once finished they are fractions of
 * the region's box, measured from the centre, and the tests convert between the two by hand.
 * Outlines that cross themselves are refused or undone, which is checked through both the stored
 * vertices and painted pixels. A fresh window and region serve each test, and the editor deletes
 * itself after use, so it is held in a QPointer.
 */
#include "ovt_testmain.h"

#include "drawing/drawingregistration.h"
#include "drawing/roi_polygon.h"
#include "drawing/roi_polygoneditor.h"
#include "roitestwindow.h"

#include <QPointer>
#include <QSignalSpy>

#include <opencv2/core.hpp>

using namespace ovt::test;

namespace {

// Outline colours compared exactly, at pixels on horizontal or vertical edges. Curved marks are
// compared with like() instead.
const QColor crossingRed(QStringLiteral("#EE0000"));
const QColor defaultBlue(QStringLiteral("#00AAFF"));

// Builds the exchange form of a polygon region. The vertices are fractions of the size from the
// centre: with size 200 around 200, -0.25 is 200 - 50 = 150. Type 2 is the value getRoiType()
// reports for a polygon.
RectExt polygonRect(QPointF centre, QPointF size, const QList<QPointF>& vertices, double rotation = 0)
{
    RectExt rect(centre.x(), centre.y(), size.x(), size.y(), rotation);
    rect.type = 2;
    for (const QPointF& v : vertices)
        rect.polygon.append(QVariant(v));
    return rect;
}

// 100 x 100 around (200, 200): corners (150, 150), (250, 150), (250, 250), (150, 250).
const QList<QPointF> square = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
// In a 200 x 200 box around (200, 200): (100, 100), (300, 150), (150, 300).
const QList<QPointF> triangle = {{-0.5, -0.5}, {0.5, -0.25}, {-0.25, 0.5}};

// Compares vertex by vertex, so the same outline begun at another vertex or run the other way
// counts as different. The sizes are compared first because the loop indexes both lists.
bool samePoints(const QPolygonF& a, const QPolygonF& b, double tolerance = 1e-6)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (qAbs(a[k].x() - b[k].x()) > tolerance || qAbs(a[k].y() - b[k].y()) > tolerance)
            return false;
    }
    return true;
}

// Antialiased curves: about the colour, mostly opaque.
bool like(const QColor& actual, const char* expected)
{
    // Each channel may be off by up to 59 and the alpha must exceed 160, which tells cyan from red
    // and both from the transparent background.
    const QColor want = QColor(QLatin1String(expected));
    return actual.alpha() > 160 && qAbs(actual.red() - want.red()) < 60 && qAbs(actual.green() - want.green()) < 60
           && qAbs(actual.blue() - want.blue()) < 60;
}

// Used only for failure messages.
QString text(const QPolygonF& polygon)
{
    QStringList points;
    for (const QPointF& p : polygon)
        points << QString("(%1, %2)").arg(p.x()).arg(p.y());
    return points.join(' ');
}

} // namespace

class TestRoiPolygon : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoiTestWindow> m_window;
    // Does not own the region; it is valid from init() until cleanup() resets the window.
    ROI_Polygon* m_roi = nullptr;

    // Puts a finished region in place without drawing it, so tests can go straight to dragging,
    // editing or measuring.
    void place(const RectExt& rect)
    {
        m_roi->setRectExt(QVariant::fromValue(rect));
        m_roi->setActive();
    }

    Roi_PolygonEditor* editor(const char* action)
    {
        // The action is the name of an enum value, pasted into the QML text. The editor works on
        // no region until setTargetRoi() gives it one.
        auto* item = m_window->make<Roi_PolygonEditor>(QByteArray("Roi_PolygonEditor { action: Roi_PolygonEditor.") + action
                                                       + " }");
        if (item)
            item->setTargetRoi(m_roi);
        return item;
    }

    // Hidden and disabled, the editor is deleted by the event loop (which the test's events run).
    static bool closed(QPointer<Roi_PolygonEditor>& tool)
    {
        // Deletions asked for with deleteLater() wait for the event loop; this delivers them at
        // once. The QPointer turns null when its object is destroyed, and it may already be null
        // if earlier events ran the deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return tool.isNull();
    }

    void clickAll(const QList<QPoint>& points)
    {
        for (const QPoint& p : points) {
            // The pointer moves to the point before the button goes down, as with a real mouse;
            // the outline under construction follows such moves.
            m_window->hover(p);
            m_window->click(p);
        }
    }

private slots:
    void initTestCase()
    {
        // The graphics API has to be chosen before the first window is created. The software
        // renderer needs no graphics hardware.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Makes the region and editor types known to QML, which the QML texts passed to make()
        // rely on.
        drawing::registerTypes();
    }

    // Runs before each test and each table row, so no vertices, state or pointer position carry
    // over.
    void init()
    {
        m_window = std::make_unique<RoiTestWindow>();
        m_roi = m_window->make<ROI_Polygon>("ROI_Polygon {}");
        QVERIFY(m_roi);
    }

    void cleanup()
    {
        // The window goes first, then the pointer into it is cleared so that it does not dangle
        // until the next init().
        m_window.reset();
        m_roi = nullptr;
    }

    // --- creation ------------------------------------------------------------------------------

    void creationRefusesACrossingVertex()
    {
        m_roi->startCreation();
        QCOMPARE(m_roi->getRoiType(), 2);
        clickAll({{100, 300}, {100, 100}, {300, 100}, {300, 300}});
        QCOMPARE(m_roi->polygon().size(), 4);
        // From (300, 300) to (200, 50) would cross the edge along y = 100.
        clickAll({{200, 50}});
        QCOMPARE(m_roi->polygon().size(), 4);
        clickAll({{350, 200}});
        QCOMPARE(m_roi->polygon().size(), 5);
        // During creation the vertices are the clicked positions themselves, not fractions.
        QCOMPARE(m_roi->polygon().last(), QPointF(350, 200));
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::CREATION);

        // Closing through (350, 200) crosses the edge along x = 300: the right click is refused.
        m_window->click(QPoint(500, 400), Qt::RightButton);
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::CREATION);
        QCOMPARE(m_roi->polygon().size(), 5);
    }

    void outlineTurnsRedWhereClosingWouldCross()
    {
        m_roi->startCreation();
        clickAll({{100, 300}, {100, 100}, {300, 100}, {300, 300}});
        // The pointer acts as a provisional last vertex: closing from (350, 200) would cross the
        // edge along x = 300, closing from (200, 350) further down crosses nothing.
        m_window->hover(QPoint(350, 200));
        // The edge along x = 100, in the outline's colour.
        QCOMPARE(paintItem(m_roi).pixelColor(100, 200), crossingRed);
        m_window->hover(QPoint(200, 350));
        QCOMPARE(paintItem(m_roi).pixelColor(100, 200), defaultBlue);
    }

    void rightClickFinishesAndNormalises()
    {
        m_roi->startCreation();
        // Connected after startCreation(), so that only signals from drawing and finishing are
        // counted.
        QSignalSpy created(m_roi, &AbstractROI::roiCreated);
        QSignalSpy changed(m_roi, &AbstractROI::roiChanged);
        clickAll({{100, 100}, {300, 150}, {150, 300}});
        m_window->click(QPoint(500, 400), Qt::RightButton);
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::NORMAL);
        // The vertices span 100 to 300 in both directions, hence centre 200 and size 200. Each
        // becomes (position - centre) / size: the second is (0.5, -0.25), since (150 - 200) / 200
        // = -0.25.
        QCOMPARE(m_roi->roiPosition(), QPointF(200, 200));
        QCOMPARE(m_roi->roiSize(), QPointF(200, 200));
        QCOMPARE(m_roi->roiRotation(), 0.0);
        QCOMPARE(m_roi->polygon(), QPolygonF(triangle));
        QVERIFY(changed.count() >= 1);
        // Finishing by right click is announced through roiChanged; roiCreated stays silent.
        QCOMPARE(created.count(), 0);
        QCOMPARE(m_roi->getXformedPolygonRepresentation(), QPolygonF({{100, 100}, {300, 150}, {150, 300}}));
    }

    void flatPolygonIsNotFinished()
    {
        m_roi->startCreation();
        // Both points have y = 100, so the box would be 200 x 0 and a vertex could not be
        // expressed as a fraction of its height.
        clickAll({{100, 100}, {300, 100}});
        MessageCatcher catcher;
        m_window->click(QPoint(500, 400), Qt::RightButton);
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::CREATION);
        QCOMPARE(m_roi->polygon().size(), 2);
        QVERIFY(catcher.contains(QStringLiteral("cannot be finished")));
    }

    // Normalised, the vertices go with the base's handles.
    void verticesMoveWithTheRegion()
    {
        place(polygonRect(QPointF(200, 200), QPointF(200, 200), triangle));
        // The drag starts inside the triangle and moves the centre by (20, 10). The fractions stay
        // as they are, and the first vertex follows to 220 - 100 = 120 and 210 - 100 = 110.
        m_window->drag(QPoint(160, 160), QPoint(180, 170));
        QCOMPARE(m_roi->roiPosition(), QPointF(220, 210));
        QCOMPARE(m_roi->polygon(), QPolygonF(triangle));
        QCOMPARE(m_roi->getXformedPolygonRepresentation().first(), QPointF(120, 110));
        QVERIFY(m_roi->containsPoint(QPoint(180, 180)));
        // Within the moved box, 120 to 320 by 110 to 310, but outside the triangle: the test is
        // made on the outline, not on the box.
        QVERIFY(!m_roi->containsPoint(QPoint(300, 300)));
    }

    // --- measures ------------------------------------------------------------------------------

    void squareMeasures_data()
    {
        QTest::addColumn<QList<QPointF>>("vertices");
        QTest::addColumn<bool>("closed");
        QList<QPointF> reversed = square;
        // The opposite direction flips the sign of an area summed over the edges; the result must
        // be positive either way.
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("clockwise") << square << true;
        QTest::newRow("counter-clockwise") << reversed << true;
        QTest::newRow("open") << square << false;
    }

    void squareMeasures()
    {
        QFETCH(QList<QPointF>, vertices);
        QFETCH(bool, closed);
        place(polygonRect(QPointF(200, 200), QPointF(100, 100), vertices));
        m_roi->setClosed(closed);
        QCOMPARE(m_roi->computeArea(), 10000.0);
        // All four sides count even when the polygon is set to open, so the flag does not drop the
        // last edge.
        QCOMPARE(m_roi->computePerimeter(), 400.0);
        const cv::Mat mask = m_roi->computeMask(QSize(640, 480), QRect(0, 0, 640, 480));
        // The mask includes the pixels on both borders, 150 to 250, and so has 101 per side, while
        // the area from the vertices is 100 * 100.
        QCOMPARE(cv::countNonZero(mask), 101 * 101);
    }

    void splineMeasuresItsMask()
    {
        place(polygonRect(QPointF(200, 200), QPointF(100, 100), square));
        m_roi->setUseSpline(true);
        const double area = m_roi->computeArea();
        const double perimeter = m_roi->computePerimeter();
        // The spline through the corners bulges out of the square.
        QVERIFY2(area > 10000 && area < M_PI * 5000, qPrintable(QString::number(area)));
        // Bounds rather than exact values. The upper area bound above is the circle through the
        // corners, whose squared radius is 50^2 + 50^2 = 5000; its circumference, about 444, lies
        // well within the perimeter's bounds.
        QVERIFY2(perimeter > 300 && perimeter < 600, qPrintable(QString::number(perimeter)));
    }

    void closedChangesOnlyTheSpline()
    {
        place(polygonRect(QPointF(200, 200), QPointF(100, 100), square));
        const QImage straightClosed = paintItem(m_roi);
        m_roi->setClosed(false);
        // Straight edges are painted the same either way, so the whole images must be equal.
        QCOMPARE(paintItem(m_roi), straightClosed);
        m_roi->setUseSpline(true);
        const QImage splineOpen = paintItem(m_roi);
        m_roi->setClosed(true);
        const QImage splineClosed = paintItem(m_roi);
        QVERIFY(splineOpen != splineClosed);
        QVERIFY(splineClosed != straightClosed);
    }

    // --- vertex editing ------------------------------------------------------------------------

    void draggingAVertex()
    {
        place(polygonRect(QPointF(200, 200), QPointF(100, 100), square));
        m_roi->startEditing();
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::EDITING);
        // A few pixels off the corner (150, 150) is close enough: the handle there turns blue
        // under the pointer.
        m_window->hover(QPoint(153, 148));
        QCOMPARE(paintItem(m_roi).pixelColor(150, 150), QColor(QStringLiteral("#0000EE")));

        QSignalSpy changed(m_roi, &AbstractROI::roiChanged);
        m_window->press(QPoint(153, 148));
        m_window->move(QPoint(150, 151));
        // The pointer has moved only about 4 pixels since the press, which does not yet count as a
        // drag. The vertex stays put, though its handle already shows green.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_roi->polygon(), QPolygonF(square));
        QCOMPARE(paintItem(m_roi).pixelColor(150, 150), QColor(QStringLiteral("#00EE00")));

        // Across the right edge: red while dragged, back on release.
        m_window->move(QPoint(270, 200));
        QVERIFY(changed.count() > 0);
        // The vertex goes to the pointer itself: (270 - 200) / 100 = 0.7. Keeping the 3 pixels by
        // which the press missed the corner would give 0.67.
        QCOMPARE(m_roi->polygon().first(), QPointF(0.7, 0));
        // A point on the bottom edge, which takes no part in the crossing: the whole outline
        // changes colour.
        QCOMPARE(paintItem(m_roi).pixelColor(200, 250), crossingRed);
        m_window->release(QPoint(270, 200));
        QCOMPARE(m_roi->polygon(), QPolygonF(square));
        QCOMPARE(paintItem(m_roi).pixelColor(200, 250), defaultBlue);
        QVERIFY(m_roi->inEditing());

        // A drag that keeps the outline simple stays.
        m_window->hover(QPoint(150, 150));
        m_window->drag(QPoint(150, 150), QPoint(130, 140));
        // While editing, the box stays 100 x 100 around (200, 200), so a fraction may exceed 0.5:
        // (130 - 200) / 100 = -0.7.
        QCOMPARE(m_roi->polygon().first(), QPointF(-0.7, -0.6));
        m_roi->exitEditing();
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::NORMAL);
        // Leaving fits the box to the vertices again: x 130 to 250 and y 140 to 250 give centre
        // (190, 195) and size 120 x 110. The vertex itself remains at (130, 140).
        QCOMPARE(m_roi->roiPosition(), QPointF(190, 195));
        QCOMPARE(m_roi->roiSize(), QPointF(120, 110));
        QCOMPARE(m_roi->getXformedPolygonRepresentation().first(), QPointF(130, 140));
    }

    void leavingEditingBuildsTheRotationIn()
    {
        place(polygonRect(QPointF(300, 240), QPointF(100, 100), square, 30));
        QCOMPARE(m_roi->roiRotation(), 30.0);
        // Taken before editing, to show that the outline stays where it was although rotation and
        // box change.
        const QPolygonF shown = m_roi->getXformedPolygonRepresentation();
        m_roi->startEditing();
        m_roi->exitEditing();
        QCOMPARE(m_roi->roiRotation(), 0.0);
        QVERIFY2(samePoints(m_roi->getXformedPolygonRepresentation(), shown), qPrintable(text(m_roi->getXformedPolygonRepresentation())));
        // The upright box around a square of side 100 turned by 30 degrees measures 100 * (0.866 +
        // 0.5), about 136.6, each way.
        const double side = 100 * (std::cos(M_PI / 6) + std::sin(M_PI / 6));
        QVERIFY(qAbs(m_roi->roiWidth() - side) < 1e-9 && qAbs(m_roi->roiHeight() - side) < 1e-9);
        for (const QPointF& v : m_roi->polygon())
            QVERIFY(qAbs(v.x()) <= 0.5 + 1e-12 && qAbs(v.y()) <= 0.5 + 1e-12);
    }

    void crossingVertexTest_data()
    {
        QTest::addColumn<QList<QPointF>>("vertices");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("crosses");
        QTest::newRow("square corner") << square << 0 << false;
        QTest::newRow("corner pulled across") << QList<QPointF>{{0.7, 0}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}} << 0 << true;
        // The crossing edge from the last vertex to the first belongs to both, so either index
        // reports it.
        QTest::newRow("its neighbour's edges cross too")
            << QList<QPointF>{{0.7, 0}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}} << 3 << true;
        // The edge from (0, 2) to (1, -1) crosses the one from (0, 0) to (2, 0); (2, 2) touches neither.
        const QList<QPointF> dart{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, -1}};
        // Only the two edges at the given vertex are tested. The outline does cross itself, at
        // (2/3, 0), yet index 2 answers false.
        QTest::newRow("a vertex away from the crossing") << dart << 2 << false;
        QTest::newRow("a vertex on the crossing edge") << dart << 4 << true;
        // A square's indices run from 0 to 3; 4 gives false instead of reading past the end.
        QTest::newRow("index outside") << square << 4 << false;
    }

    void crossingVertexTest()
    {
        QFETCH(QList<QPointF>, vertices);
        QFETCH(int, index);
        QFETCH(bool, crosses);
        QCOMPARE(vertexGeneratesSelfIntersection(QPolygonF(vertices), index), crosses);
    }

    // --- exchange ------------------------------------------------------------------------------

    void exchangeCarriesTheVertices()
    {
        place(polygonRect(QPointF(200, 200), QPointF(100, 80), triangle, 10));
        const RectExt rect = m_roi->getRectExt();
        QCOMPARE(rect.type, 2);
        QCOMPARE(rect.pos, QPointF(200, 200));
        QCOMPARE(rect.size, QPointF(100, 80));
        QCOMPARE(rect.rotation, 10.0);
        QCOMPARE(rect.polygon.size(), 3);
        QCOMPARE(rect.polygon[1].toPointF(), triangle[1]);

        auto* other = m_window->make<ROI_Polygon>("ROI_Polygon {}");
        QVERIFY(*other != *m_roi);
        other->copyFrom(m_roi);
        // Written with != on purpose, as that is the operator under test.
        QVERIFY(!(*other != *m_roi));
        QCOMPARE(other->polygon(), m_roi->polygon());
        QPolygonF changed = other->polygon();
        // Moves a single vertex from -0.5 to -0.4 and leaves the rest alone, so the difference can
        // only come from the comparison of the vertices.
        changed[0] = QPointF(-0.4, -0.5);
        other->setPolygon(changed);
        QVERIFY(*other != *m_roi);
        other->setRectExt(QVariant::fromValue(rect));
        QVERIFY(!(*other != *m_roi));
    }

    // --- vertex editor -------------------------------------------------------------------------

    void editorRemovesAVertex()
    {
        place(polygonRect(QPointF(200, 200), QPointF(200, 200), triangle));
        QPointer<Roi_PolygonEditor> tool = editor("REMOVE_POINT");
        QVERIFY(tool);
        // More than 10 px from every vertex: no candidate, a click does nothing.
        m_window->hover(QPoint(200, 200));
        // A mark is painted as a ring around its candidate, and the tests probe it 8 pixels above
        // the centre. Here that place, above the pointer, must be fully transparent.
        QCOMPARE(paintItem(tool).pixelColor(200, 192).alpha(), 0);
        m_window->click(QPoint(200, 200));
        QVERIFY(tool->isVisible());
        QCOMPARE(m_roi->polygon().size(), 3);

        m_window->hover(QPoint(305, 152));
        const QImage marked = paintItem(tool);
        // The pointer is about 5 pixels from the vertex (300, 150). The ring is looked for above
        // the vertex, at y = 150 - 8, and not above the pointer.
        QVERIFY(like(marked.pixelColor(300, 142), "#00ffff"));
        MessageCatcher catcher;
        // The click may already run the deletion, so hiding and disabling are read from the spies
        // and not from the editor.
        QSignalSpy hidden(tool, &QQuickItem::visibleChanged);
        QSignalSpy disabled(tool, &QQuickItem::enabledChanged);
        m_window->click(QPoint(305, 152));
        QCOMPARE(hidden.count(), 1);
        QCOMPARE(disabled.count(), 1);
        QCOMPARE(m_roi->polygon().size(), 2);
        // The box is fitted to what is left: (100, 100) and (150, 300).
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::NORMAL);
        // x 100 to 150 and y 100 to 300 give centre (125, 200) and size 50 x 200.
        QCOMPARE(m_roi->roiPosition(), QPointF(125, 200));
        QCOMPARE(m_roi->roiSize(), QPointF(50, 200));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(tool.isNull());
        QVERIFY(catcher.contains(QStringLiteral("Roi_PolygonEditor destructor was called")));

        // Two vertices are the least: nothing is removed, the editor still closes.
        tool = editor("REMOVE_POINT");
        m_window->hover(QPoint(102, 101));
        m_window->click(QPoint(102, 101));
        QCOMPARE(m_roi->polygon().size(), 2);
        QVERIFY(closed(tool));
    }

    void editorRefusesARemovalThatCrosses()
    {
        // (100, 100), (300, 100), (300, 300), (200, 150), (100, 300): without (300, 100) the diagonal
        // from (100, 100) to (300, 300) would cross the edge from (200, 150) to (100, 300).
        place(polygonRect(QPointF(200, 200), QPointF(200, 200), {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {0, -0.25}, {-0.5, 0.5}}));
        QPointer<Roi_PolygonEditor> tool = editor("REMOVE_POINT");
        m_window->hover(QPoint(298, 103));
        // Red instead of cyan announces that this vertex cannot go; the diagonal would cross that
        // edge at (180, 180). The click then changes nothing but still closes the editor.
        QVERIFY(like(paintItem(tool).pixelColor(300, 92), "#ff0000"));
        m_window->click(QPoint(298, 103));
        QCOMPARE(m_roi->polygon().size(), 5);
        QVERIFY(closed(tool));
    }

    void editorAddsAVertex()
    {
        place(polygonRect(QPointF(200, 200), QPointF(100, 100), square));
        QPointer<Roi_PolygonEditor> tool = editor("ADD_POINT");
        m_window->hover(QPoint(203, 140));
        // The candidate is the point on the nearest edge, (203, 150), 10 pixels below the pointer.
        // When adding, red is the ordinary colour of the mark, not a refusal.
        QVERIFY(like(paintItem(tool).pixelColor(203, 142), "#ff0000"));
        m_window->click(QPoint(203, 140));
        QCOMPARE(m_roi->polygon().size(), 5);
        // Between the two vertices of the nearest edge, on it.
        QCOMPARE(m_roi->polygon()[1], QPointF(0.03, -0.5));
        QCOMPARE(m_roi->polygon()[2], square[1]);
        // After adding, the region is left in editing, unlike after a removal, which ends in the
        // normal state.
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::EDITING);
        QVERIFY(closed(tool));
    }

    void editorClosesWithoutAChange_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("right click") << false;
        QTest::newRow("escape") << true;
    }

    void editorClosesWithoutAChange()
    {
        QFETCH(bool, escape);
        place(polygonRect(QPointF(200, 200), QPointF(100, 100), square));
        QPointer<Roi_PolygonEditor> tool = editor("ADD_POINT");
        // Brings up a candidate first: a left click here would add a vertex, so an unchanged
        // polygon shows that the right button and Escape discard it.
        m_window->hover(QPoint(203, 140));
        if (escape)
            m_window->keyClick(Qt::Key_Escape);
        else
            m_window->click(QPoint(203, 140), Qt::RightButton);
        QVERIFY(closed(tool));
        QCOMPARE(m_roi->polygon(), QPolygonF(square));
        QCOMPARE(m_roi->state(), AbstractROI::ROI_State::NORMAL);
    }
};

// As a source file declares the class, its moc output is included after it, where the complete
// class is known.
OVT_TEST_MAIN(TestRoiPolygon)
#include "tst_roipolygon.moc"
