#pragma once

#include "ovt_common_global.h"

namespace dialogtypes {

// The file dialog types of "Nuvrel" 1.0: FileSaveDialog and FolderSelectDialog.
OVT_COMMON_EXPORT void registerTypes();

} // namespace dialogtypes
