#include "ovt_common.h"

#include "archive/ovt_storage.h"

#include <QDebug>

void OVTCommon::init(QQmlContext* context)
{
    Q_UNUSED(context)
    qDebug() << "OVTCommon::init()";
    if (!storage::initDirectories())
        qCritical() << "The folders of the data folder could not be created:" << getDataLocationDirectory();
    if (!storage::initDatabase())
        qFatal("The archive could not be opened (wrong archive key, or the new archive could not be created)");
}

void OVTCommon::uninit()
{
    qDebug() << "OVTCommon::uninit()";
    storage::backupDatabase();
    storage::closeLog();
}
