#pragma once

#include "ovt_common_global.h"

namespace graphtypes {

// The graph QML types of "Nuvrel" 1.0: the graph item as "GraphItem", the edit history and area
// columns that the shared graph components build on, and the curve plot "QwtGraphItem".
OVT_COMMON_EXPORT void registerTypes();

} // namespace graphtypes
