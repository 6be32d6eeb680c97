#include "drawing/abstractroi.h"

#include "drawing/roihitareas.h"

#include <QDebug>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

QPen handlePen(const QColor& color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

AbstractROI::AbstractROI(const ROI_Type& type, QQuickItem* parent)
    : QQuickPaintedItem(parent), m_type(type)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setFlag(QQuickItem::ItemIsFocusScope);
    setFocus(true);
    m_keyTimer = new QTimer(this);
    m_keyTimer->setObjectName(QStringLiteral("keyTimer"));
    connect(m_keyTimer, &QTimer::timeout, this, &AbstractROI::handleArrowKey);
    m_drawingColor = m_inactiveColor;
    emit roiChanged();
}

AbstractROI::AbstractROI(QQuickItem* parent) : AbstractROI(ROI_Type::RectangleROI, parent) {}

AbstractROI::~AbstractROI() = default;

void AbstractROI::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    m_drawingColor = m_defaultColor;
}

// --- colours -----------------------------------------------------------------------------------------

void AbstractROI::setDefaultColor(const QColor& color)
{
    if (color == m_defaultColor)
        return;
    m_defaultColor = color;
    m_drawingColor = color;
    update();
    emit defaultColorChanged();
}

void AbstractROI::setModificationColor(const QColor& color)
{
    if (color == m_modificationColor)
        return;
    m_modificationColor = color;
    update();
    emit modificationColorChanged();
}

void AbstractROI::setInactiveColor(const QColor& color)
{
    if (color == m_inactiveColor)
        return;
    m_inactiveColor = color;
    update();
    emit inactiveColorChanged();
}

// --- geometry ----------------------------------------------------------------------------------------

void AbstractROI::applyGeometryChange()
{
    update();
    emit roiChanged();
    _setModified();
}

void AbstractROI::assignGeometry(const QPointF& center, double w, double h, double rotation)
{
    m_center = center;
    m_width = w;
    m_height = h;
    m_rotation = rotation;
}

void AbstractROI::setRoiPosition(const QPointF& position)
{
    if (position == m_center || !_isValidPosition(position, m_width, m_height, m_rotation))
        return;
    m_center = position;
    applyGeometryChange();
}

void AbstractROI::setTopLeft(const QPointF& newTopLeft)
{
    if (newTopLeft == topLeft())
        return;
    qDebug() << "AbstractROI::setTopLeft";
    const QPointF center = newTopLeft + roiSize() / 2;
    if (!_isValidPosition(center, m_width, m_height, m_rotation))
        return;
    m_center = center;
    applyGeometryChange();
}

void AbstractROI::setRoiWidth(double width)
{
    if (width == m_width || !_isValidPosition(m_center, width, m_height, m_rotation))
        return;
    m_width = width;
    applyGeometryChange();
}

void AbstractROI::setRoiHeight(double height)
{
    if (height == m_height || !_isValidPosition(m_center, m_width, height, m_rotation))
        return;
    m_height = height;
    applyGeometryChange();
}

void AbstractROI::setRoiSize(const QPointF& size)
{
    if ((size.x() == m_width && size.y() == m_height) || !_isValidPosition(m_center, size.x(), size.y(), m_rotation))
        return;
    m_width = size.x();
    m_height = size.y();
    applyGeometryChange();
}

void AbstractROI::setRoiRotation(double rotation)
{
    // Written so that NaN is refused too.
    if (!m_rotationEnabled || rotation == m_rotation || !(std::abs(rotation) <= 45)
        || !_isValidPosition(m_center, m_width, m_height, rotation))
        return;
    m_rotation = rotation;
    applyGeometryChange();
}

void AbstractROI::setData(QPointF newCenterPos, QPointF size, double roiRotation)
{
    if (newCenterPos == m_center && size.x() == m_width && size.y() == m_height && roiRotation == m_rotation)
        return;
    m_width = 1;
    m_height = 1;
    if (_isValidPosition(newCenterPos, size.x(), size.y(), roiRotation)) {
        assignGeometry(newCenterPos, size.x(), size.y(), roiRotation);
        applyGeometryChange();
        return;
    }
    qDebug() << "position not valid: ";
    qDebug().nospace() << "pos = " << newCenterPos << "\nw = " << size.x() << "\nh = " << size.y()
                       << "\nrot = " << roiRotation;
    qDebug().nospace() << "inside an area of (" << width() << "x" << height() << ")";
}

QPolygonF AbstractROI::getCenteredPolygonRepresentation() const
{
    return QPolygonF(QRectF(-m_width / 2, -m_height / 2, m_width, m_height));
}

QRectF AbstractROI::getXformedBB(const QPointF& center, double w, double h, double rotation) const
{
    // The rectangle is built at the asked size rather than scaled from the current one, which has no
    // scale at size 0.
    QTransform place;
    place.translate(center.x(), center.y());
    place.rotate(rotation);
    return place.map(QPolygonF(QRectF(-w / 2, -h / 2, w, h))).boundingRect();
}

