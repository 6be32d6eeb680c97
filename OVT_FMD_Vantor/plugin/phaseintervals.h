#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <array>

// The rules by which the FMD views change the phase durations of one examination, [baseline,
// ischemia, vasodilation] in seconds: fitting them into a video, setting one within its limits, taking
// one from a dragged phase guide or from an editor field. Plain functions over arrays; the phase-timing
// model of the views (FMD_IntervalsManager) holds the state and calls them through FMDPhaseIntervals.
namespace ovt::fmd::intervals {

using Phases = std::array<double, 3>;

struct Limits
{
    Phases min;
    Phases max;
};

struct Fitted
{
    Phases values;
    // False when the video is shorter than the sum of the minima.
    bool valid = true;
};

double sum(const Phases& v);
Phases clamped(const Phases& v, const Limits& limits);
Phases floored(const Phases& v);

// Fits `v` into `videoLength`: [videoLength, 0, 0] and invalid for a video shorter than the minima,
// otherwise rounded down, clamped and scaled down until the total fits or stops shrinking. Never
// lengthens a phase.
Fitted rescale(const Phases& v, const Limits& limits, double videoLength);

// Entry `index` set to `val` within the limits; with a video (videoLength > 0) the excess over the
// video is taken from that entry alone, never below 0, and what still does not fit is rescaled.
// `rescaled` tells whether the rescale ran (and so whether `valid` means anything).
struct Updated
{
    Fitted fitted;
    bool rescaled = false;
};
Updated updateValue(const Phases& values, int index, double val, const Limits& limits, double videoLength);

// The duration of phase `index` from a dragged guide, rounded to whole seconds: the vasodilation grows
// only into the time left in the video (any time without one), the others exchange time with the phase
// after them (the vasodilation in the vasodilation mode, `flowMediated` false).
Phases fromGuide(const Phases& values, int index, double val, const Limits& limits, double videoLength,
                 bool flowMediated);

// The durations of a recording that stopped at `position` seconds: the phases reached so far, the one
// running cut at the position, those not begun 0. The whole set from the total on; the ischemia is 0
// in the vasodilation mode (`flowMediated` false), whose index 2 is still the vasodilation.
Phases cutAt(const Phases& values, double position, bool flowMediated);

} // namespace ovt::fmd::intervals

// The rules above for QML, as the type FMDPhaseIntervals of "Nuvrel" 1.0 (registered by the FMD
// plug-in). Arrays come and go as lists of three numbers; a list of another length is taken as
// zeros where it is short.
class FMDPhaseIntervals : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // {"values": [...], "valid": bool}.
    Q_INVOKABLE QVariantMap rescale(const QVariantList& values, const QVariantList& minValues,
                                    const QVariantList& maxValues, double videoLength) const;
    // {"values": [...], "rescaled": bool, "valid": bool}.
    Q_INVOKABLE QVariantMap updateValue(const QVariantList& values, int index, double val,
                                        const QVariantList& minValues, const QVariantList& maxValues,
                                        double videoLength) const;
    Q_INVOKABLE QVariantList fromGuide(const QVariantList& values, int index, double val,
                                       const QVariantList& minValues, const QVariantList& maxValues,
                                       double videoLength, bool flowMediated) const;
    // Entry `index` set from an editor's text; every entry rounded down, a numeric text counted as
    // its number and an empty or other text as 0. No limit applies.
    Q_INVOKABLE QVariantList fromText(const QVariantList& values, int index, const QVariant& text) const;
    Q_INVOKABLE QVariantList clamped(const QVariantList& values, const QVariantList& minValues,
                                     const QVariantList& maxValues) const;
    Q_INVOKABLE QVariantList floored(const QVariantList& values) const;
    Q_INVOKABLE double sum(const QVariantList& values) const;
    Q_INVOKABLE QVariantList cutAt(const QVariantList& values, double position, bool flowMediated) const;
};
