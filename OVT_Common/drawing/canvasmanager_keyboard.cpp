/*
 * Drives the canvas from the keyboard by turning keys into pointer events for the selected
 * element. keyPressEvent hands each key to the handler of the current mode, and held arrow keys
 * gather in m_pressedKeys while a timer moves the cursor. In creation each step is sent as a
 * hover, in editing as a drag that begins with the arrow press and ends when the last key is
 * released. Selection mode walks through the elements, and Space there leads on to editing their
 * points.
 */
#include "drawing/canvasmanager.h"

#include "drawing/constrainedspline.h"
#include "drawing/elementspline.h"

#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Together with cursorStep this sets the speed: 0.002 of the size every 20 ms crosses the item in
// 500 ticks, about 10 seconds.
constexpr int keyTickMs = 20;
// Fraction of the item's size the cursor moves per tick.
constexpr double cursorStep = 0.002;

bool isArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

int clampToSize(int value, double size)
{
    // The size is cut to whole pixels and the last valid position is one less: 100.7 allows 0 to
    // 99. Negative values and items of one pixel or less give 0.
    const int extent = int(size);
    if (value <= 0 || extent <= 1)
        return 0;
    return std::min(value, extent - 1);
}

} // namespace

// --- synthetic events ------------------------------------------------------------------------------

void CanvasManager::sendHover(const QPoint& pos)
{
    // The handler is called directly and not through Qt's event delivery, so no other element sees
    // the event.
    if (!m_selected)
        return;
    QHoverEvent event(QEvent::HoverMove, pos, mapToGlobal(pos), pos);
    m_selected->hoverMoveEvent(&event);
}

void CanvasManager::sendMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    if (!m_selected)
        return;
    // The cursor is kept in canvas coordinates; scene and global positions are derived from it.
    const QPointF local = m_keyboardCursor;
    QMouseEvent event(type, local, mapToScene(local), mapToGlobal(local), button, buttons, Qt::NoModifier);
    if (type == QEvent::MouseButtonPress)
        m_selected->mousePressEvent(&event);
    else if (type == QEvent::MouseMove)
        m_selected->mouseMoveEvent(&event);
    else
        m_selected->mouseReleaseEvent(&event);
}

void CanvasManager::sendMouseClick(Qt::MouseButton button)
{
    if (!m_editable || !m_selected)
        return;
    // Sends the press alone. During editing the matching release comes from keyReleaseEvent, once
    // the arrow keys are up.
    sendMouse(QEvent::MouseButtonPress, button, button);
    update();
}

void CanvasManager::moveKbdCursorAndNotify()
{
    const double sx = cursorStep * width();
    const double sy = cursorStep * height();
    double dx = 0;
    double dy = 0;
    // Opposite keys cancel out and two neighbouring ones give a diagonal. On an item of 1000 by
    // 500, Left and Down together move the cursor by (-2, +1).
    if (m_pressedKeys.contains(Qt::Key_Left))
        dx -= sx;
    if (m_pressedKeys.contains(Qt::Key_Right))
        dx += sx;
    if (m_pressedKeys.contains(Qt::Key_Up))
        dy -= sy;
    if (m_pressedKeys.contains(Qt::Key_Down))
        dy += sy;
    if (dx == 0 && dy == 0)
        return;
    m_keyboardCursor += QPoint(int(std::round(dx)), int(std::round(dy)));
    m_keyboardCursor = QPoint(clampToSize(m_keyboardCursor.x(), width()), clampToSize(m_keyboardCursor.y(), height()));

    if (m_editable && m_selected) {
        // In editing the move claims a held left button, so the element takes it as part of the
        // drag; in creation it is a plain hover. Other modes send nothing.
        if (m_keyboardMode == CreationMode)
            sendHover(m_keyboardCursor);
        else if (m_keyboardMode == EditingMode)
            sendMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    }
    update();
}

// --- modes -----------------------------------------------------------------------------------------

void CanvasManager::enableKeyboardCreation(bool enabled)
{
    if (!enabled) {
        m_keyboardMode = NoKeyboardMode;
        update();
        return;
    }
    // A repeated call must not throw the cursor back to the centre in the middle of a drawing.
    if (m_keyboardMode == CreationMode)
        return;
    m_keyboardMode = CreationMode;
    // Key events reach only the item with active focus.
    forceActiveFocus();
    m_keyboardCursor = QPoint(int(width() / 2), int(height() / 2));
    update();
}