QPolygonF AbstractROI::getXformedPolygonRepresentation() const
{
    QTransform place;
    place.translate(m_center.x(), m_center.y());
    place.rotate(m_rotation);
    return place.map(getCenteredPolygonRepresentation());
}

QTransform AbstractROI::getCurrentTransform() const
{
    QTransform turn;
    turn.translate(m_center.x(), m_center.y());
    turn.rotate(m_rotation);
    turn.translate(-m_center.x(), -m_center.y());
    return turn;
}

bool AbstractROI::_isValidPosition(const QPointF& center, double w, double h, double rotation) const
{
    const double itemWidth = width();
    const double itemHeight = height();
    if (!(center.x() >= 0 && center.x() <= itemWidth && center.y() >= 0 && center.y() <= itemHeight))
        return false;
    // A negative or non-finite size has no shape to test; it is not a region.
    if (!(w >= 0 && h >= 0) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(rotation))
        return false;
    if (w < 0.001 || h < 0.001)
        return true;
    const QRectF box = getXformedBB(center, w, h, rotation);
    return box.x() >= 0 && box.y() >= 0 && box.x() + box.width() < itemWidth && box.y() + box.height() < itemHeight;
}

bool AbstractROI::isValidPosition(QPointF posTL, double scalew, double scaleh, double theta) const
{
    if (!(m_minWidth <= scalew && scalew <= m_maxWidth && m_minHeight <= scaleh && scaleh <= m_maxHeight))
        return false;
    return _isValidPosition(posTL, scalew, scaleh, theta);
}

bool AbstractROI::testValidity()
{
    const bool valid = m_minWidth <= m_width && m_width <= m_maxWidth && m_minHeight <= m_height
                       && m_height <= m_maxHeight && _isValidPosition(m_center, m_width, m_height, m_rotation);
    if (valid != m_valid) {
        m_valid = valid;
        emit validStateChanged();
    }
    return m_valid;
}

bool AbstractROI::isPointInside(const QPoint& point) const
{
    return getCurrentTransform().map(QPolygonF(getRoiRect())).containsPoint(point, Qt::WindingFill);
}

RoiHitAreas AbstractROI::hitAreas() const
{
    return RoiHitAreas(getRoiRect(), m_scaleFactor, getCurrentTransform());
}

// --- exchange, comparison, copy ----------------------------------------------------------------------

int AbstractROI::getVariantType(QVariant variant)
{
    if (!variant.isValid()) {
        qDebug() << "QVariant is NOT VALID!";
        return -1;
    }
    if (qstrcmp(variant.metaType().name(), "RectExt") == 0)
        return variant.value<RectExt>().type;
    return -1;
}

RectExt AbstractROI::getRectExt() const
{
    RectExt rect(m_center.x(), m_center.y(), m_width, m_height, m_rotation);
    rect.type = int(m_type);
    return rect;
}

void AbstractROI::setRectExt(const QVariant& rect)
{
    _clear();
    const char* typeName = rect.metaType().name();
    if (qstrcmp(typeName, "QRectF") == 0) {
        const QRectF box = rect.toRectF();
        setRoiPosition(box.center());
        setRoiSize(QPointF(box.width(), box.height()));
        setRoiRotation(0);
    } else if (qstrcmp(typeName, "RectExt") == 0) {
        const RectExt value = rect.value<RectExt>();
        setRoiPosition(value.pos);
        setRoiSize(value.size);
        setRoiRotation(value.rotation);
    }
}

QVariant AbstractROI::nullValue()
{
    return QVariant();
}

bool AbstractROI::operator!=(const AbstractROI& other) const
{
    return m_center != other.m_center || m_width != other.m_width || m_height != other.m_height
           || m_rotation != other.m_rotation;
}

void AbstractROI::copyFrom(const AbstractROI* other)
{
    if (!other || other == this)
        return;
    assignGeometry(other->m_center, other->m_width, other->m_height, other->m_rotation);
}

AbstractROI& AbstractROI::operator=(const AbstractROI& other)
{
    copyFrom(&other);
    return *this;
}

// --- state -------------------------------------------------------------------------------------------

void AbstractROI::setState(ROI_State state)
{
    if (state == m_state)
        return;
    m_state = state;
    m_drawingColor = state == ROI_State::VISIBLE_ONLY ? m_inactiveColor : m_defaultColor;
    update();
    emit stateChanged();
    setInEditing(state == ROI_State::CREATION || state == ROI_State::EDITING);
}

void AbstractROI::setInEditing(bool inEditing)
{
    if (inEditing == m_inEditing)
        return;
    m_inEditing = inEditing;
    emit inEditingChanged();
}

