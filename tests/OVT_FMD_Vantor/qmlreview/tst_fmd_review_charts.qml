import QtQuick
import QtTest
import OVTTest 1.0
import Nuvrel 1.0

// The charts column of the FMD review, in the review view on stored documents of a fresh archive with
// a 60 s recording: cuts with their history, the buttons that recompute, the reference lines under the
// tools, the vertical range of the mean-diameter chart, the phase grips, the cursor and the Doppler
// charts; all by mouse and keys through the window.
TestMainWindow {
    id: window
    width: 1400
    height: 900

    OVTTestCase {
        id: chartsCase
        name: "FMD_Review_Charts"

        readonly property real fps: 25
        readonly property real seconds: 60
        // A manual baseline that only a recomputation replaces.
        readonly property real manual: 1.234
        property string video: ""
        property Component hostComponent: Qt.createComponent("../../OVT_Carotid_Vantor/qml/StandInReviewHost.qml")
        readonly property GraphValues anySeries: GraphValues {}

        function init() {
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            archiveTest.setConfigFlag("SHOW_DOPPLER_INST_RESULTS", false)
            archiveTest.setConfigFlag("HIDE_FMD_FLOW_VELOCITY", false)
            if (video === "")
                video = archiveTest.writeVideo("sixty.mp4", seconds * fps)
            verify(video !== "", "the video is written")
        }

        function cleanup() {
            FMD.currentReviewDocId = -1
        }

        // A stored document of `o.mode` on the recording: the mean diameter 4 mm over the baseline and
        // 4.2 mm after it, phases 20, 10 and 30 s (20 and 40 s in mode "GTN"); with `o.doppler` a shear
        // rate of 50 s⁻¹, 120 s⁻¹ over the vasodilation, and a tenth of it as the velocity, without a value
        // at 10 s.
        function storedDocument(options) {
            const o = Object.assign({ mode: "FMD", doppler: false, chartRange: [0, 0] }, options || {})
            const flowMediated = o.mode === "FMD"
            const study = archiveTest.addStudy(FMD.getPluginUUID().toString(), "FMD_Vantor", -1, [video])
            verify(study, "the study is stored")
            const doc = archiveTest.addDocument(study, flowMediated ? FMD.documentTypeFMD() : FMD.documentTypeGTN(), 0)
            verify(doc, "the document is made")
            for (const series of [doc.meanDiameter, doc.shearPositive, doc.velocityPositive])
                series.fps = fps
            const nullValue = anySeries.nullValue()
            for (let i = 0; i < seconds * fps; ++i) {
                doc.meanDiameter.append(i < 20 * fps ? 4 : 4.2)
                if (o.doppler) {
                    const shear = i >= 30 * fps ? 120 : 50
                    doc.shearPositive.append(shear)
                    doc.velocityPositive.append(i === 10 * fps ? nullValue : shear / 10 + 0.0045)
                }
            }
            doc.dopplerEnabled = o.doppler
            doc.baselineDuration = 20
            if (flowMediated)
                doc.ischemiaDuration = 10
            doc.vasodilationDuration = flowMediated ? 30 : 40
            doc.minMeanDiameterChartValue = o.chartRange[0]
            doc.maxMeanDiameterChartValue = o.chartRange[1]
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

        // The review as the study views open it, once its video is known.
        function openReview(options) {
            const doc = storedDocument(options)
            const host = createTemporaryObject(hostComponent, parent, { width: window.width, height: window.height })
            verify(host, hostComponent.errorString())
            FMD.currentReviewDocId = doc.id
            const url = doc.getDocumentType() === "FMD" ? "qrc:/OVT_FMD_Vantor/qml/FMD_Review_FMD.qml"
                                                         : "qrc:/OVT_FMD_Vantor/qml/FMD_Review_Vasodilation.qml"
            const view = host.load(url, doc, doc.study)
            verify(view, "the review is made: " + host.reviewLoader.status)
            tryCompare(view.player, "durationSeconds", seconds, 30000)
            waitForRendering(view)
            return view
        }

        function charts(view) {
            return part(view, "chartsColumn")
        }

        function part(view, name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }

        function validSeconds(view) {
            return view.meanDiameterData.countValidData(0, seconds) / fps
        }

        // A horizontal drag over the mean-diameter chart between two times.
        function cut(chart, t0, t1) {
            const x0 = chart.timeToPx(t0)
            const x1 = chart.timeToPx(t1)
            const y = chart.height / 2
            mousePress(chart, x0, y)
            mouseMove(chart, (x0 + x1) / 2, y)
            mouseMove(chart, x1, y)
            mouseRelease(chart, x1, y)
        }

        function cutTool(view, on) {
            if (view.editAction !== on)
                mouseClick(charts(view).editActionButton)
            compare(view.editAction, on)
        }

        // Whether `action` recomputed the values: it replaces a manual baseline.
        function recomputes(view, action) {
            view.baselineDiameter = manual
            action()
            return view.baselineDiameter !== manual
        }

        function test_emptySelectionsChangeNothing() {
            const view = openReview()
            const chart = charts(view).meanDiameterGraph
            cutTool(view, true)
            const all = validSeconds(view)
            verify(!recomputes(view, () => cut(chart, 40, 40)), "a zero-width selection recomputes nothing")
            compare(chart.history.length, 0)
            verify(!chart.canUndo)
            compare(validSeconds(view), all)
            verify(recomputes(view, () => cut(chart, 35, 45)), "a cut recomputes")
            compare(chart.history.length, 1)
            const left = validSeconds(view)
            verify(left < all - 9)
            verify(!recomputes(view, () => cut(chart, 37, 43)), "a cut of cut samples recomputes nothing")
            compare(chart.history.length, 1)
            compare(validSeconds(view), left)
            verify(view.modified_meanDiameterGraph)
        }

        function test_aNewCutAfterAnUndoDropsTheRedo() {
            const view = openReview()
            const columns = charts(view)
            const chart = columns.meanDiameterGraph
            cutTool(view, true)
            cut(chart, 32, 34)
            const first = chart.history[0]
            cut(chart, 40, 42)
            compare(chart.history.length, 2)
            mouseClick(columns.undoButton)
            verify(columns.redoButton.enabled)
            cut(chart, 50, 52)
            const history = chart.getAppliedHistory()
            compare(history.length, 2)
            compare(history[0], first)
            fuzzyCompare(history[1][0], chart.pxToTime(Math.round(chart.timeToPx(50))), 1e-6)
            verify(!chart.canRedo)
            verify(!columns.redoButton.enabled)
            // The recomputation hands the applied cuts to the document.
            compare(view.currentDocument.meanDiameterEditing, history)
        }

        // Undo and redo recompute themselves, with the cut tool on or off; so does Recompute.
        function test_undoAndRedoRecompute() {
            const view = openReview()
            const columns = charts(view)
            const chart = columns.meanDiameterGraph
            cutTool(view, true)
            // The whole maximum window cut: no maximum is left.
            cut(chart, 29, seconds)
            verify(view.maximumFault)
            cutTool(view, false)
            verify(recomputes(view, () => mouseClick(columns.undoButton)))
            verify(!view.maximumFault)
            fuzzyCompare(view.maximumDiameter, 4.2, 1e-9)
            verify(recomputes(view, () => mouseClick(columns.redoButton)))
            verify(view.maximumFault)
            cutTool(view, true)
            verify(recomputes(view, () => mouseClick(columns.undoButton)))
            verify(recomputes(view, () => mouseClick(columns.recomputeButton)))
            compare(view.baselineDiameter, view.currentDocument.baselineDiameter)
        }

        function test_toolsLockTheReferenceLines() {
            const view = openReview()
            const columns = charts(view)
            const line = columns.baselineDiameterLine
            const x = columns.meanDiameterGraph.timeToPx(10)
            // The name of the pressed line while it is dragged.
            function dragLine() {
                const y = line.lineY
                mousePress(line, x, y)
                mouseMove(line, x, y + 10)
                mouseMove(line, x, y + 30)
                const pressed = view.pressedReferenceLine
                mouseRelease(line, x, y + 30)
                compare(view.pressedReferenceLine, "")
                return pressed
            }
            const before = view.baselineDiameter
            fuzzyCompare(before, 4, 1e-3)
            view.resetModifications()
            mouseClick(columns.cursorButton)
            verify(view.eyeAction && view.toolActive)
            compare(dragLine(), "")
            compare(view.baselineDiameter, before)
            verify(!view.modified_meanDiameterGraph)
            // The cut tool switches the cursor off; off again, the line follows the pointer.
            cutTool(view, true)
            verify(!view.eyeAction)
            cutTool(view, false)
            compare(dragLine(), "baselineDiameter")
            verify(view.baselineDiameter < before - 0.01, "the line went down: " + view.baselineDiameter)
            verify(view.modified_meanDiameterGraph)
            verify(!view.modified_shearRateGraph)
        }

        function test_zoomAndMoveTheDiameterRange() {
            const view = openReview()
            const columns = charts(view)
            const chart = columns.meanDiameterGraph
            const button = name => part(columns, name)
            compare(chart.min, 4)
            fuzzyCompare(chart.max, 4.6, 1e-9)
            mouseMove(view, view.width - 5, view.height - 5)
            tryVerify(() => !button("zoomInButton").visible)
            // The controls show while the pointer is over the panel.
            mouseMove(columns.meanDiameterPanel, 300, 100)
            tryVerify(() => button("zoomInButton").visible)
            const min = chart.min
            const max = chart.max
            const c = (min + max) / 2
            mouseClick(button("zoomInButton"))
            fuzzyCompare(chart.max, 0.8 * max + 0.2 * c, 1e-9)
            fuzzyCompare(chart.min, 0.8 * min + 0.2 * c, 1e-9)
            verify(view.modified_meanDiameterGraph)
            mouseClick(button("zoomOutButton"))
            fuzzyCompare(chart.max, max, 1e-9)
            fuzzyCompare(chart.min, min, 1e-9)
            const step = (max - min) / 8
            mouseClick(button("moveUpButton"))
            fuzzyCompare(chart.max, max - step, 1e-9)
            fuzzyCompare(chart.min, min - step, 1e-9)
            mouseClick(button("moveDownButton"))
            mouseClick(button("moveDownButton"))
            fuzzyCompare(chart.max, max + step, 1e-9)
            fuzzyCompare(chart.min, min + step, 1e-9)
            mouseClick(button("resetGraphButton"))
            compare(chart.min, 4)
            fuzzyCompare(chart.max, 4.6, 1e-9)
        }

        // The first showing keeps a stored range whose both ends are set, else the first value's.
        function test_firstRangeFromTheStoredOne_data() {
            return [
                { tag: "stored", stored: [3.5, 5], range: [3.5, 5] },
                { tag: "one end not set", stored: [0, 5], range: [4, 4.6] }
            ]
        }

        function test_firstRangeFromTheStoredOne(data) {
            const view = openReview({ chartRange: data.stored })
            const chart = charts(view).meanDiameterGraph
            fuzzyCompare(chart.min, data.range[0], 1e-9)
            fuzzyCompare(chart.max, data.range[1], 1e-9)
            verify(!view.modifiedDocument)
        }

        function test_gripsMoveThePhasesAndRecomputeOnRelease() {
            const view = openReview()
            const columns = charts(view)
            const grip = part(columns, "diameterBaselineGrip")
            verify(!grip.visible)
            mouseClick(columns.timelineButton)
            verify(view.showIntervalsGuides && grip.visible)
            verify(part(columns, "shearIschemiaGrip").enabled)
            const x = grip.lineX + 0.5
            const y = grip.height / 2
            view.baselineDiameter = manual
            const step = columns.meanDiameterGraph.timeToPx(3)
            mousePress(grip, x, y)
            mouseMove(grip, x + step / 2, y)
            mouseMove(grip, x + step, y)
            const moved = view.intervalHolder.values
            verify(moved[0] > 20, "the baseline grows while dragging: " + moved)
            // The end of the ischemia stays where it was.
            compare(moved[0] + moved[1], 30)
            verify(part(columns, "velocityBaselineGrip").dummyHovering)
            compare(view.baselineDiameter, manual)
            compare(view.currentDocument.baselineDuration, 20)
            mouseRelease(grip, x + step, y)
            compare(view.currentDocument.baselineDuration, moved[0])
            verify(view.baselineDiameter !== manual, "the release recomputes")
            // Restore returns the phases and recomputes.
            verify(recomputes(view, () => mouseClick(columns.restoreButton)))
            compare(view.intervalHolder.values, [20, 10, 30])
            compare(view.currentDocument.baselineDuration, 20)
        }

        // One arrow-key step of a focused grip is a completed move, as a release is.
        function test_anArrowStepOnAGripRecomputes() {
            const view = openReview()
            const columns = charts(view)
            window.enableKeyboardNavigation = true
            mouseClick(columns.timelineButton)
            const grip = part(columns, "diameterVasodilationGrip")
            window.keyboardActive = true
            grip.forceActiveFocus()
            verify(recomputes(view, () => keyClick(Qt.Key_Left)))
            compare(view.intervalHolder.values, [20, 10, 29])
            compare(view.currentDocument.vasodilationDuration, 29)
            verify(columns.vasodilationGripActive)
            verify(part(columns, "shearVasodilationGrip").dummyHovering)
            // After a click on the grip its pointer area takes the keys.
            mouseClick(grip, grip.lineX + 0.5, grip.height / 2)
            verify(recomputes(view, () => keyClick(Qt.Key_Left)))
            compare(view.intervalHolder.values, [20, 10, 28])
        }

        // Switching from one tool straight to another leaves one tool's groups on the focus manager.
        function test_switchingToolsKeepsOneToolsGroups() {
            const view = openReview()
            const columns = charts(view)
            focusManager.groups = view.focusGroups
            const depth = focusManager.groupStack.length
            mouseClick(columns.editActionButton)
            mouseClick(columns.cursorButton)
            verify(view.eyeAction && !view.editAction)
            compare(focusManager.groupStack.length, depth + 1)
            compare(focusManager.groups[3], columns.cursorButton)
            mouseClick(columns.timelineButton)
            compare(focusManager.groupStack.length, depth + 1)
            mouseClick(columns.timelineButton)
            verify(!view.toolActive)
            compare(focusManager.groupStack.length, depth)
            compare(focusManager.groups, view.focusGroups)
        }

        // Entering a chart panel pushes its controls and lines; Escape leaves it.
        function test_enteringAChartPanel() {
            const view = openReview()
            const columns = charts(view)
            window.enableKeyboardNavigation = true
            focusManager.groups = view.focusGroups
            focusManager.focusGroupItem(columns.meanDiameterPanel)
            keyClick(Qt.Key_Space)
            verify(columns.meanDiameterPanelEntered)
            compare(focusManager.groups.length, 9)
            compare(focusManager.groups[0], part(columns, "moveDownButton"))
            compare(focusManager.groups[8], columns.maximumTimeDiameterLine)
            columns.meanDiameterPanel.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            verify(!columns.meanDiameterPanelEntered)
            compare(focusManager.groups, view.focusGroups)
        }

        // With the cursor tool a click on a chart seeks the player to the frame under the pointer.
        function test_theCursorSeeksThePlayer() {
            const view = openReview()
            const columns = charts(view)
            const chart = columns.meanDiameterGraph
            const tooltip = part(columns, "diameterTooltip")
            verify(!tooltip.visible)
            mouseClick(columns.cursorButton)
            verify(tooltip.visible)
            compare(tooltip.xMaxLimit, part(columns, "diameterVasodilationGrip").lineX)
            mouseClick(chart, chart.timeToPx(25), chart.height / 2)
            // Within a pixel and a frame.
            tryVerify(() => Math.abs(view.player.realPosition - 25) <= chart.pxToTime(1) + 1 / fps, 30000,
                      "the player is at " + view.player.realPosition)
        }

        // Vasodilation: no ischemia grip, no recovery line, the maximum over the whole vasodilation.
        function test_vasodilationMode() {
            const view = openReview({ mode: "GTN" })
            const columns = charts(view)
            verify(!columns.recoveryDiameterLine.visible)
            compare(columns.maximumDiameterLine.visualizeIntervals, [20, 60])
            mouseClick(columns.timelineButton)
            verify(part(columns, "diameterBaselineGrip").visible)
            verify(!part(columns, "diameterIschemiaGrip").visible)
            verify(!part(columns, "shearIschemiaGrip").visible)
        }

        function test_withoutDopplerTheLowerPanelSaysSo() {
            const view = openReview()
            const columns = charts(view)
            verify(part(columns, "dopplerDisabled").visible)
            verify(!part(columns, "chartSwitch").visible)
            verify(!columns.shearRateGraph.visible)
        }

        // The chart switch, and over the maximum time its copies on the Doppler charts.
        function test_switchingTheDopplerCharts() {
            const view = openReview({ doppler: true })
            const columns = charts(view)
            verify(!part(columns, "dopplerDisabled").visible)
            verify(columns.shearRateGraph.visible && !columns.flowVelocityGraph.visible)
            const shearButton = part(columns, "buttonShearRate")
            const velocityButton = part(columns, "buttonFlowVelocity")
            verify(!shearButton.enabled && velocityButton.enabled)
            mouseClick(velocityButton)
            verify(view.flowVelocityGraphVisible && !view.shearRateGraphVisible)
            verify(columns.flowVelocityGraph.visible && !columns.shearRateGraph.visible)
            verify(shearButton.enabled && !velocityButton.enabled)
            mouseClick(shearButton)
            verify(columns.shearRateGraph.visible)
            const line = columns.maximumTimeDiameterLine
            const copy = part(columns, "maximumTimeDiameterLineShear")
            verify(!copy.visible)
            mouseMove(line, line.lineX + 0.5, line.height / 2)
            tryVerify(() => copy.visible)
            verify(part(columns, "shearArea").showHighlight)
        }

        // The readout of the series at the player's position, the hidden flow velocity, and a baseline
        // line that marks the Doppler chart as changed and shows its copy while pressed.
        function test_dopplerReadoutAndLines() {
            archiveTest.setConfigFlag("SHOW_DOPPLER_INST_RESULTS", true)
            archiveTest.setConfigFlag("HIDE_FMD_FLOW_VELOCITY", true)
            const view = openReview({ doppler: true })
            const columns = charts(view)
            verify(!part(columns, "buttonFlowVelocity").visible)
            const readout = part(columns, "dopplerResults")
            verify(readout.visible)
            const meanPositive = findChild(readout, "value")
            view.player.seekToPlayer(5)
            tryCompare(meanPositive, "text", "5.00", 30000)
            view.player.seekToPlayer(10)
            tryCompare(meanPositive, "text", "---", 30000)
            view.resetModifications()
            const line = columns.baselineShearLine
            const x = columns.shearRateGraph.timeToPx(10)
            const dummy = part(columns, "baselineShearLineDummy")
            verify(!dummy.visible)
            const before = view.baselineShear
            mousePress(line, x, line.lineY)
            verify(dummy.visible)
            mouseMove(line, x, line.lineY - 10)
            mouseMove(line, x, line.lineY - 20)
            compare(view.pressedReferenceLine, "baselineShear")
            mouseRelease(line, x, line.lineY)
            verify(view.baselineShear > before)
            verify(view.modified_shearRateGraph)
            verify(!view.modified_meanDiameterGraph)
        }
    }
}
