#pragma once

#include <QVariant>

namespace graphaxis {

// Reads [start, end] in seconds from a list of exactly two numbers (also a script array); false for
// anything else.
bool readTimePair(QVariant entry, double& start, double& end);

} // namespace graphaxis
