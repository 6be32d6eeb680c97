#include "carotidviewsetup.h"
#include "ovt_testsupport.h"

#include <QtQuickTest/quicktest.h>

// The carotid views' QML tests, the user's folders in a temporary folder of their own.
int main(int argc, char** argv)
{
    ovt::test::isolateUserFolders();
    ovt::test::CarotidViewSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}
