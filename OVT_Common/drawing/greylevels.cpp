/*
 * Measures grey levels in a band around a spline and stretches the contrast of a grey image.
 * enlargeLine turns the line into the outline of the band, fillBand draws that outline into the
 * caller's mask, and bandExtreme reads the darkest or brightest level under it. The mask is thus
 * both input and output: it keeps the filled band afterwards. stretchGreyLevels stands apart and
 * maps the image between two given levels.
 */
#include "drawing/greylevels.h"

#include "drawing/elementspline.h"
#include "drawing/geometryutils.h"

#include <QDebug>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr float degenerateSegment = 0.001f;
constexpr double bandPositions = 100;
// Far outside any frame, yet small enough for OpenCV's fixed-point drawing.
constexpr double coordinateLimit = double(1 << 28);

// Truncated toward zero; a coordinate beyond the limit (or not a number) is held at the limit.
int pixel(double value)
{
    // The negated comparison sends NaN to the lower limit. Casting NaN or a value outside the
    // range of int would be undefined.
    if (!(value > -coordinateLimit))
        return int(-coordinateLimit);
    if (!(value < coordinateLimit))
        return int(coordinateLimit);
    return int(value);
}

bool fitsGrey(const cv::Mat& grey, const cv::Mat& mask, const char* what)
{
    if (grey.empty() || grey.type() != CV_8UC1 || mask.type() != CV_8UC1 || mask.size() != grey.size()) {
        qDebug() << what << "needs an 8-bit grey image and an 8-bit mask of its size; grey type" << grey.type()
                 << grey.cols << "x" << grey.rows << ", mask type" << mask.type() << mask.cols << "x" << mask.rows;
        return false;
    }
    return true;
}

// Fills the band into the mask; false when nothing of it lies on the image.
bool fillBand(const QList<QPointF>& band, cv::Mat& mask)
{
    if (band.isEmpty())
        return false;
    std::vector<std::vector<cv::Point>> polygons(1);
    polygons[0].reserve(size_t(band.size()));
    for (const QPointF& point : band)
        polygons[0].emplace_back(pixel(point.x()), pixel(point.y()));
    // Adds to what the mask already holds, so it has to arrive zeroed if the count and the extreme
    // are to speak of this band alone.
    cv::fillPoly(mask, polygons, cv::Scalar(255), cv::LINE_8, 0);
    return cv::countNonZero(mask) > 0;
}

double bandExtreme(const cv::Mat& grey, cv::Mat& mask, const QList<QPointF>& band, bool darkest, const char* what)
{
    if (!fitsGrey(grey, mask, what))
        return -1;
    if (!fillBand(band, mask)) {
        qDebug() << what << "has no band on the image";
        // -1 cannot be mistaken for a grey level, which lies in 0 to 255.
        return -1;
    }
    double minimum = 0;
    double maximum = 0;
    cv::minMaxIdx(grey, &minimum, &maximum, nullptr, nullptr, mask);
    return darkest ? minimum : maximum;
}

} // namespace

QList<QPointF> enlargeLine(const ElementSpline* line, float upper, float lower)
{
    if (!line)
        return {};
    QList<QPointF> samples;
    GeometryUtils::discretizeSpline(line->polygon(), false, samples);
    const double step = line->computeApproxLength() / bandPositions;
    // A step of zero would keep the inner loop below from ending.
    if (samples.size() < 2 || !(step > 0) || !std::isfinite(step))
        return {};

    QList<QPointF> upperSide;
    QList<QPointF> lowerSide;
    double t = 0;
    float cumulative = 0;
    for (qsizetype k = 0; k + 1 < samples.size(); ++k) {
        const float dx = float(samples[k + 1].x() - samples[k].x());
        const float dy = float(samples[k + 1].y() - samples[k].y());
        const float length = std::hypot(dx, dy);
        cumulative += length;
        // A tiny piece has no reliable normal. Its length still counts, and t stays behind, so the
        // next usable piece catches up on the positions passed over.
        if (!(length > degenerateSegment) || !(t < cumulative))
            continue;
        float nx = -dy / length;
        float ny = dx / length;
        // The normal points up the image, to smaller y.
        if (ny > 0) {
            nx = -nx;
            ny = -ny;
        }
        const QPointF start = samples[k];
        // Positions falling on the same piece share its start point; they are not interpolated
        // along it.
        while (t < cumulative) {
            upperSide.append(QPointF(start.x() + double(upper * nx), start.y() + double(upper * ny)));
            lowerSide.append(QPointF(start.x() - double(lower * nx), start.y() - double(lower * ny)));
            t += step;
        }
    }
    // The outline runs along the upper side and back along the lower one. Without the reversal the
    // polygon would cross itself.
    std::reverse(lowerSide.begin(), lowerSide.end());
    return upperSide + lowerSide;
}

double computeBloodAreaMin(const cv::Mat& grey, cv::Mat& mask, float width, const ElementSpline* centreLine)
{
    return bandExtreme(grey, mask, enlargeLine(centreLine, width / 2, width / 2), true, "computeBloodAreaMin");
}

double computeBorderAreaMax(const cv::Mat& grey, cv::Mat& mask, float width, const ElementSpline* wall)
{
    // Reaches twice as far above the wall as below: a width of 10 gives 20 and 10.
    return bandExtreme(grey, mask, enlargeLine(wall, 2 * width, width), false, "computeBorderAreaMax");
}

void stretchGreyLevels(cv::Mat& grey, int black, int white)
{
    if (grey.empty() || grey.type() != CV_8UC1) {
        qDebug() << "stretchGreyLevels: needs an 8-bit grey image, type" << grey.type();
        return;
    }
    const int range = white - black;
    // With white at or below black the scale goes unused: levels up to black become 0 and the
    // others 255.
    const float scale = range >= 1 ? float(255.0 / range) : 1.0f;
    cv::Mat table(1, 256, CV_8UC1);
    for (int v = 0; v < 256; ++v) {
        uchar out = 0;
        if (v <= black)
            out = 0;
        else if (v >= white)
            out = 255;
        else
            out = uchar(std::clamp(int(float(v - black) * scale), 0, 255));
        table.at<uchar>(v) = out;
    }
    cv::LUT(grey, table, grey);
}
