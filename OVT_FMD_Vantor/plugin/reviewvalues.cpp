/*
 * Adapts QML lists and maps to PhaseTiming and PhaseResults, which do the actual computing, and
 * packs their answers back into maps. All three methods build their timing through timingOf, so
 * results, windows and the clamped time rest on the same phases. Unreadable input is replaced on
 * the way in: a phase becomes 0, a reference value the null value.
 */
#include "plugin/reviewvalues.h"

#include "documents/phaseresults.h"
#include "series/ovtgraphvalues.h"

#include <algorithm>
#include <cmath>

namespace {

double phase(const QVariantList& phases, int index)
{
    if (index >= phases.size())
        return 0;
    bool ok = false;
    const double value = phases.at(index).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// Without flow mediation the entry at index 1 is not read at all, so a leftover ischemia in the
// list has no effect.
ovt::fmd::PhaseTiming timingOf(const QVariantList& phases, bool flowMediated)
{
    if (flowMediated)
        return ovt::fmd::PhaseTiming::flowMediated(phase(phases, 0), phase(phases, 1), phase(phases, 2));
    return ovt::fmd::PhaseTiming::vasodilationOnly(phase(phases, 0), phase(phases, 2));
}

// A missing key gives an invalid QVariant, whose conversion fails, so it ends as the null value
// and not as a real measurement of 0.
double valueOf(const QVariantMap& values, const QString& key)
{
    bool ok = false;
    const double value = values.value(key).toDouble(&ok);
    return ok && std::isfinite(value) ? value : ovt::nullValue;
}

QVariantList pair(ovt::fmd::TimeWindow window)
{
    return {window.from, window.to};
}

} // namespace

QVariantMap FMDReviewValues::results(bool flowMediated, const QVariantList& phases, const QVariantMap& values,
                                     OVTGraphValues* shearPositive, OVTGraphValues* velocityPositive) const
{
    ovt::fmd::ImplicitValues implicit;
    implicit.baselineDiameter = valueOf(values, QStringLiteral("baselineDiameter"));
    implicit.maximumDiameter = valueOf(values, QStringLiteral("maximumDiameter"));
    implicit.recoveryDiameter = valueOf(values, QStringLiteral("recoveryDiameter"));
    implicit.maximumTimeDiameter = valueOf(values, QStringLiteral("maximumTimeDiameter"));
    implicit.baselineShear = valueOf(values, QStringLiteral("baselineShear"));
    implicit.maximumShear = valueOf(values, QStringLiteral("maximumShear"));
    implicit.baselineVelocity = valueOf(values, QStringLiteral("baselineVelocity"));
    implicit.maximumVelocity = valueOf(values, QStringLiteral("maximumVelocity"));
    // A missing series has no samples: its areas cannot be computed.
    if (!shearPositive)
        implicit.baselineShear = ovt::nullValue;
    if (!velocityPositive)
        implicit.baselineVelocity = ovt::nullValue;
    // Takes the place of a null series, so that no null pointer is dereferenced; the baseline set
    // to null above marks the areas as not computable.
    const OVTGraphValues empty;
    const ovt::fmd::PhaseResults r =
        ovt::fmd::PhaseResults::compute(timingOf(phases, flowMediated), implicit,
                                        shearPositive ? *shearPositive : empty,
                                        velocityPositive ? *velocityPositive : empty);
    return {{QStringLiteral("fmd"), r.fmd},
            {QStringLiteral("fmdr"), flowMediated ? r.fmdr : 0.0},
            {QStringLiteral("areaVasodilationShear"), r.areaVasodilationShear},
            {QStringLiteral("areaVasodilationToMaxShear"), r.areaVasodilationToMaxShear},
            {QStringLiteral("areaVasodilationVelocity"), r.areaVasodilationVelocity},
            {QStringLiteral("areaVasodilationToMaxVelocity"), r.areaVasodilationToMaxVelocity}};
}

double FMDReviewValues::maximumTimeInWindow(double time, const QVariantList& phases, bool flowMediated) const
{
    // Tested before the clamp, which would otherwise turn a missing time into a plausible one at
    // an edge of the window.
    if (!std::isfinite(time) || !ovt::isValid(time))
        return time;
    const ovt::fmd::TimeWindow window = timingOf(phases, flowMediated).maximumWindow();
    // In a window from 360 to 540, a time of 600 becomes 540 and one of 100 becomes 360.
    return std::max(window.from, std::min(window.to, time));
}

QVariantMap FMDReviewValues::windows(const QVariantList& phases, bool flowMediated) const
{
    const ovt::fmd::PhaseTiming timing = timingOf(phases, flowMediated);
    QVariantMap spans{{QStringLiteral("baseline"), pair(timing.baselineWindow())},
                      {QStringLiteral("maximum"), pair(timing.maximumWindow())}};
    // The key is left out when there is no recovery, so a reader must check for it first.
    if (timing.hasRecovery())
        spans.insert(QStringLiteral("recovery"), pair(timing.recoveryWindow()));
    return spans;
}
