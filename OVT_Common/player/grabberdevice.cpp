/*
 * Holds the settings of one capture mode and turns them into the URL and options the device is
 * opened with. The setters here signal after storing a different value, so a binding that writes
 * the same value back ends there. A width of -1, a negative rate and an empty format mean "not
 * set".
 */
#include "player/grabberdevice.h"

#include "player/grabbersource.h"

GrabberDevice::GrabberDevice(QObject* parent) : QObject(parent) {}

QString GrabberDevice::getSource() const
{
    return grabberSourceUrl(m_name, m_id);
}

void GrabberDevice::setFrameRate(double rate)
{
    // Not-a-number never equals anything, so it is always stored.
    if (rate == m_frameRate)
        return;
    m_frameRate = rate;
    emit frameRateChanged();
}

void GrabberDevice::setfpsDecimator(int decimator)
{
    if (decimator == m_fpsDecimator)
        return;
    m_fpsDecimator = decimator;
    emit fpsDecimatorChanged();
}

void GrabberDevice::setFrameSize(const QSize& size)
{
    if (size == m_frameSize)
        return;
    m_frameSize = size;
    emit frameSizeChanged();
}

void GrabberDevice::setPixelFormat(const QString& format)
{
    if (format == m_pixelFormat)
        return;
    m_pixelFormat = format;
    emit pixelFormatChanged();
}

void GrabberDevice::setOptionsForDevice(QHash<QString, QVariant>& options) const
{
    // The width alone decides; 1280 by 720 becomes "1280x720".
    if (m_frameSize.width() != -1)
        options.insert(QStringLiteral("video_size"),
                       QStringLiteral("%1x%2").arg(m_frameSize.width()).arg(m_frameSize.height()));
    // Six significant digits: 30 gives "30", 29.97 gives "29.97". Not-a-number fails the
    // comparison and adds no option.
    if (m_frameRate >= 0)
        options.insert(QStringLiteral("framerate"), QString::number(m_frameRate, 'g', 6));
    if (!m_pixelFormat.isEmpty())
        options.insert(QStringLiteral("pixel_format"), m_pixelFormat);
}
