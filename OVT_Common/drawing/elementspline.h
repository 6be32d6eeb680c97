#pragma once

#include "ovt_common_global.h"

#include "drawing/graphicalelement.h"

#include <QPainterPath>
#include <QPoint>
#include <QPolygonF>
#include <QVector2D>

#include <vector>

// A smooth open spline through an ordered list of points (item pixels): placed by clicks in CREATION
// (a right click with at least two points ends it), reshaped by dragging a point of a highlighted
// element. Its segments are cubic Bezier segments of the shared geometry (tension 0.4).
class OVT_COMMON_EXPORT ElementSpline : public GraphicalElement
{
    Q_OBJECT

public:
    explicit ElementSpline(QQuickItem* parent = nullptr);

    virtual bool isValid() const;
    // Whether a point may go to `position`; every position may for a plain spline.
    virtual bool isValidPosition(const QPointF& position) const;

    // Appends without any signal.
    Q_INVOKABLE void addPoint(QPointF point);
    Q_INVOKABLE QPolygonF polygon() const { return m_points; }
    // Replaces the points, returns to NORMAL and emits splineChanged.
    Q_INVOKABLE void setPolygon(const QPolygonF& points);
    Q_INVOKABLE void debugPrint() override;

    const std::vector<QPointF>& controlPoints() const { return m_controlPoints; }
    bool smooth() const { return m_smooth; }
    bool closed() const { return m_closed; }
    int candidatePoint() const { return m_candidatePoint; }
    int draggedPoint() const { return m_draggedPoint; }
    QPoint pointerPosition() const { return m_pointerPosition; }

    QPainterPath computePainterPath() const;
    static QPainterPath _computeOpenPainterPath(const QPolygonF& points, const std::vector<QPointF>& controlPoints);

    // Hit when the curve passes strictly closer than 2 * scaleFactor. A spline of fewer than two points
    // has no curve and is never hit.
    bool pointHit(const QPoint& pos) const override;
    // The crossing of smallest |t| of the line origin + t * direction with the curve (segments sampled
    // every `step`); false, t untouched, when there is none with |t| below 10000.
    bool intersectsLine(const QPointF& origin, const QVector2D& direction, double& t, double step) const;
    double computeApproxLength() const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void paint(QPainter* painter) override;

public slots:
    void computeCPs();
    void setCandidatePoint(int index) { m_candidatePoint = index; }

signals:
    void splineChanged();
    // A drag of a point ended.
    void editingDone();

protected:
    // Appends `point` unless it is the last point already.
    void appendDistinct(const QPointF& point);

    QPolygonF m_points;
    std::vector<QPointF> m_controlPoints;
    int m_candidatePoint = -1;
    int m_draggedPoint = -1;
    const bool m_smooth = true;
    const bool m_closed = false;
    QPoint m_pointerPosition;
};
