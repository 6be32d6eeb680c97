import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

// The value editors of the carotid setup pages as the operator meets them with the mouse: the click
// that opens an editor gives its field the keyboard, so that the digits typed next land there.
TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_SetupEditors"

        function setupView(step) {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE", width: 1100 })
            testClock.advance(60)
            const panel = findChild(view, "vantorSetupPanel")
            if (step === "dopplerStep") {
                panel.panelIndex = panel.dopplerPanelIndex
                view.dopplerEnabled = true
            }
            testClock.advance(600)
            compare(panel.currentStep.objectName, step)
            return view
        }

        // Lines and regions the editors can work on.
        function calibrate(view) {
            view.diameterCalibrationLine.setValue(10)
            view.diameterRoi.setData(Qt.point(120, 120), Qt.point(105, 64), 0)
            view.diameterRoi.state = AbstractROI.NORMAL
            view.diameterRoi.testValidity()
            view.dopplerXCalibrationLine.setValue(50)
            view.dopplerYCalibrationLine.setValue(2)
            view.dopplerRoi.setData(Qt.point(120, 120), Qt.point(100, 60), 0)
            view.dopplerRoi.state = AbstractROI.NORMAL
            view.dopplerRoi.testValidity()
        }

        function test_anOpenedEditorTakesTheKeyboard_data() {
            return [
                { tag: "calibration value", step: "stiffnessStep", page: "calibrationPage", button: "valueButton",
                  editor: "calibrationEditor", field: "valueField", typed: "12.5",
                  written: (view) => view.diameterCalibrationLine.value, expected: 12.5 },
                { tag: "systolic pressure", step: "stiffnessStep", page: "bloodPressurePage",
                  button: "systolicFieldView", editor: "pressurePopup", field: "sysP", typed: "135",
                  written: (view) => view.systolicPressure, expected: 135 },
                { tag: "diastolic pressure", step: "stiffnessStep", page: "bloodPressurePage",
                  button: "diastolicFieldView", editor: "pressurePopup", field: "diaP", typed: "85",
                  written: (view) => view.diastolicPressure, expected: 85 },
                { tag: "region position", step: "stiffnessStep", page: "roiPage", button: "positionButton",
                  editor: "positionEditor", field: "xField", typed: "110",
                  written: (view) => view.diameterRoi.roiPosition.x, expected: 110 },
                { tag: "Doppler time", step: "dopplerStep", page: "dopplerXPage", button: "xCalibration",
                  editor: "editPopup", field: "dopplerCalibXTextInput", typed: "80",
                  written: (view) => view.dopplerXCalibrationLine.value, expected: 80 },
                { tag: "Doppler velocity", step: "dopplerStep", page: "dopplerYPage", button: "yCalibration",
                  editor: "editPopup", field: "dopplerCalibYTextInput", typed: "1.5",
                  written: (view) => view.dopplerYCalibrationLine.value, expected: 1.5 },
                { tag: "Doppler region position", step: "dopplerStep", page: "dopplerRoiPage",
                  button: "roiPosition", editor: "positionPopup", field: "roiX", typed: "110",
                  written: (view) => view.dopplerRoi.roiPosition.x, expected: 110 },
            ]
        }

        function test_anOpenedEditorTakesTheKeyboard(data) {
            const view = setupView(data.step)
            calibrate(view)
            const page = findChild(view, "vantorSetupPanel").currentStep[data.page]
            verify(page, data.page)
            const button = findChild(page, data.button)
            verify(button && button.visible && button.enabled, data.button + " can be pressed")
            mouseClick(button)
            const editor = findChild(page, data.editor)
            verify(editor, data.editor)
            tryVerify(() => editor.opened, 2000, "the editor opens")
            const input = findChild(findChild(editor.contentItem, data.field), "field")
            verify(input, data.field)
            tryVerify(() => input.activeFocus, 2000, "the field has the keyboard")
            compare(input.selectedText, input.text, "its text is chosen, to be typed over")
            for (let i = 0; i < data.typed.length; ++i)
                keyClick(data.typed[i])
            compare(input.text, data.typed)
            compare(data.written(view), data.expected, "the value reaches its target")
        }
    }
}
