/*
 * Does the arithmetic on the three phase durations in two layers. Plain functions on fixed arrays
 * hold the rules, and the FMDPhaseIntervals methods turn QML lists into such arrays, call those
 * functions and turn the result back into lists or maps. Nothing here keeps state, so a caller
 * must store what it gets back. The fitting builds up in steps: updateValue falls back on rescale,
 * which repeats floored and clamped until the total fits.
 */
#include "plugin/phaseintervals.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace ovt::fmd::intervals {

namespace {

// Asked before an index is cast to size_t, where a negative one would turn into a huge subscript.
bool validIndex(int index)
{
    return index >= 0 && index < 3;
}

// The greater of `lo` and the lesser of `hi` and `v`: `lo` wins when it exceeds `hi`.
double clampTo(double v, double lo, double hi)
{
    return std::max(lo, std::min(hi, v));
}

QString entriesText(const Phases& v)
{
    QStringList parts;
    for (double entry : v)
        parts.append(QString::number(entry));
    return parts.join(QLatin1Char(','));
}

} // namespace

double sum(const Phases& v)
{
    return v[0] + v[1] + v[2];
}

// Looks at each phase alone, so the total may still exceed a video; rescale and updateValue check
// that afterwards.
Phases clamped(const Phases& v, const Limits& limits)
{
    Phases out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = clampTo(v[i], limits.min[i], limits.max[i]);
    return out;
}

Phases floored(const Phases& v)
{
    Phases out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = std::floor(v[i]);
    return out;
}

Fitted rescale(const Phases& v, const Limits& limits, double videoLength)
{
    if (videoLength < sum(limits.min))
        return {Phases{videoLength, 0, 0}, false};

    // Rounding comes before clamping, so that a fractional minimum holds: with a minimum of 10.5,
    // 10.7 becomes 10 and then 10.5 again.
    Phases fitted = clamped(floored(v), limits);
    double total = sum(fitted);
    // Each pass shortens every phase above its minimum by at least a second, or the total stops
    // shrinking and stays too long.
    while (total > videoLength) {
        // All phases shrink in proportion: [60, 300, 180] in a video of 400 has the ratio 400/540
        // and becomes [44, 222, 133], 399 in all. A phase clamped back up to its minimum can leave
        // the total too long, and the next pass takes the rest from the others.
        const double ratio = videoLength / total;
        for (double& entry : fitted)
            entry *= ratio;
        fitted = clamped(floored(fitted), limits);
        const double newTotal = sum(fitted);
        qDebug().noquote() << QStringLiteral("Timeline clamped: [") + entriesText(fitted) +
                                  QStringLiteral("]    newSum=") + QString::number(newTotal) +
                                  QStringLiteral("   sum=") + QString::number(total) +
                                  QStringLiteral("   videoLength=") + QString::number(videoLength);
        if (newTotal == total)
            break;
        total = newTotal;
    }
    return {fitted, true};
}

Updated updateValue(const Phases& values, int index, double val, const Limits& limits, double videoLength)
{
    if (!validIndex(index))
        return {{values, true}, false};
    Phases copy = values;
    copy[size_t(index)] = val;
    copy = clamped(copy, limits);
    // A length of 0 means there is no video to fit. This result is clamped but not rounded down,
    // so a fraction in it survives.
    if (videoLength == 0)
        return {{copy, true}, false};

    // With the ischemia set to 350, [60, 350, 180] makes 590; a video of 560 leaves an excess of
    // 30, so the ischemia becomes 320 and the others stay.
    const double excess = sum(copy) - videoLength;
    // The other two alone may exceed a video shorter than the minima: the changed phase then stops
    // at 0 and the rescale below makes the whole fit.
    if (excess > 0)
        copy[size_t(index)] = std::max(0.0, copy[size_t(index)] - excess);
    // The rescale clamps again, so a phase stopped at 0 returns to its minimum if the video can
    // hold the minima, and the others shrink to make room.
    if (sum(copy) > videoLength)
        return {rescale(copy, limits, videoLength), true};
    return {{floored(copy), true}, false};
}

Phases fromGuide(const Phases& values, int index, double val, const Limits& limits, double videoLength,
                 bool flowMediated)
{
    if (!validIndex(index))
        return values;
    Phases copy = values;
    const double duration = std::floor(val + 0.5);
    if (index == 2) {
        double limit = std::min(duration, limits.max[2]);
        // The time left is the video less the first two phases: [60, 300, 180] in 560 leaves 200,
        // so a drag to 230 stops at 200.
        if (videoLength != 0)
            limit = std::min(limit, videoLength - (sum(values) - values[2]));
        copy[2] = clampTo(duration, limits.min[2], limit);
        return copy;
    }
    // A flow-mediated test pairs 0 with 1 and 1 with 2. Otherwise 0 pairs with 2, while 1 would
    // reach 3, which the check below turns into no change.
    const int follower = index + (flowMediated ? 1 : 2);
    if (!validIndex(follower))
        return values;
    const auto i = size_t(index);
    const auto f = size_t(follower);
    // The pair shares a fixed time: dragging the baseline of [60, 300, 180] to 80 keeps the 360 of
    // both, so the ischemia becomes 280.
    const double both = values[i] + values[f];
    const double limit = std::min(both - limits.min[f], limits.max[i]);
    copy[i] = clampTo(duration, limits.min[i], limit);
    // A follower held at its maximum drops the surplus, so the pair can get shorter but not longer
    // and the video length needs no check here.
    copy[f] = std::min(both - copy[i], limits.max[f]);
    return copy;
}

