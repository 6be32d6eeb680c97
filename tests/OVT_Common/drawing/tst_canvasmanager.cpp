/*
 * Drives a canvas in a real window with synthetic keys and pointer events, then checks its mode,
 * selection, signals and painted pixels. Each test first calls makeCanvas, which loads a small
 * scene with a MouseArea beneath the canvas, so that presses the canvas lets through can be
 * counted. Helpers then fill the canvas with two horizontal borders and, where needed, plaques on
 * the upper one. Arrow keys move the cursor in timer steps, which the tests trigger by hand
 * through KeyClock. The window is dropped after every test, so no canvas state carries over.
 */
#include "ovt_testmain.h"

#include "drawing/canvasmanager.h"
#include "drawing/constrainedspline.h"
#include "drawing/drawingregistration.h"
#include "drawing/elementspline.h"
#include "roitestwindow.h"

#include <QPainter>
#include <QPointer>
#include <QSignalSpy>

using namespace ovt::test;

namespace {

constexpr double topY = 100;
constexpr double bottomY = 300;

// Stands in for the results overlay: an element of type 2 that fills a corner.
class CornerOverlay : public GraphicalElement
{
public:
    int elementType() const override { return 2; }
    void paint(QPainter* painter) override { painter->fillRect(QRect(0, 0, 40, 40), Qt::magenta); }
};

} // namespace

class TestCanvasManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<RoiTestWindow> m_window;
    // Both pointers refer to items found in the window's scene. The window is what the test owns,
    // so they are valid only until cleanup resets it.
    CanvasManager* m_canvas = nullptr;
    QQuickItem* m_below = nullptr;

    void makeCanvas(int width = 640, int height = 480)
    {
        m_window = std::make_unique<RoiTestWindow>(width, height);
        // A pointer area under the canvas, to see what the canvas passes on.
        QQuickItem* root = m_window->create(R"(
            Item {
                MouseArea { objectName: "below"; property int presses: 0; anchors.fill: parent; onPressed: presses++ }
                CanvasManager { objectName: "canvas"; anchors.fill: parent }
            })");
        QVERIFY(root);
        m_canvas = root->findChild<CanvasManager*>(QStringLiteral("canvas"));
        m_below = root->findChild<QQuickItem*>(QStringLiteral("below"));
        QVERIFY(m_canvas && m_below);
        // Key events go to the item with active focus; without this the simulated keys would not
        // reach the canvas.
        m_canvas->forceActiveFocus();
    }

    ElementSpline* spline(const char* name, const QPolygonF& points)
    {
        auto* element = qobject_cast<ElementSpline*>(m_canvas->createSpline());
        element->setName(QLatin1String(name));
        element->setPolygon(points);
        // A newly created spline is the selected element. Deselecting it gives the tests a start
        // with nothing selected.
        m_canvas->deselectAll();
        return element;
    }

    // Looks the border up by name at each call, so it follows the canvas's current list. The
    // result is null if no element has that name or the one found is no ElementSpline.
    ElementSpline* border(int index)
    {
        const QString name = QStringLiteral("border_%1").arg(index);
        const QVariant elements = m_canvas->elements();
        for (GraphicalElement* element : elements.value<std::vector<GraphicalElement*>>()) {
            if (element->name() == name)
                return qobject_cast<ElementSpline*>(element);
        }
        return nullptr;
    }

    void addBorders()
    {
        // Both lines run from x = 50 to x = 590 and lie 200 px apart, which leaves room between
        // them for presses that hit nothing.
        spline("border_0", {{50, topY}, {590, topY}});
        spline("border_1", {{50, bottomY}, {590, bottomY}});
    }

    // A stored plaque on the top border between x0 and x1.
    ConstrainedSpline* loadPlaque(int number, double x0, double x1)
    {
        PlaqueData data;
        // The border starts at x = 50, so the distance along it is x - 50: a plaque from 200 to
        // 300 gets t0 = 150 and t1 = 250. Call addBorders first, since both borders are looked up
        // below.
        data.t0 = float(x0 - 50);
        data.t1 = float(x1 - 50);
        data.border = QStringLiteral("border_0");
        // The middle vertex lies 40 px below the border, halfway along. For 200 to 300 the outline
        // is (200, 100), (250, 140), (300, 100).
        data.polygon = {{x0, topY}, {(x0 + x1) / 2, topY + 40}, {x1, topY}};
        auto* plaque = qobject_cast<ConstrainedSpline*>(m_canvas->loadConstrainedSpline(border(0), border(1), data));
        plaque->setName(QStringLiteral("plaque_%1").arg(number));
        m_canvas->deselectAll();
        return plaque;
    }

    int presses() const
    {
        return m_below->property("presses").toInt();
    }

    QColor pixel(QPoint pos)
    {
        // Where nothing was painted the alpha is 0, which the overlay and image tests use to tell
        // empty canvas from drawn content.
        return paintItem(m_canvas).pixelColor(pos);
    }

