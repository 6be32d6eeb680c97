import QtQuick
import QtTest
import OVTTest 1.0
import Nuvrel 1.0

TestMainWindow {
    id: window
    width: 1400
    height: 900

    CarotidViewCase {
        id: reviewCase
        name: "CAR_Review_StiffnessAndIMT"

        readonly property string reviewUrl: "qrc:/OVT_Carotid_Vantor/qml/CAR_Review_StiffnessAndIMT.qml"
        readonly property real fps: 25
        // 12 s at 25 fps: frames 0 .. 299.
        readonly property int frames: 300
        property Component hostComponent: Qt.createComponent("StandInReviewHost.qml")
        readonly property GraphValues anySeries: GraphValues {}
        // The value a document holds for a calibration that changed during the analysis.
        readonly property real nullValue: anySeries.nullValue()

        // Heart cycles of 1 s from 0.2 s, the last one incomplete (peak = end).
        function cycles(count, invalid) {
            const records = []
            for (let i = 0; i < count; ++i) {
                const t0 = 0.2 + i
                const last = i === count - 1
                records.push([t0, t0 + 0.3, last ? t0 + 0.3 : t0 + 1, !(invalid || []).includes(i)])
            }
            return records
        }

        function diameterAt(i) {
            const t = i / fps
            return 6 + 0.4 * Math.sin(2 * Math.PI * (t - 0.2 - 0.05))
        }

        function imtAt(i) {
            return 0.5 + 0.001 * (i % 50)
        }

        // A stored Stiffness and IMT document: saved, then read anew from the archive as the study
        // views read one.
        function storedDocument(options) {
            const o = Object.assign({ video: false, cycles: cycles(12), imtValid: frames, cuts: [], doppler: false,
                                      systolic: 120, diastolic: 80, calibrationY: 2, patient: false },
                                    options || {})
            // Without its video the review shows the same charts and results; the cases on the overlays
            // ask for it.
            const video = o.video ? archiveTest.writeVideo("clip.mp4", frames) : ""
            if (o.video)
                verify(video !== "")
            // The exports and the report need the study's patient.
            const patient = o.patient ? archiveTest.addPatient("Ada", "Vance", "", o.birthDate === undefined ? "1960-05-01" : o.birthDate,
                                                               o.sex || "F") : -1
            if (o.patient)
                verify(patient > 0, "the patient is stored")
            const study = currentStudy(o.video ? [video] : [], 0, patient)
            const doc = archiveTest.addDocument(study, CAR.documentTypeCarotidStiffnessAndIMT(), o.video ? 0 : -1)
            verify(doc, "the document is made")
            const series = [doc.instantDiameter, doc.imt, doc.velocityPositive, doc.velocityNegative,
                            doc.velocityMax, doc.velocityMin, doc.velocityEd]
            for (let s = 0; s < series.length; ++s)
                series[s].fps = fps
            const lists = [doc.roisDiameter, doc.roisDoppler, doc.calibrationLines, doc.dopplerX_CalibrationLines,
                           doc.dopplerY_CalibrationLines]
            for (let l = 0; l < lists.length; ++l)
                lists[l].fps = fps
            const nullValue = doc.imt.nullValue()
            for (let i = 0; i < frames; ++i) {
                doc.instantDiameter.append(diameterAt(i))
                doc.imt.append(i < o.imtValid ? imtAt(i) : nullValue)
                doc.velocityPositive.append(40)
                doc.velocityNegative.append(-10)
                doc.velocityMax.append(80)
                doc.velocityMin.append(-20)
                doc.velocityEd.append(15)
                // As the analysis view records them: a script object per frame, at a time within the frame.
                const t = i / fps + 0.001
                doc.roisDiameter.insert(Qt.rect(20, 20, 100, 80), t)
                doc.roisDoppler.insert(Qt.rect(30, 30, 50, 40), t)
                doc.calibrationLines.insert({ p0: Qt.point(150, 10), p1: Qt.point(150, 110), logicalLength: 10,
                                              value: 10 }, t)
            }
            // The analysed interval ends at the last recorded frame.
            doc.endTime = (frames - 1) / fps
            doc.maxDuration = frames / fps
            doc.pulses = o.cycles
            doc.imtEditing = o.cuts
            doc.dopplerEnabled = o.doppler
            doc.calibrationValue = 10
            doc.calibrationValueDopplerX = 100
            doc.calibrationValueDopplerY = o.calibrationY
            doc.systolicPressure = o.systolic
            doc.diastolicPressure = o.diastolic
            doc.computeImplicitValues()
            doc.computeResults()
            verify(doc.save(), "the document is stored")
            const loaded = archiveTest.loadStudy(study.id)
            verify(loaded)
            const stored = loaded.documents[0]
            verify(stored.load(stored.id), "the stored document reads")
            return stored
        }

        function openReview(doc, hostProperties) {
            const host = createTemporaryObject(hostComponent, parent,
                                               Object.assign({ width: window.width, height: window.height },
                                                             hostProperties || {}))
            verify(host, hostComponent.errorString())
            CAR.currentReviewDocId = doc.id
            const view = host.load(reviewUrl, doc, doc.study)
            verify(view, "the review is made: " + host.reviewLoader.status)
            waitForRendering(view)
            return { host: host, view: view }
        }

        function child(view, name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }

        function cleanup() {
            CAR.currentReviewDocId = -1
        }

        // ---- Loading ----

        function test_storedCutsEnterTheHistoryOnce() {
            const cuts = [[1.0, 2.0], [4.0, 4.5], [8.0, 9.0]]
            const doc = storedDocument({ cuts: cuts, video: true })
            const review = openReview(doc)
            const view = review.view
            const imtGraph = child(view, "imtGraph")
            compare(imtGraph.history.length, 3)
            for (let i = 0; i < 5; ++i) {
                review.host.width = 1000 + 50 * i
                review.host.height = 700 + 30 * i
                view.pageReady()
                waitForRendering(view)
            }
            compare(imtGraph.history.length, 3, "resizing replays nothing")
            compare(imtGraph.insertIndex, 3)
            verify(!view.modifiedDocument, "loading leaves the document clean")
            compare(JSON.stringify(doc.imtEditing), JSON.stringify(cuts))
            verify(!view.imtData.isValid(view.imtData.valueAt(1.5)), "the cut is out of the chart")
        }

        function test_invalidCycleShowsAsAGap_data() {
            return [ { tag: "a middle cycle", invalid: 3, from: 3.2, to: 4.2 },
                     { tag: "the incomplete last one", invalid: 11, from: 11.2, to: 11.96 } ]
        }

        function test_invalidCycleShowsAsAGap(data) {
            const doc = storedDocument({ cycles: cycles(12, [data.invalid]) })
            const view = openReview(doc).view
            const series = view.instantDiameterData
            const first = series.frameFromTime(data.from)
            verify(!series.isValid(series.valueAtPosition(first)), "gap from the cycle's first frame")
            verify(series.isValid(series.valueAtPosition(first - 1)), "the frame before it stays")
            const last = Math.min(series.frameFromTime(data.to) - 1, frames - 1)
            verify(!series.isValid(series.valueAtPosition(last)), "gap up to the span's end")
            compare(view.visualizedPulseIntervals.length, 11)
        }

        // ---- Alerts ----

        function test_heartCycleAlerts_data() {
            return [ { tag: "none valid", count: 3, invalid: [0, 1, 2], red: true, yellow: false },
                     { tag: "one, the incomplete last", count: 3, invalid: [0, 1], red: false, yellow: true },
                     { tag: "two", count: 2, invalid: [], red: false, yellow: true },
                     { tag: "three", count: 3, invalid: [], red: false, yellow: false } ]
        }

        function test_heartCycleAlerts(data) {
            const view = openReview(storedDocument({ cycles: cycles(data.count, data.invalid) })).view
            compare(view.noValidHeartCycles, data.red)
            compare(view.fewValidHeartCycles, data.yellow)
            compare(child(view, "noValidCyclesIcon").visible, data.red)
            compare(child(view, "fewValidCyclesIcon").visible, data.yellow)
        }

        function test_imtAlerts_data() {
            return [ { tag: "2.96 s", valid: 74, red: false, yellow: true },
                     { tag: "exactly 3 s", valid: 75, red: false, yellow: false },
                     { tag: "none", valid: 0, red: true, yellow: false } ]
        }

        function test_imtAlerts(data) {
            const view = openReview(storedDocument({ imtValid: data.valid })).view
            compare(view.noValidImtValues, data.red)
            compare(view.fewValidImtValues, data.yellow)
            compare(child(view, "noValidImtIcon").visible, data.red)
            compare(child(view, "fewValidImtIcon").visible, data.yellow)
        }

        function test_dopplerOffHidesItsParts() {
            const view = openReview(storedDocument({ doppler: false, calibrationY: nullValue, video: true })).view
            verify(!child(view, "dopplerSection").visible)
            verify(!child(view, "dopplerXCalibrationRow").visible)
            verify(!child(view, "dopplerYCalibrationRow").visible)
            verify(!child(view, "calibrationIcon").visible, "the B-mode value alone counts")
            view.drawOverlay(1.0)
            verify(view.guiDiameterRoi.visible)
            verify(!view.guiDopplerRoi.visible)
            verify(!view.guiDopplerXCalibrationLine.visible)
        }

        function test_changedYCalibrationShowsTheIcon() {
            const view = openReview(storedDocument({ doppler: true, calibrationY: nullValue })).view
            verify(child(view, "dopplerSection").visible)
            verify(child(view, "calibrationIcon").visible)
            compare(child(view, "dopplerYCalibrationRow").text, "-.--")
        }

        function test_overlaysFollowTheStoredLists() {
            const view = openReview(storedDocument({ doppler: true, video: true })).view
            tryVerify(() => view.guiDiameterRoi && view.guiDopplerYCalibrationLine, 5000, "the work area is made")
            view.drawOverlay(1.0)
            verify(view.guiDiameterRoi.visible)
            verify(view.guiDopplerRoi.visible)
            verify(view.guiDiameterCalibrationLine.visible)
            compare(view.guiDiameterCalibrationLine.value, 10)
            verify(!view.guiDopplerXCalibrationLine.visible, "no X calibration was recorded")
            view.drawOverlay(12.5)
            verify(!view.guiDiameterRoi.visible, "beyond the list's last entry")
            verify(!view.guiDiameterCalibrationLine.visible)
            view.drawOverlay(2.0)
            verify(view.guiDiameterRoi.visible, "back again")
        }

        // ---- Editing ----

        function chartPoint(graph, t) {
            return { x: graph.timeToPx(t), y: graph.height / 2 }
        }

        function clickChart(graph, t) {
            const p = chartPoint(graph, t)
            mouseClick(graph, p.x, p.y)
        }

        function enterCut(view) {
            mouseClick(child(view, "cutButton"))
            verify(view.editAction)
        }

        function test_cutOnTheIncompleteLastCycle() {
            const view = openReview(storedDocument()).view
            enterCut(view)
            const graph = child(view, "diameterGraph")
            const series = view.instantDiameterData
            clickChart(graph, 11.6)
            verify(!view.pulses[11][3], "the last cycle is out")
            verify(!series.isValid(series.valueAt(11.2)))
            verify(!series.isValid(series.valueAt(11.92)), "up to the end")
            verify(series.isValid(series.valueAt(11.96)), "the sample at the end itself stays")
            verify(series.isValid(series.valueAt(11.0)))
            verify(view.modified_meanDiameterGraph)
            clickChart(graph, 11.6)
            verify(view.pulses[11][3], "clicked again, it is back")
            verify(series.isValid(series.valueAt(11.2)))
            verify(series.isValid(series.valueAt(11.96)))
        }

        function test_clickBetweenCyclesChangesNothing() {
            const view = openReview(storedDocument()).view
            enterCut(view)
            const before = JSON.stringify(view.pulses)
            clickChart(child(view, "diameterGraph"), 0.1)
            compare(JSON.stringify(view.pulses), before)
            verify(!view.modifiedDocument)
        }

        function dragChart(graph, from, to) {
            const a = chartPoint(graph, from)
            const b = chartPoint(graph, to)
            mousePress(graph, a.x, a.y)
            mouseMove(graph, (a.x + b.x) / 2, a.y)
            mouseMove(graph, b.x, b.y)
            mouseRelease(graph, b.x, b.y)
        }

        function test_newCutAfterUndoDropsTheRedo() {
            const view = openReview(storedDocument()).view
            enterCut(view)
            const imtGraph = child(view, "imtGraph")
            dragChart(imtGraph, 1, 2)
            dragChart(imtGraph, 4, 5)
            compare(imtGraph.history.length, 2)
            mouseClick(child(view, "undoButton"))
            verify(child(view, "redoButton").enabled)
            dragChart(imtGraph, 7, 8)
            verify(!child(view, "redoButton").enabled, "the pending redo is lost")
            compare(imtGraph.history.length, 2)
            fuzzyCompare(imtGraph.history[0][0], 1, 0.1)
            fuzzyCompare(imtGraph.history[1][0], 7, 0.1)
            compare(JSON.stringify(view.currentDocument.imtEditing), JSON.stringify(imtGraph.getAppliedHistory()))
        }

        function test_cutOverAnEmptyIntervalIsNotRecorded() {
            // IMT valid for the first 4 s only.
            const view = openReview(storedDocument({ imtValid: 100 })).view
            enterCut(view)
            const imtGraph = child(view, "imtGraph")
            dragChart(imtGraph, 6, 8)
            compare(imtGraph.history.length, 0)
            verify(!child(view, "undoButton").enabled)
            compare(view.currentDocument.imtEditing.length, 0)
        }

        function mean(values) {
            let sum = 0
            for (let i = 0; i < values.length; ++i)
                sum += values[i]
            return sum / values.length
        }

        function test_eachEditRecomputesTheDocument() {
            const view = openReview(storedDocument()).view
            const doc = view.currentDocument
            enterCut(view)
            const imtGraph = child(view, "imtGraph")
            dragChart(imtGraph, 2, 6)
            const cut = imtGraph.history[0]
            const kept = []
            for (let i = 0; i < frames; ++i) {
                if (view.imtData.isValid(view.imtData.valueAtPosition(i)))
                    kept.push(imtAt(i))
            }
            verify(kept.length < frames && kept.length > 0)
            fuzzyCompare(doc.meanImt, mean(kept), 1e-9)
            // The elastic results from the document's own means and pressures.
            const ds = doc.meanSystolicDiameter
            const dd = doc.meanDiastolicDiameter
            fuzzyCompare(doc.distension, ds - dd, 1e-9)
            const dp = (doc.systolicPressure - doc.diastolicPressure) * 0.133322368
            const dA = (ds * ds - dd * dd) * Math.PI / 4
            fuzzyCompare(doc.compliance, dA / dp, 1e-9)
            fuzzyCompare(doc.distensibility, dA / dp * 1000 / (dd * dd * Math.PI / 4), 1e-9)
            // Undo brings the cut samples back into the statistics.
            const all = []
            for (let j = 0; j < frames; ++j)
                all.push(imtAt(j))
            mouseClick(child(view, "undoButton"))
            fuzzyCompare(doc.meanImt, mean(all), 1e-9)
            compare(doc.imtEditing.length, 0)
            compare(child(view, "imtHeader").value, mean(all).toFixed(3))
        }

        function test_restoreRevalidatesAndMarksModified() {
            const view = openReview(storedDocument({ cycles: cycles(12, [2, 5]) })).view
            const series = view.instantDiameterData
            verify(!series.isValid(series.valueAt(2.5)))
            mouseClick(child(view, "restoreButton"))
            for (let i = 0; i < view.pulses.length; ++i)
                verify(view.pulses[i][3], "cycle " + i)
            verify(series.isValid(series.valueAt(2.5)))
            verify(series.isValid(series.valueAt(5.5)))
            compare(view.visualizedPulseIntervals.length, 12)
            verify(view.modifiedDocument, "restore marks the document modified")
            compare(view.currentDocument.pulses[2][3], true, "and it is in the document")
        }

        function test_cursorTurnsCutOff() {
            const view = openReview(storedDocument()).view
            enterCut(view)
            verify(child(view, "diameterGraph").drawIntervals)
            mouseClick(child(view, "cursorButton"))
            verify(view.eyeAction)
            verify(!view.editAction)
            verify(!child(view, "diameterGraph").drawIntervals, "no bands outside Cut")
            verify(child(view, "diameterTooltip").visible)
            verify(!child(view, "imtGraph").editingEnabled)
            mouseClick(child(view, "cursorButton"))
            verify(!view.eyeAction)
            verify(!child(view, "diameterTooltip").visible)
        }

        function test_cycleKeys() {
            enableKeyboardNavigation = true
            const view = openReview(storedDocument({ cycles: cycles(4) })).view
            enterCut(view)
            const graph = child(view, "diameterGraph")
            const area = child(view, "cycleArea")
            area.forceActiveFocus()
            for (let i = 0; i < 6; ++i)
                keyClick(Qt.Key_Right)
            compare(graph.hoverInterval, 4, "stops at the number of cycles")
            keyClick(Qt.Key_Space)
            for (let j = 0; j < 4; ++j)
                verify(view.pulses[j][3], "beyond the last valid cycle nothing changes")
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Space)
            verify(!view.pulses[2][3], "the cycle under the keyboard cursor is out")
            compare(view.currentDocument.pulses[2][3], false)
        }

        // ---- Blood pressure editor ----

        function typeInto(field, text) {
            const input = findChild(field, "field")
            mouseClick(input)
            input.selectAll()
            keyClick(Qt.Key_Backspace)
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_pressureLimits_data() {
            return [ { tag: "200 / 50", systolic: "200", diastolic: "50", icon: false, save: true },
                     { tag: "201 / 50", systolic: "201", diastolic: "50", icon: true, accent: "red", save: false },
                     { tag: "120 / 49", systolic: "120", diastolic: "49", icon: true, accent: "red", save: false },
                     { tag: "90 / 90", systolic: "90", diastolic: "90", icon: true, accent: "yellow", save: false } ]
        }

        function test_pressureLimits(data) {
            const view = openReview(storedDocument()).view
            const editor = child(view, "bloodPressureSettingsArea")
            mouseClick(findChild(editor, "systolicButton"))
            verify(editor.inEditing)
            typeInto(findChild(editor, "systolicField"), data.systolic)
            typeInto(findChild(editor, "diastolicField"), data.diastolic)
            compare(view.currentDocument.systolicPressure, Number(data.systolic), "typing writes at once")
            compare(view.currentDocument.diastolicPressure, Number(data.diastolic))
            const alert = findChild(editor, "editingAlert")
            compare(alert.visible, data.icon)
            if (data.icon)
                compare(String(alert.colorOn), String(Qt.color(data.accent)))
            const save = findChild(editor, "pressureSaveButton")
            compare(save.enabled, data.save)
            if (data.save) {
                mouseClick(save)
                verify(!editor.inEditing)
                verify(view.modified_pressure)
                verify(child(view, "saveButton").enabled, "the view can now save")
            }
        }

        function test_keyboardEditThenCancelRestores() {
            enableKeyboardNavigation = true
            const view = openReview(storedDocument({ systolic: 125, diastolic: 85 })).view
            const editor = child(view, "bloodPressureSettingsArea")
            editor.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(editor.inEditing, "the keys start the editing")
            typeInto(findChild(editor, "systolicField"), "1")
            compare(view.currentDocument.systolicPressure, 1)
            typeInto(findChild(editor, "diastolicField"), "60")
            compare(view.currentDocument.diastolicPressure, 60)
            mouseClick(findChild(editor, "pressureCancelButton"))
            verify(!editor.inEditing)
            compare(view.currentDocument.systolicPressure, 125)
            compare(view.currentDocument.diastolicPressure, 85)
            verify(!view.modified_pressure)
        }

        function test_missingPressureShowsDashesAndTheRedIcon() {
            const view = openReview(storedDocument({ systolic: 0, diastolic: 0 })).view
            const editor = child(view, "bloodPressureSettingsArea")
            compare(findChild(editor, "systolicButton").text, "---")
            compare(findChild(editor, "diastolicButton").text, "---")
            const icon = findChild(editor, "pressureWarning")
            verify(icon.visible)
            mouseClick(icon)
            const message = child(view, "warningMessage")
            tryVerify(() => message.visible)
            compare(message.message, "ATTENTION: Blood pressure is not set.")
            compare(message.content, "Stiffness parameters are not computed.")
            compare(child(view, "stiffnessRow").text, "-.---")
        }

        // ---- Layout and commands ----

        function test_layoutStates() {
            const view = openReview(storedDocument()).view
            const right = child(view, "rightSide")
            const charts = child(view, "chartsSide")
            compare(view.state, "default")
            compare(right.width, 450)
            verify(child(view, "dataPanel").visible)
            const video = child(view, "videoSection")
            mouseMove(video, video.width / 2, video.height / 2)
            const enlarge = child(view, "enlargeButton")
            tryVerify(() => enlarge.visible)
            compare(enlarge.tooltipText, "Enlarge")
            mouseClick(enlarge)
            compare(view.state, "enlarged")
            compare(charts.width, 350)
            verify(right.width > 450)
            compare(child(view, "dataPanel").height, 0)
            compare(enlarge.tooltipText, "Reduce")
            mouseClick(enlarge)
            compare(view.state, "default")
            compare(right.width, 450)
        }

        function test_warningIconsOpenTheirMessages_data() {
            return [ { tag: "no IMT", options: { imtValid: 0 }, icon: "noValidImtIcon",
                       message: "ATTENTION: no valid IMT values." },
                     { tag: "few IMT", options: { imtValid: 50 }, icon: "fewValidImtIcon",
                       message: "ATTENTION: few valid IMT values." },
                     { tag: "no cycles", options: { cycles: cycles(2, [0, 1]) }, icon: "noValidCyclesIcon",
                       message: "ATTENTION: no valid heart cycles." },
                     { tag: "few cycles", options: { cycles: cycles(2) }, icon: "fewValidCyclesIcon",
                       message: "ATTENTION: less than three heart cycles." } ]
        }

        function test_warningIconsOpenTheirMessages(data) {
            const view = openReview(storedDocument(data.options)).view
            const icon = child(view, data.icon)
            verify(icon.visible)
            mouseClick(icon)
            const message = child(view, "warningMessage")
            tryVerify(() => message.visible)
            compare(message.message, data.message)
        }

        function test_informationText() {
            const view = openReview(storedDocument()).view
            mouseClick(child(view, "infoButton"))
            const info = child(view, "infoMessage")
            tryVerify(() => info.visible)
            compare(info.title, "Stiffness and IMT - Review")
            compare(info.infoModel.length, 2)
            compare(info.infoModel[0].section, "CHARTS")
            verify(info.infoModel[0].content.startsWith(
                       "You can use the Cut function to remove diameter or IMT values that are considered outliers. For the diameter"))
            verify(info.infoModel[0].content.endsWith(
                       "<br><br>Click the Cursor button to enable a time cursor that is synchronised with the video clip."))
            compare(info.infoModel[1].section, "DATA PANEL")
            verify(info.infoModel[1].content.endsWith("Young’s modulus [kPa]: Young’s elastic modulus."))
        }

        function test_topBarNavigation_data() {
            return [ { tag: "first of three", idx: 0, total: 3, previous: false, next: true, label: "1 / 3" },
                     { tag: "last of three", idx: 2, total: 3, previous: true, next: false, label: "3 / 3" },
                     { tag: "one alone", idx: 0, total: 1, previous: false, next: false, label: "1 / 1" } ]
        }

        function test_topBarNavigation(data) {
            const review = openReview(storedDocument(), { currentDocumentIdx: data.idx, totalDocuments: data.total })
            const view = review.view
            compare(child(view, "previousButton").enabled, data.previous)
            compare(child(view, "nextButton").enabled, data.next)
            compare(child(view, "positionLabel").text, data.label)
            if (data.next) {
                mouseClick(child(view, "nextButton"))
                compare(review.host.next, 1)
            }
            if (data.previous) {
                mouseClick(child(view, "previousButton"))
                compare(review.host.previous, 1)
            }
        }

        function test_topBarCommands() {
            const review = openReview(storedDocument())
            const view = review.view
            verify(!child(view, "saveButton").enabled, "nothing to save after loading")
            verify(!child(view, "solverButton").visible, "the solver needs its flag")
            mouseClick(child(view, "deleteButton"))
            compare(review.host.deletionDialog.opened, 1)
            compare(review.host.deletionDialog.document, view.currentDocument)
            mouseClick(child(view, "reanalysisButton"))
            const reAnalysis = review.host.reAnalysisDialog
            compare(reAnalysis.opened, 1)
            compare(reAnalysis.plugin, CAR)
            compare(reAnalysis.document, view.currentDocument)
            verify(reAnalysis.videoFile)
            compare(reAnalysis.time, view.currentDocument.endTime)
            mouseClick(child(view, "closeButton"))
            compare(review.host.closed, 1)
        }

        function test_topBarPopups_data() {
            return [ { tag: "tags", button: "tagsButton", popup: "tagsManager" },
                     { tag: "notes", button: "notesButton", popup: "notesEditor" },
                     { tag: "information", button: "appIcon", popup: "infoGlobal" } ]
        }

        function test_topBarPopups(data) {
            const view = openReview(storedDocument()).view
            const popup = child(view, data.popup)
            verify(!popup.visible)
            mouseClick(child(view, data.button))
            tryVerify(() => popup.visible)
            popup.close()
        }

        function test_tagsStripFollowsTheTagsPopup() {
            const view = openReview(storedDocument()).view
            const tags = child(view, "tagsManager")
            tags.selectedTags = [{ name: "left", system: true }]
            tags.modelUpdated()
            compare(child(view, "tagsOSD").model.length, 1)
            verify(child(view, "tagsOSD").tagLimit)
        }

        function test_focusGroupsInTheirOrder() {
            const view = openReview(storedDocument()).view
            const names = ["previousButton", "nextButton", "tagsButton", "notesButton", "appIcon", "infoButton",
                           "solverButton", "exportButton", "deleteButton", "saveButton", "reanalysisButton",
                           "closeButton", "cutButton", "undoButton", "redoButton", "restoreButton", "cursorButton",
                           "videoSection", "noValidImtIcon", "fewValidImtIcon", "bloodPressureSettingsArea",
                           "noValidCyclesIcon", "fewValidCyclesIcon", "calibrationIcon"]
            compare(view.focusGroups.length, names.length)
            for (let i = 0; i < names.length; ++i)
                compare(view.focusGroups[i].objectName, names[i])
        }

        function test_rightClickOnTheVideoOffersThePreview() {
            const view = openReview(storedDocument({ video: true })).view
            const player = child(view, "playerMDK")
            mouseClick(player, player.width / 2, player.height / 2, Qt.RightButton)
            const menu = child(view, "previewMenu")
            tryVerify(() => menu.visible)
            compare(menu.itemAt(0).text, "Set this image as preview")
            menu.close()
        }

        // ---- Saving and closing ----

        // The document as the archive holds it now.
        function reloaded(doc) {
            const study = archiveTest.loadStudy(doc.study.id)
            verify(study)
            const stored = study.documents[0]
            verify(stored.load(stored.id))
            return stored
        }

        function tagIds(doc) {
            return archiveTest.rows("SELECT tag_id FROM documents_tags WHERE document_id = " + doc.id
                                    + " ORDER BY tag_id").map(row => Number(row.tag_id))
        }

        function confirmPressure(view, systolic, diastolic) {
            const editor = child(view, "bloodPressureSettingsArea")
            mouseClick(findChild(editor, "systolicButton"))
            typeInto(findChild(editor, "systolicField"), systolic)
            typeInto(findChild(editor, "diastolicField"), diastolic)
            mouseClick(findChild(editor, "pressureSaveButton"))
            verify(view.modified_pressure)
        }

        function test_saveWritesWhatChanged_data() {
            return [ { tag: "tags only", tags: true, notes: false },
                     { tag: "notes only", tags: false, notes: true } ]
        }

        function test_saveWritesWhatChanged(data) {
            const doc = storedDocument()
            const tags = archiveTest.rows("SELECT id FROM tags ORDER BY id LIMIT 2").map(row => Number(row.id))
            verify(archiveTest.execSql("INSERT INTO documents_tags (tag_id, document_id) VALUES (" + tags[0] + ", "
                                       + doc.id + ")"))
            const view = openReview(doc).view
            const save = child(view, "saveButton")
            verify(!save.enabled, "nothing to save right after loading")
            verify(!findChild(save, "badge").visible)
            if (data.tags)
                child(view, "tagsManager").addTag({ id: tags[1], name: "chosen" })
            if (data.notes)
                child(view, "notesEditor").updateNotes("seen twice")
            verify(save.enabled)
            verify(findChild(save, "badge").visible)
            compare(findChild(save, "badge").children[0].text, "*")
            mouseClick(save)
            verify(!save.enabled, "the flags are cleared")
            verify(!view.modifiedDocument)
            verify(child(view, "diameterFlash").opacity > 0, "the diameter chart flashes")
            verify(findChild(child(view, "imtGraph"), "flash").opacity > 0, "the IMT chart flashes")
            // A system tag replaces the document's other system tag.
            compare(tagIds(doc), data.tags ? [tags[1]] : [tags[0]])
            compare(reloaded(doc).notes, data.notes ? "seen twice" : "")
        }

        function test_failedSaveKeepsTheEdits_data() {
            return [ { tag: "orphan", orphan: true, log: "orphan documents cannot be saved" },
                     { tag: "refused", orphan: false, log: "was not saved" } ]
        }

        function test_failedSaveKeepsTheEdits(data) {
            const doc = storedDocument()
            const view = openReview(doc).view
            child(view, "notesEditor").updateNotes("kept")
            const id = doc.id
            if (data.orphan)
                doc.id = -1
            else
                verify(archiveTest.failNextCommit())
            archiveTest.startLog()
            mouseClick(child(view, "saveButton"))
            verify(archiveTest.logged(data.log), data.log)
            const error = child(view, "saveFailedDialog")
            tryVerify(() => error.visible)
            verify(child(view, "saveButton").enabled, "Save stays available")
            verify(view.modified_notes)
            compare(child(view, "diameterFlash").opacity, 0, "no SAVED flash")
            compare(findChild(child(view, "imtGraph"), "flash").opacity, 0)
            error.close()
            doc.id = id
            compare(reloaded(doc).notes, "")
        }

        function test_closeAsksAboutAConfirmedPressure_data() {
            return [ { tag: "No", button: "cancelButton", closed: 0, stored: 120 },
                     { tag: "Discard", button: "discardButton", closed: 1, stored: 120 },
                     { tag: "Save", button: "saveButton", closed: 1, stored: 130 } ]
        }

        function test_closeAsksAboutAConfirmedPressure(data) {
            const doc = storedDocument({ systolic: 120, diastolic: 80 })
            const review = openReview(doc)
            const view = review.view
            confirmPressure(view, "130", "85")
            mouseClick(child(view, "closeButton"))
            const dialog = child(view, "unsavedChangesDialog")
            tryVerify(() => dialog.visible)
            compare(review.host.closed, 0, "the view stays until answered")
            compare(dialog.title, "Attention")
            compare(dialog.text, "Do you want to save the changes made to the document?")
            const button = findChild(dialog, data.button)
            verify(button && button.visible, data.button)
            mouseClick(button)
            tryVerify(() => !dialog.visible)
            compare(review.host.closed, data.closed)
            compare(findChild(child(view, "bloodPressureSettingsArea"), "systolicButton").text, "130",
                    "the editor keeps the edit on screen")
            compare(reloaded(doc).systolicPressure, data.stored)
            compare(view.modifiedDocument, data.closed === 0)
        }

        function test_closeWithoutEditsClosesAtOnce() {
            const review = openReview(storedDocument())
            mouseClick(child(review.view, "closeButton"))
            compare(review.host.closed, 1)
            verify(!child(review.view, "unsavedChangesDialog").visible)
        }

        function test_previewOfAnOrphanInsertsNothing() {
            const doc = storedDocument({ video: true })
            const view = openReview(doc).view
            const before = archiveTest.rows("SELECT id FROM documents").length
            doc.id = -1
            archiveTest.startLog()
            const player = child(view, "playerMDK")
            mouseClick(player, player.width / 2, player.height / 2, Qt.RightButton)
            const menu = child(view, "previewMenu")
            tryVerify(() => menu.visible)
            mouseClick(menu.itemAt(0))
            tryVerify(() => !menu.visible)
            verify(archiveTest.logged("orphan documents cannot be saved"))
            compare(archiveTest.rows("SELECT id FROM documents").length, before)
        }

        // The picture alone is stored: the cut and the notes stay unsaved, and Discard leaves the
        // archive without them.
        function test_previewStoresThePictureAlone() {
            const doc = storedDocument({ video: true })
            const review = openReview(doc)
            const view = review.view
            compare(carotidFixture.pictureSize(reloaded(doc).picture), Qt.size(0, 0), "no picture before")
            child(view, "imtGraph").deleteInterval([2.0, 3.0])
            child(view, "notesEditor").updateNotes("not kept")
            verify(view.modified_imtGraph)
            const player = child(view, "playerMDK")
            tryVerify(() => carotidFixture.pictureSize(player.getImagePreview()).width > 0, 10000, "a frame is shown")
            mouseClick(player, player.width / 2, player.height / 2, Qt.RightButton)
            const menu = child(view, "previewMenu")
            tryVerify(() => menu.visible)
            mouseClick(menu.itemAt(0))
            tryVerify(() => !menu.visible)
            verify(child(view, "saveButton").enabled, "the flags stay")
            const picture = carotidFixture.pictureSize(doc.picture)
            verify(picture.width > 0 && picture.width <= 100 && picture.height <= 100, "the document shows it")
            let stored = reloaded(doc)
            compare(carotidFixture.pictureSize(stored.picture), picture, "the picture is stored")
            compare(stored.imtEditing.length, 0, "the cut is not")
            compare(stored.notes, "", "nor the notes")

            mouseClick(child(view, "closeButton"))
            const dialog = child(view, "unsavedChangesDialog")
            tryVerify(() => dialog.visible)
            mouseClick(findChild(dialog, "discardButton"))
            tryVerify(() => !dialog.visible)
            compare(review.host.closed, 1)
            stored = reloaded(doc)
            compare(stored.imtEditing.length, 0, "Discard discards the cut")
            compare(carotidFixture.pictureSize(stored.picture), picture)
        }

        // ---- Exports ----

        function press(item) {
            mouseMove(item, item.width / 2, item.height / 2)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        // Through the export button and the choice popup up to the file dialog, which the test's window
        // cannot show: the test answers for it.
        function chooseExport(view, content, format) {
            press(child(view, "exportButton"))
            const popup = child(view, "exportDocPopup")
            tryVerify(() => {
                testClock.advance(50)
                return popup.opened && findChild(popup, "content").opacity === 1
            }, 10000, "export popup open")
            const choice = findChild(popup, content)
            tryVerify(() => choice.visible && choice.width > 0)
            press(choice)
            press(findChild(popup, format))
            ignoreWarning(new RegExp("has no file dialog to show"))
            press(findChild(popup, "exportArea"))
            return popup
        }

        function lines(text) {
            return text.split(/\r?\n/)
        }

        // An export without its footer's time, which moves on between two exports of the same values.
        function undated(file) {
            return lines(viewFixtures.readFile(file)).filter(line => !line.startsWith("Exported on")).join("\n")
        }

        function progressClosed(view) {
            const progress = child(view, "exportProgressDialog")
            tryVerify(() => {
                testClock.advance(50)
                return !progress.visible
            }, 10000, "the progress dialog closes")
        }

        function waitForDone(view) {
            const done = child(view, "exportResultDialog")
            tryVerify(() => done.visible, 30000, "the outcome is told")
            compare(done.title, "Done")
            return done
        }

        function test_tableExports_data() {
            return [ { tag: "results as CSV", content: "exportResults", format: "radioCsvButton", dialog: "csvDialog",
                       title: "Export as CSV file", ending: "_results", filter: "(*.csv)", data: false },
                     { tag: "data as CSV", content: "exportData", format: "radioCsvButton", dialog: "csvDialog",
                       title: "Export as CSV file", ending: "_data", filter: "(*.csv)", data: true },
                     { tag: "results as TSV", content: "exportResults", format: "radioTsvButton", dialog: "tsvDialog",
                       title: "Export as TSV file", ending: "_results", filter: "(*.tsv)", data: false },
                     { tag: "data as TSV", content: "exportData", format: "radioTsvButton", dialog: "tsvDialog",
                       title: "Export as TSV file", ending: "_data", filter: "(*.tsv)", data: true } ]
        }

        function test_tableExports(data) {
            const doc = storedDocument({ patient: true })
            const view = openReview(doc).view
            const popup = chooseExport(view, data.content, data.format)
            const dialog = child(view, data.dialog)
            compare(dialog.title, data.title)
            compare(dialog.filename, doc.getIdDate() + data.ending)
            compare(dialog.nameFilters, [data.filter])
            verify(popup.opened, "the choice stays open behind the file dialog")
            const file = viewFixtures.fileUrl("export" + data.ending + data.filter.slice(2, 6))
            view.exportToFile(file)
            const done = waitForDone(view)
            compare(done.text, "Export successfully completed!")
            compare(done.icon, ovtGS.iconInformation)
            progressClosed(view)
            const rows = lines(viewFixtures.readFile(file))
            const separator = data.filter === "(*.tsv)" ? "\t" : (Qt.locale().decimalPoint === "," ? ";" : ",")
            verify(rows[0].split(separator).length > 5, rows[0])
            compare(rows[1].split(separator).length, rows[0].split(separator).length)
            // After three empty lines the data table's series; the results table has only its footer.
            compare(rows.slice(2, 5), ["", "", ""])
            const columns = rows[0].split(separator).length
            if (data.data)
                verify(rows.slice(5).filter(row => row.split(separator).length >= 3).length > frames / 2,
                       "the series follow")
            else
                compare(rows.slice(5).filter(row => row.split(separator).length === columns), [],
                        "one header row and one value row")
        }

        function test_exportCarriesTheEdits() {
            const doc = storedDocument({ patient: true })
            const view = openReview(doc).view
            const before = viewFixtures.fileUrl("before.csv")
            const after = viewFixtures.fileUrl("after.csv")
            chooseExport(view, "exportResults", "radioCsvButton")
            view.exportToFile(before)
            waitForDone(view).close()
            view.setCycleValid(2, false)
            child(view, "imtGraph").deleteInterval([2.0, 6.0])
            view.exportToFile(after)
            waitForDone(view)
            verify(undated(before) !== undated(after), "the edits are exported unsaved")
            const stored = viewFixtures.fileUrl("stored.csv")
            verify(reloaded(doc).exportResultsCsv(stored))
            compare(undated(stored), undated(before), "the archive copy is unchanged")
        }

        function test_failedTableExportIsTold() {
            const view = openReview(storedDocument({ patient: true })).view
            chooseExport(view, "exportResults", "radioCsvButton")
            view.exportToFile(viewFixtures.fileUrl("missing/folder/results.csv"))
            const done = waitForDone(view)
            compare(done.text, "An error occurred during export!")
            compare(done.icon, ovtGS.iconCritical)
            progressClosed(view)
        }

        function test_pdfReportsEachToldOnce() {
            const doc = storedDocument({ patient: true })
            const view = openReview(doc).view
            chooseExport(view, "exportResults", "radioPdfButton")
            const dialog = child(view, "pdfDialog")
            compare(dialog.title, "Export as PDF file")
            compare(dialog.filename, doc.getIdDate())
            compare(dialog.nameFilters, ["(*.pdf)"])
            const done = child(view, "exportResultDialog")
            let told = 0
            done.aboutToShow.connect(() => ++told)
            for (let i = 1; i <= 2; ++i) {
                const file = viewFixtures.fileUrl("report" + i + ".pdf")
                view.exportPdf(file)
                // The report starts once the progress dialog is shown, and the dialog goes with it.
                tryVerify(() => {
                    testClock.advance(50)
                    return told === i
                }, 60000, "report " + i + " told")
                progressClosed(view)
                compare(done.text, "Export successfully completed!")
                verify(viewFixtures.readFile(file).startsWith("%PDF"))
                done.close()
                tryVerify(() => !done.visible)
            }
            compare(view.pendingReports, 0)
            compare(told, 2)
        }

        // A report that fails before it prints is told once, and the next report is told as well: a
        // failure counted twice left the next one's progress dialog on screen for good.
        function test_failedReportThenAPrintedOne() {
            const view = openReview(storedDocument({ patient: true })).view
            chooseExport(view, "exportResults", "radioPdfButton")
            const done = child(view, "exportResultDialog")
            let told = 0
            done.aboutToShow.connect(() => ++told)
            view.exportPdf("https://example.org/report.pdf")
            tryVerify(() => {
                testClock.advance(50)
                return told === 1
            }, 20000, "the failure told")
            progressClosed(view)
            compare(done.text, "An error occurred during export!")
            done.close()
            tryVerify(() => !done.visible)
            compare(view.pendingReports, 0)
            const file = viewFixtures.fileUrl("after-failure.pdf")
            view.exportPdf(file)
            tryVerify(() => {
                testClock.advance(50)
                return told === 2
            }, 60000, "the printed report told")
            progressClosed(view)
            compare(done.text, "Export successfully completed!")
            verify(viewFixtures.readFile(file).startsWith("%PDF"))
        }

        // ---- Central-pressure request ----

        function test_solverAgeAtTheStudyDate_data() {
            return [ { tag: "returning patient", birth: "1960-05-10", record: "2010-01-01", study: "2024-05-09", age: 63 },
                     { tag: "birthday", birth: "1960-05-10", record: "2010-01-01", study: "2024-05-10", age: 64 },
                     { tag: "29 February", birth: "2000-02-29", record: "2001-01-01", study: "2023-02-28", age: 22 },
                     { tag: "no birth date", birth: "", record: "2010-01-01", study: "2024-05-10", age: -1 } ]
        }

        function test_solverAgeAtTheStudyDate(data) {
            const doc = storedDocument({ patient: true, birthDate: data.birth })
            const study = doc.study
            verify(archiveTest.execSql("UPDATE patients SET creation_date = '" + data.record + "T10:00:00' WHERE id = "
                                       + study.patient_id))
            study.creation_date = new Date(data.study + "T10:00:00")
            const view = openReview(doc).view
            compare(view.solverAge(), data.age)
            compare(view.calculateAge(new Date("2000-05-10T12:00:00"), new Date("2018-05-10T12:00:00")), 18)
            compare(view.calculateAge(new Date("2000-05-11T12:00:00"), new Date("2018-05-10T12:00:00")), 17)
            compare(view.calculateAge(null, new Date("2018-05-10T12:00:00")), -1)
        }

        function test_solverInputs_data() {
            return [ { tag: "F with both pressures", sex: "F", systolic: 120, diastolic: 80, code: 2, complete: true },
                     { tag: "M", sex: "M", systolic: 120, diastolic: 80, code: 1, complete: true },
                     { tag: "unknown sex", sex: "U", systolic: 120, diastolic: 80, code: 0, complete: false },
                     { tag: "no systolic", sex: "F", systolic: 0, diastolic: 80, code: 2, complete: false },
                     { tag: "systolic as the diastolic", sex: "F", systolic: 80, diastolic: 80, code: 2, complete: false },
                     { tag: "systolic below the diastolic", sex: "F", systolic: 75, diastolic: 90, code: 2,
                       complete: false },
                     { tag: "systolic just above", sex: "F", systolic: 81, diastolic: 80, code: 2, complete: true } ]
        }

        function test_solverInputs(data) {
            const doc = storedDocument({ patient: true, sex: data.sex, systolic: data.systolic, diastolic: data.diastolic })
            const view = openReview(doc).view
            const inputs = view.solverInputs()
            compare(Object.keys(inputs).filter(key => key !== "complete").sort(),
                    ["age", "bpLocation", "calibration", "dbp", "diameterWave", "height", "map", "sbp", "sex",
                     "tDiameterWave", "width"])
            compare(inputs.sex, data.code)
            compare(inputs.sbp, data.systolic)
            compare(inputs.bpLocation, 1)
            compare(inputs.calibration, 2)
            compare(inputs.map, -1)
            compare(inputs.complete, data.complete)
            compare(inputs.diameterWave.length, inputs.tDiameterWave.length)
            const start = Math.floor(doc.startTime * 1000 + 0.5)
            compare(inputs.tDiameterWave[0], start, "the recording's time origin")
            compare(inputs.tDiameterWave[1], start + 40)
            verify(inputs.diameterWave.length > 0)
        }

        // The results popup's request as the stand-in service received it, once the popup has its answer.
        function answeredRequest(popup) {
            // On real time: the service's process, the link and the fade-in run on their own.
            testClock.release()
            tryVerify(() => popup.opened, 10000, "the results popup opens")
            tryVerify(() => popup.status !== "waiting", 60000, "the service answers")
            compare(popup.status, "", popup.statusText)
            verify(popup.result, "the results")
            const requests = solverStandIn.requests()
            verify(requests.length > 0)
            return requests[requests.length - 1]
        }

        function test_solverButtonAsksForMissingData_data() {
            return [ { tag: "unknown sex", sex: "U", systolic: 120, opens: true },
                     { tag: "no systolic", sex: "F", systolic: 0, opens: true },
                     { tag: "systolic as the diastolic", sex: "F", systolic: 80, opens: true },
                     { tag: "systolic below the diastolic", sex: "F", systolic: 70, opens: true },
                     { tag: "complete", sex: "F", systolic: 120, opens: false } ]
        }

        function test_solverButtonAsksForMissingData(data) {
            archiveTest.setConfigFlag("ENABLE_VOZIDIDEZ", true)
            const doc = storedDocument({ patient: true, sex: data.sex, systolic: data.systolic, diastolic: 80 })
            const view = openReview(doc).view
            const button = child(view, "solverButton")
            verify(button.visible)
            const inputs = view.solverInputs()
            press(button)
            const popup = child(view, "dataCompletePopup")
            const results = child(view, "resultsPopup")
            compare(popup.visible, data.opens)
            compare(view.solverRequest.sex, data.sex === "F" ? 2 : 0)
            if (!data.opens) {
                // Both pressures and a known sex: the results at once, with the document's values.
                const request = answeredRequest(results)
                compare(request.sex, 2)
                compare(request.sbp, 120)
                compare(request.dbp, 80)
                compare(request.age, view.solverAge())
                compare(request.bpLocation, 1)
                compare(request.calibration, 2)
                compare(request.map, -1)
                compare(request.diameterWave.length, inputs.diameterWave.length)
                compare(request.tDiameterWave, inputs.tDiameterWave)
                compare(vozIdidez.studyDocumentData, doc.getGeneralDocumentData())
                return
            }
            verify(!results.visible, "the results wait for the missing data")
            compare(popup.newSbpValue, data.systolic)
            compare(popup.newDbpValue, 80)
            compare(popup.newAgeValue, view.solverAge())
            compare(popup.newSexValue, data.sex === "F" ? 2 : 0)
            popup.newSbpValue = 130
            popup.newSexValue = 1
            tryVerify(() => {
                testClock.advance(50)
                return popup.opened
            }, 10000)
            press(child(popup, "runButton"))
            compare(view.solverRequest.sbp, 130)
            compare(view.solverRequest.sex, 1)
            compare(doc.systolicPressure, data.systolic, "nothing is written back")
            const request = answeredRequest(results)
            compare(request.sbp, 130, "the completed values go out")
            compare(request.sex, 1)
            compare(request.dbp, 80)
        }

        function test_rightsDisableCommands() {
            const doc = storedDocument()
            verify(archiveTest.logInOperator(0) > 0)
            const view = openReview(doc).view
            verify(!child(view, "deleteButton").enabled)
            verify(!child(view, "reanalysisButton").enabled)
            verify(!child(view, "exportButton").enabled)
        }
    }
}
