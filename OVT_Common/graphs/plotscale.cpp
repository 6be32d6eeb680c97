#include "graphs/plotscale.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounding noise of decimal steps (0.1 is no binary number) must not push a value to the next step.
constexpr double slack = 1e-9;
// Values beyond it would make the span itself overflow.
constexpr double largest = 1e300;

} // namespace

double PlotScale::stepFor(double span, int maxSteps)
{
    if (!(span > 0) || !std::isfinite(span))
        return 0;
    const double raw = span / std::max(1, maxSteps);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    double nice = 10;
    for (double candidate : {1.0, 2.0, 5.0}) {
        if (fraction <= candidate * (1 + slack)) {
            nice = candidate;
            break;
        }
    }
    return nice * magnitude;
}

PlotScale PlotScale::fitting(double lo, double hi, int maxSteps)
{
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi))
        return PlotScale(0, 1, stepFor(1, maxSteps));
    lo = std::clamp(lo, -largest, largest);
    hi = std::clamp(hi, -largest, largest);
    if (lo == hi) {
        const double delta = lo == 0 ? 0.5 : std::abs(0.5 * lo);
        lo -= delta;
        hi += delta;
    }
    double step = stepFor(hi - lo, maxSteps);
    double lower = lo;
    double upper = hi;
    // Aligning can add a step at each end; then the next larger step is tried (at least twice the
    // last, so a few rounds settle it).
    for (int round = 0; round < 8 && step > 0; ++round) {
        lower = std::floor(lo / step + slack) * step;
        upper = std::ceil(hi / step - slack) * step;
        if ((upper - lower) / step <= maxSteps * (1 + slack))
            break;
        step = stepFor(upper - lower, maxSteps);
    }
    return PlotScale(lower, upper, step);
}

QList<double> PlotScale::ticks() const
{
    QList<double> values;
    if (!(m_step > 0) || !(m_upper >= m_lower))
        return values;
    const int count = static_cast<int>(std::lround((m_upper - m_lower) / m_step));
    for (int k = 0; k <= count; ++k) {
        const double value = m_lower + k * m_step;
        // No "-1.3e-17" where the axis crosses zero.
        values << (std::abs(value) < m_step * slack ? 0.0 : value);
    }
    return values;
}

double PlotScale::toPixel(double value, double lowerPixel, double upperPixel) const
{
    const double span = m_upper - m_lower;
    if (span == 0)
        return lowerPixel;
    return lowerPixel + (value - m_lower) * (upperPixel - lowerPixel) / span;
}

double PlotScale::toValue(double pixel, double lowerPixel, double upperPixel) const
{
    const double span = upperPixel - lowerPixel;
    if (span == 0)
        return m_lower;
    return m_lower + (pixel - lowerPixel) * (m_upper - m_lower) / span;
}
