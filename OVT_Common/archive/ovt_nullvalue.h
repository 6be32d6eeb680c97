#pragma once

#include <limits>

namespace ovt {

// The "no value" sentinel of every measurement, series and document value: the largest finite
// single-precision float, held in a double. NaN is a value like any other.
constexpr double nullValue = double(std::numeric_limits<float>::max());

constexpr bool isValid(double value)
{
    return !(value == nullValue);
}

} // namespace ovt
