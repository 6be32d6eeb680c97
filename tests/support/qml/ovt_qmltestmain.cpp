#include "qmlharness.h"

#include <QtQuickTest/quicktest.h>

// One Qt Quick Test executable: every tst_*.qml of its folder, in the harness.
int main(int argc, char** argv)
{
    ovt::test::QmlHarnessSetup setup;
    return quick_test_main_with_setup(argc, argv, OVT_QML_TEST_NAME, OVT_QML_TEST_DIR, &setup);
}