// The order of the tests matters, as each relies on the earlier ones having failed. For [60, 300,
// 180] cut at 200 the result is [60, 140, 0], or [60, 0, 140] without the ischemia.
Phases cutAt(const Phases& values, double position, bool flowMediated)
{
    const double baseline = values[0];
    const double ischemia = flowMediated ? values[1] : 0;
    const double vasodilation = values[2];
    if (position >= baseline + ischemia + vasodilation)
        return {baseline, ischemia, vasodilation};
    if (position <= baseline)
        return {std::max(position, 0.0), 0, 0};
    if (position <= baseline + ischemia)
        return {baseline, position - baseline, 0};
    return {baseline, ischemia, position - baseline - ischemia};
}

} // namespace ovt::fmd::intervals

namespace {

using ovt::fmd::intervals::Limits;
using ovt::fmd::intervals::Phases;

Phases phasesOf(const QVariantList& list)
{
    Phases phases{};
    for (int i = 0; i < 3 && i < list.size(); ++i) {
        bool ok = false;
        const double value = list.at(i).toDouble(&ok);
        phases[size_t(i)] = ok ? value : 0;
    }
    return phases;
}

QVariantList listOf(const Phases& phases)
{
    return {phases[0], phases[1], phases[2]};
}

// A maximum missing from its list reads as 0, and clampTo then holds that phase at its minimum.
Limits limitsOf(const QVariantList& minValues, const QVariantList& maxValues)
{
    return {phasesOf(minValues), phasesOf(maxValues)};
}

} // namespace

QVariantMap FMDPhaseIntervals::rescale(const QVariantList& values, const QVariantList& minValues,
                                       const QVariantList& maxValues, double videoLength) const
{
    const auto fitted = ovt::fmd::intervals::rescale(phasesOf(values), limitsOf(minValues, maxValues), videoLength);
    return {{QStringLiteral("values"), listOf(fitted.values)}, {QStringLiteral("valid"), fitted.valid}};
}

QVariantMap FMDPhaseIntervals::updateValue(const QVariantList& values, int index, double val,
                                           const QVariantList& minValues, const QVariantList& maxValues,
                                           double videoLength) const
{
    const auto updated = ovt::fmd::intervals::updateValue(phasesOf(values), index, val,
                                                          limitsOf(minValues, maxValues), videoLength);
    return {{QStringLiteral("values"), listOf(updated.fitted.values)},
            {QStringLiteral("rescaled"), updated.rescaled},
            {QStringLiteral("valid"), updated.fitted.valid}};
}

QVariantList FMDPhaseIntervals::fromGuide(const QVariantList& values, int index, double val,
                                          const QVariantList& minValues, const QVariantList& maxValues,
                                          double videoLength, bool flowMediated) const
{
    return listOf(ovt::fmd::intervals::fromGuide(phasesOf(values), index, val, limitsOf(minValues, maxValues),
                                                 videoLength, flowMediated));
}

QVariantList FMDPhaseIntervals::fromText(const QVariantList& values, int index, const QVariant& text) const
{
    QVariantList copy = values;
    // Padded first, so that the write below has an entry to replace even when the list is short or
    // empty.
    while (copy.size() < 3)
        copy.append(0);
    if (index >= 0 && index < 3)
        copy[index] = text;
    return floored(copy);
}

QVariantList FMDPhaseIntervals::clamped(const QVariantList& values, const QVariantList& minValues,
                                        const QVariantList& maxValues) const
{
    return listOf(ovt::fmd::intervals::clamped(phasesOf(values), limitsOf(minValues, maxValues)));
}

QVariantList FMDPhaseIntervals::floored(const QVariantList& values) const
{
    // A numeric text counts as its number; an empty or other text as 0.
    Phases phases{};
    for (int i = 0; i < 3 && i < values.size(); ++i) {
        bool ok = false;
        // Read through text, unlike in phasesOf, so that blanks around a number are dropped: "
        // 12.7 " ends as 12. The finite check keeps out "inf" and "nan", which parse as numbers.
        const double value = values.at(i).toString().trimmed().toDouble(&ok);
        phases[size_t(i)] = ok && std::isfinite(value) ? value : 0;
    }
    return listOf(ovt::fmd::intervals::floored(phases));
}

double FMDPhaseIntervals::sum(const QVariantList& values) const
{
    return ovt::fmd::intervals::sum(phasesOf(values));
}

QVariantList FMDPhaseIntervals::cutAt(const QVariantList& values, double position, bool flowMediated) const
{
    return listOf(ovt::fmd::intervals::cutAt(phasesOf(values), position, flowMediated));
}
