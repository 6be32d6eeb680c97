#pragma once

#include "services/timersource.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace ovt::test {

// Timers on a clock of the test's own: nothing fires until advance() moves the clock, and then every
// timer that fell due fires, earliest first, on the calling thread.
class ManualTimerSource : public TimerSource
{
public:
    ManualTimerSource();
    ~ManualTimerSource() override;

    std::unique_ptr<CountdownTimer> createTimer(bool repeating) override;

    qint64 now() const { return m_now; }
    // Moves the clock forward by `ms`, firing what falls due on the way.
    void advance(qint64 ms);
    // How many timers run.
    int activeCount() const;

private:
    class Timer;
    friend class Timer;
    qint64 m_now = 0;
    std::vector<Timer*> m_timers;
};

} // namespace ovt::test
