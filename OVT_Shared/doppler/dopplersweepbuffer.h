#pragma once

#include <QVariantList>

#include <vector>

namespace ovt::doppler {

// Releases the velocities of a sweeping Doppler display half a strip at a time, once the sweep has
// left that half, so that a continuous recording receives every column exactly once: the right half
// when the sweep passes the first quarter, the left half when it passes the third. A restart begins
// the recording at the sweep position seen first.
class SweepBuffer
{
public:
    // Both halves armed, no positions seen.
    void restart();

    // One traced frame: `updatePosition` is the sweep's column offset (-1 none), `trace` the signed
    // envelope heights per column, `cy` pixels per cm/s, `width` the region width.
    void update(float updatePosition, const std::vector<float>& trace, double cy, int width);

    // Velocities (cm/s) released on the last frame, and the provisional ones not released yet.
    const QVariantList& chunk() const { return m_chunk; }
    const QVariantList& tail() const { return m_tail; }
    void clearOutput();

    bool leftArmed() const { return m_leftArmed; }
    bool rightArmed() const { return m_rightArmed; }

private:
    float m_previous = -1.0f;
    float m_first = -1.0f;
    bool m_leftArmed = true;
    bool m_rightArmed = true;
    QVariantList m_chunk;
    QVariantList m_tail;
};

} // namespace ovt::doppler
