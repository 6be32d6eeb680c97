#include "series/frameaxis.h"

#include <climits>
#include <cmath>

int ovt::frameaxis::frameFromTime(double secs, double fps)
{
    const double product = secs * fps;
    if (std::isnan(product))
        return 0;
    // Beyond this the conversions below would overflow.
    if (std::fabs(product) > 1e10)
        return product > 0 ? INT_MAX : INT_MIN;
    const float rounded = std::round(float(product)); // halves away from zero
    if (rounded >= 2147483648.0f)
        return INT_MAX;
    if (rounded <= -2147483648.0f)
        return INT_MIN;
    return int(rounded);
}
