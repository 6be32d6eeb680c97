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

} // namespace ovt
