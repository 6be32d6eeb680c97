#pragma once

#include "ovt_common_global.h"

#include <QtGlobal>

#include <functional>

// Where a live stream should be after the frames presented so far (the expected time, ms), held
// against a wall clock. Each frame advances it by one period; once it has drifted more than 1.6
// periods from the wall clock it is moved by whole periods towards it, so less than one period of
// drift remains and every missing or dropped frame is counted.
class OVT_COMMON_EXPORT FrameClock
{
public:
    // Milliseconds of a steady clock; only differences are used.
    using TimeSource = std::function<qint64()>;

    FrameClock();

    // The steady clock of the process unless replaced, for tests or a source with its own clock;
    // the wall clock starts again at the new source's present time.
    void setTimeSource(TimeSource source);

    // Expected time 0, wall clock started again.
    void restart();

    // One frame presented at `fps` (> 0); logs the frames found missing or dropped.
    void advance(double fps);

    double expectedTime() const { return m_expected; }

private:
    qint64 elapsed() const;

    TimeSource m_now;
    qint64 m_start = 0;
    double m_expected = 0.0;
};
