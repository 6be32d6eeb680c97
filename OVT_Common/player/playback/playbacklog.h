#pragma once

#include "ovt_common_global.h"
#include "player/playback/playbacktypes.h"

#include <functional>

namespace ovt::playback {

// Receives every message of the layer: its level (LogLevel as a number) and its text, which may be
// null. Called on whichever thread logs, the players' own threads among them.
using LogHandler = std::function<void(int level, const char* text)>;

// Installs the handler for all players; an empty handler ends the calls to the previous one, after
// which errors and warnings go to standard error. Any thread.
OVT_COMMON_EXPORT void setLogHandler(LogHandler handler);

// Hands one message to the handler.
OVT_COMMON_EXPORT void logMessage(LogLevel level, const char* text);

} // namespace ovt::playback
