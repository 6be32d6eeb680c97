#include "archiveqmlsetup.h"
#include "ovt_testsupport.h"

#include <QtQuickTest/quicktest.h>

// The QML tests of views over the archive: every tst_*.qml of the folder, in the harness over an
// archive of the test's own, with the user's folders in a temporary folder of the test's own.
int main(int argc, char** argv)
{
    ovt::test::isolateUserFolders();
    ovt::test::ArchiveQmlSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}
