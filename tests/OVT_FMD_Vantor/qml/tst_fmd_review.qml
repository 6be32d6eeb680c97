import QtQuick
import QtTest
import OVTTest 1.0
import Nuvrel 1.0
import "../../OVT_Carotid_Vantor/qml"

// The FMD review on stored FMD and vasodilation documents of a fresh archive, loaded into the review
// host as the study views load it: loading, the time of the maximum, the results and the data panel.
TestMainWindow {
    id: window
    width: 1400
    height: 900

    OVTTestCase {
        id: reviewCase
        name: "FMD_Review"

        readonly property real fps: 25
        property Component hostComponent: Qt.createComponent("../../OVT_Carotid_Vantor/qml/StandInReviewHost.qml")
        readonly property GraphValues anySeries: GraphValues {}
        readonly property real nullValue: anySeries.nullValue()

        function init() {
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
        }

        function cleanup() {
            FMD.currentReviewDocId = -1
        }

        // A stored document of `o.mode` ("FMD" or "GTN"), saved and read anew from the archive. The
        // mean diameter is `o.diameter(t)` (null where it gives undefined) over `o.seconds`; the shear
        // rate `o.shear(t)` when given.
        function storedDocument(options) {
            const o = Object.assign({ mode: "FMD", seconds: 60, phases: [20, 10, 30], originals: null, cuts: [],
                                      diameter: function(t) { return 4 + 0.001 * t }, shear: null, video: "",
                                      calibration: 10, calibrationLineSeconds: 0 }, options || {})
            const study = archiveTest.addStudy(FMD.getPluginUUID().toString(), "FMD_Vantor", -1,
                                               o.video !== "" ? [o.video] : [])
            verify(study, "the study is stored")
            const type = o.mode === "FMD" ? FMD.documentTypeFMD() : FMD.documentTypeGTN()
            const doc = archiveTest.addDocument(study, type, o.video !== "" ? 0 : -1)
            verify(doc, "the document is made")
            const series = [doc.meanDiameter, doc.instantDiameter, doc.shearPositive, doc.velocityPositive]
            for (let s = 0; s < series.length; ++s)
                series[s].fps = fps
            const lists = [doc.roisDiameter, doc.roisDoppler, doc.calibrationLines, doc.dopplerX_CalibrationLines,
                           doc.dopplerY_CalibrationLines]
            for (let l = 0; l < lists.length; ++l)
                lists[l].fps = fps
            const frames = Math.round(o.seconds * fps)
            for (let i = 0; i < frames; ++i) {
                // As the analysis view records them: an entry per frame, at a time within the frame.
                const at = i / fps + 0.001
                if (o.calibrationLineSeconds > 0) {
                    doc.roisDiameter.insert(Qt.rect(20, 20, 100, 60), at)
                    doc.roisDoppler.insert(Qt.rect(30, 30, 50, 40), at)
                    if (i / fps < o.calibrationLineSeconds)
                        doc.calibrationLines.insert({ p0: Qt.point(150, 10), p1: Qt.point(150, 110), logicalLength: 10,
                                                      value: 10 }, at)
                }
                const d = o.diameter(i / fps)
                doc.meanDiameter.append(d === undefined ? nullValue : d)
                doc.instantDiameter.append(d === undefined ? nullValue : d)
                if (o.shear) {
                    const s = o.shear(i / fps)
                    doc.shearPositive.append(s === undefined ? nullValue : s)
                    doc.velocityPositive.append(s === undefined ? nullValue : s / 10)
                }
            }
            doc.dopplerEnabled = o.shear !== null
            doc.baselineDuration = o.phases[0]
            if (o.mode === "FMD")
                doc.ischemiaDuration = o.phases[1]
            doc.vasodilationDuration = o.phases[2]
            if (o.originals) {
                doc.originalBaselineDuration = o.originals[0]
                if (o.mode === "FMD")
                    doc.originalIschemiaDuration = o.originals[1]
                doc.originalVasodilationDuration = o.originals[2]
            }
            doc.meanDiameterEditing = o.cuts
            doc.calibrationValue = o.calibration
            doc.calibrationValueDopplerX = 100
            doc.calibrationValueDopplerY = 2
            doc.computeAlerts()
            doc.computeImplicitValues()
            doc.computeResults()
            verify(doc.save(), "the document is stored")
            const loaded = archiveTest.loadStudy(study.id)
            verify(loaded)
            const stored = loaded.documents[0]
            verify(stored.load(stored.id), "the stored document reads")
            return stored
        }

        function openReview(doc) {
            const host = createTemporaryObject(hostComponent, parent, { width: window.width, height: window.height })
            verify(host, hostComponent.errorString())
            FMD.currentReviewDocId = doc.id
            const url = doc.getDocumentType() === "FMD" ? "qrc:/OVT_FMD_Vantor/qml/FMD_Review_FMD.qml"
                                                         : "qrc:/OVT_FMD_Vantor/qml/FMD_Review_Vasodilation.qml"
            const item = host.load(url, doc, doc.study)
            verify(item, "the review is made: " + host.reviewLoader.status)
            waitForRendering(item)
            return { host: host, view: item }
        }

        function child(view, name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }

        function shown(view, name) {
            const item = child(view, name)
            return item.visible && (!item.parent || item.parent.visible)
        }

        // ---- Loading ----

        function test_vasodilationDocumentShowsNothingOfRecovery() {
            const view = openReview(storedDocument({ mode: "GTN", phases: [20, 0, 40], seconds: 60 })).view
            compare(view.analysisMode, "GTN")
            compare(view.title, "Vasodilation - Review")
            compare(view.intervalHolder.values, [20, 0, 40])
            compare(view.recoveryDiameter, 0)
            compare(view.recoveryFault, true)
            compare(view.recoveryAlert, false)
            compare(view.fmdr, 0)
            for (const name of ["recoveryDisplay", "recoveryFaultButton", "recoveryAlertButton", "fmdRDisplay"])
                verify(!child(view, name).visible, name + " is hidden")
            compare(child(view, "fmdDisplay").label, "Vasodilation")
            verify(view.isValidValue(view.fmd), "the vasodilation is computed")
        }

        function test_zeroOriginalDurationsBecomeTheStoredOnes() {
            const doc = storedDocument({ phases: [25, 12, 23], originals: [0, 0, 0] })
            const view = openReview(doc).view
            compare(view.intervalHolder.values, [25, 12, 23])
            compare(view.intervalHolder.originalValues, [25, 12, 23])
            compare([doc.originalBaselineDuration, doc.originalIschemiaDuration, doc.originalVasodilationDuration],
                    [25, 12, 23])
        }

        function test_storedCutsEnterTheHistoryOnceInTheirOrder() {
            // The third lies inside the first and removes nothing.
            const cuts = [[30.0, 32.0], [40.0, 41.0], [30.5, 31.5]]
            const doc = storedDocument({ cuts: cuts })
            const view = openReview(doc).view
            const graph = child(view, "meanDiameterGraph")
            compare(graph.history.length, 2)
            compare(graph.history[0], [30.0, 32.0])
            compare(graph.history[1], [40.0, 41.0])
            verify(graph.canUndo)
            verify(!view.isValidValue(view.meanDiameterData.valueAt(31)), "the cut is applied")
            // Alerts written back store exactly the applied two.
            view.computeAlerts()
            compare(doc.meanDiameterEditing.length, 2)
            compare(doc.meanDiameterEditing[0], [30.0, 32.0])
            compare(doc.meanDiameterEditing[1], [40.0, 41.0])
            verify(doc.save())
            const again = archiveTest.loadStudy(doc.study.id).documents[0]
            verify(again.load(again.id))
            compare(again.meanDiameterEditing.length, 2)
            compare(again.meanDiameterEditing[1], [40.0, 41.0])
        }

        function test_loadingShowsTheStoredValues() {
            const doc = storedDocument({ phases: [20, 10, 30] })
            const view = openReview(doc).view
            compare(view.baselineDiameter, doc.baselineDiameter)
            compare(view.maximumDiameter, doc.maximumDiameter)
            compare(view.maximumTimeDiameter, doc.maximumTimeDiameter)
            compare(view.recoveryDiameter, doc.recoveryDiameter)
            verify(view.bLoadedDocument)
            fuzzyCompare(view.fmd, doc.fmd, 1e-12)
            fuzzyCompare(view.fmdr, doc.fmdr, 1e-12)
        }

        // Without Doppler data the Doppler region and lines stay hidden; past the calibration list's end
        // the line hides while the region stays.
        function test_overlaysFollowTheStoredLists() {
            const video = archiveTest.writeVideo("clip.mp4", 300)
            verify(video !== "")
            const view = openReview(storedDocument({ seconds: 12, phases: [6, 1, 5], video: video,
                                                     calibrationLineSeconds: 6 })).view
            tryCompare(view, "pageShown", true, 30000)
            tryCompare(view.player, "durationSeconds", 12, 30000)
            compare(view.modifiedDocument, false)
            const roi = child(view, "diameterRoi")
            const line = child(view, "diameterCalibrationLine")
            for (const t of [0.5, 2.0, 5.9]) {
                view.drawOverlay(t)
                verify(roi.visible, "the region at " + t)
                verify(line.visible, "the calibration line at " + t)
                verify(!child(view, "dopplerRoi").visible)
                verify(!child(view, "dopplerXCalibrationLine").visible)
                verify(!child(view, "dopplerYCalibrationLine").visible)
            }
            compare(line.value, 10)
            view.drawOverlay(9)
            verify(roi.visible)
            verify(!line.visible, "no calibration line after its list")
        }

        // ---- The time of the maximum ----

        function test_maximumTimeStaysInItsWindow_data() {
            return [
                { tag: "FMD past the cap", mode: "FMD", phases: [60, 300, 240], time: 600, kept: 480 },
                { tag: "FMD before the vasodilation", mode: "FMD", phases: [60, 300, 240], time: 300, kept: 360 },
                { tag: "FMD inside", mode: "FMD", phases: [60, 300, 240], time: 400, kept: 400 },
                { tag: "FMD short vasodilation", mode: "FMD", phases: [60, 300, 100], time: 470, kept: 460 },
                { tag: "GTN has no cap", mode: "GTN", phases: [60, 0, 240], time: 290, kept: 290 },
                { tag: "GTN past the end", mode: "GTN", phases: [60, 0, 240], time: 400, kept: 300 },
                { tag: "GTN before the vasodilation", mode: "GTN", phases: [60, 0, 240], time: 10, kept: 60 }
            ]
        }

        function test_maximumTimeStaysInItsWindow(data) {
            const total = data.phases[0] + data.phases[1] + data.phases[2]
            const view = openReview(storedDocument({ mode: data.mode, phases: data.phases, seconds: total + 1 })).view
            view.maximumTimeDiameter = data.time
            compare(view.maximumTimeDiameter, data.kept)
            // The maximum diameter is the curve's value there.
            fuzzyCompare(view.maximumDiameter, 4 + 0.001 * data.kept, 1e-9)
            verify(view.modified_shearRateGraph)
        }

        function test_maximumTimeOnACutFrameKeepsTheMaximumDiameter() {
            const view = openReview(storedDocument({ phases: [20, 10, 30], cuts: [[40, 45]] })).view
            view.maximumTimeDiameter = 35
            fuzzyCompare(view.maximumDiameter, 4.035, 1e-9)
            view.maximumTimeDiameter = 42
            compare(view.maximumTimeDiameter, 42)
            fuzzyCompare(view.maximumDiameter, 4.035, 1e-9)
        }

        // ---- Results ----

        // Shear 100 s⁻¹ at 25 fps over T1 = 60 s to T2 = 120 s above a baseline of 40: 1501 frames.
        function test_shearAreaOverTheVasodilation_data() {
            return [
                { tag: "every frame", shear: function(t) { return 100 } },
                { tag: "no values after 90 s", shear: function(t) { return t > 90 ? undefined : 100 } }
            ]
        }

        function test_shearAreaOverTheVasodilation(data) {
            const view = openReview(storedDocument({ phases: [60, 0, 60], seconds: 130, shear: data.shear })).view
            view.baselineShear = 40
            view.maximumShear = 100
            fuzzyCompare(view.areaVasodilationShear, 1501 * 60 / 25, 1e-6)
            fuzzyCompare(view.areaVasodilationShear, 3602.4, 1e-6)
        }

        function test_resultsNeedTheirInputs() {
            const view = openReview(storedDocument({ phases: [20, 10, 30], shear: function(t) { return 50 } })).view
            verify(view.isValidValue(view.areaVasodilationShear))
            verify(view.isValidValue(view.areaVasodilationToMaxShear))
            // The area to the maximum rests on the maximum diameter, not on the maximum shear rate.
            view.maximumShear = nullValue
            verify(!view.isValidValue(view.areaVasodilationShear))
            verify(view.isValidValue(view.areaVasodilationToMaxShear))
            view.baselineShear = nullValue
            verify(!view.isValidValue(view.areaVasodilationToMaxShear))
            view.baselineDiameter = 0
            verify(!view.isValidValue(view.fmd))
            view.intervalHolder.values = [20, 10, 0]
            for (const name of ["areaVasodilationShear", "areaVasodilationToMaxShear", "areaVasodilationVelocity",
                                "areaVasodilationToMaxVelocity"])
                verify(!view.isValidValue(view[name]), name)
        }

        function test_recomputeReplacesManualValues() {
            const doc = storedDocument({ phases: [20, 10, 30] })
            const view = openReview(doc).view
            const stored = view.baselineDiameter
            view.baselineDiameter = 5
            verify(Math.abs(view.fmd - doc.fmd) > 0.01)
            view.recomputeValues()
            fuzzyCompare(view.baselineDiameter, stored, 1e-12)
            fuzzyCompare(view.fmd, doc.fmd, 1e-12)
        }

        function test_restoreReturnsToTheOriginalPhasesAndCurve() {
            const doc = storedDocument({ phases: [20, 10, 30], originals: [20, 10, 30], cuts: [[25, 28]] })
            const view = openReview(doc).view
            const graph = child(view, "meanDiameterGraph")
            view.intervalHolder.values = [15, 10, 35]
            view.setDocumentTimes()
            compare(doc.baselineDuration, 15)
            view.recomputeValues()
            view.restoreDocument()
            compare(view.intervalHolder.values, [20, 10, 30])
            compare([doc.baselineDuration, doc.ischemiaDuration, doc.vasodilationDuration], [20, 10, 30])
            verify(!graph.canUndo)
            verify(!graph.canRedo)
            verify(view.isValidValue(view.meanDiameterData.valueAt(26)), "the curve is uncut")
            compare(doc.meanDiameterEditing.length, 0)
            fuzzyCompare(view.baselineDiameter, view.meanDiameterData.computeAverage(0, 20), 1e-9)
        }

        // ---- Data panel ----

        function test_resultIsShownAsAPercentage() {
            const view = openReview(storedDocument()).view
            view.baselineDiameter = 4
            view.maximumDiameter = 4.2092
            compare(child(view, "fmdDisplay").text, "5.23 %")
            view.baselineDiameter = nullValue
            compare(child(view, "fmdDisplay").text, "-.--")
            compare(child(view, "baselineDisplay").text, "-.---")
        }

        function test_aShortRecordingShowsOnlyTheVideoPoint() {
            const view = openReview(storedDocument({ phases: [4, 2, 3], seconds: 9 })).view
            verify(view.videoDurationFault)
            verify(shown(view, "videoFaultButton"))
            for (const name of ["baselineFaultButton", "baselineAlertButton", "maximumFaultButton",
                                "recoveryFaultButton", "recoveryAlertButton"])
                verify(!child(view, name).visible, name + " is hidden")
            compare(child(view, "baselineDisplay").text, "-.---")
            compare(child(view, "maximumDisplay").text, "-.---")
            compare(child(view, "fmdDisplay").text, "-.--")
            mouseClick(child(view, "videoFaultButton"))
            const message = child(view, "videoFaultMessage")
            tryCompare(message, "opened", true)
            compare(message.message, "This video is less than 10 sec long.")
            message.close()
        }

        function test_vasodilationModeHasNoRecoveryRows() {
            const view = openReview(storedDocument({ mode: "GTN", phases: [20, 0, 40], shear: function(t) { return 50 } })).view
            verify(shown(view, "areaShearDisplay"))
            verify(!child(view, "areaToMaxShearDisplay").visible)
            verify(!child(view, "recoveryDisplay").visible)
            verify(!child(view, "fmdRDisplay").visible)
            compare(child(view, "fmdDisplay").label, "Vasodilation")
        }

        function test_fewBaselineDataShowTheYellowPoint() {
            // 12 s of valid baseline out of 25.
            const view = openReview(storedDocument({ phases: [25, 10, 125], seconds: 160,
                                                     diameter: function(t) { return t < 13 ? undefined : 4 } })).view
            verify(view.baselineAlert)
            verify(!view.baselineFault)
            const point = child(view, "baselineAlertButton")
            verify(point.visible)
            verify(!child(view, "baselineFaultButton").visible)
            compare(child(view, "baselineDisplay").leftSpace, 20)
            mouseClick(point)
            const message = child(view, "baselineFewDataMessage")
            tryCompare(message, "opened", true)
            compare(message.accentColor, Qt.color("yellow"))
            verify(message.content.indexOf("at least 20 sec") >= 0, message.content)
            message.close()
        }

        function test_dopplerSectionsFollowTheChartChoice() {
            const view = openReview(storedDocument({ shear: function(t) { return 50 } })).view
            verify(shown(view, "shearSection"))
            verify(!child(view, "velocitySection").visible)
            view.shearRateGraphVisible = false
            view.flowVelocityGraphVisible = true
            verify(!child(view, "shearSection").visible)
            verify(shown(view, "velocitySection"))
            compare(child(view, "baselineVelocityDisplay").text, view.baselineVelocity.toFixed(2))
        }

        function test_noDopplerHidesItsSectionsAndPoints() {
            const doc = storedDocument()
            doc.calibrationValueDopplerX = nullValue
            doc.calibrationValueDopplerY = nullValue
            const view = openReview(doc).view
            verify(!child(view, "shearSection").visible)
            verify(!child(view, "velocitySection").visible)
            verify(!child(view, "noValidCalibrationDopplerXSet").visible)
            verify(!child(view, "noValidCalibrationDopplerYSet").visible)
        }

        function test_pressedLineLightsItsRow() {
            const view = openReview(storedDocument()).view
            const row = child(view, "maximumDisplay")
            view.pressedReferenceLine = "maximumDiameter"
            compare(row.labelColor, Qt.color("white"))
            view.pressedReferenceLine = ""
            compare(row.labelColor, Qt.color("#AAA"))
        }
    }
}
