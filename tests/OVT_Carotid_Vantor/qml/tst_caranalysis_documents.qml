import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // What the main window does on leaving, counted.
    property int dashboardCalls: 0
    property var archiveCalls: []
    property var addDocumentWindowComponent: null
    function showDashboardScreen() { dashboardCalls = dashboardCalls + 1 }
    function showArchiveScreenAndOpenStudy(studyId) { archiveCalls = archiveCalls.concat([studyId]) }

    CarotidViewCase {
        name: "CAR_Analysis_Documents"


        property Component reviewHostComponent: Qt.createComponent("StandInReviewHost.qml")

        function cleanup() {
            window.dashboardCalls = 0
            window.archiveCalls = []
            CAR.currentReviewDocId = -1
        }

        function button(view, name) {
            const found = findChild(view, name)
            verify(found, name)
            return found
        }

        // A command of the bar, clicked once its row has laid out what it shows.
        function press(view, name) {
            const found = button(view, name)
            waitForItemPolished(found.parent)
            mouseClick(found)
        }

        function startedView(source, files) {
            const study = currentStudy(files || [])
            const view = makeView({ sourceOrigin: source, grabberDevice: null })
            testClock.advance(60)
            makeReady(view)
            view.startAcquisition()
            verify(view.dataCollecting)
            return view
        }

        // A pulsating diameter over `frames` frames with a constant IMT, stopped and in review.
        function recordedVideo(frames, each) {
            const view = startedView("VIDEOFILE", [archiveTest.writeVideo("clip.mp4", frames)])
            for (let k = 0; k < frames; ++k) {
                const t = k / 25
                const d = 6 + 0.5 * Math.sin(2 * Math.PI * 1.2 * t)
                if (each)
                    each(view, k)
                view.player.frameTime = t
                CAR.diameterReady(diameterResult(t, { diameter: d, unfilteredDiameter: d, imt: 0.6 }))
            }
            view.stopAcquisition()
            testClock.advance(10)
            verify(view.isReviewMode())
            return view
        }

        function storedDocuments(type) {
            return archiveTest.rows("SELECT * FROM documents WHERE document_type = '" + type + "' ORDER BY id")
        }

        // The stored document read back as the program reads it.
        function loadBack(documentId) {
            const study = archiveTest.loadStudy(CAR.currentStudy.id)
            verify(study)
            const doc = study.getDocumentFromId(documentId)
            verify(doc, "the study lists the document")
            verify(doc.load(documentId), "its data file reads")
            return doc
        }

        // ---- heart cycles and calibration ----

        function test_computeValidPulses_data() {
            return [
                { tag: "no start in the window", pulses: [11, 11.3], from: 0, to: 10, records: [] },
                { tag: "start not before the end", pulses: [1, 1.3], from: 5, to: 5, records: [] },
                { tag: "two starts: one complete, one incomplete", pulses: [1, 1.3, 2, 2.3], from: 0, to: 10,
                  records: [[1, 1.3, 2, true], [2, 2.3, 2.3, true]] },
                { tag: "a start at exactly 0 counts", pulses: [0, 0.3, 0.8, 1.1, 1.6, 1.9], from: 0, to: 10,
                  records: [[0, 0.3, 0.8, true], [0.8, 1.1, 1.6, true], [1.6, 1.9, 1.9, true]] },
                { tag: "feet outside the window left out", pulses: [0.5, 0.8, 1.5, 1.8, 2.5, 2.8], from: 1, to: 2,
                  records: [[1.5, 1.8, 1.8, true]] }
            ]
        }

        function test_computeValidPulses(data) {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            compare(view.computeValidPulses(data.pulses, data.from, data.to), data.records)
            const feet = data.pulses.filter((t, i) => i % 2 === 0 && t >= data.from && t <= data.to)
            compare(view.computeValidPulses(data.pulses, data.from, data.to).length,
                    data.from < data.to ? feet.length : 0, "n feet in the window give n records")
        }

        function test_aCalibrationChangedDuringTheRecording_data() {
            return [ { tag: "by 0.005 keeps the first", change: 0.005, kept: true },
                     { tag: "by more stores none", change: 0.006, kept: false } ]
        }

        function test_aCalibrationChangedDuringTheRecording(data) {
            const view = recordedVideo(50, (view, k) => {
                if (k === 25)
                    view.diameterCalibrationLine.value = 10 + data.change
            })
            press(view, "saveDocumentButton")
            verify(view.dataSaved)
            const rows = storedDocuments("StiffnessAndIMT")
            compare(rows.length, 1)
            const doc = loadBack(rows[0].id)
            if (data.kept)
                compare(doc.calibrationValue, 10)
            else
                compare(doc.calibrationValue, doc.nullValue())
        }

        // ---- a StiffnessAndIMT save read back from the archive ----

        function test_aStiffnessSaveStoresTheRecordingAndItsResults() {
            const view = recordedVideo(150)
            view.systolicPressure = 120
            view.diastolicPressure = 80
            const study = CAR.currentStudy
            const media = CAR.currentStudyFile
            // Reviewed back to 5 s: the document ends there.
            view.player.frameTime = 5.0
            view.playerPositionChanged(5.0)
            const endTime = view.instantDiameterGraphData.actual_length()
            verify(endTime < view.instantDiameterData.actual_length())
            const save = button(view, "saveDocumentButton")
            verify(!save.disarmed)
            press(view, "saveDocumentButton")
            verify(view.dataSaved)
            verify(save.disarmed, "saved data is not saved twice")

            const rows = storedDocuments("StiffnessAndIMT")
            compare(rows.length, 1)
            compare(archiveTest.rows("SELECT file_id FROM documents_files WHERE document_id = " + rows[0].id),
                    [{ file_id: media.id }])
            const doc = loadBack(rows[0].id)
            verify(archiveTest.fileExists(archiveTest.dataFileOf(doc)))
            compare(doc.endTime, endTime)
            compare(doc.maxDuration, view.studyDuration)
            for (const series of [doc.instantDiameter, doc.unfilteredDiameter, doc.imt])
                compare(series.actual_length(), endTime, "series cut to the review position")
            for (const list of [doc.roisDiameter, doc.calibrationLines, doc.centerPoints, doc.pointsDiameterLI])
                compare(list.listSize(), view.diameterRectsBuffer.frameFromTime(5.0) + 1,
                        "lists copied up to the review position")
            compare(doc.systolicPressure, 120)
            compare(doc.diastolicPressure, 80)

            // The results as the document's rules give them, from its own stored values.
            const pulses = doc.pulses
            verify(pulses.length >= 2, "cycles found")
            compare(pulses[pulses.length - 1][2], pulses[pulses.length - 1][1], "the last cycle is incomplete")
            let ds = 0
            let dd = 0
            let n = 0
            for (const p of pulses) {
                if (!p[3] || p[0] < doc.startTime || p[2] > doc.endTime)
                    continue
                ds += doc.instantDiameter.valueAt(p[1])
                dd += doc.instantDiameter.valueAt(p[0])
                n += 1
            }
            ds /= n
            dd /= n
            fuzzyCompare(doc.meanSystolicDiameter, ds, 1e-9)
            fuzzyCompare(doc.meanDiastolicDiameter, dd, 1e-9)
            fuzzyCompare(doc.distension, ds - dd, 1e-9)
            fuzzyCompare(doc.meanImt, 0.6, 1e-9)
            const pressure = 40 * 0.133322368
            const area = Math.PI / 4 * (ds * ds - dd * dd)
            fuzzyCompare(doc.compliance, area / pressure, 1e-9)
            const distensibility = area / pressure * 1000 / (Math.PI / 4 * dd * dd)
            fuzzyCompare(doc.distensibility, distensibility, 1e-6)
            fuzzyCompare(doc.stiffness, 1 / Math.sqrt(distensibility * 1.06 / 1000), 1e-6)
            compare(study.documents.length, 1)
        }

        // A live recording is loaded for review with the player at its start and the whole series in the
        // graph: the document keeps the frames of the recording time up to the end, with their region and
        // calibration.
        function test_aRecordingReviewedFromItsStartKeepsItsFrameLists() {
            const view = recordedVideo(300)
            view.player.frameTime = 0
            const endTime = view.instantDiameterGraphData.actual_length()
            verify(endTime > view.studyDuration, "a recording longer than the recording time")
            press(view, "saveDocumentButton")
            verify(view.dataSaved)
            const doc = loadBack(storedDocuments("StiffnessAndIMT")[0].id)
            compare(doc.endTime, endTime)
            compare(doc.calibrationValue, 10)
            const frames = view.diameterRectsBuffer.frameFromTime(endTime)
                           - view.diameterRectsBuffer.frameFromTime(endTime - view.studyDuration) + 1
            for (const list of [doc.roisDiameter, doc.calibrationLines, doc.centerPoints, doc.pointsDiameterLI])
                compare(list.listSize(), frames)
        }

        // ---- what the reviews draw of a saved recording ----

        // Frame k of a 12 s acquisition tells itself by its region (centre x 30 + 0.3 k, inside the
        // review's 160 x 120 video) and its lumen-intima point (20 + k, 10).
        function regionX(k) { return 30 + 0.3 * k }

        function test_theReviewsDrawTheEntryOfTheFrameTheyShow_data() {
            return [ { tag: "a video acquisition", source: "VIDEOFILE" }, { tag: "a live recording", source: "GRABBER" },
                     { tag: "a video acquisition stored whole by an earlier build", source: "VIDEOFILE", whole: true } ]
        }

        // What earlier builds stored: each list from the recording's start up to the end time.
        function storeWhole(view, documentId) {
            const doc = CAR.currentStudy.getDocumentFromId(documentId)
            verify(doc)
            const lists = [[doc.roisDiameter, view.diameterRectsBuffer],
                           [doc.calibrationLines, view.diameterCalibrationLinesBuffer],
                           [doc.pointsDiameterLI, view.diameterPointsLIBuffer],
                           [doc.pointsDiameterMA, view.diameterPointsMABuffer], [doc.centerPoints, view.centerPointsBuffer]]
            for (const [own, recorded] of lists)
                own.copyFromInterval(recorded, doc.endTime, doc.endTime)
            verify(doc.save())
        }

        function test_theReviewsDrawTheEntryOfTheFrameTheyShow(data) {
            const frames = 300
            const video = data.source === "VIDEOFILE"
            const clip = archiveTest.writeVideo("clip.mp4", frames)
            const view = startedView(data.source, video ? [clip] : [])
            for (let k = 0; k < frames; ++k) {
                const t = k / 25
                view.diameterRoi.setData(Qt.point(regionX(k), 60), Qt.point(40, 40), 0)
                view.player.frameTime = t
                CAR.diameterReady(diameterResult(t, { diameter: 6 + 0.5 * Math.sin(2 * Math.PI * 1.2 * t),
                                                      contourLI: [Qt.point(20 + k, 10)] }))
            }
            view.stopAcquisition()
            testClock.advance(10)
            verify(view.isReviewMode())
            compare(view.recordedVideoLoaded, !video)
            // The stand-in player records nothing: the recording is the same clip.
            if (!video)
                verify(carotidFixture.copyFile(clip, CAR.currentStudy.filePath(CAR.currentStudyFile.computePath())))
            press(view, "saveDocumentButton")
            verify(view.dataSaved)
            if (data.whole)
                storeWhole(view, storedDocuments("StiffnessAndIMT")[0].id)
            const doc = loadBack(storedDocuments("StiffnessAndIMT")[0].id)
            compare(doc.endTime, (frames - 1) / 25)
            verify(doc.startTime > 0, "the recording outlasts the recording time")
            compare(doc.roisDiameter.listSize(), data.whole ? frames : frames - Math.round(doc.startTime * 25))
            const startFrame = Math.round(doc.startTime * 25)

            // The plug-in draws the stored points into the frames of the document's review.
            CAR.currentStudy = doc.study
            CAR.currentReviewDocId = doc.id
            const host = createTemporaryObject(reviewHostComponent, window, { width: 1400, height: 900 })
            verify(host, reviewHostComponent.errorString())
            const review = host.load("qrc:/OVT_Carotid_Vantor/qml/CAR_Review_StiffnessAndIMT.qml", doc, doc.study)
            verify(review, "the review is made")
            const reviewPlayer = findChild(review, "playerMDK")
            tryVerify(() => !!review.guiDiameterRoi && reviewPlayer.videoResolution.width === 160, 10000,
                      "the review's video is open")
            const startAt = reviewPlayer.startAt
            compare(startAt, doc.startTime, "the review plays the document's window")
            for (const f of [startFrame, 75, 200, frames - 1]) {
                const t = f / 25
                const colours = carotidFixture.drawnColours(CAR, t, 340, 20,
                                                            [Qt.point(20 + f, 10), Qt.point(20 + f - startFrame, 10)])
                compare(colours[0], "#00ffff", "frame " + f + " drawn with its own point")
                if (f !== startFrame)
                    compare(colours[1], "#000000", "frame " + f + " not drawn with an earlier frame's point")
                // The review shows the region of the frame at its player's position.
                review.drawOverlay(t - startAt)
                fuzzyCompare(review.guiDiameterRoi.roiPosition.x, regionX(f), 1e-6, "the region of frame " + f)
            }
        }

        function test_aFailingSaveKeepsTheDataUnsaved() {
            const view = recordedVideo(50)
            const failed = findChild(view, "saveFailedMessage")
            verify(archiveTest.failNextCommit())
            press(view, "saveDocumentButton")
            compare(view.dataSaved, false)
            tryVerify(() => failed.visible, 2000, "the operator is told")
            compare(storedDocuments("StiffnessAndIMT").length, 0)
            compare(CAR.currentStudy.documents.length, 0, "no document listed that is not stored")
            failed.close()
            tryVerify(() => !failed.visible)
            press(view, "homeButton")
            tryVerify(() => findChild(view, "exitHomeDialog").visible, 2000, "leaving still asks")
            compare(window.dashboardCalls, 0)
            findChild(view, "exitHomeDialog").close()
            tryVerify(() => !findChild(view, "exitHomeDialog").visible)
            press(view, "saveDocumentButton")
            verify(view.dataSaved, "the next save stores it")
            compare(storedDocuments("StiffnessAndIMT").length, 1)
        }

        // ---- re-analysis ----

        function reAnalysedView(doc) {
            const view = makeView({ sourceOrigin: "VIDEOFILE", reAnalizeMode: true, docToReAnalize: doc,
                                    docToReAnalizeID: doc.id })
            testClock.advance(60)
            makeReady(view)
            view.startAcquisition()
            for (let k = 0; k < 50; ++k) {
                view.player.frameTime = k / 25
                CAR.diameterReady(diameterResult(k / 25, { diameter: 6 + 0.5 * Math.sin(2 * Math.PI * 1.2 * k / 25) }))
            }
            view.stopAcquisition()
            testClock.advance(10)
            return view
        }

        function test_aReAnalysisReplacesItsDocumentOnlyOnceTheNewOneIsStored() {
            const study = currentStudy([archiveTest.writeVideo("clip.mp4", 50)])
            const original = archiveTest.addDocument(study, "StiffnessAndIMT", 0)
            verify(original)
            const originalId = original.id
            const originalFile = archiveTest.dataFileOf(original)
            const view = reAnalysedView(original)
            verify(!button(view, "openSourceButton").visible, "no new source in a re-analysis")
            verify(!button(view, "reviewDocumentsButton").visible, "no review in a re-analysis")
            verify(button(view, "modeSelectorCenter").locked)

            verify(archiveTest.failNextCommit())
            press(view, "saveDocumentButton")
            compare(view.dataSaved, false)
            compare(original.id, originalId, "the failed save leaves the original as it was")
            compare(storedDocuments("StiffnessAndIMT").map((row) => row.id), [originalId])
            verify(archiveTest.fileExists(originalFile))
            const failed = findChild(view, "saveFailedMessage")
            tryVerify(() => failed.visible, 2000, "the operator is told")
            failed.close()
            tryVerify(() => !failed.visible)

            press(view, "saveDocumentButton")
            verify(view.dataSaved)
            verify(original.id !== originalId, "stored anew")
            compare(storedDocuments("StiffnessAndIMT").map((row) => row.id), [original.id])
            verify(!archiveTest.fileExists(originalFile), "the former data file went")
            verify(archiveTest.fileExists(archiveTest.dataFileOf(original)))
            compare(study.documents.length, 1, "listed once")
            compare(archiveTest.rows("SELECT COUNT(*) AS n FROM documents_previews"), [{ n: 1 }])
        }

        // ---- IMT and Plaque pictures ----

        function imtView(source, files) {
            currentStudy(files || [], 1)
            const view = makeView({ sourceOrigin: source, grabberDevice: null })
            testClock.advance(60)
            compare(view.currentAnalysisMode, view.imtMode)
            makeReady(view)
            return view
        }

        function imtResult(view, t) {
            view.player.frameTime = t
            CAR.diameterReady(diameterResult(t))
            compare(view.dataSaved, false)
        }

        function test_imtPictureFiles_data() {
            return [ { tag: "video file", source: "VIDEOFILE", video: true, files: 2 },
                     { tag: "live source", source: "GRABBER", video: false, files: 2 },
                     { tag: "image", source: "IMAGEFILE", video: true, files: 0 } ]
        }

        function test_imtPictureFiles(data) {
            const media = data.video ? [archiveTest.writeVideo("clip.mp4", 10)] : []
            const view = imtView(data.source, media)
            const study = CAR.currentStudy
            const first = CAR.currentStudyFile
            const prefix = data.source === "VIDEOFILE" ? "clip" : "grab"
            const save = button(view, "saveDocumentButton")
            const before = study.files.length
            for (let n = 1; n <= 2; ++n) {
                imtResult(view, 0)
                press(view, "saveDocumentButton")
                tryVerify(() => view.dataSaved, 3000, "saved " + n)
            }
            compare(study.files.length - before, data.files)
            const rows = storedDocuments("IMT")
            compare(rows.length, 2)
            for (let n = 1; n <= 2; ++n) {
                const links = archiveTest.rows("SELECT files.id FROM documents_files JOIN files ON "
                                               + "files.id = documents_files.file_id WHERE document_id = "
                                               + rows[n - 1].id)
                compare(links.length, 1)
                if (data.files === 0) {
                    compare(links[0].id, first.id, "an image links its own file")
                    continue
                }
                const file = study.getFileFromId(links[0].id)
                compare(file.namePrefix + "." + file.ext, prefix + n + ".jpg")
                verify(archiveTest.fileExists(study.filePath(file.computePath())), "the picture is written")
            }
        }

        function test_anImtDocumentKeepsTheFrameOnScreen() {
            const view = imtView("GRABBER")
            view.dopplerEnabled = true
            view.dopplerXCalibrationLine.setValue(50)
            view.dopplerYCalibrationLine.setValue(2)
            CAR.dopplerReady(dopplerResult(0))
            imtResult(view, 0)
            view.refreshDisplay()
            press(view, "saveDocumentButton")
            tryVerify(() => view.dataSaved, 3000)
            const rows = storedDocuments("IMT")
            compare(rows.length, 1)
            const doc = loadBack(rows[0].id)
            compare([doc.meanDiameter, doc.meanIMT, doc.maxIMT, doc.minIMT, doc.stdDevIMT], [6.0, 0.6, 0.7, 0.5, 0.05])
            compare([doc.meanPosVel, doc.meanNegVel, doc.maxVel, doc.minVel, doc.edVel], [40, -10, 80, -20, 15])
            verify(doc.dopplerEnabled)
            compare(doc.centerPoint0, Qt.point(120, 170))
            compare(doc.centerPoint1, Qt.point(120, 70))
            compare(doc.pointsDiameterLI, [Qt.point(1, 2), Qt.point(3, 4)])
            compare(doc.diameter_CalibrationValue, 10)
            compare(doc.dopplerX_CalibrationValue, 50)
            compare(doc.dopplerY_CalibrationValue, 2)
            compare(doc.zeroline, [Qt.point(0, 50), Qt.point(100, 50)])
            verify(!view.diameterRoi.modified)
        }

        function test_imtSaveFailures_data() {
            return [ { tag: "no measurement on the frame", result: false, image: true,
                       log: "no centre line at the frame on screen" },
                     { tag: "the picture cannot be written", result: true, image: false,
                       log: "Error while saving current image" } ]
        }

        function test_imtSaveFailures(data) {
            const view = imtView("GRABBER")
            if (data.result)
                imtResult(view, 0)
            if (!data.image)
                view.player.currentImage = null
            const study = CAR.currentStudy
            const files = study.files.length
            archiveTest.startLog()
            press(view, "saveDocumentButton")
            const failed = findChild(view, "saveFailedMessage")
            tryVerify(() => failed.visible, 3000, "the operator is told")
            verify(archiveTest.logged(data.log), data.log)
            compare(view.dataSaved, false)
            compare(storedDocuments("IMT").length, 0)
            compare(study.files.length, files, "no picture file left behind")
            compare(study.documents.length, 0)
        }

        function test_aPlaqueSaveLeavesDataSavedAsItWas_data() {
            return [ { tag: "unsaved stays unsaved", saved: false }, { tag: "saved stays saved", saved: true } ]
        }

        function test_aPlaqueSaveLeavesDataSavedAsItWas(data) {
            currentStudy([], 2)
            const view = makeView({ sourceOrigin: "IMAGEFILE" })
            testClock.advance(60)
            compare(view.currentAnalysisMode, view.plaqueMode)
            view.diameterCalibrationLine.setValue(10)
            const canvas = view.plaqueCanvas
            const save = button(view, "saveDocumentButton")
            verify(save.disarmed, "nothing drawn")
            canvas.centerLine = canvas.createSpline()
            canvas.modified = true
            view.dataSaved = data.saved
            verify(!save.disarmed)
            press(view, "saveDocumentButton")
            tryVerify(() => storedDocuments("Plaque").length === 1, 3000)
            compare(view.dataSaved, data.saved)
            verify(!canvas.modified)
            verify(save.disarmed, "saved until the next change")
        }

        // ---- the analysis picture ----

        function test_theStiffnessPictureIsCutNearTheRegion() {
            const view = startedView("VIDEOFILE")
            const roi = view.diameterRoi
            tryVerify(() => view.player.count("storeImage") === 1, 3000, "the start takes the picture")
            compare(view.player.storedImageArgs, [240, 240, true, roi.roiPosition.x - roi.roiWidth / 2,
                                                  roi.roiPosition.y - roi.roiHeight / 2, roi.roiWidth, roi.roiHeight])
            verify(view.player.getStoredImage(), "the grab is kept")
        }

        function test_anImtPictureIsTheWholeFrame() {
            const view = imtView("GRABBER")
            imtResult(view, 0)
            press(view, "saveDocumentButton")
            tryVerify(() => view.dataSaved, 3000)
            compare(view.player.storedImageArgs, [240, 240, false, 0, 0, 0, 0])
        }

        // ---- the top bar ----

        function test_leavingAsksOnlyWithUnsavedData_data() {
            return [ { tag: "home, unsaved", button: "homeButton", dialog: "exitHomeDialog", saved: false },
                     { tag: "home, saved", button: "homeButton", dialog: "exitHomeDialog", saved: true },
                     { tag: "archive, unsaved", button: "archiveButton", dialog: "exitArchiveDialog", saved: false },
                     { tag: "archive, saved", button: "archiveButton", dialog: "exitArchiveDialog", saved: true },
                     { tag: "new source, unsaved", button: "openSourceButton", dialog: "openSourceDialog", saved: false },
                     { tag: "new source, saved", button: "openSourceButton", dialog: "openSourceDialog", saved: true } ]
        }

        function test_leavingAsksOnlyWithUnsavedData(data) {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            testClock.advance(60)
            view.dataSaved = data.saved
            archiveTest.startLog()
            const dialog = findChild(view, data.dialog)
            press(view, data.button)
            const acted = () => window.dashboardCalls + window.archiveCalls.length
                                + (archiveTest.logged("component not ready") ? 1 : 0)
            if (data.saved) {
                compare(acted(), 1, "acts at once")
                verify(!dialog.visible)
            } else {
                tryVerify(() => dialog.visible, 2000, "asks first")
                compare(acted(), 0)
                dialog.yes()
                compare(acted(), 1, "Yes acts")
            }
            if (data.button === "archiveButton")
                compare(window.archiveCalls, [CAR.currentStudy.id])
        }

        function test_leavingWaitsForTheEndOfAnAcquisition() {
            const view = startedView("VIDEOFILE")
            for (const name of ["homeButton", "archiveButton", "openSourceButton", "tagButton", "presetInterfaceButton",
                                "generalSettingsButton", "reviewDocumentsButton"])
                verify(button(view, name).disarmed, name + " waits")
            verify(!button(view, "setupPanelButton").disarmed, "the setup panel stays usable")
            verify(button(view, "stopAnalysisButton").visible)
            verify(!button(view, "startAnalysisButton").visible)
            press(view, "homeButton")
            compare(window.dashboardCalls, 0)
            verify(!findChild(view, "exitHomeDialog").visible)
            press(view, "setupPanelButton")
            verify(view.viewSetupPanel)
        }

        function test_leavingAGrabberRecordingStopsIt() {
            const view = startedView("GRABBER")
            view.stopAcquisition()
            view.dataSaved = true
            const stops = view.player.count("stopRecordingPlayer")
            press(view, "homeButton")
            compare(window.dashboardCalls, 1)
            compare(view.player.count("stopRecordingPlayer"), stops + 1, "the recording is closed first")
        }

        function test_reviewShowsTheNumberOfDocuments() {
            const view = recordedVideo(50)
            const review = button(view, "reviewDocumentsButton")
            verify(review.disarmed, "no document yet")
            verify(!review.viewBadge)
            press(view, "saveDocumentButton")
            verify(!review.disarmed)
            verify(review.viewBadge)
            compare(review.badgeValue, "1")
            press(view, "reviewDocumentsButton")
            const list = findChild(view, "reviewDocumentsArea")
            tryVerify(() => list.visible, 2000, "the saved documents are listed")
            compare(list.documents.length, 1)
            list.close()
        }

        function test_theImtSaveWaitsForAStillFrame() {
            const view = imtView("VIDEOFILE", [archiveTest.writeVideo("clip.mp4", 10)])
            imtResult(view, 0)
            const save = button(view, "saveDocumentButton")
            view.player.playerState = "Playing"
            verify(save.disarmed, "disarmed while playing")
            view.player.playerState = "Paused"
            verify(!save.disarmed, "armed on a still frame")
        }

        function test_aDrawingNamesItselfAndCanBeCancelled_data() {
            return [ { tag: "calibration line", mode: 0, title: "Trace the calibration line" },
                     { tag: "B-mode region", mode: 0, title: "Trace the B-Mode ROI" },
                     { tag: "Doppler region", mode: 0, title: "Trace the Doppler ROI" },
                     { tag: "first border", mode: 2, title: "Trace the first border" } ]
        }

        function test_aDrawingNamesItselfAndCanBeCancelled(data) {
            currentStudy([], data.mode)
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            testClock.advance(60)
            const panel = findChild(view, "vantorSetupPanel")
            const cancel = button(view, "cancelOperation")
            verify(!cancel.visible)
            verify(button(view, "modeSelectorCenter").visible)
            if (data.tag === "calibration line")
                panel.startDiameterLine()
            else if (data.tag === "B-mode region")
                panel.startDiameterRoi()
            else if (data.tag === "Doppler region")
                panel.startDopplerRoi()
            else
                view.plaqueCanvas.drawingBorder0 = true
            verify(view.objectCreationMode)
            compare(findChild(view, "drawingTitle").text, data.title)
            verify(cancel.visible)
            verify(!button(view, "modeSelectorCenter").visible)
            verify(button(view, "homeButton").disarmed)
            press(view, "cancelOperation")
            verify(!view.objectCreationMode, "the drawing ended")
            verify(button(view, "modeSelectorCenter").visible)
        }

        function test_theModeSelectorChoosesTheMode() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            testClock.advance(60)
            const selector = button(view, "modeSelectorCenter")
            compare(selector.labelPostText, " - Analysis")
            selector.targetIndex = view.imtMode
            compare(view.currentAnalysisMode, view.imtMode)
            verify(!button(view, "startAnalysisButton").visible, "no acquisition outside the Stiffness and IMT mode")
            verify(!button(view, "cancelAnalysisButton").visible)
        }

        function test_theSetupPanelGivesWayToTheTagsAndPresets_data() {
            return [ { tag: "tags", popup: "tagsManager" }, { tag: "presets", popup: "presetInterface" } ]
        }

        function test_theSetupPanelGivesWayToTheTagsAndPresets(data) {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            testClock.advance(60)
            const frame = findChild(view, "setupPanelFrame")
            verify(frame.opacityRule)
            const popup = findChild(view, data.popup)
            popup.open()
            tryVerify(() => popup.visible)
            verify(!frame.opacityRule, "the frame fades out")
            popup.close()
            tryVerify(() => !popup.visible)
            verify(frame.opacityRule)
        }

        function test_theFocusGoesFromStartToStopAndBack_data() {
            return [ { tag: "a video file", source: "VIDEOFILE" }, { tag: "a grabber", source: "GRABBER" } ]
        }

        function test_theFocusGoesFromStartToStopAndBack(data) {
            enableKeyboardNavigation = true
            currentStudy([])
            const view = makeView({ sourceOrigin: data.source, grabberDevice: null })
            testClock.advance(60)
            makeReady(view)
            keyboardActive = true
            const start = button(view, "startAnalysisButton")
            const stop = button(view, "stopAnalysisButton")
            focusManager.focusGroupItem(start)
            verify(start.activeFocus)
            keyClick(Qt.Key_Space)
            verify(view.dataCollecting)
            tryVerify(() => stop.activeFocus, 1000, "the stop command takes the focus")
            keyClick(Qt.Key_Space)
            testClock.advance(10)
            verify(!view.dataCollecting)
            tryVerify(() => start.activeFocus, 1000, "the start command takes it back")
        }

        function test_focusOrderOfTheScreen() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            testClock.advance(500)
            const names = view.focusGroups.map((item) => item.objectName)
            const expected = ["modeSelectorCenter", "reviewDocumentsButton", "saveDocumentButton",
                              "cancelAnalysisButton", "stopAnalysisButton", "startAnalysisButton", "freezePlayButton",
                              "buttonP"]
            compare(names.slice(0, expected.length), expected)
            const tail = ["appIconLeft", "homeButton", "archiveButton", "openSourceButton", "setupPanelButton",
                          "tagButton", "presetInterfaceButton", "generalSettingsButton", "cancelOperation"]
            compare(names.slice(names.length - tail.length), tail)
            const next = names.indexOf("buttonN")
            verify(next > expected.length, "the setup panel's groups between the page buttons")
            compare(view.focusGroups[next + 2], view.diameterCalibrationLine)
        }
    }
}
