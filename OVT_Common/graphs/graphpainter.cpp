/*
 * Paints one graph in a fixed order: interval bands, curve, sweep marker, value labels and last
 * the gathered texts. The visible samples and the value range are asked of the mapping once and
 * handed on, so the curve and the value labels share one scale. The steps that produce text append
 * to a common list instead of drawing it. That list holds pointers to the look's fonts, so it must
 * not outlive the look.
 */
#include "graphs/graphpainter.h"

#include "graphs/timepair.h"
#include "series/ovtgraphvalues.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

// The square cap runs half the pen width past each end, so pieces of the curve overlap at the
// point they share.
QPen linePen(const QColor& color, double width)
{
    return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

// Texts wait for the end of the paint, so that they lie above every band, line and the curve.
struct GraphPainter::Text
{
    // Used for band labels, which are centred at the bottom of the rectangle; value labels use
    // `baseline` instead.
    QRectF rect;
    QPointF baseline;
    bool atBaseline = false;
    QString text;
    const QFont* font = nullptr;
    QColor color;
};

// A class rather than an alias, so that the header can declare it ahead. Up to 16 texts fit
// without a heap allocation.
class GraphPainter::TextList : public QVarLengthArray<GraphPainter::Text, 16>
{
};

GraphPainter::GraphPainter(const GraphLook& look, const GraphMapping& mapping, QSizeF size)
    : m_look(look),
      m_mapping(mapping),
      m_width(size.width()),
      m_height(size.height())
{
}

void GraphPainter::paint(QPainter* painter) const
{
    // The steps below change pen, brush, font and render hint; saving the state keeps these
    // changes from the caller's later drawing.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // Preset to an empty range, since visibleFrames leaves both untouched for a mode it does not
    // know and leaves `first` alone in the fixed mode.
    int first = 0;
    int last = -1;
    m_mapping.visibleFrames(first, last);
    double lo = 0;
    double hi = 0;
    m_mapping.valueRange(lo, hi, first, last);

    TextList texts;
    if (m_look.drawIntervals) {
        paintIntervals(painter, texts);
        paintTimedIntervals(painter, texts);
    }
    paintCurve(painter, first, last, lo, hi);
    paintMarker(painter, last);
    if (m_look.valueLabels)
        paintValueLabels(painter, lo, hi, texts);

    for (const Text& text : texts) {
        // No earlier step sets a font, which is why addBandLabel can only measure with the one the
        // painter arrived with.
        painter->setFont(*text.font);
        painter->setPen(QPen(text.color, 1));
        if (text.atBaseline)
            painter->drawText(text.baseline, text.text);
        else
            painter->drawText(text.rect, Qt::AlignHCenter | Qt::AlignBottom, text.text);
    }
    painter->restore();
}

// Orders the edges, as a mirrored direction swaps them, and clips them to the item: at width 100,
// edges 130 and 80 give 80 to 100. A band wholly outside gets a negative width, so callers test
// the width.
QRectF GraphPainter::band(double x0, double x1) const
{
    const double left = std::max(std::min(x0, x1), 0.0);
    const double right = std::min(std::max(x0, x1), m_width);
    return QRectF(left, 0, right - left, m_height);
}

void GraphPainter::verticalLine(QPainter* painter, double x) const
{
    // Both edges count as inside. NaN fails the comparisons and draws nothing.
    if (x >= 0 && x <= m_width)
        painter->drawLine(QPointF(x, 0), QPointF(x, m_height));
}

// The label fits when the handed painter's font, not the label font, says so.
void GraphPainter::addBandLabel(QPainter* painter, const QRectF& band, const QString& label,
                                TextList& texts) const
{
    // The 10 pixels are spare room: a 40 pixel text needs a band at least 50 wide.
    if (painter->fontMetrics().horizontalAdvance(label) + 10 > band.width())
        return;
    Text text;
    text.rect = band;
    text.text = label;
    text.font = &m_look.timeLabelsFont;
    text.color = m_look.timeLabelsColor;
    texts.append(text);
}

// Lays the durations out with a running start time, so 2 and 3 become bands from 0 to 2 and from 2
// to 5.
void GraphPainter::paintIntervals(QPainter* painter, TextList& texts) const
{
    const double w = m_width;
    int filled = 0;
    double start = 0;
    for (const qreal duration : m_look.intervals) {
        // Written as a negation so that NaN is skipped too; a skipped duration does not move the
        // start of the next one.
        if (!(duration > 0))
            continue;
        const double x0 = m_mapping.timeToPx(start, w);
        start += duration;
        const double x1 = m_mapping.timeToPx(start, w);
        const QRectF rect = band(x0, x1);
        if (!(rect.width() > 0))
            continue;
        // Colours alternate over the bands actually filled, not over list positions, so the first
        // filled band takes the even colour.
        painter->fillRect(rect, filled % 2 == 0 ? m_look.intervalEvenColor : m_look.intervalOddColor);
        ++filled;
        if (m_look.intervalsLabels)
            addBandLabel(painter, rect, QStringLiteral("%1s").arg(QString::number(std::round(duration), 'g', 6)),
                         texts);
    }

    if (!m_look.drawIntervalsBoundaries)
        return;
    // The lines need a second pass, because a band filled later would cover half of the line it
    // shares with its neighbour.
    painter->setPen(linePen(m_look.intervalBoundaryColor, 1));
    start = 0;
    for (const qreal duration : m_look.intervals) {
        if (!(duration > 0))
            continue;
        verticalLine(painter, m_mapping.timeToPx(start, w));
        start += duration;
        verticalLine(painter, m_mapping.timeToPx(start, w));
    }
}

// List position ties an entry to its colour index and to the hover index, so an unreadable entry
// is skipped without shifting the ones after it.
void GraphPainter::paintTimedIntervals(QPainter* painter, TextList& texts) const
{
    const double w = m_width;
    const QVariantList& entries = m_look.timedIntervals;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        double start = 0;
        double end = 0;
        if (!graphaxis::readTimePair(entries.at(k), start, end))
            continue;
        // An entry without an index gets -1, and as -1 % 2 is not 0 it takes the odd colour.
        const int colour = k < m_look.intervalIndices.size() ? m_look.intervalIndices.at(k) : -1;
        const double x0 = m_mapping.timeToPx(start, w);
        const double x1 = m_mapping.timeToPx(end, w);
        if (std::min(x0, x1) > w || std::max(x0, x1) < 0)
            continue;
        const QRectF rect = band(x0, x1);
        // Hovering wins over the alternating colours; the default hover index -1 matches no entry.
        if (k == m_look.hoverInterval)
            painter->fillRect(rect, m_look.intervalHoverColor);
        else
            painter->fillRect(rect, colour % 2 != 0 ? m_look.intervalOddColor : m_look.intervalEvenColor);
        // Unlike the ordered rectangle, x1 - x0 keeps its sign, so an interval whose end maps left
        // of its start is filled but not labelled. The label truncates, 4.9 s giving "4s", where
        // the duration bands round.
        if (m_look.intervalsLabels && x1 - x0 > 0 && rect.width() > 0)
            addBandLabel(painter, rect, QStringLiteral("%1s").arg(QString::number(std::trunc(end - start), 'f', 0)), texts);
    }

    if (!m_look.drawIntervalsBoundaries)
        return;
    painter->setPen(linePen(m_look.intervalBoundaryColor, 1));
    for (const QVariant& entry : entries) {
        double start = 0;
        double end = 0;
        if (!graphaxis::readTimePair(entry, start, end))
            continue;
        verticalLine(painter, m_mapping.timeToPx(start, w));
        verticalLine(painter, m_mapping.timeToPx(end, w));
    }
}

