/*
 * Keeps an ordered point list, turns it into a chain of cubic Bezier segments and lets the mouse
 * place and drag the points. The emission of splineChanged refreshes the stored control points,
 * which the path, length and line crossing read; painting computes its own. Hover events prepare
 * each press: they judge the position during creation and pick the candidate point that a left
 * press then starts to drag.
 */
#include "drawing/elementspline.h"

#include "drawing/beziercurve.h"
#include "drawing/geometryutils.h"
#include "drawing/spline2d.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr float candidateDistance = 10.0f;
// A drag moves its point only once the pointer leaves this zone around the drag's start.
constexpr float dragThreshold = 1.0f;
constexpr int segmentLengthDepth = 10;

const QColor candidateColor(QStringLiteral("#0000EE"));
const QColor draggedColor(QStringLiteral("#00EE00"));

float distance(const QPointF& a, const QPointF& b)
{
    return (QVector2D(a) - QVector2D(b)).length();
}

} // namespace

ElementSpline::ElementSpline(QQuickItem* parent) : GraphicalElement(parent)
{
    // Connected first, so within one thread the control points are already up to date when later
    // connected receivers of splineChanged run.
    connect(this, &ElementSpline::splineChanged, this, &ElementSpline::computeCPs);
}

bool ElementSpline::isValid() const
{
    return true;
}

bool ElementSpline::isValidPosition(const QPointF&) const
{
    return true;
}

void ElementSpline::addPoint(QPointF point)
{
    // The control points stay those of the old list until the next splineChanged; until then
    // computeApproxLength returns 0 if they are too few for the new segment.
    m_points.append(point);
}

void ElementSpline::setPolygon(const QPolygonF& points)
{
    m_points = points;
    setState(NORMAL);
    emit splineChanged();
    requestRepaint();
}

void ElementSpline::debugPrint()
{
    qDebug().noquote() << "ElementSpline: " + m_name;
}

void ElementSpline::computeCPs()
{
    m_controlPoints.clear();
    GeometryUtils::computeCPs(m_points, m_closed, m_controlPoints);
}

QPainterPath ElementSpline::computePainterPath() const
{
    return _computeOpenPainterPath(m_points, m_controlPoints);
}

QPainterPath ElementSpline::_computeOpenPainterPath(const QPolygonF& points, const std::vector<QPointF>& controlPoints)
{
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    // Control points of other points (a list changed since) draw nothing rather than read past the end.
    if (controlPoints.size() < size_t(2 * (points.size() - 1)))
        return path;
    // Segment k runs from point k to k + 1 with control points 2k and 2k + 1, so four points need
    // six control points. A single point leaves a path with a start and no segment.
    for (qsizetype k = 0; k + 1 < points.size(); ++k)
        path.cubicTo(controlPoints[size_t(2 * k)], controlPoints[size_t(2 * k + 1)], points[k + 1]);
    return path;
}

bool ElementSpline::pointHit(const QPoint& pos) const
{
    if (m_points.size() < 2)
        return false;
    QPointF closest;
    int index = -1;
    // Works from the points themselves, not from the stored control points, so points added
    // without a signal count at once.
    if (GeometryUtils::getClosestPoint(QVector2D(pos), m_smooth, m_closed, m_points, closest, index) < 0)
        return false;
    return float(2 * m_scaleFactor) > distance(closest, pos);
}

bool ElementSpline::intersectsLine(const QPointF& origin, const QVector2D& direction, double& t, double step) const
{
    Spline2D spline;
    spline.points = m_points;
    // These are the control points of the last splineChanged, so the crossing is that of the curve
    // as it was announced.
    spline.controlPoints = m_controlPoints;
    return spline.intersectsLine(origin, direction, t, step);
}

double ElementSpline::computeApproxLength() const
{
    // Signed on purpose of the test below: an empty list gives -1 and returns 0, as a single point
    // does.
    const qsizetype segments = m_points.size() - 1;
    if (segments < 1 || m_controlPoints.size() < size_t(2 * segments))
        return 0;
    double length = 0;
    for (qsizetype k = 0; k < segments; ++k)
        length += BezierCurve(m_points[k], m_controlPoints[size_t(2 * k)], m_controlPoints[size_t(2 * k + 1)],
                              m_points[k + 1])
                      .computeApproxLength(segmentLengthDepth);
    return length;
}

void ElementSpline::appendDistinct(const QPointF& point)
{
    // Keeps a click on the last point's place from adding a segment of zero length. Earlier points
    // are not compared, so a curve may return to one of them.
    if (m_points.isEmpty() || !(m_points.last() == point))
        m_points.append(point);
}

