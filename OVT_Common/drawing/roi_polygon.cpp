/*
 * Builds, edits, draws and measures a polygon or spline outline. m_polygon holds item pixels
 * during creation and box-relative coordinates afterwards; _finalizeCreation() converts them, and
 * _exitEditing() maps the edited vertices back to pixels and runs it again so that the box fits
 * them. The pointer handlers share m_hoveredVertex and m_draggedVertex: hovering picks a vertex, a
 * press makes it the dragged one and a release clears both. Straight outlines are measured from
 * their vertices, splines by counting pixels of a rendered mask.
 */
#include "drawing/roi_polygon.h"

#include "drawing/geometryutils.h"
#include "drawing/roimask.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVector2D>

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

const QColor crossingColor(QStringLiteral("#EE0000"));
// In item pixels, as it is compared with distances between shown vertices and the cursor.
constexpr float vertexReach = 10.0f;

// Control points of every vertex from its cyclic neighbours.
void cyclicControlPoints(const QPolygonF& outline, QList<QPointF>& incoming, QList<QPointF>& outgoing)
{
    // Adding n before subtracting 1 keeps the index from going negative: vertex 0 takes the last
    // vertex as its predecessor. An empty outline never reaches the modulo.
    const qsizetype n = outline.size();
    incoming.resize(n);
    outgoing.resize(n);
    for (qsizetype k = 0; k < n; ++k)
        GeometryUtils::computeCPs(outline[(k + n - 1) % n], outline[k], outline[(k + 1) % n], incoming[k],
                                  outgoing[k], GeometryUtils::tension);
}

} // namespace

// Walks the ring from the vertex after index round to the one before it, then hands over the
// vertex itself as the added point. For index 2 of 5 the others are 3, 4, 0, 1, so the two edges
// under test are 1-2 and 2-3. An index out of range answers false.
bool vertexGeneratesSelfIntersection(const QPolygonF& polygon, int index)
{
    const int n = int(polygon.size());
    if (index < 0 || index >= n)
        return false;
    QPolygonF others;
    others.reserve(n - 1);
    for (int k = 1; k < n; ++k)
        others.append(polygon[(index + k) % n]);
    return GeometryUtils::selfIntersects(others, polygon[index], true);
}

