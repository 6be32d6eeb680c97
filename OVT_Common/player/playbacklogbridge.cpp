// The playback layer's messages in the program's log (storage::initMDKLog, storage::stopMDKLog).

#include "archive/ovt_storage.h"
#include "player/playback/playbacklog.h"

#include <QDebug>

namespace {

const char* levelPrefix(int level)
{
    switch (level) {
    case 0:
        return "MDK_OFF->";
    case 1:
        return "MDK_ERROR->";
    case 2:
        return "MDK_WARNING->";
    case 3:
        return "MDK_INFO->";
    case 4:
        return "MDK_DEBUG->";
    case 5:
        return "MDK_ALL->";
    default:
        return "MDK_\?\?\?->";
    }
}

// The layer outlives the library's statics; it must not call into a library that is gone.
struct DetachAtUnload
{
    ~DetachAtUnload() { ovt::playback::setLogHandler({}); }
} s_detachAtUnload;

} // namespace

namespace storage {

bool initMDKLog()
{
    ovt::playback::setLogHandler([](int level, const char* text) {
        qDebug().noquote() << levelPrefix(level) << QString::fromUtf8(text ? text : "");
    });
    return true;
}

void stopMDKLog()
{
    ovt::playback::setLogHandler({});
    ovt::playback::setLogHandler({});
}

} // namespace storage
