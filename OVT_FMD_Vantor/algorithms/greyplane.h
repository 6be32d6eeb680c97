#pragma once

#include "plugin/imagebgra.h"

#include <opencv2/core/mat.hpp>

#include <cstdint>
#include <vector>

namespace ovt::fmd {

// The grey level (red byte) of a band of columns of one frame as floats, converted row by row on
// first use, so the centroid squares of a frame read contiguous floats and each row is converted once.
// Valid while the frame lives; attach() starts the next frame and keeps the buffers.
class GreyPlane
{
public:
    // Columns first ... last (inclusive) are kept, cut to the frame.
    void attach(const ImageBGRA& frame, int firstColumn, int lastColumn);

    // The square of side 2 * half + 1 centred on (column, row) as a view; false when it leaves the
    // kept columns or the frame's rows.
    bool square(int column, int row, int half, cv::Mat1f& view);

private:
    void convertRow(int row);

    ImageBGRA m_frame;
    int m_firstColumn = 0;
    int m_columns = 0;
    std::vector<float> m_values;
    std::vector<uint8_t> m_converted;
};

} // namespace ovt::fmd
