#pragma once

#include "archive/ovt_nullvalue.h"

#include <cmath>

// The carotid computations treat a not-a-number or an infinity like a missing value: neither may
// reach a stored result.
namespace documentnumbers {

constexpr double null = ovt::nullValue;

inline bool isKnown(double value)
{
    return ovt::isValid(value) && std::isfinite(value);
}

// `value`, or the null value when it is not a finite number.
inline double knownOrNull(double value)
{
    return std::isfinite(value) ? value : null;
}

} // namespace documentnumbers
