import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

// A stored carotid document of each kind sent back to the analysis view: the view takes the
// document's mode, values, overlays and calibration once the player has opened the file.
TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_ReAnalysis"

        readonly property real fps: 25

        function reAnalysedView(doc, time) {
            const view = makeView({ sourceOrigin: "VIDEOFILE", width: 1100, reAnalizeMode: true,
                                    docToReAnalize: doc, docToReAnalizeID: doc.id, reAnalizeTime: time || 0 })
            testClock.advance(60)
            view.player.playerInitialized()
            return view
        }

        // Regions and lines stored at frames 0..9 only: the region's centre tells the frame.
        function stiffnessDocument() {
            const study = currentStudy([archiveTest.writeVideo("clip.mp4", 50)])
            const doc = archiveTest.addDocument(study, CAR.documentTypeCarotidStiffnessAndIMT(), 0)
            verify(doc)
            for (const list of [doc.roisDiameter, doc.calibrationLines, doc.instantDiameter])
                list.fps = fps
            for (let i = 0; i < 10; ++i) {
                const t = i / fps + 0.001
                doc.instantDiameter.append(6 + i / 10)
                doc.roisDiameter.insert(carotidFixture.rectExt(100 + i, 120, 120, 160), t)
                doc.calibrationLines.insert({ p0: Qt.point(150, 10), p1: Qt.point(150, 110 + i), logicalLength: 10,
                                              value: 10 + i / 10 }, t)
            }
            doc.endTime = 9 / fps
            doc.imtEditing = [[0.1, 0.2]]
            doc.dopplerEnabled = false
            return doc
        }

        function test_aStiffnessDocumentOpensAtItsTime_data() {
            return [
                { tag: "a stored frame", time: 4 / fps, centre: 104 },
                { tag: "past the stored frames: the nearest", time: 30 / fps, centre: 109 },
            ]
        }

        function test_aStiffnessDocumentOpensAtItsTime(data) {
            const doc = stiffnessDocument()
            const view = reAnalysedView(doc, data.time)
            verify(view.isStiffnessAnalysis())
            compare(view.player.frameTime, data.time, "the player sought the review position")
            compare(doc.imtEditing.length, 1, "the review's cuts stay until a save")
            verify(view.diameterRectsBuffer !== doc.roisDiameter, "the list is a copy")
            compare(view.diameterRectsBuffer.listSize(), doc.roisDiameter.listSize())
            compare(view.instantDiameterData.datasize(), doc.instantDiameter.datasize())
            verify(view.instantDiameterData !== doc.instantDiameter, "the series is a copy")
            compare(view.diameterRoi.center().x, data.centre)
            verify(view.diameterRoi.visible)
            compare(view.diameterCalibrationLine.logicalLength, 10)
        }

        // A recording of frames 0 ... 29 analysed over 0.4 s: its window holds frames 19 ... 29. Each
        // frame's region and calibration line tell the frame (centre x 100 + frame, 100 + frame px long).
        // `whole` keeps the lists from frame 0, as earlier builds stored them.
        function storedRecording(whole) {
            const study = currentStudy([archiveTest.writeVideo("clip.mp4", 50)])
            const doc = archiveTest.addDocument(study, CAR.documentTypeCarotidStiffnessAndIMT(), 0)
            verify(doc)
            for (const list of [doc.roisDiameter, doc.calibrationLines, doc.instantDiameter])
                list.fps = fps
            const first = whole ? 0 : 19
            for (let f = 0; f < 30; ++f) {
                doc.instantDiameter.append(6 + f / 100)
                if (f < first)
                    continue
                const t = (f - first) / fps + 0.001
                doc.roisDiameter.insert(carotidFixture.rectExt(100 + f, 120, 120, 160), t)
                doc.calibrationLines.insert({ p0: Qt.point(150, 10), p1: Qt.point(150, 110 + f), logicalLength: 10,
                                              value: 10 + f / 10 }, t)
            }
            doc.maxDuration = 10 / fps
            doc.endTime = 29 / fps
            doc.dopplerEnabled = false
            verify(doc.save())
            return doc
        }

        function test_aStoredRecordingOpensOnItsOwnFrames_data() {
            return [
                { tag: "a frame of the window", whole: false, frame: 24, shown: 24 },
                { tag: "before the window: its first frame", whole: false, frame: 4, shown: 19 },
                { tag: "past the window: its last frame", whole: false, frame: 40, shown: 29 },
                { tag: "stored whole: a frame of the window", whole: true, frame: 24, shown: 24 },
                { tag: "stored whole: a frame before the window", whole: true, frame: 4, shown: 4 },
            ]
        }

        function test_aStoredRecordingOpensOnItsOwnFrames(data) {
            const doc = storedRecording(data.whole)
            const stored = doc.roisDiameter.listSize()
            compare(doc.frameListsStartTime(), data.whole ? 0 : doc.startTime)
            const view = reAnalysedView(doc, data.frame / fps)
            compare(view.diameterRoi.center().x, 100 + data.shown, "the region of frame " + data.shown)
            fuzzyCompare(view.diameterCalibrationLine.value, 10 + data.shown / 10, 1e-6)
            compare(view.diameterRectsBuffer.listSize(), 30, "the entries lie on their own frames")
            compare(view.diameterCalibrationLinesBuffer.listSize(), 30)

            // Nothing to save before a new acquisition: the document keeps its stored window.
            testClock.advance(20)
            const save = findChild(view, "saveDocumentButton")
            waitForItemPolished(save.parent)
            mouseClick(save)
            verify(!view.dataSaved)
            compare(doc.roisDiameter.listSize(), stored)
            compare(doc.endTime, 29 / fps)
        }

        // After the opening seek's deferred clear.
        function recordFrames(view, count) {
            testClock.advance(20)
            makeReady(view)
            view.startAcquisition()
            compare(view.diameterRectsBuffer.actual_length(), 0, "the view's lists start anew")
            for (let k = 0; k < count; ++k) {
                view.player.frameTime = k / fps
                CAR.diameterReady(diameterResult(k / fps))
            }
            view.stopAcquisition()
            testClock.advance(10)
            verify(view.diameterRectsBuffer.listSize() > 10, "filled by the new acquisition")
        }

        // The new acquisition fills the view's copies: the document, still listed in its study, keeps
        // its overlays and cuts when the view is left unsaved, and takes the new ones when it is saved.
        function test_aNewAcquisitionChangesTheDocumentOnlyOnceSaved() {
            const doc = stiffnessDocument()
            verify(doc.save())
            const unsaved = reAnalysedView(doc, 0)
            recordFrames(unsaved, 50)
            compare(doc.roisDiameter.listSize(), 10, "the document keeps its regions")
            compare(doc.calibrationLines.listSize(), 10)
            compare(doc.imtEditing.length, 1, "and its cuts")
            unsaved.destroy()
            testClock.advance(10)

            const again = reAnalysedView(doc, 4 / fps)
            compare(again.diameterRoi.center().x, 104, "a later re-analysis finds the stored regions")
            recordFrames(again, 50)
            const save = findChild(again, "saveDocumentButton")
            waitForItemPolished(save.parent)
            mouseClick(save)
            verify(again.dataSaved, "saved")
            verify(doc.roisDiameter.listSize() > 10, "the saved document holds the new regions")
            compare(doc.imtEditing, [], "without the former cuts")
        }

        function test_anImtDocumentBringsItsCalibration() {
            const study = currentStudy([archiveTest.writeVideo("clip.mp4", 5)])
            const doc = archiveTest.addDocument(study, CAR.documentTypeCarotidIMT(), 0)
            verify(doc)
            doc.meanDiameter = 6.5
            doc.meanIMT = 0.7
            doc.diameter_CalibrationLogicalLength = 20
            doc.setDiameterCalibrationLine(Qt.point(40, 20), Qt.point(40, 270))
            doc.diameter_CalibrationValue = 12.5
            doc.roiDiameter = carotidFixture.rectExt(120, 110, 100, 140)
            const view = makeView({ sourceOrigin: "VIDEOFILE", width: 1100 })
            testClock.advance(60)
            verify(findChild(view, "vantorSetupPanel").setCalibrationLength(5))
            view.reAnalizeMode = true
            view.docToReAnalize = doc
            view.player.playerInitialized()
            verify(view.isImtAnalysis())
            compare(view.diameterCalibrationLine.logicalLength, 20)
            compare(view.diameterCalibrationLine.value, 12.5)
            verify(view.diameterCalibrationLine.visible)
            compare(view.diameterRoi.center(), Qt.point(120, 110))
            verify(view.diameterRoi.initialized)
            compare(view.diameterRoi.state, AbstractROI.NORMAL)
        }

        function test_aPlaqueDocumentRecreatesItsElements() {
            const study = currentStudy([archiveTest.writeVideo("clip.mp4", 5)])
            const doc = archiveTest.addDocument(study, CAR.documentTypeCarotidPlaque(), 0)
            verify(doc)
            const top = [Qt.point(20, 60), Qt.point(120, 60), Qt.point(220, 60)]
            const bottom = [Qt.point(20, 180), Qt.point(120, 180), Qt.point(220, 180)]
            doc.border0 = carotidFixture.polygon(top)
            doc.border1 = carotidFixture.polygon(bottom)
            doc.centerLine = carotidFixture.polygon([Qt.point(20, 120), Qt.point(220, 120)])
            const plaques = []
            for (let i = 0; i < 3; ++i) {
                const x = 40 + 60 * i
                plaques.push(carotidFixture.plaque("border_0", 0, 1,
                                                   [Qt.point(x, 60), Qt.point(x + 10, 80), Qt.point(x + 20, 60)],
                                                   { area: 1 + i }))
            }
            doc.plaques = plaques
            doc.calibrationLogicalLength = 10
            doc.setCalibrationLine(Qt.point(10, 10), Qt.point(10, 110))
            doc.calibrationValue = 10
            const view = reAnalysedView(doc, 0)
            verify(view.isPlaqueAnalysis())
            const canvas = view.plaqueCanvas
            verify(canvas)
            const names = []
            const elements = canvas.elements()
            for (let i = 0; i < elements.length; ++i)
                names.push(elements[i].name)
            compare(names.sort(), ["border_0", "border_1", "centerLine", "plaque_0", "plaque_1", "plaque_2"])
            compare(canvas.numPlacche, 3)
            verify(canvas.editable)
            verify(!canvas.modified)
            compare(view.diameterCalibrationLine.value, 10)
        }

        function test_aPlaqueDocumentWithoutCentreLine() {
            const study = currentStudy([archiveTest.writeVideo("clip.mp4", 5)])
            const doc = archiveTest.addDocument(study, CAR.documentTypeCarotidPlaque(), 0)
            doc.border0 = carotidFixture.polygon([Qt.point(20, 60), Qt.point(220, 60)])
            doc.border1 = carotidFixture.polygon([Qt.point(20, 180), Qt.point(220, 180)])
            const view = reAnalysedView(doc, 0)
            const elements = view.plaqueCanvas.elements()
            compare(elements.length, 2)
            compare(view.plaqueCanvas.centerLine, null)
        }
    }
}
