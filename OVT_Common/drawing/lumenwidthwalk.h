#pragma once

#include "ovt_common_global.h"

#include <QPointF>
#include <QVector2D>

#include <optional>
#include <vector>

class ElementSpline;
class LumenContour;
class ResultsView;

// The narrowest and widest lumen-to-wall ratio that the samples found on one plaque.
struct PlaqueRatioRange
{
    int minIndex = -1;
    int maxIndex = -1;
    double minRatio = 1e10;
    double maxRatio = 0;
};

// Walks the centre line in about 100 equal steps and measures across the vessel at each: the distances to
// both walls and to both lumen contours (wall or plaque). A sample where the line across misses either
// lumen contour is not recorded. Records the samples, the narrowest lumen and the widest wall-to-wall
// sample in the results view, and each plaque's ratio range.
class OVT_COMMON_EXPORT LumenWidthWalk
{
public:
    LumenWidthWalk(const ElementSpline* wall0, const ElementSpline* wall1, const LumenContour& lumen0,
                   const LumenContour& lumen1);

    // `ranges` has one entry per plaque index the contours name.
    void run(const ElementSpline& centreLine, ResultsView& view, std::vector<PlaqueRatioRange>& ranges);

private:
    void measure(const QPointF& p, const QVector2D& n, ResultsView& view, std::vector<PlaqueRatioRange>& ranges);

    const ElementSpline* m_wall0;
    const ElementSpline* m_wall1;
    const LumenContour& m_lumen0;
    const LumenContour& m_lumen1;
    // Where the line across misses a wall, the wall's last distance stands in; before any, the lumen
    // contour's.
    std::optional<double> m_lastD0;
    std::optional<double> m_lastD1;
    double m_largestOuter = 0;
    double m_smallestInner = 1e10;
};
