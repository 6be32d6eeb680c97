#pragma once

#include "ovt_common_global.h"

#include <QString>

class QQmlEngine;

namespace commonqml {

// The import path under which the library's resources hold the QML module "OVTCommon" 1.0.
OVT_COMMON_EXPORT QString importPath();

// Lets `engine` import "OVTCommon" 1.0; the program's engine and the QML tests both go through here.
OVT_COMMON_EXPORT void registerModule(QQmlEngine* engine);

} // namespace commonqml
