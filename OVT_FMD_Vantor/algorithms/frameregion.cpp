#include "algorithms/frameregion.h"

#include <algorithm>

namespace ovt::fmd {

ROI_int clampToFrame(const ROI_int& roi, int width, int height)
{
    // 64-bit ends: a region from the views may be far off the frame.
    const long long left = std::max<long long>(roi.x, 0);
    const long long top = std::max<long long>(roi.y, 0);
    const long long right = std::min<long long>(static_cast<long long>(roi.x) + roi.width, width);
    const long long bottom = std::min<long long>(static_cast<long long>(roi.y) + roi.height, height);
    if (right <= left || bottom <= top)
        return ROI_int{static_cast<int>(left), static_cast<int>(top), 0, 0};
    return ROI_int{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                   static_cast<int>(bottom - top)};
}

} // namespace ovt::fmd
