#pragma once

#include "algorithms/baricentermasks.h"

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

namespace ovt::fmd {

// Centroid offset of a grey square (the masks' size) from its centre: each pixel weighs its distance
// from the square's Gaussian-weighted mean times the weight mask, so the point moves toward the
// wall's bright layer and its edges. (0, 0) for a uniform square or one of another size.
cv::Point2f computeBaricenter(const cv::Mat1f& square, const CentroidMasks& masks);

} // namespace ovt::fmd
