#pragma once

#include "region/roi_int.h"
#include "plugin/imagebgra.h"

#include <QPointF>
#include <QRect>

#include <optional>

class AbstractROI;

// How the FMD plug-in turns what the views give it into tracker and tracer settings. Plain
// functions; the callers apply the results under their own lock.
namespace ovt::fmd {

// The integer region of a view's region item: its top-left corner and size truncated toward zero.
// Empty for a null item and for a region outside 40..1100 x 30..500 px, which resets the tracker's
// or tracer's region. Reads the item: GUI thread only.
std::optional<ROI_int> acceptedRoi(const AbstractROI* item);
// The same bounds on a region already in integers.
bool withinRoiBounds(const ROI_int& roi);

// The B-mode calibration to use: `pixelsPerMm` within 3..100, otherwise 0 (no calibration).
float acceptedDiameterCalibration(float pixelsPerMm);
bool isDiameterCalibrationAccepted(float pixelsPerMm);
// The Doppler calibration to use: x within 30..500 px/s and y within 0.1..5 px per cm/s, otherwise (0, 0).
QPointF acceptedDopplerCalibration(const QPointF& calibration);

// {left, top, right - left + 1, bottom - top + 1}, and back.
ROI_int roiFromRect(const QRect& rect);
QRect rectFromRoi(const ROI_int& roi);
// A region of the diameter region's drawing size (40..400 x 30..400 px) lying wholly inside the image.
bool isValidRoi(const ROI_int& roi, const ImageBGRA& image);

} // namespace ovt::fmd
