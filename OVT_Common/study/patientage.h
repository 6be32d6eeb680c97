#pragma once

#include "ovt_common_global.h"

#include <QDate>

namespace patientage {

// Completed years from `birth` to `on`, counted by birthdays: a birthday is reached on its day, and
// one on 29 February is reached on 1 March in a common year. 0 for an invalid birth date; -1 for a
// date before the birth or an invalid `on`.
OVT_COMMON_EXPORT int completedYears(const QDate& birth, const QDate& on);

} // namespace patientage