// Turns each visible sample into a fraction u of the width according to the mode. `place` then
// makes it a pixel, breaks the line at gaps and merges crowded columns, and `append` cuts the line
// into pieces.
void GraphPainter::paintCurve(QPainter* painter, int first, int last, double lo, double hi) const
{
    const QList<double>& samples = m_mapping.series()->values();
    const qsizetype count = samples.size();
    const double frames = m_mapping.framesPerInterval();
    const int mode = m_mapping.settings().visualize;
    // `frames` is a divisor below, so zero, NaN and infinity must stop here.
    if (count < 2 || !(frames > 0) || !std::isfinite(frames) || mode < graphaxis::Fixed
        || mode > graphaxis::Scrolling)
        return;
    const qsizetype from = std::max(first, 0);
    const qsizetype to = std::min<qsizetype>(last, count - 1);
    if (from > to)
        return;

    const double* data = samples.constData();
    const bool inverted = m_mapping.settings().direction == graphaxis::Inverted;
    // The newest sample's place within its sweep: sample 200 at 80 frames gives 2.5 pages and a
    // head of 0.5. A whole number of pages gives 1, the right edge, not 0.
    const double pages = double(to) / frames;
    const double head = pages - std::ceil(pages) + 1;

    painter->setPen(linePen(m_look.color, m_look.thickness));
    painter->setBrush(Qt::NoBrush);
    // The curve goes out in pieces of a few dozen points, each piece starting where the last ended: a
    // wide antialiased stroke of one long polyline costs many times more to fill than its pieces do.
    constexpr int piece = 32;
    QVarLengthArray<QPointF, piece> run;
    auto flush = [&] {
        // A single point makes no line, so a sample alone between two gaps leaves no mark.
        if (run.size() > 1)
            painter->drawPolyline(run.constData(), int(run.size()));
        run.clear();
    };
    auto append = [&](const QPointF& point) {
        if (run.size() == piece) {
            // Copied before the flush, which empties the run it comes from.
            const QPointF joint = run.last();
            flush();
            run.append(joint);
        }
        run.append(point);
    };
    // Where several samples share a pixel column, the column's first sample goes out as it is and the
    // rest as its lowest, highest and last value: what a repaint costs then follows the width, not the
    // series' length, and the picture stays the same.
    const bool decimate = frames / std::max(m_width, 1.0) > 2;
    // Tracks the pixel column being filled. `low` and `high` are y coordinates, so `low` is the
    // upper one on screen.
    struct Column
    {
        bool open = false;
        bool merged = false;
        double index = 0;
        double x = 0;
        double low = 0;
        double high = 0;
        double last = 0;
    } column;
    // Heights 50, 20, 90, 60 in one column go out as 50, 20, 90, 60: the first was sent on
    // arrival. Ending on the last value makes the line to the next column start at the right
    // height.
    auto closeColumn = [&] {
        if (column.open && column.merged) {
            append(QPointF(column.x, column.low));
            append(QPointF(column.x, column.high));
            append(QPointF(column.x, column.last));
        }
        column.open = false;
        column.merged = false;
    };
    bool penDown = false;
    // A point that cannot be placed (a value the range cannot map) is a gap, as a null sample is.
    auto place = [&](double u, double value) {
        double x = u * m_width;
        // Mirrored here, after u is known, so the modes below need no case for the direction.
        if (inverted)
            x = m_width - x;
        const double y = GraphMapping::valueToPx(value, m_height, lo, hi);
        if (!std::isfinite(x) || !std::isfinite(y)) {
            penDown = false;
            return;
        }
        // The pending column belongs to the stretch before the gap, so it must join the run before
        // the run is sent.
        if (!penDown) {
            closeColumn();
            flush();
        }
        // Merging needs the pen down; otherwise a gap inside one column would be bridged.
        if (decimate && penDown && column.open && std::floor(x) == column.index) {
            column.merged = true;
            column.low = std::min(column.low, y);
            column.high = std::max(column.high, y);
            column.last = y;
            return;
        }
        closeColumn();
        append(QPointF(x, y));
        column = {true, false, std::floor(x), x, y, y, y};
        penDown = true;
    };

    // Used by the wrapped mode only: false while the remains of the previous sweep are drawn, true
    // from the crossing on.
    bool inCurrentPage = false;
    for (qsizetype i = from; i <= to; ++i) {
        const double value = data[i];
        if (!OVTGraphValues::isValid(value)) {
            penDown = false;
            continue;
        }
        switch (mode) {
        case graphaxis::Fixed:
            place(double(i - from) / frames, value);
            break;
        case graphaxis::Scrolling:
            place(1 - double(to - i) / frames, value);
            break;
        case graphaxis::WrappedClear:
            // Samples of the previous sweep get a negative u and fall left of the item, so only
            // the current sweep shows.
            place(head - double(to - i) / frames, value);
            break;
        case graphaxis::Wrapped: {
            const double u = head - double(to - i) / frames;
            if (inCurrentPage) {
                // Sample before the crossing, visited a second time: lifting the pen prevents a
                // line back across the whole width.
                if (u < 0)
                    penDown = false;
                place(u, value);
            } else if (u < 0) {
                place(u + 1, value);
            } else if (i == from) {
                // The oldest visible sample is already in the current sweep, so there is no
                // crossing to draw.
                inCurrentPage = true;
                place(u, value);
            } else {
                // The trace leaves through the right edge, then re-enters through the left edge from
                // the sample before the crossing.
                place(u + 1, value);
                inCurrentPage = true;
                // With the loop's increment this resumes one sample back. At 80 frames and newest
                // sample 200, sample 160 is placed at u = 1, then 159 at -0.0125 and 160 again at
                // 0. It happens once, and i > from holds here, so the index stays in range.
                i -= 2;
            }
            break;
        }
        default:
            break;
        }
    }
    // The last column and the last piece are still pending when the samples run out.
    closeColumn();
    flush();
}

