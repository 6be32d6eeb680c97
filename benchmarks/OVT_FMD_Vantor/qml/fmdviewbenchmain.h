#pragma once

#include "archiveqmlsetup.h"
#include "ovt_testsupport.h"

#include "media/mediatypes.h"
#include "player/playertypes.h"
#include "plugin/ovtfmdvantor.h"
#include "probe/probetypes.h"

#include <QGuiApplication>
#include <QtTest>

namespace ovt::test {

// The main of a benchmark of the FMD views: user folders of its own, the archive harness with the FMD
// plug-in published as "FMD", the library's media, probe and player types; `Bench` is made with the
// harness and run.
template <typename Bench>
int runFmdViewBenchmark(int argc, char** argv)
{
    isolateUserFolders();
    QGuiApplication app(argc, argv);
    ArchiveQmlSetup setup({[]() -> OVTPluginInterface* { return new OVTFMDVantor; }});
    setup.applicationAvailable();
    mediatypes::registerTypes(nullptr);
    probetypes::registerTypes();
    playertypes::registerTypes(nullptr);
    Bench bench(&setup);
    return QTest::qExec(&bench, argc, argv);
}

} // namespace ovt::test
