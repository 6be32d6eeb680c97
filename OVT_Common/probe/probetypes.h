#pragma once

#include "ovt_common_global.h"

namespace probetypes {

// The probe's QML types of "Nuvrel" 1.0: the live frame processor, the depth ruler, the probe manager
// the live probe panel's root item and the probe Wi-Fi manager ("WifiManager").
OVT_COMMON_EXPORT void registerTypes();

} // namespace probetypes
