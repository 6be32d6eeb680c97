/*
 * Replaces real time with a counter that only advance() moves. The caller owns each timer, while
 * the source keeps plain pointers to them, so both destructors undo the link and either side may
 * go first.
 */
#include "ovt_manualtimers.h"

#include <algorithm>
#include <limits>

namespace ovt::test {

class ManualTimerSource::Timer : public CountdownTimer
{
public:
    Timer(ManualTimerSource* source, bool repeating) : m_source(source), m_repeating(repeating)
    {
        m_source->m_timers.push_back(this);
    }
    ~Timer() override
    {
        if (m_source) {
            auto& timers = m_source->m_timers;
            timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
        }
    }

    void start(int intervalMs) override
    {
        m_interval = std::max(0, intervalMs);
        // Due times count from the manual clock. A timer that has outlived its source can be
        // started, but nothing fires it.
        m_due = m_source ? m_source->m_now + m_interval : 0;
        m_active = true;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    ManualTimerSource* m_source;
    bool m_repeating;
    bool m_active = false;
    qint64 m_interval = 0;
    qint64 m_due = 0;
};

ManualTimerSource::ManualTimerSource() = default;

ManualTimerSource::~ManualTimerSource()
{
    for (Timer* timer : m_timers)
        timer->m_source = nullptr;
}

std::unique_ptr<CountdownTimer> ManualTimerSource::createTimer(bool repeating)
{
    return std::make_unique<Timer>(this, repeating);
}

void ManualTimerSource::advance(qint64 ms)
{
    const qint64 end = m_now + ms;
    // The list is searched anew after each callback, since a callback may start, stop, create or
    // destroy timers. Of timers due together, the one created first fires first.
    for (;;) {
        Timer* next = nullptr;
        for (Timer* timer : m_timers)
            if (timer->m_active && timer->m_due <= end && (!next || timer->m_due < next->m_due))
                next = timer;
        if (!next)
            break;
        // The clock stands at the due time during the callback, so a timer started there counts
        // from that moment. A repeating 100 ms timer in advance(250) fires at 100 and 200 and is
        // next due at 300.
        m_now = std::max(m_now, next->m_due);
        // Rearmed or switched off before the callback, which may therefore restart or stop its own
        // timer. The 1 ms minimum lets the loop end for a repeating interval of 0.
        if (next->m_repeating)
            next->m_due = m_now + std::max<qint64>(1, next->m_interval);
        else
            next->m_active = false;
        if (next->onTimeout)
            next->onTimeout();
    }
    m_now = end;
}

int ManualTimerSource::activeCount() const
{
    return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(), [](const Timer* t) { return t->m_active; }));
}

} // namespace ovt::test
