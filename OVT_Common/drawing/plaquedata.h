#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>

class QDataStream;
class QDebug;

// One plaque contour as it leaves the drawing canvas for the plaque documents and comes back: its range
// [t0, t1] as arc lengths (item pixels) along the border it sits on, its points from the t0 end to the
// t1 end, the border's name and the measures the plaque measurement wrote. A default value holds zeros
// and empty containers.
struct OVT_COMMON_EXPORT PlaqueData
{
    // The same plaque with t0 <= t1, the points reversed with the ends when they were swapped.
    PlaqueData normalised() const;

    float t0 = 0;
    float t1 = 0;
    QList<QPointF> polygon;
    QString border;
    double area = 0;
    double perimeter = 0;
    double mean = 0;
    double stddev = 0;
    double skewness = 0;
    double kurtosis = 0;
    double stenosi = 0;
    double stenosi_circ = 0;
};

// Stored form: qint32 magic 123457089, qint32 version 1, t0, t1, the points as a polygon, the border
// name and the eight measures, in the stream's byte order and floating-point precision (96 bytes for a
// default value at double precision). Reading a wrong magic marks the stream ReadCorruptData and leaves
// the value unchanged; the version is not examined. Values are kept as stored, unordered ranges too.
OVT_COMMON_EXPORT QDataStream& operator<<(QDataStream& stream, const PlaqueData& plaque);
OVT_COMMON_EXPORT QDataStream& operator>>(QDataStream& stream, PlaqueData& plaque);
OVT_COMMON_EXPORT QDebug operator<<(QDebug debug, const PlaqueData& plaque);

Q_DECLARE_METATYPE(PlaqueData)
