/*
 * Crops in two steps: the centre, then on request the widened region inside it.
 */
#include "player/storedimage.h"

#include <algorithm>

QImage cropStoredImage(const QImage& picture, int w, int h, bool nearRoi, int rx, int ry, int rw, int rh)
{
    const int left = (picture.width() - w) / 2;
    const int top = (picture.height() - h) / 2;
    QImage stored = picture.copy(left, top, w, h);
    if (!nearRoi)
        return stored;
    const double cx = rx + rw / 2.0;
    const double cy = ry + rh / 2.0;
    // Half of the widened size: rx 10 and rw 20 give cx 20 and hx 12, so columns 8 to 31, 24 wide,
    // if w allows.
    const double hx = rw * 1.2 / 2;
    const double hy = rh * 1.2 / 2;
    const int x0 = std::max(0, static_cast<int>(cx - hx));
    const int y0 = std::max(0, static_cast<int>(cy - hy));
    const int x1 = std::min(w, static_cast<int>(cx + hx)) - 1;
    const int y1 = std::min(h, static_cast<int>(cy + hy)) - 1;
    return stored.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}
