/*
 * Callers queue media, state and seek requests under a mutex, and one thread carries them out in
 * order. Between requests, while playing, the same thread decodes one picture ahead, waits until
 * it is due and delivers it. While that thread runs, it alone touches the input, the clock and the
 * decoded frames, which need no lock; state, status and position are atomics that callers read
 * directly. A picture goes from the input into m_next, or into m_landed after a seek, and from
 * there through deliver() to the frame callback and the shared picture. Errors end in fail(),
 * which closes the input.
 */
#include "player/playback/playerengine_p.h"

#include "player/playback/framedata_p.h"
#include "player/playback/playbacklog.h"
#include "services/threadstart.h"

#include <cmath>

namespace ovt::playback {

namespace {

// A player this late goes on from where it is instead of hurrying through the pictures it is behind.
constexpr std::chrono::milliseconds kLateLimit(100);
// How soon a capture input that had no picture is asked again.
constexpr std::chrono::milliseconds kCaptureRetry(5);

void log(LogLevel level, const QString& text)
{
    logMessage(level, text.toUtf8().constData());
}

// The whole value is compared, so a relative seek or one with a further flag bit is not absolute,
// and handleSeek() never skips it in favour of the next.
bool isAbsoluteSeek(int flags)
{
    return flags == SeekFromStart || flags == (SeekFrame | SeekFromStart);
}

} // namespace

// m_input gets the address of m_breakRead, through which post() breaks off a read in progress from
// another thread.
PlayerEngine::PlayerEngine(PlayerShared& shared)
    : m_shared(shared), m_input(&m_breakRead), m_next(av_frame_alloc()), m_landed(av_frame_alloc())
{
    // Written before the thread starts, which may post as soon as it runs, and never while it runs.
    m_hasThread = true;
    if (!ovt::startThread(m_thread, "playback", [this] { run(); }))
        m_hasThread = false;
}

// The thread has to be joined before the frames it decodes into are freed.
PlayerEngine::~PlayerEngine()
{
    quit();
    av_frame_free(&m_next);
    av_frame_free(&m_landed);
}

// A second call, such as the destructor's after an explicit quit, finds the thread no longer
// joinable and returns.
void PlayerEngine::quit()
{
    if (!m_thread.joinable())
        return;
    post(Command{});
    m_thread.join();
}

MediaInfo PlayerEngine::info() const
{
    std::lock_guard<std::mutex> lock(m_infoMutex);
    return m_info;
}

void PlayerEngine::setMedia(const QString& url)
{
    Command command;
    command.kind = Command::Kind::Media;
    command.url = url;
    post(std::move(command));
}

void PlayerEngine::setState(State state)
{
    Command command;
    command.kind = Command::Kind::State;
    command.state = state;
    post(std::move(command));
}

void PlayerEngine::seek(int64_t position, int flags, Player::SeekCallback done)
{
    Command command;
    command.kind = Command::Kind::Seek;
    command.position = position;
    command.flags = flags;
    command.done = std::move(done);
    post(std::move(command));
}

// These requests make the picture being read pointless, so they do not wait for a blocking read. A
// play, a pause or a seek lets the read finish.
bool PlayerEngine::breaksRead(const Command& command)
{
    return command.kind == Command::Kind::Quit || command.kind == Command::Kind::Media
           || (command.kind == Command::Kind::State && command.state == State::Stopped);
}

void PlayerEngine::post(Command command)
{
    if (!m_hasThread) {
        refuse(command);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (breaksRead(command)) {
            ++m_pendingBreaks;
            m_breakRead = true;
        }
        m_queue.push_back(std::move(command));
    }
    m_wake.notify_one();
}

// Without a thread the state never leaves Stopped, so a stop has nothing to do, and an empty URL
// only clears the media and is no failure.
void PlayerEngine::refuse(Command& command)
{
    const QString noThread = QStringLiteral("no playback thread could be started");
    switch (command.kind) {
    case Command::Kind::Media:
        if (command.url.isEmpty()) {
            changeStatus(NoMedia);
            return;
        }
        break;
    case Command::Kind::State:
        if (command.state == State::Stopped)
            return;
        break;
    case Command::Kind::Seek:
        log(LogLevel::Warning, QStringLiteral("seek refused: ") + noThread);
        if (command.done)
            command.done(-1);
        return;
    case Command::Kind::Quit:
        return;
    }
    // As a failure on the thread, with nothing open to close.
    log(LogLevel::Error, noThread);
    changeStatus(Invalid);
    changeState(State::Stopped);
}

// Gives the oldest request, or false when none came by the wake time. The queue is looked at
// before the clock, so a waiting request goes ahead of a picture that is already due.
bool PlayerEngine::take(Command& command, Clock::time_point wake)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    if (m_queue.empty()) {
        // "No wake time" is waited for without a timeout, since a timed wait for the largest time
        // point can overflow in some standard libraries.
        if (wake == Clock::time_point::max())
            m_wake.wait(lock, [this] { return !m_queue.empty(); });
        else if (!m_wake.wait_until(lock, wake, [this] { return !m_queue.empty(); }))
            return false;
    }
    command = std::move(m_queue.front());
    m_queue.pop_front();
    // The flag falls only with the last request of this kind. With a stop and new media both
    // queued the count goes 2, 1, 0, so nothing done for the stop can block on a read while the
    // media request is waiting.
    if (breaksRead(command) && --m_pendingBreaks == 0)
        m_breakRead = false;
    return true;
}

