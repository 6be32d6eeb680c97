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
        TelemedControlsPage1 {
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
        name: "TelemedControlsPage1"

        property var page: null

        function init() {
            prepare()
            probeManager = createTemporaryObject(managerComponent, window)
            probeContainer = createTemporaryObject(containerComponent, window)
        }

        function makePage() {
            page = createTemporaryObject(pageComponent, window)
            verify(page)
            tryVerify(function() { return part("scaleSpinCombo").y > 0 && part("rejectionSlider").width === 200 })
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

        function sliders() {
            return ["rejectionSlider", "soundVolumeSlider", "wallFilterSlider"].map(part)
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
            for (const name of ["imageEnhancementBlock", "speckleReductionBlock"]) {
                compare(part(name).height, 120, name)
                compareColor(part(name).color, "#11EEEEEE", name)
            }
            for (const name of ["rejectionBlock", "soundVolumeBlock", "wallFilterBlock"]) {
                compare(part(name).height, 70, name)
                compareColor(part(name).color, "#11EEEEEE", name)
            }
            for (const slider of sliders())
                compare(slider.height, 40, slider.objectName)
            for (const name of ["spinComboImageEnhancement", "spinComboSpeckleReduction"]) {
                compare(part(name).height, 50, name)
                compare(part(name).width, 200, name)
                compare(part(name).title, "", name)
                compareColor(part(name).color, "transparent", name)
            }
            compare(part("spinComboSpeckleReduction").combo.popup.width, 180)
            compare(part("scaleSpinCombo").title, "Scale")
            compare(part("scaleSpinCombo").width, 200)
            for (const name of ["imageEnhancement", "speckleReduction"]) {
                const frame = part(name + "Frame")
                const box = part("check" + name.charAt(0).toUpperCase() + name.slice(1))
                compare(frame.width, box.width, name)
                compare(frame.height, 30, name)
                compare(frame.x, 5, name)
                compare(box.label, "Enable")
                compareColor(box.labelColor, "white")
                compare(box.labelSize, 18)
                verify(box.checked, "set at start")
            }
            compare(part("rejectionText").text, "Rejection")
            compare(part("soundVolumeText").text, "")
            compare(part("wallFilterText").text, "")
            compare(part("spinComboImageEnhancement").combo.count, 0, "empty before the first filling")
        }

        function test_enabled_data() {
            return [
                { tag: "filled, Doppler", init: true, pw: true, lists: true, rejection: true, doppler: true },
                { tag: "filled, B mode", init: true, pw: false, lists: true, rejection: true, doppler: false },
                { tag: "not filled, Doppler", init: false, pw: true, lists: false, rejection: false, doppler: false },
                { tag: "not filled, B mode", init: false, pw: false, lists: false, rejection: false, doppler: false }
            ]
        }

        // The lists wait for the filling and their switch; rejection and sound volume for the filling;
        // wall filter and scale for Doppler mode too, dimmed while disabled.
        function test_enabled(row) {
            makePage()
            page.isPWMode = row.pw
            if (row.init)
                page.initControls()
            compare(part("spinComboImageEnhancement").enabled, row.lists)
            compare(part("spinComboSpeckleReduction").enabled, row.lists)
            compare(part("rejectionSlider").enabled, row.rejection)
            compare(part("soundVolumeSlider").enabled, row.rejection)
            compare(part("soundVolumeSlider").opacity, row.rejection ? 1.0 : 0.5)
            compare(part("wallFilterSlider").enabled, row.doppler)
            compare(part("wallFilterSlider").opacity, row.doppler ? 1.0 : 0.5)
            compare(part("scaleSpinCombo").enabled, row.doppler)
        }

        // Switching to Doppler mode enables the wall filter and the scale without reading the probe.
        function test_modeChangeReadsNothing() {
            makePage()
            page.isPWMode = false
            page.initControls()
            probeManager.reads = []
            page.isPWMode = true
            verify(part("wallFilterSlider").enabled)
            verify(part("scaleSpinCombo").enabled)
            compare(probeManager.reads, [])
        }

        function test_initControls() {
            probeManager.imageEnhancementEnabled = false
            makePage()
            page.initControls()
            compare(part("spinComboImageEnhancement").model, [0, 1, 2, 3])
            compare(part("spinComboImageEnhancement").currentIndex, 1)
            verify(!part("checkImageEnhancement").checked)
            verify(!part("spinComboImageEnhancement").enabled, "switched off")
            compare(part("spinComboSpeckleReduction").model, ["Pure View 1", "Pure View 2", "Pure View 3"])
            compare(part("spinComboSpeckleReduction").currentIndex, 0)
            verify(part("checkSpeckleReduction").checked)
            const rejection = part("rejectionSlider")
            compare([rejection.from, rejection.to, rejection.stepSize, rejection.value], [0, 255, 1, 64])
            compare(part("rejectionText").text, "Rejection: 64")
            compare([part("soundVolumeSlider").to, part("soundVolumeSlider").value], [100, 10])
            compare(part("soundVolumeText").text, "Sound volume: 10%")
            compare([part("wallFilterSlider").to, part("wallFilterSlider").value], [10, 2])
            compare(part("wallFilterText").text, "Wall filter: 2%")
            compare(part("scaleSpinCombo").model, [1, 2, 4, 8])
            compare(part("scaleSpinCombo").currentIndex, 2)
            for (const name of ["spinComboImageEnhancement", "spinComboSpeckleReduction", "scaleSpinCombo"])
                verify(part(name).comboInitialized, name)
            compare(probeManager.calls, [], "the first filling sends nothing")

            probeManager.reads = []
            page.initControls()
            compare(probeManager.reads, [], "a second call reads nothing")
        }

        function test_sliderMoves_data() {
            return [
                { tag: "rejection", slider: "rejectionSlider", steps: 2, refused: false, adjust: null, calls: ["setRejection 65", "setRejection 66"], value: 66, text: "rejectionText", shown: "Rejection: 66" },
                { tag: "rejection adjusted", slider: "rejectionSlider", steps: 1, refused: false, adjust: function() { return 70 }, calls: ["setRejection 65"], value: 65, text: "rejectionText", shown: "Rejection: 70" },
                { tag: "sound volume", slider: "soundVolumeSlider", steps: -1, refused: false, adjust: null, calls: ["setSoundVolume 9"], value: 9, text: "soundVolumeText", shown: "Sound volume: 9%" },
                { tag: "sound volume refused", slider: "soundVolumeSlider", steps: 1, refused: true, adjust: null, calls: ["setSoundVolume 11"], value: 11, text: "soundVolumeText", shown: "Sound volume: 10%" },
                { tag: "wall filter", slider: "wallFilterSlider", steps: 3, refused: false, adjust: null, calls: ["setWallFilter 3", "setWallFilter 4", "setWallFilter 5"], value: 5, text: "wallFilterText", shown: "Wall filter: 5%" }
            ]
        }

        // A move sends the position; the text shows what the probe took, read back.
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

        function test_spinCombos_data() {
            return [
                { tag: "image enhancement +", row: "spinComboImageEnhancement", button: "plusButton", call: "setImageEnhancement 2" },
                { tag: "image enhancement -", row: "spinComboImageEnhancement", button: "minusButton", call: "setImageEnhancement 0" },
                { tag: "speckle reduction +", row: "spinComboSpeckleReduction", button: "plusButton", call: "setSpeckleReduction Pure View 2" },
                { tag: "scale +", row: "scaleSpinCombo", button: "plusButton", call: "setScaleValue 8" },
                { tag: "scale -", row: "scaleSpinCombo", button: "minusButton", call: "setScaleValue 2" }
            ]
        }

        // The minus and plus buttons of a list send its new entry, a number or a text as the probe wants.
        function test_spinCombos(row) {
            initializedPage()
            mouseClick(findChild(part(row.row), row.button))
            compare(probeManager.calls, [row.call])
        }

        // A value missing from its list leaves the list without a selection and sends nothing; an
        // entry chosen then goes to the probe as a text, whatever the list holds.
        function test_speckleSentAsText() {
            probeManager.speckleReductionValues = [1, 2]
            probeManager.speckleReduction = "1"
            initializedPage()
            compare(part("spinComboSpeckleReduction").currentIndex, -1, "the value is not in the list")
            compare(probeManager.calls, [])
            mouseClick(findChild(part("spinComboSpeckleReduction"), "plusButton"))
            compare(probeManager.calls, ["setSpeckleReduction 1"])
            compare(probeManager.speckleReduction, "1")
        }

        function test_checkBoxes_data() {
            return [
                { tag: "image enhancement, mouse", box: "checkImageEnhancement", combo: "spinComboImageEnhancement", setter: "setImageEnhancementEnabled", key: 0 },
                { tag: "image enhancement, Space", box: "checkImageEnhancement", combo: "spinComboImageEnhancement", setter: "setImageEnhancementEnabled", key: Qt.Key_Space },
                { tag: "speckle reduction, mouse", box: "checkSpeckleReduction", combo: "spinComboSpeckleReduction", setter: "setSpeckleReductionEnabled", key: 0 },
                { tag: "speckle reduction, Return", box: "checkSpeckleReduction", combo: "spinComboSpeckleReduction", setter: "setSpeckleReductionEnabled", key: Qt.Key_Return }
            ]
        }

        // Unchecking "Enable" disables the list and sends false; checking again enables it.
        function test_checkBoxes(row) {
            initializedPage()
            const box = part(row.box)
            enableKeyboardNavigation = true
            focusManager.groups = [box]
            keyboardActive = true
            const click = function() {
                if (row.key)
                    keyClick(row.key)
                else
                    mouseClick(box)
            }
            click()
            compare(probeManager.calls, [row.setter + " false"])
            verify(!box.checked)
            verify(!part(row.combo).enabled)
            click()
            compare(probeManager.calls, [row.setter + " false", row.setter + " true"])
            verify(box.checked)
            verify(part(row.combo).enabled)
        }

        // Before the first filling a list's changes send nothing; after a preset the refill sends them.
        function test_refillSendsTheSelections() {
            makePage()
            part("scaleSpinCombo").model = [1, 2]
            part("scaleSpinCombo").currentIndex = 1
            compare(probeManager.calls, [])
            page.initControls()
            probeManager.calls = []
            probeManager.imageEnhancement = 3
            probeManager.speckleReduction = "Pure View 3"
            probeManager.scale = 1
            page.initialized = false
            page.initControls()
            compare(probeManager.calls, ["setImageEnhancement 3", "setSpeckleReduction Pure View 3", "setScaleValue 1"])
        }

        function test_checkFrame_data() {
            return [
                { tag: "navigation", acc: false, keys: true, focus: true, border: 3 },
                { tag: "accessibility", acc: true, keys: true, focus: true, border: 0 },
                { tag: "mouse mode", acc: false, keys: false, focus: true, border: 0 },
                { tag: "not focused", acc: false, keys: true, focus: false, border: 0 }
            ]
        }

        function test_checkFrame(row) {
            initializedPage()
            const other = createTemporaryObject(otherComponent, window)
            enableKeyboardNavigation = true
            enableAccessibility = row.acc
            focusManager.groups = [other]
            keyboardActive = row.keys
            for (const name of ["imageEnhancement", "speckleReduction"]) {
                const box = part("check" + name.charAt(0).toUpperCase() + name.slice(1))
                if (row.focus)
                    box.forceActiveFocus()
                else
                    other.forceActiveFocus()
                compare(part(name + "Frame").border.width, row.border, name)
                compareColor(part(name + "Frame").border.color, ovtGS.focusOutlineColor)
            }
        }

        // The lists' groups with their check boxes, the three sliders and the scale list; in B mode
        // Tab passes over the wall filter and the scale.
        function test_tabOrder() {
            initializedPage()
            const spinGroups = function(name) {
                const spin = part(name)
                return [findChild(spin, "minusButton"), findChild(spin, "plusButton"), spin.combo]
            }
            const order = spinGroups("spinComboImageEnhancement").concat([part("checkImageEnhancement")],
                spinGroups("spinComboSpeckleReduction"), [part("checkSpeckleReduction")], sliders(),
                spinGroups("scaleSpinCombo"))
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
            focusManager.currentIndex = order.indexOf(part("soundVolumeSlider"))
            part("soundVolumeSlider").forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(other.activeFocus, "wall filter and scale passed over in B mode")
            compare(probeManager.calls, [])
        }
    }
}
