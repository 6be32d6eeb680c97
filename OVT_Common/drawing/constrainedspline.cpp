/*
 * Lets the user draw a plaque contour tied to a vessel border, and turns it into a closed outline.
 * Hovering and clicking settle the border, the range t0 to t1 along it and the contour points;
 * buildArea() then joins the contour to that stretch of border. Painting, hit testing, the
 * perimeter and the mask all read the resulting m_areaPolygon, so they reflect the last rebuild.
 * The borders must be set before hovering can choose a start, and the canvas must be set for other
 * plaques to be taken into account.
 */
#include "drawing/constrainedspline.h"

#include "drawing/canvasmanager.h"
#include "drawing/geometryutils.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

// Squared distances: a border within about 316 px is chosen, one within about 31.6 px is followed.
constexpr float chooseDistance2 = 100000.0f;
constexpr float followDistance2 = 1000.0f;
// In pixels along a segment; it keeps contours that merely touch at a segment's end from counting
// as crossing.
constexpr float crossingMargin = 1e-5f;

const QColor startMarkerColor(QStringLiteral("#ffff00"));

float squaredDistance(const QPointF& a, const QPointF& b)
{
    return (QVector2D(a) - QVector2D(b)).lengthSquared();
}

// The lumen outline: the first border on, the second border back.
QPolygonF lumenOutline(const ElementSpline* first, const ElementSpline* second)
{
    QList<QPointF> outline;
    QList<QPointF> back;
    GeometryUtils::discretizeSpline(first->polygon(), false, outline);
    GeometryUtils::discretizeSpline(second->polygon(), false, back);
    if (outline.size() > 1 && back.size() > 1) {
        // The second border must run against the first for the ring not to cross itself. With
        // borders (0,0) to (100,0) and (0,50) to (100,50), the far end is about 112 away and the
        // near one 50, so the second is reversed.
        if (QLineF(outline.first(), back.last()).length() > QLineF(outline.first(), back.first()).length())
            std::reverse(back.begin(), back.end());
        outline.append(back);
    }
    return QPolygonF(outline);
}

} // namespace

ConstrainedSpline::ConstrainedSpline(QQuickItem* parent) : ElementSpline(parent)
{
    m_color = QColor(QStringLiteral("#ffffff"));
    // Emitting splineChanged is therefore enough to refresh the outline after the contour's own
    // edits.
    connect(this, &ElementSpline::splineChanged, this, &ConstrainedSpline::buildArea);
}

ConstrainedSpline::ConstrainedSpline(ElementSpline* first, ElementSpline* second, float t0, float t1,
                                     QQuickItem* parent)
    : ConstrainedSpline(parent)
{
    m_t0 = std::min(t0, t1);
    m_t1 = std::max(t0, t1);
    setConstraints(first, second);
    m_constrainingBorder = first;
    // A rebuilt plaque follows later edits of its border as a drawn one does.
    followBorder(first);
}

int ConstrainedSpline::elementType() const
{
    return 1;
}

void ConstrainedSpline::debugPrint()
{
    qDebug().noquote() << "ConstrainedSpline: " + m_name;
}

double ConstrainedSpline::computePerimeter()
{
    return GeometryUtils::computeLength(m_areaPolygon, true);
}

bool ConstrainedSpline::isValid() const
{
    return true;
}

void ConstrainedSpline::setCanvas(CanvasManager* canvas)
{
    m_canvas = canvas;
}

void ConstrainedSpline::setConstraints(GraphicalElement* first, GraphicalElement* second)
{
    // A null pointer also fails the cast and is left out, so the list may end up with fewer than
    // two borders; isValidPosition() checks for that.
    m_constraints.clear();
    for (GraphicalElement* element : {first, second}) {
        if (auto* border = qobject_cast<ElementSpline*>(element))
            m_constraints.emplace_back(border);
        else
            qDebug() << "ConstrainedSpline::setConstraints: a border that is no spline is left out:" << element;
    }
}

std::vector<ConstrainedSpline*> ConstrainedSpline::otherPlaques() const
{
    std::vector<ConstrainedSpline*> plaques;
    if (!m_canvas)
        return plaques;
    for (ConstrainedSpline* plaque : m_canvas->getPlaques()) {
        if (plaque != this)
            plaques.push_back(plaque);
    }
    return plaques;
}

bool ConstrainedSpline::isValidPosition(const QPointF& position) const
{
    // Without two living borders there is no lumen to test against, and every position is
    // accepted.
    if (m_constraints.size() != 2 || !m_constraints[0] || !m_constraints[1])
        return true;
    if (!lumenOutline(m_constraints[0], m_constraints[1]).containsPoint(position, Qt::WindingFill))
        return false;
    return !crossesAnotherPlaque(position);
}

