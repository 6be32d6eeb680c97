/*
 * Turns a QML image id into a record picture, through one provider shared by the process and made
 * under a lock.
 */
#include "quick/pictureprovider.h"

#include "archive/recordpicture.h"

#include <QMutex>
#include <QPointer>

namespace {

QMutex& instanceMutex()
{
    static QMutex mutex;
    return mutex;
}

// The QPointer becomes null when the owning engine deletes the provider, so pictureProvider() sees
// that a new one is due.
QPointer<PictureProvider>& instance()
{
    static QPointer<PictureProvider> provider;
    return provider;
}

} // namespace

PictureProvider* PictureProvider::pictureProvider()
{
    QMutexLocker lock(&instanceMutex());
    if (!instance())
        instance() = new PictureProvider;
    return instance().data();
}

PictureProvider::PictureProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage PictureProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    Q_UNUSED(size)
    const QStringList parts = id.split(u'/');
    // Without a slash in the id the row id is empty; parts after the second are ignored.
    return archive::recordPicture(parts.value(0), parts.size() > 1 ? parts.at(1) : QString(), requestedSize);
}
