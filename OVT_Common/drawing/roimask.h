#pragma once

#include "ovt_common_global.h"

#include <QPointF>
#include <QPolygonF>

#include <opencv2/core.hpp>

// Draws region outlines into 8-bit one-channel masks (255 inside). An item point (x, y) lands on the
// mask pixel (trunc((x - offsetX) * scaleX), trunc((y - offsetY) * scaleY)); OpenCV clips what falls
// outside the mask, so nothing is written or read beyond it.
class OVT_COMMON_EXPORT RoiMask
{
public:
    struct Mapping
    {
        int offsetX = 0;
        int offsetY = 0;
        float scaleX = 0;
        float scaleY = 0;
    };

    // A zero mask of size.height rows and size.width columns; empty, with a log line, for a size with
    // a negative side.
    static cv::Mat blank(int width, int height);

    // The closed outline filled (8-connected, border pixels included). No points, a mask that is not
    // a non-empty 8-bit one-channel matrix, or a point that is not finite: nothing is drawn.
    static void fillPolygon(cv::Mat& mask, const QPolygonF& outline, const Mapping& mapping);

    // The filled ellipse inscribed in the width x height box centred on `centre`, turned by `rotation`
    // degrees; centre and semi-axes are mapped and truncated to whole pixels.
    static void fillEllipse(cv::Mat& mask, const QPointF& centre, double width, double height, double rotation,
                            const Mapping& mapping);

    // Item coordinate to mask pixel, as above; false for a point that is not finite.
    static bool toPixel(const QPointF& point, const Mapping& mapping, cv::Point& pixel);

private:
    static bool drawable(const cv::Mat& mask);
};