bool ConstrainedSpline::crossesAnotherPlaque(const QPointF& position) const
{
    if (!m_constrainingBorder || m_points.isEmpty())
        return false;
    // Tests the whole contour so far plus the segment to the new position, as straight segments
    // between its points, against the sampled curves of the other plaques.
    QList<QPointF> contour = m_points;
    contour.append(position);
    for (const ConstrainedSpline* plaque : otherPlaques()) {
        QList<QPointF> other;
        GeometryUtils::discretizeSpline(plaque->polygon(), false, other);
        for (qsizetype k = 0; k + 1 < contour.size(); ++k) {
            const QVector2D segment(contour[k + 1] - contour[k]);
            const float length = segment.length();
            // Repeated points give a segment without length, which has no direction to cast along.
            if (!(length > crossingMargin))
                continue;
            double t = 0;
            GeometryUtils::linePolyLineInters(contour[k], segment / length, other, t);
            // The direction has unit length, so t is a distance along the segment. On a segment 50
            // long, t = 20 is a crossing, 0 or 50 only a touch, and -5 or 70 lies beyond its ends.
            // A t left at its initial 0 counts as no crossing.
            if (t > crossingMargin && t < length - crossingMargin)
                return true;
        }
    }
    return false;
}

void ConstrainedSpline::followBorder(ElementSpline* border)
{
    // Hovering calls this on move after move; the unique connection keeps one border change from
    // rebuilding the outline several times.
    if (border)
        connect(border, &ElementSpline::splineChanged, this, &ConstrainedSpline::buildArea, Qt::UniqueConnection);
}

void ConstrainedSpline::chooseBorderAndStart(const QPoint& pointer)
{
    const QVector2D p(pointer);
    // Starting at the limit lets a border win only when it is nearer than both the limit and the
    // borders tried before. If none qualifies, the earlier choice stays.
    float best = chooseDistance2;
    for (const QPointer<ElementSpline>& border : m_constraints) {
        if (!border)
            continue;
        QPointF q;
        int index = -1;
        float t = GeometryUtils::getClosestPoint(p, border->smooth(), border->closed(), border->polygon(), q, index);
        if (t < 0)
            continue;
        // A start inside another plaque of this border goes to that plaque's nearer end.
        for (const ConstrainedSpline* plaque : otherPlaques()) {
            const QPolygonF points = plaque->polygon();
            if (plaque->constrainingBorder() != border || points.isEmpty())
                continue;
            if (plaque->t0() <= t && t <= plaque->t1()) {
                // For a plaque from 100 to 180, t = 130 moves to 100 and t = 160 moves to 180; the
                // exact middle goes to the t0 end. Point and t must move together, which relies on
                // the plaque's points running from t0 to t1.
                if (t - plaque->t0() > plaque->t1() - t) {
                    q = points.last();
                    t = plaque->t1();
                } else {
                    q = points.first();
                    t = plaque->t0();
                }
            }
        }
        // Measured to the start after it was moved, so a border whose start was pushed away can
        // lose to the other one.
        const float d2 = squaredDistance(p.toPointF(), q);
        if (t >= 0 && d2 < best) {
            m_constrainingBorder = border;
            m_t0 = t;
            m_startPoint = q;
            best = d2;
        }
    }
    // Farther away, the border and start are still remembered for the first click, but the border
    // is not connected and no repaint is requested here.
    if (best < followDistance2) {
        followBorder(m_constrainingBorder);
        requestRepaint();
    }
}

void ConstrainedSpline::hoverMoveEvent(QHoverEvent* event)
{
    ElementSpline::hoverMoveEvent(event);
    // Once the first point is set, hovering must no longer move the start or change the border.
    if (m_points.isEmpty() && !m_constraints.empty())
        chooseBorderAndStart(roundedPosition(event->position()));
}

bool ConstrainedSpline::enclosesAnotherPlaque(float t) const
{
    const float lo = std::min(t, m_t0);
    const float hi = std::max(t, m_t0);
    for (const ConstrainedSpline* plaque : otherPlaques()) {
        // Both comparisons are strict: a contour from 50 to 200 encloses a plaque from 80 to 120,
        // but not one from 50 to 120 that shares its end.
        if (plaque->constrainingBorder() == m_constrainingBorder && plaque->t0() > lo && plaque->t1() < hi)
            return true;
    }
    return false;
}

