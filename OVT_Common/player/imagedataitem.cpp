/*
 * Keeps a picture behind a mutex and paints the part of it that zoom and pan leave visible.
 * setImage() swaps the picture under the lock, signals outside it and asks for a repaint; paint()
 * works on its own copy, so a swap meanwhile does not disturb it. Brightness and contrast are
 * applied while painting, through a table of 256 levels.
 */
#include "player/imagedataitem.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>

ImageDataItem::ImageDataItem(QQuickItem* parent) : QQuickPaintedItem(parent), m_image(QImage())
{
    setRenderTarget(QQuickPaintedItem::FramebufferObject);
}

bool ImageDataItem::holdsPicture(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QImage>() && !value.value<QImage>().isNull();
}

QVariant ImageDataItem::image() const
{
    QMutexLocker lock(&m_mutex);
    return m_image;
}

void ImageDataItem::setImage(const QVariant& image)
{
    const QVariant previous = this->image();
    QVariant held;
    {
        // The lock ends before the signals go out: a slot that reads image() or resolution() takes
        // the same mutex, which is not recursive.
        QMutexLocker lock(&m_mutex);
        m_image = holdsPicture(image) ? image : QVariant(QImage());
        held = m_image;
    }
    emit imageChanged();
    if (holdsPicture(previous) && holdsPicture(held)
        && previous.value<QImage>().size() != held.value<QImage>().size())
        emit resolutionChanged();
    // A repaint is asked for on the item's own thread.
    if (QThread::currentThread() == thread())
        update();
    else
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
}

void ImageDataItem::setAdjustment(double& member, double value, void (ImageDataItem::*changed)())
{
    // Clamped before the comparison, so 1.5 written to a value already at 1 changes and signals
    // nothing.
    value = std::clamp(value, -1.0, 1.0);
    if (value == member)
        return;
    member = value;
    emit(this->*changed)();
    update();
}

void ImageDataItem::setBrightness(double value)
{
    setAdjustment(m_brightness, value, &ImageDataItem::brightnessChanged);
}

void ImageDataItem::setContrast(double value)
{
    setAdjustment(m_contrast, value, &ImageDataItem::contrastChanged);
}

QImage ImageDataItem::adjusted(const QImage& part) const
{
    std::array<uchar, 256> level{};
    for (int v = 0; v < 256; ++v) {
        // With brightness 0.1 and contrast 0.5, level 100 becomes 112, while 200 comes out above 1
        // and is cut to 255. A contrast of -1 turns every level into the same grey.
        const double shown = (v / 255.0 - 0.5) * (1.0 + m_contrast) + 0.5 + m_brightness;
        level[size_t(v)] = uchar(std::lround(std::clamp(shown, 0.0, 1.0) * 255.0));
    }
    // In this format the colours are not multiplied by alpha, so they can change while alpha stays
    // as it is.
    QImage image = part.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(level[size_t(qRed(p))], level[size_t(qGreen(p))], level[size_t(qBlue(p))], qAlpha(p));
        }
    }
    return image;
}

QSize ImageDataItem::resolution() const
{
    QMutexLocker lock(&m_mutex);
    return holdsPicture(m_image) ? m_image.value<QImage>().size() : QSize(-1, -1);
}

QVariant ImageDataItem::getImage(bool bPreview)
{
    QMutexLocker lock(&m_mutex);
    if (!bPreview)
        return m_image;
    // A 640 x 480 picture becomes 100 x 75; a null picture gives a null preview.
    return QVariant(m_image.value<QImage>().scaled(100, 100, Qt::KeepAspectRatio, Qt::FastTransformation));
}

void ImageDataItem::loadImage(QString path)
{
    if (path.startsWith(QLatin1String("file://"))) {
        // A URL that is not a valid local file keeps the present picture, whereas an unreadable
        // file replaces it with a null one.
        const QUrl url(path);
        if (!url.isValid() || !url.isLocalFile())
            return;
        path = url.toLocalFile();
    }
    setImage(QVariant(QImage(path)));
}

void ImageDataItem::paint(QPainter* painter)
{
    // A picture may be set from another thread while the render thread paints; the copy shares pixels.
    const QVariant held = image();
    if (!holdsPicture(held))
        return;
    const QImage picture = held.value<QImage>();
    const int w = static_cast<int>(width());
    const int h = static_cast<int>(height());
    if (w == 0 || h == 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    const QRectF source = m_zoom.computeVisibleArea(width(), height(), picture.width(), picture.height(), left,
                                                    right, top, bottom);
    // The four margins are what the visible area leaves free at the item's edges.
    const QRectF target(left, top, width() - (left + right), height() - (top + bottom));
    if (m_brightness == 0 && m_contrast == 0) {
        painter->drawImage(target, picture, source);
        return;
    }
    // Only the part on show is adjusted, on a copy.
    const QRect shown = source.toAlignedRect().intersected(picture.rect());
    if (shown.isEmpty())
        return;
    // The copy starts at the top left of `shown`, so the source moves with it: a source at (10.5,
    // 20.5) is read at (0.5, 0.5).
    painter->drawImage(target, adjusted(picture.copy(shown)), source.translated(-shown.topLeft()));
}
