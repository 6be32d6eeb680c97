#pragma once

#include "ovt_common_global.h"

class QQmlContext;

namespace dicomservertypes {

// The list types of the DICOM server link.
OVT_COMMON_EXPORT void registerTypes();
// The one DicomManager as property "dicomManager" of `context`, owned by it. It reads its
// configuration row from the archive: the archive must be open.
OVT_COMMON_EXPORT void publishManager(QQmlContext* context);

} // namespace dicomservertypes
