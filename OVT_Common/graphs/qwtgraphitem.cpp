/*
 * Turns curve samples into a painted plot and finds the sample nearest to the pointer. setData
 * replaces a curve's samples and asks for a repaint; painting and the hover lookup both work on a
 * freshly computed Layout, which fits a scale to each axis and leaves the canvas the space that
 * the labels do not need. Layout::toItem takes plot values to item points for the drawing methods,
 * and the hover lookup applies the inverse mapping. No geometry is stored, so a change of data or
 * size leaves nothing stale, but each request scans the samples again.
 */
#include "graphs/qwtgraphitem.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <limits>

namespace {

// layout() reserves the axis space from tickLength and labelGap, and drawAxes places ticks and
// labels with the same two, so a changed value moves both together.
constexpr double tickLength = 6;
constexpr double labelGap = 3;
constexpr double outerMargin = 6;
constexpr double legendMargin = 10;
constexpr double legendPadding = 6;
constexpr double legendSample = 24;
constexpr double legendSpacing = 2;

QFont labelFont()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

QFont titleFont()
{
    QFont font = labelFont();
    font.setBold(true);
    return font;
}

// Six significant digits hide the noise of computed ticks: 0.30000000000000004 becomes "0.3", and
// 1234567 becomes "1.23457e+06". layout() measures this same text, so the reserved margins match
// what drawAxes writes.
QString tickText(double value)
{
    return QString::number(value, 'g', 6);
}

// The smallest and largest finite value of one coordinate over every curve's samples.
template <typename Curves, typename Pick>
std::pair<double, double> finiteRange(const Curves& curves, Pick pick)
{
    // Without a finite value these stay as they are, so lo > hi, which PlotScale::fitting takes as
    // "no value" and answers with 0 to 1.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    for (const auto& curve : curves) {
        const QList<double>& values = pick(curve);
        // Bounded by the curve's size, not the list's: with 5 x and 3 y values the last two x
        // values do not widen the axis.
        for (qsizetype i = 0; i < curve.size(); ++i) {
            const double v = values.at(i);
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    return {lo, hi};
}

} // namespace

QwtGraphItem::QwtGraphItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

QwtGraphItem::~QwtGraphItem() = default;

QPen QwtGraphItem::nextCurvePen(int index)
{
    // Built once, on first use.
    static const std::array<QColor, 8> colours = {QColor(Qt::red),     QColor(Qt::green),  QColor(Qt::blue),
                                                  QColor(Qt::cyan),    QColor(Qt::magenta), QColor(Qt::yellow),
                                                  QColor(Qt::gray),    QColor(Qt::white)};
    static const std::array<Qt::PenStyle, 5> styles = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                       Qt::DashDotDotLine};
    // The divisions below are unsigned, where a negative index would become a huge number. Index 9
    // gives 9 % 8 = 1, green, and 9 / 8 = 1, dashed; index 40 is solid red again, like 0.
    const int i = std::abs(index);
    return QPen(colours[i % colours.size()], 3, styles[(i / colours.size()) % styles.size()], Qt::SquareCap,
                Qt::BevelJoin);
}

int QwtGraphItem::addCurve(QString title)
{
    // Taken before the append, so it is the position the new curve gets.
    const int index = curveCount();
    m_curves.append(Curve{std::move(title), nextCurvePen(index), {}, {}});
    return index;
}

void QwtGraphItem::setData(int curveIndex, QList<double> x, QList<double> y)
{
    if (curveIndex < 0 || curveIndex >= curveCount())
        return;
    Curve& curve = m_curves[curveIndex];
    curve.x = std::move(x);
    curve.y = std::move(y);
    update();
}

void QwtGraphItem::clearAll()
{
    m_curves.clear();
    update();
}

QString QwtGraphItem::curveTitle(int index) const
{
    return index >= 0 && index < curveCount() ? m_curves.at(index).title : QString();
}

QPen QwtGraphItem::curvePen(int index) const
{
    return index >= 0 && index < curveCount() ? m_curves.at(index).pen : QPen();
}

QPointF QwtGraphItem::Layout::toItem(double vx, double vy) const
{
    // The bounds map to the centre of the counting, not the edge: a canvas 801 wide uses offsets 0
    // to 800, so its last column is the upper bound. The y pixels are passed in reverse because
    // item coordinates grow downwards while values grow upwards.
    return {canvas.left() + x.toPixel(vx, 0, canvas.width() - 1),
            canvas.top() + y.toPixel(vy, canvas.height() - 1, 0)};
}

