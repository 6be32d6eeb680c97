/*
 * Drives plaque contours on a canvas with two straight borders by mouse hover and click, and
 * checks where the start, the inner points and the end land. init() builds a fresh window, canvas
 * and pair of borders before a test function runs, once per data row, and cleanup() destroys them,
 * so tests share no drawing. newPlaque() and drawPlaque() create the contours: a hover chooses the
 * border and places the start, a left click fixes a point, and a right click closes the contour on
 * its border. Later tests exchange PlaqueData with the canvas to load, normalise and update stored
 * plaques.
 */
#include "ovt_testmain.h"

#include "drawing/canvasmanager.h"
#include "drawing/constrainedspline.h"
#include "drawing/drawingregistration.h"
#include "roitestwindow.h"

#include <QSignalSpy>

using namespace ovt::test;

namespace {

// The borders run along y = 100 and y = 300 from x = 50, so that a position t on either is at x = 50 + t.
constexpr double topY = 100;
constexpr double bottomY = 300;


// Absolute tolerance of 0.01 px per coordinate, because a point projected onto a border and its
// float position t carry rounding.
bool near(const QPointF& a, const QPointF& b)
{
    return qAbs(a.x() - b.x()) < 0.01 && qAbs(a.y() - b.y()) < 0.01;
}

} // namespace

// Holds the drawing that the helpers and tests work on. The private slots are found by QTest
// through the meta-object, and a slot ending in _data supplies the rows for the test of the same
// name.
class TestConstrainedSpline : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoiTestWindow> m_window;
    // Made through m_window and not owned here, so it must not be used once the window is reset.
    CanvasManager* m_canvas = nullptr;
    // The first border passed to a new plaque, at y = 100; a stored plaque belongs to it when its
    // border name is "border_0".
    ElementSpline* m_border0 = nullptr;
    ElementSpline* m_border1 = nullptr;
    // Number for the next plaque name. init() sets it back to 0, so the first contour of a test is
    // "plaque_0", the name that debugLineNamesThePlaque() looks for.
    int m_plaques = 0;

    // Deselects the new spline at the end, so that a later plaque starts from a canvas with
    // nothing selected.
    ElementSpline* border(const char* name, const QPolygonF& points)
    {
        auto* spline = qobject_cast<ElementSpline*>(m_canvas->createSpline());
        spline->setName(QLatin1String(name));
        spline->setPolygon(points);
        m_canvas->deselectAll();
        return spline;
    }

    // A contour made as the plaque view makes one: created, named, given the canvas.
    ConstrainedSpline* newPlaque()
    {
        auto* plaque = qobject_cast<ConstrainedSpline*>(m_canvas->addConstrainedSpline(m_border0, m_border1));
        plaque->setName(QStringLiteral("plaque_%1").arg(m_plaques++));
        plaque->setCanvas(m_canvas);
        return plaque;
    }

    void hoverAndClick(QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        // The hover has to come first: it moves the pending point to `pos` and updates valid(),
        // and the click then acts on that state.
        m_window->hover(pos);
        m_window->click(pos, button);
    }

    // Start near `start`, points through `inner`, the closing right click at `end`.
    ConstrainedSpline* drawPlaque(QPoint start, const QList<QPoint>& inner, QPoint end)
    {
        ConstrainedSpline* plaque = newPlaque();
        hoverAndClick(start);
        for (const QPoint& p : inner)
            hoverAndClick(p);
        // Nothing is checked here. A refused closing leaves the contour in CREATION, so a test
        // that depends on a finished one has to compare state() itself.
        hoverAndClick(end, Qt::RightButton);
        return plaque;
    }

    // The plaque on the top border from t = 150 to t = 250, bulging down to y = 150.
    ConstrainedSpline* middlePlaque()
    {
        // The pointer is 30 px below the border at both ends, and both are projected onto it. The
        // points become (200, 100), (250, 150) and (300, 100), which gives t0 = 200 - 50 = 150 and
        // t1 = 300 - 50 = 250.
        return drawPlaque(QPoint(200, 130), {QPoint(250, 150)}, QPoint(300, 130));
    }

    void reverseBottomBorder()
    {
        // Same place, opposite direction: the first point is now the right end, so the two borders
        // no longer run the same way. This must happen before the contour is drawn, as
        // lumenValidity() does.
        m_border1->setPolygon(QPolygonF({{590, bottomY}, {50, bottomY}}));
    }

