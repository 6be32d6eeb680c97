// Editing of a region by the pointer and by the keyboard, which drives the same handlers through
// synthetic mouse events at its keyboard cursor.

#include "drawing/abstractroi.h"

#include "drawing/roicursors.h"
#include "drawing/roihitareas.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Interval in milliseconds that keyPressEvent gives the key timer while an arrow is held.
constexpr int keyTickMs = 20;
// Step of the keyboard cursor as a fraction of the item's width or height per handleArrowKey()
// call: an item 1000 wide and 500 high gives steps of 3 and 1.5.
constexpr double keyStep = 0.003;

bool isArrowKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

bool isCornerAction(int action)
{
    // Relies on the four corner values following one another in Action (4 to 7); a value inserted
    // between them would count as a corner.
    return action >= AbstractROI::ResizeTopLeft && action <= AbstractROI::ResizeBottomRight;
}

// Pointer angle about the centre, as the rotation by the pointer measures it: atan(dx / dy).
double pointerAngle(const QPoint& p, const QPointF& c)
{
    // Since atan sees only the quotient, opposite directions from the centre give the same angle
    // and the result stays within -90 to 90. A pointer level with the centre gives plus or minus
    // 90 through an infinite quotient, and one exactly on it gives 0/0, a NaN the caller has to
    // catch.
    return qRadiansToDegrees(std::atan((p.x() - c.x()) / (p.y() - c.y())));
}

// The change of one side by a drag of k from s0, kept within lo ... hi; writes the new side.
double limitedChange(double s0, double k, double lo, double hi, double& side)
{
    // The returned change is what the side really gains or loses, so callers can shift the centre
    // by half of it. From 100 with k = -80 and a minimum of 40, side becomes 40 and the result is
    // -60, not -80.
    const double raised = std::max(lo, s0 + k);
    side = std::min(hi, raised);
    if (raised > hi)
        return hi - s0;
    if (s0 + k < lo)
        return lo - s0;
    return k;
}

// A drag component limited in magnitude to `limit`, keeping its sign.
double limitedMagnitude(double value, double limit)
{
    return std::abs(value) > limit ? std::copysign(limit, value) : value;
}

QPointF turnedUnit(double rotation, double x, double y)
{
    // Gives the direction in which an edge of the turned region faces, in item coordinates with y
    // pointing down: at a rotation of 90, (1, 0) becomes (0, 1).
    const QPointF u = QTransform().rotate(rotation).map(QPointF(x, y));
    return QPointF(float(u.x()), float(u.y()));
}

} // namespace

QPoint AbstractROI::roundedPosition(const QPointF& position)
{
    return QPoint(int(std::round(position.x())), int(std::round(position.y())));
}

// --- hover -------------------------------------------------------------------------------------------

void AbstractROI::hoverMoveEvent(QHoverEvent* event)
{
    funcOnHover(roundedPosition(event->position()));
}

// Picks the cursor in the same order in which mousePressEvent picks the action (edges, corners,
// rotation band, inside), so that the cursor foretells what a press would do. Change both
// together.
bool AbstractROI::funcOnHover(QPoint pos)
{
    m_lastPos = pos;
    switch (m_state) {
    case ROI_State::NORMAL: {
        const RoiHitAreas areas = hitAreas();
        // This tests the turned rectangle, while the Move cursor below asks the virtual
        // isPointInside(). A derived shape that fills less than its rectangle can therefore be
        // hovered in a corner and still show the arrow.
        const bool inside = getCurrentTransform().map(QPolygonF(getRoiRect())).containsPoint(pos, Qt::WindingFill);
        m_rotationHover = areas.inRotationBand(pos);
        const auto in = [&](RoiHitAreas::Area area) { return areas.contains(area, pos); };
        bool onHandle = true;
        if (in(RoiHitAreas::Top) || in(RoiHitAreas::Bottom))
            setCursor(RoiCursors::cursor(RoiCursors::ResizeVertical));
        else if (in(RoiHitAreas::Left) || in(RoiHitAreas::Right))
            setCursor(RoiCursors::cursor(RoiCursors::ResizeHorizontal));
        else if (in(RoiHitAreas::TopLeft) || in(RoiHitAreas::BottomRight))
            setCursor(RoiCursors::cursor(RoiCursors::ResizeFalling));
        else if (in(RoiHitAreas::TopRight) || in(RoiHitAreas::BottomLeft))
            setCursor(RoiCursors::cursor(RoiCursors::ResizeRising));
        else {
            onHandle = false;
            if (m_rotationEnabled && m_rotationHover)
                setCursor(RoiCursors::cursor(RoiCursors::Rotate));
            else if (isPointInside(pos))
                setCursor(RoiCursors::cursor(RoiCursors::Move));
            else
                setCursor(Qt::ArrowCursor);
        }
        // With keyboard control on, the region counts as hovered wherever the pointer is.
        setHovered(onHandle || inside || m_rotationHover || m_keyboardControlEnabled);
        update();
        return m_hovered;
    }
    case ROI_State::CREATION:
        setCursor(Qt::ArrowCursor);
        update();
        return true;
    case ROI_State::EDITING:
        return true;
    case ROI_State::VISIBLE_ONLY:
        break;
    }
    return m_hovered;
}

