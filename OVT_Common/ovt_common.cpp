#include "ovt_common.h"

#include "archive/archivetypes.h"
#include "archive/ovt_storage.h"
#include "dialogs/dialogtypes.h"
#include "graphs/graphtypes.h"
#include "dicomserver/dicomservertypes.h"
#include "drawing/drawingregistration.h"
#include "media/mediatypes.h"
#include "probe/probetypes.h"
#include "player/playertypes.h"
#include "qml/commonqml.h"
#include "solver/solvertypes.h"
#include "study/studytypes.h"

#include <QDateTime>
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

void OVTCommon::init(QQmlContext* context, const std::function<void()>& typesReady)
{
    qDebug() << "OVTCommon::init()";
    if (!storage::initDirectories())
        qCritical() << "The folders of the data folder could not be created:" << getDataLocationDirectory();
    // Each concern registers its own QML types, meta types and context properties. All types, and
    // the objects that need nothing of the archive, come first: they are made while the archive's
    // early check may still run.
    registerValueTypes();
    archivetypes::registerTypes(nullptr);
    studytypes::registerTypes();
    graphtypes::registerTypes();
    // Before the presets are read: they hold regions (RectExt), which do not read back unregistered.
    drawing::registerTypes();
    mediatypes::registerTypes(context);
    solvertypes::registerTypes(context);
    probetypes::registerTypes();
    playertypes::registerTypes(context);
    dialogtypes::registerTypes();
    dicomservertypes::registerTypes();
    if (context)
        commonqml::registerModule(context->engine());
    if (typesReady)
        typesReady();

    if (!storage::initDatabase())
        qFatal("The archive could not be opened; the line before says why");
    // The lists read their columns, the DICOM servers their configuration row.
    if (context) {
        archivetypes::publishLists(context);
        dicomservertypes::publishManager(context);
    }
}

void OVTCommon::uninit()
{
    qDebug() << "OVTCommon::uninit()";
    // Document saves still running on the pool finish before the backup, which ends every worker
    // thread's archive connection and then the GUI thread's: the pool's threads themselves may end
    // later, during the exit, and touch no connection then.
    QThreadPool::globalInstance()->waitForDone();
    storage::backupDatabase(QDateTime::currentDateTime());
    storage::closeLog();
}
