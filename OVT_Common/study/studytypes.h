#pragma once

#include "ovt_common_global.h"

namespace studytypes {

// The study model's QML types of "Nuvrel" 1.0 and the meta types its objects travel as.
OVT_COMMON_EXPORT void registerTypes();

} // namespace studytypes
