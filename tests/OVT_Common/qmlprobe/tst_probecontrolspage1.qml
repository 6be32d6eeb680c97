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
        FakeProbeManager {}
    }

    Component {
        id: containerComponent
        FakeProbeContainer {}
    }

    Component {
        id: pageComponent
        ProbeControlsPage1 {
            x: 20
            y: 10
            height: 740
        }
    }

    OVTTestCase {
        name: "ProbeControlsPage1"

        property var page: null

        function init() {
            prepare()
            isTelemed = false
            probeManager = createTemporaryObject(managerComponent, window)
            probeContainer = createTemporaryObject(containerComponent, window)
        }

        function makePage(probeName) {
            probeManager.probeName = probeName === undefined ? "TELEMED" : probeName
            page = createTemporaryObject(pageComponent, window)
            verify(page)
            // The Mode block shows once the page is complete: the rows are placed again after that.
            tryVerify(function() {
                return part("spinComboFrameAveraging").y > 0 && part("powerSlider").width === 200
                        && part("powerBlock").y === (part("modeBlock").visible ? 95 : 0)
            })
            return page
        }

        function initializedPage(probeName) {
            makePage(probeName)
            page.initControls()
            probeManager.calls = []
            probeManager.reads = []
            probeContainer.depthScaleUpdates = 0
            return page
        }

        function part(name) {
            return findChild(page, name)
        }

        function step(rowName, buttonName) {
            mouseClick(findChild(part(rowName), buttonName))
        }

        // Moves a slider by keys, one step a press, as a user does.
        function moveByKeys(slider, steps) {
            enableKeyboardNavigation = true
            slider.forceActiveFocus()
            for (let i = 0; i < Math.abs(steps); ++i)
                keyClick(steps > 0 ? Qt.Key_Right : Qt.Key_Left)
        }

        function test_layout() {
            makePage()
            compare(page.width, 200)
            compare(page.spacing, 10)
            compare(part("modeBlock").height, 85)
            compare(part("powerBlock").height, 70)
            compare(part("gainBlock").height, 70)
            compare(part("powerSlider").height, 40)
            compare(part("powerSlider").mapToItem(part("powerBlock"), 0, 40).y, 70)
            for (const name of ["modeBlock", "powerBlock", "gainBlock"])
                compareColor(part(name).color, "#11EEEEEE", name)
            compare(part("spinComboDepth").title, "Depth (mm)")
            compare(part("spinComboDynamic").title, "Dynamic (dB)")
            compare(part("spinComboFrequency").title, "Frequency (MHz)")
            compare(part("spinComboFrameAveraging").title, "Frame Averaging")
            verify(part("buttonBmode").checked, "B mode marked from the start")
            verify(!part("buttonBPWDmode").checked)
            compare([part("powerSlider").from, part("powerSlider").to], [1, 100])
            compare([part("gainSlider").from, part("gainSlider").to], [1, 100])
            compare(page.spinBoxDepthValue, -1)
        }

        function test_depthTitle() {
            makePage()
            page.depthValue = "40.000"
            compare(part("spinComboDepth").title, "Depth (mm): 40.000")
            page.depthValue = ""
            compare(part("spinComboDepth").title, "Depth (mm)")
        }

        function test_modeBlockOnlyForTelemed_data() {
            return [
                { tag: "Telemed", name: "TELEMED", shown: true },
                { tag: "Interson", name: "INTERSON", shown: false },
                { tag: "no probe", name: "", shown: false }
            ]
        }

        // Decided once, when the page is complete; Tab passes over hidden buttons.
        function test_modeBlockOnlyForTelemed(row) {
            initializedPage(row.name)
            compare(part("modeBlock").visible, row.shown)
            probeManager.probeName = row.shown ? "" : "TELEMED"
            page.initialized = false
            page.initControls()
            compare(part("modeBlock").visible, row.shown, "not revisited")
            enableKeyboardNavigation = true
            focusManager.groups = page.focusGroups
            keyboardActive = true
            verify((row.shown ? part("buttonBmode") : part("powerSlider")).activeFocus)
        }

        function test_initControls() {
            makePage()
            page.initControls()
            verify(page.initialized)
            const gain = part("gainSlider")
            compare([gain.from, gain.to, gain.stepSize, gain.value], [0, 80, 1, 20])
            const power = part("powerSlider")
            compare([power.from, power.to, power.stepSize, power.value], [0, 100, 1, 75])
            verify(power.enabled && gain.enabled)
            compare(part("spinComboDepth").model, ["10", "20", "30", "40", "50"])
            compare(part("spinComboDepth").currentIndex, 3)
            compare(part("spinComboDynamic").currentIndex, 1)
            compare(part("spinComboFrequency").model, ["5", "7.5"])
            compare(part("spinComboFrequency").currentIndex, 1)
            compare(part("spinComboFrameAveraging").currentIndex, 1)
            // Page 1 sends what its lists select, the probe's own values here, once each.
            compare(probeManager.calls, ["setDepthValue 40", "setDynamicValue 60", "setFrequencyValue 7500000",
                                         "setFrameAveragingValue 2"])
            compare(page.spinBoxDepthValue, 40)
            compare(probeContainer.depthScaleUpdates, 1)

            probeManager.calls = []
            probeManager.reads = []
            probeManager.dynamic = 70
            page.initControls()
            compare(probeManager.calls, [], "a second call sends nothing")
            compare(probeManager.reads, [], "and reads nothing")
            compare(part("spinComboDynamic").currentIndex, 1)
        }

        // The lists pass through their first entry as they are filled: that entry is no choice, and a
        // value missing from its list leaves the probe as it is.
        function test_missingValuesSendNothing() {
            probeManager.depthSetting = 45
            probeManager.dynamic = 65
            probeManager.frequency = 6000000
            probeManager.frameAveraging = 3
            makePage()
            page.initControls()
            for (const name of ["spinComboDepth", "spinComboDynamic", "spinComboFrequency", "spinComboFrameAveraging"])
                compare(part(name).currentIndex, -1, name)
            compare(probeManager.calls, [])
            compare(page.spinBoxDepthValue, -1)
            compare(probeContainer.depthScaleUpdates, 0)
        }

        function test_frequencyInMegahertz_data() {
            return [
                { tag: "5 and 7.5", list: ["5000000", "7500000"], shown: ["5", "7.5"] },
                { tag: "whole and fine", list: ["12000000", "2250000", "3333333"], shown: ["12", "2.25", "3.333333"] }
            ]
        }

        function test_frequencyInMegahertz(row) {
            probeManager.frequencyValues = row.list
            probeManager.frequency = Number(row.list[0])
            initializedPage()
            compare(part("spinComboFrequency").model, row.shown)
            compare(part("spinComboFrequency").currentIndex, 0)
        }

        // The chosen entry's frequency in Hz, the probe's own value at that position.
        function test_frequencyChoiceSendsHertz() {
            initializedPage()
            step("spinComboFrequency", "minusButton")
            compare(part("spinComboFrequency").combo.displayText, "5")
            step("spinComboFrequency", "plusButton")
            compare(part("spinComboFrequency").combo.displayText, "7.5")
            compare(probeManager.calls, ["setFrequencyValue 5000000", "setFrequencyValue 7500000"])
        }

        function test_choicesAreSent_data() {
            return [
                { tag: "depth up", row: "spinComboDepth", button: "plusButton", call: "setDepthValue 50", ruler: 1 },
                { tag: "depth down", row: "spinComboDepth", button: "minusButton", call: "setDepthValue 30", ruler: 1 },
                { tag: "dynamic", row: "spinComboDynamic", button: "plusButton", call: "setDynamicValue 70", ruler: 0 },
                { tag: "frame averaging", row: "spinComboFrameAveraging", button: "minusButton", call: "setFrameAveragingValue 1", ruler: 0 }
            ]
        }

        function test_choicesAreSent(row) {
            initializedPage()
            step(row.row, row.button)
            compare(probeManager.calls, [row.call])
            compare(probeContainer.depthScaleUpdates, row.ruler)
        }

        // The depth last chosen is what the panel's scan sends.
        function test_chosenDepthIsKept() {
            initializedPage()
            compare(page.spinBoxDepthValue, 40)
            step("spinComboDepth", "plusButton")
            compare(page.spinBoxDepthValue, 50)
            // A code change that selects nothing keeps the last choice.
            part("spinComboDepth").currentIndex = -1
            compare(page.spinBoxDepthValue, 50)
            compare(probeManager.calls, ["setDepthValue 50"])
        }

        // A refused setting leaves the user's choice on show.
        function test_refusedSettingKeepsTheChoice() {
            initializedPage()
            probeManager.refused = ["setDynamicValue", "setPowerValue"]
            step("spinComboDynamic", "plusButton")
            compare(probeManager.calls, ["setDynamicValue 70"])
            compare(part("spinComboDynamic").combo.displayText, "70")
            moveByKeys(part("powerSlider"), -5)
            compare(part("powerSlider").value, 70)
        }

        function percentRows() {
            return [
                { tag: "0 to 255, at the top", range: { min: 0, max: 255, step: 1 }, value: 255, start: 100, to: 50, sent: 127 },
                { tag: "-20 to 0", range: { min: -20, max: 0, step: 1 }, value: -5, start: 75, to: 25, sent: -15 },
                { tag: "fraction dropped toward 0", range: { min: -10, max: 5, step: 1 }, value: -10, start: 0, to: 50, sent: -2 },
                { tag: "100 to 300", range: { min: 100, max: 300, step: 5 }, value: 150, start: 25, to: 33, sent: 166 },
                { tag: "min equals max", range: { min: 7, max: 7, step: 1 }, value: 7, start: 0, to: 3, sent: 7 }
            ]
        }

        function test_powerSlider_data() {
            return percentRows()
        }

        // Position (value - min) / (max - min) x 100; a move sends min + (max - min) x position / 100
        // without its fraction. Values written by initControls() send nothing.
        function test_powerSlider(row) {
            probeManager.powerRange = row.range
            probeManager.power = row.value
            initializedPage()
            const slider = part("powerSlider")
            compare(slider.value, row.start)
            moveByKeys(slider, row.to - row.start)
            compare(slider.value, row.to)
            compare(probeManager.calls.length, Math.abs(row.to - row.start))
            compare(probeManager.calls[probeManager.calls.length - 1], "setPowerValue " + row.sent)
        }

        // Without a range the slider keeps its declared one and its position, and a move sends nothing.
        function test_powerSliderWithoutARange() {
            probeManager.powerRange = ({})
            initializedPage()
            const slider = part("powerSlider")
            compare([slider.from, slider.to, slider.value], [0, 100, 1])
            moveByKeys(slider, 2)
            compare(slider.value, 3)
            compare(probeManager.calls, [])
        }

        function test_powerSliderByMouse() {
            probeManager.powerRange = ({ min: 0, max: 255, step: 1 })
            initializedPage()
            const slider = part("powerSlider")
            mouseClick(slider, slider.width / 4, slider.height / 2)
            compare(probeManager.calls, ["setPowerValue " + Math.trunc(255 * slider.value / 100)])
        }

        // The gain slider is in the probe's units: its position goes to the probe as it stands.
        function test_gainSlider() {
            initializedPage()
            const slider = part("gainSlider")
            moveByKeys(slider, 3)
            compare(probeManager.calls, ["setGainValue 21", "setGainValue 22", "setGainValue 23"])
            mouseClick(slider, slider.width / 2, slider.height / 2)
            compare(probeManager.calls[3], "setGainValue " + Math.trunc(slider.value))
        }

        function test_gainSliderWithoutARange() {
            probeManager.gainRange = ({})
            probeManager.gain = 0
            initializedPage()
            const slider = part("gainSlider")
            compare([slider.from, slider.to], [1, 100])
            compare(slider.value, 1)
        }

        // Every click sends, also for the mode in force; the marks follow the probe's mode.
        function test_modeButtons() {
            initializedPage()
            mouseClick(part("buttonBmode"))
            mouseClick(part("buttonBmode"))
            mouseClick(part("buttonBPWDmode"))
            compare(probeManager.calls, ["setBMode", "setBMode", "setBPWDMode"])
            verify(part("buttonBmode").checked, "the probe is still in B mode")
            verify(!part("buttonBPWDmode").checked)
            probeManager.pwMode = true
            page.isPWMode = true
            verify(part("buttonBPWDmode").checked)
            verify(!part("buttonBmode").checked)
            probeManager.pwMode = false
            page.isPWMode = false
            verify(!part("buttonBPWDmode").checked)
            verify(part("buttonBmode").checked)
        }

        function test_modeButtonsAndRecording() {
            makePage()
            page.recording = true
            verify(part("buttonBmode").enabled, "before the first initialisation")
            page.initControls()
            verify(!part("buttonBmode").enabled)
            verify(!part("buttonBPWDmode").enabled)
            page.recording = false
            verify(part("buttonBmode").enabled)
            verify(part("buttonBPWDmode").enabled)
        }

        function test_tabOrder_data() {
            return [
                { tag: "Telemed", name: "TELEMED", first: 0 },
                { tag: "other kind", name: "INTERSON", first: 2 }
            ]
        }

        // B mode, B+PWD, power, gain, then minus, plus and list of depth, dynamic, frequency, frame
        // averaging; round again.
        function test_tabOrder(row) {
            initializedPage(row.name)
            const order = [part("buttonBmode"), part("buttonBPWDmode"), part("powerSlider"), part("gainSlider")]
            for (const name of ["spinComboDepth", "spinComboDynamic", "spinComboFrequency", "spinComboFrameAveraging"]) {
                const spin = part(name)
                order.push(findChild(spin, "minusButton"), findChild(spin, "plusButton"), spin.combo)
            }
            compare(page.focusGroups, order)
            enableKeyboardNavigation = true
            focusManager.groups = page.focusGroups
            keyboardActive = true
            for (let i = row.first; i < order.length; ++i) {
                verify(order[i].activeFocus, "stop " + i)
                keyClick(Qt.Key_Tab)
            }
            verify(order[row.first].activeFocus, "round again")
            compare(probeManager.calls, [])
        }

        function test_stepKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Enter", key: Qt.Key_Enter },
                { tag: "Return", key: Qt.Key_Return }
            ]
        }

        function test_stepKeys(row) {
            initializedPage()
            enableKeyboardNavigation = true
            focusManager.groups = page.focusGroups
            keyboardActive = true
            focusManager.focusGroupItem(findChild(part("spinComboDynamic"), "minusButton"))
            keyClick(row.key)
            compare(probeManager.calls, ["setDynamicValue 50"])
        }
    }
}
