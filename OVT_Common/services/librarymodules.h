#pragma once

#include "ovt_common_global.h"

#include <QString>

// Parts of the library whose toolkits most runs never need live in modules beside it ("libOVT_*.so"),
// loaded on first use: loaded with the library, those toolkits and everything they pull in would cost
// every start their loading, linking and memory.
namespace ovt {

// The file of the module `fileName` beside the common library.
OVT_COMMON_EXPORT QString moduleBesideLibrary(const QString& fileName);

// The function `name` of the module at `path`, which stays loaded for the rest of the process (a
// function once found is not looked up again); null, with a log line naming the module, when the
// module cannot be loaded or lacks it.
OVT_COMMON_EXPORT void* moduleFunction(const QString& path, const char* name);

} // namespace ovt
