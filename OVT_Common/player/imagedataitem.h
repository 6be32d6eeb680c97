#pragma once

#include "ovt_common_global.h"
#include "drawing/zoomhelper.h"

#include <QMutex>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSize>
#include <QVariant>

// Shows one picture held in memory, fitted into the item with the view's zoom and pan. The picture
// may be set from any thread while another reads it.
class OVT_COMMON_EXPORT ImageDataItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(QSize resolution READ resolution NOTIFY resolutionChanged)
    Q_PROPERTY(QPointF zoomCenter READ zoomCenter WRITE setZoomCenter)
    Q_PROPERTY(double zoomFactor READ zoomFactor WRITE setZoomFactor)
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor)

public:
    explicit ImageDataItem(QQuickItem* parent = nullptr);

    QVariant image() const;
    // Anything but a QImage that is not null holds a null picture.
    void setImage(const QVariant& image);
    // (-1, -1) while the picture is null.
    QSize resolution() const;

    // The view repaints (update()) after writing these.
    QPointF zoomCenter() const { return m_zoom.zoomCenter; }
    void setZoomCenter(const QPointF& centre) { m_zoom.zoomCenter = centre; }
    double zoomFactor() const { return m_zoom.zoomFactor; }
    void setZoomFactor(double factor) { m_zoom.zoomFactor = factor; }
    double scaleFactor() const { return m_zoom.scaleFactor; }
    void setScaleFactor(double factor) { m_zoom.scaleFactor = factor; }

    // The picture, or with bPreview the picture scaled into 100 x 100 keeping its aspect ratio.
    Q_INVOKABLE QVariant getImage(bool bPreview = false);
    // A "file://" URL or a plain path; a picture that cannot be read leaves a null picture.
    Q_INVOKABLE void loadImage(QString path);

    void paint(QPainter* painter) override;

signals:
    void imageChanged();
    void resolutionChanged();

private:
    static bool holdsPicture(const QVariant& value);

    QVariant m_image;
    mutable QMutex m_mutex;
    ZoomHelper m_zoom;
};