void GraphPainter::paintMarker(QPainter* painter, int last) const
{
    const int mode = m_mapping.settings().visualize;
    // A sweep needs two samples, as its trace does.
    if (!m_look.marker || (mode != graphaxis::Wrapped && mode != graphaxis::WrappedClear)
        || m_mapping.series()->values().size() < 2)
        return;
    const double fps = m_mapping.series()->fps();
    // With 30 fps, last = 199 and a 2.5 s interval, 6.63 s falls at 0.65 of the width, where the
    // trace ends. A rate of 0 gives a position that is not finite, which the next test drops.
    const double x = m_mapping.timeToPx(double(last) / fps, m_width);
    if (!std::isfinite(x))
        return;
    painter->setPen(QPen(m_look.markerColor, 1));
    painter->drawLine(QPointF(x, 0), QPointF(x, m_height));
}

void GraphPainter::paintValueLabels(QPainter* painter, double lo, double hi, TextList& texts) const
{
    // The same margins as in valueToPx, so the two ticks mark exactly hi and lo.
    const double top = 0.15 * m_height;
    const double bottom = 0.85 * m_height;
    painter->setPen(QPen(m_look.valueLabelsColor, 1));
    painter->drawLine(QPointF(0, top), QPointF(10, top));
    painter->drawLine(QPointF(0, bottom), QPointF(10, bottom));
    // Without any valid visible sample the range scaled to the visible part overflows to infinity;
    // the ticks then stay without numbers.
    if (!std::isfinite(hi - lo))
        return;
    for (const double y : {top, bottom}) {
        Text text;
        text.atBaseline = true;
        text.baseline = QPointF(10, y);
        text.text = QString::number(GraphMapping::pxToValue(y, m_height, lo, hi), 'f', 2);
        text.font = &m_look.valueLabelsFont;
        text.color = m_look.valueLabelsColor;
        texts.append(text);
    }
}