bool PlayerEngine::requestsWaiting()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return !m_queue.empty();
}

// An idle player is Playing with its file open at the last picture. Counted as running, it would
// make run() ask the input for more and reach the end over and over.
bool PlayerEngine::running() const
{
    return state() == State::Playing && m_input.isOpen() && !m_idle;
}

// Each round handles one request or, when none came in time, moves playback on by one step. A
// player that is not running sleeps here until the next request.
void PlayerEngine::run()
{
    for (;;) {
        Command command;
        if (take(command, running() ? m_wakeAt : Clock::time_point::max())) {
            if (command.kind == Command::Kind::Quit)
                break;
            handle(command);
            // The request may have moved the position or the clock, so the old due time no longer
            // holds; the next round goes straight to advance(), which works out a new one.
            m_wakeAt = Clock::now();
            continue;
        }
        if (running())
            advance();
    }
    // Leaving quietly: nobody listens any more.
    m_input.close();
    av_frame_unref(m_next);
}

void PlayerEngine::handle(Command& command)
{
    switch (command.kind) {
    case Command::Kind::Media:
        handleMedia(command.url);
        break;
    case Command::Kind::State:
        handleState(command.state);
        break;
    case Command::Kind::Seek:
        handleSeek(command);
        break;
    case Command::Kind::Quit:
        break;
    }
}

// The URL is only remembered here; handleState() opens it on the next play or pause from Stopped.
// The drawn picture is cleared here because closeMedia() leaves it in place.
void PlayerEngine::handleMedia(const QString& url)
{
    if (m_input.isOpen())
        closeMedia(Unloaded);
    changeState(State::Stopped);
    m_url = url;
    {
        std::lock_guard<std::mutex> lock(m_infoMutex);
        m_info = MediaInfo();
    }
    m_shared.setPicture(VideoFrame());
    changeStatus(url.isEmpty() ? NoMedia : Unloaded);
}

// Asking for the current state changes nothing, also for a player idling at the end of its file:
// playing again from there takes a pause or a stop first.
void PlayerEngine::handleState(State target)
{
    const State current = state();
    if (target == current)
        return;
    switch (target) {
    case State::Stopped:
        closeMedia(Unloaded);
        changeState(State::Stopped);
        return;
    case State::Playing:
        // Announced before the file is opened, so listeners see Playing, then the status Loading,
        // and Stopped again when the open fails.
        changeState(State::Playing);
        if (current == State::Stopped) {
            if (!openMedia())
                changeState(State::Stopped);
            return;
        }
        // From a pause: on with the next picture, or from the start when none follows.
        if (!m_hasNext && !m_input.atEnd()) {
            const MediaInput::Result result = m_input.next(m_next);
            if (result == MediaInput::Result::Error) {
                fail(m_input.lastError());
                return;
            }
            m_hasNext = result == MediaInput::Result::Frame;
        }
        if (!m_hasNext && m_input.atEnd()) {
            rewind();
            return;
        }
        m_idle = false;
        // Time spent paused must not count, so the shown picture is anchored to now. Resumed on
        // 2000 ms at rate 2, a picture at 2040 ms falls due 20 ms later.
        m_clock.start(m_hasCurrent ? m_input.toMs(m_currentPts) : 0.0, m_shared.rate.load());
        updateBuffered();
        return;
    case State::Paused:
        // Coming from Playing this is all: running() turns false, and a picture already decoded
        // stays in m_next for the resume.
        changeState(State::Paused);
        if (current != State::Stopped)
            return;
        // From a stop: open and show the first picture.
        if (!openMedia()) {
            changeState(State::Stopped);
            return;
        }
        for (;;) {
            const MediaInput::Result result = m_input.next(m_next);
            // A capture input may have no picture yet, so it is polled until one comes. A waiting
            // request ends the polling, and the player is then paused without a picture.
            if (result == MediaInput::Result::Again && !requestsWaiting()) {
                std::this_thread::sleep_for(kCaptureRetry);
                continue;
            }
            if (result == MediaInput::Result::Frame) {
                addStatus(Buffered);
                deliver(m_next);
            } else if (result == MediaInput::Result::Error) {
                fail(m_input.lastError());
            }
            return;
        }
    }
}

