/*
 * Registers the recorder and the video utilities as QML types and Encoder* as a meta type, then,
 * given a context, publishes a preset manager whose presets are already loaded.
 */
#include "media/mediatypes.h"

#include "media/encoder.h"
#include "media/mdkencoder.h"
#include "media/presetmanager.h"
#include "media/videoutilities.h"

#include <QMetaType>
#include <QQmlContext>
#include <QtQml/qqml.h>

void mediatypes::registerTypes(QQmlContext* context)
{
    qmlRegisterType<MdkEncoder>("Nuvrel", 1, 0, "MdkEncoder");
    qmlRegisterType<VideoUtilities>("VideoUtilities", 1, 0, "VideoUtilities");
    qRegisterMetaType<Encoder*>("Encoder*");
    if (!context)
        return;
    auto* presets = new PresetManager(context);
    presets->loadPresets();
    context->setContextProperty(QStringLiteral("presetManager"), presets);
}
