#pragma once

#include "ovt_common_global.h"

#include "drawing/elementspline.h"
#include "drawing/plaquedata.h"

#include <QPointer>
#include <QPolygonF>
#include <QSize>

#include <opencv2/core.hpp>

#include <vector>

class CanvasManager;

// A plaque contour: it leaves one of the two vessel borders (the constraining border), runs through the
// lumen and comes back to the same border. Hovering chooses the border and the start (kept off the other
// plaques of that border), the first click fixes the start, left clicks add points inside the lumen
// whose segments cross no other plaque, and the right click, wherever it is, ends the contour on the
// border point nearest to it, refused when the contour would enclose or cross another plaque. The outline is the contour plus the border between its ends.
// Positions along a border (t) are arc lengths in item pixels along its discretised spline; once the
// contour is complete t0 <= t1 and the points run from the t0 end to the t1 end.
class OVT_COMMON_EXPORT ConstrainedSpline : public ElementSpline
{
    Q_OBJECT
    Q_PROPERTY(double area READ area WRITE setArea)
    Q_PROPERTY(double perimeter READ perimeter WRITE setPerimeter)
    Q_PROPERTY(double mean READ mean WRITE setMean)
    Q_PROPERTY(double stddev READ stddev WRITE setStddev)
    Q_PROPERTY(double skewness READ skewness WRITE setSkewness)
    Q_PROPERTY(double kurtosis READ kurtosis WRITE setKurtosis)
    Q_PROPERTY(double stenosi READ stenosi WRITE setStenosi)
    Q_PROPERTY(double stenosi_circ READ stenosi_circ WRITE setStenosi_circ)

public:
    explicit ConstrainedSpline(QQuickItem* parent = nullptr);
    // A stored plaque on `first` between t0 and t1 (taken in order); the outline follows `first`.
    ConstrainedSpline(ElementSpline* first, ElementSpline* second, float t0, float t1, QQuickItem* parent = nullptr);

    int elementType() const override;
    Q_INVOKABLE void debugPrint() override;
    // Length of the closed outline, item pixels.
    Q_INVOKABLE double computePerimeter() override;
    bool isValid() const override;
    // Inside the lumen between the two borders, and the segment to `position` crosses no other plaque.
    bool isValidPosition(const QPointF& position) const override;

    Q_INVOKABLE void setCanvas(CanvasManager* canvas);
    // The borders, first and second; a pointer that is no spline is left out.
    void setConstraints(GraphicalElement* first, GraphicalElement* second);
    ElementSpline* constrainingBorder() const { return m_constrainingBorder; }
    float t0() const { return m_t0; }
    float t1() const { return m_t1; }
    QPointF startPoint() const { return m_startPoint; }
    QPolygonF areaPolygon() const { return m_areaPolygon; }

    // The outline contains `pos` (winding fill).
    bool isPointInside(const QPoint& pos) const;
    // An 8-bit one-channel matrix of `size`, 255 inside the outline.
    virtual cv::Mat computeMask(const QSize& size) const;
    virtual void fillMask(cv::Mat& mask) const;

    PlaqueData getData() const;
    // Takes the range (in order) and the eight measures; points and border stay.
    void setData(const PlaqueData& data);

    double area() const { return m_area; }
    void setArea(double value) { m_area = value; }
    double perimeter() const { return m_perimeter; }
    void setPerimeter(double value) { m_perimeter = value; }
    double mean() const { return m_mean; }
    void setMean(double value) { m_mean = value; }
    double stddev() const { return m_stddev; }
    void setStddev(double value) { m_stddev = value; }
    double skewness() const { return m_skewness; }
    void setSkewness(double value) { m_skewness = value; }
    double kurtosis() const { return m_kurtosis; }
    void setKurtosis(double value) { m_kurtosis = value; }
    double stenosi() const { return m_stenosi; }
    void setStenosi(double value) { m_stenosi = value; }
    double stenosi_circ() const { return m_stenosiCirc; }
    void setStenosi_circ(double value) { m_stenosiCirc = value; }

    void mousePressEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void paint(QPainter* painter) override;

public slots:
    void buildArea();

private:
    // The other plaques of the canvas, in its order.
    std::vector<ConstrainedSpline*> otherPlaques() const;
    void chooseBorderAndStart(const QPoint& pointer);
    bool enclosesAnotherPlaque(float t) const;
    // The segment from the last point to `position` crosses another plaque's contour.
    bool crossesAnotherPlaque(const QPointF& position) const;
    void followBorder(ElementSpline* border);

    double m_area = 0;
    double m_perimeter = 0;
    double m_mean = 0;
    double m_stddev = 0;
    double m_skewness = 0;
    double m_kurtosis = 0;
    double m_stenosi = 0;
    double m_stenosiCirc = 0;
    float m_t0 = 0;
    float m_t1 = 0;
    // Guarded: a border or the canvas may go while the contour lives on.
    QPointer<CanvasManager> m_canvas;
    std::vector<QPointer<ElementSpline>> m_constraints;
    QPointer<ElementSpline> m_constrainingBorder;
    QPointF m_startPoint;
    QPolygonF m_areaPolygon;
};
