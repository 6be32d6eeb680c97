#pragma once

#include "ovt_common_global.h"

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QString>

// One element of the plaque drawing (a vessel border, the centre line, a plaque contour, the results
// overlay). Elements are not drawn by the scene: the canvas keeps them in a list, forwards its pointer
// and key events to them and calls paint() with its own painter, so every element works in the
// canvas's item coordinates. The event hooks are public for that reason. The base draws and does
// nothing; subclasses override what they need.
class OVT_COMMON_EXPORT GraphicalElement : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor modificationColor READ modificationColor WRITE setModificationColor NOTIFY
                   modificationColorChanged)
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor)

public:
    // CREATION: points are being placed; EDITING: a point is being dragged.
    enum ElementState { NORMAL = 0, SELECTED = 1, CREATION = 2, EDITING = 3 };
    Q_ENUM(ElementState)

    explicit GraphicalElement(QQuickItem* parent = nullptr);

    // 0 for plain elements and splines, 1 for plaque contours, 2 for the results overlay.
    virtual int elementType() const;
    Q_INVOKABLE virtual void debugPrint();
    Q_INVOKABLE virtual QString getInfos();
    Q_INVOKABLE virtual double computePerimeter();
    // The pointer at `pos` (whole item pixels) touches the element.
    virtual bool pointHit(const QPoint& pos) const;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The setters store only; the notify signals are left to the callers.
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    QColor modificationColor() const { return m_modificationColor; }
    void setModificationColor(const QColor& color) { m_modificationColor = color; }
    double scaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(double factor);

    ElementState state() const { return m_state; }
    // Emits stateChanged only on a change.
    void setState(ElementState state);
    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    bool valid() const { return m_valid; }
    QPointF pressPosition() const { return m_pressPosition; }

    // Red while invalid, then yellow when selected or edited, the modification colour in creation, white
    // when highlighted, else the element's colour.
    QColor getCurrentColor() const;

    static const QColor invalidColor;
    static const QColor selectionColor;
    static const QColor highlightColor;

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void paint(QPainter* painter) override;

    // The pointer position to the nearest whole pixel, halves away from zero.
    static QPoint roundedPosition(const QPointF& position);

signals:
    void colorChanged();
    void modificationColorChanged();
    void creationCompleted();
    void stateChanged();

protected:
    // Repaints the element and the canvas it lies on.
    void requestRepaint();

    QString m_name;
    QColor m_color;
    QColor m_modificationColor;
    double m_scaleFactor = 1;
    ElementState m_state = NORMAL;
    bool m_highlighted = false;
    bool m_valid = true;
    QPointF m_pressPosition;
};
