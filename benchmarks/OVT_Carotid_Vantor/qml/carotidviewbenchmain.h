#pragma once

#include "archiveqmlsetup.h"
#include "ovt_testsupport.h"

#include "plugin/ovtcarotidvantor.h"

#include <QGuiApplication>
#include <QtTest>

namespace ovt::test {

// The main of a benchmark of the carotid views: user folders of its own, the archive harness with the
// carotid plug-in published as "CAR", the library's source types; `Bench` is made with the harness and
// run.
template <typename Bench>
int runCarotidViewBenchmark(int argc, char** argv)
{
    isolateUserFolders();
    QGuiApplication app(argc, argv);
    ArchiveQmlSetup setup({[]() -> OVTPluginInterface* { return new OVTCarotidVantor; }});
    setup.applicationAvailable();
    registerSourceTypes();
    Bench bench(&setup);
    return QTest::qExec(&bench, argc, argv);
}

} // namespace ovt::test
