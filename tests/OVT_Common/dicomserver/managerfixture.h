#pragma once

#include "dicomserver/dicommanager.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace dicomserver_test {

// How long a test waits for an answer: a bound for a hang on a loaded machine, never a speed goal.
constexpr int answerTimeoutMs = 30000;

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = answerTimeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

inline void configure(DicomManager& manager, const QString& address, int port, const QString& user = QString(),
                      const QString& password = QString())
{
    manager.setIpAddress(address);
    manager.setPort(port);
    manager.setUsername(user);
    manager.setPassword(password);
}

// Runs a connection attempt to its end: true when it succeeded, false when it failed or hung.
inline bool attemptConnection(DicomManager& manager, bool* ended = nullptr)
{
    QSignalSpy succeeded(&manager, &DicomManager::connectionSuccessful);
    QSignalSpy failed(&manager, &DicomManager::connectionFailed);
    manager.connectToServer();
    const bool done = waitUntil([&] { return succeeded.count() + failed.count() > 0 && !manager.loading(); });
    if (ended)
        *ended = done;
    return done && succeeded.count() == 1 && failed.count() == 0;
}

// Runs the instance query to its end; false when it hung.
inline bool fetchAll(DicomManager& manager)
{
    manager.fetchInstances();
    return waitUntil([&] { return !manager.loading(); });
}

// Runs the periodic check once, as the timer does, to its end.
inline bool checkOnce(DicomManager& manager)
{
    if (!QMetaObject::invokeMethod(&manager, "checkConnectionStatus"))
        return false;
    return waitUntil([&] { return !manager.checkInProgress(); });
}

} // namespace dicomserver_test
