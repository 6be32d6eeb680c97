#pragma once

#include "ovt_common_global.h"

#include <QList>
#include <QPointF>

#include <opencv2/core.hpp>

class ElementSpline;

// The grey-level stretch of the plaque measurement: the black level is the darkest pixel of the blood
// along the centre line, the white level the brightest pixel of the tissue beside a wall, and the
// frame's grey scale is stretched between them.

// A closed band around the line's samples (about 100 positions along it): `upper` towards smaller y,
// `lower` the other way; the upper side followed by the lower side backwards. Empty for a line of fewer
// than two samples or without length.
OVT_COMMON_EXPORT QList<QPointF> enlargeLine(const ElementSpline* line, float upper, float lower);

// The darkest grey level in a band of total width `width` centred on the centre line, the band filled
// into `mask` (8-bit, the grey image's size). -1, with a log line, without a band inside the image.
OVT_COMMON_EXPORT double computeBloodAreaMin(const cv::Mat& grey, cv::Mat& mask, float width,
                                             const ElementSpline* centreLine);
// The brightest grey level in a band from 2 * `width` on the upper side to `width` on the lower side of
// the wall; -1 as above.
OVT_COMMON_EXPORT double computeBorderAreaMax(const cv::Mat& grey, cv::Mat& mask, float width,
                                              const ElementSpline* wall);

// Every pixel at or below black becomes 0, every other one at or above white 255, the rest
// (v - black) * 255 / (white - black) truncated; with white - black below 1 the scale is 1.
OVT_COMMON_EXPORT void stretchGreyLevels(cv::Mat& grey, int black, int white);
