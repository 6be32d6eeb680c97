#pragma once

#include "ovt_common_global.h"

class QQmlContext;

// Entry points through which the program starts and stops the common library.
class OVT_COMMON_EXPORT OVTCommon
{
public:
    // Data folders and the archive, on the GUI thread, after the program's own services exist.
    // An archive that cannot be opened ends the program.
    static void init(QQmlContext* context);
    // Exit backup of the archive, then the log file is closed.
    static void uninit();
};