void PlayerEngine::handleSeek(Command& command)
{
    // A seek to a place that the next request replaces at once is not made; it completes with it.
    if (isAbsoluteSeek(command.flags)) {
        // Only the request directly behind is looked at, which keeps the order when a stop or a
        // relative seek lies between. With seeks to 1000, 2000 and 3000 ms queued in a row, only
        // the last is made, and all three callbacks get the position it reached.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (!m_queue.empty() && m_queue.front().kind == Command::Kind::Seek
            && isAbsoluteSeek(m_queue.front().flags)) {
            m_superseded.push_back(std::move(command.done));
            return;
        }
    }
    int64_t reached = -1;
    if (!m_input.isOpen())
        log(LogLevel::Warning, QStringLiteral("seek refused: no media is open"));
    else if (m_input.isLive())
        log(LogLevel::Warning, QStringLiteral("seek refused: a capture input cannot seek"));
    else
        reached = seekTo(command.position, command.flags);
    // Called oldest first and without the queue lock held, so a callback may post further
    // requests.
    std::vector<Player::SeekCallback> done;
    done.swap(m_superseded);
    done.push_back(std::move(command.done));
    for (const auto& callback : done) {
        if (callback)
            callback(reached);
    }
}

// Works in the input's ticks and returns milliseconds. The input must be open and not live. After
// an error it is closed as well, not just left where it was.
int64_t PlayerEngine::seekTo(int64_t position, int flags)
{
    const int64_t current = m_hasCurrent ? m_currentPts : m_input.origin();
    MediaInput::Landing landing;
    switch (flags) {
    case SeekFromStart:
        landing.target = m_input.fromMs(static_cast<double>(position));
        break;
    case SeekFromNow:
        // fromMs() gives a place on the media's time line, so the origin is taken off again to
        // leave a distance.
        landing.target = current + (m_input.fromMs(static_cast<double>(position)) - m_input.origin());
        break;
    case SeekFrame | SeekFromStart:
        landing.target = m_input.frameTicks(position);
        break;
    case SeekFrame | SeekFromNow:
        if (position > 0) {
            addStatus(Seeking);
            // Forward steps count decoded pictures instead of computing a time, so uneven picture
            // intervals do not matter.
            const bool moved = stepForward(position);
            removeStatus(Seeking);
            // A step that did not move but left the input open still reports the current position.
            if (!moved && !m_input.isOpen())
                return -1;
            if (state() == State::Playing)
                m_clock.start(m_input.toMs(m_currentPts), m_shared.rate.load());
            return std::llround(m_positionMs.load());
        }
        // The target is an estimate from the frame period, and the limit keeps the landing ahead
        // of the current picture. At 9000 ticks with a period of 3000, a step of -2 aims at 3000
        // and must land before 9000.
        landing.target = current + position * m_input.framePeriod();
        if (position < 0)
            landing.before = current;
        break;
    default:
        log(LogLevel::Warning, QStringLiteral("seek refused: flags %1 are not a seek").arg(flags));
        return -1;
    }

    addStatus(Seeking);
    // The picture decoded ahead belongs to the old place and would otherwise be shown after the
    // new one.
    dropNext();
    const MediaInput::Result result = m_input.seek(landing, m_landed, m_next);
    if (result == MediaInput::Result::Error) {
        fail(m_input.lastError());
        return -1;
    }
    if (result != MediaInput::Result::Frame && landing.before != INT64_MAX) {
        // Nothing before the first picture: back on the current one, which stays shown.
        MediaInput::Landing back;
        back.target = current;
        if (m_input.seek(back, m_landed, m_next) == MediaInput::Result::Frame) {
            // This is the picture already on screen, so it is not delivered again; the second seek
            // only puts the input back in its place.
            av_frame_unref(m_landed);
            m_hasNext = m_next->buf[0] != nullptr;
            removeStatus(Seeking);
            return std::llround(m_positionMs.load());
        }
    }
    if (result != MediaInput::Result::Frame) {
        removeStatus(Seeking);
        log(LogLevel::Warning, QStringLiteral("seek found no picture"));
        return -1;
    }
    // The seek may also have decoded the picture after the landing; a frame without a buffer means
    // it has not.
    m_hasNext = m_next->buf[0] != nullptr;
    m_idle = false;
    deliver(m_landed);
    // End goes only when a picture can still follow; landing on the last picture leaves it as it
    // was.
    removeStatus(Seeking | (m_hasNext || !m_input.atEnd() ? End : 0));
    if (state() == State::Playing)
        m_clock.start(m_input.toMs(m_currentPts), m_shared.rate.load());
    return std::llround(m_positionMs.load());
}

