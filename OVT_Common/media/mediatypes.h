#pragma once

#include "ovt_common_global.h"

class QQmlContext;

namespace mediatypes {

// The media QML types of "Nuvrel" 1.0 and meta types; with a context, the preset manager as its
// property "presetManager", owned by it.
OVT_COMMON_EXPORT void registerTypes(QQmlContext* context);

} // namespace mediatypes
