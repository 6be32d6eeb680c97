#pragma once

#include "ovt_common_global.h"

#include <functional>

class QQmlContext;

// Entry points through which the program starts and stops the common library.
class OVT_COMMON_EXPORT OVTCommon
{
public:
    // Data folders and the archive, on the GUI thread, after the program's own services exist.
    // An archive that cannot be opened ends the program. `typesReady`, when given, is called once
    // every QML type and the QML module are registered, before the archive opens (its early check
    // may still run then).
    static void init(QQmlContext* context, const std::function<void()>& typesReady = {});
    // Exit backup of the archive, then the log file is closed.
    static void uninit();
};
