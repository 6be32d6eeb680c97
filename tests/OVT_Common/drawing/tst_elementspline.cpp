/*
 * Drives spline elements on a drawing canvas with simulated pointer events and checks the
 * resulting points, states, signals, selection, painted colours and geometry queries. Splines come
 * about in two ways: the creation tests click them together, while the other tests take a finished
 * one from placed(), which sets the polygon directly. Qt Test runs init() and cleanup() around
 * each test function and each data row, so window and canvas never carry state from one row to the
 * next. Colours are read from a fresh rendering of the canvas, so a test has to bring the pointer
 * into position before it samples a pixel.
 */
#include "ovt_testmain.h"

#include "drawing/canvasmanager.h"
#include "drawing/drawingregistration.h"
#include "drawing/elementspline.h"
#include "roitestwindow.h"

#include <QSignalSpy>

using namespace ovt::test;

namespace {

// One step of a click sequence. The default button lets a row write {a} for a left click and name
// a button only where it matters.
struct Click
{
    QPoint pos;
    Qt::MouseButton button = Qt::LeftButton;
};


} // namespace

// Has to stand at global scope, outside the unnamed namespace, because the macro specialises a Qt
// template. It lets the "clicks" column and QFETCH carry the list.
Q_DECLARE_METATYPE(QList<Click>)

class TestElementSpline : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoiTestWindow> m_window;
    // Usable only between init() and cleanup(); each window brings its own canvas.
    CanvasManager* m_canvas = nullptr;

    // Moves the pointer to the position before pressing there, so the canvas sees the same hover
    // and click order as from a real mouse.
    void clickAll(const QList<Click>& clicks)
    {
        for (const Click& click : clicks) {
            m_window->hover(click.pos);
            m_window->click(click.pos, click.button);
        }
    }

    // A finished spline through `points`, as a loaded drawing has it.
    ElementSpline* placed(const QPolygonF& points)
    {
        // createSpline() leaves the new element selected and in creation, so the polygon is set
        // directly and the selection is then cleared; hover and press tests would otherwise start
        // from a selected spline.
        auto* spline = qobject_cast<ElementSpline*>(m_canvas->createSpline());
        spline->setPolygon(points);
        m_canvas->deselectAll();
        return spline;
    }

    // Paints the canvas at each call, so the colour reflects hover and selection as they are now.
    // Sample away from control points when the curve's own colour is wanted.
    QColor pixel(QPoint pos)
    {
        return paintItem(m_canvas).pixelColor(pos);
    }

