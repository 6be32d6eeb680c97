/*
 * Paints a row of thin columns between a graph's curve and a baseline, with optional dots at both
 * ends. The setters and the attached graph's signals only schedule a repaint; paint() reads the
 * graph's values and mapping afresh each time. It clears m_picture, writes the columns into it
 * through fillColumn() and draws the result in one call.
 */
#include "graphs/graphareacolumns.h"

#include "graphs/graphmapping.h"
#include "graphs/ovtgraphitem.h"
#include "series/ovtgraphvalues.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

GraphAreaColumns::GraphAreaColumns(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
}

void GraphAreaColumns::setGraph(OVTGraphItem* graph)
{
    // Setting the same graph again must not connect its signals a second time, or each change
    // would call the handler twice.
    if (graph == m_graph)
        return;
    // The old graph would otherwise go on triggering repaints. If it has been destroyed, the
    // pointer is null and Qt has already removed the connections.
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

// The common path of the column setters. An unchanged value neither repaints nor notifies, which
// also keeps mutual QML bindings from triggering each other endlessly.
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

// The columns are written as pixels into a picture kept between paints, then drawn at once: one
// blended span per pixel of a 1-pixel column costs far more than the pixels themselves.
void GraphAreaColumns::paint(QPainter* painter)
{
    if (!m_graph || !m_graph->values() || m_lineNumber <= 0 || !painter)
        return;
    const QSize size = QSizeF(width(), height()).toSize();
    if (size.isEmpty())
        return;
    if (m_picture.size() != size)
        m_picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content and a reused one still shows the previous columns.
    m_picture.fill(Qt::transparent);

    const OVTGraphValues* series = m_graph->values();
    const GraphMapping mapping = m_graph->mapping();
    double lo = 0;
    double hi = 0;
    mapping.valueRange(lo, hi);
    const double graphWidth = m_graph->width();
    const double graphHeight = m_graph->height();
    const double baseline = m_baseline;
    // Premultiplied to match the picture's format, and computed once here because the same few
    // colours serve all columns.
    const QRgb normal = premultiplied(m_positiveColor, m_posAlpha);
    const QRgb strong = premultiplied(m_positiveColor, m_hlAlpha);
    const QRgb point = premultiplied(m_pointColor, m_pointColor.alphaF());

    for (int k = 0; k < m_lineNumber; ++k) {
        // With a line space of 3 the columns stand at 0, 3 and 6. Without the stop at the width, a
        // column index past the row's end would write into the next row.
        const double x = double(k) * m_lineSpace;
        if (x >= size.width())
            break;
        const double value = series->valueAt(mapping.pxToTime(x, graphWidth));
        const bool missing = !OVTGraphValues::isValid(value);
        // The half pixel centres the one-pixel dot on the curve: a value mapped to 30 gives 29.5,
        // and the dot covers row 29. A missing value puts its dot 50 pixels above the baseline and
        // gets no fill.
        const double curveY = missing ? baseline - 50 : GraphMapping::valueToPx(value, graphHeight, lo, hi) - 0.5;
        if (!std::isfinite(curveY))
            continue;
        const int column = int(x);
        // From the bottom of the curve's dot to the bottom of the baseline's dot.
        if (!missing && curveY < baseline && m_areaFrom < x && x < m_areaTo) {
            const bool highlighted = m_showHighlight && m_highlightFrom < x && x < m_highlightTo;
            // With curveY at 29.5 and the baseline at 80, the range 30.5 to 81 fills rows 30 to
            // 80.
            fillColumn(column, curveY + 1, baseline + 1, highlighted ? strong : normal);
        }
        if (m_showPoints) {
            // Drawn after the fill, because the baseline dot replaces the column's last row.
            fillColumn(column, curveY, curveY + 1, point);
            fillColumn(column, baseline, baseline + 1, point);
        }
    }
    painter->drawImage(QPointF(0, 0), m_picture);
}

// The given alpha replaces the colour's own. Green 128 at 0.4 has alpha 102 and is stored as 51.
QRgb GraphAreaColumns::premultiplied(const QColor& colour, qreal alpha)
{
    QColor c = colour;
    c.setAlphaF(float(qBound<qreal>(0, alpha, 1)));
    return qPremultiply(c.rgba());
}

// Rows whose centres lie in [top, bottom).
void GraphAreaColumns::fillColumn(int column, double top, double bottom, QRgb colour)
{
    const double rows = m_picture.height();
    // Row r has its centre at r + 0.5, so a top of 30.5 starts at row 30. Clamping while still in
    // double keeps the cast within int and the rows within the picture; a range wholly outside
    // becomes empty.
    const int first = int(std::clamp(std::ceil(top - 0.5), 0.0, rows));
    const int end = int(std::clamp(std::ceil(bottom - 0.5), 0.0, rows));
    const qsizetype stride = m_picture.bytesPerLine() / qsizetype(sizeof(QRgb));
    QRgb* pixel = reinterpret_cast<QRgb*>(m_picture.bits()) + qsizetype(first) * stride + column;
    // Pixels are overwritten, not blended, so the last call for a row decides its colour.
    for (int row = first; row < end; ++row, pixel += stride)
        *pixel = colour;
}
