/*
 * Serves square float views of one channel of a frame, converting a row only when a square first
 * needs it. attach chooses the columns and marks the rows unconverted; square then checks the
 * bounds, converts what is missing and returns a view into the shared buffer. attach must come
 * first, and its next call ends the use of earlier views, since it may move or refill the buffer.
 */
#include "algorithms/greyplane.h"

#include <algorithm>

namespace ovt::fmd {

void GreyPlane::attach(const ImageBGRA& frame, int firstColumn, int lastColumn)
{
    m_frame = frame;
    m_firstColumn = std::max(firstColumn, 0);
    const int last = std::min(lastColumn, frame.width - 1);
    m_columns = (frame.data && frame.height > 0 && last >= m_firstColumn) ? last - m_firstColumn + 1 : 0;
    if (m_columns == 0) {
        m_converted.clear();
        return;
    }
    m_values.resize(static_cast<size_t>(m_columns) * static_cast<size_t>(frame.height));
    // Old values may remain in the buffer; the cleared flags keep them from being read before
    // conversion.
    m_converted.assign(static_cast<size_t>(frame.height), 0);
}

bool GreyPlane::square(int column, int row, int half, cv::Mat1f& view)
{
    if (m_columns == 0 || half < 0)
        return false;
    // Buffer columns count from m_firstColumn, rows from the top of the frame.
    const int left = column - half - m_firstColumn;
    const int top = row - half;
    const int side = 2 * half + 1;
    if (left < 0 || left + side > m_columns || top < 0 || top + side > m_frame.height)
        return false;
    for (int r = top; r < top + side; ++r) {
        if (!m_converted[static_cast<size_t>(r)])
            convertRow(r);
    }
    float* first = m_values.data() + static_cast<size_t>(top) * static_cast<size_t>(m_columns) + left;
    // No pixels are copied: the step of one buffer row lets the view skip the columns outside the
    // square.
    view = cv::Mat1f(side, side, first, static_cast<size_t>(m_columns) * sizeof(float));
    return true;
}

void GreyPlane::convertRow(int row)
{
    // Pixels are four bytes in the order blue, green, red, alpha, with no padding between rows, so
    // red is at offset 2.
    const uint8_t* red = m_frame.data + (static_cast<size_t>(row) * static_cast<size_t>(m_frame.width)
                                         + static_cast<size_t>(m_firstColumn)) * 4 + 2;
    float* grey = m_values.data() + static_cast<size_t>(row) * static_cast<size_t>(m_columns);
    for (int c = 0; c < m_columns; ++c, red += 4)
        grey[c] = float(*red);
    m_converted[static_cast<size_t>(row)] = 1;
}

} // namespace ovt::fmd
