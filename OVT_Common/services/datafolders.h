#pragma once

#include "ovt_common_global.h"

#include <QDateTime>
#include <QDir>
#include <QString>

// The versioned data folder: the application-local data location with the major version digit.
OVT_COMMON_EXPORT QString getDataLocationDirectory();
// The storage folder of one study (named by its row id), created when missing.
OVT_COMMON_EXPORT QDir getStudyDir(int studyId);
// Renames an existing study folder out of the way; false when there is none.
OVT_COMMON_EXPORT bool moveAsideStudyDir(int studyId);

namespace storage {

// The folders of the data folder; initDirectories creates the missing ones (false when one cannot be).
OVT_COMMON_EXPORT bool initDirectories();
OVT_COMMON_EXPORT QDir storageDir();
OVT_COMMON_EXPORT QDir backupDir();
OVT_COMMON_EXPORT QDir faultyDir();
OVT_COMMON_EXPORT QDir dicomDir();
OVT_COMMON_EXPORT QString getCustomizationsDirPath();

// Local time stamp used in the names of backup, faulty and log files.
QString fileTimeStamp(const QDateTime& when = QDateTime::currentDateTime());

} // namespace storage
