#pragma once

#include "ovt_common_global.h"

#include <QMetaType>
#include <QPointF>
#include <QVariantList>

class QDataStream;
class QDebug;

// The geometry of one region of interest as it leaves the item that draws it: kind, centre, unrotated
// size, rotation about the centre (degrees, clockwise on the screen) and, for a polygon, its vertices
// (QPointF in QVariant, as the polygon keeps them). The value checks nothing.
struct OVT_COMMON_EXPORT RectExt
{
    RectExt() = default;
    RectExt(double centreX, double centreY, double width, double height, double rotation);

    int type = 0;
    QPointF pos;
    QPointF size;
    double rotation = 0;
    QVariantList polygon;
};

// Equal in every field; lets a list of regions share the payload of an unchanged one.
OVT_COMMON_EXPORT bool operator==(const RectExt& a, const RectExt& b);
inline bool operator!=(const RectExt& a, const RectExt& b)
{
    return !(a == b);
}

// Stored form: qint32 magic 123456789, qint32 version 1, qint32 type, centre, size, double rotation and
// the vertex list, all in the stream's byte order and floating-point precision. Reading a wrong magic
// marks the stream ReadCorruptData and leaves the value unchanged; the version is not examined.
OVT_COMMON_EXPORT QDataStream& operator<<(QDataStream& stream, const RectExt& rect);
OVT_COMMON_EXPORT QDataStream& operator>>(QDataStream& stream, RectExt& rect);
OVT_COMMON_EXPORT QDebug operator<<(QDebug debug, const RectExt& rect);

Q_DECLARE_METATYPE(RectExt)
