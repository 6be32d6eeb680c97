#pragma once

#include "ovt_common_global.h"

#include <QFile>

namespace ovt {

// Opens `file` (by its file name) for reading when it names a regular file, or a link to one. The
// program finds its settings, presets and records by fixed names, and such a name may hold a named
// pipe (opening it waits for a writer), a device (reading may never end) or a folder: those are
// refused with a log line. A missing or unreadable file gives false without one. `mode` is ReadOnly,
// with Text if wanted.
OVT_COMMON_EXPORT bool openRegularFile(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly);

} // namespace ovt
