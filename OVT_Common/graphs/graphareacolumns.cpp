#include "graphs/graphareacolumns.h"

#include "graphs/graphmapping.h"
#include "graphs/ovtgraphitem.h"
#include "study/ovtgraphvalues.h"

#include <QList>
#include <QPainter>

#include <cmath>

GraphAreaColumns::GraphAreaColumns(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void GraphAreaColumns::setGraph(OVTGraphItem* graph)
{
    if (graph == m_graph)
        return;
    if (m_graph)
        disconnect(m_graph, nullptr, this, nullptr);
    m_graph = graph;
    if (m_graph) {
        // Each of these moves the curve under the columns.
        const auto repaint = [this] { update(); };
        connect(m_graph, &OVTGraphItem::valuesChanged, this, repaint);
        connect(m_graph, &OVTGraphItem::minChanged, this, repaint);
        connect(m_graph, &OVTGraphItem::maxChanged, this, repaint);
        connect(m_graph, &OVTGraphItem::translationChanged, this, repaint);
        connect(m_graph, &OVTGraphItem::intervalChanged, this, repaint);
        connect(m_graph, &QQuickItem::widthChanged, this, repaint);
        connect(m_graph, &QQuickItem::heightChanged, this, repaint);
    }
    update();
    emit graphChanged();
}

template <typename T>
void GraphAreaColumns::set(T& member, const T& value)
{
    if (member == value)
        return;
    member = value;
    update();
    emit columnsChanged();
}

void GraphAreaColumns::setAreaFrom(qreal x)
{
    set(m_areaFrom, x);
}

void GraphAreaColumns::setAreaTo(qreal x)
{
    set(m_areaTo, x);
}

void GraphAreaColumns::setHighlightFrom(qreal x)
{
    set(m_highlightFrom, x);
}

void GraphAreaColumns::setHighlightTo(qreal x)
{
    set(m_highlightTo, x);
}

void GraphAreaColumns::setBaselineY(int y)
{
    set(m_baseline, y);
}

void GraphAreaColumns::setLineSpace(int pixels)
{
    set(m_lineSpace, pixels);
}

void GraphAreaColumns::setLineNumber(int count)
{
    set(m_lineNumber, count);
}

void GraphAreaColumns::setShowHighlight(bool on)
{
    set(m_showHighlight, on);
}

void GraphAreaColumns::setPositiveColor(const QColor& color)
{
    set(m_positiveColor, color);
}

void GraphAreaColumns::setPosAlpha(qreal alpha)
{
    set(m_posAlpha, alpha);
}

void GraphAreaColumns::setHlAlpha(qreal alpha)
{
    set(m_hlAlpha, alpha);
}

void GraphAreaColumns::setShowPoints(bool on)
{
    set(m_showPoints, on);
}

void GraphAreaColumns::setPointColor(const QColor& color)
{
    set(m_pointColor, color);
}

void GraphAreaColumns::paint(QPainter* painter)
{
    if (!m_graph || !m_graph->values() || m_lineNumber <= 0)
        return;
    const OVTGraphValues* series = m_graph->values();
    const GraphMapping mapping = m_graph->mapping();
    double lo = 0;
    double hi = 0;
    mapping.valueRange(lo, hi);
    const double graphWidth = m_graph->width();
    const double graphHeight = m_graph->height();
    const double baseline = m_baseline;

    QList<QRectF> normal;
    QList<QRectF> highlighted;
    QList<QRectF> points;
    normal.reserve(m_lineNumber);
    for (int k = 0; k < m_lineNumber; ++k) {
        const double x = double(k) * m_lineSpace;
        const double value = series->valueAt(mapping.pxToTime(x, graphWidth));
        const bool missing = !OVTGraphValues::isValid(value);
        const double curveY = missing ? baseline - 50 : GraphMapping::valueToPx(value, graphHeight, lo, hi) - 0.5;
        if (!std::isfinite(curveY))
            continue;
        if (m_showPoints) {
            points.append(QRectF(x, curveY, 1, 1));
            points.append(QRectF(x, baseline, 1, 1));
        }
        // From the bottom of the curve's dot to the bottom of the baseline's dot.
        if (missing || !(curveY < baseline) || !(m_areaFrom < x && x < m_areaTo))
            continue;
        const QRectF fill(x, curveY + 1, 1, baseline - curveY);
        if (m_showHighlight && m_highlightFrom < x && x < m_highlightTo)
            highlighted.append(fill);
        else
            normal.append(fill);
    }

    painter->setPen(Qt::NoPen);
    QColor colour = m_positiveColor;
    colour.setAlphaF(float(qBound<qreal>(0, m_posAlpha, 1)));
    painter->setBrush(colour);
    painter->drawRects(normal.constData(), int(normal.size()));
    colour.setAlphaF(float(qBound<qreal>(0, m_hlAlpha, 1)));
    painter->setBrush(colour);
    painter->drawRects(highlighted.constData(), int(highlighted.size()));
    painter->setBrush(m_pointColor);
    painter->drawRects(points.constData(), int(points.size()));
}
