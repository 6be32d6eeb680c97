/*
 * Builds countdown timers on QTimer and hands them out through one shared source, so a timeout
 * travels from the event loop through a lambda to the owner's callback.
 */
#include "services/timersource.h"

#include <QTimer>

namespace {

class SystemTimer : public CountdownTimer
{
public:
    explicit SystemTimer(bool repeating)
    {
        m_timer.setSingleShot(!repeating);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            // Looked up at each timeout, so the callback may be set after start(); calling an
            // empty std::function would throw.
            if (onTimeout)
                onTimeout();
        });
    }

    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SystemTimerSource : public TimerSource
{
public:
    std::unique_ptr<CountdownTimer> createTimer(bool repeating) override
    {
        return std::make_unique<SystemTimer>(repeating);
    }
};

} // namespace

CountdownTimer::~CountdownTimer() = default;
TimerSource::~TimerSource() = default;

TimerSource* TimerSource::system()
{
    static SystemTimerSource source;
    return &source;
}
