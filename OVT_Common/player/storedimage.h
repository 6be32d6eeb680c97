#pragma once

#include "ovt_common_global.h"

#include <QImage>

// The picture a view keeps of a frame: its w by h centre, and with nearRoi only the region of
// interest (rx, ry, rw, rh in the centre's coordinates) with a margin of 20 % of its size, cut to
// the centre. Parts outside the picture are filled with zero bytes.
OVT_COMMON_EXPORT QImage cropStoredImage(const QImage& picture, int w, int h, bool nearRoi = false, int rx = 0,
                                         int ry = 0, int rw = 0, int rh = 0);
