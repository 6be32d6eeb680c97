#pragma once

#include <opencv2/core/mat.hpp>

#include <vector>

namespace ovt::fmd {

// Fills `mask` with a size x size Gaussian of spread sigma, cut to the disc of radius (size - 1) / 2
// around the centre and normalised to sum 1.
void initGaussian(cv::Mat1f& mask, unsigned size, float sigma);

// The pair of masks of one centroid size: the local-mean mask and the pixel-weight mask, both zero
// outside the disc of radius h = (size - 1) / 2.
struct CentroidMasks
{
    int size = 0;
    cv::Mat1f mean;
    cv::Mat1f weight;
    // Per row, the first column inside the disc (the row's columns first ... size - 1 - first).
    std::vector<int> discStart;
    // Column offsets from the centre, -h ... h.
    std::vector<float> columnOffsets;
};

// The large and small centroid masks of the brachial tracker, scaled by the calibration: 0.55 mm and
// 0.30 mm radii above 10 px/mm, the radii of 10 px/mm below. Built only when the calibration changes.
class BaricenterMasks
{
public:
    static constexpr float minCalibration = 0.0f;
    static constexpr float maxCalibration = 1000.0f;

    BaricenterMasks();

    // Rebuilds the masks for pixelsPerMm; a calibration below 0 or above 1000 changes nothing.
    // False when nothing was rebuilt (refused, or the masks are for this calibration already).
    bool initBaricenterMasks(float pixelsPerMm);

    const CentroidMasks& large() const { return m_large; }
    const CentroidMasks& small() const { return m_small; }
    // The calibration the masks were built for.
    float calibration() const { return m_calibration; }

private:
    float m_calibration = -1;
    CentroidMasks m_large;
    CentroidMasks m_small;
};

} // namespace ovt::fmd
