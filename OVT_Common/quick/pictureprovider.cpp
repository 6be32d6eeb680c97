#include "quick/pictureprovider.h"

#include "archive/ovt_storage.h"
#include "archive/statementrunner.h"

#include <QDebug>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QSqlQuery>

namespace {

QMutex& instanceMutex()
{
    static QMutex mutex;
    return mutex;
}

QPointer<PictureProvider>& instance()
{
    static QPointer<PictureProvider> provider;
    return provider;
}

const char* const pictureTables[] = {"operators", "institutes", "protocols", "tags"};

QString defaultPicturePath(const QString& table)
{
    // "operators" → default_operator.png
    return QStringLiteral(":/OVT_Common/images/default_%1.png").arg(table.chopped(1));
}

} // namespace

PictureProvider* PictureProvider::pictureProvider()
{
    QMutexLocker lock(&instanceMutex());
    if (!instance())
        instance() = new PictureProvider;
    return instance().data();
}

PictureProvider::PictureProvider()
    : QQuickImageProvider(QQuickImageProvider::Image),
      m_tables([] {
          QSet<QString> tables;
          for (const char* table : pictureTables)
              tables.insert(QLatin1String(table));
          return tables;
      }())
{
    for (const QString& table : m_tables) {
        const QImage picture(defaultPicturePath(table));
        if (picture.isNull())
            qWarning() << "PictureProvider: default picture missing for" << table;
        m_defaults.insert(table, picture);
    }
}

QImage PictureProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QStringList parts = id.split(u'/');
    const QString table = parts.value(0);
    if (!m_tables.contains(table))
        return QImage();
    if (parts.size() > 1) {
        // The table name comes from the fixed set above, never from the request as it stands.
        QSqlQuery query(*storage::db());
        const QString sql = QStringLiteral("SELECT picture FROM %1 WHERE id = :id AND picture IS NOT NULL").arg(table);
        if (archive::runStatement(query, QStringLiteral("PictureProvider::requestImage"), sql,
                                  {{QStringLiteral(":id"), parts.at(1)}})
            && query.next())
            return fitted(QImage::fromData(query.value(0).toByteArray()), requestedSize);
    }
    return fitted(m_defaults.value(table), requestedSize);
}

QImage PictureProvider::fitted(const QImage& image, const QSize& requestedSize)
{
    const int w = requestedSize.width();
    const int h = requestedSize.height();
    if (w < 0 || h < 0 || (w == 0 && h == 0))
        return image.copy();

    QImage scaled;
    QSize target;
    if (w == 0 || h == 0) {
        if (!image.isNull())
            scaled = w == 0 ? image.scaledToHeight(h, Qt::SmoothTransformation)
                            : image.scaledToWidth(w, Qt::SmoothTransformation);
        target = scaled.size();
    } else {
        if (!image.isNull())
            scaled = image.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (scaled.size() == requestedSize)
            return scaled;
        target = requestedSize;
    }

    QImage canvas(target, QImage::Format_ARGB32);
    if (canvas.isNull())
        return canvas;
    canvas.fill(Qt::transparent);
    if (!scaled.isNull()) {
        QPainter painter(&canvas);
        painter.drawImage((target.width() - scaled.width()) / 2, (target.height() - scaled.height()) / 2, scaled);
    }
    return canvas;
}