void AbstractROI::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    emit hoverStateChanged();
}

void AbstractROI::setModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged();
}

void AbstractROI::_setModified()
{
    if (m_initialized && !m_modified) {
        m_modified = true;
        emit modifiedChanged();
    }
}

void AbstractROI::setRotationEnabled(bool enabled)
{
    if (enabled == m_rotationEnabled)
        return;
    m_rotationEnabled = enabled;
    emit rotationEnabledChanged();
}

void AbstractROI::setKeyboardControlEnabled(bool enabled)
{
    if (enabled == m_keyboardControlEnabled)
        return;
    m_keyboardControlEnabled = enabled;
    setHovered(enabled && m_state == ROI_State::NORMAL);
    update();
    emit keyboardControlEnabledChanged();
}

void AbstractROI::setKeyboardActivated(bool activated)
{
    if (activated == m_keyboardActivated)
        return;
    m_keyboardActivated = activated;
    if (!activated) {
        if (m_state == ROI_State::CREATION) {
            abortCreation();
            m_keyboardPress = false;
        } else if (m_state == ROI_State::NORMAL) {
            sendSyntheticMouse(QEvent::MouseButtonRelease);
        }
    }
    update();
    emit keyboardActivatedChanged();
}

void AbstractROI::setInactive()
{
    setState(ROI_State::VISIBLE_ONLY);
}

void AbstractROI::setActive()
{
    setState(ROI_State::NORMAL);
}

void AbstractROI::startEditing()
{
    setState(ROI_State::EDITING);
    _startEditing();
}

void AbstractROI::exitEditing()
{
    setState(ROI_State::NORMAL);
    _exitEditing();
}

void AbstractROI::startCreation()
{
    setVisible(true);
    setEnabled(true);
    forceActiveFocus();
    if (m_keyboardControlEnabled)
        m_keyboardCursor = QPointF(width() / 2, height() / 2);
    setState(ROI_State::CREATION);
    _startCreation();
}

void AbstractROI::_startCreation()
{
    setVisible(false);
    _clear();
    m_initialized = true;
    setVisible(true);
    emit roiChanged();
    _setModified();
    update();
}

void AbstractROI::abortCreation()
{
    _clear();
    setState(ROI_State::NORMAL);
    emit roiChanged();
    emit roiCreated(false);
    _setModified();
    update();
    setFocus(false);
}

void AbstractROI::reset()
{
    assignGeometry(QPointF(), 0, 0, 0);
    setState(ROI_State::VISIBLE_ONLY);
    update();
    emit roiChanged();
}

void AbstractROI::_clear()
{
    m_width = 1;
    m_height = 1;
    m_center = QPointF(0, 0);
}

void AbstractROI::_startEditing() {}

void AbstractROI::_exitEditing() {}

// --- painting ----------------------------------------------------------------------------------------

void AbstractROI::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    const double s = m_scaleFactor;

    if (m_state == ROI_State::CREATION && m_keyboardControlEnabled && !m_keyboardPress) {
        painter->setPen(handlePen(Qt::yellow, 2 * s));
        const int k = int(7 * s);
        const QPointF c = m_keyboardCursor;
        painter->drawLine(QPointF(c.x() - k, c.y()), QPointF(c.x() + k, c.y()));
        painter->drawLine(QPointF(c.x(), c.y() - k), QPointF(c.x(), c.y() + k));
        return;
    }
    if (m_state != ROI_State::NORMAL)
        return;

    const RoiHitAreas areas = hitAreas();
    const QColor magenta(QStringLiteral("#ff00ff"));
    if (m_rotationEnabled && m_rotationHover) {
        painter->setPen(handlePen(magenta, 2.5 * s));
        const struct
        {
            RoiHitAreas::Area area;
            double angle;
        } arcs[] = {{RoiHitAreas::TopRight, 0},
                    {RoiHitAreas::TopLeft, 90},
                    {RoiHitAreas::BottomLeft, 180},
                    {RoiHitAreas::BottomRight, 270}};
        for (const auto& arc : arcs)
            painter->drawArc(areas.polygon(arc.area).boundingRect(), int(16 * (arc.angle - m_rotation)), 1440);
        return;
    }
    if ((m_hovered || m_action != NoAction) && (m_keyboardControlEnabled || !m_keyboardActivated)) {
        const QColor yellow(QStringLiteral("#ffff00"));
        for (const RoiHitAreas::Area corner :
             {RoiHitAreas::TopLeft, RoiHitAreas::TopRight, RoiHitAreas::BottomLeft, RoiHitAreas::BottomRight}) {
            // The areas are numbered as the resize actions they start.
            painter->setPen(handlePen(m_action == int(corner) ? yellow : magenta, 2.5 * s));
            painter->drawPolygon(areas.polygon(corner));
        }
    }
}
