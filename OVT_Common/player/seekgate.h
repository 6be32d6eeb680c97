#pragma once

#include <atomic>
#include <cmath>

// After a time seek, holds back the frames still on their way from before it: frames further than
// 0.05 s from the target are not handed on, and the first frame within reach opens the gate. Armed on
// one thread, read on the frame thread.
class SeekGate
{
public:
    static constexpr double kReach = 0.05;

    void arm(double targetSeconds)
    {
        m_target = targetSeconds;
        m_seeking = true;
    }
    // Frame thread: whether the frame at `seconds` goes on.
    bool admits(double seconds)
    {
        if (!m_seeking.load())
            return true;
        if (std::abs(seconds - m_target.load()) > kReach)
            return false;
        m_seeking = false;
        return true;
    }
    double target() const { return m_target.load(); }
    bool seeking() const { return m_seeking.load(); }

private:
    std::atomic<double> m_target{0.0};
    std::atomic<bool> m_seeking{false};
};
