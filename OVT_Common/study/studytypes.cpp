#include "study/studytypes.h"

#include "study/inputcommandprocessor.h"
#include "study/ovtgraphvalues.h"
#include "study/ovtplugininterface.h"
#include "study/studydocument.h"
#include "study/studyentity.h"
#include "study/studyfile.h"
#include "study/timedlist.h"

#include <QList>
#include <QMetaType>
#include <QtQml/qqml.h>

void studytypes::registerTypes()
{
    constexpr const char* module = "Nuvrel";
    qRegisterMetaType<OVTPluginInterface*>("OVTPluginInterface*");
    // QML reaches them by pointer; documents store them by value in QVariants, which a data file names.
    qmlRegisterType<OVTGraphValues>(module, 1, 0, "GraphValues");
    qRegisterMetaType<OVTGraphValues*>("GraphValues*");
    qRegisterMetaType<OVTGraphValues>("OVTGraphValues");
    qmlRegisterType<TimedList>(module, 1, 0, "TimedList");
    qRegisterMetaType<TimedList*>("TimedList*");
    qRegisterMetaType<TimedList>("TimedList");
    qmlRegisterType<StudyEntity>(module, 1, 0, "StudyEntity");
    qRegisterMetaType<StudyEntity*>("StudyEntity*");
    qRegisterMetaType<StudyDocument*>("StudyDocument*");
    qRegisterMetaType<QList<StudyDocument*>>("QList<StudyDocument*>");
    qRegisterMetaType<StudyFile*>("StudyFile*");
    qRegisterMetaType<QList<StudyFile*>>("QList<StudyFile*>");
    qmlRegisterType<InputCommandProcessor>(module, 1, 0, "InputCommandProcessor");
}
