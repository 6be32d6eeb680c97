#pragma once

#include "graphs/plotscale.h"
#include "ovt_common_global.h"

#include <QList>
#include <QPen>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>

#include <algorithm>

class QPainter;

// A conventional x-y plot of a few named curves (QML "QwtGraphItem"): black canvas, axes scaled to the
// data with ticks of 1, 2 or 5 times a power of ten, a dotted grid at the ticks, "Time [s]" under the
// bottom axis and a legend in the top right corner of the canvas. It reports the sample nearest to a
// point of the item as a tooltip text. A curve is known by its index in the order of creation.
//
// The geometry of the plot (canvas and scales) follows from the item's size, taken to whole pixels,
// and the curves' data alone: painting and the hover lookup use the same one.
class OVT_COMMON_EXPORT QwtGraphItem : public QQuickPaintedItem
{
    Q_OBJECT

public:
    // The farthest a sample may lie from the hovered point, in the plot's own units.
    static constexpr double hoverDistance = 2.0;

    explicit QwtGraphItem(QQuickItem* parent = nullptr);
    ~QwtGraphItem() override;

    // A new, empty curve drawn with the pen of its index; returns that index. Nothing is repainted.
    Q_INVOKABLE int addCurve(QString title);
    // The samples of a curve (pairs up to the shorter list); an unknown index is ignored.
    Q_INVOKABLE void setData(int curveIndex, QList<double> x, QList<double> y);
    // Removes every curve: the next one added is 0 again.
    Q_INVOKABLE void clearAll();
    // Emits pointHovered for the sample nearest to the item point (x, y); nothing without curves.
    Q_INVOKABLE void handleHoverAt(double x, double y);

    void paint(QPainter* painter) override;

    // The pen of the curve at `index`: colours red, green, blue, cyan, magenta, yellow, grey, white in
    // turn, the line style changing every eight curves (solid, dash, dot, dash-dot, dash-dot-dot),
    // width 3, square cap, bevel join.
    static QPen nextCurvePen(int index);

    int curveCount() const { return int(m_curves.size()); }
    QString curveTitle(int index) const;
    QPen curvePen(int index) const;

    // The geometry the next paint uses: the canvas in item coordinates and the two scales.
    QRectF canvasRect() const;
    PlotScale xScale() const;
    PlotScale yScale() const;
    // The item point of a plot point, as paint places it.
    QPointF itemPoint(double x, double y) const;

signals:
    // The text of the hovered sample, "<title>: (<x>, <y>)" with three decimals, or empty when no
    // sample lies within hoverDistance.
    void pointHovered(QString tooltipText);

private:
    struct Curve
    {
        QString title;
        QPen pen;
        QList<double> x;
        QList<double> y;
        qsizetype size() const { return std::min(x.size(), y.size()); }
    };

    struct Layout
    {
        QRectF canvas;
        PlotScale x;
        PlotScale y;
        QPointF toItem(double vx, double vy) const;
    };

    Layout layout() const;
    void drawAxes(QPainter& painter, const Layout& layout) const;
    void drawGrid(QPainter& painter, const Layout& layout) const;
    void drawCurves(QPainter& painter, const Layout& layout) const;
    void drawLegend(QPainter& painter, const Layout& layout) const;

    QList<Curve> m_curves;
};
