/*
 * Gives QML tests plug-ins and plug-in icons without a real plug-in. FakePlugin hands back the
 * strings QML set on it, while FakePluginIcons draws icons and notes each request in the
 * PluginIconRequests it was given, for the test to read. That record is locked because Qt may call
 * an image provider from a loader thread.
 */
#include "fakeplugins.h"

#include <QColor>
#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <QUrl>

namespace ovt::test {

QUuid FakePlugin::getPluginUUID() const
{
    return QUuid::fromString(m_uuid);
}

QString FakePlugin::getPluginName() const
{
    return m_name;
}

QString FakePlugin::getPluginSettingsQMLFile() const
{
    return m_settingsFile;
}

void PluginIconRequests::record(const QString& id, const QSize& requestedSize)
{
    // The three values change under one lock, but each getter locks for itself, so separate reads
    // may span two requests.
    QMutexLocker lock(&m_mutex);
    ++m_count;
    m_lastId = id;
    m_lastSize = requestedSize;
}

int PluginIconRequests::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_count;
}

QString PluginIconRequests::lastId() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastId;
}

QSize PluginIconRequests::lastSize() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastSize;
}

void PluginIconRequests::clear()
{
    QMutexLocker lock(&m_mutex);
    m_count = 0;
    m_lastId.clear();
    m_lastSize = QSize();
}

FakePluginIcons::FakePluginIcons(PluginIconRequests* requests)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_requests(requests)
{
}

QImage FakePluginIcons::requestImage(const QString& encodedId, QSize* size, const QSize& requestedSize)
{
    // The braces of a UUID reach the provider percent-encoded, as they reach the shell's.
    const QString id = QUrl::fromPercentEncoding(encodedId.toUtf8());
    // Noted before the id is checked, so refused ids count too.
    m_requests->record(id, requestedSize);
    // A plug-in is also asked for by its position in the plug-in list.
    bool isPosition = false;
    const int position = id.toInt(&isPosition);
    const QUuid uuid = QUuid::fromString(id);
    // "-1" parses as a position and is refused here, not tried as a UUID.
    if (isPosition ? position < 0 : uuid.isNull())
        return {};
    // A size with a zero side, such as 32 x 0, also falls back to 64 x 64.
    const QSize side = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(64, 64);
    QImage icon(side, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The colour follows from the id alone: position 4 gives hue 388 % 360 = 28.
    painter.setBrush(QColor::fromHsv(isPosition ? (position * 97) % 360 : int(uuid.data1 % 360), 200, 200));
    painter.drawEllipse(icon.rect());
    painter.end();
    if (size)
        *size = icon.size();
    return icon;
}

} // namespace ovt::test
