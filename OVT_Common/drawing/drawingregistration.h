#pragma once

#include "ovt_common_global.h"

namespace drawing {

// The drawing items' QML types of "ROIs" 1.0 and the meta types their values travel as.
OVT_COMMON_EXPORT void registerTypes();

} // namespace drawing
