import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The names of the live probe panel the page reaches: its probe manager and its root.
    property QtObject probeManager: null
    property QtObject probeContainer: null

    Component {
        id: managerComponent
        FakeProbeManager {
            probeName: "CLARIUS"
            depthValues: ["10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110"]
            depthSetting: 40
            realDepth: 40
            baseline: 50
        }
    }

    Component {
        id: containerComponent
        FakeProbeContainer {}
    }

    Component {
        id: pageComponent
        ClariusControlsPage {
            x: 20
            y: 10
            height: 700
        }
    }

    OVTTestCase {
        name: "ClariusControlsPage"

        property var page: null

        function init() {
            prepare()
            probeManager = createTemporaryObject(managerComponent, window)
            probeContainer = createTemporaryObject(containerComponent, window)
        }

        function makePage() {
            page = createTemporaryObject(pageComponent, window)
            verify(page)
            // The rows are placed at the next frame: clicks wait for them.
            tryVerify(function() { return part("dynamicIncButton").height === 40 && part("spinComboDepth").y > 0 })
            return page
        }

        function initializedPage() {
            makePage()
            page.initControls()
            probeManager.calls = []
            probeManager.reads = []
            return page
        }

        function part(name) {
            return findChild(page, name)
        }

        function depthRow() {
            return part("spinComboDepth")
        }

        // What the panel writes at each depth report: the probe's real depth with three decimals.
        function reportDepth(depth) {
            probeManager.realDepth = depth
            page.depthValue = depth.toFixed(3)
        }

        function stepButtons() {
            return ["gainDecButton", "gainIncButton", "dynamicDecButton", "dynamicIncButton"].map(part)
        }

        function test_layout() {
            makePage()
            compare(page.width, 200)
            compare(page.spacing, 30)
            compare(part("modeBlock").height, 85)
            compare(part("baselineBlock").height, 60)
            compare(part("gainBlock").height, 85)
            compare(depthRow().height, 85)
            compare(part("dynamicBlock").height, 85)
            for (const name of ["modeBlock", "baselineBlock", "gainBlock", "dynamicBlock"])
                compareColor(part(name).color, "#11EEEEEE", name)
            compareColor(depthRow().color, "#11EEEEEE")
            compare(part("baselineSlider").height, 30)
            compare(part("baselineSlider").handle.width, 25)
            for (const button of stepButtons()) {
                compare([button.width, button.height], [60, 40], button.objectName)
                compare(button.font.pixelSize, 20)
                verify(button.font.bold)
            }
            compare(part("gainDecButton").mapToItem(part("gainBlock"), 0, 0), Qt.point(30, 85 - 10 - 40))
            compare(part("gainIncButton").mapToItem(part("gainBlock"), 60, 0).x, 200 - 30)
            compare(part("buttonBmode").text, "B mode")
            compare(part("buttonBPWDmode").text, "B+PWD")
            verify(part("buttonBmode").width <= 85)
            compare(depthRow().title, "Depth (mm)")
        }

        // Before the probe is loaded: the slider, the step buttons and the depth row wait for it.
        function test_disabledUntilFilled() {
            makePage()
            verify(!page.initialized)
            verify(!part("baselineSlider").enabled)
            verify(!depthRow().enabled)
            for (const button of stepButtons())
                verify(!button.enabled, button.objectName)
            compare(part("baselineText").text, "")
        }

        function test_initControlsFillsOnce() {
            makePage()
            page.initControls()
            verify(page.initialized)
            const slider = part("baselineSlider")
            compare([slider.from, slider.to, slider.stepSize, slider.value], [0, 100, 5, 50])
            compare(part("baselineText").text, "PW Baseline: 50")
            verify(slider.enabled)
            verify(part("buttonBmode").checked)
            verify(!part("buttonBPWDmode").checked)
            for (const button of stepButtons())
                verify(button.enabled, button.objectName)
            verify(depthRow().enabled)
            compare(depthRow().model, probeManager.depthValues)
            compare(depthRow().currentIndex, 3)
            compare(depthRow().combo.displayText, "40")
            compare(probeManager.calls, [], "filling sends nothing")

            probeManager.reads = []
            probeManager.baseline = 70
            page.initControls()
            compare(probeManager.reads, [], "a second call reads nothing")
            compare(part("baselineText").text, "PW Baseline: 50")

            page.disableControls()
            verify(!page.initialized)
            page.initControls()
            compare(part("baselineText").text, "PW Baseline: 70", "filled again after disableControls()")
            compare(slider.value, 70)
            compare(probeManager.calls, [])
        }

        function test_disableControls() {
            initializedPage()
            page.disableControls()
            verify(!page.initialized)
            for (const name of ["baselineSlider", "buttonBmode", "buttonBPWDmode", "gainDecButton", "gainIncButton",
                                "spinComboDepth", "dynamicDecButton", "dynamicIncButton"])
                verify(!part(name).enabled, name)
            page.recording = true
            page.recording = false
            verify(!part("buttonBmode").enabled, "the recording binding went with the controls")
        }

        // Without a probe every read answers 0, false or an empty list.
        function test_withoutAProbe() {
            probeManager.baseline = 0
            probeManager.depthValues = []
            probeManager.depthSetting = 0
            initializedPage()
            compare(part("baselineText").text, "PW Baseline: 0")
            compare(depthRow().combo.count, 0)
            compare(depthRow().currentIndex, -1)
        }

        function test_modeSentOnlyOnAChange_data() {
            return [
                { tag: "B mode in B mode", pw: false, button: "buttonBmode", calls: [] },
                { tag: "B+PWD in B mode", pw: false, button: "buttonBPWDmode", calls: ["setBPWDMode"] },
                { tag: "B mode in Doppler", pw: true, button: "buttonBmode", calls: ["setBMode"] },
                { tag: "B+PWD in Doppler", pw: true, button: "buttonBPWDmode", calls: [] }
            ]
        }

        // The marks follow the probe, which has not changed its mode when the request is sent.
        function test_modeSentOnlyOnAChange(row) {
            probeManager.pwMode = row.pw
            initializedPage()
            mouseClick(part(row.button))
            compare(probeManager.calls, row.calls)
            compare(part("buttonBmode").checked, !row.pw)
            compare(part("buttonBPWDmode").checked, row.pw)
        }

        function test_marksFollowTheProbesMode() {
            initializedPage()
            probeManager.pwMode = true
            page.isPWMode = true
            verify(part("buttonBPWDmode").checked)
            verify(!part("buttonBmode").checked)
            probeManager.pwMode = false
            page.isPWMode = false
            verify(!part("buttonBPWDmode").checked)
            verify(part("buttonBmode").checked)
            compare(probeManager.calls, [])
        }

        function test_modeButtonsWaitForTheRecording() {
            initializedPage()
            page.recording = true
            verify(!part("buttonBmode").enabled)
            verify(!part("buttonBPWDmode").enabled)
            verify(part("baselineSlider").enabled)
            verify(part("gainIncButton").enabled)
            verify(depthRow().enabled)
            page.recording = false
            verify(part("buttonBmode").enabled)
            verify(part("buttonBPWDmode").enabled)
        }

        function test_baseline_data() {
            return [
                { tag: "taken", key: Qt.Key_Right, refused: false, holds: 50, sent: ["setBaseline 55"], slider: 55, label: "PW Baseline: 55" },
                { tag: "down", key: Qt.Key_Left, refused: false, holds: 50, sent: ["setBaseline 45"], slider: 45, label: "PW Baseline: 45" },
                { tag: "refused", key: Qt.Key_Right, refused: true, holds: 50, sent: ["setBaseline 55"], slider: 55, label: "PW Baseline: 50" },
                { tag: "what the probe holds", key: Qt.Key_Right, refused: false, holds: 55, sent: [], slider: 55, label: "PW Baseline: 50" }
            ]
        }

        // A move sends a value the probe does not hold yet; the label shows what the probe holds.
        function test_baseline(row) {
            initializedPage()
            if (row.refused)
                probeManager.refused = ["setBaseline"]
            probeManager.baseline = row.holds
            enableKeyboardNavigation = true
            focusManager.groups = [part("baselineSlider")]
            keyboardActive = true
            verify(part("baselineSlider").activeFocus)
            keyClick(row.key)
            compare(probeManager.calls, row.sent)
            compare(part("baselineSlider").value, row.slider)
            compare(part("baselineText").text, row.label)
        }

        function test_baselineByMouse() {
            initializedPage()
            const slider = part("baselineSlider")
            mouseClick(slider, slider.width - 8, slider.height / 2)
            compare(probeManager.calls.length, 1)
            const sent = Number(probeManager.calls[0].split(" ")[1])
            verify(sent > 90, "near the end of the track: " + sent)
            compare(part("baselineText").text, "PW Baseline: " + sent)
        }

        function test_stepButtons_data() {
            return [
                { tag: "gain down", button: "gainDecButton", call: "setGainValue -1" },
                { tag: "gain up", button: "gainIncButton", call: "setGainValue 0" },
                { tag: "dynamic down", button: "dynamicDecButton", call: "setDynamicValue -1" },
                { tag: "dynamic up", button: "dynamicIncButton", call: "setDynamicValue 0" }
            ]
        }

        // One step request per click; the page reads nothing back.
        function test_stepButtons(row) {
            initializedPage()
            mouseClick(part(row.button))
            mouseClick(part(row.button))
            compare(probeManager.calls, [row.call, row.call])
            compare(probeManager.reads, [])
        }

        function test_stepButtonKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Enter", key: Qt.Key_Enter },
                { tag: "Return", key: Qt.Key_Return }
            ]
        }

        function test_stepButtonKeys(row) {
            initializedPage()
            enableKeyboardNavigation = true
            focusManager.groups = page.focusGroups
            keyboardActive = true
            focusManager.focusGroupItem(part("dynamicIncButton"))
            keyClick(row.key)
            compare(probeManager.calls, ["setDynamicValue 0"])
            focusManager.focusGroupItem(findChild(depthRow(), "plusButton"))
            keyClick(row.key)
            compare(probeManager.calls, ["setDynamicValue 0", "setDepthValue 50"])
        }

        function test_depthChoice_data() {
            return [
                { tag: "plus", button: "plusButton", index: 4, sent: "setDepthValue 50" },
                { tag: "minus", button: "minusButton", index: 2, sent: "setDepthValue 30" }
            ]
        }

        // A step of the depth row is a choice: the depth goes to the probe and the ruler is redrawn.
        function test_depthChoice(row) {
            initializedPage()
            mouseClick(findChild(depthRow(), row.button))
            compare(depthRow().currentIndex, row.index)
            compare(probeManager.calls, [row.sent])
            compare(probeContainer.depthScaleUpdates, 1)
        }

        function test_depthPickedInTheList() {
            initializedPage()
            const combo = depthRow().combo
            mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            const list = combo.popup.contentItem
            tryVerify(function() { return list.itemAtIndex(0) !== null && list.itemAtIndex(0).height > 0 })
            mouseClick(list.itemAtIndex(0))
            tryCompare(combo.popup, "visible", false)
            compare(probeManager.calls, ["setDepthValue 10"])
            compare(probeContainer.depthScaleUpdates, 1)
        }

        function test_depthReportSelectsTheNearest_data() {
            return [
                { tag: "43.2 mm", depth: 43.2, index: 3 },
                { tag: "45.0 mm, a tie", depth: 45.0, index: 3 },
                { tag: "45.01 mm", depth: 45.01, index: 4 },
                { tag: "39.97 mm", depth: 39.97, index: 3 },
                { tag: "below the list", depth: 2, index: 0 },
                { tag: "above the list", depth: 180, index: 10 },
                { tag: "on an entry", depth: 110, index: 10 }
            ]
        }

        // The title follows each report; the list then shows the entry nearest the probe's real depth,
        // the earlier one on a tie, and nothing goes to the probe.
        function test_depthReportSelectsTheNearest(row) {
            initializedPage()
            depthRow().currentIndex = 0
            reportDepth(row.depth)
            compare(depthRow().title, "Depth (mm): " + row.depth.toFixed(3))
            compare(depthRow().currentIndex, row.index)
            compare(probeManager.calls, [])
            compare(probeContainer.depthScaleUpdates, 0)
        }

        // The integer depth of 39.97 mm is in no entry: nothing is selected until the next report.
        function test_depthNotInTheList() {
            probeManager.depthSetting = 39
            probeManager.realDepth = 39.97
            initializedPage()
            compare(depthRow().currentIndex, -1)
            compare(depthRow().combo.displayText, "")
            reportDepth(39.97)
            compare(depthRow().currentIndex, 3)
            compare(probeManager.calls, [])
        }

        function test_depthReportWithAnEmptyList() {
            probeManager.depthValues = []
            initializedPage()
            reportDepth(40)
            compare(depthRow().currentIndex, -1)
        }

        // A refused depth leaves the chosen entry shown until the probe reports its depth again.
        function test_refusedDepthKeepsTheChoiceUntilTheNextReport() {
            initializedPage()
            reportDepth(40)
            probeManager.refused = ["setDepthValue"]
            mouseClick(findChild(depthRow(), "plusButton"))
            compare(probeManager.calls, ["setDepthValue 50"])
            compare(depthRow().currentIndex, 4)
            reportDepth(40.01)
            compare(depthRow().currentIndex, 3)
        }

        function test_tabOrder_data() {
            return [
                { tag: "navigation", nav: true, acc: false },
                { tag: "accessibility", nav: false, acc: true }
            ]
        }

        // B mode, B+PWD, the baseline slider, gain - and +, the depth row's three stops, dynamic - and +.
        function test_tabOrder(row) {
            initializedPage()
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            const depth = depthRow()
            const order = [part("buttonBmode"), part("buttonBPWDmode"), part("baselineSlider"), part("gainDecButton"),
                           part("gainIncButton"), findChild(depth, "minusButton"), findChild(depth, "plusButton"),
                           depth.combo, part("dynamicDecButton"), part("dynamicIncButton")]
            compare(page.focusGroups, order)
            focusManager.groups = page.focusGroups
            keyboardActive = true
            for (let i = 0; i < order.length; ++i) {
                verify(order[i].activeFocus, "stop " + i + ": " + order[i].objectName)
                keyClick(Qt.Key_Tab)
            }
            verify(order[0].activeFocus, "round again")
            keyClick(Qt.Key_Backtab)
            verify(order[order.length - 1].activeFocus)
            compare(probeManager.calls, [])
        }

        // While recording the mode buttons are skipped.
        function test_tabSkipsTheModeButtonsWhileRecording() {
            initializedPage()
            page.recording = true
            enableKeyboardNavigation = true
            focusManager.groups = page.focusGroups
            keyboardActive = true
            verify(part("baselineSlider").activeFocus)
        }

        function test_outlines_data() {
            return [
                { tag: "navigation", nav: true, acc: false, shown: true },
                { tag: "accessibility", nav: true, acc: true, shown: false }
            ]
        }

        // Each focused control shows its own outline, only under navigation without accessibility.
        function test_outlines(row) {
            initializedPage()
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = page.focusGroups
            keyboardActive = true
            for (const group of page.focusGroups) {
                verify(group.activeFocus, group.objectName)
                compare(findChild(group, "focusOutline").visible, row.shown, group.objectName)
                keyClick(Qt.Key_Tab)
                compare(findChild(group, "focusOutline").visible, false, group.objectName + " left")
            }
        }
    }
}
