#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QQuickPaintedItem>

// The depth ruler beside the live probe image: steps + 1 evenly spaced ticks with their depth labels
// from startY to endY, and a marker per focal zone (the active ones filled), following the zoom of the
// image next to it. Rows are item rows without zoom; the background is the item's fill colour.
class OVT_COMMON_EXPORT DepthScale : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(int startY READ startY WRITE setStartY)
    Q_PROPERTY(int endY READ endY WRITE setEndY)
    Q_PROPERTY(int min READ min WRITE setMin)
    Q_PROPERTY(int max READ max WRITE setMax)
    Q_PROPERTY(int steps READ steps WRITE setSteps)
    Q_PROPERTY(double zoomFactor READ zoomFactor WRITE setZoomFactor)
    Q_PROPERTY(double translateY READ translateY WRITE setTranslateY)

public:
    explicit DepthScale(QQuickItem* parent = nullptr);

    // Rows and labels are kept as 16-bit and the step count as 8-bit values.
    int startY() const { return m_startY; }
    void setStartY(int y) { m_startY = static_cast<qint16>(y); }
    int endY() const { return m_endY; }
    void setEndY(int y) { m_endY = static_cast<qint16>(y); }
    int min() const { return m_min; }
    void setMin(int value) { m_min = static_cast<qint16>(value); }
    int max() const { return m_max; }
    void setMax(int value) { m_max = static_cast<qint16>(value); }
    int steps() const { return m_steps; }
    void setSteps(int steps) { m_steps = static_cast<qint8>(steps); }
    double zoomFactor() const { return m_zoomFactor; }
    // Repaints, as does the zoom centre.
    void setZoomFactor(double zoom);
    double translateY() const { return m_translateY; }
    void setTranslateY(double fraction);

    // None of these repaints; the caller asks for update() when done.
    // A focal zone's position as a fraction of the item height below startY.
    Q_INVOKABLE void clearFocusPoints();
    Q_INVOKABLE void addFocusPoint(float focusPoint);
    // Indices of the active focal zones; those naming no focal zone are ignored when painting.
    Q_INVOKABLE void clearCurrentFocusPoints();
    Q_INVOKABLE void addCurrentFocusPoint(int pos);

    void paint(QPainter* painter) override;

private:
    void paintTicks(QPainter* painter, float y0, int width) const;
    void paintFocusMarkers(QPainter* painter, float y0, int height) const;

    qint16 m_startY = 0;
    qint16 m_endY = 0;
    qint16 m_min = 0;
    qint16 m_max = 100;
    qint8 m_steps = 10;
    double m_zoomFactor = 1.0;
    double m_translateY = 0.5;
    QList<float> m_focusPoints;
    QList<int> m_currentFocusPoints;
};
