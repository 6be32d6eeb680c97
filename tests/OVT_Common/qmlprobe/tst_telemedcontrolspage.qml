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
    property bool isTelemed: true

    Component {
        id: managerComponent
        FakeProbeManager {
            probeName: "TELEMED"
            pwMode: true
        }
    }

    Component {
        id: containerComponent
        FakeProbeContainer {}
    }

    Component {
        id: pageComponent
        TelemedControlsPage2 {
            x: 20
            y: 10
            height: 750
            isPWMode: true
        }
    }

    // A focus stop after the page, as the panel's own groups follow it.
    Component {
        id: otherComponent
        KeyboardButton {
            x: 300
            y: 100
            text: "Other"
        }
    }

    OVTTestCase {
        name: "TelemedControlsPage2"

        property var page: null

        function init() {
            prepare()
            probeManager = createTemporaryObject(managerComponent, window)
            probeContainer = createTemporaryObject(containerComponent, window)
        }

        function makePage() {
            page = createTemporaryObject(pageComponent, window)
            verify(page)
            tryVerify(function() { return part("invertFrame").y > 0 && part("gainSlider").width === 200 })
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

        function stepButtons() {
            return ["linePosButtonDec", "linePosButtonInc", "sampleVolumePosButtonDec", "sampleVolumePosButtonInc",
                    "sampleVolumeSizeButtonDec", "sampleVolumeSizeButtonInc"].map(part)
        }

        function sliders() {
            return ["gainSlider", "prfSlider", "dynamicRngSlider", "baselineSlider", "correctionAngleSlider"].map(part)
        }

        function controls() {
            return stepButtons().concat(sliders(), [part("sweepSpeedSpinCombo"), part("steeringAngleSpinCombo"),
                                                    part("invertCheckBox")])
        }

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
            for (const name of ["linePosBlock", "sampleVolumePosBlock", "sampleVolumeSizeBlock"]) {
                compare(part(name).height, 60, name)
                compareColor(part(name).color, "#11EEEEEE", name)
            }
            for (const name of ["gainBlock", "prfBlock", "dynamicBlock", "baselineBlock", "correctionAngleBlock"])
                compare(part(name).height, 50, name)
            for (const button of stepButtons()) {
                compare([button.width, button.height], [60, 30], button.objectName)
                compare(button.font.pixelSize, 20)
                verify(button.font.bold)
            }
            compare(part("linePosButtonDec").mapToItem(part("linePosBlock"), 0, 30), Qt.point(30, 55))
            compare(part("linePosButtonInc").mapToItem(part("linePosBlock"), 60, 0).x, 170)
            for (const slider of sliders()) {
                compare(slider.height, 30, slider.objectName)
                compare(slider.handle.width, 25)
            }
            compare(part("sweepSpeedSpinCombo").height, 70)
            compare(part("sweepSpeedSpinCombo").componentsHeight, 35)
            compare(part("sweepSpeedSpinCombo").title, "Sweep Speed (s)")
            compare(part("steeringAngleSpinCombo").title, "Steering Angle (°)")
            const frame = part("invertFrame")
            compare(frame.width, part("invertCheckBox").width)
            compare(frame.height, 30)
            verify(Math.abs(frame.x - (200 - frame.width) / 2) < 1, "centred")
            const above = part("correctionAngleBlock")
            compare(frame.y - (above.y + above.height), 5)
            compare(part("invertCheckBox").label, "Invert")
            compareColor(part("invertCheckBox").labelColor, "white")
            verify(!part("invertCheckBox").checked)
            for (const name of ["gainText", "prfText", "dynamicText", "baselineText", "correctionAngleText"])
                compare(part(name).text, "", name)
        }

        function test_enabled_data() {
            return [
                { tag: "filled, Doppler", init: true, pw: true, enabled: true },
                { tag: "filled, B mode", init: true, pw: false, enabled: false },
                { tag: "not filled, Doppler", init: false, pw: true, enabled: false },
                { tag: "not filled, B mode", init: false, pw: false, enabled: false }
            ]
        }

        // Every control acts only once the page was filled and while the probe is in Doppler mode; the
        // sliders are dimmed while disabled.
        function test_enabled(row) {
            makePage()
            page.isPWMode = row.pw
            if (row.init)
                page.initControls()
            for (const control of controls())
                compare(control.enabled, row.enabled, control.objectName)
            for (const slider of sliders())
                compare(slider.opacity, row.enabled ? 1.0 : 0.5, slider.objectName)
        }

        // A mode change enables or disables the page at once, reading nothing again.
        function test_modeChangeReadsNothing() {
            makePage()
            page.isPWMode = false
            page.initControls()
            probeManager.reads = []
            page.isPWMode = true
            for (const control of controls())
                verify(control.enabled, control.objectName)
            compare(probeManager.reads, [])
        }

        function test_initControls() {
            makePage()
            page.initControls()
            const gain = part("gainSlider")
            compare([gain.from, gain.to, gain.stepSize, gain.value], [0, 100, 1, 60])
            compare(part("gainText").text, "PW Gain: 60%")
            const prf = part("prfSlider")
            compare([prf.from, prf.to, prf.stepSize, prf.value], [1000, 10000, 100, 2200])
            compare(part("prfText").text, "PW PRF: 2.2 kHz")
            compare(part("dynamicRngSlider").value, 40)
            compare(part("dynamicText").text, "PW Dynamic: 40 dB")
            compare([part("baselineSlider").to, part("baselineSlider").value], [255, 50])
            compare(part("baselineText").text, "PW Baseline: 50")
            compare(part("sweepSpeedSpinCombo").model, [1, 2, 4])
            compare(part("sweepSpeedSpinCombo").currentIndex, 1)
            compare(part("steeringAngleSpinCombo").currentIndex, 2)
            compare([part("correctionAngleSlider").from, part("correctionAngleSlider").to], [-80, 80])
            compare(part("correctionAngleText").text, "Correction Angle: 0°")
            verify(!part("invertCheckBox").checked)
            verify(part("sweepSpeedSpinCombo").comboInitialized)
            verify(part("steeringAngleSpinCombo").comboInitialized)
            compare(probeManager.calls, [], "the first filling sends nothing")

            probeManager.reads = []
            page.initControls()
            compare(probeManager.reads, [], "a second call reads nothing")
            compare(probeManager.calls, [])
        }

        function test_prfText_data() {
            return [
                { tag: "2200 Hz", prf: 2200, text: "PW PRF: 2.2 kHz" },
                { tag: "4000 Hz", prf: 4000, text: "PW PRF: 4 kHz" },
                { tag: "1250 Hz", prf: 1250, text: "PW PRF: 1.25 kHz" }
            ]
        }

        function test_prfText(row) {
            probeManager.pwPrf = row.prf
            initializedPage()
            compare(part("prfText").text, row.text)
        }

        // Without a probe: getters 0 or false, empty maps and lists.
        function test_withoutAProbe() {
            probeManager.pwGain = 0
            probeManager.pwPrf = 0
            probeManager.pwDynamic = 0
            probeManager.baseline = 0
            probeManager.correctionAngle = 0
            for (const range of ["pwGainRange", "pwPrfRange", "pwDynamicRange", "baselineRange", "correctionAngleRange"])
                probeManager[range] = ({})
            probeManager.sweepSpeedValues = []
            probeManager.pwAngleValues = []
            initializedPage()
            compare(part("gainText").text, "PW Gain: 0%")
            compare(part("prfText").text, "PW PRF: 0 kHz")
            compare(part("dynamicText").text, "PW Dynamic: 0 dB")
            compare(part("baselineText").text, "PW Baseline: 0")
            compare(part("correctionAngleText").text, "Correction Angle: 0°")
            compare([part("gainSlider").from, part("gainSlider").to], [0, 1], "the toolkit's range kept")
            compare(part("sweepSpeedSpinCombo").combo.count, 0)
            compare(probeManager.calls, [])
        }

        function test_stepButtons_data() {
            return [
                { tag: "PW line -", button: "linePosButtonDec", call: "changePwLinePosition -1" },
                { tag: "PW line +", button: "linePosButtonInc", call: "changePwLinePosition 1" },
                { tag: "sample volume position -", button: "sampleVolumePosButtonDec", call: "changeSamleVolumePosition -1" },
                { tag: "sample volume position +", button: "sampleVolumePosButtonInc", call: "changeSamleVolumePosition 1" },
                { tag: "sample volume size -", button: "sampleVolumeSizeButtonDec", call: "changeSampleVolumeSize -1" },
                { tag: "sample volume size +", button: "sampleVolumeSizeButtonInc", call: "changeSampleVolumeSize 1" }
            ]
        }

        // One step per click, three clicks three steps.
        function test_stepButtons(row) {
            initializedPage()
            for (let i = 0; i < 3; ++i)
                mouseClick(part(row.button))
            compare(probeManager.calls, [row.call, row.call, row.call])
            compare(probeManager.reads, [])
        }

        function test_sliderMoves_data() {
            return [
                { tag: "gain", slider: "gainSlider", steps: 2, refused: false, adjust: null, calls: ["setPwGain 61", "setPwGain 62"], value: 62, text: "gainText", shown: "PW Gain: 62%" },
                { tag: "gain refused", slider: "gainSlider", steps: 2, refused: true, adjust: null, calls: ["setPwGain 61", "setPwGain 62"], value: 62, text: "gainText", shown: "PW Gain: 60%" },
                { tag: "PRF adjusted", slider: "prfSlider", steps: 2, refused: false, adjust: function() { return 2500 }, calls: ["setPwPrf 2300", "setPwPrf 2400"], value: 2400, text: "prfText", shown: "PW PRF: 2.5 kHz" },
                { tag: "dynamic down", slider: "dynamicRngSlider", steps: -1, refused: false, adjust: null, calls: ["setPwDynamicValue 39"], value: 39, text: "dynamicText", shown: "PW Dynamic: 39 dB" },
                { tag: "baseline", slider: "baselineSlider", steps: 1, refused: false, adjust: null, calls: ["setBaseline 51"], value: 51, text: "baselineText", shown: "PW Baseline: 51" },
                { tag: "correction angle", slider: "correctionAngleSlider", steps: -3, refused: false, adjust: null, calls: ["setCorrectionAngle -1", "setCorrectionAngle -2", "setCorrectionAngle -3"], value: -3, text: "correctionAngleText", shown: "Correction Angle: -3°" }
            ]
        }

        // A move sends the position; the text shows what the probe took, read back, while a refused
        // or adjusted value leaves the slider where the user put it.
        function test_sliderMoves(row) {
            initializedPage()
            const setter = row.calls[0].split(" ")[0]
            if (row.refused)
                probeManager.refused = [setter]
            if (row.adjust)
                probeManager.adjusted = ({ [setter]: row.adjust })
            moveByKeys(part(row.slider), row.steps)
            compare(probeManager.calls, row.calls)
            compare(part(row.slider).value, row.value)
            compare(part(row.text).text, row.shown)
        }

        // A fractional position loses its fraction for the whole-number setters; the PRF takes it as it is.
        function test_sliderByMouse() {
            initializedPage()
            const gain = part("gainSlider")
            mouseClick(gain, gain.width / 3, gain.height / 2)
            compare(probeManager.calls, ["setPwGain " + Math.trunc(gain.value)])
            const prf = part("prfSlider")
            mouseClick(prf, prf.width / 3, prf.height / 2)
            compare(probeManager.calls[1], "setPwPrf " + prf.value)
        }

        function test_spinCombos_data() {
            return [
                { tag: "sweep speed", row: "sweepSpeedSpinCombo", button: "plusButton", call: "setSweepSpeed 4" },
                { tag: "steering angle", row: "steeringAngleSpinCombo", button: "minusButton", call: "setPwAngle -10" }
            ]
        }

        function test_spinCombos(row) {
            initializedPage()
            mouseClick(findChild(part(row.row), row.button))
            compare(probeManager.calls, [row.call])
        }

        // Before the first filling a row's changes send nothing.
        function test_spinCombosWaitForTheFirstFilling() {
            makePage()
            const row = part("sweepSpeedSpinCombo")
            row.model = [1, 2]
            row.currentIndex = 1
            compare(probeManager.calls, [])
        }

        // A current value missing from its list leaves the row without a selection, and nothing is
        // sent, also when a refill finds it so.
        function test_missingSweepSpeed() {
            probeManager.sweepSpeed = 3
            makePage()
            page.initControls()
            compare(part("sweepSpeedSpinCombo").currentIndex, -1)
            page.initialized = false
            page.initControls()
            compare(part("sweepSpeedSpinCombo").currentIndex, -1)
            compare(probeManager.calls.filter(c => c.startsWith("setSweepSpeed")), [])
        }

        // After a preset the page is filled again, hidden or not: the selections are sent.
        function test_refillSendsTheSelections() {
            initializedPage()
            page.visible = false
            probeManager.sweepSpeed = 4
            probeManager.pwAngle = 10
            page.initialized = false
            page.initControls()
            compare(probeManager.calls, ["setSweepSpeed 4", "setPwAngle 10"])
            compare(part("sweepSpeedSpinCombo").currentIndex, 2)
            compare(part("steeringAngleSpinCombo").currentIndex, 3)
        }

        function test_invert_data() {
            return [
                { tag: "mouse", key: 0 },
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Enter", key: Qt.Key_Enter },
                { tag: "Return", key: Qt.Key_Return }
            ]
        }

        // The check box mirrors the probe; each click flips it and sends the new state.
        function test_invert(row) {
            probeManager.invert = true
            initializedPage()
            const box = part("invertCheckBox")
            verify(box.checked)
            enableKeyboardNavigation = true
            focusManager.groups = [box]
            keyboardActive = true
            for (let i = 0; i < 2; ++i) {
                if (row.key)
                    keyClick(row.key)
                else
                    mouseClick(box)
            }
            compare(probeManager.calls, ["setInvertState false", "setInvertState true"])
            verify(box.checked)
        }

        function test_invertFrame_data() {
            return [
                { tag: "navigation", nav: true, acc: false, keys: true, focus: true, border: 3 },
                { tag: "accessibility", nav: true, acc: true, keys: true, focus: true, border: 0 },
                { tag: "mouse mode", nav: true, acc: false, keys: false, focus: true, border: 0 },
                { tag: "not focused", nav: true, acc: false, keys: true, focus: false, border: 0 }
            ]
        }

        function test_invertFrame(row) {
            initializedPage()
            const other = createTemporaryObject(otherComponent, window)
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = [other]
            keyboardActive = row.keys
            if (row.focus)
                part("invertCheckBox").forceActiveFocus()
            else
                other.forceActiveFocus()
            compare(part("invertFrame").border.width, row.border)
            compareColor(part("invertFrame").border.color, ovtGS.focusOutlineColor)
        }

        // The six step buttons, the four sliders, the sweep speed and steering angle rows, the
        // correction slider and the invert box; in B mode Tab passes over the whole page.
        function test_tabOrder() {
            initializedPage()
            const order = stepButtons().concat(sliders().slice(0, 4))
            for (const name of ["sweepSpeedSpinCombo", "steeringAngleSpinCombo"]) {
                const spin = part(name)
                order.push(findChild(spin, "minusButton"), findChild(spin, "plusButton"), spin.combo)
            }
            order.push(part("correctionAngleSlider"), part("invertCheckBox"))
            compare(page.focusGroups, order)
            const other = createTemporaryObject(otherComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = page.focusGroups.concat([other])
            keyboardActive = true
            for (let i = 0; i < order.length; ++i) {
                verify(order[i].activeFocus, "stop " + i + ": " + order[i].objectName)
                keyClick(Qt.Key_Tab)
            }
            verify(other.activeFocus)
            page.isPWMode = false
            keyClick(Qt.Key_Tab)
            verify(other.activeFocus, "the page is passed over in B mode")
            compare(probeManager.calls, [])
        }
    }
}
