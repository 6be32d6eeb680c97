import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "../../../OVT_Sandbox/qml/testviews"

TestMainWindow {
    id: window

    Component {
        id: viewComponent
        TestProbe {
            panelSource: Qt.resolvedUrl("StandInProbePanel.qml")
        }
    }

    OVTTestCase {
        name: "TestProbe"

        function openView(view) {
            view.open()
            tryCompare(view, "opened", true)
        }

        function closeView(view) {
            view.close()
            tryCompare(view, "visible", false)
        }

        function test_framesOnePanelInitializedOnceWithoutAName() {
            const view = createTemporaryObject(viewComponent, window)
            const panel = view.panel
            verify(panel)
            compare(panel.initializeCalls, [""])
            openView(view)
            compare(view.parent, view.Overlay.overlay)
            compare([view.width, view.height], [1024, 768])
            compare([view.x, view.y], [(window.width - 1024) / 2, (window.height - 768) / 2])
            verify(view.modal)
            compare([panel.width, panel.height], [1024, 768])
            const image = grabImage(window)
            compareColor(image.pixel(5, 5), Qt.tint("white", ovtGS.bgDimColorDark))
            closeView(view)
            openView(view)
            compare(view.panel, panel, "the same panel shows again")
            compare(panel.initializeCalls, [""])
        }

        function test_focusGroupsAreThePanelsWhileShown() {
            const view = createTemporaryObject(viewComponent, window)
            const panel = view.panel
            enableKeyboardNavigation = true
            openView(view)
            compare(focusManager.groups, panel.focusGroups)
            // Pushed with the panel as source: a change of the panel's groups is taken up.
            panel.focusGroups = [findChild(panel, "otherButton")]
            compare(focusManager.groups, panel.focusGroups)
            closeView(view)
            compare(focusManager.groups, [])
            compare(focusManager.groupStack.length, 0)
        }

        function test_hidingStopsTheProbe_data() {
            return [
                { tag: "without navigation", navigation: false, accessibility: false },
                { tag: "with navigation", navigation: true, accessibility: false },
                { tag: "with accessibility", navigation: false, accessibility: true }
            ]
        }

        function test_hidingStopsTheProbe(row) {
            const view = createTemporaryObject(viewComponent, window)
            enableKeyboardNavigation = row.navigation
            enableAccessibility = row.accessibility
            openView(view)
            compare(view.panel.stopCalls, 0)
            keyClick(Qt.Key_Escape)
            tryCompare(view, "visible", false)
            compare(view.panel.stopCalls, 1)
            compare(focusManager.groupStack.length, 0)
        }

        function test_navigationTurnedOnWhileShownPopsNothing() {
            const view = createTemporaryObject(viewComponent, window)
            openView(view)
            enableKeyboardNavigation = true
            closeView(view)
            compare(focusManager.groupStack.length, 0)
            compare(view.panel.stopCalls, 1)
        }

        // The panel's probe manager connected to the probe simulator.
        function test_closingFreezesAScanningProbeAndKeepsTheConnection() {
            verify(viewFixtures.startProbeSimulator())
            const view = createTemporaryObject(viewComponent, window)
            const manager = view.panel.probeManager
            openView(view)
            manager.connectProbe("127.0.0.1", viewFixtures.simulatorPort)
            // The first image marks the probe scanning.
            tryVerify(function() { return manager.isScanOn }, 10000)
            keyClick(Qt.Key_Escape)
            tryCompare(view, "visible", false)
            tryVerify(function() { return !manager.isScanOn }, 10000)
            tryVerify(function() { return viewFixtures.simulatorSaid("frozen") === 1 }, 10000)
            compare(findChild(view.panel, "scanButton").text, "Scan")
            // Closing while frozen changes nothing.
            openView(view)
            closeView(view)
            compare(view.panel.stopCalls, 2)
            // The connection is kept: the same panel scans again.
            openView(view)
            mouseClick(findChild(view.panel, "scanButton"))
            tryVerify(function() { return manager.isScanOn }, 10000)
            compare(viewFixtures.simulatorSaid("frozen"), 1)
            closeView(view)
            tryVerify(function() { return viewFixtures.simulatorSaid("frozen") === 2 }, 10000)
            viewFixtures.stopProbeSimulator()
        }
    }
}
