#pragma once

#include "ovt_common_global.h"
#include "drawing/zoomhelper.h"

#include <QMutex>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSize>
#include <QVariant>

// Shows one picture held in memory, fitted into the item with the view's zoom and pan, with a
// brightness and contrast of the shown picture only (-1 to 1, 0 neutral; the picture itself and
// getImage() keep their pixels). Painted, so it shows with every scene graph renderer. The picture
// may be set from any thread while another reads it.
class OVT_COMMON_EXPORT ImageDataItem : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(QSize resolution READ resolution NOTIFY resolutionChanged)
    Q_PROPERTY(QPointF zoomCenter READ zoomCenter WRITE setZoomCenter)
    Q_PROPERTY(double zoomFactor READ zoomFactor WRITE setZoomFactor)
    Q_PROPERTY(double scaleFactor READ scaleFactor WRITE setScaleFactor)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(double contrast READ contrast WRITE setContrast NOTIFY contrastChanged)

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

    double brightness() const { return m_brightness; }
    void setBrightness(double value);
    double contrast() const { return m_contrast; }
    void setContrast(double value);

    // The picture, or with bPreview the picture scaled into 100 x 100 keeping its aspect ratio.
    Q_INVOKABLE QVariant getImage(bool bPreview = false);
    // A "file://" URL or a plain path; a picture that cannot be read leaves a null picture.
    Q_INVOKABLE void loadImage(QString path);

    void paint(QPainter* painter) override;

signals:
    void imageChanged();
    void resolutionChanged();
    void brightnessChanged();
    void contrastChanged();

private:
    static bool holdsPicture(const QVariant& value);
    void setAdjustment(double& member, double value, void (ImageDataItem::*changed)());
    // `part` as shown: each colour channel moved by the brightness and stretched about its middle by
    // the contrast, as the video player shows its frames.
    QImage adjusted(const QImage& part) const;

    QVariant m_image;
    mutable QMutex m_mutex;
    ZoomHelper m_zoom;
    double m_brightness = 0;
    double m_contrast = 0;
};
