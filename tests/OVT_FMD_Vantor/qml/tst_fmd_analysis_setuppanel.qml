import QtQuick
import QtTest
import Nuvrel 1.0
import ROIs 1.0
import OVTCommon 1.0
import OVTTest 1.0

// The FMD analysis view's setup panel and its pages, in the real view on the real plug-in and player:
// the steps walked with Previous and Next, the length lists, the short-video cover, and the timeline,
// calibration, region and Doppler pages driven with the mouse and the keyboard.
TestMainWindow {
    id: window

    property var addDocumentWindowComponent: null

    function showDashboardScreen() {
    }

    function showArchiveScreenAndOpenStudy(studyId) {
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        id: testCase
        name: "FMD_Analysis_SetupPanel"

        property string tenSeconds: ""
        readonly property var viewComponent: Qt.createComponent("qrc:/OVT_FMD_Vantor/qml/FMD_Analysis.qml")

        function initTestCase() {
            compare(viewComponent.status, Component.Ready, viewComponent.errorString())
        }

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            FMD.enableDoppler = false
            if (tenSeconds === "")
                tenSeconds = archiveTest.writeVideo("ten.mp4", 250)
            verify(tenSeconds !== "", "the test video is written")
        }

        function cleanup() {
            if (testClock.taken)
                testClock.release()
            FMD.currentStudyFile = null
            FMD.currentStudy = null
        }

        function useStudy(mediaFile) {
            const study = archiveTest.addStudy(FMD.getPluginUUID().toString(), "FMD_Vantor", -1, [mediaFile])
            verify(study, "the study is stored")
            FMD.currentStudy = study
            FMD.currentStudyFile = study.files[0]
            return study
        }

        function makeView(properties) {
            testClock.take()
            const view = createTemporaryObject(viewComponent, window, Object.assign({ width: 1400, height: 800 },
                                                                                     properties))
            verify(view, "the view is made")
            testClock.advance(60)
            testClock.release()
            return view
        }

        function videoView(path, properties) {
            useStudy(path || tenSeconds)
            const view = makeView(Object.assign({ sourceOrigin: "VIDEOFILE", processingMode: "ANALYSIS_MODE" },
                                                properties || {}))
            tryVerify(function() { return view.player.durationSeconds > 0 }, 30000, "the video's length is known")
            tryCompare(view.player, "isPaused", true, 30000)
            tryVerify(function() { return view.diameterCalibrationLine !== null && view.dopplerRoi !== null }, 30000,
                      "the work area is made")
            return view
        }

        function panelOf(view) {
            return findChild(view, "vantorSetupPanel")
        }

        function holderOf(view) {
            return findChild(view, "intervalHolder")
        }

        // A click, with the step's slide run to its end.
        function clickAndSettle(item) {
            testClock.take()
            mouseClick(item)
            testClock.advance(600)
            testClock.release()
        }

        function goToStep(view, index) {
            const panel = panelOf(view)
            while (panel.idxItem < index)
                clickAndSettle(findChild(view, "buttonN"))
            compare(panel.idxItem, index)
        }

        function field(input) {
            return findChild(input, "field")
        }

        // Replaces the field's text key by key, as the operator types it.
        function retype(input, text) {
            mouseClick(field(input))
            keyClick(Qt.Key_A, Qt.ControlModifier)
            keyClick(Qt.Key_Backspace)
            for (const c of text)
                keyClick(c)
        }

        // --- the panel: lists, setters, steps, short-video cover ---

        function test_lengthLists() {
            const view = videoView()
            const panel = panelOf(view)
            const lengths = []
            for (let i = 0; i < panel.diameterCalibrationLengths.count; ++i)
                lengths.push(panel.diameterCalibrationLengths.get(i).length)
            compare(lengths, [5, 10, 15, 20, 25, 30, 35, 40])
            const times = []
            for (let i = 0; i < panel.dopplerCalibrationXValues.count; ++i)
                times.push(panel.dopplerCalibrationXValues.get(i).value)
            compare(times, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10])
            const velocities = []
            for (let i = 0; i < panel.dopplerCalibrationYValues.count; ++i)
                velocities.push(panel.dopplerCalibrationYValues.get(i).value)
            compare(velocities, [100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 220, 250, 300])
            compare(panel.calibrationLengthModel, panel.diameterCalibrationLengths)
            // The defaults reach the lines: 30 mm, 4 s, 100 cm/s.
            compare(view.diameterCalibrationLine.logicalLength, 30)
            compare(view.dopplerXCalibrationLine.logicalLength, 4)
            compare(view.dopplerYCalibrationLine.logicalLength, 100)
        }

        function test_settersRefuseUnlistedValues() {
            const view = videoView()
            const panel = panelOf(view)
            compare(panel.diameterCalibrationIndex, 5)
            verify(!panel.setDiameterCalibrationLength(45), "the list ends at 40 mm")
            compare(panel.diameterCalibrationIndex, 5)
            verify(panel.setDiameterCalibrationLength(40))
            compare(panel.diameterCalibrationIndex, 7)
            compare(view.diameterCalibrationLine.logicalLength, 40)
            verify(!panel.setDopplerCalibrationX(11))
            compare(panel.dopplerCalibrationXIndex, 3)
            verify(panel.setDopplerCalibrationY(220))
            compare(panel.dopplerCalibrationYIndex, 11)
            compare(panel.findIndexByValue(panel.dopplerCalibrationYValues, "value", 105), -1)
        }

        // A stored file's lengths are 1 until something else is stored: only the time list has a 1.
        function test_storedFileSelections() {
            const view = videoView(tenSeconds, { sourceType: "Stored video file" })
            const panel = panelOf(view)
            compare(panel.diameterCalibrationIndex, 5, "30 mm")
            compare(panel.dopplerCalibrationYIndex, 0, "100 cm/s")
            compare(panel.dopplerCalibrationXIndex, 0, "1 s")
            compare(view.dopplerXCalibrationLine.logicalLength, 1)
            compare(FMD.currentStudyFile.dopplerXLength, 1)
            compare(FMD.currentStudyFile.calLineLength, 30, "the selection is stored back")
        }

        function test_nextHiddenOnTheLastStep_data() {
            return [
                { tag: "without blood pressure", pressure: false, last: 2 },
                { tag: "with blood pressure", pressure: true, last: 3 },
            ]
        }

        function test_nextHiddenOnTheLastStep(data) {
            archiveTest.setConfigFlag("FMDVANTOR_PRESSURE_IN_FMD", data.pressure)
            const view = videoView()
            const panel = panelOf(view)
            const next = findChild(view, "buttonNArea")
            const previous = findChild(view, "buttonPArea")
            compare(panel.idxItem, 0)
            compare(panel.title, "Timeline setup")
            verify(!previous.visible, "no Previous on the timeline")
            const titles = ["Timeline setup", "B-Mode setup", "Doppler setup", "Blood pressure setup"]
            for (let step = 1; step <= data.last; ++step) {
                verify(next.visible)
                clickAndSettle(findChild(view, "buttonN"))
                compare(panel.idxItem, step)
                compare(panel.title, titles[step])
                verify(previous.visible)
            }
            verify(!next.visible, "no Next on the last step")
            panel.goNext(3)
            panel.goNext(-1)
            compare(panel.idxItem, data.last, "goNext ignores 3 and -1")
            for (let step = data.last - 1; step >= 0; --step) {
                clickAndSettle(findChild(view, "buttonP"))
                compare(panel.idxItem, step)
                compare(panel.title, titles[step])
            }
            panel.goBack(0)
            compare(panel.idxItem, 0, "the timeline stays")
            verify(!previous.visible)
        }

        function test_stepFocusGroups() {
            const view = videoView()
            const panel = panelOf(view)
            compare(panel.focusGroups, [findChild(view, "timelinePage"), findChild(view, "timelineInfo")])
            verify(view.focusGroups.indexOf(findChild(view, "timelinePage")) > view.focusGroups.indexOf(findChild(view, "buttonP")))
            goToStep(view, 2)
            compare(panel.focusGroups.length, 5)
            compare(panel.focusGroups[0], findChild(view, "dopplerSwitchBlock"))
            compare(panel.focusGroups[3], findChild(view, "dopplerRoiPage"))
            verify(view.focusGroups.indexOf(findChild(view, "dopplerRoiPage")) >= 0, "the view's groups follow the step")
        }

        function test_shortVideoCover_data() {
            return [
                { tag: "FMD", vasodilation: false, tail: "FMD value will not be calculated." },
                { tag: "vasodilation", vasodilation: true, tail: "Vasodilation value will not be calculated." },
            ]
        }

        function test_shortVideoCover(data) {
            const view = videoView(archiveTest.writeVideo("seven.mp4", 175))
            tryCompare(view.player, "durationSeconds", 7, 30000)
            if (data.vasodilation)
                view.currentAnalysisMode = view.vasodilationMode
            const holder = holderOf(view)
            verify(!holder.valid)
            const cover = findChild(view, "shortVideoCover")
            verify(cover.visible)
            const seconds = data.vasodilation ? FMD.baselineTimeMinGTN + FMD.vasodilationTimeMinGTN
                                              : FMD.baselineTimeMinFMD + FMD.ischemiaTimeMinFMD + FMD.vasodilationTimeMinFMD
            compare(seconds, 10)
            const message = "This video is less than " + seconds + " sec long. "
                            + "You will be able to analyze the video but only instantaneous values will be generated. "
                            + data.tail
            compare(findChild(view, "shortVideoText").text, message)
            // The cover takes the pointer: the baseline cannot be edited.
            mouseClick(findChild(view, "baselineValue"))
            verify(!findChild(view, "timelineEditPopup").opened)
            mouseClick(findChild(view, "timelineInfo"))
            const info = findChild(view, "setupInfo")
            tryVerify(function() { return info.opened })
            compare(info.title, "Timeline setup")
            compare(info.infoModel.length, 1)
            compare(info.infoModel[0].section, "TIMELINE")
            compare(info.infoModel[0].content, message)
            info.close()
        }

        function test_timelineInfoNamesTheRanges() {
            const view = videoView()
            verify(!findChild(view, "shortVideoCover").visible)
            mouseClick(findChild(view, "timelineInfo"))
            const info = findChild(view, "setupInfo")
            tryVerify(function() { return info.opened })
            compare(info.infoModel[0].content,
                    "Set baseline, ischemia and vasodilation time, then press the 'Next' button.<br><br>"
                    + "Baseline [5..180 sec]<br>Ischemia [0..420 sec]<br>Vasodilation [5..1200 sec]<br><br>"
                    + "Note: the sum of the three values cannot be greater than the duration of the video clip.")
            info.close()
        }

        // --- the timeline page ---

        function test_timelineBaselineOutOfRange() {
            const view = videoView()
            const holder = holderOf(view)
            const before = holder.values.slice()
            mouseClick(findChild(view, "baselineValue"))
            const popup = findChild(view, "timelineEditPopup")
            tryVerify(function() { return popup.opened })
            const baseline = findChild(view, "baselineEditField")
            retype(baseline, "250")
            compare(holder.values[0], 250)
            compare(findChild(view, "baselineValue").text, "250", "the page follows the typing")
            verify(!baseline.valid)
            const save = findChild(view, "saveEditingValue")
            verify(save.disarmed)
            const cannotSave = findChild(view, "cannotSaveMessage")
            mouseClick(save)
            tryVerify(function() { return cannotSave.opened })
            verify(popup.opened, "a disarmed Save keeps the popup")
            cannotSave.close()
            tryVerify(function() { return !cannotSave.visible })
            mouseClick(findChild(view, "cancelEditingValue"))
            tryVerify(function() { return !popup.opened })
            compare(holder.values, before)
        }

        function test_timelineTotalAgainstTheVideo() {
            const view = videoView(archiveTest.writeVideo("long.mp4", 6250))
            tryCompare(view.player, "durationSeconds", 250, 30000)
            const holder = holderOf(view)
            holder.values = [25, 125, 100]
            compare(holder.videoLength, 250)
            const total = findChild(panelOf(view), "totalTime")
            compare(total.text, "250 / 250")
            compare(total.borderWidth, 1)
            mouseClick(findChild(view, "vasodilationValue"))
            const popup = findChild(view, "timelineEditPopup")
            tryVerify(function() { return popup.opened })
            const vasodilation = findChild(view, "vasodilationEditField")
            retype(vasodilation, "200")
            compare(holder.total, 350)
            compare(total.text, "350 / 250")
            const total2 = findChild(view, "totalTime2")
            for (const box of [total, total2]) {
                compare(box.borderWidth, 3)
                compare(box.borderOff, Qt.color("red"))
            }
            verify(findChild(view, "saveEditingValue").disarmed)
            retype(vasodilation, "100")
            compare(holder.total, 250)
            compare(total2.borderWidth, 1)
            verify(!findChild(view, "saveEditingValue").disarmed)
            mouseClick(findChild(view, "saveEditingValue"))
            tryVerify(function() { return !popup.opened })
            compare(holder.values, [25, 125, 100])
        }

        function test_timelineEmptyField_data() {
            return [
                { tag: "baseline", field: "baselineEditField", index: 0, valid: false },
                { tag: "ischemia", field: "ischemiaEditField", index: 1, valid: true },
                { tag: "vasodilation", field: "vasodilationEditField", index: 2, valid: false },
            ]
        }

        function test_timelineEmptyField(data) {
            const view = videoView()
            mouseClick(findChild(view, "baselineValue"))
            const popup = findChild(view, "timelineEditPopup")
            tryVerify(function() { return popup.opened })
            const input = findChild(view, data.field)
            retype(input, "")
            compare(holderOf(view).values[data.index], 0)
            compare(input.valid, data.valid)
            compare(findChild(view, "saveEditingValue").disarmed, !data.valid)
            mouseClick(findChild(view, "cancelEditingValue"))
            tryVerify(function() { return !popup.opened })
        }

        // The ischemia blocks go; the spacers keep the total where it stands in the mode "FMD".
        function test_timelineVasodilationModeKeepsTheTotal() {
            const view = videoView()
            const total = findChild(panelOf(view), "totalTime")
            const place = total.mapToItem(null, 0, 0)
            view.currentAnalysisMode = view.vasodilationMode
            verify(!findChild(view, "ischemiaValue").visible)
            compare(total.mapToItem(null, 0, 0), place)
            mouseClick(findChild(view, "baselineValue"))
            const popup = findChild(view, "timelineEditPopup")
            tryVerify(function() { return popup.opened })
            verify(!findChild(view, "ischemiaEditField").visible)
            const total2 = findChild(view, "totalTime2")
            const inPopup = total2.mapToItem(null, 0, 0)
            mouseClick(findChild(view, "cancelEditingValue"))
            tryVerify(function() { return !popup.opened })
            view.currentAnalysisMode = view.fmdMode
            mouseClick(findChild(view, "baselineValue"))
            tryVerify(function() { return popup.opened })
            compare(total2.mapToItem(null, 0, 0), inPopup)
            mouseClick(findChild(view, "cancelEditingValue"))
            tryVerify(function() { return !popup.opened })
        }

        function test_timelineAcousticAlertOfALiveSource() {
            let device = null
            const devices = function(list) { device = list.length > 0 ? list[list.length - 1] : null }
            GrabberManager.devicesReady.connect(devices)
            GrabberManager.announceLavfi([{ name: "lavfi", friendlyName: "Test source",
                                            graph: "testsrc=size=160x120:rate=25", fps: 25 }])
            GrabberManager.devicesReady.disconnect(devices)
            verify(device, "the grabber is announced")
            const view = makeView({ sourceOrigin: "GRABBER", processingMode: "ANALYSIS_MODE", grabberDevice: device })
            verify(!findChild(view, "totalTime").visible)
            const alert = findChild(view, "acousticAlertButton")
            verify(alert.visible)
            verify(view.enableAcusticAlert)
            compare(alert.imageSource, "qrc:/OVT_Common/images/soundOn.png")
            compare(alert.tooltipText, "Disable acoustic alert")
            archiveTest.startLog()
            mouseClick(alert)
            verify(!view.enableAcusticAlert)
            compare(alert.imageSource, "qrc:/OVT_Common/images/soundOff.png")
            compare(alert.tooltipText, "Enable acoustic alert")
            verify(archiveTest.logged("enableAcusticAlert: false"))
        }

        // --- the B-mode calibration page ---

        function test_calibrationFromTheLineAndTheLength() {
            const view = videoView()
            goToStep(view, 1)
            const line = view.diameterCalibrationLine
            line.setFromPoints(Qt.point(140, 10), Qt.point(140, 310))
            compare(line.value, 10)
            const value = findChild(view, "calibrationValue")
            compare(value.text, "10.00")
            const box = findChild(view, "calibrationLengthSelectorBox")
            mouseClick(box)
            tryVerify(function() { return box.popup.opened })
            let entry = null
            tryVerify(function() { entry = box.popup.contentItem.itemAtIndex(3); return entry !== null }, 5000,
                      "the 20 mm entry")
            mouseClick(entry)
            compare(panelOf(view).diameterCalibrationIndex, 3)
            compare(line.logicalLength, 20)
            compare(line.value, 15)
            compare(value.text, "15.00")
            verify(panelOf(view).setDiameterCalibrationLength(35))
            compare(box.currentIndex, 6, "the box follows a selection made elsewhere")
        }

        function test_calibrationTyped() {
            const view = videoView()
            goToStep(view, 1)
            const line = view.diameterCalibrationLine
            mouseClick(findChild(view, "calibrationValue"))
            const popup = findChild(view, "calibrationEditPopup")
            tryVerify(function() { return popup.opened })
            const input = findChild(view, "calibTextInput")
            retype(input, "12.5")
            compare(line.value, 12.5)
            fuzzyCompare(line.width, 375, 1e-6)
            verify(input.valid)
            mouseClick(findChild(view, "saveValueEdit"))
            tryVerify(function() { return !popup.opened })

            mouseClick(findChild(view, "calibrationValue"))
            tryVerify(function() { return popup.opened })
            const ends = [line.x1, line.y1, line.x2, line.y2]
            retype(input, "2.50")
            compare(line.value, 2.5)
            verify(!line.valid)
            verify(!input.valid)
            compare([line.x1, line.y1, line.x2, line.y2], ends, "the line does not move")
            compare(findChild(view, "calibrationValue").text, "---")
            verify(findChild(view, "lineCalibrationButton").valid === false)
            const save = findChild(view, "saveValueEdit")
            verify(save.disarmed)
            mouseClick(save)
            const cannotSave = findChild(view, "cannotSaveMessage")
            tryVerify(function() { return cannotSave.opened })
            cannotSave.close()
            tryVerify(function() { return !cannotSave.visible })
            verify(popup.opened)
            mouseClick(findChild(view, "cancelValueEdit"))
            tryVerify(function() { return !popup.opened })
            compare(line.value, 12.5)
            verify(line.valid)
        }

        // Without a calibration before the edit, Cancel leaves none, not the value typed meanwhile.
        function test_calibrationCancelWithoutCalibration() {
            const view = videoView()
            goToStep(view, 1)
            const line = view.diameterCalibrationLine
            compare(line.value, 0)
            mouseClick(findChild(view, "calibrationValue"))
            const popup = findChild(view, "calibrationEditPopup")
            tryVerify(function() { return popup.opened })
            retype(findChild(view, "calibTextInput"), "8.5")
            compare(line.value, 8.5)
            mouseClick(findChild(view, "cancelValueEdit"))
            tryVerify(function() { return !popup.opened })
            compare(line.value, 0)
            compare(findChild(view, "calibrationValue").text, "---")
        }

        function test_calibrationPageDisabledWhileCollecting() {
            const view = videoView()
            goToStep(view, 1)
            const page = findChild(view, "bmodeCalibrationPage")
            verify(page.enabled)
            view.dataCollecting = true
            verify(!page.enabled)
            view.dataCollecting = false
            verify(page.enabled)
        }

        // --- the B-mode ROI page ---

        function test_bmodeRoiShowsDashes() {
            const view = videoView()
            goToStep(view, 1)
            const position = findChild(view, "positionButton")
            const size = findChild(view, "sizeButton")
            const draw = findChild(view, "roiDrawButton")
            compare(position.text, "---")
            compare(size.text, "---")
            verify(!size.enabled)
            compare(draw.imageSource, "qrc:/OVT_Common/images/edit2-roi.png")
            view.diameterRoi.setData(Qt.point(80, 60), Qt.point(60, 40), 0)
            view.diameterRoi.testValidity()
            verify(view.diameterRoi.valid)
            compare(position.text, "80 ; 60")
            compare(size.text, "---", "no calibration")
            verify(!size.enabled, "no calibration")
            view.diameterCalibrationLine.setValue(10)
            compare(size.text, "6 x 4")
            verify(size.enabled)
            compare(draw.imageSource, "qrc:/OVT_Common/images/edit2-roi-star.png")
            view.diameterRoi.setData(Qt.point(80, 60), Qt.point(0, 40), 0)
            compare(position.text, "---")
            compare(size.text, "---")
        }

        function test_bmodeRoiSizeBelowTheMinimum() {
            const view = videoView()
            goToStep(view, 1)
            view.diameterCalibrationLine.setValue(10)
            view.diameterRoi.setData(Qt.point(80, 60), Qt.point(60, 40), 0)
            view.diameterRoi.testValidity()
            mouseClick(findChild(view, "sizeButton"))
            const popup = findChild(view, "sizePopup")
            tryVerify(function() { return popup.opened })
            const w = findChild(view, "roiW")
            retype(w, "3.50")
            verify(!w.valid)
            verify(!findChild(view, "roiH").valid)
            const save = findChild(popup.contentItem, "saveButton")
            verify(save.disarmed)
            mouseClick(save)
            const cannotSave = findChild(view, "cannotSaveMessage")
            tryVerify(function() { return cannotSave.opened })
            cannotSave.close()
            tryVerify(function() { return !cannotSave.visible })
            verify(popup.opened, "a disarmed Save keeps the editor")
            mouseClick(findChild(popup.contentItem, "cancelButton"))
            tryVerify(function() { return !popup.opened })
            compare(view.diameterRoi.roiWidth, 60)
            compare(view.diameterRoi.roiHeight, 40)
        }

        function test_bmodeRoiCentreOutsideTheImage() {
            const view = videoView()
            goToStep(view, 1)
            view.diameterRoi.setData(Qt.point(80, 60), Qt.point(60, 40), 0)
            view.diameterRoi.testValidity()
            mouseClick(findChild(view, "positionButton"))
            const popup = findChild(view, "positionPopup")
            tryVerify(function() { return popup.opened })
            retype(findChild(view, "roiX"), "0")
            verify(!findChild(view, "roiX").valid)
            verify(!findChild(view, "roiY").valid)
            compare(view.diameterRoi.roiPosition, Qt.point(80, 60), "the region stays where it was")
            retype(findChild(view, "roiX"), "70")
            verify(findChild(view, "roiX").valid)
            compare(view.diameterRoi.roiPosition, Qt.point(70, 60))
            mouseClick(findChild(popup.contentItem, "cancelButton"))
            tryVerify(function() { return !popup.opened })
            compare(view.diameterRoi.roiPosition, Qt.point(80, 60))
        }

        function test_bmodeRoiDrawingStartsWithoutRotation() {
            const view = videoView()
            goToStep(view, 1)
            view.diameterRoi.rotationEnabled = true
            mouseClick(findChild(view, "roiDrawButton"))
            verify(!view.diameterRoi.rotationEnabled)
            compare(view.diameterRoi.state, AbstractROI.CREATION)
            compare(panelOf(view).activeSelector, view.diameterRoi)
            view.diameterRoi.reset()
        }

        // --- the Doppler pages ---

        function test_dopplerTimeOutsideItsRange() {
            const view = videoView()
            goToStep(view, 2)
            const value = findChild(view, "xCalibration")
            verify(!value.visible, "hidden while Doppler is off")
            mouseClick(findChild(view, "dopplerSwitch"))
            verify(view.dopplerEnabled)
            compare(value.text, "---")
            compare(findChild(view, "yCalibration").text, "---")
            mouseClick(value)
            const popup = findChild(findChild(view, "dopplerXPage"), "editPopup")
            tryVerify(function() { return popup.opened })
            const input = findChild(view, "dopplerCalibXTextInput")
            retype(input, "20")
            verify(!input.valid)
            compare(view.dopplerXCalibrationLine.value, 20)
            verify(!findChild(view, "saveValueEditing").enabled)
            compare(value.text, "20.0", "shown although out of range")
            verify(!findChild(view, "xCalibrationButton").valid, "the trace icon is red")
            mouseClick(findChild(view, "cancelValueEditing"))
            tryVerify(function() { return !popup.opened })
            compare(view.dopplerXCalibrationLine.value, 0, "a saved value of 0 resets the line")
        }

        function test_dopplerThresholdShownUnchanged_data() {
            return [
                { tag: "below the range", threshold: 0 },
                { tag: "above the range", threshold: 140 },
                { tag: "inside", threshold: 37 },
            ]
        }

        function test_dopplerThresholdShownUnchanged(data) {
            const view = videoView()
            goToStep(view, 2)
            const slider = findChild(view, "dopplerThresholdSlider2")
            compare(slider.value, FMD.dopplerThreshold, "the engine's value when the page is made")
            view.dopplerThreshold = data.threshold
            compare(slider.value, data.threshold)
        }

        function test_dopplerZeroLineRow_data() {
            return [
                { tag: "shown by default", hide: undefined, shown: true },
                { tag: "hidden by the FMD flag", hide: "HIDE_FMD_ZEROLINE_ADJ", shown: false },
                { tag: "the carotid flag has no effect", hide: "HIDE_CAR_ZEROLINE_ADJ", shown: true },
            ]
        }

        function test_dopplerZeroLineRow(data) {
            if (data.hide)
                archiveTest.setConfigFlag(data.hide, true)
            const view = videoView()
            goToStep(view, 2)
            view.dopplerEnabled = true
            mouseMove(findChild(view, "dopplerRoiPage"), 20, 20)
            tryVerify(function() { return findChild(view, "roiViewExtension").visible }, 5000, "the strip shows while hovered")
            compare(findChild(view, "testButton1").visible, data.shown)
            compare(findChild(view, "zeroLineRow").visible, data.shown)
        }

        function test_dopplerSwitchTogglesFromTheKeyboard() {
            const view = videoView()
            goToStep(view, 2)
            enableKeyboardNavigation = true
            const block = findChild(view, "dopplerSwitchBlock")
            block.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(view.dopplerEnabled)
            compare(findChild(view, "dopplerSwitch").tooltipText, "Disable Doppler analysis")
            keyClick(Qt.Key_Return)
            verify(!view.dopplerEnabled)
            compare(findChild(view, "dopplerSwitch").tooltipText, "Enable Doppler analysis")
            // The switch stays usable while collecting; the calibration pages do not.
            view.dataCollecting = true
            mouseClick(findChild(view, "setupPanelButton"))
            verify(view.viewSetupPanel, "the setup frame shown again while collecting")
            mouseClick(findChild(view, "dopplerSwitch"))
            verify(view.dopplerEnabled)
            verify(!findChild(view, "dopplerXPage").enabled)
            verify(findChild(view, "dopplerRoiPage").enabled)
            view.dataCollecting = false
        }

        function test_dopplerRoiPageEnteredShowsItsStrip() {
            const view = videoView()
            goToStep(view, 2)
            view.dopplerEnabled = true
            enableKeyboardNavigation = true
            const page = findChild(view, "dopplerRoiPage")
            const strip = findChild(view, "roiViewExtension")
            verify(!strip.visible)
            page.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(page.focused)
            verify(strip.visible)
            compare(focusManager.groups, page.focusGroups)
            keyClick(Qt.Key_Escape)
            verify(!page.focused)
        }
    }
}


