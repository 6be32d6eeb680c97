/*
 * Joins pieces of a wall's curve and the contours of its plaques into one polyline, and notes
 * which arc-length stretch each plaque takes. build() sweeps the plaques in wall order and
 * replaces the result of an earlier call. plaqueAt() leads a point back to a plaque through those
 * stretches, so build() has to come first.
 */
#include "drawing/lumencontour.h"

#include "drawing/constrainedspline.h"
#include "drawing/elementspline.h"
#include "drawing/geometryutils.h"

#include <QVector2D>

#include <algorithm>
#include <numeric>

void LumenContour::appendWall(const ElementSpline& wall, float from, float to)
{
    QList<QPointF> part;
    GeometryUtils::discretizeSpline(wall.polygon(), wall.controlPoints(), part, from, to);
    m_polyline.append(part);
}

void LumenContour::build(const ElementSpline& wall, const std::vector<const ConstrainedSpline*>& plaques,
                         const std::vector<int>& indices)
{
    m_polyline.clear();
    m_stretches.clear();

    // Along the wall by start, then by end; ties keep the list order. A strict order even for plaques
    // that overlap.
    std::vector<size_t> order(plaques.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&plaques](size_t a, size_t b) {
        if (plaques[a]->t0() != plaques[b]->t0())
            return plaques[a]->t0() < plaques[b]->t0();
        return plaques[a]->t1() < plaques[b]->t1();
    });

    // `cursor` is an arc length on the wall, `position` one on the joined contour; they part once
    // a contour's length differs from the wall it covers. A plaque from 20 to 50 with a contour of
    // 45 takes the stretch [20, 65] and leaves cursor 50, position 65.
    float cursor = 0;
    double position = 0;
    for (const size_t k : order) {
        const ConstrainedSpline* plaque = plaques[k];
        double start = position;
        if (plaque->t0() > cursor) {
            appendWall(wall, cursor, plaque->t0());
            start = position + double(plaque->t0() - cursor);
        }
        QList<QPointF> contour;
        GeometryUtils::discretizeSpline(plaque->polygon(), false, contour);
        m_polyline.append(contour);
        const double length = GeometryUtils::computeLength(contour, false);
        // Stores the caller's number, not the place in `plaques`, so the sort does not disturb it.
        m_stretches.push_back(Stretch{indices[k], start, start + length});
        position = start + length;
        cursor = plaque->t1();
    }
    const double wallLength = wall.computeApproxLength();
    // Without plaques this is the whole wall.
    if (wallLength > double(cursor))
        appendWall(wall, cursor, float(wallLength));
}

int LumenContour::plaqueAt(const QPointF& point) const
{
    if (m_stretches.empty())
        return -1;
    QPointF closest;
    int segment = -1;
    const float arc = GeometryUtils::getClosestPoint(QVector2D(point), m_polyline, closest, segment);
    if (arc < 0)
        return -1;
    // Both ends belong to a stretch, so a point on the joint of two plaques goes to the earlier
    // one.
    for (const Stretch& stretch : m_stretches) {
        if (stretch.start <= double(arc) && double(arc) <= stretch.end)
            return stretch.plaque;
    }
    return -1;
}
