import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

// The value editors of the FMD setup pages as the operator meets them with the mouse, in the real view
// on the real plug-in and player: the click that opens an editor gives its field the keyboard, so that
// the digits typed next land there.
TestMainWindow {
    id: window

    function showDashboardScreen() {
    }

    function showArchiveScreenAndOpenStudy(studyId) {
    }

    FmdViewCase {
        name: "FMD_Analysis_SetupEditors"

        function goToStep(view, index) {
            const panel = findChild(view, "vantorSetupPanel")
            while (panel.idxItem < index) {
                testClock.take()
                mouseClick(findChild(view, "buttonN"))
                testClock.advance(600)
                testClock.release()
            }
            compare(panel.idxItem, index)
        }

        function test_anOpenedEditorTakesTheKeyboard_data() {
            return [
                { tag: "baseline length", step: 0, button: "baselineValue", editor: "timelineEditPopup",
                  field: "baselineEditField", typed: "45",
                  written: (view) => findChild(view, "intervalHolder").values[0], expected: 45 },
                { tag: "calibration value", step: 1, button: "calibrationValue", editor: "calibrationEditPopup",
                  field: "calibTextInput", typed: "12.5",
                  written: (view) => view.diameterCalibrationLine.value, expected: 12.5 },
                { tag: "region position", step: 1, button: "positionButton", editor: "positionPopup",
                  field: "roiX", typed: "70", written: (view) => view.diameterRoi.roiPosition.x, expected: 70 },
                { tag: "Doppler time", step: 2, doppler: true, button: "xCalibration", editor: "editPopup",
                  page: "dopplerXPage", field: "dopplerCalibXTextInput", typed: "80",
                  written: (view) => view.dopplerXCalibrationLine.value, expected: 80 },
                { tag: "systolic pressure", step: 3, pressure: true, button: "systolicFieldView",
                  editor: "editPopup", page: "bloodPressurePage", field: "sysP", typed: "135",
                  written: (view) => view.systolicPressure, expected: 135 },
                { tag: "diastolic pressure", step: 3, pressure: true, button: "diastolicFieldView",
                  editor: "editPopup", page: "bloodPressurePage", field: "diaP", typed: "85",
                  written: (view) => view.diastolicPressure, expected: 85 },
            ]
        }

        function test_anOpenedEditorTakesTheKeyboard(data) {
            // The flag is read when the view is made.
            archiveTest.setConfigFlag("FMDVANTOR_PRESSURE_IN_FMD", !!data.pressure)
            const view = videoView()
            setUpBMode(view)
            goToStep(view, data.step)
            if (data.doppler)
                mouseClick(part(view, "dopplerSwitch"))
            const page = data.page ? part(view, data.page) : view
            const button = part(page, data.button)
            tryVerify(() => button.visible && button.enabled, 2000, data.button + " can be pressed")
            mouseClick(button)
            const editor = part(page, data.editor)
            tryVerify(() => editor.opened, 2000, "the editor opens")
            const input = findChild(part(editor.contentItem, data.field), "field")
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
