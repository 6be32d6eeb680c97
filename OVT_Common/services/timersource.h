#pragma once

#include "ovt_common_global.h"

#include <functional>
#include <memory>

// A timer as the objects with timed rules use it (a probe that freezes itself, a scan every 3 s): started
// with an interval, stopped, asked whether it runs. Its callback runs on the thread that made it.
class OVT_COMMON_EXPORT CountdownTimer
{
public:
    virtual ~CountdownTimer();
    // Starts the timer, or starts it again from now.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    std::function<void()> onTimeout;
};

// Where timers come from: the system's clock in the program, a clock of their own in tests, which moves
// only when the test says so.
class OVT_COMMON_EXPORT TimerSource
{
public:
    virtual ~TimerSource();
    // A single-shot timer, or one that repeats until stopped.
    virtual std::unique_ptr<CountdownTimer> createTimer(bool repeating) = 0;

    // The timers of the event loop (QTimer), for every object that is given no other source.
    static TimerSource* system();
};
