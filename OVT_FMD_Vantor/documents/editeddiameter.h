#pragma once

#include <QVariantList>

class OVTGraphValues;

namespace ovt::fmd {

// The mean diameter with the intervals the operator cut out in review set to the null value. Each cut
// is a list [from, to] in seconds, applied in order as a closed frame range; a cut that is not two
// finite numbers is skipped with a log line. The series given is never changed.
OVTGraphValues editedDiameter(const OVTGraphValues& meanDiameter, const QVariantList& cuts);

} // namespace ovt::fmd
