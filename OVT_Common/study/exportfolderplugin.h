#pragma once

#include "ovt_common_global.h"

#include <QString>
#include <QUrl>

namespace studyrecords {

// The UUID of the plug-in a study export folder's record ("study") names; empty when the folder holds
// no readable record of a study. Reads the record only up to that value, so that a record of a later
// class version still names its plug-in; a record that is no regular file (a pipe, a link) is not read.
OVT_COMMON_EXPORT QString exportFolderPluginUuid(const QUrl& folder);

} // namespace studyrecords
