#pragma once

// Records what a player reports through its callbacks, for tests that wait on it. Attach it to a
// player declared after it, so that the player (and its thread) ends first.

#include "numberedvideo.h"
#include "player/playback/player.h"

#include <QElapsedTimer>
#include <QList>
#include <QSize>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

class PlayerProbe
{
public:
    using State = ovt::playback::State;
    using VideoFrame = ovt::playback::VideoFrame;

    struct Seek
    {
        int calls = 0;
        int64_t reached = -1;
        QList<int> frames; // delivered between the request and the completion
    };

    // `inFrame` runs inside the frame callback, before the frame is recorded.
    void attach(ovt::playback::Player& player, std::function<void(VideoFrame&)> inFrame = {})
    {
        m_player = &player;
        m_inFrame = std::move(inFrame);
        m_clock.start();
        player.onFrame([this](VideoFrame& frame, int) {
            if (m_inFrame)
                m_inFrame(frame);
            const int number = numbered::numberOf(frame);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_numbers.append(number);
            m_times.append(frame.timestamp());
            m_arrivals.append(m_clock.nsecsElapsed() / 1.0e6);
            m_sizes.append(QSize(frame.width(), frame.height()));
            ++m_generation;
            m_changed.notify_all();
            return 0;
        });
        player.onStateChanged([this](State state) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_states.append(state);
            ++m_generation;
            m_changed.notify_all();
        });
        player.setRenderCallback([this](void*) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_pictures;
            ++m_generation;
            m_changed.notify_all();
        });
        player.onMediaStatus([this](int, int status) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_statuses.append(status);
            ++m_generation;
            m_changed.notify_all();
            return true;
        });
    }

    // Milliseconds on the clock the arrivals are measured on.
    double elapsedMs() const { return m_clock.nsecsElapsed() / 1.0e6; }

    QList<int> numbers() const { std::lock_guard<std::mutex> lock(m_mutex); return m_numbers; }
    QList<double> times() const { std::lock_guard<std::mutex> lock(m_mutex); return m_times; }
    QList<double> arrivals() const { std::lock_guard<std::mutex> lock(m_mutex); return m_arrivals; }
    QList<QSize> sizes() const { std::lock_guard<std::mutex> lock(m_mutex); return m_sizes; }
    QList<State> states() const { std::lock_guard<std::mutex> lock(m_mutex); return m_states; }
    QList<int> statuses() const { std::lock_guard<std::mutex> lock(m_mutex); return m_statuses; }
    int frameCount() const { std::lock_guard<std::mutex> lock(m_mutex); return static_cast<int>(m_numbers.size()); }
    // Pictures the player made ready to draw (after their frame callback).
    int pictureCount() const { std::lock_guard<std::mutex> lock(m_mutex); return m_pictures; }
    State lastState() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_states.isEmpty() ? State::Stopped : m_states.last();
    }
    bool sawStatusBits(int bits) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int status : m_statuses) {
            if ((status & bits) == bits)
                return true;
        }
        return false;
    }

    // Waits until the condition holds, checking it again after every callback; false after the
    // timeout. The condition may use the probe's and the player's accessors.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 30000) const
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            quint64 seen = 0;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                seen = m_generation;
            }
            if (condition())
                return true;
            const qint64 left = timeoutMs - timer.elapsed();
            if (left <= 0)
                return false;
            // Woken by the next callback; the player's own accessors are looked at again now and then.
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait_for(lock, std::chrono::milliseconds(std::min<qint64>(left, 50)),
                               [&] { return m_generation != seen; });
        }
    }
    bool waitForFrames(int count, int timeoutMs = 30000) const
    {
        return waitFor([&] { return frameCount() >= count; }, timeoutMs);
    }
    bool waitForPictures(int count, int timeoutMs = 30000) const
    {
        return waitFor([&] { return pictureCount() >= count; }, timeoutMs);
    }
    // Waits for the state callback to report `state` (the latest report).
    bool waitForState(State state, int timeoutMs = 30000) const
    {
        return waitFor([&] { return !states().isEmpty() && states().last() == state; }, timeoutMs);
    }

    // Seeks and waits for the completion.
    Seek seek(int64_t position, int flags, int timeoutMs = 30000)
    {
        Seek result;
        qsizetype before = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            before = m_numbers.size();
            m_seekCalls = 0;
        }
        m_player->seek(position, flags, [this](int64_t reached) {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_seekCalls;
            m_seekReached = reached;
            m_seekFrames = m_numbers.size();
            ++m_generation;
            m_changed.notify_all();
        });
        waitFor([&] { return seekCalls() > 0; }, timeoutMs);
        std::lock_guard<std::mutex> lock(m_mutex);
        result.calls = m_seekCalls;
        result.reached = m_seekReached;
        result.frames = m_numbers.mid(before, m_seekFrames - before);
        return result;
    }
    // Seek completions counted since the last seek() (a late second call would show here).
    int seekCalls() const { std::lock_guard<std::mutex> lock(m_mutex); return m_seekCalls; }

private:
    ovt::playback::Player* m_player = nullptr;
    std::function<void(VideoFrame&)> m_inFrame;
    QElapsedTimer m_clock;
    // Standard library locking, which ThreadSanitizer sees whole.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QList<int> m_numbers;
    QList<double> m_times;
    QList<double> m_arrivals;
    QList<QSize> m_sizes;
    QList<State> m_states;
    QList<int> m_statuses;
    quint64 m_generation = 0;
    int m_pictures = 0;
    int m_seekCalls = 0;
    int64_t m_seekReached = -1;
    qsizetype m_seekFrames = 0;
};
