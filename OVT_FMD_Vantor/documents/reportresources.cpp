#include "documents/reportresources.h"

#include <QtGlobal>

// Outside any namespace: the resource's initialiser is a global function.
static void registerFmdReportResources()
{
    Q_INIT_RESOURCE(fmdreport);
}

namespace ovt::fmd {

void initReportResources()
{
    static const bool registered = [] {
        registerFmdReportResources();
        return true;
    }();
    Q_UNUSED(registered);
}

} // namespace ovt::fmd