void ElementSpline::hoverMoveEvent(QHoverEvent* event)
{
    m_pointerPosition = roundedPosition(event->position());
    // A press in creation tests this stored verdict and does not judge its own position.
    if (m_state == CREATION)
        m_valid = isValidPosition(m_pointerPosition);
    if (m_highlighted && m_draggedPoint < 0) {
        m_candidatePoint = -1;
        // The nearest point strictly within 10 pixels wins, the lower index on a tie: distances
        // 12, 7 and 4 select index 2, and 10 or more for all leaves -1.
        float best = candidateDistance;
        for (qsizetype k = 0; k < m_points.size(); ++k) {
            const float d = distance(m_points[k], m_pointerPosition);
            if (d < best) {
                best = d;
                m_candidatePoint = int(k);
            }
        }
        requestRepaint();
    }
}

void ElementSpline::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = roundedPosition(event->position());
    if (m_state == CREATION) {
        if (event->button() == Qt::LeftButton && m_valid) {
            appendDistinct(p);
        } else if (event->button() == Qt::RightButton) {
            // For type 0 the ending click is itself a point and is added before the count: one
            // point plus a right click elsewhere makes two and completes the spline, while a right
            // click on that same point leaves creation running.
            if (m_valid && elementType() == 0)
                appendDistinct(p);
            if (m_points.size() >= 2 && m_valid) {
                // Set directly: the end of creation is announced by creationCompleted alone.
                m_state = NORMAL;
                m_valid = true;
                // Sent before creationCompleted, since the clicks of creation emit nothing and the
                // control points must exist when its receivers run.
                emit splineChanged();
                emit creationCompleted();
            }
        }
    }
    // The upper bound matters because setCandidatePoint stores any index and setPolygon may
    // shorten the list without resetting it.
    if (event->button() == Qt::LeftButton && m_highlighted && m_candidatePoint >= 0
        && m_candidatePoint < m_points.size()) {
        setState(EDITING);
        m_draggedPoint = m_candidatePoint;
        m_candidatePoint = -1;
        // The threshold is measured from the point's old place, not from the pointer, which may
        // have grabbed it from up to 10 pixels away.
        m_pressPosition = m_points[m_draggedPoint];
    }
}

void ElementSpline::mouseMoveEvent(QMouseEvent* event)
{
    m_pointerPosition = roundedPosition(event->position());
    if (m_state != EDITING)
        return;
    m_valid = isValidPosition(m_pointerPosition);
    if (m_draggedPoint >= 0 && m_draggedPoint < m_points.size()
        && distance(m_pointerPosition, m_pressPosition) > dragThreshold) {
        m_points[m_draggedPoint] = m_pointerPosition;
        emit splineChanged();
        requestRepaint();
    }
}

void ElementSpline::mouseReleaseEvent(QMouseEvent*)
{
    if (m_state != EDITING)
        return;
    // Emitted while the state is still EDITING and the index still set, so receivers can ask
    // draggedPoint(). A click that never moved the point also gets here.
    if (m_draggedPoint >= 0 && isValid())
        emit editingDone();
    m_candidatePoint = -1;
    m_draggedPoint = -1;
    setState(SELECTED);
}

void ElementSpline::paint(QPainter* painter)
{
    if (!isVisible() || m_points.isEmpty())
        return;
    painter->setPen(QPen(getCurrentColor(), 2.5 * m_scaleFactor, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);

    // In creation the curve runs on to the pointer.
    QPolygonF curve = m_points;
    if (m_state == CREATION)
        curve.append(m_pointerPosition);
    // Computed afresh for the local curve, because the stored control points do not include the
    // pointer's segment.
    std::vector<QPointF> controlPoints;
    GeometryUtils::computeCPs(curve, false, controlPoints);
    painter->drawPath(_computeOpenPainterPath(curve, controlPoints));

    if (!m_highlighted)
        return;
    const auto dot = [&](const QPointF& point, const QColor& color, double width) {
        painter->setPen(QPen(color, width * m_scaleFactor, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawPoint(point);
    };
    // Small dots come first, so that the larger candidate and dragged dots cover them.
    for (const QPointF& point : std::as_const(m_points))
        dot(point, m_modificationColor, 5);
    if (m_candidatePoint >= 0 && m_candidatePoint < m_points.size())
        dot(m_points[m_candidatePoint], candidateColor, 10);
    if (m_draggedPoint >= 0 && m_draggedPoint < m_points.size())
        dot(m_points[m_draggedPoint], draggedColor, 10);
}
