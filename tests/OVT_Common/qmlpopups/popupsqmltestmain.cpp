#include "archiveqmlsetup.h"
#include "ovt_testsupport.h"

#include "plugin/ovtcarotidvantor.h"

#include <QtQuickTest/quicktest.h>

// The archive popups' QML tests: the harness over an archive of the test's own, with the carotid
// plug-in, whose studies and documents the tests make through the fixture.
int main(int argc, char** argv)
{
    ovt::test::isolateUserFolders();
    ovt::test::ArchiveQmlSetup setup({[]() -> OVTPluginInterface* { return new OVTCarotidVantor; }});
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}