// --- pointer -----------------------------------------------------------------------------------------

void AbstractROI::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = roundedPosition(event->position());

    // In creation the press fixes one corner and gives the region a small start size. The mouse
    // starts with 1 x 1, which _exitCreation() recognises as a click without a drag. The keyboard
    // starts with 10 x 10 and moves its cursor to the far corner, so the next arrow step goes on
    // from there.
    if (m_state == ROI_State::CREATION) {
        m_drawingColor = m_modificationColor;
        m_grabOffset = QPointF();
        double half = 0.5;
        if (m_keyboardControlEnabled && m_keyboardPress) {
            m_width = m_height = 10;
            m_keyboardCursor += QPointF(10, 10);
            half = 5;
        } else {
            m_width = m_height = 1;
        }
        // During creation m_startCenter holds the pressed corner, the fixed point of the drag; in
        // the NORMAL state it holds the region's centre at the press.
        m_startCenter = p;
        m_center = QPointF(p) + QPointF(half, half);
        // _duringCreation() derives centre and size from two opposite corners, which describes the
        // region only while it is unrotated.
        m_rotation = 0;
        // What a creation ended before any movement uses: the far corner of the start size.
        m_creationEnd = m_startCenter + QPointF(2 * half, 2 * half);
        update();
        return;
    }
    if (m_state != ROI_State::NORMAL)
        return;

    m_drawingColor = m_modificationColor;
    m_pressPos = p;
    m_grabOffset = QPointF();
    // The resize methods compute each step from this snapshot and the whole distance since the
    // press, so rounding does not add up over a long drag.
    m_startCenter = m_center;
    m_startSize = QPointF(m_width, m_height);

    const RoiHitAreas areas = hitAreas();
    // Tells how far from the handle's centre the press landed, across the edge only.
    // mouseMoveEvent uses it to keep the handle itself, not the pointer, within the item.
    const auto edgeOffset = [&](RoiHitAreas::Area area, bool vertical) {
        const QPointF offset = QPointF(p) - areas.centre(area);
        return vertical ? QPointF(0, float(offset.y())) : QPointF(float(offset.x()), 0);
    };
    const RoiHitAreas::Area edges[] = {RoiHitAreas::Top, RoiHitAreas::Bottom, RoiHitAreas::Left, RoiHitAreas::Right};
    const RoiHitAreas::Area corners[] = {RoiHitAreas::TopLeft, RoiHitAreas::TopRight, RoiHitAreas::BottomLeft,
                                         RoiHitAreas::BottomRight};
    bool started = false;
    for (const RoiHitAreas::Area edge : edges) {
        if (areas.contains(edge, p)) {
            emit startResize();
            // The cast needs RoiHitAreas::Area to number the handles as Action does;
            // handleArrowKey() casts back the other way.
            m_action = int(edge);
            m_grabOffset = edgeOffset(edge, edge == RoiHitAreas::Top || edge == RoiHitAreas::Bottom);
            started = true;
            break;
        }
    }
    for (const RoiHitAreas::Area corner : corners) {
        // The started flag gives edges precedence over corners where their areas overlap, and lets
        // only the first matching corner count.
        if (!started && areas.contains(corner, p)) {
            emit startResize();
            m_action = int(corner);
            m_grabOffset = QPointF(p) - areas.centre(corner);
            started = true;
        }
    }
    if (!started) {
        if (m_rotationEnabled && areas.inRotationBand(p)) {
            emit startRotate();
            m_action = Rotate;
            // Rotation is incremental: each move turns the region by the difference from this
            // angle and then replaces it.
            m_lastAngle = pointerAngle(p, m_center);
        } else if (isPointInside(p)) {
            emit startDrag();
            m_action = Move;
            // Keeps the grabbed point under the pointer: drag() subtracts this offset, so the
            // centre does not jump to the pointer when the move begins.
            m_grabOffset = QPointF(p) - m_center;
            emit leftClicked();
        } else {
            m_action = NoAction;
            m_drawingColor = m_defaultColor;
        }
    }
    update();
}

