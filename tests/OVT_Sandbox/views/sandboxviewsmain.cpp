#include "ovt_testsupport.h"
#include "viewfixtures.h"

#include <QtQuickTest/quicktest.h>

// The test views' QML tests: the harness with the fixtures of viewfixtures.h, the user's folders in a
// temporary folder of their own (the views record on the desktop).
int main(int argc, char** argv)
{
    ovt::test::isolateUserFolders();
    ovt::test::SandboxViewSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}
