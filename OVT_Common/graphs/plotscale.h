#pragma once

#include "ovt_common_global.h"

#include <QList>

// One autoscaled axis of the curve plot: bounds that hold the data, aligned to a tick step of 1, 2 or
// 5 times a power of ten with at most `maxSteps` steps between them, and the mapping between values
// and pixel positions. A single value gets a span around it (half its size, or ±0.5 at 0); no value at
// all gives 0 to 1.
class OVT_COMMON_EXPORT PlotScale
{
public:
    static constexpr int defaultMaxSteps = 8;

    PlotScale() = default;
    PlotScale(double lower, double upper, double step) : m_lower(lower), m_upper(upper), m_step(step) {}

    // The scale holding every finite value in [lo, hi]; lo > hi means no value.
    static PlotScale fitting(double lo, double hi, int maxSteps = defaultMaxSteps);
    // The smallest step of 1, 2 or 5 times a power of ten that cuts `span` into at most `maxSteps`.
    static double stepFor(double span, int maxSteps);

    double lower() const { return m_lower; }
    double upper() const { return m_upper; }
    double step() const { return m_step; }
    // The tick values from lower to upper, both included.
    QList<double> ticks() const;

    // Linear maps with `lowerPixel` for the lower bound and `upperPixel` for the upper one.
    double toPixel(double value, double lowerPixel, double upperPixel) const;
    double toValue(double pixel, double lowerPixel, double upperPixel) const;

private:
    double m_lower = 0;
    double m_upper = 1;
    double m_step = 0.2;
};