void AbstractROI::mouseMoveEvent(QMouseEvent* event)
{
    QPoint p = roundedPosition(event->position());
    const QPointF o = m_grabOffset;
    // The grabbed point p - o stays within 1 ... W - 1 by 1 ... H - 1.
    p.setX(std::min(std::max(p.x(), int(o.x() + 1)), int(width() + o.x() - 1)));
    // Example for either axis: in an item 400 long, a grab 3 beyond the handle's centre lets the
    // pointer run from 4 to 402, hence the handle from 1 to 399.
    p.setY(std::min(std::max(p.y(), int(o.y() + 1)), int(height() + o.y() - 1)));
    m_lastPos = p;

    if (m_state == ROI_State::CREATION) {
        _duringCreation(p);
    } else if (m_state == ROI_State::NORMAL && m_action != NoAction && p != m_pressPos) {
        setInEditing(true);
        const QPoint d = p - m_pressPos;
        switch (m_action) {
        case ResizeTop:
            _resizeH(-1, d);
            break;
        case ResizeBottom:
            _resizeH(+1, d);
            break;
        case ResizeLeft:
            _resizeW(-1, d);
            break;
        case ResizeRight:
            _resizeW(+1, d);
            break;
        case ResizeTopLeft:
            _resizeWH(-1, -1, d);
            break;
        case ResizeTopRight:
            _resizeWH(+1, -1, d);
            break;
        case ResizeBottomLeft:
            _resizeWH(-1, +1, d);
            break;
        case ResizeBottomRight:
            _resizeWH(+1, +1, d);
            break;
        case Move:
            drag(p);
            // drag() works from the grab offset, not from d; this only makes the next event
            // compare with the position handled last.
            m_pressPos = p;
            break;
        case Rotate: {
            const double a = pointerAngle(p, m_center);
            // Leaving before m_lastAngle is written keeps a NaN from spoiling the turns that
            // follow.
            if (std::isnan(a))
                break;
            double r = m_lastAngle - a + m_rotation;
            m_lastAngle = a;
            // Undoes the jump of atan when the pointer passes the level of the centre. With a last
            // angle of 80, a new one of -80 and a rotation of 10, r is 170 and becomes -10, the 20
            // degree turn really made.
            if (r > 90)
                r -= 180;
            if (r < -90)
                r += 180;
            r = std::clamp(r, -45.0, 45.0);
            // The size limits are left out of this test, so a region whose size lies outside them
            // can still be turned.
            if (_isValidPosition(m_center, m_width, m_height, r)) {
                m_rotation = r;
                applyGeometryChange();
            }
            break;
        }
        default:
            break;
        }
    }
    event->ignore();
}

void AbstractROI::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    switch (m_state) {
    case ROI_State::VISIBLE_ONLY:
        return;
    case ROI_State::CREATION:
        _exitCreation();
        m_drawingColor = m_defaultColor;
        return;
    case ROI_State::NORMAL:
    case ROI_State::EDITING:
        // endDrag is sent while the action is still set, and pairs with the startDrag of the press
        // even if nothing moved.
        if (m_action == Move)
            emit endDrag();
        m_action = NoAction;
        // The editing state itself stays "in editing" after a drag within it.
        setInEditing(m_state == ROI_State::EDITING);
        m_drawingColor = m_defaultColor;
        update();
        return;
    }
}

void AbstractROI::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (m_state != ROI_State::VISIBLE_ONLY && isPointInside(roundedPosition(event->position())))
        emit doubleClicked();
}

// --- drag rules --------------------------------------------------------------------------------------

