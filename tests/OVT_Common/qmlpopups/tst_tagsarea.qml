import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window
    OVTTestCase {
        name: "TagsArea"
        function test_placeholder() { verify(archiveTest.freshArchive()) }
    }
}
