/*
 * A ring buffer: the values held start at m_oldest and run on for m_count slots, wrapping at the
 * capacity.
 */
#include "doppler/dopplermeanwindow.h"

namespace ovt::doppler {

void MeanWindow::push(float value)
{
    // With m_oldest at 24, a full window overwrites slot 24 and m_oldest wraps to 0.
    if (m_count == capacity) {
        m_values[std::size_t(m_oldest)] = value;
        m_oldest = (m_oldest + 1) % capacity;
        return;
    }
    m_values[std::size_t((m_oldest + m_count) % capacity)] = value;
    ++m_count;
}

void MeanWindow::clear()
{
    m_oldest = 0;
    m_count = 0;
}

float MeanWindow::mean() const
{
    if (m_count == 0)
        return 0;
    double sum = 0;
    for (int i = 0; i < m_count; ++i)
        sum += m_values[std::size_t((m_oldest + i) % capacity)];
    return float(sum / m_count);
}

} // namespace ovt::doppler