void CanvasManager::enablePlaqueKeyboardDeletion()
{
    m_keyboardMode = DeletionMode;
    forceActiveFocus();
    selectPlaqueByIndex(m_plaqueIndex);
}

void CanvasManager::onFocusReceived(bool focus)
{
    // Creation and deletion take the focus themselves, so a focus change must not disturb them,
    // nor an element still being created.
    if (m_keyboardMode == CreationMode || m_keyboardMode == DeletionMode || !m_editable
        || (m_selected && m_selected->state() == GraphicalElement::CREATION))
        return;
    if (!focus) {
        exitKeyboardNavigation();
        return;
    }
    // Clearing the highlights makes selectNextElement start at the first candidate, since it
    // counts on from the highlighted one.
    resetElements(true);
    setSelectedElement(nullptr);
    selectNextElement(+1);
}

void CanvasManager::exitKeyboardNavigation()
{
    m_keyboardCursor = QPoint(0, 0);
    // Sent while the selection still exists, as sendHover does nothing without one.
    if (m_keyboardMode == EditingMode)
        sendHover(m_keyboardCursor);
    // Creation is spared because the reset would push the unfinished element out of its CREATION
    // state.
    if (m_keyboardMode != CreationMode)
        resetElements(true);
    m_keyboardMode = NoKeyboardMode;
    setSelectedElement(nullptr);
    update();
}

void CanvasManager::selectNextElement(int delta)
{
    std::vector<GraphicalElement*> candidates;
    for (GraphicalElement* element : m_elements) {
        // Elements of type 2 and those in creation are left out of the keyboard order.
        if (element && element->elementType() != 2 && element->state() != GraphicalElement::CREATION)
            candidates.push_back(element);
    }
    if (candidates.empty()) {
        setSelectedElement(nullptr);
        return;
    }
    const auto highlighted = std::find_if(candidates.begin(), candidates.end(),
                                          [](const GraphicalElement* element) { return element->highlighted(); });
    // Without a highlight the walk begins at 0, whatever delta is. With three candidates and the
    // last highlighted, +1 gives 3, which is past the end.
    const int target = highlighted == candidates.end() ? 0 : int(highlighted - candidates.begin()) + delta;
    for (GraphicalElement* element : candidates) {
        element->setHighlighted(false);
        element->setState(GraphicalElement::NORMAL);
    }
    if (target >= 0 && size_t(target) < candidates.size()) {
        GraphicalElement* element = candidates[size_t(target)];
        element->setHighlighted(true);
        element->setState(GraphicalElement::SELECTED);
        setSelectedElement(element);
        m_keyboardMode = SelectionMode;
        update();
        return;
    }
    update();
    // Past either end no candidate is picked and the focus may move on: true means forward past
    // the last, false backward before the first.
    emit tabNavigation(target >= 0);
}

void CanvasManager::selectNextPoint()
{
    auto* spline = qobject_cast<ElementSpline*>(m_selected.data());
    if (!spline || spline->polygon().isEmpty())
        return;
    const QPolygonF points = spline->polygon();
    const int n = int(points.size());
    // m_pointIndex grows and shrinks without bound, and C++ keeps the sign in %, hence the second
    // step: -1 with 5 points gives (-1 + 5) % 5 = 4.
    const int index = ((m_pointIndex % n) + n) % n;
    spline->setCandidatePoint(index);
    // In editing the cursor jumps onto the point, so that the next arrow press grabs it; in other
    // modes it is parked at the origin.
    m_keyboardCursor =
        m_keyboardMode == EditingMode ? GraphicalElement::roundedPosition(points[index]) : QPoint(0, 0);
    sendHover(m_keyboardCursor);
    update();
}

// --- keys ------------------------------------------------------------------------------------------

void CanvasManager::holdArrow(int key)
{
    // A set, so the auto-repeat of a held key adds nothing, and a running timer is not restarted,
    // which would delay its next tick.
    m_pressedKeys.insert(key);
    if (!m_keyTimer->isActive())
        m_keyTimer->start(keyTickMs);
}

void CanvasManager::keyPressEvent(QKeyEvent* event)
{
    if (!m_editable) {
        event->ignore();
        return;
    }
    event->accept();
    switch (m_keyboardMode) {
    case NoKeyboardMode:
        // The first key outside any mode only announces keyboard control; it does not choose a
        // mode.
        setKeyboardControlEnabled(true);
        break;
    case CreationMode:
        handleCreationKeys(event);
        break;
    case DeletionMode:
        handleDeletionKeys(event);
        break;
    case SelectionMode:
        handleSelectionKeys(event);
        break;
    case EditingMode:
        handleEditingKeys(event);
        break;
    }
    // Read after the mode handler, so the key also goes to an element which that handler has just
    // selected.
    if (m_selected)
        m_selected->keyPressEvent(event);
    update();
}

