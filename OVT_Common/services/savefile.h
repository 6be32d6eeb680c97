#pragma once

#include "ovt_common_global.h"

class QByteArray;
class QSaveFile;
class QString;

namespace ovt {

// Renames `file` into place only when every byte written to it reached the disk: Qt commits a save
// file whose last buffered bytes could not be written (a full disk, a file size limit), and a cut file
// would take the place of a sound one. On failure the earlier file stays, the written one is discarded
// when `file` goes, and file.errorString() tells why.
OVT_COMMON_EXPORT bool commitSaveFile(QSaveFile& file);

// Writes `bytes` as the whole file at `path`: beside it first, renamed into place by commitSaveFile.
// False, with the reason in `error` when given, otherwise; the earlier file stays and nothing is left
// beside it.
OVT_COMMON_EXPORT bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Puts the folder `built`, written beside `target` (in the same parent folder), in `target`'s place
// once everything in it reached the disk: its files and folders are synced, it is renamed into place
// (an earlier `target` is exchanged for it in one step where the file system can, then removed) and
// the parent folder is synced. So `target` holds either the earlier folder or the whole new one, never
// a part. False, with the reason in `error` when given, otherwise; `built` then stays as it is.
OVT_COMMON_EXPORT bool commitFolder(const QString& built, const QString& target, QString* error = nullptr);

} // namespace ovt
