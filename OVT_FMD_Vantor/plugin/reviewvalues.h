#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class OVTGraphValues;

// What the FMD review computes from its reference values and phase durations, with the documents'
// own rules, so that the view and the document never disagree: the results (dilation ratios and
// Doppler areas), the windows the values are taken over and the window the time of the maximum is
// kept in. The QML type FMDReviewValues of "Nuvrel" 1.0 (registered by the FMD plug-in). Phases come
// as [baseline, ischemia, vasodilation] in seconds (a shorter list reads as zeros); `flowMediated` is
// false for a vasodilation test, whose ischemia is taken as 0.
class FMDReviewValues : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // {"fmd", "fmdr", "areaVasodilationShear", "areaVasodilationToMaxShear", "areaVasodilationVelocity",
    // "areaVasodilationToMaxVelocity"} from the map's "baselineDiameter", "maximumDiameter",
    // "recoveryDiameter", "maximumTimeDiameter", "baselineShear", "maximumShear", "baselineVelocity",
    // "maximumVelocity" (a missing or non-numeric entry is the null value); fmdr is 0 in a
    // vasodilation test. A null series gives null areas.
    Q_INVOKABLE QVariantMap results(bool flowMediated, const QVariantList& phases, const QVariantMap& values,
                                    OVTGraphValues* shearPositive, OVTGraphValues* velocityPositive) const;
    // `time` kept inside the maximum window; the null value (or anything not finite) as it is.
    Q_INVOKABLE double maximumTimeInWindow(double time, const QVariantList& phases, bool flowMediated) const;
    // {"baseline": [from, to], "maximum": [from, to], "recovery": [from, to]} in seconds; a
    // vasodilation test has no "recovery".
    Q_INVOKABLE QVariantMap windows(const QVariantList& phases, bool flowMediated) const;
};
