#pragma once

// An integer image region: top-left corner, then size, in image pixels. It checks nothing itself.
struct ROI_int
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
