#include "ovt_testsupport.h"
#include "shellqmlsetup.h"

#include <QtQuickTest/quicktest.h>

// The QML tests of the program's window: every tst_*.qml of the folder, in the harness, with the user's
// folders in a temporary folder of the test's own.
int main(int argc, char** argv)
{
    ovt::test::isolateUserFolders();
    ovt::test::ShellQmlSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}
