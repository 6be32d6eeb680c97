#pragma once

#include <cstddef>
#include <vector>

namespace ovt::fmd {

// The values of the recent frames, oldest first. A new value replaces the oldest once `capacity` or
// more are held, so a longer history given by assign() keeps its length. A ring: after the first
// frames nothing is allocated.
class RecentValues
{
public:
    static constexpr size_t capacity = 100;

    RecentValues() { m_values.reserve(capacity); }

    void clear()
    {
        m_values.clear();
        m_oldest = 0;
    }
    void assign(const std::vector<float>& values)
    {
        m_values = values;
        m_values.reserve(capacity);
        m_oldest = 0;
    }
    void push(float value)
    {
        if (m_values.size() < capacity) {
            m_values.push_back(value);
            return;
        }
        m_values[m_oldest] = value;
        m_oldest = (m_oldest + 1) % m_values.size();
    }
    int size() const { return static_cast<int>(m_values.size()); }
    bool empty() const { return m_values.empty(); }

    // Mean with the sum in single precision, oldest first; 0 when empty.
    float meanSingle() const
    {
        float sum = 0;
        forEachOldestFirst([&sum](float v) { sum += v; });
        return m_values.empty() ? 0.0f : sum / float(m_values.size());
    }
    // Mean with the sum in double precision; 0 when empty.
    double meanDouble() const
    {
        double sum = 0;
        forEachOldestFirst([&sum](float v) { sum += v; });
        return m_values.empty() ? 0.0 : sum / double(m_values.size());
    }

private:
    template <typename F>
    void forEachOldestFirst(F f) const
    {
        for (size_t i = m_oldest; i < m_values.size(); ++i)
            f(m_values[i]);
        for (size_t i = 0; i < m_oldest; ++i)
            f(m_values[i]);
    }

    std::vector<float> m_values;
    size_t m_oldest = 0;
};

} // namespace ovt::fmd