private slots:
    void initTestCase()
    {
        // Must be set before the first window is created, because Qt Quick picks its graphics
        // backend then. Software rendering needs no GPU on the test machine.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // The QML text "CanvasManager {}" in init() can be resolved only after the types are
        // registered.
        drawing::registerTypes();
    }

    void init()
    {
        m_window = std::make_unique<RoiTestWindow>();
        m_canvas = m_window->make<CanvasManager>("CanvasManager {}");
        // A failed check in init() makes QTest skip the test function, so tests need not test
        // m_canvas for null again.
        QVERIFY(m_canvas);
        m_plaques = 0;
        m_border0 = border("border_0", {{50, topY}, {590, topY}});
        m_border1 = border("border_1", {{50, bottomY}, {590, bottomY}});
    }

    void cleanup()
    {
        // Destroying the window ends the life of the canvas and its elements as far as the tests
        // go; the pointer is cleared with it.
        m_window.reset();
        m_canvas = nullptr;
    }

    // --- border and start ----------------------------------------------------------------------

    void hoverChoosesTheNearerBorderAndStart_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QString>("border");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<float>("t0");
        // The pointer is 30 px from the top border and 170 px from the bottom one, so the top wins
        // and the start is straight above it at t = 200 - 50 = 150.
        QTest::newRow("near the top") << QPoint(200, 130) << "border_0" << QPointF(200, topY) << 150.0f;
        QTest::newRow("near the bottom") << QPoint(300, 260) << "border_1" << QPointF(300, bottomY) << 250.0f;
        // x = 620 lies beyond the border's end at 590, so the start is clamped to that end and t0
        // is the whole length, 590 - 50 = 540.
        QTest::newRow("past the end") << QPoint(620, 280) << "border_1" << QPointF(590, bottomY) << 540.0f;
    }

    void hoverChoosesTheNearerBorderAndStart()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QString, border);
        QFETCH(QPointF, start);
        QFETCH(float, t0);
        ConstrainedSpline* plaque = newPlaque();
        m_window->hover(pointer);
        // The border is already chosen by the hover, before a button is pressed.
        QVERIFY(plaque->constrainingBorder());
        QCOMPARE(plaque->constrainingBorder()->name(), border);
        QVERIFY(near(plaque->startPoint(), start));
        QVERIFY(qAbs(plaque->t0() - t0) < 0.01f);
        // The start marker, a yellow circle of radius 8 around the start.
        QVERIFY(paintedLike(paintItem(m_canvas).pixelColor((start + QPointF(8, 0)).toPoint()), "#FFFF00"));

        // The click stores the projected start and not the pointer position, so the point lies on
        // the border although the pointer did not.
        m_window->click(pointer);
        QCOMPARE(plaque->polygon().size(), 1);
        QVERIFY(near(plaque->polygon().first(), start));
    }

    void startInsideAPlaqueGoesToItsNearerEnd_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<float>("t0");
        // The plaque takes t = 150 to 250. The pointer projects to t = 170, 20 from one end and 80
        // from the other, so the start moves to 150; in the next row t = 230 moves to 250.
        QTest::newRow("near its start") << QPoint(220, 130) << QPointF(200, topY) << 150.0f;
        QTest::newRow("near its end") << QPoint(280, 130) << QPointF(300, topY) << 250.0f;
        QTest::newRow("beside it") << QPoint(320, 130) << QPointF(320, topY) << 270.0f;
        // A plaque blocks its stretch on its own border alone, so t = 200 stays free on the other
        // one.
        QTest::newRow("on the other border") << QPoint(250, 280) << QPointF(250, bottomY) << 200.0f;
    }

    void startInsideAPlaqueGoesToItsNearerEnd()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPointF, start);
        QFETCH(float, t0);
        ConstrainedSpline* first = middlePlaque();
        // The first plaque has to be finished, otherwise the rows would say nothing about starting
        // next to an existing one.
        QCOMPARE(first->state(), GraphicalElement::NORMAL);
        ConstrainedSpline* plaque = newPlaque();
        m_window->hover(pointer);
        QVERIFY(near(plaque->startPoint(), start));
        QVERIFY(qAbs(plaque->t0() - t0) < 0.01f);
    }

    // --- drawing -------------------------------------------------------------------------------

    void rightClickEndsTheContourOnItsBorder()
    {
        ConstrainedSpline* plaque = newPlaque();
        // The spy must exist before the clicks, since it records just the signals sent after its
        // construction.
        QSignalSpy done(plaque, &GraphicalElement::creationCompleted);
        hoverAndClick(QPoint(200, 130));
        hoverAndClick(QPoint(250, 150));
        hoverAndClick(QPoint(300, 130), Qt::RightButton);

        QCOMPARE(done.count(), 1);
        QCOMPARE(plaque->state(), GraphicalElement::NORMAL);
        // The last point is the projection of the closing click: the pointer was at y = 130, the
        // stored end is at y = 100.
        QCOMPARE(plaque->polygon(), QPolygonF({{200, topY}, {250, 150}, {300, topY}}));
        QCOMPARE(plaque->t0(), 150.0f);
        QCOMPARE(plaque->t1(), 250.0f);
        QCOMPARE(plaque->getData().border, QStringLiteral("border_0"));
        // The outline closes along the border: inside the bulge, not beyond its ends.
        QVERIFY(plaque->isPointInside(QPoint(250, 120)));
        // Left of the start at x = 200 and just under the border, where an outline running past
        // its ends would wrongly reach. The point in the next check is 10 px below the deepest
        // point, y = 150.
        QVERIFY(!plaque->isPointInside(QPoint(180, 101)));
        QVERIFY(!plaque->isPointInside(QPoint(250, 160)));
        // The perimeter includes the stretch of border. Straight sides would give 2 x 70.7 + 100 =
        // 241.4, while the open contour without the border would be near 141 and fail.
        QVERIFY(plaque->computePerimeter() > 200);
    }

    // The pointer comes onto the canvas from outside (from the plaques button) and is pressed at once:
    // its entry already places the start on the nearer border.
    void aStartPressedWhereThePointerEnteredTheCanvas()
    {
        // Parks the pointer outside the canvas before the contour exists, so that the next hover
        // arrives as an entry and not as a move.
        m_window->hover(QPoint(-20, -20));
        ConstrainedSpline* plaque = newPlaque();
        m_window->hover(QPoint(200, 130));
        m_window->click(QPoint(200, 130));
        QCOMPARE(plaque->polygon(), QPolygonF({{200, topY}}));
        QCOMPARE(plaque->constrainingBorder(), m_border0);
        hoverAndClick(QPoint(250, 150));
        hoverAndClick(QPoint(300, 130), Qt::RightButton);
        QCOMPARE(plaque->state(), GraphicalElement::NORMAL);
        QCOMPARE(plaque->polygon(), QPolygonF({{200, topY}, {250, 150}, {300, topY}}));
    }

    void rightClickWithOnlyTheStartDoesNothing()
    {
        ConstrainedSpline* plaque = newPlaque();
        hoverAndClick(QPoint(200, 130));
        // Closing needs the start and an inner point. With the start alone the right click neither
        // adds a point nor finishes the contour, and drawing can go on.
        hoverAndClick(QPoint(260, 130), Qt::RightButton);
        QCOMPARE(plaque->state(), GraphicalElement::CREATION);
        QCOMPARE(plaque->polygon().size(), 1);
    }

    void lumenValidity_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("valid");
        // The six positions are run for both directions of the bottom border with the same
        // expected answers, because the lumen is the area between the borders whichever way they
        // were drawn.
        for (bool reversed : {false, true}) {
            const char* way = reversed ? "opposite borders: " : "parallel borders: ";
            QTest::addRow("%scentre", way) << reversed << QPoint(320, 200) << true;
            // x = 60 is 10 px inside the borders' left end at x = 50; the last row, at x = 30, is
            // 20 px outside it.
            QTest::addRow("%snear the left end", way) << reversed << QPoint(60, 200) << true;
            QTest::addRow("%snear the right end", way) << reversed << QPoint(580, 200) << true;
            QTest::addRow("%sabove the top border", way) << reversed << QPoint(320, 60) << false;
            QTest::addRow("%sbelow the bottom border", way) << reversed << QPoint(320, 340) << false;
            QTest::addRow("%sleft of the lumen", way) << reversed << QPoint(30, 200) << false;
        }
    }

    void lumenValidity()
    {
        QFETCH(bool, reversed);
        QFETCH(QPoint, pointer);
        QFETCH(bool, valid);
        if (reversed)
            reverseBottomBorder();
        ConstrainedSpline* plaque = newPlaque();
        hoverAndClick(QPoint(200, 130));
        m_window->hover(pointer);
        // valid() holds the outcome of the last hover, while isValidPosition() is asked directly;
        // both have to agree.
        QCOMPARE(plaque->valid(), valid);
        QCOMPARE(plaque->isValidPosition(pointer), valid);
        // Drawn red while invalid; a click there places no point.
        const QPointF halfway = (QPointF(200, topY) + QPointF(pointer)) / 2;
        // The line from the start to the pointer passes through its midpoint. For the pointer
        // (320, 60) that is (260, 80), away from both borders, so a red pixel there comes from the
        // pending segment.
        QCOMPARE(paintedLike(paintItem(m_canvas).pixelColor(halfway.toPoint()), "#FF0000"), !valid);
        m_window->click(pointer);
        QCOMPARE(plaque->polygon().size(), valid ? 2 : 1);
    }

    void segmentsMayNotCrossAnotherPlaque_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("valid");
        // From (150, 100) to (350, 120) the line is at y = 110 when x = 250, while the plaque
        // reaches down to 150 there, so it cuts through.
        QTest::newRow("across the plaque") << QPoint(350, 120) << false;
        QTest::newRow("down into the lumen") << QPoint(150, 220) << true;
        // This line is at y = 180 when x = 250, 30 px below the plaque's deepest point, so it
        // passes freely.
        QTest::newRow("under the plaque") << QPoint(350, 260) << true;
    }

    void segmentsMayNotCrossAnotherPlaque()
    {
        QFETCH(QPoint, pointer);
        QFETCH(bool, valid);
        middlePlaque();
        ConstrainedSpline* plaque = newPlaque();
        hoverAndClick(QPoint(150, 130));
        QVERIFY(near(plaque->polygon().first(), QPointF(150, topY)));
        m_window->hover(pointer);
        QCOMPARE(plaque->valid(), valid);
    }

    void closingMayNotEncloseAnotherPlaque_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("inner");
        QTest::addColumn<QPoint>("end");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<float>("t0");
        QTest::addColumn<float>("t1");
        // The range t = 70 to 300 contains the plaque's 150 to 250, so the closing is refused and
        // t1 keeps its initial 0.
        QTest::newRow("around it") << QPoint(120, 130) << QPoint(250, 220) << QPoint(350, 130) << false << 70.0f
                                   << 0.0f;
        QTest::newRow("before it") << QPoint(100, 130) << QPoint(130, 180) << QPoint(160, 130) << true << 50.0f
                                   << 110.0f;
        // Sharing its end is no enclosure; the contour drawn backwards is turned round.
        QTest::newRow("from its end backwards") << QPoint(280, 130) << QPoint(250, 220) << QPoint(100, 130) << true
                                                << 50.0f << 250.0f;
        QTest::newRow("on the other border") << QPoint(120, 270) << QPoint(250, 220) << QPoint(350, 270) << true
                                             << 70.0f << 300.0f;
    }

    void closingMayNotEncloseAnotherPlaque()
    {
        QFETCH(QPoint, start);
        QFETCH(QPoint, inner);
        QFETCH(QPoint, end);
        QFETCH(bool, accepted);
        QFETCH(float, t0);
        QFETCH(float, t1);
        middlePlaque();
        ConstrainedSpline* plaque = newPlaque();
        QSignalSpy done(plaque, &GraphicalElement::creationCompleted);
        hoverAndClick(start);
        hoverAndClick(inner);
        // The inner point must be accepted first, so that a refusal below can come from the
        // closing click alone.
        QVERIFY(plaque->valid());
        hoverAndClick(end, Qt::RightButton);
        QCOMPARE(done.count(), accepted ? 1 : 0);
        QCOMPARE(plaque->state(), accepted ? GraphicalElement::NORMAL : GraphicalElement::CREATION);
        // An accepted contour gains its end point as the third. A refused one keeps the start and
        // the inner point and stays open for another try.
        QCOMPARE(plaque->polygon().size(), accepted ? 3 : 2);
        QVERIFY(qAbs(plaque->t0() - t0) < 0.01f);
        QVERIFY(qAbs(plaque->t1() - t1) < 0.01f);
        if (accepted) {
            // The points run from the t0 end to the t1 end.
            QCOMPARE(plaque->polygon().first().x(), 50.0 + t0);
            // On these borders x = 50 + t, so this also shows that points and range were turned
            // round together.
            QCOMPARE(plaque->polygon().last().x(), 50.0 + t1);
            QCOMPARE(plaque->polygon()[1], QPointF(inner));
        }
    }

    void backwardsContourIsTurnedRound()
    {
        // Drawn from t = 350 to t = 100. On closing, the range is put in rising order and the
        // points are reversed with it, the inner ones included.
        ConstrainedSpline* plaque = drawPlaque(QPoint(400, 130), {QPoint(350, 180), QPoint(250, 160)}, QPoint(150, 130));
        QCOMPARE(plaque->state(), GraphicalElement::NORMAL);
        const PlaqueData data = plaque->getData();
        QCOMPARE(data.t0, 100.0f);
        QCOMPARE(data.t1, 350.0f);
        QCOMPARE(data.polygon, QList<QPointF>({{150, topY}, {250, 160}, {350, 180}, {400, topY}}));
        QVERIFY(plaque->isPointInside(QPoint(300, 130)));
    }

    // --- outline, mask, stored form ------------------------------------------------------------

    void outlineFollowsItsBorder()
    {
        ConstrainedSpline* plaque = middlePlaque();
        QVERIFY(!plaque->isPointInside(QPoint(250, 90)));
        // The border bends up under the plaque: the outline takes the new stretch of border.
        m_border0->setPolygon(QPolygonF({{50, topY}, {250, 60}, {590, topY}}));
        // The new border passes through (250, 60), so y = 90 now lies between it and the bulge. No
        // method of the plaque is called in between.
        QVERIFY(plaque->isPointInside(QPoint(250, 90)));
    }

    void maskCoversTheOutline()
    {
        ConstrainedSpline* plaque = middlePlaque();
        const cv::Mat mask = plaque->computeMask(QSize(640, 480));
        QCOMPARE(mask.rows, 480);
        QCOMPARE(mask.cols, 640);
        QCOMPARE(mask.type(), CV_8UC1);
        // cv::Mat::at takes the row first, so this is x = 250, y = 120, inside the bulge. The two
        // zeros below are under it and to the left of it.
        QCOMPARE(int(mask.at<uchar>(120, 250)), 255);
        QCOMPARE(int(mask.at<uchar>(200, 250)), 0);
        QCOMPARE(int(mask.at<uchar>(110, 150)), 0);
        // The triangle through the three points covers 100 x 50 / 2 = 2500 px, which leaves room
        // for the curve and the edge pixels.
        QVERIFY(cv::countNonZero(mask) > 2000);
    }

    void storedPlaqueIsRebuiltOnItsBorder_data()
    {
        QTest::addColumn<QString>("border");
        QTest::addColumn<bool>("onFirst");
        QTest::newRow("border_0") << "border_0" << true;
        QTest::newRow("border_1") << "border_1" << false;
        // The name "border_0" selects the first border, and a different name falls to the second
        // without an error.
        QTest::newRow("any other name") << "wall" << false;
    }

    void storedPlaqueIsRebuiltOnItsBorder()
    {
        QFETCH(QString, border);
        QFETCH(bool, onFirst);
        PlaqueData data;
        data.t0 = 150;
        data.t1 = 250;
        data.border = border;
        const double y = onFirst ? topY : bottomY;
        data.polygon = {{200, y}, {250, onFirst ? 150.0 : 250.0}, {300, y}};
        // Set to a value that cannot arise by itself, to show that loading leaves the area at 0.
        data.area = 99;
        auto* plaque = qobject_cast<ConstrainedSpline*>(m_canvas->loadConstrainedSpline(m_border0, m_border1, data));
        QVERIFY(plaque);
        QCOMPARE(plaque->constrainingBorder(), onFirst ? m_border0 : m_border1);
        QCOMPARE(plaque->state(), GraphicalElement::NORMAL);
        QCOMPARE(m_canvas->selectedElement(), plaque);
        QCOMPARE(plaque->polygon(), QPolygonF(data.polygon));
        QVERIFY(plaque->isPointInside(QPoint(250, onFirst ? 120 : 280)));
        // The measures come with setPlaquesData.
        QCOMPARE(plaque->area(), 0.0);
    }

    void reversedStoredPlaqueIsNormalised()
    {
        PlaqueData data;
        data.t0 = 250;
        data.t1 = 150;
        data.border = QStringLiteral("border_0");
        // Points and range are both stored backwards, from x = 300 to x = 200; loading has to
        // reverse the two together.
        data.polygon = {{300, topY}, {250, 150}, {200, topY}};
        auto* plaque = qobject_cast<ConstrainedSpline*>(m_canvas->loadConstrainedSpline(m_border0, m_border1, data));
        plaque->setName(QStringLiteral("plaque_0"));
        QCOMPARE(plaque->t0(), 150.0f);
        QCOMPARE(plaque->t1(), 250.0f);
        QCOMPARE(plaque->polygon().first(), QPointF(200, topY));
        QVERIFY(plaque->isPointInside(QPoint(250, 120)));

        // A start hovered inside it goes to its nearer end, as for a drawn plaque.
        ConstrainedSpline* next = newPlaque();
        // t = 180 is 30 from the plaque's start and 70 from its end. With the range left as 250 to
        // 150 the plaque might not be seen as containing it.
        m_window->hover(QPoint(230, 130));
        QVERIFY(near(next->startPoint(), QPointF(200, topY)));

        // Measures written back with a reversed range keep the range in order.
        data.area = 12;
        // `data` still has t0 = 250 and t1 = 150, so setData() has to normalise as loading does.
        plaque->setData(data);
        QCOMPARE(plaque->t0(), 150.0f);
        QCOMPARE(plaque->t1(), 250.0f);
        QCOMPARE(plaque->area(), 12.0);
        QCOMPARE(plaque->polygon().first(), QPointF(200, topY));
    }

    void plaquesGoOutAndComeBackInOrder()
    {
        ConstrainedSpline* first = middlePlaque();
        ConstrainedSpline* second = drawPlaque(QPoint(400, 270), {QPoint(450, 240)}, QPoint(500, 270));
        first->setArea(10);
        second->setArea(20);
        const QVariantList data = m_canvas->plaquesData();
        QCOMPARE(data.size(), 2);
        QCOMPARE(data[0].value<PlaqueData>().area, 10.0);
        QCOMPARE(data[1].value<PlaqueData>().border, QStringLiteral("border_1"));

        QVariantList changed = data;
        // value() returns a copy, so the changed entry has to be put back into the list before it
        // has an effect.
        PlaqueData entry = data[1].value<PlaqueData>();
        entry.area = 33;
        entry.stenosi_circ = 44;
        changed[1] = QVariant::fromValue(entry);
        // Entries are matched to plaques by their place in the list, so the order from
        // plaquesData() must be kept.
        m_canvas->setPlaquesData(changed);
        QCOMPARE(first->area(), 10.0);
        QCOMPARE(second->area(), 33.0);
        QCOMPARE(second->stenosi_circ(), 44.0);
    }

    void debugLineNamesThePlaque()
    {
        ConstrainedSpline* plaque = newPlaque();
        MessageCatcher catcher;
        plaque->debugPrint();
        QVERIFY(catcher.contains(QStringLiteral("ConstrainedSpline: plaque_0")));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this .cpp and not in a
// header.
OVT_TEST_MAIN(TestConstrainedSpline)
#include "tst_constrainedspline.moc"
