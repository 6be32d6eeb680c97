/*
 * Turns four pictures into six cursors and hands them out by reference from one table. The enum
 * value is the index into that table, so load() must list its entries in the order of Kind.
 */
#include "drawing/roicursors.h"

#include <QCursor>
#include <QDebug>
#include <QPixmap>
#include <QTransform>

#include <array>

namespace {

QPixmap picture(const char* name)
{
    QPixmap pixmap(QStringLiteral(":/OVT_Common/images/%1.png").arg(QLatin1String(name)));
    if (pixmap.isNull())
        qWarning() << "RoiCursors: the cursor picture" << name << "is missing";
    return pixmap;
}

QCursor centred(const QPixmap& pixmap)
{
    // The hot spot is the middle of the picture: 16 for a width of 32.
    return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
}

std::array<QCursor, 6> load()
{
    const QPixmap vertical = picture("cursor_resize_V");
    const QPixmap diagonal = picture("cursor_resize_D");
    const QTransform quarter = QTransform().rotate(90);
    return {centred(vertical),
            centred(vertical.transformed(quarter)),
            centred(diagonal),
            centred(diagonal.transformed(quarter)),
            centred(picture("cursor_rotate")),
            centred(picture("cursor_move"))};
}

} // namespace

const QCursor& RoiCursors::cursor(Kind kind)
{
    // A local static, so loading waits for the first call; QPixmap needs an existing
    // QGuiApplication.
    static const std::array<QCursor, 6> cursors = load();
    return cursors[size_t(kind)];
}
