import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The names of the live probe panel the page reaches.
    property QtObject probeManager: null
    property QtObject probeContainer: null
    property bool isTelemed: false

    Component {
        id: managerComponent
        FakeProbeManager {
            probeName: "TELEMED"
        }
    }

    Component {
        id: containerComponent
        FakeProbeContainer {}
    }

    Component {
        id: pageComponent
        ProbeControlsPage2 {
            x: 20
            y: 10
            height: 740
        }
    }

    OVTTestCase {
        name: "ProbeControlsPage2"

        property var page: null

        function init() {
            prepare()
            isTelemed = true
            probeManager = createTemporaryObject(managerComponent, window)
            probeContainer = createTemporaryObject(containerComponent, window)
        }

        function makePage() {
            page = createTemporaryObject(pageComponent, window)
            verify(page)
            tryVerify(function() { return part("spinComboResolutions").y > 0 && part("comboFocusPoints").height === 40 })
            return page
        }

        function initializedPage() {
            makePage()
            page.initControls()
            probeManager.calls = []
            probeManager.reads = []
            probeContainer.focusPointUpdates = 0
            return page
        }

        function part(name) {
            return findChild(page, name)
        }

        function step(rowName, buttonName) {
            mouseClick(findChild(part(rowName), buttonName))
        }

        // A pick in the open list of a drop-down list, with the mouse.
        function pick(combo, index) {
            mouseClick(combo)
            tryCompare(combo.popup, "opened", true)
            const list = combo.popup.contentItem
            tryVerify(function() { return list.itemAtIndex(index) !== null && list.itemAtIndex(index).height > 0 })
            mouseClick(list.itemAtIndex(index))
            tryCompare(combo.popup, "visible", false)
        }

        function rows() {
            return ["spinComboFocus", "spinComboLinesDensity", "spinComboViewArea", "spinComboAngle", "spinComboResolutions"]
        }

        function test_layout() {
            makePage()
            compare(page.width, 200)
            compare(part("focusBlock").height, 150)
            compare(part("comboFocusPoints").width, 80)
            compare(part("comboFocusPoints").mapToItem(part("focusBlock"), 0, 0).y, 5)
            compare(part("spinComboFocus").mapToItem(part("focusBlock"), 0, 85).y, 150)
            compare(part("spinComboFocus").title, "Focus (mm)")
            compare(part("spinComboLinesDensity").title, "Lines Density")
            compare(part("spinComboViewArea").title, "View Area")
            compare(part("spinComboAngle").title, "Angle (°)")
            compare(part("spinComboResolutions").comboPopupWidth, 100)
            for (const name of rows())
                verify(!part(name).comboInitialized, name)
            verify(!part("comboFocusPoints").comboInitialized)
        }

        function test_telemedRows_data() {
            return [
                { tag: "Telemed", telemed: true, title: "B Image Resolution:" },
                { tag: "other kind", telemed: false, title: "Image Resolution:" }
            ]
        }

        function test_telemedRows(row) {
            isTelemed = row.telemed
            initializedPage()
            compare(part("spinComboLinesDensity").visible, row.telemed)
            compare(part("spinComboViewArea").visible, row.telemed)
            compare(part("spinComboResolutions").title, row.title)
        }

        function test_initControls() {
            makePage()
            page.initControls()
            verify(page.initialized)
            compare(part("spinComboFocus").model, ["10", "20", "30"])
            compare(part("spinComboFocus").currentIndex, 1)
            compare(part("comboFocusPoints").model, [1, 2, 3])
            compare(part("comboFocusPoints").currentIndex, 0)
            verify(part("comboFocusPoints").enabled)
            compare(part("spinComboLinesDensity").currentIndex, 1)
            compare(part("spinComboViewArea").model, ["50%", "75%", "100%"])
            compare(part("spinComboViewArea").currentIndex, 2)
            compare(part("spinComboAngle").model, [-10, -5, 0, 5, 10])
            compare(part("spinComboAngle").currentIndex, 2)
            compare(part("spinComboResolutions").model, ["Normal", "High"])
            compare(part("spinComboResolutions").currentIndex, 0)
            compare(probeManager.calls, [], "the first filling sends nothing")
            for (const name of rows())
                verify(part(name).comboInitialized, name)
            verify(part("comboFocusPoints").comboInitialized)

            probeManager.reads = []
            page.initControls()
            compare(probeManager.reads, [], "a second call reads nothing")
            compare(probeManager.calls, [])
        }

        // Before its list was first filled a change sends nothing.
        function test_changesBeforeTheFirstFillingSendNothing() {
            makePage()
            const angle = part("spinComboAngle")
            angle.model = [0, 5]
            angle.currentIndex = 1
            const focus = part("spinComboFocus")
            focus.model = ["10", "20"]
            mouseClick(findChild(focus, "plusButton"))
            compare(focus.currentIndex, 1)
            compare(probeManager.calls, [])
            compare(probeContainer.focusPointUpdates, 0)
        }

        // The flags stay set: a later filling sends each list's selection, the probe's value, and only it.
        function test_refillingSendsTheSelections() {
            initializedPage()
            probeManager.viewArea = 75
            probeManager.imageResolutionIdx = 1
            page.initialized = false
            page.initControls()
            compare(probeManager.calls, ["setFocusPointIndex 1", "setNumActiveFocusPoints 1", "setFocusPointIndex 1",
                                         "setLinesDensity Medium", "setViewArea 75", "setAngleValue 0",
                                         "setImageResolution 1"])
            compare(part("spinComboViewArea").currentIndex, 1)
        }

        function test_choicesAreSent_data() {
            return [
                { tag: "focus", row: "spinComboFocus", button: "plusButton", calls: ["setFocusPointIndex 2"], focusMarks: 1 },
                { tag: "lines density", row: "spinComboLinesDensity", button: "plusButton", calls: ["setLinesDensity High"], focusMarks: 0 },
                { tag: "view area", row: "spinComboViewArea", button: "minusButton", calls: ["setViewArea 75"], focusMarks: 0 },
                { tag: "image resolution, its index", row: "spinComboResolutions", button: "plusButton", calls: ["setImageResolution 1"], focusMarks: 0 }
            ]
        }

        function test_choicesAreSent(row) {
            initializedPage()
            step(row.row, row.button)
            compare(probeManager.calls, row.calls)
            compare(probeContainer.focusPointUpdates, row.focusMarks)
        }

        // Fewer active points leave fewer focus positions: the focus list keeps its selection within
        // the new list and sends it.
        function test_activePoints() {
            probeManager.focusValues = ["5", "10", "15", "20", "25", "30"]
            probeManager.focusIndex = 5
            probeManager.activeFocusPoints = 2
            probeManager.adjusted = ({
                setNumActiveFocusPoints: function(n) {
                    probeManager.focusValues = ["10", "20", "30", "40"]
                    return n
                }
            })
            initializedPage()
            compare(part("comboFocusPoints").currentIndex, 1)
            compare(part("spinComboFocus").currentIndex, 5)
            pick(part("comboFocusPoints"), 0)
            compare(probeManager.calls, ["setNumActiveFocusPoints 1", "setFocusPointIndex 3"])
            compare(part("spinComboFocus").model, ["10", "20", "30", "40"])
            compare(part("spinComboFocus").currentIndex, 3)
            compare(probeContainer.focusPointUpdates, 1)
        }

        // One active point at most: the list is disabled for good and sends nothing.
        function test_singleActivePoint() {
            probeManager.maxActiveFocusPoints = 1
            initializedPage()
            const combo = part("comboFocusPoints")
            verify(!combo.enabled)
            compare(combo.model, [1])
            combo.currentIndex = -1
            combo.currentIndex = 0
            compare(probeManager.calls, [])
            probeManager.maxActiveFocusPoints = 3
            page.initialized = false
            page.initControls()
            verify(!combo.enabled, "nothing enables it again")
            compare(probeManager.calls.filter(c => c.startsWith("setNumActiveFocusPoints")), [])
        }

        function test_angleList_data() {
            return [
                { tag: "-10 to 10 by 5", range: { min: -10, max: 10, step: 5 }, angle: 0, list: [-10, -5, 0, 5, 10], index: 2 },
                { tag: "not above max", range: { min: -7, max: 7, step: 5 }, angle: 3, list: [-7, -2, 3], index: 2 },
                { tag: "one angle", range: { min: 0, max: 0, step: 1 }, angle: 0, list: [0], index: 0 },
                { tag: "step 0", range: { min: -10, max: 10, step: 0 }, angle: -10, list: [-10], index: 0 },
                { tag: "negative step", range: { min: -10, max: 10, step: -5 }, angle: 0, list: [-10], index: -1 },
                { tag: "min above max", range: { min: 5, max: -5, step: 1 }, angle: 0, list: [], index: -1 },
                { tag: "no range", range: {}, angle: 0, list: [], index: -1 }
            ]
        }

        // min, min + step, ... while not above max; a step that does not advance gives the minimum
        // alone, so the list stays finite.
        function test_angleList(row) {
            probeManager.angleRange = row.range
            probeManager.angle = row.angle
            initializedPage()
            compare(part("spinComboAngle").model, row.list)
            compare(part("spinComboAngle").currentIndex, row.index)
        }

        // A Telemed probe chooses its own lines density for a steering angle: the row shows it and is
        // disabled; back at angle 0 it gets the earlier selection, which is sent, and is enabled again.
        function test_linesDensityFollowsTheAngle() {
            initializedPage()
            const density = part("spinComboLinesDensity")
            step("spinComboLinesDensity", "plusButton")
            compare(density.combo.displayText, "High")
            step("spinComboAngle", "plusButton")
            compare(density.combo.displayText, "Low")
            verify(!density.enabled)
            step("spinComboAngle", "plusButton")
            compare(density.combo.displayText, "Low")
            step("spinComboAngle", "minusButton")
            step("spinComboAngle", "minusButton")
            compare(density.combo.displayText, "High")
            verify(density.enabled)
            compare(probeManager.calls, ["setLinesDensity High", "setAngleValue 5", "setLinesDensity Low",
                                         "setAngleValue 10", "setAngleValue 5", "setAngleValue 0",
                                         "setLinesDensity High"])
        }

        // A row no angle took over keeps its selection at angle 0: nothing remembered yet, the probe's
        // lines density stays on show.
        function test_angleZeroLeavesARowNoAngleTookOver() {
            probeManager.angle = 5
            probeManager.linesDensity = "Low"
            initializedPage()
            verify(part("spinComboLinesDensity").enabled)
            step("spinComboAngle", "minusButton")
            compare(probeManager.calls, ["setAngleValue 0"])
            compare(part("spinComboLinesDensity").combo.displayText, "Low")
            verify(part("spinComboLinesDensity").enabled)
        }

        // After a preset at angle 0 the refilled row shows the probe's lines density: the selection
        // remembered from an earlier angle does not replace it.
        function test_refillAtAngleZeroKeepsTheProbesLinesDensity() {
            initializedPage()
            step("spinComboLinesDensity", "plusButton")
            step("spinComboAngle", "plusButton")
            step("spinComboAngle", "minusButton")
            compare(part("spinComboLinesDensity").combo.displayText, "High")
            probeManager.linesDensity = "Medium"
            probeManager.calls = []
            page.initialized = false
            page.initControls()
            compare(part("spinComboLinesDensity").combo.displayText, "Medium")
            verify(part("spinComboLinesDensity").enabled)
            compare(probeManager.calls.filter(c => c.startsWith("setLinesDensity")), ["setLinesDensity Medium"])
        }

        // A preset with a steering angle: the refill hands the row over to the angle.
        function test_refillAtAnAngleHandsTheRowOver() {
            initializedPage()
            probeManager.angle = 5
            probeManager.linesDensity = "Low"
            page.initialized = false
            page.initControls()
            compare(part("spinComboLinesDensity").combo.displayText, "Low")
            verify(!part("spinComboLinesDensity").enabled)
            probeManager.calls = []
            step("spinComboAngle", "minusButton")
            compare(part("spinComboLinesDensity").combo.displayText, "Low", "the selection before the angle")
            verify(part("spinComboLinesDensity").enabled)
        }

        function test_angleLeavesTheLinesDensityOfOtherKinds() {
            isTelemed = false
            initializedPage()
            step("spinComboAngle", "plusButton")
            compare(probeManager.calls, ["setAngleValue 5"])
            verify(part("spinComboLinesDensity").enabled)
            compare(part("spinComboLinesDensity").currentIndex, 1)
        }

        function test_imageResolutionWaitsAndStopsForTheRecording() {
            makePage()
            verify(!part("spinComboResolutions").enabled, "before the first filling")
            page.initControls()
            verify(part("spinComboResolutions").enabled)
            page.recording = true
            verify(!part("spinComboResolutions").enabled)
            verify(part("spinComboFocus").enabled)
            page.recording = false
            verify(part("spinComboResolutions").enabled)
        }

        function test_refusedSettingKeepsTheChoice() {
            initializedPage()
            probeManager.refused = ["setViewArea"]
            step("spinComboViewArea", "minusButton")
            compare(probeManager.calls, ["setViewArea 75"])
            compare(part("spinComboViewArea").combo.displayText, "75%")
        }

        // Without a probe: empty lists, a single disabled active point.
        function test_withoutAProbe() {
            probeManager.focusValues = []
            probeManager.maxActiveFocusPoints = 1
            probeManager.activeFocusPoints = 1
            probeManager.linesDensity = ""
            probeManager.linesDensityValues = []
            probeManager.viewAreaValues = []
            probeManager.angleRange = ({})
            probeManager.imageResolutions = []
            initializedPage()
            for (const name of rows())
                compare(part(name).combo.count, 0, name)
            verify(!part("comboFocusPoints").enabled)
            compare(probeManager.calls, [])
        }

        function test_tabOrder_data() {
            return [
                { tag: "Telemed", telemed: true },
                { tag: "other kind", telemed: false }
            ]
        }

        // The active points list, then minus, plus and list of focus, lines density, view area, angle
        // and image resolution; the hidden rows are passed over.
        function test_tabOrder(row) {
            isTelemed = row.telemed
            initializedPage()
            const order = [part("comboFocusPoints")]
            for (const name of rows()) {
                const spin = part(name)
                order.push(findChild(spin, "minusButton"), findChild(spin, "plusButton"), spin.combo)
            }
            compare(page.focusGroups, order)
            const stops = row.telemed ? order : order.filter(group => group.visible)
            compare(stops.length, row.telemed ? 16 : 10)
            enableKeyboardNavigation = true
            focusManager.groups = page.focusGroups
            keyboardActive = true
            for (let i = 0; i < stops.length; ++i) {
                verify(stops[i].activeFocus, "stop " + i)
                keyClick(Qt.Key_Tab)
            }
            verify(stops[0].activeFocus, "round again")
            keyClick(Qt.Key_Backtab)
            verify(stops[stops.length - 1].activeFocus)
            compare(probeManager.calls, [])
        }

        function test_activePointsOutline_data() {
            return [
                { tag: "navigation", nav: true, acc: false, keys: true, shown: true },
                { tag: "accessibility", nav: true, acc: true, keys: true, shown: false },
                { tag: "mouse mode", nav: true, acc: false, keys: false, shown: false }
            ]
        }

        function test_activePointsOutline(row) {
            initializedPage()
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            const combo = part("comboFocusPoints")
            focusManager.groups = page.focusGroups
            keyboardActive = row.keys
            combo.forceActiveFocus()
            const outline = findChild(combo, "focusOutline")
            compare(outline.visible, row.shown)
            compare(outline.border.width, 3)
            compareColor(outline.border.color, ovtGS.focusOutlineColor)
            compare(outline.z, 1000)
        }

        // With the keys off, Tab on the active points list is the default focus chain's.
        function test_activePointsTabWithTheKeysOff() {
            initializedPage()
            const combo = part("comboFocusPoints")
            focusManager.groups = page.focusGroups
            focusManager.currentIndex = 0
            combo.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(!combo.activeFocus)
            compare(focusManager.currentIndex, 0)
            verify(!keyboardActive)
        }
    }
}
