#pragma once

#include "ovt_common_global.h"

class QQmlContext;

namespace archivetypes {

// The archive entities as QML types of "Nuvrel" 1.0 and meta types; with a context, the archive
// list models and filters as its properties, owned by it.
OVT_COMMON_EXPORT void registerTypes(QQmlContext* context);

} // namespace archivetypes
