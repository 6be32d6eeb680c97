#pragma once

#include <array>
#include <cstddef>

namespace ovt::doppler {

// The last at most 25 per-frame values and their mean; fixed storage, so sliding allocates nothing.
class MeanWindow
{
public:
    static constexpr int capacity = 25;

    // Adds a value, dropping the oldest when the window is full.
    void push(float value);
    void clear();
    int size() const { return m_count; }
    // Mean of the values held; 0 when empty.
    float mean() const;

private:
    std::array<float, capacity> m_values{};
    int m_oldest = 0;
    int m_count = 0;
};

} // namespace ovt::doppler
