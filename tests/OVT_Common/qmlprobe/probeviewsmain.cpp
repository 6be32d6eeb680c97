#include "ovt_testsupport.h"
#include "probeviewsfixtures.h"

#include <QtQuickTest/quicktest.h>

// The probe player's and the live probe panel's QML tests: the harness with the test views' fixtures
// and those of probeviewsfixtures.h, the user's folders in a temporary folder of their own.
int main(int argc, char** argv)
{
    ovt::test::isolateUserFolders();
    ovt::test::ProbeViewSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}
