#include "documents/reports/carotidreports.h"

#include <mutex>

// Outside any namespace: the registration function of the resource file is global.
static void registerCarotidReports()
{
    Q_INIT_RESOURCE(carotidreports);
}

namespace carotidreports {

void initResources()
{
    static std::once_flag once;
    std::call_once(once, registerCarotidReports);
}

QString resourcePath(const QString& fileName)
{
    initResources();
    return QStringLiteral(":/OVT_Carotid_Vantor/") + fileName;
}

QString styleSheetPath()
{
    return resourcePath(QStringLiteral("report.css"));
}

} // namespace carotidreports