void AbstractROI::drag(QPoint p)
{
    const QPointF wanted = QPointF(p) - m_grabOffset;
    // This check includes the size limits, so a region outside them, as setData() can produce,
    // takes the sliding branch on each move.
    if (isValidPosition(wanted, m_width, m_height, m_rotation)) {
        m_center = wanted;
    } else {
        // Slide along the border: the box keeps the shift it can take, whole pixels inside the item.
        const QRectF box = getXformedBB(m_center, m_width, m_height, m_rotation);
        const QPointF shift = wanted - m_center;
        int x = int(float(box.x()) + float(shift.x()));
        int y = int(float(box.y()) + float(shift.y()));
        // For a box 100 wide in an item 400 wide the largest x is 299, so a wish for 320 stops
        // there while y still follows the pointer.
        x = std::min(std::max(x, 0), int(width() - 1 - box.width()));
        y = std::min(std::max(y, 0), int(height() - 1 - box.height()));
        // Box and centre move together, so the shift the box could take is applied to the centre
        // as it is.
        m_center += QPointF(x, y) - box.topLeft();
    }
    emit roiChanged();
    _setModified();
    update();
}

void AbstractROI::_resizeH(float sign, QPoint delta)
{
    const QPointF u = turnedUnit(m_rotation, 0, sign);
    // Projects the drag onto the direction the edge faces; movement along the edge has no effect,
    // whatever the rotation.
    const float k = float(delta.x()) * float(u.x()) + float(delta.y()) * float(u.y());
    double h = 0;
    const double change = limitedChange(m_startSize.y(), k, m_minHeight, m_maxHeight, h);
    // Moving the centre by half the change keeps the opposite edge in place. Unrotated, with
    // height 100 and the bottom edge pulled down by 30, the height becomes 130 and the centre
    // sinks by 15.
    const QPointF center = m_startCenter + (change / 2) * u;
    // A step that does not fit is dropped whole, leaving the last geometry that did; unlike
    // drag(), nothing slides along the border.
    if (!_isValidPosition(center, m_width, h, m_rotation))
        return;
    m_center = center;
    m_height = h;
    applyGeometryChange();
}

void AbstractROI::_resizeW(float sign, QPoint delta)
{
    const QPointF u = turnedUnit(m_rotation, sign, 0);
    // The width changes in whole steps from its size at the press.
    const double k = std::trunc(float(delta.x()) * float(u.x()) + float(delta.y()) * float(u.y()));
    double w = 0;
    const double change = std::trunc(limitedChange(m_startSize.x(), k, m_minWidth, m_maxWidth, w));
    const QPointF center = m_startCenter + (change / 2) * u;
    if (!_isValidPosition(center, w, m_height, m_rotation))
        return;
    m_center = center;
    m_width = w;
    applyGeometryChange();
}

void AbstractROI::_resizeWH(float signW, float signH, QPoint delta)
{
    const QPointF u = turnedUnit(m_rotation, signW, 0);
    const QPointF v = turnedUnit(m_rotation, 0, signH);
    const float kw = float(delta.x()) * float(u.x()) + float(delta.y()) * float(u.y());
    const float kh = float(delta.x()) * float(v.x()) + float(delta.y()) * float(v.y());
    double w = 0;
    double h = 0;
    // The sides are limited separately, so one may stand at its limit while the other goes on
    // changing. The two half shifts of the centre together keep the opposite corner fixed, but the
    // fit is tested once for both.
    const double changeW = limitedChange(m_startSize.x(), kw, m_minWidth, m_maxWidth, w);
    const double changeH = limitedChange(m_startSize.y(), kh, m_minHeight, m_maxHeight, h);
    const QPointF center = m_startCenter + (changeW / 2) * u + (changeH / 2) * v;
    if (!_isValidPosition(center, w, h, m_rotation))
        return;
    assignGeometry(center, w, h, m_rotation);
    applyGeometryChange();
}

// --- creation by dragging ----------------------------------------------------------------------------

void AbstractROI::_duringCreation(const QPoint& p)
{
    // Keeps the unlimited pointer position, because _exitCreation() computes the final size from
    // it anew. The minimum size is not applied until then, so the outline can be smaller while
    // dragging.
    m_creationEnd = p;
    const QPointF dv(limitedMagnitude(p.x() - m_startCenter.x(), m_maxWidth),
                     limitedMagnitude(p.y() - m_startCenter.y(), m_maxHeight));
    // dv keeps its sign, so dragging left or up works too: from x = 100 to 60, dv is -40, the
    // centre 80 and the width 40.
    m_center = m_startCenter + dv / 2;
    m_width = std::abs(dv.x());
    m_height = std::abs(dv.y());
    emit roiChanged();
    _setModified();
    update();
}