// A picture waiting in m_next counts as the first step. With a count of 3 and enough pictures
// left, two are dropped and the third is delivered.
bool PlayerEngine::stepForward(int64_t count)
{
    for (int64_t i = 0; i < count; ++i) {
        if (!m_hasNext) {
            const MediaInput::Result result = m_input.next(m_next);
            if (result == MediaInput::Result::End) {
                addStatus(End);
                return i > 0;
            }
            if (result != MediaInput::Result::Frame) {
                if (result == MediaInput::Result::Error)
                    fail(m_input.lastError());
                return false;
            }
        }
        m_hasNext = false;
        if (i + 1 == count)
            deliver(m_next);
        else
            av_frame_unref(m_next);
    }
    return true;
}

// Starts a file over after a play at its end. End is removed before the delivery, so the frame
// callback already sees the status without it.
bool PlayerEngine::rewind()
{
    MediaInput::Landing start;
    start.target = m_input.origin();
    dropNext();
    const MediaInput::Result result = m_input.seek(start, m_landed, m_next);
    if (result != MediaInput::Result::Frame) {
        fail(result == MediaInput::Result::Error ? m_input.lastError() : QStringLiteral("no picture to start from"));
        return false;
    }
    m_hasNext = m_next->buf[0] != nullptr;
    m_idle = false;
    removeStatus(End);
    deliver(m_landed);
    m_clock.start(m_input.toMs(m_currentPts), m_shared.rate.load());
    updateBuffered();
    return true;
}

// Delivers at most one picture per call. Instead of sleeping until it is due, it leaves the time
// in m_wakeAt, so run() can take requests in the meantime.
void PlayerEngine::advance()
{
    if (!m_hasNext) {
        const MediaInput::Result result = m_input.next(m_next);
        switch (result) {
        case MediaInput::Result::Frame:
            m_hasNext = true;
            addStatus(Buffered);
            break;
        case MediaInput::Result::Again:
            m_wakeAt = Clock::now() + kCaptureRetry;
            return;
        case MediaInput::Result::End:
            reachEnd();
            return;
        case MediaInput::Result::Error:
            fail(m_input.lastError());
            return;
        case MediaInput::Result::Interrupted:
            return;
        }
        updateBuffered();
    }
    const double ms = m_input.toMs(m_next->pts);
    if (!m_input.isLive()) {
        const float rate = m_shared.rate.load();
        // After an open the clock starts on the picture at hand, which is then due at once
        // whatever its time stamp. After a rate change it starts on the shown picture: at 1000 ms
        // with the next at 1040 ms, a new rate of 2 makes that one due 20 ms from now.
        if (m_restartClock || rate != m_clock.rate()) {
            m_clock.start(m_restartClock || !m_hasCurrent ? ms : m_input.toMs(m_currentPts), rate);
            m_restartClock = false;
        }
        const Clock::time_point due = m_clock.due(ms);
        const Clock::time_point now = Clock::now();
        if (now < due) {
            m_wakeAt = due;
            return;
        }
        // Within the limit the anchor stays, so the following pictures come sooner and the delay
        // is made up. At 250 ms late this picture becomes the new anchor, and the next one follows
        // a full interval later.
        if (now - due > kLateLimit)
            m_clock.start(ms, rate);
    }
    // A request that came in while this picture fell due goes first: after a seek or a stop, no
    // picture from before it.
    if (requestsWaiting())
        return;
    m_hasNext = false;
    deliver(m_next);
    updateBuffered();
}