QwtGraphItem::Layout QwtGraphItem::layout() const
{
    Layout result;
    // Each coordinate is scanned on its own, so a sample with a finite x and a NaN y still widens
    // the x axis although it is not drawn.
    const auto [xLo, xHi] = finiteRange(m_curves, [](const Curve& c) -> const QList<double>& { return c.x; });
    const auto [yLo, yHi] = finiteRange(m_curves, [](const Curve& c) -> const QList<double>& { return c.y; });
    result.x = PlotScale::fitting(xLo, xHi);
    // The scales must come before the margins, since the tick labels they produce decide how wide
    // the left and right margins are.
    result.y = PlotScale::fitting(yLo, yHi);

    const QFontMetricsF labels(labelFont());
    const QFontMetricsF title(titleFont());
    double widestY = 0;
    for (double tick : result.y.ticks())
        widestY = std::max(widestY, labels.horizontalAdvance(tickText(tick)));
    double widestX = 0;
    for (double tick : result.x.ticks())
        widestX = std::max(widestX, labels.horizontalAdvance(tickText(tick)));

    // Margins are rounded up so that the canvas starts on a whole pixel. A widest label of 30
    // gives 6 + 30 + 3 + 6 = 45 on the left.
    const double left = std::ceil(outerMargin + widestY + labelGap + tickLength);
    // Labels are centred on their ticks, so the topmost y label reaches half its height above the
    // canvas, and the last x label half its width to the right of it.
    const double top = std::ceil(std::max(outerMargin, labels.height() / 2));
    const double right = std::ceil(std::max(outerMargin, widestX / 2 + 2));
    const double bottom = std::ceil(tickLength + labelGap + labels.height() + labelGap + title.height() + outerMargin);
    const double width = std::round(this->width());
    const double height = std::round(this->height());
    // An item smaller than its margins gets an empty canvas instead of a negative size; paint
    // tests for that.
    result.canvas = QRectF(left, top, std::max(0.0, width - left - right), std::max(0.0, height - top - bottom));
    return result;
}

QRectF QwtGraphItem::canvasRect() const
{
    return layout().canvas;
}

PlotScale QwtGraphItem::xScale() const
{
    return layout().x;
}

PlotScale QwtGraphItem::yScale() const
{
    return layout().y;
}

QPointF QwtGraphItem::itemPoint(double x, double y) const
{
    return layout().toItem(x, y);
}

void QwtGraphItem::handleHoverAt(double x, double y)
{
    if (m_curves.isEmpty())
        return;
    const Layout plot = layout();
    // Whole canvas pixels, as the pointer lies on one.
    const double px = plot.x.toValue(std::trunc(x - plot.canvas.left()), 0, plot.canvas.width() - 1);
    // The pixel bounds are reversed as in toItem, so this undoes its flip of the y axis.
    const double py = plot.y.toValue(std::trunc(y - plot.canvas.top()), plot.canvas.height() - 1, 0);

    const Curve* nearest = nullptr;
    qsizetype nearestIndex = -1;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (const Curve& curve : m_curves) {
        for (qsizetype i = 0; i < curve.size(); ++i) {
            // Both axes count in their own units without weighting, so 1.5 along x is as far as
            // 1.5 along y, whatever the scales. A NaN coordinate never passes the comparison
            // below, so such a sample is not chosen.
            const double distance = std::hypot(curve.x.at(i) - px, curve.y.at(i) - py);
            // Strictly smaller: the first of equal distances stays.
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = &curve;
                nearestIndex = i;
            }
        }
    }
    // The limit is exclusive: a sample exactly 2.0 away is not reported. nearest stays null when
    // the curves hold no usable sample.
    if (nearest && nearestDistance < hoverDistance) {
        emit pointHovered(QStringLiteral("%1: (%2, %3)")
                              .arg(nearest->title, QString::number(nearest->x.at(nearestIndex), 'f', 3),
                                   QString::number(nearest->y.at(nearestIndex), 'f', 3)));
    } else {
        // Emitted rather than skipped, so that a receiver can drop the text of an earlier sample.
        emit pointHovered(QString());
    }
}

void QwtGraphItem::paint(QPainter* painter)
{
    const QRectF bounds(0, 0, std::round(width()), std::round(height()));
    if (bounds.isEmpty())
        return;
    const Layout plot = layout();
    painter->save();
    painter->setClipRect(bounds);
    painter->fillRect(bounds, Qt::black);
    // An item too small for a canvas shows the black plot only.
    if (!plot.canvas.isEmpty()) {
        // The order matters: the curves cover the grid and the legend covers the curves.
        drawGrid(*painter, plot);
        drawCurves(*painter, plot);
        drawLegend(*painter, plot);
        drawAxes(*painter, plot);
    }
    painter->restore();
}

void QwtGraphItem::drawGrid(QPainter& painter, const Layout& plot) const
{
    painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    for (double tick : plot.x.ticks()) {
        // Only x is used here, so the 0 passed for y has no effect; the y loop does the reverse.
        const double px = plot.toItem(tick, 0).x();
        painter.drawLine(QPointF(px, plot.canvas.top()), QPointF(px, plot.canvas.top() + plot.canvas.height() - 1));
    }
    for (double tick : plot.y.ticks()) {
        const double py = plot.toItem(0, tick).y();
        painter.drawLine(QPointF(plot.canvas.left(), py), QPointF(plot.canvas.left() + plot.canvas.width() - 1, py));
    }
}

