#pragma once

#include <atomic>

// The time of live frames: after every start the first five frames keep the previous time and are
// not handed on (the grabber settles), the sixth starts the clock at the layer's position then, and
// every later frame carries the position since. Restarted on the GUI thread, ticked on the frame
// thread.
class LiveFrameClock
{
public:
    static constexpr int kSettlingFrames = 5;

    struct Tick
    {
        bool timed = false;   // the frame time is timeMs; otherwise it stays as it was
        double timeMs = 0.0;
        bool handOn = false;  // the clock runs: the frame goes to the recorder and the plug-in
    };

    void restart() { m_countdown = kSettlingFrames; }
    // The countdown: 5 after a start, -1 once the clock runs.
    int countdown() const { return m_countdown.load(); }
    double startMs() const { return m_startMs.load(); }

    Tick tick(double positionMs)
    {
        Tick tick;
        int k = m_countdown.load();
        if (k == 0) {
            m_startMs = positionMs;
            tick.timed = true;
        } else if (k == -1) {
            tick.timed = true;
        }
        tick.timeMs = positionMs - m_startMs.load();
        // A restart in between wins over the count: this frame then counts for nothing.
        bool counted = true;
        if (k >= 0) {
            int expected = k;
            counted = m_countdown.compare_exchange_strong(expected, k - 1);
        }
        tick.handOn = counted && k - 1 < 0;
        return tick;
    }

private:
    std::atomic<int> m_countdown{0};
    std::atomic<double> m_startMs{0.0};
};
