/*
 * Follows the sweep position from frame to frame and copies a half of the trace into the chunk
 * when the sweep crosses the quarter or three-quarter column. The two armed flags tell which half
 * is due next: both set means nothing was released since the restart, and after the first release
 * exactly one is set. The tail is rebuilt on each update from the columns after the last release.
 */
#include "doppler/dopplersweepbuffer.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace ovt::doppler {

namespace {

// Appends trace[i] / cy for i from trunc(from) while i < to, never beyond the trace.
void copyRange(QVariantList& into, const std::vector<float>& trace, double cy, double from, double to)
{
    const long long n = (long long)trace.size();
    const double first = std::max(0.0, std::trunc(from));
    for (long long i = (long long)first; i < n && double(i) < to; ++i)
        into.append(double(trace[size_t(i)]) / cy);
}

} // namespace

void SweepBuffer::restart()
{
    // The chunk and tail keep their values until the next update() or clearOutput().
    m_previous = -1.0f;
    m_first = -1.0f;
    m_leftArmed = true;
    m_rightArmed = true;
}

void SweepBuffer::clearOutput()
{
    m_chunk.clear();
    m_tail.clear();
}

void SweepBuffer::update(float updatePosition, const std::vector<float>& trace, double cy, int width)
{
    const float u = updatePosition;
    // After a frame without a position (-1) the next one found becomes its own predecessor, so
    // that jump crosses no mark; m_first keeps its value once set.
    if (m_previous < 0)
        m_previous = u;
    if (m_first < 0)
        m_first = u;
    clearOutput();

    const float quarter = float(width / 4);
    const float half = float(width / 2);
    const float threeQuarters = float(3 * width / 4);
    const double end = double(trace.size());
    const int length = int(trace.size());

    // At width 400, a start at column 250 releases 250 to the end here, at column 100; a start at
    // 50 is skipped, as the right half is not swept yet.
    if (m_leftArmed && m_previous < quarter && quarter <= u) {
        if (m_rightArmed) {
            if (m_first > half) {
                copyRange(m_chunk, trace, cy, m_first, end);
                qDebug() << "UPDATE LEFT  -> from" << m_first << "to" << length;
                qDebug() << "m_pwd_Buffer size:" << m_chunk.size();
            } else {
                qDebug() << "UPDATE LEFT  -> skipped";
            }
        } else {
            copyRange(m_chunk, trace, cy, half, end);
            qDebug() << "UPDATE LEFT  -> from" << width / 2 << "to" << length;
            qDebug() << "m_pwd_Buffer size:" << m_chunk.size();
        }
        // An empty copy leaves the flags alone, so the half stays due.
        if (!m_chunk.isEmpty()) {
            m_leftArmed = false;
            m_rightArmed = true;
        }
    }

    // A start at column 50 of 400 releases columns 50 to 199 here, at column 300.
    if (m_rightArmed && m_previous < threeQuarters && threeQuarters <= u) {
        if (m_leftArmed) {
            if (m_first < half) {
                copyRange(m_chunk, trace, cy, m_first, half);
                qDebug() << "UPDATE RIGHT  -> from" << m_first << "to" << width / 2;
                qDebug() << "m_pwd_Buffer size:" << m_chunk.size();
            } else {
                qDebug() << "UPDATE RIGHT  -> skipped";
            }
        } else {
            copyRange(m_chunk, trace, cy, 0, half);
            qDebug() << "UPDATE RIGHT  -> from" << 0 << "to" << width / 2;
            qDebug() << "m_pwd_Buffer size:" << m_chunk.size();
        }
        if (!m_chunk.isEmpty()) {
            m_leftArmed = true;
            m_rightArmed = false;
        }
    }

    // Left half released last: the tail starts at the middle and, once the sweep has wrapped, goes
    // on from column 0.
    if (m_leftArmed && !m_rightArmed) {
        if (u > half) {
            copyRange(m_tail, trace, cy, half, u);
        } else {
            copyRange(m_tail, trace, cy, half, end);
            copyRange(m_tail, trace, cy, 0, u);
        }
    } else if (m_rightArmed && !m_leftArmed) {
        copyRange(m_tail, trace, cy, 0, u);
    }

    m_previous = u;
}

} // namespace ovt::doppler
