#include "probe/frameclock.h"

#include <QDebug>
#include <QElapsedTimer>

#include <cmath>
#include <utility>

namespace {

qint64 steadyMilliseconds()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

FrameClock::FrameClock() : m_now(steadyMilliseconds)
{
    m_start = m_now();
}

void FrameClock::setTimeSource(TimeSource source)
{
    m_now = source ? std::move(source) : TimeSource(steadyMilliseconds);
    m_start = m_now();
}

void FrameClock::restart()
{
    m_expected = 0.0;
    m_start = m_now();
}

qint64 FrameClock::elapsed() const
{
    return m_now() - m_start;
}

void FrameClock::advance(double fps)
{
    if (fps <= 0.0)
        return;
    m_expected += 1000.0 / fps;
    const double delta = static_cast<double>(elapsed()) - m_expected;
    if (delta > 1600.0 / fps) {
        const double n = std::floor(delta / 1000.0 * fps);
        m_expected += 1000.0 * n / fps;
        qDebug() << n << "FRAMES MISSING (deltaTime =" << delta << "ms)";
    } else if (delta < -1600.0 / fps) {
        const double n = std::floor(delta / -1000.0 * fps);
        m_expected -= 1000.0 * n / fps;
        qDebug() << n << "FRAMES DROPPED (deltaTime =" << delta << "ms)";
    }
}
