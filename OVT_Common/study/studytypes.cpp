#include "study/studytypes.h"

#include "study/inputcommandprocessor.h"
#include "series/ovtgraphvalues.h"
#include "plugin/ovtplugininterface.h"
#include "study/studydocument.h"
#include "study/studyentity.h"
#include "study/studyfile.h"
#include "series/timedlist.h"

#include <QList>
#include <QMetaType>
#include <QtQml/qqml.h>

void studytypes::registerTypes()
{
    constexpr const char* module = "Nuvrel";
    qRegisterMetaType<OVTPluginInterface*>("OVTPluginInterface*");
    // QML works on these by pointer; documents store them by value, and a stored QVariant names its type.
    qmlRegisterType<OVTGraphValues>(module, 1, 0, "GraphValues");
    qRegisterMetaType<OVTGraphValues*>("GraphValues*");
    qRegisterMetaType<OVTGraphValues>();
    // The name views and callers use; a stored QVariant keeps naming the class.
    qRegisterMetaType<OVTGraphValues>("GraphValues");
    qmlRegisterType<TimedList>(module, 1, 0, "TimedList");
    qRegisterMetaType<TimedList*>("TimedList*");
    qRegisterMetaType<TimedList>();
    qmlRegisterType<StudyEntity>(module, 1, 0, "StudyEntity");
    qRegisterMetaType<StudyEntity*>("StudyEntity*");
    qRegisterMetaType<StudyDocument*>("StudyDocument*");
    qRegisterMetaType<QList<StudyDocument*>>("QList<StudyDocument*>");
    qRegisterMetaType<StudyFile*>("StudyFile*");
    qRegisterMetaType<QList<StudyFile*>>("QList<StudyFile*>");
    qmlRegisterType<InputCommandProcessor>(module, 1, 0, "InputCommandProcessor");
}
