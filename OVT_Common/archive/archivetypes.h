#pragma once

#include "ovt_common_global.h"

class QQmlContext;

namespace archivetypes {

// The archive entities as QML types of "Nuvrel" 1.0 and meta types; with a context, the archive
// list models and filters as its properties, owned by it (publishLists).
OVT_COMMON_EXPORT void registerTypes(QQmlContext* context);
// The entities' rules that forms share, as QML types of "Nuvrel" 1.0 (UsernameValidator). They need
// no archive; registerTypes registers them too.
OVT_COMMON_EXPORT void registerRules();
// The archive list models and filters as properties of `context`, owned by it. The lists read their
// columns from the archive: it must be open.
OVT_COMMON_EXPORT void publishLists(QQmlContext* context);

} // namespace archivetypes
