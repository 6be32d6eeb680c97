/*
 * Tests regions and calibrations against the fixed limits and converts between the region forms.
 * Nothing is clamped into range: a refused region comes back empty and a refused calibration as
 * zero.
 */
#include "plugin/fmdroirules.h"

#include "drawing/abstractroi.h"
#include "plugin/fmdlimits.h"

#include <cmath>
#include <limits>

namespace ovt::fmd {

namespace {

// Truncation toward zero; nothing for values no int holds (and NaN), which no region takes.
std::optional<int> truncated(double value)
{
    // Written as a negation because every comparison with NaN is false. The cast below would be
    // undefined for NaN or a value outside int.
    if (!(std::abs(value) < double(std::numeric_limits<int>::max())))
        return std::nullopt;
    return int(value);
}

} // namespace

bool withinRoiBounds(const ROI_int& roi)
{
    return roi.width >= limits::dopplerRoiMinWidth && roi.width <= limits::dopplerRoiMaxWidth
           && roi.height >= limits::dopplerRoiMinHeight && roi.height <= limits::dopplerRoiMaxHeight;
}

std::optional<ROI_int> acceptedRoi(const AbstractROI* item)
{
    if (!item)
        return std::nullopt;
    const QPointF topLeft = item->topLeft();
    const std::optional<int> x = truncated(topLeft.x());
    const std::optional<int> y = truncated(topLeft.y());
    const std::optional<int> width = truncated(item->roiWidth());
    const std::optional<int> height = truncated(item->roiHeight());
    if (!x || !y || !width || !height)
        return std::nullopt;
    const ROI_int roi{*x, *y, *width, *height};
    // The size is tested after truncation: a width of 1100.9 becomes 1100 and passes, while 39.9
    // becomes 39 and is refused.
    if (!withinRoiBounds(roi))
        return std::nullopt;
    return roi;
}

bool isDiameterCalibrationAccepted(float pixelsPerMm)
{
    // Both ends are accepted; NaN fails the comparisons and is refused.
    return pixelsPerMm >= float(limits::diameterCalibrationMin) && pixelsPerMm <= float(limits::diameterCalibrationMax);
}

float acceptedDiameterCalibration(float pixelsPerMm)
{
    return isDiameterCalibrationAccepted(pixelsPerMm) ? pixelsPerMm : 0.0f;
}

QPointF acceptedDopplerCalibration(const QPointF& calibration)
{
    const bool accepted = calibration.x() >= limits::dopplerCalibrationXMin
                          && calibration.x() <= limits::dopplerCalibrationXMax
                          && calibration.y() >= limits::dopplerCalibrationYMin
                          && calibration.y() <= limits::dopplerCalibrationYMax;
    return accepted ? calibration : QPointF(0, 0);
}

ROI_int roiFromRect(const QRect& rect)
{
    // QRect's right and bottom are the last pixels inside, hence the added 1: left 10 and right 49
    // give a width of 40.
    return {rect.left(), rect.top(), rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1};
}

QRect rectFromRoi(const ROI_int& roi)
{
    return QRect(QPoint(roi.x, roi.y), QPoint(roi.x + roi.width - 1, roi.y + roi.height - 1));
}

bool isValidRoi(const ROI_int& roi, const ImageBGRA& image)
{
    if (roi.width < limits::diameterRoiMinWidth || roi.width > limits::diameterRoiMaxWidth
        || roi.height < limits::diameterRoiMinHeight || roi.height > limits::diameterRoiMaxHeight)
        return false;
    // The sums are made in 64 bits, as a large corner plus the size could overflow int. A region
    // may touch the edge: x 600 with width 40 fits an image 640 wide.
    return roi.x >= 0 && roi.y >= 0 && qint64(roi.x) + roi.width <= image.width
           && qint64(roi.y) + roi.height <= image.height;
}

} // namespace ovt::fmd
