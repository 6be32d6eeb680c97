/*
 * Steps along the centre line at equal arc lengths and cuts across the vessel at each position.
 * run() finds the positions and unit normals; measure() intersects each normal with the walls and
 * lumen contours, adds a sample to the view and folds its ratio into the plaques it meets. The
 * extremes and last wall distances are members that run() does not reset, so they carry over into
 * a further run on the same object.
 */
#include "drawing/lumenwidthwalk.h"

#include "drawing/elementspline.h"
#include "drawing/geometryutils.h"
#include "drawing/lumencontour.h"
#include "drawing/resultsview.h"

#include <cmath>

namespace {

constexpr double samplesPerLine = 100;
constexpr double wallStep = 10.0;
constexpr float degenerateSegment = 0.001f;

void updateRange(PlaqueRatioRange& range, double ratio, int index)
{
    // Two separate tests, because the first ratio usually sets both ends. Strict comparisons keep
    // the earliest sample on a tie; a ratio of 0 never sets maxIndex.
    if (ratio < range.minRatio) {
        range.minIndex = index;
        range.minRatio = ratio;
    }
    if (ratio > range.maxRatio) {
        range.maxIndex = index;
        range.maxRatio = ratio;
    }
}

} // namespace

// Walls may be null, lumen contours may not. Nothing is copied, so walls and contours have to
// outlive the walk.
LumenWidthWalk::LumenWidthWalk(const ElementSpline* wall0, const ElementSpline* wall1, const LumenContour& lumen0,
                               const LumenContour& lumen1)
    : m_wall0(wall0), m_wall1(wall1), m_lumen0(lumen0), m_lumen1(lumen1)
{
}

void LumenWidthWalk::run(const ElementSpline& centreLine, ResultsView& view, std::vector<PlaqueRatioRange>& ranges)
{
    const double length = centreLine.computeApproxLength();
    QList<QPointF> samples;
    GeometryUtils::discretizeSpline(centreLine.polygon(), false, samples);
    const float step = float(length / samplesPerLine);
    // Written as a negation to catch NaN as well. A step of 0 would keep the inner loop below from
    // ending.
    if (!(step > 0) || !std::isfinite(step))
        return;

    float t = 0;
    float cumulative = 0;
    for (qsizetype k = 0; k + 1 < samples.size(); ++k) {
        const float x0 = float(samples[k].x());
        const float y0 = float(samples[k].y());
        const float dx = float(samples[k + 1].x()) - x0;
        const float dy = float(samples[k + 1].y()) - y0;
        const float segment = std::hypot(dx, dy);
        cumulative += segment;
        // The length is added before this skip, so `cumulative` stays the true arc length. Skipped
        // are segments too short to divide by and those that end before the next position.
        if (!(segment > degenerateSegment) || !(t < cumulative))
            continue;
        const QVector2D n(-dy / segment, dx / segment);
        const float segmentStart = cumulative - segment;
        while (t < cumulative) {
            // `t` runs on across segments, which keeps the spacing even around corners. With a
            // step of 5, a segment from 8 to 12 holds t = 10 at f = 0.5.
            const float f = (t - segmentStart) / segment;
            measure(QPointF(double(x0 + f * dx), double(y0 + f * dy)), n, view, ranges);
            t += step;
        }
    }
}

void LumenWidthWalk::measure(const QPointF& p, const QVector2D& n, ResultsView& view,
                             std::vector<PlaqueRatioRange>& ranges)
{
    double in0 = 0;
    double u0 = 0;
    double in1 = 0;
    double u1 = 0;
    const bool crosses0 = GeometryUtils::linePolyLineInters(p, n, m_lumen0.polyline(), in0, u0);
    const bool crosses1 = GeometryUtils::linePolyLineInters(p, n, m_lumen1.polyline(), in1, u1);
    // The walls are asked at every position, so that a miss keeps the nearest known distance.
    double d0 = 0;
    double d1 = 0;
    if (m_wall0 && m_wall0->intersectsLine(p, n, d0, wallStep))
        m_lastD0 = d0;
    if (m_wall1 && m_wall1->intersectsLine(p, n, d1, wallStep))
        m_lastD1 = d1;
    if (!crosses0 || !crosses1)
        return;
    // A hit has just refreshed the remembered distance, so one expression serves hit and miss
    // alike.
    d0 = m_lastD0 ? *m_lastD0 : in0;
    d1 = m_lastD1 ? *m_lastD1 : in1;

    const QPointF x0 = p + (n * float(in0)).toPointF();
    const QPointF x1 = p + (n * float(in1)).toPointF();
    const int plaque0 = m_lumen0.plaqueAt(x0);
    const int plaque1 = m_lumen1.plaqueAt(x1);

    view.addPoint(p, n, d0, d1, in0, in1, u0, u1);
    // Index of the sample just added; the view's indices and the plaque ranges both refer to it.
    const int k = int(view.samples().size()) - 1;
    const double outer = std::abs(d0) + std::abs(d1);
    if (outer > m_largestOuter) {
        m_largestOuter = outer;
        view.setMaxIndex(k);
    }
    // The crossings are signed: 8 and -7 leave a lumen of 15, which between walls at 10 and -10
    // gives a ratio of 0.75.
    const double inner = std::abs(in0 - in1);
    if (inner < m_smallestInner) {
        m_smallestInner = inner;
        view.setMinIndex(k);
    }
    // Walls that meet leave no width to compare the lumen with.
    if (!(outer > 0))
        return;
    const double ratio = inner / outer;
    for (const int plaque : {plaque0, plaque1}) {
        if (plaque >= 0 && size_t(plaque) < ranges.size())
            updateRange(ranges[size_t(plaque)], ratio, k);
    }
}
