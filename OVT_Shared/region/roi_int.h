#pragma once

#include <cstdint>

// An integer image region in frame pixels: the top-left corner, then the size. Plain value, no checks
// of its own; each algorithm that takes one says which regions it can use.
struct ROI_int
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

inline bool operator==(const ROI_int& a, const ROI_int& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

inline bool operator!=(const ROI_int& a, const ROI_int& b)
{
    return !(a == b);
}
