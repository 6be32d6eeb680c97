import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_SetupPages"

        function setupView() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE", width: 1100 })
            testClock.advance(500)
            return view
        }

        function stepOf(view) {
            return findChild(view, "vantorSetupPanel").currentStep
        }

        // A region the page's editors can work on: 10 px/mm, centred in the 240 x 240 frame.
        function calibratedRegion(view, size) {
            view.diameterCalibrationLine.setValue(10)
            compare(view.diameterCalibrationLine.value, 10)
            view.diameterRoi.setData(Qt.point(120, 120), size || Qt.point(105, 64), 0)
            view.diameterRoi.state = AbstractROI.NORMAL
            view.diameterRoi.testValidity()
            verify(view.diameterRoi.valid)
        }

        function typeInto(field, text) {
            const input = findChild(field, "field")
            mouseClick(input)
            tryVerify(() => input.activeFocus)
            input.selectAll()
            keyClick(Qt.Key_Delete)
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function openEditor(page, buttonName, editor) {
            const button = findChild(page, buttonName)
            verify(button.enabled, buttonName + " is enabled")
            mouseClick(button)
            tryVerify(() => editor.visible)
            tryVerify(() => findChild(editor.contentItem, "saveButton").width > 0)
        }

        // ---- calibration page ----

        function test_calibrationValueShowsTwoDecimals_data() {
            return [ { tag: "none", value: 0, text: "---" }, { tag: "in range", value: 12.5, text: "12.50" },
                     { tag: "out of range", value: 150, text: "150.00" } ]
        }

        function test_calibrationValueShowsTwoDecimals(data) {
            const view = setupView()
            const page = stepOf(view).calibrationPage
            view.diameterCalibrationLine.value = data.value
            compare(findChild(page, "valueButton").textButton, data.text)
            compare(findChild(page, "drawButton").valid, data.value > 0 && data.value <= 100)
        }

        function test_aTypedValuePlacesTheLine() {
            const view = setupView()
            const panel = findChild(view, "vantorSetupPanel")
            panel.setCalibrationLength(10)
            const page = stepOf(view).calibrationPage
            const line = view.diameterCalibrationLine
            openEditor(page, "valueButton", page.editor)
            const field = findChild(page.editor.contentItem, "valueField")
            typeInto(field, "12.50")
            compare(line.value, 12.5)
            compare(line.x1, 240 - 30, "30 px from the right edge")
            compare(line.x2, 240 - 30)
            compare(line.y1, (240 - 125) / 2, "centred, 12.5 x 10 mm long")
            compare(line.y2, (240 + 125) / 2)
            compare(findChild(page, "valueButton").textButton, "12.50")
            verify(field.valid)
            const save = findChild(page.editor.contentItem, "saveButton")
            verify(!save.disarmed)
            mouseClick(save)
            tryVerify(() => !page.editor.visible)
            compare(line.value, 12.5, "kept")
        }

        function test_anOutOfRangeValueCannotBeSaved() {
            const view = setupView()
            const page = stepOf(view).calibrationPage
            const line = view.diameterCalibrationLine
            line.setValue(5)
            openEditor(page, "valueButton", page.editor)
            const field = findChild(page.editor.contentItem, "valueField")
            typeInto(field, "15")
            compare(line.value, 15, "each key release writes the value")
            const placed = line.getBegin()
            compare(placed, Qt.point(240 - 30, (240 - 15 * 30) / 2), "a value in range places the line")
            keyClick("0")
            compare(line.value, 150, "the value is taken")
            compare(line.getBegin(), placed, "the line is not placed anew")
            verify(!field.valid, "the field is red")
            verify(!findChild(page, "drawButton").valid, "the draw button is red")
            const save = findChild(page.editor.contentItem, "saveButton")
            verify(save.disarmed)
            mouseClick(save)
            verify(page.editor.visible, "the editor stays open")
            tryVerify(() => findChild(view, "cannotSaveMessage").visible)
            findChild(view, "cannotSaveMessage").close()
            mouseClick(findChild(page.editor.contentItem, "cancelButton"))
            tryVerify(() => !page.editor.visible)
            compare(line.value, 5, "the value before the edit")
        }

        function test_cancelOnAnUncalibratedLineLeavesItAtZero() {
            const view = setupView()
            const page = stepOf(view).calibrationPage
            openEditor(page, "valueButton", page.editor)
            typeInto(findChild(page.editor.contentItem, "valueField"), "12.50")
            compare(view.diameterCalibrationLine.value, 12.5)
            mouseClick(findChild(page.editor.contentItem, "cancelButton"))
            tryVerify(() => !page.editor.visible)
            compare(view.diameterCalibrationLine.value, 0)
            compare(page.calibBeforeEdit, 0)
        }

        // ---- B-mode ROI page ----

        function test_regionTexts() {
            const view = setupView()
            const page = stepOf(view).roiPage
            compare(findChild(page, "positionButton").textButton, "---", "a region of no size")
            compare(findChild(page, "sizeButton").textButton, "---")
            compare(findChild(page, "rotationButton").textButton, "--.-")
            compare(findChild(page, "drawButton").imageSource, "qrc:/OVT_Common/images/edit2-roi.png")
            verify(!findChild(page, "drawButton").valid)
            calibratedRegion(view)
            compare(findChild(page, "sizeButton").textButton, "10.5 x 6.4")
            compare(findChild(page, "positionButton").textButton, "120 ; 120")
            compare(findChild(page, "rotationButton").textButton, "0.0")
            compare(findChild(page, "drawButton").imageSource, "qrc:/OVT_Common/images/edit2-roi-star.png")
            verify(findChild(page, "drawButton").valid)
            view.diameterCalibrationLine.value = 0
            compare(findChild(page, "sizeButton").textButton, "---", "no size without a calibration")
            verify(!findChild(page, "sizeButton").enabled)
            verify(findChild(page, "positionButton").enabled)
        }

        function test_aTooNarrowSizeCannotBeSaved() {
            const view = setupView()
            const page = stepOf(view).roiPage
            calibratedRegion(view, Qt.point(100, 80))
            openEditor(page, "sizeButton", page.sizeEditor)
            const w = findChild(page.sizeEditor.contentItem, "wField")
            const h = findChild(page.sizeEditor.contentItem, "hField")
            compare(w.externalValue, 10)
            compare(h.externalValue, 8)
            typeInto(w, "2.00")
            verify(!w.valid && !h.valid, "both size fields are red")
            const save = findChild(page.sizeEditor.contentItem, "saveButton")
            verify(save.disarmed)
            compare(view.diameterRoi.roiWidth, 20, "the region follows the typing")
            mouseClick(save)
            verify(page.sizeEditor.visible)
            tryVerify(() => findChild(view, "cannotSaveMessage").visible)
            findChild(view, "cannotSaveMessage").close()
            typeInto(w, "12.5")
            verify(w.valid && !save.disarmed)
            compare(view.diameterRoi.roiWidth, 125, "the region follows the typing")
            mouseClick(findChild(page.sizeEditor.contentItem, "cancelButton"))
            tryVerify(() => !page.sizeEditor.visible)
            compare(view.diameterRoi.roiWidth, 100, "the saved size")
            compare(view.diameterRoi.roiHeight, 80)
        }

        function test_positionAndRotationEditors() {
            const view = setupView()
            const page = stepOf(view).roiPage
            calibratedRegion(view, Qt.point(100, 80))
            openEditor(page, "positionButton", page.positionEditor)
            const x = findChild(page.positionEditor.contentItem, "xField")
            compare(x.externalValue, 120)
            typeInto(x, "100")
            compare(view.diameterRoi.roiPosition, Qt.point(100, 120))
            verify(x.valid)
            typeInto(x, "5")
            verify(!x.valid, "the region would leave the image")
            compare(view.diameterRoi.roiPosition, Qt.point(100, 120), "the region keeps what it accepted")
            mouseClick(findChild(page.positionEditor.contentItem, "cancelButton"))
            tryVerify(() => !page.positionEditor.visible)
            compare(view.diameterRoi.roiPosition, Qt.point(120, 120))

            openEditor(page, "rotationButton", page.rotationEditor)
            const r = findChild(page.rotationEditor.contentItem, "rField")
            typeInto(r, "-12.5")
            compare(view.diameterRoi.roiRotation, -12.5)
            const save = findChild(page.rotationEditor.contentItem, "saveButton")
            verify(!save.disarmed)
            mouseClick(save)
            tryVerify(() => !page.rotationEditor.visible)
            compare(view.diameterRoi.roiRotation, -12.5)
            compare(findChild(page, "rotationButton").textButton, "-12.5")
        }

        function test_theSensitivitySliderWritesWholeNumbers() {
            const view = setupView()
            const page = stepOf(view).roiPage
            const row = findChild(page, "sensitivityRow")
            verify(!row.visible)
            mouseMove(page, 20, 20)
            tryVerify(() => row.visible, 1000, "shown while the pointer is over the page")
            mouseMove(page, 20, page.height - 2)
            const slider = findChild(page, "sensitivitySlider")
            compare(slider.value, view.imtThreshold)
            mouseMove(slider, 37, slider.height / 2)
            verify(row.visible, "still shown with the pointer on it")
            mouseClick(slider, 37, slider.height / 2)
            verify(slider.value !== Math.floor(slider.value), "a value between whole numbers")
            compare(view.imtThreshold, Math.floor(slider.value))
            compare(CAR.imtThreshold, view.imtThreshold)
        }

        // A single click on a calibrated frame makes a region of the settings' size, which the engine
        // places on the vessel with the next frame.
        function test_aSingleClickPlacesARegion() {
            const view = setupView()
            view.diameterCalibrationLine.setValue(15)
            const page = stepOf(view).roiPage
            mouseClick(findChild(page, "drawButton"))
            compare(view.diameterRoi.state, AbstractROI.CREATION)
            const area = view.mediaPanel.aWorkAreaVP
            // Both walls of the artery (rows 60 to 180) lie in a region of 10 mm at 15 px/mm.
            mouseClick(area, 120, 132)
            const settings = CAR.getPluginSettings()
            compare(view.diameterRoi.roiWidth, settings["bmodeRoiWidth"] * 15)
            compare(view.diameterRoi.roiHeight, settings["bmodeRoiHeight"] * 15)
            verify(Math.abs(view.diameterRoi.roiPosition.y - 132) <= 1, "placed at the click")
            testClock.advance(50)
            view.player.deliverFrame(0.04)
            tryVerify(() => Math.abs(view.diameterRoi.roiPosition.y - 120) < 4, 5000,
                      "the engine moved the region onto the vessel, centred between its walls at row 120")
        }

        function test_keyboardEntersAndLeavesAPage() {
            window.enableKeyboardNavigation = true
            const view = setupView()
            const page = stepOf(view).calibrationPage
            page.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(page.focused)
            compare(focusManager.groups, page.focusGroups)
            verify(keyboardActive)
            keyClick(Qt.Key_Escape)
            verify(!page.focused)
            window.enableKeyboardNavigation = false
        }
    }
}
