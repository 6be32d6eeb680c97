/*
 * Builds, compares, stores and prints the geometry of a region. Writer and reader have to keep the
 * same fields in the same order, since nothing in the stored form names them.
 */
#include "drawing/rectext.h"

#include <QDataStream>
#include <QDebug>

namespace {

constexpr qint32 magic = 123456789;
constexpr qint32 version = 1;

} // namespace

// Width goes to size.x() and height to size.y(). The type stays 0 and the vertex list empty until
// set.
RectExt::RectExt(double centreX, double centreY, double width, double height, double rotation_)
    : pos(centreX, centreY), size(width, height), rotation(rotation_)
{
}

bool operator==(const RectExt& a, const RectExt& b)
{
    // QPointF compares with a small tolerance, the rotation exactly.
    return a.type == b.type && a.pos == b.pos && a.size == b.size && a.rotation == b.rotation && a.polygon == b.polygon;
}

QDataStream& operator<<(QDataStream& stream, const RectExt& rect)
{
    stream << magic << version << qint32(rect.type) << rect.pos << rect.size << rect.rotation << rect.polygon;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, RectExt& rect)
{
    qint32 readMagic = 0;
    qint32 readVersion = 0;
    stream >> readMagic >> readVersion;
    if (readMagic != magic) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    // Read at the fixed width the writer used, then converted to int.
    qint32 type = 0;
    stream >> type >> rect.pos >> rect.size >> rect.rotation >> rect.polygon;
    rect.type = type;
    return stream;
}

QDebug operator<<(QDebug debug, const RectExt& rect)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "RectExt - pos:[" << rect.pos << "] size:[" << rect.size << "] rot:[" << rect.rotation
                    << "]polygon points" << rect.polygon;
    return debug;
}