void CanvasManager::handleCreationKeys(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        sendMouseClick(Qt::LeftButton);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sendMouseClick(Qt::RightButton);
        break;
    case Qt::Key_Escape:
        m_keyboardMode = NoKeyboardMode;
        emit abortCreation();
        break;
    default:
        if (isArrowKey(event->key()))
            holdArrow(event->key());
        break;
    }
}

void CanvasManager::handleDeletionKeys(QKeyEvent* event)
{
    const std::vector<ConstrainedSpline*> plaques = getPlaques();
    if (plaques.empty())
        return;
    const int count = int(plaques.size());
    switch (event->key()) {
    case Qt::Key_Space:
        // Mode and index are reset before the signal, so a receiver may start a new mode without
        // having it overwritten here.
        m_keyboardMode = NoKeyboardMode;
        m_plaqueIndex = 0;
        emit deletePlaque();
        update();
        break;
    case Qt::Key_Escape:
        // The index is tested because the number of plaques may have changed since it was stored.
        if (m_plaqueIndex >= 0 && m_plaqueIndex < count)
            plaques[size_t(m_plaqueIndex)]->setState(GraphicalElement::NORMAL);
        // The selection is dropped before the signal, so a receiver finds no selected element,
        // unlike after Space, where the selection stays.
        setSelectedElement(nullptr);
        m_keyboardMode = NoKeyboardMode;
        m_plaqueIndex = 0;
        emit deletePlaque();
        update();
        break;
    case Qt::Key_Tab:
        m_plaqueIndex = ((m_plaqueIndex + 1) % count + count) % count;
        selectPlaqueByIndex(m_plaqueIndex);
        break;
    case Qt::Key_Backtab:
        // Adding count before the second % keeps the index from going negative: with 3 plaques,
        // going back from 0 gives 2.
        m_plaqueIndex = ((m_plaqueIndex - 1) % count + count) % count;
        selectPlaqueByIndex(m_plaqueIndex);
        break;
    default:
        break;
    }
}

void CanvasManager::handleSelectionKeys(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // The mode must be set first, because selectNextPoint places the cursor on the point only
        // in editing.
        m_keyboardMode = EditingMode;
        m_pointIndex = 0;
        selectNextPoint();
        break;
    case Qt::Key_Tab:
        selectNextElement(+1);
        break;
    case Qt::Key_Backtab:
        selectNextElement(-1);
        break;
    default:
        break;
    }
}

void CanvasManager::handleEditingKeys(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // With the mode already back at selection, selectNextPoint parks the cursor at the origin
        // instead of on the point.
        m_keyboardMode = SelectionMode;
        selectNextPoint();
        break;
    case Qt::Key_Tab:
        ++m_pointIndex;
        selectNextPoint();
        break;
    case Qt::Key_Backtab:
        --m_pointIndex;
        selectNextPoint();
        break;
    default:
        if (isArrowKey(event->key())) {
            // Starts dragging the point the cursor is on.
            sendMouseClick(Qt::LeftButton);
            holdArrow(event->key());
        }
        break;
    }
}

void CanvasManager::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    // A held key repeats as release and press pairs; taking those releases as real would end the
    // drag while the key is still down.
    if (event->isAutoRepeat())
        return;
    m_pressedKeys.remove(event->key());
    // As long as another key is held, the timer and the drag go on.
    if (!m_pressedKeys.isEmpty())
        return;
    m_keyTimer->stop();
    if (isArrowKey(event->key()) && m_keyboardMode == EditingMode) {
        // A guarded copy: it turns null if handling the release destroys the element, and the test
        // below then skips it.
        const QPointer<GraphicalElement> selected = m_selected;
        sendMouse(QEvent::MouseButtonRelease, Qt::NoButton, Qt::NoButton);
        // A handler of the end of the drag may have moved the selection; it stays on the edited element.
        if (m_selected != selected && selected && find(selected) != m_elements.end())
            setSelectedElement(selected);
        // Puts the cursor back on the current point, wherever the drag has left that point, ready
        // for the next arrow press.
        selectNextPoint();
    }
}
