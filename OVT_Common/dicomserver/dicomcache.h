#pragma once

#include "ovt_common_global.h"

#include <QByteArray>
#include <QString>

// The cache folder of downloaded DICOM instances: a sub-folder per study instance UID holding a file per
// SOP instance UID (".dcm"). Names come from the UIDs only when they are plain UIDs, so nothing the
// server says can name a place outside the folder; a file is there only once it was written whole.
namespace dicomcache {

// 1 to 64 letters, digits, ".", "-" or "_", and neither "." nor "..".
OVT_COMMON_EXPORT bool isPlainUid(const QString& uid);
// The local-file URL (as text) of the instance's file under `folder`; empty when a UID is not plain.
OVT_COMMON_EXPORT QString instanceFileUrl(const QString& folder, const QString& studyInstanceUID,
                                          const QString& sopInstanceUID);
// A DICOM file with its 128-byte preamble and "DICM".
OVT_COMMON_EXPORT bool isDicomFile(const QByteArray& bytes);
// Writes `bytes` beside `path` and renames the file into place only when all of it was written, so a
// reader never sees part of a file. False with the reason in `error` otherwise (nothing is left behind).
OVT_COMMON_EXPORT bool writeWhole(const QString& path, const QByteArray& bytes, QString* error);

} // namespace dicomcache
