#pragma once

#include <QVariantList>

class OVTGraphValues;

// The copies of a stiffness recording's series that its exports and report pictures show: the edits
// made in review, applied to a copy so that the stored series keep their values.
namespace editedseries {

// `diameter` with every heart cycle of `pulses` flagged invalid set missing from its foot up to, not
// including, its end.
OVTGraphValues withoutExcludedCycles(const OVTGraphValues& diameter, const QVariantList& pulses);

// `imt` with every cut interval [from, to] of `cuts` set missing, both ends included.
OVTGraphValues withoutCuts(const OVTGraphValues& imt, const QVariantList& cuts);

} // namespace editedseries
