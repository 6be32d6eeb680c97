#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QPointF>

#include <vector>

class ConstrainedSpline;
class ElementSpline;

// The edge of the open lumen along one vessel wall: the wall's own curve where no plaque lies on it and
// each plaque's contour where one does, with the stretch [start, end] of the contour (arc length from its
// first point, pixels) that each plaque takes.
class OVT_COMMON_EXPORT LumenContour
{
public:
    struct Stretch
    {
        // Index into the plaque list handed to build().
        int plaque = -1;
        double start = 0;
        double end = 0;
    };

    // `plaques` are the plaques on `wall`, by index into the measurement's plaque list (indices
    // parallel to `indices`). They are taken in their order along the wall.
    void build(const ElementSpline& wall, const std::vector<const ConstrainedSpline*>& plaques,
               const std::vector<int>& indices);

    const QList<QPointF>& polyline() const { return m_polyline; }
    const std::vector<Stretch>& stretches() const { return m_stretches; }
    // The plaque (its index) whose stretch holds the contour point nearest to `point`; -1 when none.
    int plaqueAt(const QPointF& point) const;

private:
    void appendWall(const ElementSpline& wall, float from, float to);

    QList<QPointF> m_polyline;
    std::vector<Stretch> m_stretches;
};
