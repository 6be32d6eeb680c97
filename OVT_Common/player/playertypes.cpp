/*
 * Makes the player's C++ types known to Qt and QML; it has to run before QML that imports them is
 * loaded.
 */
#include "player/playertypes.h"

#include "player/grabberdevice.h"
#include "player/grabbermanager.h"
#include "player/imagedataitem.h"
#include "player/mdkplayer.h"
#include "player/playback/videoframe.h"
#include "player/videofilecheck.h"

#include <QMetaType>
#include <QQmlContext>
#include <QtQml/qqml.h>

void playertypes::registerTypes(QQmlContext* context)
{
    // The registered name differs from the C++ type's, so lookups by this string find the pointer
    // type.
    qRegisterMetaType<ovt::playback::VideoFrame*>("mdk::VideoFrame*");
    qmlRegisterType<ImageDataItem>("Nuvrel", 1, 0, "ImageDataItem");
    qmlRegisterType<MdkPlayer>("Nuvrel", 1, 0, "MdkPlayer");
    qmlRegisterType<VideoFileCheck>("Nuvrel", 1, 0, "VideoFileCheck");
    qRegisterMetaType<GrabberDevice*>("GrabberDevice*");
    if (context)
        context->setContextProperty(QStringLiteral("GrabberManager"), GrabberManager::instance());
}