ROI_Polygon::ROI_Polygon(QQuickItem* parent) : AbstractROI(ROI_Type::PolygonROI, parent)
{
    // The right button is needed as well, because a right click finishes creation and Qt delivers
    // presses of accepted buttons only.
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

void ROI_Polygon::setUseSpline(const bool& useSpline)
{
    // Signalled even if the value is unchanged. The switch also changes how area, perimeter and
    // mask are computed, not just the drawing.
    m_useSpline = useSpline;
    update();
    emit roiChanged();
}

void ROI_Polygon::setClosed(const bool& closed)
{
    // Decides whether splinePath() draws the last segment of a finished spline. Straight drawing,
    // area, perimeter and mask treat the outline as closed either way.
    m_closed = closed;
    update();
    emit roiChanged();
}

// --- outline -----------------------------------------------------------------------------------------

QPolygonF ROI_Polygon::getCenteredPolygonRepresentation() const
{
    // Scaled about the origin, neither turned nor moved: in a 200 by 100 region the vertex (0.5,
    // -0.5) becomes (100, -50).
    QPolygonF outline;
    outline.reserve(m_polygon.size());
    for (const QPointF& v : m_polygon)
        outline.append(QPointF(v.x() * roiWidth(), v.y() * roiHeight()));
    return outline;
}

QPointF ROI_Polygon::shownPoint(const QPointF& normalised) const
{
    // QTransform applies the last call first, so the vertex is turned about the region's centre
    // and then moved to its place.
    QTransform place;
    place.translate(roiPosition().x(), roiPosition().y());
    place.rotate(roiRotation());
    return place.map(QPointF(normalised.x() * roiWidth(), normalised.y() * roiHeight()));
}

bool ROI_Polygon::isPointInside(const QPoint& point) const
{
    // Tests against the straight edges between the vertices, also when the spline is what is
    // drawn.
    return getXformedPolygonRepresentation().containsPoint(point, Qt::WindingFill);
}

// --- creation and editing ----------------------------------------------------------------------------

void ROI_Polygon::_clear()
{
    // A unit box at the origin without rotation makes normalised and item coordinates the same, so
    // the pixel vertices added during creation can pass through the same mapping as normalised
    // ones.
    assignGeometry(QPointF(0, 0), 1, 1, 0);
    m_polygon.clear();
}

void ROI_Polygon::_startCreation()
{
    _clear();
    update();
}

void ROI_Polygon::_duringCreation(const QPoint&)
{
    // The pointer is drawn as a provisional vertex, so the outline has to follow it.
    update();
}

void ROI_Polygon::_exitCreation() {}

void ROI_Polygon::_startEditing()
{
    // Indices left from an earlier edit may no longer fit the vertices.
    m_hoveredVertex = -1;
    m_draggedVertex = -1;
}

void ROI_Polygon::_exitEditing()
{
    AbstractROI::_exitEditing();
    // The copy must be taken before the vertices are overwritten with pixels, the form
    // _finalizeCreation() expects. Any rotation is absorbed on the way: the turned positions
    // become the vertices of a new upright box with rotation 0.
    const QPolygonF normalised = m_polygon;
    m_polygon = getXformedPolygonRepresentation();
    // A flattened outline keeps its last normalisation rather than divide by a zero side.
    if (!_finalizeCreation())
        m_polygon = normalised;
}

bool ROI_Polygon::_finalizeCreation()
{
    const QRectF box = m_polygon.boundingRect();
    // Catches an empty polygon, a single vertex and vertices on one horizontal or vertical line.
    // The negated form also refuses NaN. On refusal the state and geometry stay as they were.
    if (!(box.width() > 0 && box.height() > 0)) {
        qDebug() << "ROI_Polygon: a polygon without width or height cannot be finished:" << m_polygon;
        return false;
    }
    setState(ROI_State::NORMAL);
    // With a box from (100, 50) to (300, 150) the centre is (200, 100), and the vertex (300, 50)
    // becomes (100 / 200, -50 / 100) = (0.5, -0.5).
    const QPointF c = box.center();
    assignGeometry(c, box.width(), box.height(), 0);
    for (QPointF& v : m_polygon)
        v = QPointF((v.x() - c.x()) / box.width(), (v.y() - c.y()) / box.height());
    emit roiChanged();
    update();
    return true;
}

void ROI_Polygon::mousePressEvent(QMouseEvent* event)
{
    // Presses during creation do not reach the base. A left click that would make the outline
    // cross itself is swallowed without adding a vertex, and a right click on a crossing outline
    // leaves creation running.
    if (state() == ROI_State::CREATION) {
        event->accept();
        if (event->button() == Qt::LeftButton) {
            const QPoint p = roundedPosition(event->position());
            if (GeometryUtils::selfIntersects(m_polygon, p, false))
                return;
            m_polygon.append(p);
            update();
        } else if (event->button() == Qt::RightButton && !GeometryUtils::selfIntersects(m_polygon)) {
            _finalizeCreation();
        }
        return;
    }
    if (state() == ROI_State::EDITING) {
        event->accept();
        // Takes the vertex found by the last hover move. Its normalised position goes into
        // startCenter(), which serves both as the anchor of the drag and as the place to return to
        // if the drag is rejected.
        if (event->button() == Qt::LeftButton && m_hoveredVertex >= 0) {
            m_draggedVertex = m_hoveredVertex;
            m_hoveredVertex = -1;
            setStartCenter(m_polygon[m_draggedVertex]);
        }
        return;
    }
    AbstractROI::mousePressEvent(event);
}

void ROI_Polygon::mouseMoveEvent(QMouseEvent* event)
{
    AbstractROI::mouseMoveEvent(event);
    if (state() != ROI_State::EDITING || m_draggedVertex < 0 || m_draggedVertex >= m_polygon.size())
        return;
    const QPointF p = roundedPosition(event->position());
    const QPointF anchor = startCenter();
    const QPointF shownAnchor = shownPoint(anchor);
    const double distance = QLineF(shownAnchor, p).length();
    // Measured from the anchor, not from the last event: within one pixel of it the vertex keeps
    // its current place. A zero side could not be divided by below.
    if (!(distance > 1) || roiWidth() == 0 || roiHeight() == 0)
        return;
    // The pixel offset is turned into the region's own axes before it is normalised. In a 200 by
    // 100 region turned by 90 degrees, a drag of (0, 20) turns back to (20, 0), a delta of (0.1,
    // 0).
    const QPointF turnedBack = QTransform().rotate(-roiRotation()).map(p - shownAnchor);
    const QPointF delta(turnedBack.x() / roiWidth(), turnedBack.y() / roiHeight());
    // Computed from the fixed anchor, so rounding does not add up over a long drag. The vertex may
    // leave the -0.5 ... 0.5 range until _exitEditing() refits the box.
    m_polygon[m_draggedVertex] = anchor + delta;
    qDebug() << "distance = " << distance;
    qDebug() << "delta = " << delta;
    // A crossing is only coloured while the button is down; mouseReleaseEvent() decides whether
    // the position stays.
    setDrawingColor(vertexGeneratesSelfIntersection(m_polygon, m_draggedVertex) ? crossingColor : defaultColor());
    emit roiChanged();
    update();
}

void ROI_Polygon::mouseReleaseEvent(QMouseEvent* event)
{
    AbstractROI::mouseReleaseEvent(event);
    // A drop that makes the outline cross itself puts the vertex back at its anchor, so the check
    // has to run before the index is cleared.
    if (m_draggedVertex >= 0 && m_draggedVertex < m_polygon.size()
        && vertexGeneratesSelfIntersection(m_polygon, m_draggedVertex)) {
        m_polygon[m_draggedVertex] = startCenter();
        setDrawingColor(defaultColor());
        emit roiChanged();
        update();
    }
    m_hoveredVertex = -1;
    m_draggedVertex = -1;
}

void ROI_Polygon::hoverMoveEvent(QHoverEvent* event)
{
    AbstractROI::hoverMoveEvent(event);
    const QPoint cursor = roundedPosition(event->position());
    if (state() == ROI_State::CREATION) {
        setDrawingColor(GeometryUtils::selfIntersects(m_polygon, cursor, true) ? crossingColor : defaultColor());
        update();
    } else if (state() == ROI_State::EDITING && m_draggedVertex < 0) {
        // Skipped during a drag so that the dragged vertex is not replaced. Beyond 10 pixels
        // nothing is hovered, and at equal distances the lower index wins.
        const QPolygonF shown = getXformedPolygonRepresentation();
        int nearest = -1;
        float best = vertexReach;
        for (qsizetype k = 0; k < shown.size(); ++k) {
            const float distance = QVector2D(shown[k] - QPointF(cursor)).length();
            if (distance < best) {
                best = distance;
                nearest = int(k);
            }
        }
        m_hoveredVertex = nearest;
        update();
    }
}

// --- painting ----------------------------------------------------------------------------------------

QPainterPath ROI_Polygon::splinePath(const QPolygonF& outline) const
{
    QPainterPath path;
    const qsizetype n = outline.size();
    if (n < 2)
        return path;
    path.moveTo(outline[0]);
    if (state() == ROI_State::CREATION) {
        if (n < 3) {
            path.lineTo(outline[1]);
            return path;
        }
        // Open spline: the end points are their own control points.
        QPointF previousOut = outline[0];
        // Every inner vertex ends one segment with its incoming control point and hands its
        // outgoing one to the next. With 4 points the loop draws 0-1 and 1-2, and the call after
        // it draws 2-3.
        for (qsizetype i = 1; i + 1 < n; ++i) {
            QPointF in;
            QPointF out;
            GeometryUtils::computeCPs(outline[i - 1], outline[i], outline[i + 1], in, out, GeometryUtils::tension);
            path.cubicTo(previousOut, in, outline[i]);
            previousOut = out;
        }
        path.cubicTo(previousOut, outline[n - 1], outline[n - 1]);
        return path;
    }
    // Neighbours are taken cyclically even when the outline is not closed, so opening it drops the
    // last segment without bending the others.
    QList<QPointF> incoming;
    QList<QPointF> outgoing;
    cyclicControlPoints(outline, incoming, outgoing);
    for (qsizetype k = 1; k < n; ++k)
        path.cubicTo(outgoing[k - 1], incoming[k], outline[k]);
    if (m_closed)
        path.cubicTo(outgoing[n - 1], incoming[0], outline[0]);
    return path;
}

void ROI_Polygon::paint(QPainter* painter)
{
    if (!isVisible())
        return;
    AbstractROI::paint(painter);
    const QBrush saved = painter->brush();
    painter->setBrush(QBrush(Qt::transparent));
    painter->setPen(QPen(drawingColor(), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setRenderHint(QPainter::Antialiasing, true);

    // A local copy, so the pointer position appended during creation never enters m_polygon.
    QPolygonF shown = getXformedPolygonRepresentation();
    if (!shown.isEmpty()) {
        if (state() == ROI_State::CREATION)
            shown.append(lastPointerPosition());
        if (!m_useSpline)
            painter->drawPolygon(shown, Qt::OddEvenFill);
        else
            painter->drawPath(splinePath(shown));

        // Nothing is appended in this state, so indices into shown match those of m_polygon. The
        // larger marks are drawn last to cover the plain vertex dots.
        if (state() == ROI_State::EDITING) {
            painter->setPen(QPen(QColor(QStringLiteral("#00EEEE")), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter->drawPoints(shown);
            const auto mark = [&](int index, const char* color) {
                if (index < 0 || index >= shown.size())
                    return;
                painter->setPen(QPen(QColor(QLatin1String(color)), 10, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
                painter->drawPoint(shown[index]);
            };
            mark(m_hoveredVertex, "#0000EE");
            mark(m_draggedVertex, "#00EE00");
        }
    }
    painter->setBrush(saved);
}

// --- measures ----------------------------------------------------------------------------------------

cv::Mat ROI_Polygon::itemMask() const
{
    // One mask pixel per item pixel, so counted pixels can be read as item units.
    const int w = int(width());
    const int h = int(height());
    return computeMask(QSize(w, h), QRect(0, 0, w, h));
}

double ROI_Polygon::computeArea() const
{
    if (m_useSpline) {
        const cv::Mat mask = itemMask();
        return mask.empty() ? 0 : cv::countNonZero(mask);
    }
    const QPolygonF shown = getXformedPolygonRepresentation();
    // Shoelace sum: the triangle (0, 0), (4, 0), (0, 3) adds 0 + 12 + 0 = 12, an area of 6. Its
    // sign depends on the direction of the vertices, hence the absolute value.
    double twice = 0;
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const QPointF& a = shown[k];
        const QPointF& b = shown[(k + 1) % shown.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2;
}

double ROI_Polygon::computePerimeter() const
{
    if (m_useSpline) {
        const cv::Mat mask = itemMask();
        if (mask.empty())
            return 0;
        // Counts edge pixels, so a diagonal step adds 1 rather than 1.41 and the result is an
        // approximation.
        cv::Mat edges;
        cv::Canny(mask, edges, 10, 30, 3, false);
        return cv::countNonZero(edges);
    }
    return GeometryUtils::computeLength(getXformedPolygonRepresentation(), true);
}

void ROI_Polygon::fillMask(cv::Mat& mask, int offsetX, int offsetY, float scaleX, float scaleY) const
{
    QList<QPointF> points;
    if (m_useSpline)
        GeometryUtils::discretizeSpline(m_polygon, true, points);
    else
        points = m_polygon;
    // Points are scaled, then turned, then moved. The spline is sampled in normalised coordinates,
    // so its samples take the same route as plain vertices.
    QTransform place;
    place.translate(roiPosition().x(), roiPosition().y());
    place.rotate(roiRotation());
    place.scale(roiWidth(), roiHeight());
    RoiMask::fillPolygon(mask, place.map(QPolygonF(points)), {offsetX, offsetY, scaleX, scaleY});
}

// --- exchange ----------------------------------------------------------------------------------------

RectExt ROI_Polygon::getRectExt() const
{
    RectExt rect = AbstractROI::getRectExt();
    for (const QPointF& v : m_polygon)
        rect.polygon.append(QVariant(v));
    return rect;
}

void ROI_Polygon::setRectExt(const QVariant& rect)
{
    AbstractROI::setRectExt(rect);
    // The base has already handled the value; anything but a RectExt leaves the vertices alone.
    // qstrcmp() accepts the null name of an invalid variant.
    if (qstrcmp(rect.metaType().name(), "RectExt") != 0)
        return;
    m_polygon.clear();
    for (const QVariant& v : rect.value<RectExt>().polygon)
        m_polygon.append(v.toPointF());
}

bool ROI_Polygon::operator!=(const AbstractROI& other) const
{
    if (AbstractROI::operator!=(other))
        return true;
    // A region of another type with equal base data does not count as different.
    const auto* polygon = qobject_cast<const ROI_Polygon*>(&other);
    return polygon && polygon->m_polygon != m_polygon;
}

void ROI_Polygon::copyFrom(const AbstractROI* other)
{
    if (!other || other == this)
        return;
    AbstractROI::copyFrom(other);
    // From a box region only the box is taken; the vertices stay.
    if (const auto* polygon = qobject_cast<const ROI_Polygon*>(other))
        m_polygon = polygon->m_polygon;
}
