#include "report/studyreportresources.h"

#include <QtGlobal>

#include <mutex>

// Outside any namespace: the registration function of the resource file is global.
static void registerStudyReportSet()
{
    Q_INIT_RESOURCE(carotidstudyreport);
}

namespace studyreportresources {

void initResources()
{
    static std::once_flag once;
    std::call_once(once, registerStudyReportSet);
}

} // namespace studyreportresources
