#pragma once

#include "ovt_common_global.h"

#include <QtGlobal>

// Slows down guessing of a short code. From the `failuresBeforeLockout`-th wrong answer in a row on,
// every check is refused for a lockout that starts at `firstLockoutMs` and doubles with each further wrong answer,
// up to `maxLockoutMs`; a right answer clears it all. Times are the caller's monotonic milliseconds.
// Not thread-safe: its owner serialises the calls.
class OVT_COMMON_EXPORT AttemptLimiter
{
public:
    AttemptLimiter(int failuresBeforeLockout, qint64 firstLockoutMs, qint64 maxLockoutMs);

    bool isLocked(qint64 nowMs) const { return remainingMs(nowMs) > 0; }
    qint64 remainingMs(qint64 nowMs) const;
    void recordFailure(qint64 nowMs);
    void recordSuccess();
    int failures() const { return m_failures; }

private:
    int m_failuresBeforeLockout;
    qint64 m_firstLockoutMs;
    qint64 m_maxLockoutMs;
    int m_failures = 0;
    qint64 m_lockedUntilMs = 0;
    bool m_locked = false;
};
