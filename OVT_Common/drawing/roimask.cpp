/*
 * Rasterises polygons and ellipses given in item coordinates into a mask that the caller owns.
 * Both fill methods check the mask before mapping anything, send coordinates and semi-axes through
 * truncated(), and call OpenCV only when every conversion succeeded, so a refused shape leaves the
 * mask as it was. No state is kept between calls.
 */
#include "drawing/roimask.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Far outside any frame, yet small enough for OpenCV's fixed-point drawing.
constexpr double coordinateLimit = double(1 << 28);

// Rounds towards zero: 3.9 gives 3 and -0.7 gives 0. The clamp comes before the cast because
// converting a double outside the range of int is undefined. For NaN or infinity result stays
// untouched.
bool truncated(double value, int& result)
{
    if (!std::isfinite(value))
        return false;
    result = int(std::trunc(std::clamp(value, -coordinateLimit, coordinateLimit)));
    return true;
}

} // namespace

cv::Mat RoiMask::blank(int width, int height)
{
    // A side of 0 is let through and gives an empty matrix, which drawable() later refuses without
    // a log line.
    if (width < 0 || height < 0) {
        qDebug() << "RoiMask: no mask of" << width << "x" << height << "pixels";
        return cv::Mat();
    }
    return cv::Mat::zeros(height, width, CV_8UC1);
}

bool RoiMask::drawable(const cv::Mat& mask)
{
    if (mask.empty())
        return false;
    if (mask.type() != CV_8UC1) {
        qDebug() << "RoiMask: a mask is an 8-bit one-channel matrix, not type" << mask.type();
        return false;
    }
    return true;
}

// With offsetX 10 and scaleX 0.5, x = 15 gives 2.5 and so pixel 2. On failure pixel may be half
// written, as x is stored before y is tested.
bool RoiMask::toPixel(const QPointF& point, const Mapping& mapping, cv::Point& pixel)
{
    return truncated((point.x() - mapping.offsetX) * double(mapping.scaleX), pixel.x)
           && truncated((point.y() - mapping.offsetY) * double(mapping.scaleY), pixel.y);
}

void RoiMask::fillPolygon(cv::Mat& mask, const QPolygonF& outline, const Mapping& mapping)
{
    if (outline.isEmpty() || !drawable(mask))
        return;
    // All points are converted before drawing starts, so one bad point rejects the whole outline.
    std::vector<cv::Point> pixels(size_t(outline.size()));
    for (qsizetype k = 0; k < outline.size(); ++k) {
        if (!toPixel(outline[k], mapping, pixels[size_t(k)])) {
            qDebug() << "RoiMask: an outline point is not finite:" << outline[k];
            return;
        }
    }
    const cv::Point* points = pixels.data();
    const int count = int(pixels.size());
    cv::fillPoly(mask, &points, &count, 1, cv::Scalar(255), cv::LINE_8, 0);
}

void RoiMask::fillEllipse(cv::Mat& mask, const QPointF& centre, double width, double height, double rotation,
                          const Mapping& mapping)
{
    if (!drawable(mask))
        return;
    cv::Point pixel;
    int a = 0;
    int b = 0;
    // Negative semi-axes are refused by OpenCV; a region never has them, a mapping with a negative
    // scale might.
    if (!toPixel(centre, mapping, pixel) || !truncated(std::abs(width * 0.5 * double(mapping.scaleX)), a)
        || !truncated(std::abs(height * 0.5 * double(mapping.scaleY)), b) || !std::isfinite(rotation)) {
        qDebug() << "RoiMask: an ellipse that is not finite:" << centre << width << height << rotation;
        return;
    }
    // The arc from 0 to 360 with thickness -1 fills the whole ellipse. The size holds semi-axes: a
    // width of 9 at scale 1 gives 4.
    cv::ellipse(mask, pixel, cv::Size(a, b), rotation, 0, 360, cv::Scalar(255), -1, cv::LINE_8, 0);
}
