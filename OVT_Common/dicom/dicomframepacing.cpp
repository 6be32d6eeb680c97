#include "dicom/dicomframepacing.h"

#include <algorithm>
#include <cmath>

namespace {
// Beyond any real recording; keeps the counts of a corrupt rate inside an unsigned int.
constexpr double largestFactor = 1.0e6;
} // namespace

DicomFramePacing DicomFramePacing::fromRate(double rate)
{
    DicomFramePacing pacing;
    if (!std::isfinite(rate) || rate <= 0.0)
        return pacing;
    if (rate > maximumRate) {
        pacing.step = unsigned(std::min(std::ceil(rate / maximumRate), largestFactor));
        pacing.fps = rate / pacing.step;
    } else if (rate < minimumRate) {
        pacing.repeat = unsigned(std::min(std::ceil(minimumRate / rate), largestFactor));
        pacing.fps = rate * pacing.repeat;
    } else {
        pacing.fps = rate;
    }
    return pacing;
}