private slots:
    void initTestCase()
    {
        // Qt accepts the graphics API only before the first QQuickWindow exists, hence here and
        // not in init(). The software renderer needs no GPU.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // init() creates its canvas from QML text that names CanvasManager, so the type must be
        // known before the first init().
        drawing::registerTypes();
    }

    void init()
    {
        m_window = std::make_unique<RoiTestWindow>();
        m_canvas = m_window->make<CanvasManager>("CanvasManager {}");
        QVERIFY(m_canvas);
    }

    // Runs after a failed test too, since QVERIFY and QCOMPARE merely return from the test
    // function.
    void cleanup()
    {
        m_window.reset();
        m_canvas = nullptr;
    }

    // --- creation ------------------------------------------------------------------------------

    void clicksPlacePoints_data()
    {
        // Each row gives the clicks, the polygon they must leave and whether creation ends. A
        // right click both adds its point and ends creation, but only if the polygon then has at
        // least two points.
        QTest::addColumn<QList<Click>>("clicks");
        QTest::addColumn<QPolygonF>("points");
        QTest::addColumn<bool>("completed");
        const QPoint a(100, 100);
        const QPoint b(250, 180);
        const QPoint c(400, 120);
        // A click on the pixel of the last point is dropped, so no zero-length segment arises.
        QTest::newRow("two clicks on one pixel add one point")
            << QList<Click>{{a}, {a}} << QPolygonF({a}) << false;
        QTest::newRow("a right click adds its own point and ends")
            << QList<Click>{{a}, {b, Qt::RightButton}} << QPolygonF({a, b}) << true;
        QTest::newRow("three points") << QList<Click>{{a}, {b}, {c, Qt::RightButton}} << QPolygonF({a, b, c}) << true;
        QTest::newRow("a right click alone leaves one point")
            << QList<Click>{{a, Qt::RightButton}} << QPolygonF({a}) << false;
        // The repeated position adds nothing, which leaves one point, too few for a spline, so
        // creation stays open.
        QTest::newRow("a right click on the last point does not end")
            << QList<Click>{{a}, {a, Qt::RightButton}} << QPolygonF({a}) << false;
        QTest::newRow("the middle button adds nothing")
            << QList<Click>{{a}, {b, Qt::MiddleButton}} << QPolygonF({a}) << false;
    }

    void clicksPlacePoints()
    {
        QFETCH(QList<Click>, clicks);
        QFETCH(QPolygonF, points);
        QFETCH(bool, completed);
        auto* spline = qobject_cast<ElementSpline*>(m_canvas->createSpline());
        QVERIFY(spline);
        QCOMPARE(spline->state(), GraphicalElement::CREATION);
        QCOMPARE(m_canvas->selectedElement(), spline);
        // The spies must be connected before the first click, or signals sent during creation
        // would be missed.
        QSignalSpy done(spline, &GraphicalElement::creationCompleted);
        QSignalSpy states(spline, &GraphicalElement::stateChanged);

        clickAll(clicks);
        QCOMPARE(spline->polygon(), points);
        QCOMPARE(done.count(), completed ? 1 : 0);
        QCOMPARE(spline->state(), completed ? GraphicalElement::NORMAL : GraphicalElement::CREATION);
        // The end of creation is announced by creationCompleted, not by a change of state.
        QCOMPARE(states.count(), 0);
        // A finished element leaves the selection; its control points are ready for the measurement.
        QCOMPARE(m_canvas->selectedElement() == nullptr, completed);
        // An open spline has two control points per segment: three points give 2 * (3 - 1) = 4.
        // During creation none are stored yet.
        QCOMPARE(spline->controlPoints().size(), completed ? size_t(2 * (points.size() - 1)) : size_t(0));
        QCOMPARE(m_canvas->modified(), true);
    }

    void creationCurveFollowsThePointer()
    {
        auto* spline = qobject_cast<ElementSpline*>(m_canvas->createSpline());
        // One point stands at (100, 200) and the pointer goes to (400, 200), so the sampled pixel
        // (300, 200) lies on the provisional stretch that has no second point yet.
        clickAll({{{100, 200}}});
        m_window->hover(QPoint(400, 200));
        // Drawn in the modification colour all the way to the pointer.
        QVERIFY(paintedLike(pixel(QPoint(300, 200)), "#FF9999"));
        m_window->click(QPoint(400, 200), Qt::RightButton);
        QCOMPARE(spline->state(), GraphicalElement::NORMAL);
        // Takes the pointer 200 px off the curve; left near it, the highlight colour would be read
        // instead of the normal one.
        m_window->hover(QPoint(300, 400));
        QVERIFY(paintedLike(pixel(QPoint(300, 200)), "#00FFFF"));
    }

    // --- hit test ------------------------------------------------------------------------------

    void pointerNearTheCurveHighlightsIt_data()
    {
        // The rows fix the hit distance at 2 px times the scale factor, exclusive: 102 - 100.1 =
        // 1.9 hits and 102 - 100 = 2 misses, while at scale 0.5 the limit is 1 px.
        QTest::addColumn<double>("lineY");
        QTest::addColumn<double>("scaleFactor");
        QTest::addColumn<bool>("hit");
        // The pointer stands at y = 102.
        QTest::newRow("1.9 px hits") << 100.1 << 1.0 << true;
        QTest::newRow("2 px misses") << 100.0 << 1.0 << false;
        QTest::newRow("on the line") << 102.0 << 1.0 << true;
        QTest::newRow("0.9 px hits at half scale") << 101.1 << 0.5 << true;
        QTest::newRow("1 px misses at half scale") << 101.0 << 0.5 << false;
    }

    void pointerNearTheCurveHighlightsIt()
    {
        QFETCH(double, lineY);
        QFETCH(double, scaleFactor);
        QFETCH(bool, hit);
        // A level spline makes the distance purely vertical, and x = 200 lies midway between two
        // points, so only the curve itself can be hit.
        ElementSpline* spline = placed({{100, lineY}, {300, lineY}, {500, lineY}});
        spline->setScaleFactor(scaleFactor);
        m_window->hover(QPoint(200, 102));
        QCOMPARE(spline->highlighted(), hit);
        // Hovering and the direct query have to agree, as both answer the same question.
        QCOMPARE(spline->pointHit(QPoint(200, 102)), hit);
        m_window->hover(QPoint(200, 300));
        QVERIFY(!spline->highlighted());
    }

    void highlightedCurveIsWhiteAndShowsItsPoints()
    {
        placed({{100, 200}, {300, 200}, {500, 200}});
        m_window->hover(QPoint(250, 200));
        // The pointer is at x = 250 but the sample at x = 200: the highlight covers the whole
        // curve, not just the part near the pointer.
        QVERIFY(paintedLike(pixel(QPoint(200, 200)), "#FFFFFF"));
        // The points are marked in the modification colour, 5 px wide.
        QVERIFY(paintedLike(pixel(QPoint(301, 201)), "#FF9999"));
        // Near a point the next hover makes it the candidate, drawn blue and 10 px wide.
        m_window->hover(QPoint(305, 201));
        // The sample is 4 px from the point on both axes: outside a 5 px mark, which reaches 2.5
        // px, but inside a 10 px one, which reaches 5 px.
        QVERIFY(paintedLike(pixel(QPoint(304, 204)), "#0000EE"));
    }

    // One point makes no segment, so even the exact position misses and a click there selects
    // nothing.
    void singlePointSplineIsNeverHit()
    {
        ElementSpline* spline = placed({{200, 200}});
        QVERIFY(!spline->pointHit(QPoint(200, 200)));
        m_window->click(QPoint(200, 200));
        QCOMPARE(m_canvas->selectedElement(), nullptr);
    }

    // --- editing -------------------------------------------------------------------------------

    void draggingAPointMovesIt()
    {
        ElementSpline* spline = placed({{100, 200}, {300, 200}, {500, 200}});
        QSignalSpy done(spline, &ElementSpline::editingDone);
        QSignalSpy editing(m_canvas, &CanvasManager::inEditingChanged);
        // Creating the spline already marked the canvas as modified; the flag is cleared so that
        // the check at the end can only be met by the drag.
        m_canvas->setModified(false);
        // The first hover highlights the curve, the second picks its nearest point.
        m_window->hover(QPoint(302, 201));
        m_window->hover(QPoint(301, 201));
        QCOMPARE(spline->candidatePoint(), 1);

        m_window->press(QPoint(301, 201));
        QCOMPARE(spline->state(), GraphicalElement::EDITING);
        QCOMPARE(spline->draggedPoint(), 1);
        QVERIFY(m_canvas->inEditing());
        m_window->move(QPoint(310, 230));
        m_window->move(QPoint(320, 260));
        // The point jumps to the pointer itself and keeps no grab offset: pressed at (301, 201), 1
        // px off the point, it still ends at exactly (320, 260).
        QCOMPARE(spline->polygon()[1], QPointF(320, 260));
        // The dragged point's control points follow it.
        QCOMPARE(spline->controlPoints()[1].y(), 260.0);
        m_window->release(QPoint(320, 260));

        QCOMPARE(done.count(), 1);
        QCOMPARE(spline->state(), GraphicalElement::SELECTED);
        QCOMPARE(spline->draggedPoint(), -1);
        QCOMPARE(m_canvas->selectedElement(), spline);
        QVERIFY(!m_canvas->inEditing());
        // One change on press and one on release; the moves between add none.
        QCOMPARE(editing.count(), 2);
        QVERIFY(m_canvas->modified());
        QCOMPARE(spline->polygon(), QPolygonF({{100, 200}, {320, 260}, {500, 200}}));
    }

    // The point follows only once the pointer leaves the 1 px zone around the drag's start.
    void pressWithoutLeavingThePointChangesNothing()
    {
        ElementSpline* spline = placed({{100, 200}, {300, 200}, {500, 200}});
        QSignalSpy changed(spline, &ElementSpline::splineChanged);
        QSignalSpy done(spline, &ElementSpline::editingDone);
        m_window->hover(QPoint(301, 201));
        m_window->hover(QPoint(300, 201));
        m_window->press(QPoint(300, 201));
        // One pixel off on both axes, about 1.41 px diagonally, still counts as inside the zone.
        m_window->move(QPoint(301, 200));
        m_window->release(QPoint(301, 200));
        QCOMPARE(spline->polygon()[1], QPointF(300, 200));
        QCOMPARE(changed.count(), 0);
        // Releasing ends the edit and selects the spline even though no point moved.
        QCOMPARE(done.count(), 1);
        QCOMPARE(spline->state(), GraphicalElement::SELECTED);
        QVERIFY(paintedLike(pixel(QPoint(200, 200)), "#FFFF00"));
    }

    // --- geometry ------------------------------------------------------------------------------

    void lineCrossings_data()
    {
        // t is the line parameter in origin + t * direction, so it counts direction lengths and
        // may be negative, not pixels.
        QTest::addColumn<QPolygonF>("points");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QVector2D>("direction");
        QTest::addColumn<bool>("crosses");
        QTest::addColumn<double>("t");
        const QPolygonF flat({{100, 100}, {300, 100}});
        const QPolygonF bent({{100, 100}, {300, 140}, {500, 100}});
        QTest::newRow("down through a straight spline") << flat << QPointF(200, 0) << QVector2D(0, 1) << true << 100.0;
        QTest::newRow("up from below") << flat << QPointF(200, 300) << QVector2D(0, 1) << true << -200.0;
        QTest::newRow("half steps count double") << flat << QPointF(200, 0) << QVector2D(0, 0.5f) << true << 200.0;
        // The crossing is 100 px away in this row and the next, yet 100 / 0.02 = 5000 is accepted
        // and 100 / 0.005 = 20000 is not: the limit applies to the parameter.
        QTest::newRow("a crossing at 5000 counts") << flat << QPointF(200, 0) << QVector2D(0, 0.02f) << true << 5000.0;
        QTest::newRow("one at 20000 does not") << flat << QPointF(200, 0) << QVector2D(0, 0.005f) << false << 0.0;
        QTest::newRow("parallel") << flat << QPointF(0, 50) << QVector2D(1, 0) << false << 0.0;
        QTest::newRow("beside the ends") << flat << QPointF(50, 0) << QVector2D(0, 1) << false << 0.0;
        // Here -1 is no expected value; with three points it sends the row to the range check in
        // lineCrossings().
        QTest::newRow("the nearer of two crossings")
            << bent << QPointF(0, 110) << QVector2D(1, 0) << true << -1.0;
        QTest::newRow("one point") << QPolygonF({{100, 100}}) << QPointF(100, 0) << QVector2D(0, 1) << false << 0.0;
    }

    void lineCrossings()
    {
        QFETCH(QPolygonF, points);
        QFETCH(QPointF, origin);
        QFETCH(QVector2D, direction);
        QFETCH(bool, crosses);
        QFETCH(double, t);
        ElementSpline* spline = placed(points);
        // A value no row expects, to show that a miss leaves the output unwritten.
        double found = -12345;
        QCOMPARE(spline->intersectsLine(origin, direction, found, 1.0), crosses);
        if (!crosses) {
            QCOMPARE(found, -12345.0);
        } else if (t >= 0 || points.size() == 2) {
            QVERIFY2(qAbs(found - t) < 0.01 * qAbs(t), qPrintable(QString::number(found)));
        } else {
            // The bent spline meets y = 110 twice; the first crossing is nearer the origin.
            QVERIFY(found > 100 && found < 300);
            QVERIFY(qAbs((origin + found * direction.toPointF()).y() - 110) < 1e-6);
        }
    }

    void approximateLength_data()
    {
        QTest::addColumn<QPolygonF>("points");
        QTest::addColumn<double>("length");
        QTest::newRow("two points: the chord") << QPolygonF({{100, 100}, {400, 500}}) << 500.0;
        QTest::newRow("three points on a line") << QPolygonF({{100, 100}, {200, 100}, {300, 100}}) << 200.0;
        // A negative length marks a row that has only a lower bound, the two chords of 141.42
        // each, 282.84 together.
        QTest::newRow("a bend is longer than its chords") << QPolygonF({{0, 0}, {100, 100}, {200, 0}}) << -1.0;
        QTest::newRow("one point") << QPolygonF({{100, 100}}) << 0.0;
    }

    void approximateLength()
    {
        QFETCH(QPolygonF, points);
        QFETCH(double, length);
        ElementSpline* spline = placed(points);
        if (length >= 0)
            QVERIFY2(qAbs(spline->computeApproxLength() - length) < 1e-3,
                     qPrintable(QString::number(spline->computeApproxLength())));
        else
            QVERIFY(spline->computeApproxLength() > 2 * std::sqrt(2.0) * 100);
    }

    void debugLineNamesTheSpline()
    {
        ElementSpline* spline = placed({{1, 1}, {2, 2}});
        spline->setName(QStringLiteral("border_0"));
        // Must exist before debugPrint() runs to catch its message.
        MessageCatcher catcher;
        spline->debugPrint();
        QVERIFY(catcher.contains(QStringLiteral("ElementSpline: border_0")));
    }
};

OVT_TEST_MAIN(TestElementSpline)
#include "tst_elementspline.moc"
