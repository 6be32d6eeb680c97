// Masks of a region and the measures of the picture under it.

#include "drawing/abstractroi.h"

#include "drawing/geometryutils.h"
#include "drawing/roimask.h"
#include "drawing/roistatistics.h"

#include <QDebug>

namespace {

// Shared guard of the measures: a null picture is logged with the measure's name and gives an
// empty matrix, so each caller tests empty() and returns its own fallback.
cv::Mat pictureMatrix(const QImage& picture, const char* what)
{
    if (picture.isNull()) {
        qDebug() << "AbstractROI:" << what << "of a null picture";
        return cv::Mat();
    }
    return GeometryUtils::fromQImage2CvMat(picture);
}

} // namespace

cv::Mat AbstractROI::computeMask(const QSize& size, const QRect& imageRect) const
{
    qDebug() << "AbstractROI::computeMask";
    // Mask pixels per unit of imageRect, worked out for each axis on its own: a size 800 wide with
    // a rectangle 400 wide gives scaleX 2. A rectangle without extent gives 0 instead of a
    // division by zero.
    const float scaleX = imageRect.width() > 0 ? float(size.width()) / float(imageRect.width()) : 0.0f;
    const float scaleY = imageRect.height() > 0 ? float(size.height()) / float(imageRect.height()) : 0.0f;
    qDebug().nospace() << "offsetX:" << imageRect.left() << ", offsetY:" << imageRect.top() << ", scaleX:" << scaleX
                       << ", scaleY:" << scaleY;
    cv::Mat mask = RoiMask::blank(size.width(), size.height());
    // When blank() yields an empty mask there is nothing to fill, and the caller gets the empty
    // matrix back.
    if (!mask.empty())
        fillMask(mask, imageRect.left(), imageRect.top(), scaleX, scaleY);
    return mask;
}

// The filling step of computeMask: it takes the transformed polygon, not the raw one, and hands
// offset and scale on to RoiMask.
void AbstractROI::fillMask(cv::Mat& mask, int offsetX, int offsetY, float scaleX, float scaleY) const
{
    RoiMask::fillPolygon(mask, getXformedPolygonRepresentation(), {offsetX, offsetY, scaleX, scaleY});
}

double AbstractROI::computeMeanValue(const QImage& qimage, const QRect& imageRect) const
{
    const cv::Mat picture = pictureMatrix(qimage, "mean value");
    if (picture.empty())
        return 0;
    // The mask is built with qimage.size(), so that mask and picture cover the same pixels.
    return RoiStatistics::mean(picture, computeMask(qimage.size(), imageRect));
}

double AbstractROI::computeMedianValue(const QImage& qimage, const QRect& imageRect) const
{
    qDebug() << "AbstractROI::computeMedianValue";
    const cv::Mat picture = pictureMatrix(qimage, "median value");
    // A missing picture gives -1 here, while the mean and the standard deviation give 0.
    if (picture.empty())
        return -1;
    const cv::Mat mask = computeMask(qimage.size(), imageRect);
    qDebug() << "mask computed";
    const double median = RoiStatistics::median(picture, mask);
    qDebug() << "median value computed";
    return median;
}

double AbstractROI::computeStdDeviation(const QImage& qimage, const QRect& imageRect) const
{
    qDebug() << "AbstractROI::computeStdDeviation";
    const cv::Mat picture = pictureMatrix(qimage, "standard deviation");
    if (picture.empty())
        return 0;
    return RoiStatistics::stdDeviation(picture, computeMask(qimage.size(), imageRect));
}

void AbstractROI::_computeNRLs(const QImage& qimage, const QRect& imageRect, std::vector<float>& nrl) const
{
    // Cleared before the mask test, so an empty mask leaves an empty list and not the lengths of
    // an earlier call.
    nrl.clear();
    const cv::Mat mask = computeMask(qimage.size(), imageRect);
    if (mask.empty())
        return;
    RoiStatistics::normalisedRadialLengths(mask, nrl);
}

double AbstractROI::computeAR(const QImage& qimage, const QRect& imageRect) const
{
    std::vector<float> nrl;
    _computeNRLs(qimage, imageRect, nrl);
    // Without a mask the list is empty and reaches arMeasure that way.
    return RoiStatistics::arMeasure(nrl);
}

double AbstractROI::computeCircularity() const
{
    return RoiStatistics::circularity(computeArea(), computePerimeter());
}

double AbstractROI::computeArea() const
{
    return 0;
}

double AbstractROI::computePerimeter() const
{
    return 0;
}

double AbstractROI::computeDNLR() const
{
    return 0;
}

double AbstractROI::computeRoughness() const
{
    return 0;
}

double AbstractROI::computeOR() const
{
    return 0;
}

double AbstractROI::computeNRV() const
{
    return 0;
}
