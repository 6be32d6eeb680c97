/*
 * Delivers the picture of an archive record in the size asked for, with a default for records that
 * have none. recordPicture checks the table against the defaults, which are loaded from the
 * resources on first use and then shared, looks for a stored picture, and passes whichever it
 * found through fittedPicture.
 */
#include "archive/recordpicture.h"

#include "archive/ovt_storage.h"
#include "archive/statementrunner.h"

#include <QDebug>
#include <QHash>
#include <QPainter>
#include <QSqlQuery>

namespace {

const char* const pictureTables[] = {"operators", "institutes", "protocols", "tags"};

// The default picture of each picture table, read once.
const QHash<QString, QImage>& defaultPictures()
{
    static const QHash<QString, QImage> pictures = [] {
        QHash<QString, QImage> defaults;
        for (const char* name : pictureTables) {
            const QString table = QLatin1String(name);
            // "operators" -> default_operator.png
            const QImage picture(QStringLiteral(":/OVT_Common/images/default_%1.png").arg(table.chopped(1)));
            if (picture.isNull())
                qWarning() << "PictureProvider: default picture missing for" << table;
            // A picture that failed to load is entered as a null image, so its table still counts
            // as known and its stored pictures stay reachable.
            defaults.insert(table, picture);
        }
        return defaults;
    }();
    return pictures;
}

} // namespace

namespace archive {

QImage recordPicture(const QString& table, const QString& rowId, const QSize& requestedSize)
{
    const QHash<QString, QImage>& defaults = defaultPictures();
    const auto fallback = defaults.constFind(table);
    if (fallback == defaults.cend())
        return QImage();
    // A null id skips the query. A failed query or a row without a picture also ends at the
    // default below.
    if (!rowId.isNull()) {
        // The table name is one of the fixed set above, never the request as it stands.
        QSqlQuery query(*storage::db());
        const QString sql = QStringLiteral("SELECT picture FROM %1 WHERE id = :id AND picture IS NOT NULL").arg(table);
        if (runStatement(query, QStringLiteral("PictureProvider::requestImage"), sql, {{QStringLiteral(":id"), rowId}})
            && query.next())
            return fittedPicture(QImage::fromData(query.value(0).toByteArray()), requestedSize);
    }
    return fittedPicture(fallback.value(), requestedSize);
}

QImage fittedPicture(const QImage& image, const QSize& requestedSize)
{
    const int w = requestedSize.width();
    const int h = requestedSize.height();
    // QSize() has sides of -1 and so counts as no request, while a 0 for one side alone leaves
    // that side open.
    if (w < 0 || h < 0 || (w == 0 && h == 0))
        return image.copy();

    QImage scaled;
    QSize target;
    if (w == 0 || h == 0) {
        if (!image.isNull())
            scaled = w == 0 ? image.scaledToHeight(h, Qt::SmoothTransformation)
                            : image.scaledToWidth(w, Qt::SmoothTransformation);
        // A 400 x 200 picture asked for at 0 x 100 becomes 200 x 100.
        target = scaled.size();
    } else {
        if (!image.isNull())
            scaled = image.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (scaled.size() == requestedSize)
            return scaled;
        target = requestedSize;
    }

    QImage canvas(target, QImage::Format_ARGB32);
    // An empty target, as a null image with one open side gives, makes a null canvas that QPainter
    // could not draw on.
    if (canvas.isNull())
        return canvas;
    canvas.fill(Qt::transparent);
    if (!scaled.isNull()) {
        QPainter painter(&canvas);
        // A 400 x 200 picture asked for at 100 x 100 is scaled to 100 x 50 and drawn at (0, 25).
        painter.drawImage((target.width() - scaled.width()) / 2, (target.height() - scaled.height()) / 2, scaled);
    }
    return canvas;
}

} // namespace archive
