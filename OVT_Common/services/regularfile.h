#pragma once

#include "ovt_common_global.h"

#include <QByteArray>
#include <QFile>

namespace ovt {

// The most the program reads of each kind of file, far above what a real one holds: a larger file is
// no file of this program's, and reading it would take the memory and time of its size.
namespace sizelimit {
constexpr qint64 mebibyte = qint64(1) << 20;
// config.json, the last used presets, property lists, the exchange command file, TLS material: a few KB.
constexpr qint64 text = 4 * mebibyte;
// Settings map files (general.cfg, advanced.cfg, the plug-ins' settings files, presets): a few KB.
constexpr qint64 settingsMap = 16 * mebibyte;
// The study record and the media file records of an export folder: a few KB.
constexpr qint64 record = 64 * mebibyte;
// Document records and data files: per-frame series and per-frame contours and envelopes (up to some
// 2,000 points a frame). A default FMD test (10 min at 25 frames per second) holds some 350 MB, the
// longest one with the widest regions (30 min at 30 frames per second) some 2.2 GB.
constexpr qint64 documentRecord = 4096 * mebibyte;
} // namespace sizelimit

// Opens `file` (by its file name) for reading when it names a regular file, or a link to one. The
// program finds its settings, presets and records by fixed names, and such a name may hold a named
// pipe (opening it waits for a writer), a device (reading may never end) or a folder: those are
// refused with a log line. A missing or unreadable file gives false without one. `mode` is ReadOnly,
// with Text if wanted.
OVT_COMMON_EXPORT bool openRegularFile(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly);

// The same, and a file larger than `sizeLimit` bytes is refused too, left closed, with the log line
// "Too large, left unread: <path> (<size> bytes, the limit is <limit> bytes)".
OVT_COMMON_EXPORT bool openRegularFile(QFile& file, qint64 sizeLimit,
                                       QIODevice::OpenMode mode = QIODevice::ReadOnly);

// Opens `file` as above and reads it whole into `content`; false (and `content` empty) when it cannot
// be opened or holds more than `sizeLimit` bytes, and when it grew while it was read.
OVT_COMMON_EXPORT bool readWholeFile(QFile& file, qint64 sizeLimit, QByteArray& content,
                                     QIODevice::OpenMode mode = QIODevice::ReadOnly);

// Whether a file of `size` bytes at `path` is within `sizeLimit`; logs the line above when it is not.
OVT_COMMON_EXPORT bool withinSizeLimit(const QString& path, qint64 size, qint64 sizeLimit);

} // namespace ovt
