#pragma once

#include <deque>
#include <vector>

namespace ovt::fmd {

// The values of the recent frames, oldest first. A new value drops the oldest once `capacity` or more
// are held, so a longer history given by assign() keeps its length.
class RecentValues
{
public:
    static constexpr int capacity = 100;

    void clear() { m_values.clear(); }
    void assign(const std::vector<float>& values) { m_values.assign(values.begin(), values.end()); }
    void push(float value)
    {
        if (m_values.size() >= capacity)
            m_values.pop_front();
        m_values.push_back(value);
    }
    int size() const { return static_cast<int>(m_values.size()); }
    bool empty() const { return m_values.empty(); }

    // Mean with the sum in single precision; 0 when empty.
    float meanSingle() const
    {
        float sum = 0;
        for (const float v : m_values)
            sum += v;
        return m_values.empty() ? 0.0f : sum / float(m_values.size());
    }
    // Mean with the sum in double precision; 0 when empty.
    double meanDouble() const
    {
        double sum = 0;
        for (const float v : m_values)
            sum += v;
        return m_values.empty() ? 0.0 : sum / double(m_values.size());
    }

private:
    std::deque<float> m_values;
};

} // namespace ovt::fmd
