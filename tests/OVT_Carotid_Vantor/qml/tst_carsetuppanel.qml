import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_SetupPanel"

        // Wide enough for the Stiffness and IMT step's whole row.
        function setupView(properties) {
            currentStudy([])
            const view = makeView(Object.assign({ sourceOrigin: "VIDEOFILE", width: 1100 }, properties || {}))
            testClock.advance(500)
            return view
        }

        function panelOf(view) {
            const panel = findChild(view, "vantorSetupPanel")
            verify(panel, "the view hosts its setup panel")
            return panel
        }

        function test_lengthsAreChosenOnlyFromTheLists() {
            const panel = panelOf(setupView())
            compare(panel.calibrationIndex, 5, "30 mm")
            compare(panel.dopplerCalibrationXIndex, 3, "4 s")
            compare(panel.dopplerCalibrationYIndex, 0, "100 cm/s")
            compare(panel.calibrationLengthModel.count, 10)
            panel.calibrationIndex = 0
            compare(panel.setCalibrationLength(30), true)
            compare(panel.calibrationIndex, 5, "the sixth row")
            compare(panel.setCalibrationLength(32), false)
            compare(panel.calibrationIndex, 5, "the selection kept")
            compare(panel.setDopplerCalibrationY(210), false)
            compare(panel.dopplerCalibrationYIndex, 0)
            compare(panel.setDopplerCalibrationY(250), true)
            compare(panel.dopplerCalibrationYIndex, 12)
            compare(panel.setDopplerCalibrationX(10), true)
            compare(panel.dopplerCalibrationXIndex, 9)
            compare(panel.findIndexByValue(panel.calibrationLengthModel, "length", 45), 8)
            compare(panel.findIndexByValue(panel.calibrationLengthModel, "length", 46), -1)
        }

        function test_theSelectedLengthsAreTheLinesLogicalLengths() {
            const view = setupView()
            const panel = panelOf(view)
            compare(view.diameterCalibrationLine.logicalLength, 30)
            compare(view.dopplerXCalibrationLine.logicalLength, 4)
            compare(view.dopplerYCalibrationLine.logicalLength, 100)
            panel.setDopplerCalibrationX(7)
            panel.setDopplerCalibrationY(150)
            compare(view.dopplerXCalibrationLine.logicalLength, 7)
            compare(view.dopplerYCalibrationLine.logicalLength, 150)
        }

        // The box of the calibration page, through the mouse and the list's keys.
        function test_aShorterLengthRescalesTheDrawnLine() {
            const view = setupView()
            const panel = panelOf(view)
            const line = view.diameterCalibrationLine
            line.x1 = 20
            line.y1 = -30
            line.x2 = 20
            line.y2 = 270
            line.updateValue()
            compare(line.value, 10, "300 px over 30 mm")
            const box = findChild(panel.currentStep.calibrationPage, "lengthBox")
            mouseClick(box)
            let entry = null
            tryVerify(() => (entry = findChild(box.popup.contentItem, "entry2")) !== null && entry.width > 0)
            mouseMove(entry)
            tryVerify(() => entry.hovered)
            mouseClick(entry)
            compare(panel.calibrationIndex, 2, "15 mm")
            compare(box.currentText, "15")
            compare(line.value, 20)
            compare(line.getBegin(), Qt.point(20, -30), "the line did not move")
            compare(line.getEnd(), Qt.point(20, 270))
        }

        function test_aStoredFileBringsItsListedLengths_data() {
            return [
                { tag: "all 1, as a new file stores them", mm: 1, s: 1, cms: 1, index: [5, 0, 0], lengths: [30, 1, 100] },
                { tag: "listed", mm: 15, s: 6, cms: 220, index: [2, 5, 11], lengths: [15, 6, 220] },
                { tag: "another source", mm: 15, s: 6, cms: 220, source: "Video file", index: [5, 3, 0], lengths: [30, 4, 100] },
            ]
        }

        function test_aStoredFileBringsItsListedLengths(data) {
            const video = archiveTest.writeVideo("stored.mp4", 5)
            currentStudy([video])
            const file = CAR.currentStudyFile
            file.calLineLength = data.mm
            file.dopplerXLength = data.s
            file.dopplerYLength = data.cms
            const view = makeView({ sourceOrigin: "VIDEOFILE", width: 1100, sourceType: data.source || "Stored video file" })
            const panel = panelOf(view)
            compare([panel.calibrationIndex, panel.dopplerCalibrationXIndex, panel.dopplerCalibrationYIndex], data.index)
            compare([view.diameterCalibrationLine.logicalLength, view.dopplerXCalibrationLine.logicalLength,
                     view.dopplerYCalibrationLine.logicalLength], data.lengths)
        }

        // ---- steps ----

        // The setup panel's groups stand between the page buttons in the view's order.
        function panelGroupsOf(view) {
            return panelGroupsIn(view.focusGroups)
        }

        function panelGroupsIn(groups) {
            const from = groups.findIndex((item) => item && item.objectName === "buttonP")
            const to = groups.findIndex((item) => item && item.objectName === "buttonN")
            verify(from >= 0 && to > from, "the page buttons frame the panel's groups")
            return groups.slice(from + 1, to)
        }

        function test_theStepFollowsTheMode() {
            const view = setupView()
            const panel = panelOf(view)
            compare(panel.panelIndex, panel.stiffnessPanelIndex)
            compare(panel.currentStep.objectName, "stiffnessStep")
            compare(panelGroupsOf(view), panel.focusGroups)
            const stiffness = panel.currentStep
            compare(panel.focusGroups, [stiffness.calibrationPage, stiffness.roiPage, stiffness.bloodPressurePage,
                                        stiffness.infoButton])
            view.setImtAnalysis()
            compare(panel.currentStep.objectName, "imtStep")
            compare(panel.currentStep.opacity, 0, "the new step fades in")
            testClock.advance(250)
            verify(panel.currentStep.x > 0 && panel.currentStep.x < panel.width, "it slides in from the right")
            testClock.advance(300)
            compare(panel.currentStep.x, 0)
            compare(panel.currentStep.opacity, 1)
            compare(panelGroupsOf(view).length, 3)
            compare(panelGroupsOf(view)[0], panel.currentStep.calibrationPage)
            view.setPlaqueAnalysis()
            compare(panel.currentStep.objectName, "plaquesStep")
            compare(panel.focusGroups, [panel.currentStep.calibrationPage, panel.currentStep.plaquesPage,
                                        panel.currentStep.infoButton])
            panel.panelIndex = panel.dopplerPanelIndex
            compare(panel.currentStep.objectName, "dopplerStep")
            const doppler = panel.currentStep
            compare(panel.focusGroups, [findChild(doppler, "dopplerSwitch"), doppler.dopplerXPage,
                                        doppler.dopplerYPage, doppler.dopplerRoiPage, doppler.infoButton])
            panel.panelIndex = 7
            compare(panel.currentStep, doppler, "an index outside the steps shows nothing new")
        }

        function test_aCoveredStepIsDropped() {
            const view = setupView()
            const panel = panelOf(view)
            view.setImtAnalysis()
            panel.panelIndex = panel.dopplerPanelIndex
            testClock.advance(500)
            const stack = findChild(panel, "setupStack")
            compare(stack.depth, 1)
            panel.panelIndex = panel.dopplerPanelIndex
            compare(stack.depth, 1, "writing the index already set changes nothing")
        }

        function test_infoTexts_data() {
            return [
                { tag: "Stiffness and IMT", mode: 0, title: "Stiffness and IMT analysis",
                  sections: ["CALIBRATION", "ROI", "SENSITIVITY", "BLOOD PRESSURE"] },
                { tag: "IMT", mode: 1, title: "IMT Analysis", sections: ["CALIBRATION", "ROI", "SENSITIVITY"] },
                { tag: "Plaques", mode: 2, title: "Plaques Analysis", sections: ["CALIBRATION", "BORDERS", "PLAQUES", "DELETE"] },
                { tag: "Doppler from IMT", mode: 1, doppler: true, title: "Stiffness and IMT analysis - Doppler setup",
                  sections: ["ENABLE", "X CALIBRATION", "Y CALIBRATION", "ROI", "SENSITIVITY", "ZERO LINE"] },
            ]
        }

        function test_infoTexts(data) {
            const view = setupView()
            const panel = panelOf(view)
            view.currentAnalysisMode = data.mode
            if (data.doppler)
                panel.panelIndex = panel.dopplerPanelIndex
            testClock.advance(500)
            const step = panel.currentStep
            const button = step.infoButton
            mouseMove(button)
            tryVerify(() => button.hovered)
            mouseClick(button)
            tryVerify(() => step.infoPopup.visible)
            compare(step.infoPopup.title, data.title)
            compare(step.infoPopup.infoModel.map((s) => s.section), data.sections)
            const content = step.infoPopup.infoModel[0].content
            if (data.mode !== 2 || data.doppler)
                verify(content.length > 0)
            if (data.sections[0] === "CALIBRATION")
                compare(content, "Click the 'Trace the Line' button and draw a line of known length on the image."
                        + " The length can be chosen from the dropdown menu."
                        + "<br>You can directly enter or edit the calibration value in the text field."
                        + "<br>You can resize the calibration line with the mouse, dragging its extremities.")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !step.infoPopup.visible)
        }

        function test_pointingAtTheInfoButtonLightsThePages() {
            const view = setupView()
            const step = panelOf(view).currentStep
            verify(!step.calibrationPage.elementHovered)
            mouseMove(step.infoButton)
            tryVerify(() => step.infoButton.hovered)
            verify(step.calibrationPage.externalHovered && step.calibrationPage.elementHovered)
            verify(step.roiPage.elementHovered)
        }

        function test_pagesAreEnabledByTheState() {
            const view = setupView()
            const panel = panelOf(view)
            const step = panel.currentStep
            verify(step.calibrationPage.enabled && step.roiPage.enabled)
            view.dataCollecting = true
            verify(!step.calibrationPage.enabled, "no calibration while data is collected")
            verify(step.roiPage.enabled)
            view.viewSetupPanel = true
            panel.panelIndex = panel.dopplerPanelIndex
            verify(!panel.currentStep.dopplerSwitchBlock.enabled)
            view.dataCollecting = false
            verify(panel.currentStep.dopplerSwitchBlock.enabled)
        }

        function test_aProbeIsCalibratedFromItsDepthNotThePage() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "PROBE", grabberDevice: "CLARIUS", width: 1100 })
            testClock.advance(500)
            const step = panelOf(view).currentStep
            verify(!step.calibrationPage.enabled)
            verify(step.roiPage.enabled)
        }

        function test_theViewsFocusGroupsFollowTheStep() {
            window.enableKeyboardNavigation = true
            const view = setupView()
            const panel = panelOf(view)
            compare(focusManager.groups, view.focusGroups)
            compare(panelGroupsIn(focusManager.groups), panel.focusGroups)
            view.setPlaqueAnalysis()
            compare(panelGroupsIn(focusManager.groups).length, 3)
            compare(panelGroupsIn(focusManager.groups), panel.focusGroups, "the step's groups replace the last ones")
            panel.panelIndex = panel.dopplerPanelIndex
            const sw = findChild(panel.currentStep, "dopplerSwitch")
            compare(panelGroupsIn(focusManager.groups)[0], sw)
            sw.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(view.dopplerEnabled, true, "Space flips the switch")
            verify(keyboardActive)
            window.enableKeyboardNavigation = false
        }

        function test_theDopplerSwitchFlipsTheViewsSwitch() {
            const view = setupView()
            const panel = panelOf(view)
            panel.panelIndex = panel.dopplerPanelIndex
            testClock.advance(500)
            const sw = findChild(panel.currentStep, "dopplerSwitch")
            compare(sw.tooltipText, "Enable Doppler analysis")
            mouseMove(sw)
            mouseClick(sw)
            compare(view.dopplerEnabled, true)
            compare(CAR.enableDoppler, true)
            compare(sw.trigger, true)
            compare(sw.tooltipText, "Disable Doppler analysis")
            mouseClick(sw)
            compare(view.dopplerEnabled, false)
        }

        function test_drawingRequestsPrepareTheViewsItems() {
            const view = setupView()
            const panel = panelOf(view)
            const step = panel.currentStep
            view.diameterCalibrationLine.value = 10
            const calibrationDraw = findChild(step.calibrationPage, "drawButton")
            mouseClick(calibrationDraw)
            compare(view.diameterCalibrationLine.value, 0, "the line is reset")
            verify(view.diameterCalibrationLineSelector.enabled, "the next drag draws it")
            compare(panel.activeSelector, view.diameterCalibrationLineSelector)
            const frame = findChild(view, "setupPanelFrame")
            testClock.advance(320)
            compare(frame.opacity, 0, "the panel makes way for the drawing")
            verify(!frame.enabled)
            view.diameterCalibrationLineSelector.enabled = false
            testClock.advance(200)
            compare(frame.opacity, 1)
            mouseClick(findChild(step.roiPage, "drawButton"))
            compare(view.diameterRoi, view.mediaPanel.aROI_rectangleVP)
            compare(view.diameterRoi.state, AbstractROI.CREATION)
            compare(panel.activeSelector, view.diameterRoi)
        }

        function test_drawingInReviewReturnsToAnalysis_data() {
            return [ { tag: "calibration", page: "calibrationPage" }, { tag: "region", page: "roiPage" } ]
        }

        function test_drawingInReviewReturnsToAnalysis(data) {
            const view = setupView()
            const panel = panelOf(view)
            makeReady(view)
            view.startAcquisition()
            CAR.diameterReady(diameterResult(0.2))
            view.stopAcquisition()
            testClock.advance(10)
            verify(view.isReviewMode())
            compare(view.dataVoid, false)
            view.viewSetupPanel = true
            const page = panel.currentStep[data.page]
            mouseClick(findChild(page, "drawButton"))
            verify(view.isAnalysisMode())
            compare(view.dataVoid, true, "the recorded data is cleared first")
        }
    }
}
