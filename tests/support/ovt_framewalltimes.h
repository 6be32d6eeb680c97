#pragma once

// What a user waits for per frame: the wall time of each frame's road, timed apart from what the
// benchmark does between frames (restoring a frame, checking a result), reported as the median and
// the 90th percentile.
//
//     ovt::test::FrameWallTimes times;
//     for (...) {
//         restore(frame);               // not counted
//         times.start();
//         plugin.onFrameReceived(frame, t, true);
//         times.stop();
//     }
//     times.report("frame road");

#include <QElapsedTimer>
#include <QtGlobal>

#include <sched.h>

#include <algorithm>
#include <vector>

namespace ovt::test {

class FrameWallTimes
{
public:
    void start() { m_timer.start(); }
    void stop() { m_ns.push_back(m_timer.nsecsElapsed()); }
    // One frame timed as it is handed in: the time since the previous one (a road that runs by itself,
    // such as a player's, from one frame callback to the next).
    void lap()
    {
        if (m_timer.isValid())
            m_ns.push_back(m_timer.nsecsElapsed());
        m_timer.start();
    }

    int count() const { return int(m_ns.size()); }
    // The `percent` percentile in milliseconds (nearest rank); 0 without frames.
    double percentileMs(int percent) const
    {
        if (m_ns.empty())
            return 0;
        std::vector<qint64> sorted = m_ns;
        std::sort(sorted.begin(), sorted.end());
        const size_t rank = (sorted.size() * size_t(percent) + 99) / 100;
        return double(sorted[std::clamp(rank, size_t(1), sorted.size()) - 1]) / 1e6;
    }
    double medianMs() const { return percentileMs(50); }

    // "<what>: median M ms, 90th percentile P ms of wall time over N <items>". Only a line: a result
    // handed to the test library would make it run the whole function twice, a warm-up first.
    void report(const char* what, const char* items = "frames") const
    {
        qInfo("%s: median %.3f ms, 90th percentile %.3f ms of wall time over %d %s", what, medianMs(),
              percentileMs(90), count(), items);
    }

private:
    QElapsedTimer m_timer;
    std::vector<qint64> m_ns;
};

// Keeps the calling thread on the first processor it may run on: the roads are measured on one core.
inline bool pinToOneCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return false;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        return sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    return false;
}

} // namespace ovt::test
