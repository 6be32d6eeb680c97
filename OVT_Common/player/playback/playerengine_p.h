#pragma once

// Inside the playback layer only: the player's thread. It carries out the media, state and seek
// requests in order and, while playing, decodes, paces and delivers the pictures.

#include "player/playback/mediainput_p.h"
#include "player/playback/playershared_p.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace ovt::playback {

// When a picture is due: its time from an anchor picture, at the playback rate.
class PlaybackClock
{
public:
    using Clock = std::chrono::steady_clock;

    void start(double ms, float rate)
    {
        m_wall = Clock::now();
        m_ms = ms;
        m_rate = rate > 0 ? rate : 1.0f;
    }
    Clock::time_point due(double ms) const
    {
        const std::chrono::duration<double, std::milli> wait((ms - m_ms) / m_rate);
        return m_wall + std::chrono::duration_cast<Clock::duration>(wait);
    }
    float rate() const { return m_rate; }

private:
    Clock::time_point m_wall;
    double m_ms = 0.0;
    float m_rate = 1.0f;
};

class PlayerEngine
{
public:
    explicit PlayerEngine(PlayerShared& shared);
    // Ends the thread after the callback it may be running; no callback follows.
    ~PlayerEngine();
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    // Ends the thread after the callback it may be running; no callback follows. Requests posted
    // afterwards are dropped.
    void quit();

    void setMedia(const QString& url);
    void setState(State state);
    void seek(int64_t position, int flags, Player::SeekCallback done);

    State state() const { return static_cast<State>(m_state.load()); }
    int status() const { return m_status.load(); }
    double positionMs() const { return m_positionMs.load(); }
    int64_t bufferedMs() const { return m_bufferedMs.load(); }
    MediaInfo info() const;

private:
    using Clock = PlaybackClock::Clock;

    struct Command
    {
        enum class Kind { Media, State, Seek, Quit };
        Kind kind = Kind::Quit;
        QString url;
        State state = State::Stopped;
        int64_t position = 0;
        int flags = 0;
        Player::SeekCallback done;
    };

    static bool breaksRead(const Command& command);
    void post(Command command);
    // A request when no thread could be started: those that need one fail at once, on the caller's
    // thread.
    void refuse(Command& command);
    bool take(Command& command, Clock::time_point wake);
    void run();
    void handle(Command& command);
    void handleMedia(const QString& url);
    void handleState(State target);
    void handleSeek(Command& command);
    int64_t seekTo(int64_t position, int flags);
    bool stepForward(int64_t count);
    bool rewind();
    void advance();
    bool running() const;
    bool requestsWaiting();

    bool openMedia();
    void closeMedia(int status);
    void fail(const QString& error);
    void reachEnd();
    void deliver(AVFrame* frame);
    void dropNext();
    void updateBuffered();

    void changeState(State state);
    void changeStatus(int status);
    void addStatus(int bits) { changeStatus(m_status.load() | bits); }
    void removeStatus(int bits) { changeStatus(m_status.load() & ~bits); }

    PlayerShared& m_shared;

    std::mutex m_queueMutex;
    std::condition_variable m_wake;
    std::deque<Command> m_queue;
    // Stop, new media and the end of the player break off a blocking read.
    std::atomic<int> m_pendingBreaks{0};
    std::atomic<bool> m_breakRead{false};

    std::atomic<int> m_state{static_cast<int>(State::Stopped)};
    std::atomic<int> m_status{NoMedia};
    std::atomic<double> m_positionMs{0.0};
    std::atomic<int64_t> m_bufferedMs{0};
    mutable std::mutex m_infoMutex;
    MediaInfo m_info;

    // The player's thread only.
    QString m_url;
    MediaInput m_input;
    AVFrame* m_next = nullptr;   // decoded, not yet delivered
    AVFrame* m_landed = nullptr; // where a seek lands
    bool m_hasNext = false;
    int64_t m_currentPts = 0;
    bool m_hasCurrent = false;
    bool m_restartClock = false;
    bool m_idle = false;          // at the end of a file that continues at its end
    PlaybackClock m_clock;
    Clock::time_point m_wakeAt;
    std::vector<Player::SeekCallback> m_superseded;

    std::thread m_thread;
    bool m_hasThread = false; // set in the constructor only, before the thread starts
};

} // namespace ovt::playback
