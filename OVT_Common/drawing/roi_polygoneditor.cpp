/*
 * Follows the pointer over a polygon region and carries out one insertion or removal on a click.
 * Hover moves store the candidate as m_index and m_candidate, the latter in item coordinates, and
 * a left press acts on what the last hover left there. The region is held through a QPointer, so
 * it may be destroyed while the editor is still open.
 */
#include "drawing/roi_polygoneditor.h"

#include "drawing/geometryutils.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVector2D>

#include <algorithm>

namespace {

// The square of 10 pixels, compared with squared distances to spare the root.
constexpr float removalReachSquared = 100.0f;

} // namespace

Roi_PolygonEditor::Roi_PolygonEditor(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    // Escape must reach it.
    setFocus(true);
}

Roi_PolygonEditor::~Roi_PolygonEditor()
{
    qDebug() << "Roi_PolygonEditor destructor was called";
}

void Roi_PolygonEditor::updateVisualization()
{
    update();
    if (m_target)
        m_target->update();
}

void Roi_PolygonEditor::_exitEditing()
{
    // Called from the editor's own event handlers, where an immediate delete would destroy the
    // object still running. Hiding and disabling it keeps further input away until the event loop
    // deletes it.
    setVisible(false);
    setEnabled(false);
    deleteLater();
}

void Roi_PolygonEditor::hoverMoveEvent(QHoverEvent* event)
{
    // Reset first, because a search without a vertex in reach does not set it.
    m_removalAllowed = true;
    if (!m_target)
        return;
    const QPolygonF shown = m_target->getXformedPolygonRepresentation();
    const QPointF cursor = AbstractROI::roundedPosition(event->position());
    if (m_action == ActionType::ADD_POINT)
        findAddCandidate(shown, cursor);
    else
        findRemoveCandidate(shown, cursor);
}

void Roi_PolygonEditor::findAddCandidate(const QPolygonF& shown, const QPointF& cursor)
{
    QPointF closest;
    // The search writes through its reference arguments, so locals keep the members intact until a
    // result is accepted.
    int index = m_index;
    const float found = GeometryUtils::getClosestPoint(QVector2D(cursor), m_target->useSpline(), m_target->closed(),
                                                       shown, closest, index);
    if (found >= 0) {
        m_index = index;
        if (closest != m_candidate) {
            m_candidate = closest;
            update();
        }
    } else if (m_index != -1) {
        m_index = -1;
        update();
    }
}

void Roi_PolygonEditor::findRemoveCandidate(const QPolygonF& shown, const QPointF& cursor)
{
    int nearest = -1;
    float best = 0;
    for (qsizetype k = 0; k < shown.size(); ++k) {
        const float distance = QVector2D(shown[k] - cursor).lengthSquared();
        if (nearest < 0 || distance < best) {
            best = distance;
            nearest = int(k);
        }
    }
    if (nearest >= 0 && best < removalReachSquared) {
        m_candidate = shown[nearest];
        m_index = nearest;
        // Tries the removal on a copy. The normalised vertices serve as well as the shown ones,
        // since scaling, turning and moving do not change which edges cross.
        QPolygonF without = m_target->polygon();
        without.remove(nearest);
        m_removalAllowed = !GeometryUtils::selfIntersects(without);
        update();
    } else if (m_index != -1) {
        m_index = -1;
        update();
    }
}

void Roi_PolygonEditor::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::RightButton) {
        _exitEditing();
        return;
    }
    if (event->button() != Qt::LeftButton || m_index < 0)
        return;
    if (!m_target) {
        qDebug() << "Roi_PolygonEditor: no region to edit";
        return;
    }
    if (m_action == ActionType::REMOVE_POINT)
        removeCandidate();
    else
        addCandidate();
}

void Roi_PolygonEditor::removeCandidate()
{
    QPolygonF vertices = m_target->polygon();
    // Three vertices may become two, but two stay. A refused removal still closes the editor.
    if (vertices.size() > 2 && m_removalAllowed && m_index < vertices.size()) {
        vertices.remove(m_index);
        m_target->setPolygon(vertices);
        // Refits the box to the remaining vertices.
        m_target->exitEditing();
        updateVisualization();
    }
    _exitEditing();
}

void Roi_PolygonEditor::addCandidate()
{
    QTransform place;
    place.translate(m_target->roiPosition().x(), m_target->roiPosition().y());
    place.rotate(m_target->roiRotation());
    place.scale(m_target->roiWidth(), m_target->roiHeight());
    // m_candidate is in item pixels and must be normalised. For a 200 by 100 region centred at
    // (200, 100) without rotation, (300, 100) becomes (0.5, 0). A zero side has no inverse.
    bool invertible = false;
    const QTransform back = place.inverted(&invertible);
    if (!invertible) {
        qDebug() << "Roi_PolygonEditor: a region without size takes no vertex";
        _exitEditing();
        return;
    }
    QPolygonF vertices = m_target->polygon();
    // Inserted behind vertex m_index. With 4 vertices and index 3, the closing edge, the new
    // vertex goes to position 4, the end.
    vertices.insert(std::min<qsizetype>(m_index + 1, vertices.size()), back.map(m_candidate));
    m_target->setPolygon(vertices);
    updateVisualization();
    // Deletion is only scheduled here, so m_target can still be used on the next line.
    _exitEditing();
    m_target->startEditing();
}

void Roi_PolygonEditor::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
}

void Roi_PolygonEditor::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // The next click needs a fresh hover hit.
    m_index = -1;
}

void Roi_PolygonEditor::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (event->key() == Qt::Key_Escape)
        _exitEditing();
}

void Roi_PolygonEditor::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    if (m_index >= 0) {
        // Red marks an insertion point or a vertex whose removal would make the outline cross
        // itself; cyan marks one that may go.
        const bool refused = m_action == ActionType::REMOVE_POINT && !m_removalAllowed;
        const char* color = m_action == ActionType::ADD_POINT || refused ? "#ff0000" : "#00ffff";
        painter->setPen(QPen(QColor(QLatin1String(color)), 2));
        painter->drawEllipse(m_candidate, 8, 8);
    }
    if (m_target) {
        painter->setPen(QPen(QColor(QStringLiteral("#00ffff")), 5));
        painter->drawPoints(m_target->getXformedPolygonRepresentation());
    }
}
