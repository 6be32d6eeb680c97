#include "dicom/dicomframepacing.h"

#include <cmath>

namespace {
// A rate that needs a larger step or repeat is no recording's: the default rate is used instead, which
// also keeps the counts inside an unsigned int.
constexpr double largestFactor = 1.0e6;
} // namespace

DicomFramePacing DicomFramePacing::fromRate(double rate)
{
    DicomFramePacing pacing;
    if (!std::isfinite(rate) || rate < minimumRate / largestFactor || rate > maximumRate * largestFactor)
        return pacing;
    if (rate > maximumRate) {
        pacing.step = unsigned(std::ceil(rate / maximumRate));
        pacing.fps = rate / pacing.step;
    } else if (rate < minimumRate) {
        pacing.repeat = unsigned(std::ceil(minimumRate / rate));
        pacing.fps = rate * pacing.repeat;
    } else {
        pacing.fps = rate;
    }
    return pacing;
}
