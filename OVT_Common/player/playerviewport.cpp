/*
 * Works in frame pixels and divides by the extended frame's size last. A 200 by 100 item and a 100
 * by 100 frame give vw 200; zoom 2 at (50, 50) gives x = (100 - 200) / 200 = -0.5.
 */
#include "player/playerviewport.h"

QRectF playerViewport(QSize item, QSize frame, double zoomFactor, QPointF zoomCenter)
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return QRectF(0, 0, 1, 1);
    const double fw = frame.width();
    const double fh = frame.height();
    double vw = fw;
    double vh = fh;
    if (item.width() > 0 && item.height() > 0) {
        const double w = item.width();
        const double h = item.height();
        if (w / fw > h / fh) {
            vw = w / h * fh;
        } else {
            vh = fw * h / w;
        }
    }
    const double z = zoomFactor;
    const double x = (0.5 * vw - ((vw - fw) / 2 + zoomCenter.x()) * z) / vw;
    const double y = (0.5 * vh - (vh - (vh - fh) / 2 - zoomCenter.y()) * z) / vh;
    return QRectF(x, y, z, z);
}
