/*
 * A Qt Quick item that shades the area under a graph's curve and is controlled through properties.
 * Writing a property stores the value and schedules a repaint, which combines the stored values
 * with the current curve of the attached graph. The graph is observed, not owned. Properties may
 * be set in any order, since painting without a graph, its values or a positive line number draws
 * nothing.
 */
#pragma once

#include "ovt_common_global.h"
#include "graphs/ovtgraphitem.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>

// The columns of a graph area, painted as one item: column k at x = k * lineSpace is filled from the
// curve of `graph` down to the baseline where the curve lies above it, inside (areaFrom, areaTo),
// stronger inside (highlightFrom, highlightTo) when the highlight is shown. Repaints when the graph's
// series or mappings change.
class OVT_COMMON_EXPORT GraphAreaColumns : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(OVTGraphItem* graph READ graph WRITE setGraph NOTIFY graphChanged)
    Q_PROPERTY(qreal areaFrom MEMBER m_areaFrom WRITE setAreaFrom NOTIFY columnsChanged)
    Q_PROPERTY(qreal areaTo MEMBER m_areaTo WRITE setAreaTo NOTIFY columnsChanged)
    Q_PROPERTY(qreal highlightFrom MEMBER m_highlightFrom WRITE setHighlightFrom NOTIFY columnsChanged)
    Q_PROPERTY(qreal highlightTo MEMBER m_highlightTo WRITE setHighlightTo NOTIFY columnsChanged)
    Q_PROPERTY(int baselineY MEMBER m_baseline WRITE setBaselineY NOTIFY columnsChanged)
    Q_PROPERTY(int lineSpace MEMBER m_lineSpace WRITE setLineSpace NOTIFY columnsChanged)
    Q_PROPERTY(int lineNumber MEMBER m_lineNumber WRITE setLineNumber NOTIFY columnsChanged)
    Q_PROPERTY(bool showHighlight MEMBER m_showHighlight WRITE setShowHighlight NOTIFY columnsChanged)
    Q_PROPERTY(QColor positiveColor MEMBER m_positiveColor WRITE setPositiveColor NOTIFY columnsChanged)
    Q_PROPERTY(qreal posAlpha MEMBER m_posAlpha WRITE setPosAlpha NOTIFY columnsChanged)
    Q_PROPERTY(qreal hlAlpha MEMBER m_hlAlpha WRITE setHlAlpha NOTIFY columnsChanged)
    Q_PROPERTY(bool showPoints MEMBER m_showPoints WRITE setShowPoints NOTIFY columnsChanged)
    Q_PROPERTY(QColor pointColor MEMBER m_pointColor WRITE setPointColor NOTIFY columnsChanged)

public:
    explicit GraphAreaColumns(QQuickItem* parent = nullptr);

    OVTGraphItem* graph() const { return m_graph; }
    void setGraph(OVTGraphItem* graph);
    void setAreaFrom(qreal x);
    void setAreaTo(qreal x);
    void setHighlightFrom(qreal x);
    void setHighlightTo(qreal x);
    void setBaselineY(int y);
    void setLineSpace(int pixels);
    void setLineNumber(int count);
    void setShowHighlight(bool on);
    void setPositiveColor(const QColor& color);
    void setPosAlpha(qreal alpha);
    void setHlAlpha(qreal alpha);
    void setShowPoints(bool on);
    void setPointColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void graphChanged();
    // Shared by all the column properties, so a change to one makes QML re-evaluate bindings on
    // the others too.
    void columnsChanged();

private:
    // Defined in the source file, so it can be instantiated only there.
    template <typename T>
    void set(T& member, const T& value);
    static QRgb premultiplied(const QColor& colour, qreal alpha);
    // Rows are clamped to the picture but column is not: the caller has to pass one inside its
    // width.
    void fillColumn(int column, double top, double bottom, QRgb colour);

    // Becomes null by itself when the graph is destroyed, after which paint() draws nothing.
    QPointer<OVTGraphItem> m_graph;
    // Both bounds are exclusive and in item pixels. The equal defaults form an empty interval, so
    // no column is filled until they are set.
    qreal m_areaFrom = 0;
    qreal m_areaTo = 0;
    // Only chooses the stronger alpha for columns already inside the area; it fills nothing
    // outside it.
    qreal m_highlightFrom = 0;
    qreal m_highlightTo = 0;
    // Counted in pixels downwards from the item's top, so the curve lies above it where its y is
    // smaller.
    int m_baseline = 20;
    int m_lineSpace = 1;
    int m_lineNumber = 0;
    bool m_showHighlight = false;
    QColor m_positiveColor = QColor(0, 128, 0);
    qreal m_posAlpha = 0.4;
    qreal m_hlAlpha = 0.8;
    bool m_showPoints = false;
    QColor m_pointColor = QColor(Qt::white);
    // Kept between paints and reallocated only when the item's rounded size changes.
    QImage m_picture;
};
