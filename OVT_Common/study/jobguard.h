#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <memory>

// Counts the pool jobs that use one object, so that whoever deletes the object first waits until none
// uses it any more. A job takes a use when it is started (on the starting thread) and drops it once it
// no longer touches the object; the count itself outlives the object, so dropping is always safe.
class JobGuard
{
public:
    // Held by one job; the use ends when its last copy is dropped.
    using Use = std::shared_ptr<void>;

    JobGuard() = default;
    JobGuard(const JobGuard&) = delete;
    JobGuard& operator=(const JobGuard&) = delete;

    Use take()
    {
        const std::shared_ptr<State> state = m_state;
        {
            QMutexLocker lock(&state->mutex);
            ++state->uses;
        }
        return Use(nullptr, [state](void*) {
            QMutexLocker lock(&state->mutex);
            if (--state->uses == 0)
                state->idle.wakeAll();
        });
    }

    // Blocks until no job uses the object. Never call it from a job that holds a use of it.
    void waitIdle() const
    {
        QMutexLocker lock(&m_state->mutex);
        while (m_state->uses > 0)
            m_state->idle.wait(&m_state->mutex);
    }

private:
    struct State
    {
        QMutex mutex;
        QWaitCondition idle;
        int uses = 0;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