private slots:
    void initTestCase()
    {
        // The graphics API has to be chosen before the first Quick window is set up, hence here
        // and not in makeCanvas.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // The scene in makeCanvas names CanvasManager as a QML type, so registration has to come
        // before any scene is loaded.
        drawing::registerTypes();
    }

    void cleanup()
    {
        // Qt Test calls this after each test and after each data row, so every row of a table gets
        // a new canvas.
        m_window.reset();
        m_canvas = nullptr;
        m_below = nullptr;
    }

    // --- keyboard cursor -----------------------------------------------------------------------

    void arrowsMoveTheCursor_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QPoint>("cursor");
        const QSize wide(800, 600);
        // A tick moves the cursor by 0.002 of the canvas size, rounded to whole pixels: 800 gives
        // 1.6, so 2 px across, and 600 gives 1.2, so 1 px down.
        QTest::newRow("right: 1.6 px is 2") << wide << QList<int>{Qt::Key_Right} << 1 << QPoint(402, 300);
        QTest::newRow("down: 1.2 px is 1") << wide << QList<int>{Qt::Key_Down} << 1 << QPoint(400, 301);
        // Three ticks give 400 - 3 * 2 = 394 and 300 - 3 * 1 = 297; keys held together act in the
        // same tick.
        QTest::newRow("left and up") << wide << QList<int>{Qt::Key_Left, Qt::Key_Up} << 3 << QPoint(394, 297);
        QTest::newRow("left and right cancel")
            << wide << QList<int>{Qt::Key_Left, Qt::Key_Right, Qt::Key_Down} << 4 << QPoint(400, 304);
        // 500 ticks of 2 px would go 1000 px, far past the edge. The cursor stops at width - 1 =
        // 799, the last pixel inside.
        QTest::newRow("stops at the right edge") << wide << QList<int>{Qt::Key_Right} << 500 << QPoint(799, 300);
        QTest::newRow("stops at the left edge") << wide << QList<int>{Qt::Key_Left} << 500 << QPoint(0, 300);
        QTest::newRow("stops at the top") << wide << QList<int>{Qt::Key_Up} << 500 << QPoint(400, 0);
        QTest::newRow("stops at the bottom") << wide << QList<int>{Qt::Key_Down} << 1000 << QPoint(400, 599);
        // 0.002 of 200 px is 0.4, which rounds to 0, so the cursor stays at x = 100 while 5 ticks
        // take it from 300 down to 305.
        QTest::newRow("200 px wide: no step across")
            << QSize(200, 600) << QList<int>{Qt::Key_Right, Qt::Key_Down} << 5 << QPoint(100, 305);
    }

    void arrowsMoveTheCursor()
    {
        QFETCH(QSize, size);
        QFETCH(QList<int>, keys);
        QFETCH(int, ticks);
        QFETCH(QPoint, cursor);
        makeCanvas(size.width(), size.height());
        KeyClock clock(m_canvas);
        m_canvas->enableKeyboardCreation(true);
        // Turning keyboard creation on puts the cursor in the middle of the canvas, the start from
        // which the expected positions in the table are counted.
        QCOMPARE(m_canvas->keyboardCursor(), QPoint(size.width() / 2, size.height() / 2));
        for (int key : keys)
            m_window->keyPress(Qt::Key(key));
        // The clock runs only while an arrow key is down: it has started after the presses and has
        // stopped once all the keys are released.
        QVERIFY(clock.running());
        clock.tick(ticks);
        QCOMPARE(m_canvas->keyboardCursor(), cursor);
        for (int key : keys)
            m_window->keyRelease(Qt::Key(key));
        QVERIFY(!clock.running());
        // The cursor is a yellow cross.
        QVERIFY(paintedLike(pixel(cursor + QPoint(cursor.x() > 4 ? -4 : 4, 0)), "#FFFF00"));
    }

    void keyboardDrawsASpline()
    {
        makeCanvas();
        KeyClock clock(m_canvas);
        // The spline has to exist before keyboard creation is turned on, as the keys that follow
        // place points in it.
        auto* element = qobject_cast<ElementSpline*>(m_canvas->createSpline());
        QSignalSpy done(element, &GraphicalElement::creationCompleted);
        m_canvas->enableKeyboardCreation(true);
        QCOMPARE(m_canvas->keyboardMode(), int(CanvasManager::CreationMode));

        // 0.002 of 640 and of 480 px round to one pixel a tick.
        m_window->keyPress(Qt::Key_Right);
        // The cursor starts at (320, 240), so 10 ticks right bring it to (330, 240), where Space
        // places the first point.
        clock.tick(10);
        m_window->keyRelease(Qt::Key_Right);
        m_window->keyClick(Qt::Key_Space);
        m_window->keyPress(Qt::Key_Down);
        clock.tick(20);
        m_window->keyRelease(Qt::Key_Down);
        // The curve runs on to the cursor while points are placed.
        QCOMPARE(element->pointerPosition(), QPoint(330, 260));
        // This point lies halfway between the placed point and the cursor, so it is coloured only
        // if the unfinished stretch is drawn too.
        QVERIFY(paintedLike(pixel(QPoint(330, 250)), "#FF9999"));
        m_window->keyClick(Qt::Key_Return);

        // Return places the point under the cursor and completes the spline, so the second point
        // needs no Space of its own.
        QCOMPARE(element->polygon(), QPolygonF({{330, 240}, {330, 260}}));
        QCOMPARE(done.count(), 1);
        QCOMPARE(element->state(), GraphicalElement::NORMAL);
        m_canvas->enableKeyboardCreation(false);
        QCOMPARE(m_canvas->keyboardMode(), int(CanvasManager::NoKeyboardMode));
    }

    void escapeAbortsKeyboardCreation()
    {
        makeCanvas();
        m_canvas->createSpline();
        QSignalSpy aborted(m_canvas, &CanvasManager::abortCreation);
        m_canvas->enableKeyboardCreation(true);
        m_window->keyClick(Qt::Key_Escape);
        // Escape leaves the mode and emits the signal, but the unfinished spline stays in the
        // canvas and stays selected until the receiver removes it.
        QCOMPARE(aborted.count(), 1);
        QCOMPARE(m_canvas->keyboardMode(), int(CanvasManager::NoKeyboardMode));
        // The view removes the element it had started, on that signal.
        m_canvas->removeElement(m_canvas->selectedElement());
        QCOMPARE(m_canvas->numElements(), 0);
        // No check follows this key: the test shows that Space does no harm once the mode has
        // ended and the canvas is empty.
        m_window->keyClick(Qt::Key_Space);
    }

    void keysOutsideTheModesTurnKeyboardControlOn()
    {
        makeCanvas();
        addBorders();
        QSignalSpy control(m_canvas, &CanvasManager::keyboardControlEnabledChanged);
        m_window->keyClick(Qt::Key_A);
        m_window->keyClick(Qt::Key_A);
        QVERIFY(m_canvas->keyboardControlEnabled());
        // The second key changes nothing, yet the signal comes again: it is emitted for each such
        // key, not only when the value changes.
        QCOMPARE(control.count(), 2);

        // A press in a keyboard mode leaves it and hands control back to the mouse.
        m_canvas->onFocusReceived(true);
        QCOMPARE(m_canvas->keyboardMode(), int(CanvasManager::SelectionMode));
        // (300, 200) is 100 px from either border, so the press hits no element and the selection
        // made on receiving focus is dropped.
        m_window->click(QPoint(300, 200));
        QCOMPARE(m_canvas->keyboardMode(), int(CanvasManager::NoKeyboardMode));
        QVERIFY(!m_canvas->keyboardControlEnabled());
        QCOMPARE(m_canvas->selectedElement(), nullptr);
    }

    // --- keyboard selection and editing --------------------------------------------------------

    void tabWalksTheElementsAndLeavesAtTheEnds()
    {
        makeCanvas();
        addBorders();
        auto* overlay = new CornerOverlay;
        overlay->setName(QStringLiteral("results"));
        // The canvas becomes the parent of an added element, so the test does not delete the
        // overlay. The list order, and with it the Tab order, is border_0, border_1, overlay,
        // plaque.
        m_canvas->addElement(overlay);
        ConstrainedSpline* plaque = loadPlaque(0, 200, 300);
        QSignalSpy leaving(m_canvas, &CanvasManager::tabNavigation);

        // Receiving focus with true enters selection mode and takes the first element at once,
        // before any key is pressed.
        m_canvas->onFocusReceived(true);
        QCOMPARE(m_canvas->selectedElement(), border(0));
        QCOMPARE(border(0)->state(), GraphicalElement::SELECTED);
        QVERIFY(border(0)->highlighted());
        m_window->keyClick(Qt::Key_Tab);
        QCOMPARE(m_canvas->selectedElement(), border(1));
        QCOMPARE(border(0)->state(), GraphicalElement::NORMAL);
        // The results overlay is no stop.
        m_window->keyClick(Qt::Key_Tab);
        QCOMPARE(m_canvas->selectedElement(), plaque);
        QCOMPARE(leaving.count(), 0);

        m_window->keyClick(Qt::Key_Tab);
        // Tab on the last element asks the surroundings to move the focus on, with true for
        // forwards and false for backwards. The canvas itself keeps its mode and its selection
        // until it is told that the focus has gone.
        QCOMPARE(leaving.count(), 1);
        QCOMPARE(leaving.last().first().toBool(), true);
        QCOMPARE(m_canvas->keyboardMode(), int(CanvasManager::SelectionMode));
        QCOMPARE(m_canvas->selectedElement(), plaque);

        // Nothing is highlighted any more: the next key starts from the first element.
        m_window->keyClick(Qt::Key_Backtab);
        // Even Backtab goes to the first element here, not to the one before the plaque, because
        // the highlight had been given up.
        QCOMPARE(m_canvas->selectedElement(), border(0));
        m_window->keyClick(Qt::Key_Backtab);
        QCOMPARE(leaving.count(), 2);
        QCOMPARE(leaving.last().first().toBool(), false);

        // Losing the focus is what ends the mode and clears the selection; the navigation signals
        // alone did neither.
        m_canvas->onFocusReceived(false);
        QCOMPARE(m_canvas->keyboardMode(), int(CanvasManager::NoKeyboardMode));
        QCOMPARE(m_canvas->selectedElement(), nullptr);
    }

    void keyboardMovesAPoint()
    {
        makeCanvas();
        KeyClock clock(m_canvas);
        ElementSpline* line = spline("border_0", {{100, 200}, {300, 200}, {500, 200}});
        QSignalSpy done(line, &ElementSpline::editingDone);
        m_canvas->onFocusReceived(true);
        // Space on a selected spline switches to editing, with its first point as the candidate
        // and the cursor placed on that point.
        m_window->keyClick(Qt::Key_Space);
        QCOMPARE(m_canvas->keyboardMode(), int(CanvasManager::EditingMode));
        QCOMPARE(m_canvas->keyboardCursor(), QPoint(100, 200));
        QCOMPARE(line->candidatePoint(), 0);

        // Points are chosen cyclically.
        const QList<QPair<Qt::Key, QPoint>> walk = {{Qt::Key_Tab, {300, 200}},     {Qt::Key_Tab, {500, 200}},
                                                    {Qt::Key_Tab, {100, 200}},     {Qt::Key_Backtab, {500, 200}},
                                                    {Qt::Key_Backtab, {300, 200}}};
        for (const auto& [key, cursor] : walk) {
            m_window->keyClick(key);
            QCOMPARE(m_canvas->keyboardCursor(), cursor);
        }
        QCOMPARE(line->candidatePoint(), 1);

        m_window->keyPress(Qt::Key_Down);
        // The press alone starts the edit, before any tick has moved the point.
        QCOMPARE(line->state(), GraphicalElement::EDITING);
        QVERIFY(m_canvas->inEditing());
        clock.tick(10);
        m_window->keyRelease(Qt::Key_Down);
        // 0.002 of 480 px rounds to 1 px a tick, so 10 ticks take y from 200 to 210.
        QCOMPARE(line->polygon()[1], QPointF(300, 210));
        // One held key is one edit: editingDone comes once on release and not for each tick. The
        // point stays the candidate, so another arrow key could go on moving it.
        QCOMPARE(done.count(), 1);
        QCOMPARE(line->state(), GraphicalElement::SELECTED);
        QCOMPARE(m_canvas->selectedElement(), line);
        QCOMPARE(m_canvas->keyboardCursor(), QPoint(300, 210));
        QCOMPARE(line->candidatePoint(), 1);

        m_window->keyClick(Qt::Key_Escape);
        // Escape goes back one level, to choosing elements, and resets both the cursor and the
        // candidate point.
        QCOMPARE(m_canvas->keyboardMode(), int(CanvasManager::SelectionMode));
        QCOMPARE(m_canvas->keyboardCursor(), QPoint(0, 0));
        QCOMPARE(line->candidatePoint(), -1);
    }

    void deletionModeWalksThePlaques()
    {
        makeCanvas();
        addBorders();
        const QList<ConstrainedSpline*> plaques = {loadPlaque(0, 100, 200), loadPlaque(1, 250, 350),
                                                   loadPlaque(2, 400, 500)};
        QSignalSpy deleting(m_canvas, &CanvasManager::deletePlaque);
        m_canvas->enablePlaqueKeyboardDeletion();
        // Entering the mode selects the first plaque directly. The borders come before it in the
        // element list but are no stops here.
        QCOMPARE(m_canvas->selectedElement(), plaques[0]);

        // Starts at plaque 0 and crosses both ends in both directions: Backtab from 0 gives 2, and
        // Tab from 2 gives 0. Unlike selection mode, this walk is cyclic and does not leave the
        // canvas.
        const QList<QPair<Qt::Key, int>> walk = {{Qt::Key_Backtab, 2}, {Qt::Key_Tab, 0},  {Qt::Key_Tab, 1},
                                                 {Qt::Key_Tab, 2},     {Qt::Key_Tab, 0},  {Qt::Key_Backtab, 2},
                                                 {Qt::Key_Backtab, 1}, {Qt::Key_Backtab, 0}, {Qt::Key_Backtab, 2}};
        for (const auto& [key, index] : walk) {
            m_window->keyClick(key);
            QCOMPARE(m_canvas->selectedElement(), plaques[index]);
            // Exactly one plaque may be selected after each step, so the states of the other two
            // are checked as well.
            for (int k = 0; k < 3; ++k)
                QCOMPARE(plaques[k]->state(), k == index ? GraphicalElement::SELECTED : GraphicalElement::NORMAL);
        }

        // Space confirms: the view deletes the selected plaque.
        m_window->keyClick(Qt::Key_Space);
        QCOMPARE(deleting.count(), 1);
        QCOMPARE(m_canvas->keyboardMode(), int(CanvasManager::NoKeyboardMode));
        // The selection has to survive the end of the mode, since it tells the receiver which
        // plaque was meant. The canvas only signals; the removal is a separate call.
        QCOMPARE(m_canvas->selectedElement(), plaques[2]);
        m_canvas->removeElement(plaques[2]);
        QCOMPARE(m_canvas->getPlaques().size(), size_t(2));

        // Escape leaves without a choice, and the walk starts again from the first.
        m_canvas->enablePlaqueKeyboardDeletion();
        QCOMPARE(m_canvas->selectedElement(), plaques[0]);
        m_window->keyClick(Qt::Key_Escape);
        // Escape emits deletePlaque as well. What differs from Space is the selection, which is
        // empty now, so a receiver has to look at selectedElement before it deletes anything.
        QCOMPARE(deleting.count(), 2);
        QCOMPARE(m_canvas->selectedElement(), nullptr);
        QCOMPARE(plaques[0]->state(), GraphicalElement::NORMAL);
    }

    void deletionModeWithoutPlaquesIgnoresKeys()
    {
        makeCanvas();
        // The borders are there to show that other elements are not offered for deletion when
        // there is no plaque.
        addBorders();
        QSignalSpy deleting(m_canvas, &CanvasManager::deletePlaque);
        m_canvas->enablePlaqueKeyboardDeletion();
        QCOMPARE(m_canvas->selectedElement(), nullptr);
        m_window->keyClick(Qt::Key_Tab);
        m_window->keyClick(Qt::Key_Space);
        // With nothing selected Space does not even emit the signal, unlike Escape in the test
        // above.
        QCOMPARE(deleting.count(), 0);
        QCOMPARE(m_canvas->selectedElement(), nullptr);
    }

    // --- pointer -------------------------------------------------------------------------------

    void pressesChooseWhatTheyHit()
    {
        makeCanvas();
        addBorders();
        ConstrainedSpline* plaque = loadPlaque(0, 200, 300);
        QSignalSpy selection(m_canvas, &CanvasManager::selectedElementChanged);

        // On a line: selected, and the press stays with the canvas.
        m_window->hover(QPoint(400, 101));
        m_window->click(QPoint(400, 101));
        QCOMPARE(m_canvas->selectedElement(), border(0));
        QCOMPARE(border(0)->state(), GraphicalElement::SELECTED);
        QCOMPARE(presses(), 0);

        // Inside a plaque's outline, away from its line: the plaque.
        m_window->hover(QPoint(250, 115));
        // The outline's lowest vertex is at y = 140, so y = 115 at the plaque's middle lies well
        // inside it.
        m_window->click(QPoint(250, 115));
        QCOMPARE(m_canvas->selectedElement(), plaque);
        QCOMPARE(border(0)->state(), GraphicalElement::NORMAL);

        // Away from everything: nothing, and the press goes on to the items below.
        m_window->hover(QPoint(400, 200));
        m_window->click(QPoint(400, 200));
        QCOMPARE(m_canvas->selectedElement(), nullptr);
        QCOMPARE(plaque->state(), GraphicalElement::NORMAL);
        // The count was 0 after the press on the line, so the press inside the plaque went through
        // as well as the last one: selecting by the outline does not keep the press.
        QCOMPARE(presses(), 2);
        // One signal for each change: to the border, to the plaque and to nothing.
        QCOMPARE(selection.count(), 3);
    }

    void contourInCreationTakesEveryPress()
    {
        makeCanvas();
        addBorders();
        auto* plaque = qobject_cast<ConstrainedSpline*>(m_canvas->addConstrainedSpline(border(0), border(1)));
        plaque->setCanvas(m_canvas);
        // Over a border: nothing is highlighted while the contour is being drawn.
        m_window->hover(QPoint(400, 100));
        // The second hover comes with the pointer already inside the canvas, so a move is tested
        // as well as the entry.
        m_window->hover(QPoint(401, 100));
        QVERIFY(!border(0)->highlighted());
        m_window->click(QPoint(401, 100));
        QCOMPARE(m_canvas->selectedElement(), plaque);
        QCOMPARE(border(0)->state(), GraphicalElement::NORMAL);
        // The press became the contour's first vertex, although it hit the border exactly. Neither
        // the border nor the MouseArea below reacted to it.
        QCOMPARE(plaque->polygon(), QPolygonF({{401, topY}}));
        QCOMPARE(presses(), 0);
    }

    void resultsAreHiddenWhileTheDrawingChanges()
    {
        makeCanvas();
        auto* overlay = new CornerOverlay;
        overlay->setName(QStringLiteral("results"));
        m_canvas->addElement(overlay);
        // The overlay is visible to begin with, so the empty pixel further down can only come from
        // hiding it.
        QCOMPARE(pixel(QPoint(10, 10)), QColor(Qt::magenta));
        auto* element = m_canvas->createSpline();
        // Creating the spline is enough to hide the overlay, before a single point is placed.
        QCOMPARE(pixel(QPoint(10, 10)).alpha(), 0);
        m_window->hover(QPoint(100, 300));
        m_window->click(QPoint(100, 300));
        m_window->hover(QPoint(300, 300));
        // The left press placed a point; the right press ends the spline, and with the drawing
        // settled the overlay is painted again.
        m_window->click(QPoint(300, 300), Qt::RightButton);
        QCOMPARE(element->state(), GraphicalElement::NORMAL);
        QCOMPARE(pixel(QPoint(10, 10)), QColor(Qt::magenta));
    }

    void readOnlyCanvasSelectsButEditsNothing()
    {
        makeCanvas();
        addBorders();
        m_canvas->setEditable(false);
        m_window->hover(QPoint(400, 100));
        m_window->hover(QPoint(401, 100));
        // Highlighting and keyboard control belong to editing and are off here, while selecting by
        // a press still works.
        QVERIFY(!border(0)->highlighted());
        m_window->keyClick(Qt::Key_A);
        QVERIFY(!m_canvas->keyboardControlEnabled());
        m_window->click(QPoint(401, 100));
        QCOMPARE(m_canvas->selectedElement(), border(0));
        // In the editable canvas a press on the line is kept; here the same press selects the
        // border and also reaches the item below.
        QCOMPARE(presses(), 1);
    }

    void imageLiesOverTheDrawing()
    {
        makeCanvas();
        QSignalSpy changed(m_canvas, &CanvasManager::imageChanged);
        QImage image(20, 20, QImage::Format_ARGB32);
        image.fill(Qt::red);
        m_canvas->setImage(image);
        m_canvas->setImage(image);
        // Setting an equal image signals again, as the canvas does not compare it with the one it
        // has.
        QCOMPARE(changed.count(), 2);
        const QColor seen = pixel(QPoint(5, 5));
        QCOMPARE(seen.red(), 255);
        // The image is opaque, but the canvas draws it at 40% opacity: 0.4 * 255 = 102. One step
        // either way is allowed for rounding.
        QVERIFY(qAbs(seen.alpha() - 102) <= 1);
        // (30, 30) is beyond the 20 by 20 image, so this shows that the image is drawn at its own
        // size and not stretched over the canvas.
        QCOMPARE(pixel(QPoint(30, 30)).alpha(), 0);
    }

    // --- the element list ----------------------------------------------------------------------

    void elementCountIsSignalledOnEveryChange()
    {
        makeCanvas();
        QSignalSpy count(m_canvas, &CanvasManager::numElementsChanged);
        ElementSpline* first = spline("first", {{10, 10}, {20, 20}});
        spline("second", {{30, 30}, {40, 40}});
        auto* third = new ElementSpline;
        m_canvas->addElement(third);
        QCOMPARE(third->parent(), m_canvas);
        // Both ways of adding count alike: two splines made by the canvas and one made outside and
        // handed over.
        QCOMPARE(count.count(), 3);
        QCOMPARE(m_canvas->numElements(), 3);

        QPointer<GraphicalElement> gone = first;
        // Adding elements may have set the flag already, so it is cleared to show that the removal
        // sets it.
        m_canvas->setModified(false);
        m_canvas->removeElement(first);
        QCOMPARE(count.count(), 4);
        QVERIFY(m_canvas->modified());
        // A removed element is deleted through a posted event. No event loop runs between these
        // lines, so the event is delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(gone.isNull());

        m_canvas->removeElementByName(QStringLiteral("nobody"));
        QCOMPARE(count.count(), 4);
        QVERIFY(m_canvas->renameElementByName(QStringLiteral("second"), QStringLiteral("border_1")));
        // The first rename took the name away, so the same lookup fails now and returns false.
        QVERIFY(!m_canvas->renameElementByName(QStringLiteral("second"), QStringLiteral("x")));
        m_canvas->removeElementByName(QStringLiteral("border_1"));
        QCOMPARE(count.count(), 5);
        QCOMPARE(m_canvas->numElements(), 1);

        // An element deleted elsewhere leaves the list.
        delete third;
        // The canvas notices the deletion by itself; otherwise its list would keep a dangling
        // pointer.
        QCOMPARE(count.count(), 6);
        QCOMPARE(m_canvas->numElements(), 0);

        spline("again", {{10, 10}, {20, 20}});
        m_canvas->clear();
        // One signal for the added spline and one for clear bring the count from 6 to 8.
        QCOMPARE(count.count(), 8);
        QCOMPARE(m_canvas->numElements(), 0);
    }

    // The views walk the elements as an array and call their own operations.
    void qmlSeesTheElementsAsAnArray()
    {
        makeCanvas();
        addBorders();
        // The script reads length, an index, the name and setPolygon. The list holds base class
        // pointers, so finding setPolygon as a function shows that QML sees the actual type of
        // each element.
        QQuickItem* script = m_window->create(R"(
            Item {
                function names(canvas) {
                    var list = canvas.elements()
                    var result = []
                    for (var k = 0; k < list.length; ++k)
                        result.push(list[k].name + ":" + typeof list[k].setPolygon)
                    return result.join(",")
                }
            })");
        QVERIFY(script);
        QVariant names;
        // QML functions take and return untyped values, so both the argument and the result have
        // to be passed as QVariant.
        QVERIFY(QMetaObject::invokeMethod(script, "names", Q_RETURN_ARG(QVariant, names),
                                          Q_ARG(QVariant, QVariant::fromValue(m_canvas))));
        QCOMPARE(names.toString(), QStringLiteral("border_0:function,border_1:function"));
    }

    void removingAStrangerChangesNothing()
    {
        makeCanvas();
        ElementSpline* line = spline("line", {{10, 10}, {20, 20}});
        // Selection and flag are set up before the spies exist, so any signal they count comes
        // from the calls under test.
        m_canvas->setSelectedElement(line);
        m_canvas->setModified(false);
        QSignalSpy count(m_canvas, &CanvasManager::numElementsChanged);
        QSignalSpy selection(m_canvas, &CanvasManager::selectedElementChanged);

        // The stranger lives on the stack. If the canvas scheduled it for deletion, delivering the
        // deferred deletes below would destroy an object that was never on the heap.
        ElementSpline stranger;
        m_canvas->removeElement(&stranger);
        m_canvas->removeElement(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_canvas->numElements(), 1);
        QCOMPARE(m_canvas->selectedElement(), line);
        QVERIFY(!m_canvas->modified());
        QCOMPARE(count.count(), 0);
        QCOMPARE(selection.count(), 0);

        // The selected element removed, the selection lets go of it.
        m_canvas->removeElement(line);
        QCOMPARE(m_canvas->selectedElement(), nullptr);
        QCOMPARE(selection.count(), 1);
        // Focus and Space on an empty canvas must not reach for the removed element, and an index
        // with no element behind it gives an invalid QVariant.
        m_canvas->onFocusReceived(true);
        m_window->keyClick(Qt::Key_Space);
        QCOMPARE(m_canvas->getGraphicalElement(0), QVariant());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its generated moc
// code has to be included here, after the class.
OVT_TEST_MAIN(TestCanvasManager)
#include "tst_canvasmanager.moc"
