/*
 * Derives the start, the total and the analysis windows of a test from its phase durations. The
 * two factories choose the kind of test, and that flag decides whether ischemia counts and whether
 * the maximum search is capped.
 */
#include "documents/phasetiming.h"

#include <algorithm>
#include <cmath>

namespace ovt::fmd {

PhaseTiming::PhaseTiming(double baseline, double ischemia, double vasodilation, bool flowMediated)
    : m_baseline(baseline), m_ischemia(ischemia), m_vasodilation(vasodilation), m_flowMediated(flowMediated)
{
}

PhaseTiming PhaseTiming::flowMediated(double baseline, double ischemia, double vasodilation)
{
    return PhaseTiming(baseline, ischemia, vasodilation, true);
}

PhaseTiming PhaseTiming::vasodilationOnly(double baseline, double vasodilation)
{
    return PhaseTiming(baseline, 0, vasodilation, false);
}

double PhaseTiming::vasodilationStart() const
{
    return m_flowMediated ? m_baseline + m_ischemia : m_baseline;
}

double PhaseTiming::total() const
{
    return vasodilationStart() + m_vasodilation;
}

bool PhaseTiming::tooShort() const
{
    // Durations that are not numbers would otherwise pass every comparison below.
    const double t = total();
    // A total of exactly 10 s is long enough.
    return !std::isfinite(t) || t < shortestTotal;
}

TimeWindow PhaseTiming::baselineWindow() const
{
    return {0, m_baseline};
}

TimeWindow PhaseTiming::maximumWindow() const
{
    const double start = vasodilationStart();
    if (!m_flowMediated)
        return {start, total()};
    // With phases of 60, 300 and 180 s this is 360 to 480.
    return {start, start + std::min(m_vasodilation, maximumSearchCap)};
}

TimeWindow PhaseTiming::recoveryWindow() const
{
    const double end = total();
    // The same phases give 510 to 540; a vasodilation of only 20 s gives 360 to 380.
    return {std::max(end - recoverySpan, vasodilationStart()), end};
}

TimeWindow PhaseTiming::vasodilationWindow() const
{
    return {vasodilationStart(), total()};
}

} // namespace ovt::fmd
