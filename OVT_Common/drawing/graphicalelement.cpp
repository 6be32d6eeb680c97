/*
 * Supplies the neutral defaults and shared state of a drawing element. The event hooks, paint and
 * the queries do nothing or return empty values until a subclass overrides them, while the state,
 * validity and highlight flags meet in getCurrentColor, which picks the colour to draw with.
 */
#include "drawing/graphicalelement.h"

#include <cmath>

const QColor GraphicalElement::invalidColor(QStringLiteral("#FF0000"));
const QColor GraphicalElement::selectionColor(QStringLiteral("#FFFF00"));
const QColor GraphicalElement::highlightColor(QStringLiteral("#FFFFFF"));

GraphicalElement::GraphicalElement(QQuickItem* parent)
    : QQuickPaintedItem(parent), m_color(QStringLiteral("#00FFFF")), m_modificationColor(QStringLiteral("#FF9999"))
{
}

int GraphicalElement::elementType() const
{
    return 0;
}

void GraphicalElement::debugPrint()
{
}

QString GraphicalElement::getInfos()
{
    return QString();
}

double GraphicalElement::computePerimeter()
{
    return 0;
}

bool GraphicalElement::pointHit(const QPoint&) const
{
    return false;
}

void GraphicalElement::setScaleFactor(double factor)
{
    if (factor != m_scaleFactor)
        m_scaleFactor = factor;
}

void GraphicalElement::setState(ElementState state)
{
    // Without this test a slot that sets the same state again would recurse. The new state is
    // stored before the signal, so slots already read it.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

QColor GraphicalElement::getCurrentColor() const
{
    // The order of the tests is the precedence: an element both highlighted and selected comes out
    // yellow.
    if (!m_valid)
        return invalidColor;
    if (m_state == SELECTED || m_state == EDITING)
        return selectionColor;
    if (m_state == CREATION)
        return m_modificationColor;
    if (m_highlighted)
        return highlightColor;
    return m_color;
}

QPoint GraphicalElement::roundedPosition(const QPointF& position)
{
    // (2.5, -1.5) becomes (3, -2).
    return QPoint(int(std::round(position.x())), int(std::round(position.y())));
}

void GraphicalElement::requestRepaint()
{
    update();
    // An element without a parent has no canvas to refresh.
    if (QQuickItem* canvas = parentItem())
        canvas->update();
}

void GraphicalElement::keyPressEvent(QKeyEvent*)
{
}

void GraphicalElement::mousePressEvent(QMouseEvent*)
{
}

void GraphicalElement::mouseMoveEvent(QMouseEvent*)
{
}

void GraphicalElement::mouseReleaseEvent(QMouseEvent*)
{
}

void GraphicalElement::hoverMoveEvent(QHoverEvent*)
{
}

void GraphicalElement::paint(QPainter*)
{
}