// Loading replaces the whole status, which also clears an End left from the last run. On failure
// the caller has to set the state back to Stopped.
bool PlayerEngine::openMedia()
{
    changeStatus(Loading);
    const MediaLocation location = parseMediaLocation(m_url);
    QString error;
    if (!m_input.open(location, &error)) {
        log(LogLevel::Error, error);
        changeStatus(Invalid);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_infoMutex);
        m_info = m_input.info();
    }
    const VideoStreamInfo video = m_input.info().video.value(0);
    log(LogLevel::Info, QStringLiteral("opened \"%1\" (%2, %3 x %4, %5 fps)")
                            .arg(location.path, m_input.info().format)
                            .arg(video.width)
                            .arg(video.height)
                            .arg(video.frameRate));
    m_hasNext = false;
    m_hasCurrent = false;
    m_idle = false;
    m_restartClock = true;
    m_positionMs = 0.0;
    changeStatus(Loaded | Prepared);
    return true;
}

// The shared picture and the media info stay, so a stopped player can still draw its last picture.
void PlayerEngine::closeMedia(int status)
{
    m_input.close();
    dropNext();
    m_idle = false;
    m_hasCurrent = false;
    m_positionMs = 0.0;
    m_bufferedMs = 0;
    changeStatus(status);
}

void PlayerEngine::fail(const QString& error)
{
    log(LogLevel::Error, error.isEmpty() ? QStringLiteral("playback failed") : error);
    closeMedia(Invalid);
    changeState(State::Stopped);
}

void PlayerEngine::reachEnd()
{
    addStatus(End);
    if (m_input.isLive()) {
        log(LogLevel::Warning, QStringLiteral("capture input \"%1\" ended").arg(m_url));
        // End is kept beside Unloaded, so the status still tells why the player stopped.
        closeMedia(Unloaded | End);
        changeState(State::Stopped);
    } else if (m_shared.property("continue_at_end") == "1") {
        // The file stays open, so a seek or a play after a pause can go on from here.
        m_idle = true;
    } else {
        closeMedia(Unloaded | End);
        changeState(State::Stopped);
    }
}

// Takes the picture out of the given frame and leaves that frame empty for the next decode. The
// time stamp has to be read first, because av_frame_move_ref() resets its source.
void PlayerEngine::deliver(AVFrame* frame)
{
    const int64_t pts = frame->pts;
    const double ms = m_input.toMs(pts);
    AVFrame* picture = av_frame_alloc();
    if (!picture) {
        av_frame_unref(frame);
        return;
    }
    av_frame_move_ref(picture, frame);
    VideoFrame handle = FrameAccess::wrap(picture, ms / 1000.0);
    // Set before the callbacks run, so a position asked for inside one is that of the picture
    // being handed over.
    m_currentPts = pts;
    m_hasCurrent = true;
    m_positionMs = ms;
    if (const auto callback = m_shared.frameCallback.get())
        (*callback)(handle, 0);
    // If the callback leaves an invalid frame, the previous picture stays the one that is drawn.
    if (handle.isValid())
        m_shared.setPicture(handle);
    if (const auto callback = m_shared.renderCallback.get())
        (*callback)(nullptr);
}

void PlayerEngine::dropNext()
{
    av_frame_unref(m_next);
    m_hasNext = false;
}

// The gap between the shown and the waiting picture: 1000 ms and 1040 ms give 40. A waiting
// picture with an earlier time counts as 0.
void PlayerEngine::updateBuffered()
{
    m_bufferedMs = m_hasNext && m_hasCurrent
                       ? std::max<int64_t>(0, std::llround(m_input.toMs(m_next->pts) - m_input.toMs(m_currentPts)))
                       : 0;
}

// The new value is stored before the callback runs, so state() asked inside it agrees with the
// argument. Setting the same state again calls nobody.
void PlayerEngine::changeState(State next)
{
    const int previous = m_state.exchange(static_cast<int>(next));
    if (previous == static_cast<int>(next))
        return;
    if (const auto callback = m_shared.stateCallback.get())
        (*callback)(next);
}

// addStatus() and removeStatus() read the status and write it back in two steps, which holds
// because a running player thread is the only one that changes it.
void PlayerEngine::changeStatus(int next)
{
    const int previous = m_status.exchange(next);
    if (previous == next)
        return;
    if (const auto callback = m_shared.statusCallback.get())
        (*callback)(previous, next);
}

} // namespace ovt::playback
