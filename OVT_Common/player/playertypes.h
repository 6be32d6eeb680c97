#pragma once

#include "ovt_common_global.h"

class QQmlContext;

namespace playertypes {

// The player's meta types ("mdk::VideoFrame*", "GrabberDevice*") and QML types of "Nuvrel" 1.0
// (MdkPlayer, ImageDataItem); with a context, the process-wide grabber manager as its property
// "GrabberManager".
OVT_COMMON_EXPORT void registerTypes(QQmlContext* context);

} // namespace playertypes