void AbstractROI::_exitCreation()
{
    bool nullRoi = false;
    // Reached by a mouse click without a drag: the region gets the minimum size about its present
    // centre, and roiCreated reports it as null. A keyboard creation ended at once has 10 x 10 and
    // takes the other branch.
    if (m_width <= 1 && m_height <= 1) {
        nullRoi = true;
        m_width = m_minWidth;
        m_height = m_minHeight;
    } else {
        const auto side = [](double value, double lo, double hi) {
            // Brings a side within its limits without changing the direction of the drag. With a
            // minimum of 40, a drag from 100 to 75 gives -25, raised to -40, so the centre is 80;
            // a drag of 0 grows to the right or downwards.
            value = limitedMagnitude(value, hi);
            if (std::abs(value) < lo)
                return value < 0 ? -lo : lo;
            return value;
        };
        const QPointF dv(side(m_creationEnd.x() - m_startCenter.x(), m_minWidth, m_maxWidth),
                         side(m_creationEnd.y() - m_startCenter.y(), m_minHeight, m_maxHeight));
        m_center = m_startCenter + dv / 2;
        m_width = std::abs(dv.x());
        m_height = std::abs(dv.y());
    }
    // The state changes first, so that receivers of the two signals below find the region already
    // in NORMAL.
    setState(ROI_State::NORMAL);
    emit roiChanged();
    emit roiCreated(nullRoi);
    _setModified();
    update();
    setFocus(false);
}

// --- keyboard ----------------------------------------------------------------------------------------

void AbstractROI::sendSyntheticMouse(QEvent::Type type)
{
    const QPointF local = m_keyboardCursor;
    // Follows Qt's convention: a move names no button of its own but reports the left one as held,
    // and a release no longer lists it. The handlers are called directly, so the cursor gets the
    // same rounding and clamping as a real pointer.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, mapToScene(local), mapToGlobal(local), button, buttons, Qt::NoModifier,
                      QPointingDevice::primaryPointingDevice());
    if (type == QEvent::MouseButtonPress)
        mousePressEvent(&event);
    else if (type == QEvent::MouseMove)
        mouseMoveEvent(&event);
    else
        mouseReleaseEvent(&event);
}

void AbstractROI::keyPressEvent(QKeyEvent* event)
{
    if (!m_keyboardControlEnabled)
        return;
    switch (event->key()) {
    case Qt::Key_Space:
        handleSpaceKey();
        break;
    case Qt::Key_Escape:
        handleEscapeKey();
        break;
    case Qt::Key_Tab:
        handleTabKey(true);
        break;
    case Qt::Key_Backtab:
        handleTabKey(false);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // Held arrows are collected in a set, so two of them together give a diagonal step. The
        // timer is started only when idle; restarting it on each auto-repeat would keep putting
        // off its next tick.
        m_pressedKeys.insert(event->key());
        if (!m_keyTimer->isActive())
            m_keyTimer->start(keyTickMs);
        break;
    default:
        QQuickPaintedItem::keyPressEvent(event);
        return;
    }
    event->accept();
}

void AbstractROI::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_keyboardControlEnabled) {
        m_pressedKeys.clear();
        return;
    }
    // A held key also delivers repeated releases; taking one for a real release would end the
    // movement while the key is still down.
    if (event->isAutoRepeat())
        return;
    m_pressedKeys.remove(event->key());
    if (m_pressedKeys.isEmpty())
        m_keyTimer->stop();
    // Ends a move as soon as one arrow is let go; if another is still held, the next
    // handleArrowKey() presses again at the centre. A corner resize is not ended here and goes on
    // until Escape.
    if (m_state == ROI_State::NORMAL && m_action == Move && isArrowKey(event->key()))
        sendSyntheticMouse(QEvent::MouseButtonRelease);
    event->accept();
}

