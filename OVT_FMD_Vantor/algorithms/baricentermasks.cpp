/*
 * Builds the Gaussian masks and per-row disc tables that the centroid computation reads. A
 * calibration gives two radii, and each radius gives a mask size, two Gaussians of different
 * spread and the tables. The constructor builds a set at once, so the masks are usable before a
 * calibration is set.
 */
#include "algorithms/baricentermasks.h"

#include <cmath>

namespace ovt::fmd {

namespace {

CentroidMasks buildMasks(float radius)
{
    CentroidMasks masks;
    // Always odd, so that there is a centre pixel: radius 5.5 gives 2 * 11 + 1 = 23, radius 3
    // gives 13.
    masks.size = 2 * static_cast<int>(std::round(2.0f * radius)) + 1;
    initGaussian(masks.mean, static_cast<unsigned>(masks.size), 0.63f * radius);
    initGaussian(masks.weight, static_cast<unsigned>(masks.size), radius);
    const int half = (masks.size - 1) / 2;
    masks.discStart.resize(size_t(masks.size));
    masks.columnOffsets.resize(size_t(masks.size));
    for (int k = 0; k < masks.size; ++k) {
        const int row = k - half;
        int reach = 0;
        // The same integer test as in initGaussian, so the table matches the mask's disc. With
        // half 6, the row at offset 4 reaches 4 columns (16 + 16 <= 36) and starts at column 2.
        while ((reach + 1) * (reach + 1) + row * row <= half * half)
            ++reach;
        masks.discStart[size_t(k)] = half - reach;
        masks.columnOffsets[size_t(k)] = float(k - half);
    }
    return masks;
}

} // namespace

void initGaussian(cv::Mat1f& mask, unsigned size, float sigma)
{
    const int n = static_cast<int>(size);
    mask.create(n, n);
    const int half = (n - 1) / 2;
    const double twoSigmaSquared = 2.0 * double(sigma) * double(sigma);
    double sum = 0;
    for (int i = -half; i <= half; ++i) {
        // Covers 2 * half + 1 columns, which is the whole mask only for an odd size.
        for (int j = -half; j <= half; ++j) {
            const int squared = i * i + j * j;
            const float value = squared <= half * half ? float(std::exp(-squared / twoSigmaSquared)) : 0.0f;
            mask(i + half, j + half) = value;
            sum += value;
        }
    }
    if (sum <= 0)
        return;
    for (float& value : mask)
        value = float(value / sum);
}

BaricenterMasks::BaricenterMasks()
{
    initBaricenterMasks(1.0f);
}

bool BaricenterMasks::initBaricenterMasks(float pixelsPerMm)
{
    // Negated so that NaN is refused too.
    if (!(pixelsPerMm >= minCalibration && pixelsPerMm <= maxCalibration))
        return false;
    // The initial -1 lies outside the accepted range, so the first accepted calibration always
    // builds.
    if (pixelsPerMm == m_calibration)
        return false;
    // Below 10 px/mm the masks stay those of 10 px/mm: smaller ones see too few pixels of the wall.
    float largeRadius = 5.5f;
    float smallRadius = 3.0f;
    if (pixelsPerMm > 10) {
        // At 20 px/mm the radii are 11 and 6 pixels, and the masks 45 and 25 pixels wide.
        largeRadius = float(double(pixelsPerMm) * 5.5 / 10);
        smallRadius = float(double(pixelsPerMm) * 3.0 / 10);
    }
    m_large = buildMasks(largeRadius);
    m_small = buildMasks(smallRadius);
    m_calibration = pixelsPerMm;
    return true;
}

} // namespace ovt::fmd
