#include "probe/depthscale.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

DepthScale::DepthScale(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void DepthScale::setZoomFactor(double zoom)
{
    m_zoomFactor = zoom;
    update();
}

void DepthScale::setTranslateY(double fraction)
{
    m_translateY = fraction;
    update();
}

void DepthScale::clearFocusPoints()
{
    m_focusPoints.clear();
}

void DepthScale::addFocusPoint(float focusPoint)
{
    m_focusPoints.append(focusPoint);
}

void DepthScale::clearCurrentFocusPoints()
{
    m_currentFocusPoints.clear();
}

void DepthScale::addCurrentFocusPoint(int pos)
{
    m_currentFocusPoints.append(pos);
}

void DepthScale::paint(QPainter* painter)
{
    const int h = static_cast<int>(height());
    const int w = static_cast<int>(width());
    const float zoom = static_cast<float>(m_zoomFactor);
    // With zoom, the row translateY x H of the unzoomed ruler lands on the middle of the item.
    const float y0 = static_cast<float>(m_startY) * zoom
                     - (static_cast<float>(m_translateY) * static_cast<float>(h) * zoom - static_cast<float>(h) / 2.0f);
    paintTicks(painter, y0, w);
    paintFocusMarkers(painter, y0, h);
}

void DepthScale::paintTicks(QPainter* painter, float y0, int width) const
{
    if (m_steps < 0)
        return;
    painter->setPen(QPen(QColor(0xaa, 0xaa, 0xaa), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Without intervals there is one tick, at startY, labelled min.
    const int labelStep = m_steps > 0 ? (m_max - m_min) / m_steps : 0;
    const float pixelStep = m_steps > 0 ? static_cast<float>(m_zoomFactor) * static_cast<float>(m_endY - m_startY)
                                              / static_cast<float>(m_steps)
                                        : 0.0f;
    float y = y0;
    for (int k = 0; k <= m_steps; ++k) {
        const int row = static_cast<int>(y);
        painter->drawLine(20, row, width, row);
        painter->drawText(QPoint(0, static_cast<int>(y - 1.0f)), QString::number(m_min + k * labelStep));
        y += pixelStep;
    }
}

void DepthScale::paintFocusMarkers(QPainter* painter, float y0, int height) const
{
    const int n = static_cast<int>(m_focusPoints.size());
    for (int i = 0; i < n; ++i) {
        const bool active = m_currentFocusPoints.contains(i);
        const int y = static_cast<int>(y0 + m_focusPoints.at(i) * static_cast<float>(m_zoomFactor)
                                                * static_cast<float>(height));
        const int half = active ? 6 : 5;
        const QColor colour = active ? QColor(Qt::darkGreen) : QColor(Qt::lightGray);
        painter->setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(active ? QBrush(colour) : QBrush(Qt::NoBrush));
        const QPolygon triangle({QPoint(20, y + half), QPoint(20, y - half), QPoint(20 + half, y),
                                 QPoint(20, y + half)});
        painter->drawPolygon(triangle);
    }
    painter->setBrush(Qt::NoBrush);
}
