#pragma once

#include "region/roi_int.h"
#include "plugin/imagebgra.h"

#include <vector>

namespace ovt::doppler {

// The outer edge of the spectrum in every column of a Doppler region.
struct EnvelopeTrace
{
    // Signed envelope height per region column in pixels: positive above the zero line, negative
    // below, 0 where neither side has signal.
    std::vector<float> heights;
    // Frame row of the envelope point per region column (the zero line's row where there is none).
    std::vector<float> rows;
    double positiveSum = 0;
    double negativeSum = 0;
    // The first row offset that passed the threshold from the top and from the bottom per region
    // column (-1: none); kept between frames, so that a frame allocates nothing.
    std::vector<int> upHits;
    std::vector<int> downHits;
    // Columns still searching per block of columns.
    std::vector<int> openBlocks;

    void clear();
};

// Searches every column of the region from its top edge down and from its bottom edge up towards the
// zero line `zeroRow` (a row offset) for the first pixel whose red byte exceeds `threshold`, and keeps
// the taller side. The two rows next to the zero line are never searched. Pixels outside the frame
// are skipped. A region under 10 x 10 pixels leaves the trace empty.
void traceEnvelope(const ImageBGRA& image, const ROI_int& roi, float zeroRow, int threshold, EnvelopeTrace& trace);

} // namespace ovt::doppler
