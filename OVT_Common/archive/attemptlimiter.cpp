/*
 * Counts wrong answers in a row and turns the count into an end time that remainingMs compares
 * with the caller's clock.
 */
#include "archive/attemptlimiter.h"

#include <QtGlobal>

// The cap's initialiser reads m_firstLockoutMs, so that member must stay declared before
// m_maxLockoutMs.
AttemptLimiter::AttemptLimiter(int failuresBeforeLockout, qint64 firstLockoutMs, qint64 maxLockoutMs)
    : m_failuresBeforeLockout(qMax(1, failuresBeforeLockout)), m_firstLockoutMs(qMax<qint64>(0, firstLockoutMs)),
      m_maxLockoutMs(qMax(m_firstLockoutMs, maxLockoutMs))
{
}

qint64 AttemptLimiter::remainingMs(qint64 nowMs) const
{
    return m_locked && nowMs < m_lockedUntilMs ? m_lockedUntilMs - nowMs : 0;
}

void AttemptLimiter::recordFailure(qint64 nowMs)
{
    ++m_failures;
    const int beyond = m_failures - m_failuresBeforeLockout;
    if (beyond < 0)
        return;
    // Doubling stops at the cap long before the shift could overflow.
    qint64 lockout = m_firstLockoutMs;
    // With 3 failures allowed, 1000 ms first and a 5000 ms cap, failures 3 to 6 lock for 1000,
    // 2000, 4000 and 5000 ms.
    for (int i = 0; i < beyond && lockout < m_maxLockoutMs; ++i)
        lockout *= 2;
    m_lockedUntilMs = nowMs + qMin(lockout, m_maxLockoutMs);
    m_locked = true;
}

void AttemptLimiter::recordSuccess()
{
    m_failures = 0;
    m_lockedUntilMs = 0;
    m_locked = false;
}
