#include "ovt_common.h"

#include "archive/ovt_storage.h"
#include "media/encoder.h"
#include "media/mdkencoder.h"
#include "media/presetmanager.h"

#include <QDebug>
#include <QMetaType>
#include <QQmlContext>
#include <QThreadPool>
#include <QtQml/qqml.h>

void OVTCommon::init(QQmlContext* context)
{
    qDebug() << "OVTCommon::init()";
    if (!storage::initDirectories())
        qCritical() << "The folders of the data folder could not be created:" << getDataLocationDirectory();
    if (!storage::initDatabase())
        qFatal("The archive could not be opened (wrong archive key, or the new archive could not be created)");

    qRegisterMetaType<Encoder*>("Encoder*");
    qmlRegisterType<MdkEncoder>("Nuvrel", 1, 0, "MdkEncoder");

    if (context) {
        auto* presets = new PresetManager(context);
        presets->loadPresets();
        context->setContextProperty(QStringLiteral("presetManager"), presets);
    }
}

void OVTCommon::uninit()
{
    qDebug() << "OVTCommon::uninit()";
    // Document saves still running on the pool finish before the backup; waiting also ends the pool's
    // threads, whose archive connections must close while the SQL module is still there.
    QThreadPool::globalInstance()->waitForDone();
    storage::backupDatabase();
    storage::closeLog();
}