void QwtGraphItem::drawCurves(QPainter& painter, const Layout& plot) const
{
    // The clip must end with this method, because drawAxes paints outside the canvas afterwards.
    painter.save();
    // Keeps the wide pen from spilling onto the axes where a curve runs along the canvas edge.
    painter.setClipRect(plot.canvas, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Curve& curve : m_curves) {
        // A sample that is not finite breaks the line.
        QPainterPath path;
        bool open = false;
        for (qsizetype i = 0; i < curve.size(); ++i) {
            const double vx = curve.x.at(i);
            const double vy = curve.y.at(i);
            if (!std::isfinite(vx) || !std::isfinite(vy)) {
                // The next finite sample starts a new piece: with samples 0, 1, NaN, 3, 4 the
                // lines are 0 to 1 and 3 to 4, with no bridge across the gap.
                open = false;
                continue;
            }
            const QPointF point = plot.toItem(vx, vy);
            if (open) {
                path.lineTo(point);
            } else {
                path.moveTo(point);
                open = true;
            }
        }
        painter.setPen(curve.pen);
        // drawPath also fills with the current brush, which would turn the curve into an area.
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.restore();
}

void QwtGraphItem::drawLegend(QPainter& painter, const Layout& plot) const
{
    if (m_curves.isEmpty())
        return;
    const QFontMetricsF metrics(labelFont());
    const double rowHeight = std::max(metrics.height(), 3.0) + legendSpacing;
    double widest = 0;
    for (const Curve& curve : m_curves)
        widest = std::max(widest, metrics.horizontalAdvance(curve.title));
    const double width = legendPadding * 2 + legendSample + legendPadding + widest;
    // The spacing after the last row is taken off again: two rows of text 15 high give 12 + 2 * 17
    // - 2 = 44.
    const double height = legendPadding * 2 + rowHeight * m_curves.size() - legendSpacing;
    const QRectF box(plot.canvas.left() + plot.canvas.width() - legendMargin - width, plot.canvas.top() + legendMargin,
                     width, height);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::gray, 1));
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawRoundedRect(box, 6, 6);
    painter.setFont(labelFont());
    double y = box.top() + legendPadding;
    for (const Curve& curve : m_curves) {
        const double middle = y + metrics.height() / 2;
        painter.setPen(curve.pen);
        painter.drawLine(QPointF(box.left() + legendPadding, middle),
                         QPointF(box.left() + legendPadding + legendSample, middle));
        painter.setPen(Qt::white);
        // The text starts after padding, line sample and padding; the extra pixel leaves room for
        // rounding of the measured width.
        painter.drawText(QRectF(box.left() + legendPadding * 2 + legendSample, y, widest + 1, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, curve.title);
        y += rowHeight;
    }
    painter.restore();
}

void QwtGraphItem::drawAxes(QPainter& painter, const Layout& plot) const
{
    const QRectF& canvas = plot.canvas;
    // The last column and row of the canvas, where toItem puts the upper x bound and the lower y
    // bound, so the axes end exactly at the outer ticks.
    const double canvasRight = canvas.left() + std::max(0.0, canvas.width() - 1);
    const double canvasBottom = canvas.top() + std::max(0.0, canvas.height() - 1);
    const QFontMetricsF metrics(labelFont());
    painter.setFont(labelFont());
    painter.setPen(QPen(Qt::white, 1));
    // Left axis: backbone, ticks and labels right-aligned to the ticks.
    const double axisX = canvas.left() - 1;
    painter.drawLine(QPointF(axisX, canvas.top()), QPointF(axisX, canvasBottom));
    for (double tick : plot.y.ticks()) {
        const double py = plot.toItem(0, tick).y();
        painter.drawLine(QPointF(axisX - tickLength, py), QPointF(axisX, py));
        // The box ends labelGap before the tick. With a left margin of 45 it is 44 - 6 - 3 = 35
        // wide, enough for the widest label of 30.
        painter.drawText(QRectF(0, py - metrics.height() / 2, axisX - tickLength - labelGap, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, tickText(tick));
    }
    // Bottom axis: backbone, ticks, centred labels, then the title aligned right.
    const double axisY = canvasBottom + 1;
    painter.drawLine(QPointF(canvas.left(), axisY), QPointF(canvasRight, axisY));
    const double labelTop = axisY + tickLength + labelGap;
    for (double tick : plot.x.ticks()) {
        const double px = plot.toItem(tick, 0).x();
        painter.drawLine(QPointF(px, axisY), QPointF(px, axisY + tickLength));
        const double labelWidth = metrics.horizontalAdvance(tickText(tick)) + 2;
        painter.drawText(QRectF(px - labelWidth / 2, labelTop, labelWidth, metrics.height()), Qt::AlignCenter,
                         tickText(tick));
    }
    painter.setFont(titleFont());
    const QFontMetricsF titleMetrics(titleFont());
    // Placed one label row and a gap below the tick labels, in the space that layout() reserved
    // with the title font's height.
    painter.drawText(QRectF(canvas.left(), labelTop + metrics.height() + labelGap, canvas.width(), titleMetrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Time [s]"));
}