void ConstrainedSpline::mousePressEvent(QMouseEvent* event)
{
    if (m_state == CREATION && m_constrainingBorder) {
        if (event->button() == Qt::LeftButton && m_points.isEmpty()) {
            // The start found while hovering is used rather than the click position, which keeps
            // the first point on the border at m_t0.
            m_points.append(m_startPoint);
            return;
        }
        // The end is the border point nearest the click, wherever the click is (on the border itself,
        // outside the lumen): only an end that would take in or cross another plaque is refused.
        if (event->button() == Qt::RightButton) {
            // Needs the start and at least one further point before the contour can be closed.
            if (m_points.size() < 2)
                return;
            QPointF q;
            int index = -1;
            const float t = GeometryUtils::getClosestPoint(QVector2D(roundedPosition(event->position())),
                                                           m_constrainingBorder->smooth(),
                                                           m_constrainingBorder->closed(),
                                                           m_constrainingBorder->polygon(), q, index);
            // Refusing before anything is stored leaves the contour open and unchanged, so another
            // right click can try a different end.
            if (t < 0 || enclosesAnotherPlaque(t) || crossesAnotherPlaque(q))
                return;
            m_t1 = t;
            m_points.append(q);
            m_valid = true;
            // Range and points are turned round together. A contour drawn from 180 to 100 becomes
            // 100 to 180 with its points reversed, so the first point still lies at t0.
            if (m_t0 > m_t1) {
                std::swap(m_t0, m_t1);
                std::reverse(m_points.begin(), m_points.end());
            }
            // Emitted only after the ordering, because the connected buildArea() reads both the
            // range and the points.
            emit splineChanged();
        }
    }
    ElementSpline::mousePressEvent(event);
}

void ConstrainedSpline::buildArea()
{
    QList<QPointF> outline;
    GeometryUtils::discretizeSpline(m_points, false, outline);
    if (m_constrainingBorder && !outline.isEmpty()) {
        QList<QPointF> border;
        GeometryUtils::discretizeSpline(m_constrainingBorder->polygon(), m_constrainingBorder->controlPoints(), border,
                                        std::min(m_t0, m_t1), std::max(m_t0, m_t1));
        // The contour ends at t1, so the border has to lead back from t1 to t0. For a range of 100
        // to 180 the samples are reversed to run from 180 to 100, closing the ring without a jump.
        if (m_t0 <= m_t1)
            std::reverse(border.begin(), border.end());
        outline.append(border);
    }
    m_areaPolygon = QPolygonF(outline);
    requestRepaint();
}

bool ConstrainedSpline::isPointInside(const QPoint& pos) const
{
    return m_areaPolygon.containsPoint(pos, Qt::WindingFill);
}

cv::Mat ConstrainedSpline::computeMask(const QSize& size) const
{
    // Negative sizes, as in a default QSize, are clamped to zero and give an empty matrix, which
    // fillMask() leaves alone.
    cv::Mat mask = cv::Mat::zeros(std::max(0, size.height()), std::max(0, size.width()), CV_8UC1);
    fillMask(mask);
    return mask;
}

void ConstrainedSpline::fillMask(cv::Mat& mask) const
{
    if (m_areaPolygon.isEmpty() || mask.empty())
        return;
    std::vector<std::vector<cv::Point>> contours(1);
    contours[0].reserve(size_t(m_areaPolygon.size()));
    for (const QPointF& point : m_areaPolygon)
        contours[0].emplace_back(int(point.x()), int(point.y()));
    cv::fillPoly(mask, contours, cv::Scalar(255), cv::LINE_8, 0);
}

PlaqueData ConstrainedSpline::getData() const
{
    PlaqueData data;
    data.t0 = m_t0;
    data.t1 = m_t1;
    data.polygon = m_points;
    // The border is stored by name; the name is empty when the border is gone or none was chosen.
    data.border = m_constrainingBorder ? m_constrainingBorder->name() : QString();
    data.area = m_area;
    data.perimeter = m_perimeter;
    data.mean = m_mean;
    data.stddev = m_stddev;
    data.skewness = m_skewness;
    data.kurtosis = m_kurtosis;
    data.stenosi = m_stenosi;
    data.stenosi_circ = m_stenosiCirc;
    return data;
}

void ConstrainedSpline::setData(const PlaqueData& data)
{
    // Sorted as in the constructor, to keep t0 <= t1. This does not rebuild the outline, which
    // follows the new range at the next buildArea().
    m_t0 = std::min(data.t0, data.t1);
    m_t1 = std::max(data.t0, data.t1);
    m_area = data.area;
    m_perimeter = data.perimeter;
    m_mean = data.mean;
    m_stddev = data.stddev;
    m_skewness = data.skewness;
    m_kurtosis = data.kurtosis;
    m_stenosi = data.stenosi;
    m_stenosiCirc = data.stenosi_circ;
}

void ConstrainedSpline::paint(QPainter* painter)
{
    if (!isVisible())
        return;
    ElementSpline::paint(painter);
    if (m_constrainingBorder && m_points.isEmpty()) {
        painter->setPen(QPen(startMarkerColor, 2.5 * m_scaleFactor));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(m_startPoint, 8 * m_scaleFactor, 8 * m_scaleFactor);
    }
    // The filled outline is hidden while a point is being dragged.
    if (!m_areaPolygon.isEmpty() && m_draggedPoint < 0) {
        const QColor color = getCurrentColor();
        QColor fill = color;
        fill.setAlpha(128);
        painter->setPen(QPen(color, 2.5 * m_scaleFactor));
        painter->setBrush(fill);
        painter->drawPolygon(m_areaPolygon, Qt::OddEvenFill);
        painter->setBrush(QBrush(Qt::transparent, Qt::SolidPattern));
    }
}
