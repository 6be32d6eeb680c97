#include "ovt_common.h"

#include "archive/archivetypes.h"
#include "archive/ovt_storage.h"
#include "graphs/graphtypes.h"
#include "media/mediatypes.h"
#include "player/playertypes.h"
#include "qml/commonqml.h"
#include "study/studytypes.h"

#include <QDebug>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QQmlContext>
#include <QRect>
#include <QThreadPool>

#include <opencv2/core.hpp>

namespace {

// Value types of the libraries and Qt containers that frames and geometry travel as.
void registerValueTypes()
{
    qRegisterMetaType<cv::Mat>("cv::Mat");
    qRegisterMetaType<QList<QRect>>("QList<QRect>");
    qRegisterMetaType<QList<QList<QPointF>>>("QList<QList<QPointF>>");
    qRegisterMetaType<QList<qreal>>("QList<qreal>");
}

} // namespace

void OVTCommon::init(QQmlContext* context)
{
    qDebug() << "OVTCommon::init()";
    if (!storage::initDirectories())
        qCritical() << "The folders of the data folder could not be created:" << getDataLocationDirectory();
    if (!storage::initDatabase())
        qFatal("The archive could not be opened (wrong archive key, or the new archive could not be created)");

    // Each concern registers its own QML types, meta types and context properties.
    registerValueTypes();
    archivetypes::registerTypes(context);
    studytypes::registerTypes();
    graphtypes::registerTypes();
    mediatypes::registerTypes(context);
    playertypes::registerTypes(context);
    if (context)
        commonqml::registerModule(context->engine());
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