void AbstractROI::handleArrowKey()
{
    if (!m_keyboardControlEnabled) {
        m_pressedKeys.clear();
        // Nothing to drive any more.
        m_keyTimer->stop();
        return;
    }
    // Without a running action the arrows move the region, by a press at its centre.
    if (m_state == ROI_State::NORMAL && m_action == NoAction) {
        m_keyboardCursor = m_center;
        sendSyntheticMouse(QEvent::MouseButtonPress);
    }
    // The cursor keeps its fractions although the handlers round to whole pixels, so steps below
    // one pixel still add up to movement.
    const double dx = keyStep * width();
    const double dy = keyStep * height();
    double sx = 0;
    double sy = 0;
    if (m_pressedKeys.contains(Qt::Key_Left))
        sx -= dx;
    if (m_pressedKeys.contains(Qt::Key_Right))
        sx += dx;
    if (m_pressedKeys.contains(Qt::Key_Up))
        sy -= dy;
    if (m_pressedKeys.contains(Qt::Key_Down))
        sy += dy;
    if (sx == 0 && sy == 0)
        return;

    QPointF v = m_keyboardCursor + QPointF(sx, sy);
    // An anchor equal to v means that there is no distance to limit, as in a plain move.
    QPointF anchor = v;
    if (m_state == ROI_State::NORMAL && isCornerAction(m_action))
        anchor = hitAreas().centre(RoiHitAreas::oppositeCorner(RoiHitAreas::Area(m_action)));
    else if (m_state == ROI_State::CREATION && m_keyboardPress)
        anchor = m_startCenter;
    // The cursor never gets as far as the maximum size from the anchor.
    if (anchor != v) {
        // Each axis is held back separately. Without this the cursor would run on after the region
        // had reached its largest size, and would have to come all the way back before it shrank.
        // With a maximum of 300, a distance of 299.9 passes and 300.2 is refused.
        if (m_maxWidth <= std::trunc(std::abs(v.x() - anchor.x())))
            v.setX(m_keyboardCursor.x());
        if (m_maxHeight <= std::trunc(std::abs(v.y() - anchor.y())))
            v.setY(m_keyboardCursor.y());
    }
    // The inner max keeps the upper bound from falling below 0 in an item without size, since
    // std::clamp requires ordered bounds.
    m_keyboardCursor = QPointF(std::clamp(v.x(), 0.0, std::max(0.0, width() - 1)),
                               std::clamp(v.y(), 0.0, std::max(0.0, height() - 1)));
    // In creation before the first Space only the cursor moves, to choose the starting corner.
    if (m_state == ROI_State::NORMAL || (m_state == ROI_State::CREATION && m_keyboardPress))
        sendSyntheticMouse(QEvent::MouseMove);
    update();
}

void AbstractROI::handleSpaceKey()
{
    if (m_state == ROI_State::NORMAL) {
        if (m_action != NoAction)
            return;
        // Space begins a resize by the top-left corner; Tab then passes it on to the other
        // corners.
        m_keyboardCursor = hitAreas().centre(RoiHitAreas::TopLeft);
        sendSyntheticMouse(QEvent::MouseButtonPress);
    } else if (m_state == ROI_State::CREATION) {
        if (m_keyboardPress) {
            m_keyboardPress = false;
            sendSyntheticMouse(QEvent::MouseButtonRelease);
        } else {
            // The flag must be set before the press, because mousePressEvent reads it to choose
            // the keyboard's start size.
            m_keyboardPress = true;
            sendSyntheticMouse(QEvent::MouseButtonPress);
        }
    }
}

void AbstractROI::handleEscapeKey()
{
    if (m_state == ROI_State::CREATION) {
        abortCreation();
        m_keyboardPress = false;
    } else if (m_state == ROI_State::NORMAL) {
        // Ends the running action but keeps the geometry reached so far; nothing is restored.
        sendSyntheticMouse(QEvent::MouseButtonRelease);
    }
    update();
}

void AbstractROI::handleTabKey(bool forward)
{
    if (m_state != ROI_State::NORMAL)
        return;
    if (m_action == NoAction) {
        emit tabNavigation(forward);
        return;
    }
    if (!isCornerAction(m_action))
        return;
    // The corners in their cycle forward: top-left, top-right, bottom-right, bottom-left.
    const RoiHitAreas::Area cycle[] = {RoiHitAreas::TopLeft, RoiHitAreas::TopRight, RoiHitAreas::BottomRight,
                                       RoiHitAreas::BottomLeft};
    const RoiHitAreas areas = hitAreas();
    // Stands for the bottom-left corner and also for a cursor that is on none of the handles; from
    // there forward leads to the top-left and backward to the bottom-right.
    int current = 3;
    for (int k = 0; k < 3; ++k) {
        if (m_keyboardCursor == areas.centre(cycle[k])) {
            current = k;
            break;
        }
    }
    // Adding 3 modulo 4 is one step back: from 0 to 3, from 2 to 1.
    const int next = (current + (forward ? 1 : 3)) % 4;
    m_keyboardCursor = areas.centre(cycle[next]);
    // A new press without a release takes a fresh snapshot of size and centre, so the resize
    // continues from the present geometry with the next corner.
    sendSyntheticMouse(QEvent::MouseButtonPress);
}
