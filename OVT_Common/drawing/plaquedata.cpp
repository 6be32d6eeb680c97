/*
 * Orders a plaque's range and writes, reads and prints plaque records. The two stream operators
 * have to name the same fields in the same order, and records already stored depend on that order
 * too. The points travel as a QPolygonF.
 */
#include "drawing/plaquedata.h"

#include <QDataStream>
#include <QDebug>
#include <QPolygonF>

#include <algorithm>

namespace {

constexpr qint32 magic = 123457089;
constexpr qint32 version = 1;

} // namespace

PlaqueData PlaqueData::normalised() const
{
    PlaqueData plaque = *this;
    if (plaque.t0 > plaque.t1) {
        // t0 = 80, t1 = 30 with points A, B, C becomes 30, 80 with C, B, A, so the first point
        // still lies at the t0 end.
        std::swap(plaque.t0, plaque.t1);
        std::reverse(plaque.polygon.begin(), plaque.polygon.end());
    }
    return plaque;
}

QDataStream& operator<<(QDataStream& stream, const PlaqueData& plaque)
{
    stream << magic << version << plaque.t0 << plaque.t1 << QPolygonF(plaque.polygon) << plaque.border
           << plaque.area << plaque.perimeter << plaque.mean << plaque.stddev << plaque.skewness << plaque.kurtosis
           << plaque.stenosi << plaque.stenosi_circ;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, PlaqueData& plaque)
{
    qint32 readMagic = 0;
    qint32 readVersion = 0;
    stream >> readMagic >> readVersion;
    // setStatus() does not replace an earlier error, so a stream that ended too soon keeps
    // ReadPastEnd.
    if (readMagic != magic) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    QPolygonF polygon;
    stream >> plaque.t0 >> plaque.t1 >> polygon >> plaque.border >> plaque.area >> plaque.perimeter >> plaque.mean
        >> plaque.stddev >> plaque.skewness >> plaque.kurtosis >> plaque.stenosi >> plaque.stenosi_circ;
    plaque.polygon = polygon;
    return stream;
}

QDebug operator<<(QDebug debug, const PlaqueData& plaque)
{
    const QDebugStateSaver saver(debug);
    debug.nospace() << "PlaqueData - t0:[" << plaque.t0 << "] t1:[" << plaque.t1 << "] border:[" << plaque.border
                    << "]polygon points" << QPolygonF(plaque.polygon);
    return debug;
}
