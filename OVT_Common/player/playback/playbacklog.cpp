#include "player/playback/playbacklog.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace ovt::playback {

namespace {

struct LogHook
{
    std::mutex mutex;
    std::shared_ptr<const LogHandler> handler;
};

// Never destroyed: a library that resets the handler while it unloads must still find it.
LogHook& hook()
{
    static auto* instance = new LogHook;
    return *instance;
}

} // namespace

void setLogHandler(LogHandler handler)
{
    auto next = handler ? std::make_shared<const LogHandler>(std::move(handler)) : nullptr;
    LogHook& h = hook();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.handler = std::move(next);
}

void logMessage(LogLevel level, const char* text)
{
    std::shared_ptr<const LogHandler> handler;
    {
        LogHook& h = hook();
        std::lock_guard<std::mutex> lock(h.mutex);
        handler = h.handler;
    }
    // The handler runs outside the lock, so that it may log or replace itself.
    if (handler) {
        (*handler)(static_cast<int>(level), text);
        return;
    }
    if (level == LogLevel::Error || level == LogLevel::Warning)
        std::fprintf(stderr, "playback: %s\n", text ? text : "");
}

} // namespace ovt::playback
