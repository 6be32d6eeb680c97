#pragma once

#include "ovt_common_global.h"

#include <QDir>
#include <QString>
#include <QtGlobal>

namespace storage {

// The per-run log file "<time stamp>_log.txt" in the log folder of the data folder, and the process's
// message handler that writes every message there (with its file and line) and to stderr. A fatal
// message ends the process after it is written. The last 200 log files are kept.
OVT_COMMON_EXPORT bool initLog();
OVT_COMMON_EXPORT QString getLogFileName();
OVT_COMMON_EXPORT void myMessageOutput(QtMsgType type, const QMessageLogContext& context,
                                       const QString& message);
OVT_COMMON_EXPORT void closeLog();
OVT_COMMON_EXPORT void thinLogs(const QDir& folder, int keep);

// The playback layer's messages as debug lines with a prefix per level ("MDK_INFO->" and so on);
// stopMDKLog ends them. Defined with the player (player/playbacklogbridge.cpp).
OVT_COMMON_EXPORT bool initMDKLog();
OVT_COMMON_EXPORT void stopMDKLog();

} // namespace storage
