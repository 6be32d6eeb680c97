#pragma once

#include "ovt_common_global.h"

#include "drawing/roi_polygon.h"

#include <QPointer>
#include <QQuickPaintedItem>

// A one-shot item over a polygon region that inserts one vertex on its outline or removes one vertex
// (never leaving fewer than 2, never making the outline cross itself), then hides and deletes itself.
// A right click or Escape closes it without a change. It never owns the region.
class OVT_COMMON_EXPORT Roi_PolygonEditor : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(ROI_Polygon* targetRoi READ targetRoi WRITE setTargetRoi)
    Q_PROPERTY(ActionType action READ action WRITE setAction)

public:
    enum class ActionType { ADD_POINT = 0, REMOVE_POINT = 1 };
    Q_ENUM(ActionType)

    explicit Roi_PolygonEditor(QQuickItem* parent = nullptr);
    ~Roi_PolygonEditor() override;

    ROI_Polygon* targetRoi() const { return m_target; }
    void setTargetRoi(ROI_Polygon* target) { m_target = target; }
    ActionType action() const { return m_action; }
    void setAction(const ActionType& action) { m_action = action; }

    // Repaints the editor and its region.
    void updateVisualization();
    // Hidden, disabled, deleted by the event loop.
    void _exitEditing();
    void paint(QPainter* painter) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;

private:
    void findAddCandidate(const QPolygonF& shown, const QPointF& cursor);
    void findRemoveCandidate(const QPolygonF& shown, const QPointF& cursor);
    void addCandidate();
    void removeCandidate();

    QPointer<ROI_Polygon> m_target;
    ActionType m_action = ActionType::ADD_POINT;
    QPointF m_candidate;
    int m_index = -1;
    bool m_removalAllowed = true;
};
