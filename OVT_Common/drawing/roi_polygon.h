#pragma once

#include "ovt_common_global.h"

#include "drawing/abstractroi.h"

#include <QPolygonF>

// The free-form region: vertices joined by straight edges or by the spline through them. While it is
// created the vertices are item pixels (left clicks add them, a right click finishes); from then on
// they are normalised to the region's box (-0.5 ... 0.5 on both axes), so the base's handles move,
// resize and turn them. In EDITING single vertices are dragged. No edit may make the outline cross
// itself.
class OVT_COMMON_EXPORT ROI_Polygon : public AbstractROI
{
    Q_OBJECT
    // Replaced without a signal or repaint.
    Q_PROPERTY(QPolygonF polygon READ polygon WRITE setPolygon)
    Q_PROPERTY(bool useSpline READ useSpline WRITE setUseSpline)
    Q_PROPERTY(bool closed READ closed WRITE setClosed)

public:
    explicit ROI_Polygon(QQuickItem* parent = nullptr);

    const QPolygonF& polygon() const { return m_polygon; }
    void setPolygon(const QPolygonF& polygon) { m_polygon = polygon; }
    bool useSpline() const { return m_useSpline; }
    void setUseSpline(const bool& useSpline);
    bool closed() const { return m_closed; }
    void setClosed(const bool& closed);

    // Ends creation: NORMAL, the vertices' box becomes the region (rotation 0) and the vertices are
    // normalised to it. Refused, with a log line, for a box without width or height.
    bool _finalizeCreation();

    void paint(QPainter* painter) override;
    RectExt getRectExt() const override;
    void setRectExt(const QVariant& rect) override;
    double computeArea() const override;
    double computePerimeter() const override;
    bool operator!=(const AbstractROI& other) const override;
    void copyFrom(const AbstractROI* other) override;
    bool isPointInside(const QPoint& point) const override;
    void fillMask(cv::Mat& mask, int offsetX, int offsetY, float scaleX, float scaleY) const override;
    QPolygonF getCenteredPolygonRepresentation() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;

    void _clear() override;
    void _startCreation() override;
    void _duringCreation(const QPoint& p) override;
    void _exitCreation() override;
    void _startEditing() override;
    void _exitEditing() override;

private:
    // The mask over the whole item, for the spline's area and perimeter.
    cv::Mat itemMask() const;
    QPainterPath splinePath(const QPolygonF& outline) const;
    // The normalised vertex's place in item coordinates.
    QPointF shownPoint(const QPointF& normalised) const;

    QPolygonF m_polygon;
    bool m_useSpline = false;
    bool m_closed = true;
    int m_hoveredVertex = -1;
    int m_draggedVertex = -1;
};

// Whether an edge that meets vertex `index` crosses another edge of the closed polygon.
OVT_COMMON_EXPORT bool vertexGeneratesSelfIntersection(const QPolygonF& polygon, int index);
