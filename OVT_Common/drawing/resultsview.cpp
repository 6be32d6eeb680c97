/*
 * Keeps the samples of one measurement and turns them into diameters, a text and lines on the
 * canvas. addPoint() appends samples, while the minimum and maximum indices are set separately and
 * pick the two samples behind both diameters and the coloured lines. The indices are not checked
 * when set, so the getters test them on each use.
 */
#include "drawing/resultsview.h"

#include <QPainter>

#include <cmath>

namespace {

const QColor resultsColor(QStringLiteral("#FFFFFF"));
const QColor minimumColor(QStringLiteral("#FF00FF"));
const QColor maximumColor(QStringLiteral("#00FFFF"));

QPen rulePen(const QColor& color, double width)
{
    return QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// point + distance * direction, the product in single precision.
QPointF offset(const QPointF& point, const QVector2D& direction, double distance)
{
    return point + (direction * float(distance)).toPointF();
}

} // namespace

double ResultPoint::lumenWidth() const
{
    // Holds on either side of the centre point: -8 and 7 give 15, 3 and 10 give 7.
    return std::abs(in0 - in1);
}

double ResultPoint::wallWidth() const
{
    return std::abs(d0) + std::abs(d1);
}

ResultsView::ResultsView(QQuickItem* parent) : GraphicalElement(parent)
{
    m_color = resultsColor;
}

int ResultsView::elementType() const
{
    return 2;
}

bool ResultsView::validIndex(int index) const
{
    return index >= 0 && size_t(index) < m_samples.size();
}

double ResultsView::toMillimetres(double pixels) const
{
    // The negated test rejects NaN along with 0 and negative values. At 12 pixels per millimetre,
    // 60 pixels give 5.
    if (!(m_calibration > 0) || !std::isfinite(m_calibration))
        return 0;
    return pixels / m_calibration;
}

double ResultsView::getDiameterMin() const
{
    if (!validIndex(m_minIndex))
        return 0;
    return toMillimetres(m_samples[size_t(m_minIndex)].lumenWidth());
}

double ResultsView::getDiameterMax() const
{
    if (!validIndex(m_maxIndex))
        return 0;
    const ResultPoint& sample = m_samples[size_t(m_maxIndex)];
    // Spans the same two points that paint() joins for this sample: d0 = -30 and d1 = 30 give 60
    // pixels.
    return toMillimetres(std::abs(sample.d0 - sample.d1));
}

QString ResultsView::getInfos()
{
    QString text;
    if (validIndex(m_minIndex) && validIndex(m_maxIndex)) {
        text = QStringLiteral("min = ") + QString::number(getDiameterMin(), 'g', 6) + QLatin1Char('\n')
               + QStringLiteral("max = ") + QString::number(getDiameterMax(), 'g', 6);
    }
    return text + QLatin1Char('\n');
}

void ResultsView::addPoint(const QPointF& point, const QVector2D& direction, double d0, double d1, double in0,
                           double in1, double u0, double u1)
{
    m_samples.push_back(ResultPoint{point, direction, d0, d1, in0, in1, u0, u1});
}

double ResultsView::getDistanceIn(int index) const
{
    // A width cannot be negative, so -1 is distinct from a closed lumen's 0.
    return validIndex(index) ? m_samples[size_t(index)].lumenWidth() : -1;
}

double ResultsView::getDistanceOut(int index) const
{
    return validIndex(index) ? m_samples[size_t(index)].wallWidth() : -1;
}

void ResultsView::clear()
{
    // The indices survive, so a refill needs them set again; an old one could name an unrelated
    // new sample.
    m_samples.clear();
    m_image = QImage();
}

void ResultsView::paint(QPainter* painter)
{
    if (!isVisible() || m_samples.empty())
        return;
    const double w = m_scaleFactor / 2;
    const QPen normalPen = rulePen(getCurrentColor(), w);
    const QPen minimumPen = rulePen(minimumColor, 2 * w);
    const QPen maximumPen = rulePen(maximumColor, 2 * w);
    painter->setBrush(Qt::NoBrush);
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const ResultPoint& sample = m_samples[i];
        // The narrowest sample shows its open lumen, the widest its whole wall-to-wall width.
        double a = sample.in0;
        double b = sample.in1;
        // The minimum is tested first: when both indices name one sample, it is drawn as the
        // narrowest and no line shows the maximum.
        if (int(i) == m_minIndex) {
            painter->setPen(minimumPen);
        } else if (int(i) == m_maxIndex) {
            painter->setPen(maximumPen);
            a = sample.d0;
            b = sample.d1;
        } else {
            painter->setPen(normalPen);
        }
        // The distances are signed, so the line usually passes through the centre point: from (50,
        // 50) along (0, 1), -8 and 7 draw y = 42 to 57.
        painter->drawLine(offset(sample.point, sample.direction, a), offset(sample.point, sample.direction, b));
    }
}
