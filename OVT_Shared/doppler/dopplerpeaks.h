#pragma once

#include <QPointF>

#include <vector>

namespace ovt::doppler {

// Systolic peaks, negative peaks and end-diastolic points of one envelope trace, in frame pixels,
// with their mean heights converted to cm/s.
struct PeakMarks
{
    std::vector<QPointF> positive;
    std::vector<QPointF> negative;
    std::vector<QPointF> endDiastolic;
    float maxVelocity = 0;
    float minVelocity = 0;
    float endDiastolicVelocity = 0;

    void clear();
};

// Marks the peaks of a signed envelope trace (pixels per column). A peak is the extreme of a window of
// 1.2 s of spectrum around its column (cx pixels per second), except where the visible spectrum ends
// (the strip's ends, the sweep's erase gap); the end-diastolic point is the foot of the upstroke,
// looked for 0.05 to 0.2 s before each positive peak. Reuses its buffers between frames.
class PeakFinder
{
public:
    // `regionX` is the frame column of trace index 0, `baselineRow` the frame row of the zero line;
    // cy is in pixels per cm/s. Both calibrations must be positive and finite.
    void mark(const std::vector<float>& trace, double cx, double cy, int regionX, float baselineRow, PeakMarks& marks);

private:
    std::vector<int> m_maxQueue;
    std::vector<int> m_minQueue;
};

} // namespace ovt::doppler
