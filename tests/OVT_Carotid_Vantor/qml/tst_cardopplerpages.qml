import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_DopplerPages"

        // The Doppler step of a video file's view, Doppler switched on unless asked otherwise.
        function dopplerView(doppler) {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE", width: 1100 })
            testClock.advance(60)
            const panel = findChild(view, "vantorSetupPanel")
            panel.panelIndex = panel.dopplerPanelIndex
            testClock.advance(600)
            compare(panel.currentStep.objectName, "dopplerStep")
            view.dopplerEnabled = doppler === undefined ? true : doppler
            return view
        }

        function stepOf(view) {
            return findChild(view, "vantorSetupPanel").currentStep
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

        function openPopup(page, buttonName, popup) {
            const button = findChild(page, buttonName)
            verify(button.visible && button.enabled, buttonName + " can be pressed")
            mouseClick(button)
            tryVerify(() => popup.opened)
        }

        // ---- calibration pages ----

        function test_valueTexts_data() {
            return [ { tag: "time, none", page: "dopplerXPage", value: 0, text: "---", valid: false },
                     { tag: "time, in range", page: "dopplerXPage", value: 50, text: "50.0", valid: true },
                     { tag: "time, out of range", page: "dopplerXPage", value: 20, text: "---", valid: false },
                     { tag: "velocity, none", page: "dopplerYPage", value: 0, text: "---", valid: false },
                     { tag: "velocity, in range", page: "dopplerYPage", value: 1.25, text: "1.250", valid: true },
                     { tag: "velocity, out of range", page: "dopplerYPage", value: 7, text: "7.000", valid: false } ]
        }

        function test_valueTexts(data) {
            const view = dopplerView()
            const page = stepOf(view)[data.page]
            const x = data.page === "dopplerXPage"
            const line = x ? view.dopplerXCalibrationLine : view.dopplerYCalibrationLine
            line.value = data.value
            compare(findChild(page, x ? "xCalibration" : "yCalibration").textButton, data.text)
            compare(findChild(page, x ? "xCalibrationButton" : "yCalibrationButton").valid, data.valid,
                    "the trace icon is red unless the value is in range")
        }

        function test_anOutOfRangeTimeIsKeptWithoutMovingTheLine() {
            const view = dopplerView()
            const page = stepOf(view).dopplerXPage
            const line = view.dopplerXCalibrationLine
            line.setValue(100)
            const begin = line.getBegin()
            const end = line.getEnd()
            openPopup(page, "xCalibration", page.editPopup)
            compare(page.calibXBeforeEdit, 100)
            const field = findChild(page.editPopup.contentItem, "dopplerCalibXTextInput")
            typeInto(field, "20")
            compare(line.value, 20, "the value is taken")
            compare(line.getBegin(), begin, "the line stays where it is")
            compare(line.getEnd(), end)
            verify(!field.valid)
            const save = findChild(page.editPopup.contentItem, "saveValueEditing")
            verify(!save.enabled, "Save waits for a valid value")
            compare(findChild(page, "xCalibration").textButton, "---")
            mouseClick(findChild(page.editPopup.contentItem, "cancelValueEditing"))
            tryVerify(() => !page.editPopup.visible)
            compare(line.value, 100, "Cancel brings back the saved value")
        }

        function test_cancelWithoutALineLeavesZero() {
            const view = dopplerView()
            const page = stepOf(view).dopplerXPage
            const line = view.dopplerXCalibrationLine
            compare(line.value, 0)
            openPopup(page, "xCalibration", page.editPopup)
            typeInto(findChild(page.editPopup.contentItem, "dopplerCalibXTextInput"), "100.0")
            compare(line.value, 100)
            mouseClick(findChild(page.editPopup.contentItem, "cancelValueEditing"))
            tryVerify(() => !page.editPopup.visible)
            compare(line.value, 0)
        }

        function test_aTypedVelocityIsSaved() {
            const view = dopplerView()
            const page = stepOf(view).dopplerYPage
            const line = view.dopplerYCalibrationLine
            openPopup(page, "yCalibration", page.editPopup)
            typeInto(findChild(page.editPopup.contentItem, "dopplerCalibYTextInput"), "1.25")
            compare(line.value, 1.25)
            const save = findChild(page.editPopup.contentItem, "saveValueEditing")
            verify(save.enabled)
            mouseClick(save)
            tryVerify(() => !page.editPopup.visible)
            compare(line.value, 1.25)
            compare(findChild(page, "yCalibration").textButton, "1.250")
        }

        function test_aNewLengthBeforeAnyTracingLeavesZero() {
            const view = dopplerView()
            const panel = findChild(view, "vantorSetupPanel")
            panel.dopplerCalibrationXIndex = 4
            compare(view.dopplerXCalibrationLine.logicalLength, 5)
            compare(view.dopplerXCalibrationLine.value, 0)
        }

        function test_thePagesFollowDopplerAndTheRecording() {
            const view = dopplerView(false)
            const step = stepOf(view)
            for (const page of [step.dopplerXPage, step.dopplerYPage, step.dopplerRoiPage])
                verify(!page.enabled, page.objectName + " off without Doppler")
            verify(!findChild(step.dopplerXPage, "comboXIndex").visible)
            view.dopplerEnabled = true
            for (const page of [step.dopplerXPage, step.dopplerYPage, step.dopplerRoiPage])
                verify(page.enabled, page.objectName + " on with Doppler")
            view.dataCollecting = true
            verify(!step.dopplerXPage.enabled)
            verify(!findChild(step.dopplerXPage, "comboXIndex").enabled, "no length while recording")
            verify(step.dopplerRoiPage.enabled, "the region page stays")
        }

        function test_theKeyboardEntersAPageAndItsPopup() {
            window.enableKeyboardNavigation = true
            const view = dopplerView()
            const page = stepOf(view).dopplerXPage
            view.dopplerXCalibrationLine.setValue(100)
            page.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(page.focused)
            compare(focusManager.groups, page.focusGroups)
            mouseClick(findChild(page, "xCalibration"))
            tryVerify(() => page.editPopup.opened)
            compare(focusManager.groups.map((item) => item.objectName),
                    ["dopplerCalibXTextInput", "cancelValueEditing", "saveValueEditing"])
            mouseClick(findChild(page.editPopup.contentItem, "cancelValueEditing"))
            tryVerify(() => !page.editPopup.visible)
            compare(focusManager.groups, page.focusGroups, "the page's groups are back")
            page.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            verify(!page.focused)
            window.enableKeyboardNavigation = false
        }

        // ---- region page ----

        function calibrated(view) {
            view.dopplerXCalibrationLine.setValue(50)
            view.dopplerYCalibrationLine.setValue(2)
            view.dopplerRoi.setData(Qt.point(120.6, 120.4), Qt.point(100, 60), 0)
            view.dopplerRoi.state = AbstractROI.NORMAL
            view.dopplerRoi.testValidity()
            verify(view.dopplerRoi.valid)
        }

        function test_withoutDopplerTheRegionCannotBeEdited() {
            const view = dopplerView(false)
            const page = stepOf(view).dopplerRoiPage
            verify(!findChild(page, "roiPosition").visible)
            verify(!findChild(page, "roiSize").visible)
            verify(!findChild(page, "dopplerThresholdSlider2").enabled)
        }

        function test_regionTexts_data() {
            return [ { tag: "calibrated", size: Qt.point(100, 60), x: 50, position: "120 ; 120", text: "2 x 30" },
                     { tag: "no width", size: Qt.point(0, 60), x: 50, position: "---", text: "---" },
                     { tag: "no time calibration", size: Qt.point(100, 60), x: 0, position: "120 ; 120", text: "---" } ]
        }

        function test_regionTexts(data) {
            const view = dopplerView()
            const page = stepOf(view).dopplerRoiPage
            calibrated(view)
            view.dopplerXCalibrationLine.value = data.x
            view.dopplerRoi.roiSize = data.size
            compare(findChild(page, "roiPosition").textButton, data.position)
            compare(findChild(page, "roiSize").textButton, data.text)
            if (data.x === 0)
                compare(findChild(page.sizePopup.contentItem, "roiW").externalValue, 0)
        }

        function test_aCentrePastTheEdgeCannotBeSaved() {
            const view = dopplerView()
            const page = stepOf(view).dopplerRoiPage
            calibrated(view)
            const roi = view.dopplerRoi
            openPopup(page, "roiPosition", page.positionPopup)
            compare(page.roiBeforeEdit, Qt.rect(120, 120, 100, 60))
            const roiX = findChild(page.positionPopup.contentItem, "roiX")
            typeInto(roiX, "100")
            compare(roi.roiPosition.x, 100, "a centre inside the frame is taken")
            typeInto(roiX, "230")
            compare(roi.roiPosition.x, 100, "the region does not move past the edge")
            const save = findChild(page.positionPopup.contentItem, "saveEditingPosition")
            verify(save.disarmed)
            mouseClick(save)
            const message = findChild(view, "cannotSaveMessage")
            tryVerify(() => message.visible, 2000, "the INFO message")
            compare(message.message, "INFO")
            verify(page.positionPopup.visible, "the popup stays open")
            message.close()
            mouseClick(findChild(page.positionPopup.contentItem, "cancelEditingPosition"))
            tryVerify(() => !page.positionPopup.visible)
            compare(roi.roiPosition, Qt.point(120, 120), "the saved centre, in whole pixels")
        }

        function test_aTypedSizeIsSavedAndCancelRestoresIt() {
            const view = dopplerView()
            const page = stepOf(view).dopplerRoiPage
            calibrated(view)
            const roi = view.dopplerRoi
            openPopup(page, "roiSize", page.sizePopup)
            typeInto(findChild(page.sizePopup.contentItem, "roiW"), "1.5")
            compare(roi.roiWidth, 75, "1.5 s at 50 px/s")
            typeInto(findChild(page.sizePopup.contentItem, "roiH"), "20.0")
            compare(roi.roiHeight, 40, "20 cm/s at 2 px per cm/s")
            mouseClick(findChild(page.sizePopup.contentItem, "cancelSizeEdit"))
            tryVerify(() => !page.sizePopup.visible)
            compare(roi.roiSize, Qt.point(100, 60))
            openPopup(page, "roiSize", page.sizePopup)
            typeInto(findChild(page.sizePopup.contentItem, "roiW"), "1.5")
            mouseClick(findChild(page.sizePopup.contentItem, "saveSizeEdit"))
            tryVerify(() => !page.sizePopup.visible)
            compare(roi.roiWidth, 75)
        }

        function test_theSliderShowsTheEngineThreshold_data() {
            return [ { tag: "inside", threshold: 40, shown: 40 }, { tag: "below", threshold: 0, shown: 1 },
                     { tag: "above", threshold: 150, shown: 100 } ]
        }

        function test_theSliderShowsTheEngineThreshold(data) {
            const view = dopplerView()
            const page = stepOf(view).dopplerRoiPage
            page.threshold = data.threshold
            compare(findChild(page, "dopplerThresholdSlider2").value, data.shown)
        }

        function test_zeroLineButtonsMoveTheEngineLine() {
            const view = dopplerView()
            const page = stepOf(view).dopplerRoiPage
            calibrated(view)
            const moved = signalSpy(CAR, "dopplerZeroLineChanged")
            mouseMove(page, page.width / 2, page.height / 2)
            tryVerify(() => findChild(page, "roiViewExtension").visible, 2000, "the strip shows while hovered")
            mouseClick(findChild(page, "testButton2"))
            mouseClick(findChild(page, "testButton1"))
            compare(moved.count, 2)
            verify(page.focusGroups.indexOf(findChild(page, "testButton1")) > 0)
        }

        function test_hiddenZeroLineIsLeftOutOfTheKeyboard() {
            archiveTest.setConfigFlag("HIDE_CAR_ZEROLINE_ADJ", true)
            const view = dopplerView()
            const page = stepOf(view).dopplerRoiPage
            verify(!findChild(page, "zeroLineRow").visible)
            compare(page.focusGroups.length, 4)
        }

        property Component spyComponent: SignalSpy {}
        function signalSpy(target, signalName) {
            return createTemporaryObject(spyComponent, this, { target: target, signalName: signalName })
        }
    }
}
