import QtQuick
import QtTest
import Nuvrel 1.0
import ROIs 1.0
import OVTCommon 1.0
import OVTTest 1.0

// The FMD analysis view's recording and saving, set-up restore, re-analysis and presets, on the real
// plug-in, player and preset store over the test's own archive; what is saved is read back from it.
TestMainWindow {
    id: window

    property int dashboardCalls: 0
    property var addDocumentWindowComponent: null
    property var device: null

    function showDashboardScreen() {
        ++dashboardCalls
    }

    function showArchiveScreenAndOpenStudy(studyId) {
    }

    Connections {
        target: GrabberManager
        function onDevicesReady(devices) {
            window.device = devices.length > 0 ? devices[devices.length - 1] : null
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    // Stands in for the alert sound.
    Component {
        id: soundComponent
        QtObject {
            function play() {
            }
        }
    }

    OVTTestCase {
        id: testCase
        name: "FMD_Recording"

        property string tenSeconds: ""
        property var study: null
        property string lockedFolder: ""
        property int operatorId: -1
        readonly property var viewComponent: Qt.createComponent("qrc:/OVT_FMD_Vantor/qml/FMD_Analysis.qml")

        function initTestCase() {
            compare(viewComponent.status, Component.Ready, viewComponent.errorString())
        }

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            operatorId = archiveTest.logInOperator(15)
            verify(operatorId > 0)
            verify(fmdTest.clearPresets())
            presetManager.refresh()
            FMD.enableDoppler = false
            FMD.dopplerThreshold = 50
            if (tenSeconds === "")
                tenSeconds = archiveTest.writeVideo("ten.mp4", 250)
            verify(tenSeconds !== "", "the test video is written")
        }

        function cleanup() {
            fmdTest.releasePool()
            if (lockedFolder !== "") {
                verify(fmdTest.unlockFolder(lockedFolder))
                lockedFolder = ""
            }
            FMD.currentStudyFile = null
            FMD.currentStudy = null
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, window, { target: target, signalName: signalName })
        }

        function useStudy(mediaFile) {
            study = archiveTest.addStudy(FMD.getPluginUUID().toString(), "FMD_Vantor", -1, [mediaFile])
            verify(study, "the study is stored")
            FMD.currentStudy = study
            FMD.currentStudyFile = study.files[0]
            return study
        }

        function makeView(properties) {
            if (!testClock.taken)
                testClock.take()
            const view = createTemporaryObject(viewComponent, window, Object.assign({ width: 1200, height: 700 },
                                                                                     properties))
            verify(view, "the view is made")
            testClock.advance(60)
            testClock.release()
            return view
        }

        function videoView(properties) {
            useStudy(tenSeconds)
            const view = makeView(Object.assign({ sourceOrigin: "VIDEOFILE", processingMode: "ANALYSIS_MODE" },
                                                properties || {}))
            // The start-up load ends with a seek to the start, which clears the Doppler envelope: it may
            // come after the video is paused.
            const seeks = spy(view.player, "seeked")
            tryCompare(view.player, "durationSeconds", 10, 30000)
            tryCompare(view.player, "isPaused", true, 30000)
            tryCompare(seeks, "count", 1, 30000)
            tryVerify(function() { return view.player.videoResolution.width === 160 }, 30000)
            return view
        }

        function grabberView() {
            useStudy(tenSeconds)
            GrabberManager.announceLavfi([{ name: "lavfi", friendlyName: "Test source",
                                            graph: "testsrc=size=160x120:rate=25", fps: 25 }])
            verify(window.device, "the grabber is announced")
            const view = makeView({ sourceOrigin: "GRABBER", processingMode: "ANALYSIS_MODE",
                                    grabberDevice: window.device })
            view.alertSound = createTemporaryObject(soundComponent, window)
            tryVerify(function() { return view.player.isLiveSource && view.player.videoFps > 0 }, 30000,
                      "the grabber's frames come")
            return view
        }

        function setUpBMode(view) {
            tryVerify(function() { return view.diameterCalibrationLine && view.diameterRoi })
            view.diameterCalibrationLine.setValue(10)
            view.diameterRoi.setData(Qt.point(80, 60), Qt.point(60, 40), 0)
            view.diameterRoi.testValidity()
            verify(view.bmodeValid)
        }

        function setUpDoppler(view) {
            view.dopplerEnabled = true
            view.dopplerXCalibrationLine.setValue(100)
            view.dopplerYCalibrationLine.setValue(2)
            view.dopplerRoi.setData(Qt.point(80, 60), Qt.point(60, 40), 0)
            view.dopplerRoi.testValidity()
            verify(view.dopplerValid)
        }

        function diameterResult(t, diameter) {
            return { "timestamp": t, "currDiameter": diameter, "meanDiameter": diameter,
                     "contour1": [Qt.point(10, 20), Qt.point(11, 21)], "contour2": [Qt.point(10, 60), Qt.point(11, 61)],
                     "nwCentral": 0, "fwCentral": 0 }
        }

        function dopplerResult(t, velPos) {
            return { "timestamp": t, "meanVelPos": velPos, "meanVelNeg": -10, "maxVel": 80, "minVel": -30,
                     "edVel": 12, "pwdBuffer": [1, 2, 3], "pwdExtraBuffer": [4, 5], "pwdContour": [Qt.point(1, 2)],
                     "peakPos": [Qt.point(3, 4)], "peakNeg": [], "peakED": [],
                     "zeroLine": [Qt.point(0, 50), Qt.point(100, 50)], "updateLine": [Qt.point(7, 0), Qt.point(7, 99)] }
        }

        function holderOf(view) {
            return findChild(view, "intervalHolder")
        }

        // Scripted frames of a stored video from 5 s on, with Doppler results while it is on.
        function recordFrames(view, count, velPos) {
            view.dataCollecting = true
            for (let i = 0; i < count; ++i) {
                const t = 5 + i * 0.04
                FMD.diameterReady(diameterResult(t, 4 + i * 0.01))
                FMD.dopplerReady(dopplerResult(t, velPos))
            }
            view.dataCollecting = false
        }

        function saveAndWait(view) {
            const saved = spy(view, "documentSaved")
            const doc = view.createAndSaveDocument()
            verify(doc, "a document is made")
            tryCompare(saved, "count", 1, 30000)
            return doc
        }

        // The document as the archive gives it back.
        function readBack(doc) {
            const stored = archiveTest.loadStudy(study.id)
            verify(stored)
            const copy = stored.getDocumentFromId(doc.id)
            verify(copy, "the document row is stored")
            verify(copy.load(doc.id), "the data file reads")
            return copy
        }

        function button(dialog, name) {
            const item = findChild(dialog.contentItem, name)
            tryVerify(function() { return item && item.visible })
            return item
        }

        // --- saving ---

        function test_storedVideoSavedAndReadBack_data() {
            return [
                { tag: "FMD", mode: 0, type: "FMD" },
                { tag: "vasodilation: no ischemia field", mode: 1, type: "Vasodilation" },
            ]
        }

        function test_storedVideoSavedAndReadBack(data) {
            const view = videoView()
            view.currentAnalysisMode = data.mode
            holderOf(view).values = data.mode === 0 ? [5, 2, 3] : [5, 0, 5]
            setUpBMode(view)
            view.systolicPressure = 120
            view.diastolicPressure = 80
            recordFrames(view, 3, 20)
            verify(!view.dataSaved)
            const tag = archiveTest.rows("SELECT id FROM tags ORDER BY id LIMIT 1")[0].id
            findChild(view, "tagsManager").currentTags = [{ id: tag, name: "chosen" }]

            const doc = saveAndWait(view)
            verify(view.dataSaved)
            verify(!view.dataVoid, "a stored video keeps its series shown")
            compare(view.instantDiameterData.datasize(), 251, "sized to the video's 10 s at 25 frames a second")
            compare(view.lastdocsaved, doc)

            const copy = readBack(doc)
            compare(copy.getDocumentType(), data.type)
            compare(copy.creator_id, operatorId)
            compare(copy.last_modifier_id, operatorId)
            compare(copy.baselineDuration, 5)
            compare(copy.originalBaselineDuration, 5)
            if (data.mode === 0) {
                compare(copy.ischemiaDuration, 2)
                compare(copy.vasodilationDuration, 3)
                compare(copy.originalIschemiaDuration, 2)
            } else {
                compare(copy.ischemiaDuration, undefined)
                compare(copy.originalIschemiaDuration, undefined)
                compare(copy.vasodilationDuration, 5)
            }
            for (const series of [copy.instantDiameter, copy.meanDiameter, copy.shearPositive, copy.shearNegative,
                                  copy.velocityPositive, copy.velocityNegative, copy.velocityMax, copy.velocityMin,
                                  copy.velocityEd])
                compare(series.datasize(), 251)
            for (const list of [copy.roisDiameter, copy.pointsDiameter, copy.roisDoppler, copy.pointsDoppler,
                                copy.posPeakPointsDoppler, copy.negPeakPointsDoppler, copy.edPeakPointsDoppler,
                                copy.calibrationLines, copy.dopplerX_CalibrationLines, copy.dopplerY_CalibrationLines])
                compare(list.listSize(), 251)
            compare(copy.instantDiameter.valueAt(5.04), 4.01)
            compare(copy.systolicPressure, 120)
            compare(copy.diastolicPressure, 80)
            compare(copy.calibrationValue, 10)
            compare(copy.pwVelBuffer.datasize(), 0, "Doppler was off")
            compare(copy.pwVelStartTime, -1)
            compare(copy.getFile(0).id, study.files[0].id, "the media file is associated")
            const tags = archiveTest.rows("SELECT tag_id FROM documents_tags WHERE document_id = " + doc.id)
            compare(tags.length, 1)
            compare(tags[0].tag_id, tag)
        }

        function test_dopplerSavedOnlyWhenRecorded_data() {
            return [
                { tag: "valid velocity", velocity: 20, enabled: true },
                { tag: "no valid velocity", velocity: undefined, enabled: false },
            ]
        }

        function test_dopplerSavedOnlyWhenRecorded(data) {
            const view = videoView()
            setUpBMode(view)
            setUpDoppler(view)
            recordFrames(view, 3, data.velocity === undefined ? view.nullValue : data.velocity)
            // Read before the save: a late seek of the player clears the view's buffers.
            const recorded = view.pwVelocityBuffer.datasize() + view.pwVelocityExtraBuffer.datasize()
            const doc = saveAndWait(view)
            const copy = readBack(doc)
            compare(copy.dopplerEnabled, data.enabled)
            compare(copy.pwVelBuffer.datasize(), recorded, "the envelope and then the extra values")
            verify(copy.pwVelBuffer.datasize() > 0)
            compare(copy.pwVelStartTime, 5)
        }

        function test_commonCalibrationValue_data() {
            return [
                { tag: "within 0.005", values: [3.0, 3.004], common: 3.0 },
                { tag: "beyond 0.005", values: [3.0, 3.006], common: null },
                { tag: "empty entries skipped", values: [null, 3.0, null, 3.0], common: 3.0 },
            ]
        }

        // The records as the road makes them, one frame per value.
        function test_commonCalibrationValue(data) {
            const view = videoView()
            setUpBMode(view)
            view.dataCollecting = true
            for (let i = 0; i < data.values.length; ++i) {
                if (data.values[i] === null)
                    continue
                view.diameterCalibrationLine.setValue(data.values[i])
                FMD.diameterReady(diameterResult(5 + i * 0.04, 4))
            }
            view.dataCollecting = false
            view.dataSaved = false
            const doc = FMD.createPluginStudyDocument("FMD")
            const common = view.computeCalibrationValue(doc, view.diameterCalibrationLines)
            const expected = data.common === null ? doc.nullValue() : data.common
            compare(common, expected)
            compare(readBack(saveAndWait(view)).calibrationValue, expected, "through the save")
        }

        // The picture the player kept at the start: the frame with its overlays at the frame's size.
        function test_analysisPictureSaved() {
            const view = videoView()
            setUpBMode(view)
            const stored = spy(view, "analysisImageStored")
            mouseClick(findChild(view, "startAnalysisButton"))
            verify(view.dataCollecting)
            tryCompare(stored, "count", 1, 30000)
            tryVerify(function() { return view.instantDiameterData.datasize() > 0 }, 30000, "frames are recorded")
            mouseClick(findChild(view, "stopAnalysisButton"))
            tryCompare(view, "dataCollecting", false, 30000)
            compare(fmdTest.imageSize(view.player.getStoredImage()), Qt.size(160, 120))
            const copy = readBack(saveAndWait(view))
            compare(fmdTest.imageSize(copy.picture), Qt.size(160, 120))
        }

        // A live recording into a new media file, cut at its position; cleared once the save completed.
        function test_liveRecordingSaved() {
            const view = grabberView()
            setUpBMode(view)
            const filesBefore = study.files.length
            mouseClick(findChild(view, "startAnalysisButton"))
            verify(view.dataCollecting)
            compare(study.files.length, filesBefore + 1, "the recording's media file")
            const file = FMD.currentStudyFile
            compare(file.ext, "mp4")
            compare(view.player.outputFile, file.fileUrl())
            tryVerify(function() { return view.player.realPosition > 1.2 && !view.dataVoid }, 30000)
            mouseClick(findChild(view, "stopAnalysisButton"))
            tryCompare(view, "dataCollecting", false, 30000)
            verify(view.viewSetupPanel)
            // Resuming appends to the same file.
            mouseClick(findChild(view, "startAnalysisButton"))
            compare(FMD.currentStudyFile, file)
            compare(study.files.length, filesBefore + 1)

            const saved = spy(view, "documentSaved")
            view.saveAnalysis()
            const dialog = findChild(view, "saveOfflineDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.title, "Saving document?")
            compare(dialog.text, "Saving data will stop the analysis. Are you sure you want to continue?")
            // The grabber's clock runs ahead of the wall clock and on while the save is made: the cut
            // lies between the positions before the answer and after the save.
            const before = Math.floor(view.player.realPosition)
            mouseClick(button(dialog, "okButton"))
            tryCompare(saved, "count", 1, 30000)
            const after = Math.floor(view.player.realPosition)
            verify(!view.player.recording)
            verify(!view.dataCollecting)
            verify(view.dataVoid, "cleared for a new recording")
            verify(view.dataSaved)
            compare(view.instantDiameterData.datasize(), 0)
            const copy = readBack(saved.signalArguments[0][0])
            const cut = [copy.baselineDuration, copy.ischemiaDuration, copy.vasodilationDuration]
            const cutAt = p => [Math.min(p, 60), Math.max(0, Math.min(p - 60, 300)), Math.max(0, Math.min(p - 360, 240))]
            let reached = false
            for (let p = before; p <= after; ++p)
                reached = reached || JSON.stringify(cutAt(p)) === JSON.stringify(cut)
            verify(reached, "cut at the recording position, between " + before + " and " + after + " s: " + cut)
            compare(copy.getFile(0).id, file.id)
            verify(file.id > 0)
        }

        function test_discardingAnUnsavedLiveRecording() {
            const view = grabberView()
            setUpBMode(view)
            mouseClick(findChild(view, "startAnalysisButton"))
            const file = FMD.currentStudyFile
            const path = study.filePath(file.computePath())
            tryVerify(function() { return !view.dataVoid && view.player.realPosition > 0.5 }, 30000)
            mouseClick(findChild(view, "stopAnalysisButton"))
            tryCompare(view, "dataCollecting", false, 30000)
            view.player.stopRecordingPlayer()
            tryVerify(function() { return archiveTest.fileExists(path) }, 30000, "the recording is written")
            findChild(view, "cancelAnalysisDialog").open()
            const dialog = findChild(view, "cancelAnalysisDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "Are you sure you want to discard the recorded data?")
            mouseClick(button(dialog, "okButton"))
            verify(!archiveTest.fileExists(path), "the media file goes")
            verify(study.files.indexOf(file) < 0)
            compare(archiveTest.rows("SELECT id FROM files WHERE study_id = " + study.id).length, study.files.length)
            verify(view.dataVoid)
            verify(view.dataSaved)
        }

        function disarmedWhileSaving(view) {
            return ["homeButton", "archiveButton", "openSourceButton", "saveDocumentButton", "cancelAnalysisButton",
                    "startAnalysisButton"].filter(name => !findChild(view, name).disarmed)
        }

        // While the save of a live recording waits on the pool, nothing records into its media file,
        // saves it again or discards it; afterwards the next recording gets a media file of its own.
        function test_liveSaveInFlight() {
            const view = grabberView()
            setUpBMode(view)
            mouseClick(findChild(view, "startAnalysisButton"))
            const file = FMD.currentStudyFile
            const path = study.filePath(file.computePath())
            tryVerify(function() { return view.player.realPosition > 1.2 && !view.dataVoid }, 30000)
            const saved = spy(view, "documentSaved")
            view.saveAnalysis()
            const dialog = findChild(view, "saveOfflineDialog")
            tryCompare(dialog, "opened", true)
            verify(fmdTest.holdPool(), "the pool is held")
            mouseClick(button(dialog, "okButton"))
            // The save's own part is done, its document listed; the pool has yet to store it.
            tryCompare(view, "dataCollecting", false, 30000)
            compare(study.documents.length, 1)
            compare(saved.count, 0)
            compare(disarmedWhileSaving(view), [], "every command that would touch the recording is disarmed")
            verify(view.savingDocument)
            const recorded = view.instantDiameterData.datasize()

            mouseClick(findChild(view, "startAnalysisButton"))
            mouseClick(findChild(view, "saveDocumentButton"))
            mouseClick(findChild(view, "cancelAnalysisButton"))
            mouseClick(findChild(view, "homeButton"))
            verify(!view.dataCollecting, "no new recording")
            verify(!view.player.recording)
            compare(FMD.currentStudyFile, file)
            compare(view.instantDiameterData.datasize(), recorded)
            compare(study.documents.length, 1, "one document of one recording")
            compare(dialogsOpen(view), [], "no question asked")
            compare(dashboardCalls, 0)
            verify(view.createAndSaveDocument() === null, "a second save is refused")

            fmdTest.releasePool()
            tryCompare(saved, "count", 1, 30000)
            verify(!view.savingDocument)
            verify(view.dataSaved && view.dataVoid, "cleared for the next recording")
            compare(archiveTest.rows("SELECT id FROM documents").length, 1)
            tryVerify(function() { return viewFixtures.videoFrames(path) > 0 }, 30000, "the recording reads")
            const frames = viewFixtures.videoFrames(path)

            mouseClick(findChild(view, "startAnalysisButton"))
            verify(view.dataCollecting, "armed again once saved")
            verify(FMD.currentStudyFile !== file, "a media file of its own")
            verify(String(view.player.outputFile) !== String(file.fileUrl()))
            tryVerify(function() { return !view.dataVoid && view.player.realPosition > 0.5 }, 30000)
            mouseClick(findChild(view, "stopAnalysisButton"))
            tryCompare(view, "dataCollecting", false, 30000)
            view.player.stopRecordingPlayer()
            compare(viewFixtures.videoFrames(path), frames, "the saved document's video is left as it was")
            compare(saved.signalArguments[0][0].getFile(0), file)
        }

        function dialogsOpen(view) {
            return ["cancelAnalysisDialog", "saveOfflineDialog", "exitHomeDialog", "exitArchiveDialog",
                    "openSourceDialog"].filter(name => findChild(view, name).opened)
        }

        // A stored video plays on while its document is saved: what it recorded meanwhile stays unsaved.
        function test_storedVideoRecordedWhileSaving_data() {
            return [
                { tag: "nothing recorded meanwhile", frames: 0, saved: true },
                { tag: "frames recorded meanwhile", frames: 2, saved: false },
            ]
        }

        function test_storedVideoRecordedWhileSaving(data) {
            const view = videoView()
            setUpBMode(view)
            recordFrames(view, 3, 20)
            const saved = spy(view, "documentSaved")
            verify(fmdTest.holdPool(), "the pool is held")
            mouseClick(findChild(view, "saveDocumentButton"))
            tryCompare(study.documents, "length", 1, 30000)
            verify(findChild(view, "saveDocumentButton").disarmed)
            view.dataCollecting = true
            for (let i = 0; i < data.frames; ++i)
                FMD.diameterReady(diameterResult(6 + i * 0.04, 4.5))
            view.dataCollecting = false
            mouseClick(findChild(view, "saveDocumentButton"))
            fmdTest.releasePool()
            tryCompare(saved, "count", 1, 30000)
            compare(view.dataSaved, data.saved)
            compare(findChild(view, "saveDocumentButton").disarmed, data.saved)
            compare(archiveTest.rows("SELECT id FROM documents").length, 1)
        }

        // The save fails in the pool: the live recording stays, unsaved, and the operator is told.
        function test_failedLiveSaveKeepsTheRecording() {
            const view = grabberView()
            setUpBMode(view)
            mouseClick(findChild(view, "startAnalysisButton"))
            tryVerify(function() { return !view.dataVoid && view.player.realPosition > 0.5 }, 30000)
            mouseClick(findChild(view, "stopAnalysisButton"))
            tryCompare(view, "dataCollecting", false, 30000)
            const recorded = view.instantDiameterData.datasize()
            verify(recorded > 0)
            const folder = String(study.getStudyDirPath()).replace("file://", "")
            verify(folder !== "")
            verify(fmdTest.lockFolder(folder))
            lockedFolder = folder
            const failed = spy(view, "documentSaveFailed")
            const saved = spy(view, "documentSaved")
            view.saveAnalysis()
            tryCompare(failed, "count", 1, 30000)
            tryCompare(findChild(view, "saveFailedMessage"), "opened", true)
            compare(saved.count, 0)
            verify(!view.dataSaved, "still to be saved")
            verify(!view.dataVoid)
            verify(view.instantDiameterData.datasize() >= recorded, "the recording stays on screen")
            compare(study.documents.length, 0, "the failed document leaves the study's list")
            compare(archiveTest.rows("SELECT id FROM documents").length, 0)
        }

        // --- set-up restore ---

        function test_storedFileWithoutDopplerRegion() {
            useStudy(tenSeconds)
            const file = FMD.currentStudyFile
            file.calLineStartPoint = "(140, 10)"
            file.calLineEndPoint = "(140, 100)"
            file.calLineValue = 3
            file.calLineLength = 30
            file.dopplerXStartPoint = "(10, 100)"
            file.dopplerXEndPoint = "(110, 100)"
            file.dopplerXValue = 50
            file.dopplerXLength = 2
            file.dopplerRoiPos = ""
            file.dopplerRoiSize = ""
            file.dopplerSensitivity = 77
            FMD.dopplerThreshold = 40
            const view = makeView({ sourceOrigin: "VIDEOFILE", sourceType: "Stored video file" })
            tryVerify(function() { return view.diameterCalibrationLine !== null })
            compare(view.diameterCalibrationLine.logicalLength, 30)
            fuzzyCompare(view.diameterCalibrationLine.value, 3, 0.001)
            compare(view.dopplerXCalibrationLine.logicalLength, 2)
            fuzzyCompare(view.dopplerXCalibrationLine.value, 50, 0.001)
            compare(view.dopplerYCalibrationLine.value, 0, "the Y texts are not set")
            compare(view.dopplerRoi.roiSize, Qt.point(0, 0), "the Doppler region stays as it was")
            verify(FMD.dopplerThreshold !== 77, "nor its sensitivity")
            verify(!view.dopplerEnabled)
        }

        function test_dicomCalibration_data() {
            return [
                { tag: "B-mode without region bounds",
                  dicom: { hasBModeCalibration: "TRUE", bmode_x0: "", bmode_x1: "", bmode_y0: "", bmode_calib: "3" },
                  p0: Qt.point(10, 10), p1: Qt.point(10, 70), doppler: false },
                { tag: "B-mode within its bounds",
                  dicom: { hasBModeCalibration: "TRUE", bmode_x0: "0", bmode_x1: "150", bmode_y0: "20",
                           bmode_calib: "4" },
                  p0: Qt.point(140, 30), p1: Qt.point(140, 110), doppler: false },
                { tag: "Doppler",
                  dicom: { hasBModeCalibration: "FALSE", hasDopplerCalibration: "TRUE", doppler_x0: "0",
                           doppler_x1: "150", doppler_y0: "0", doppler_y1: "110", doppler_calibx: "50",
                           doppler_caliby: "0.5" },
                  doppler: true },
            ]
        }

        function test_dicomCalibration(data) {
            const view = videoView()
            view.dicom_data = data.dicom
            view.setFromDicom()
            compare(view.dicom_data, null)
            compare(view.dopplerEnabled, data.doppler)
            if (!data.doppler) {
                compare(view.diameterCalibrationLine.getBegin(), data.p0)
                compare(view.diameterCalibrationLine.getEnd(), data.p1)
                compare(view.diameterCalibrationLine.logicalLength, 20)
                compare(view.diameterCalibrationLine.value, Number(data.dicom.bmode_calib))
                return
            }
            compare(view.dopplerXCalibrationLine.getBegin(), Qt.point(10, 100))
            compare(view.dopplerXCalibrationLine.getEnd(), Qt.point(110, 100))
            compare(view.dopplerXCalibrationLine.logicalLength, 2)
            compare(view.dopplerXCalibrationLine.value, 50)
            compare(view.dopplerYCalibrationLine.getBegin(), Qt.point(140, 100))
            compare(view.dopplerYCalibrationLine.getEnd(), Qt.point(140, 50))
            compare(view.dopplerYCalibrationLine.logicalLength, 100)
            compare(view.dopplerYCalibrationLine.value, 0.5)
        }

        function test_probeDepthChoosesTheLength_data() {
            return [
                { tag: "37 mm", depth: 37, length: 35 },
                { tag: "40 mm", depth: 40, length: 40 },
                { tag: "5 mm", depth: 5, length: 5 },
                { tag: "4 mm: none", depth: 4, length: 0 },
            ]
        }

        function test_probeDepthChoosesTheLength(data) {
            const view = makeView({ sourceOrigin: "PROBE", grabberDevice: "Clarius" })
            tryVerify(function() { return view.diameterCalibrationLine !== null })
            view.probePanel.depthValue = data.depth
            view.probePanel.calibrationValue = 4
            view.setProbeCalibrationLine()
            compare(view.diameterCalibrationLine.logicalLength, data.length)
            if (data.length > 0)
                compare(findChild(view, "vantorSetupPanel").diameterCalibrationIndex, data.length / 5 - 1)
        }

        function test_pointText_data() {
            return [
                { tag: "trailing zeros dropped", point: Qt.point(12.5, 7), text: "(12.5, 7)" },
                { tag: "half", point: Qt.point(120.5, 88), text: "(120.5, 88)" },
                { tag: "two decimals", point: Qt.point(3.14159, 2.71828), text: "(3.14, 2.72)" },
                { tag: "negative", point: Qt.point(-4.256, 0), text: "(-4.26, 0)" },
            ]
        }

        function test_pointText(data) {
            const view = makeView({ sourceOrigin: "GRABBER" })
            compare(view.pointFToString(data.point), data.text)
            const back = view.stringToPointF(data.text)
            fuzzyCompare(back.x, data.point.x, 0.005)
            fuzzyCompare(back.y, data.point.y, 0.005)
            compare(view.stringToPointF(""), undefined, "an unset field is no point")
        }

        function test_regionSizeText_data() {
            return [
                { tag: "10 px/mm", calibration: 10, text: "(6.00 x 4.00)" },
                { tag: "3 px/mm", calibration: 3, text: "(20.00 x 13.33)" },
                { tag: "no calibration", calibration: 0, text: "(--- x ---)" },
            ]
        }

        function test_regionSizeText(data) {
            const view = videoView()
            setUpBMode(view)
            if (data.calibration > 0)
                view.diameterCalibrationLine.setValue(data.calibration)
            else
                view.diameterCalibrationLine.reset()
            view.updateDiameterROIText()
            compare(view.roi_text.text, data.text)
            const centre = view.diameterRoi.center()
            fuzzyCompare(view.roi_text.x + view.roi_text.width / 2, centre.x, 0.5)
        }

        // --- re-analysis ---

        // Entries at frames of a 25 fps list of 10; A centred at 40, B at 100.
        function test_reAnalysisSearch_data() {
            return [
                { tag: "at the frame", entries: [[3, 40], [5, 100]], frame: 5, centre: 100 },
                { tag: "back to an earlier entry", entries: [[3, 40], [8, 100]], frame: 5, centre: 40 },
                { tag: "the first entry is not visited back", entries: [[0, 40], [8, 100]], frame: 5, centre: 100 },
                { tag: "forward only", entries: [[8, 100]], frame: 2, centre: 100 },
                { tag: "beyond the end: untouched", entries: [[3, 40], [8, 100]], frame: 20, centre: 70 },
            ]
        }

        function test_reAnalysisSearch(data) {
            const view = videoView()
            setUpBMode(view)
            setUpDoppler(view)
            const roi = view.diameterRoi
            const rects = {}
            for (const c of [40, 100]) {
                roi.setData(Qt.point(c, 60), Qt.point(50, 40), 0)
                rects[c] = roi.getRectExt()
            }
            roi.setData(Qt.point(70, 60), Qt.point(50, 40), 0)
            const record = (c) => ({ p0: Qt.point(c, 10), p1: Qt.point(c, 10 + c / 2), logicalLength: 10, value: c / 20 })
            for (const list of [view.diameterRects, view.diameterCalibrationLines, view.dopplerX_CalibrationLines,
                                view.dopplerY_CalibrationLines]) {
                list.clear()
                for (let frame = 0; frame < 10; ++frame) {
                    const entry = data.entries.find(e => e[0] === frame)
                    list.append(entry === undefined ? list.nullValue()
                                                    : list === view.diameterRects ? rects[entry[1]] : record(entry[1]))
                }
            }
            const lineBefore = view.diameterCalibrationLine.value
            view.setRoisAndCalibrationLines(data.frame / 25)
            compare(roi.center().x, data.centre)
            if (data.frame < 10) {
                compare(view.diameterCalibrationLine.value, data.centre / 20)
                compare(roi.state, AbstractROI.NORMAL)
            } else {
                compare(view.diameterCalibrationLine.value, lineBefore, "the line keeps its state")
            }
            const doppler = data.frame < 10 ? data.centre : 100
            compare(view.dopplerXCalibrationLine.getBegin().x, doppler, "beyond the end: the last record")
            compare(view.dopplerYCalibrationLine.value, doppler / 20)
        }

        // A stored video's document re-analysed in the view as the program opens it: its region and line
        // come back on the frame once the video shows it, and the analysis can start at once.
        function test_reAnalysisStartsFromTheDocumentsSetUp() {
            const first = videoView()
            setUpBMode(first)
            first.dataCollecting = true
            for (let i = 0; i < 50; ++i)
                FMD.diameterReady(diameterResult(i * 0.04, 4))
            first.dataCollecting = false
            const doc = saveAndWait(first)
            first.destroy()
            const view = makeView({ sourceOrigin: "VIDEOFILE", processingMode: "ANALYSIS_MODE", reAnalizeMode: true,
                                    docToReAnalize: doc, docToReAnalizeID: doc.id, reAnalizeTime: 1 })
            tryVerify(() => view.recReady, 30000, "ready to start")
            compare(view.diameterRoi.center(), Qt.point(80, 60))
            compare(view.diameterRoi.roiSize, Qt.point(60, 40))
            compare(view.diameterCalibrationLine.value, 10)
            verify(!findChild(view, "startAnalysisButton").disarmed)
        }

        // A document saved before the original durations were kept, re-analysed by another operator:
        // saved under its own id, with that operator as creator and last modifier.
        function test_reAnalysedDocument() {
            useStudy(tenSeconds)
            const doc = archiveTest.addDocument(study, "Vasodilation")
            verify(doc && doc.id > 0)
            doc.baselineDuration = 5
            doc.vasodilationDuration = 5
            doc.originalBaselineDuration = 0
            doc.originalVasodilationDuration = 0
            doc.dopplerEnabled = false
            doc.meanDiameterEditing = [{ "from": 1, "to": 2 }]
            doc.instantDiameter.resize(10)
            const secondOperator = archiveTest.logInOperator(15)
            verify(secondOperator !== operatorId)
            const view = makeView({ sourceOrigin: "VIDEOFILE", reAnalizeMode: true, docToReAnalize: doc,
                                    docToReAnalizeID: doc.id, reAnalizeTime: 0 })
            compare(view.currentAnalysisMode, view.vasodilationMode)
            compare(doc.meanDiameterEditing.length, 0, "the review's cuts are dropped")
            compare(holderOf(view).originalValues, [5, 0, 5])
            compare(doc.originalBaselineDuration, 5)
            compare(doc.originalVasodilationDuration, 5)
            compare(view.instantDiameterData, doc.instantDiameter, "the document's own series")
            tryCompare(view.player, "durationSeconds", 10, 30000)
            view.dataSaved = false
            const listed = study.documents.length
            verify(study.documents.indexOf(doc) >= 0)
            const saved = saveAndWait(view)
            compare(saved, doc)
            compare(study.documents.length, listed, "listed once")
            compare(Number(findChild(view, "reviewDocumentsButton").badgeValue), listed)
            compare(archiveTest.rows("SELECT id FROM documents").length, 1)
            const copy = readBack(doc)
            compare(copy.creator_id, secondOperator)
            compare(copy.last_modifier_id, secondOperator)
            compare(archiveTest.rows("SELECT file_id FROM documents_files WHERE document_id = " + doc.id).length,
                    doc.files.length, "no new file association")
        }

        // --- presets ---

        // A 50 px line of 10 mm inside the 160 x 120 frame.
        function setUpPresetBMode(view) {
            setUpBMode(view)
            verify(findChild(view, "vantorSetupPanel").setDiameterCalibrationLength(10))
            view.diameterCalibrationLine.setValue(5)
        }

        function storedPreset(name) {
            presetManager.refresh()
            return presetManager.getModalityPreset("fmd", name)
        }

        function test_presetKeys_data() {
            const common = ["analysisMode", "baseline", "computeNegative", "diameterCalibrationLength",
                            "diameterCalibrationP0", "diameterCalibrationP1", "diameterRoi", "dopplerEnabled",
                            "dopplerRoi", "dopplerSensivity", "dopplerXCalibrationLength", "dopplerXCalibrationP0",
                            "dopplerXCalibrationP1", "dopplerYCalibrationLength", "dopplerYCalibrationP0",
                            "dopplerYCalibrationP1", "dopplerZeroline", "ischemia", "modalityType", "preset_name",
                            "vasodilation"]
            return [
                { tag: "stored video", live: false, keys: common },
                { tag: "live source: the alert too", live: true, keys: ["acusticAlert"].concat(common) },
            ]
        }

        function test_presetKeys(data) {
            const view = data.live ? grabberView() : videoView()
            setUpBMode(view)
            verify(view.presets.savePresetByName("alpha"))
            compare(fmdTest.presetFiles(), ["fmd/alpha.fmd"])
            const preset = storedPreset("alpha")
            compare(Object.keys(preset), data.keys)
            compare(preset["modalityType"], "fmd")
            compare(preset["analysisMode"], "FMD")
            compare(preset["preset_name"], "alpha")
            compare(preset["diameterCalibrationLength"], view.diameterCalibrationLine.logicalLength)
            verify(preset["dopplerEnabled"] === undefined || preset["dopplerEnabled"] === null, "Doppler is off")
            if (data.live)
                compare(preset["acusticAlert"], true)
        }

        function test_presetWithoutDopplerSwitchesItOff() {
            const view = videoView()
            setUpPresetBMode(view)
            verify(view.presets.savePresetByName("plain"))
            presetManager.refresh()
            setUpDoppler(view)
            view.presets.loadPresetbyName("plain")
            verify(!view.dopplerEnabled)
            verify(!FMD.enableDoppler)
            compare(view.dopplerXCalibrationLine.value, 0, "reset")
            compare(view.diameterCalibrationLine.value, 5, "the diameter line comes back")
            compare(view.diameterCalibrationLine.logicalLength, 10)
            verify(view.diameterRoi.visible)
            compare(view.diameterRoi.center(), Qt.point(80, 60))
        }

        function test_vasodilationPresetRestoresItsMode() {
            const view = grabberView()
            const holder = holderOf(view)
            view.currentAnalysisMode = view.vasodilationMode
            holder.values = [30, 0, 200]
            verify(view.presets.savePresetByName("gtn"))
            compare(storedPreset("gtn")["ischemia"], undefined)
            view.currentAnalysisMode = view.fmdMode
            holder.values = [60, 300, 240]
            view.presets.loadPresetbyName("gtn")
            compare(view.currentAnalysisMode, view.vasodilationMode)
            compare(holder.values, [30, 0, 200])
        }

        function test_fmdPresetWithoutIschemiaKeepsTheDurations() {
            const view = grabberView()
            const holder = holderOf(view)
            holder.values = [60, 0, 240]
            verify(view.presets.savePresetByName("noischemia"))
            presetManager.refresh()
            holder.values = [50, 200, 100]
            view.presets.loadPresetbyName("noischemia")
            compare(holder.values, [50, 200, 100])
        }

        function test_dopplerPresetSensitivityClamped() {
            const view = videoView()
            setUpPresetBMode(view)
            setUpDoppler(view)
            view.dopplerXCalibrationLine.logicalLength = 2
            view.dopplerYCalibrationLine.logicalLength = 100
            verify(view.presets.savePresetByName("doppler"))
            const preset = storedPreset("doppler")
            compare(preset["dopplerEnabled"], true)
            preset["dopplerSensivity"] = 150
            verify(presetManager.savePreset(preset, "doppler", "FMD"))
            presetManager.refresh()
            view.dopplerEnabled = false
            view.presets.loadPresetbyName("doppler")
            verify(view.dopplerEnabled)
            compare(FMD.dopplerThreshold, 100)
            compare(view.dopplerRoi.center(), Qt.point(80, 60))
            verify(view.dopplerRoi.valid)
            compare(view.dopplerXCalibrationLine.logicalLength, 2)
            verify(view.dopplerXCalibrationLine.value > 0)
        }

        function test_unlistedDiameterLengthLeavesTheLineReset() {
            const view = videoView()
            setUpPresetBMode(view)
            verify(view.presets.savePresetByName("odd"))
            const preset = storedPreset("odd")
            preset["diameterCalibrationLength"] = 12
            verify(presetManager.savePreset(preset, "odd", "FMD"))
            presetManager.refresh()
            view.presets.loadPresetbyName("odd")
            compare(view.diameterCalibrationLine.value, 0)
        }

        // Through the popup: a name the store refuses is told, the overwrite and deletion ask first.
        function test_presetPopupDialogs() {
            const view = videoView()
            setUpBMode(view)
            const popup = findChild(view, "presetInterface")
            popup.open()
            tryCompare(popup, "opened", true)
            verify(!popup.savePreset("a:b"), "a colon is refused by the store")
            tryCompare(findChild(popup, "presetNotSavedDialog"), "opened", true)
            findChild(popup, "presetNotSavedDialog").close()
            verify(popup.savePreset("beta"))
            compare(popup.presetView.model, ["beta"])
            popup.submit("beta")
            const overwrite = findChild(view, "presetOverwriteDialog")
            tryCompare(overwrite, "opened", true)
            compare(overwrite.title, "Overwrite confirmation")
            compare(overwrite.text, "Preset already exists! Overwrite?")
            mouseClick(button(overwrite, "okButton"))
            compare(fmdTest.presetFiles(), ["fmd/beta.fmd"])
            const deletion = findChild(view, "confirmPresetDeletion")
            deletion.presetName = "beta"
            deletion.open()
            tryCompare(deletion, "opened", true)
            compare(deletion.text, "Are you sure you want to delete the preset \"beta\"?")
            mouseClick(button(deletion, "okButton"))
            compare(fmdTest.presetFiles(), [])
            compare(popup.presetView.model, [])
        }
    }
}
