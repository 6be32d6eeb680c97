import QtQuick
import QtTest
import OVTTest 1.0

// The charts column of the FMD review over a stand-in review holding a real FMD document of the
// archive: cuts with their history, the buttons that recompute, the reference lines under the tools,
// the vertical range of the mean-diameter chart and the phase grips; all by mouse through the window.
TestMainWindow {
    id: window

    property var addDocumentWindowComponent: null

    function showDashboardScreen() {
    }

    function showArchiveScreenAndOpenStudy(studyId) {
    }

    FmdViewCase {
        id: chartsCase
        name: "FmdReviewCharts"

        readonly property var reviewComponent: Qt.createComponent("StandInReview.qml")
        readonly property int fps: 10
        readonly property int seconds: 600

        // The flags the column reads once, when it is made.
        onPrepared: {
            archiveTest.setConfigFlag("SHOW_DOPPLER_INST_RESULTS", false)
            archiveTest.setConfigFlag("HIDE_FMD_FLOW_VELOCITY", false)
        }

        // A stored FMD document of 600 s at 10 fps: 4 mm over the baseline, 4.2 mm after it; phases
        // 60, 300 and 240 s.
        function fmdDocument() {
            useStudy()
            const doc = archiveTest.addDocument(study, "FMD")
            verify(doc, "the document is made")
            doc.baselineDuration = 60
            doc.ischemiaDuration = 300
            doc.vasodilationDuration = 240
            doc.dopplerEnabled = false
            doc.meanDiameter.fps = fps
            for (let i = 0; i < seconds * fps; ++i)
                doc.meanDiameter.append(i < 60 * fps ? 4 : 4.2)
            doc.computeImplicitValues()
            return doc
        }

        function makeReview() {
            compare(reviewComponent.status, Component.Ready, reviewComponent.errorString())
            const review = createTemporaryObject(reviewComponent, window)
            verify(review)
            review.load(fmdDocument())
            waitForRendering(review)
            return review
        }

        function validSeconds(review) {
            return review.meanDiameterData.countValidData(0, seconds) / fps
        }

        // A horizontal drag over the mean-diameter chart from x0 to x1.
        function drag(chart, x0, x1) {
            const y = chart.height / 2
            mousePress(chart, x0, y)
            mouseMove(chart, (x0 + x1) / 2, y)
            mouseMove(chart, x1, y)
            mouseRelease(chart, x1, y)
        }

        function cutTool(review, on) {
            if (review.editAction !== on)
                mouseClick(review.charts.editActionButton)
            compare(review.editAction, on)
        }

        function test_emptySelectionsChangeNothing() {
            const review = makeReview()
            const chart = review.charts.meanDiameterGraph
            cutTool(review, true)
            const all = validSeconds(review)
            // Zero width.
            drag(chart, 200, 200)
            compare(chart.getAppliedHistory().length, 0)
            verify(!chart.canUndo)
            compare(review.recomputeCount, 0)
            compare(validSeconds(review), all)
            // One cut, then a selection over samples it removed already.
            drag(chart, 200, 300)
            compare(chart.getAppliedHistory().length, 1)
            compare(review.recomputeCount, 1)
            const cut = validSeconds(review)
            verify(cut < all)
            drag(chart, 220, 280)
            compare(chart.getAppliedHistory().length, 1)
            compare(review.recomputeCount, 1)
            compare(validSeconds(review), cut)
            verify(review.modified_meanDiameterGraph)
        }

        function test_aNewCutAfterAnUndoDropsTheRedo() {
            const review = makeReview()
            const chart = review.charts.meanDiameterGraph
            cutTool(review, true)
            drag(chart, 100, 150)
            const first = chart.getAppliedHistory()[0]
            drag(chart, 300, 350)
            compare(chart.getAppliedHistory().length, 2)
            mouseClick(review.charts.undoButton)
            verify(review.charts.redoButton.enabled)
            drag(chart, 500, 550)
            const history = chart.getAppliedHistory()
            compare(history.length, 2)
            compare(history[0], first)
            fuzzyCompare(history[1][0], chart.pxToTime(500), 1e-9)
            fuzzyCompare(history[1][1], chart.pxToTime(550), 1e-9)
            verify(!chart.canRedo)
            verify(!review.charts.redoButton.enabled)
            // The stand-in hands the applied cuts to the document, as the review does.
            compare(review.currentDocument.meanDiameterEditing.length, 2)
        }

        // Undo and redo recompute themselves, once, with the cut tool on or off.
        function test_undoAndRedoRecompute() {
            const review = makeReview()
            const chart = review.charts.meanDiameterGraph
            cutTool(review, true)
            // A cut over the whole vasodilation window of the maximum moves the maximum to the baseline's.
            drag(chart, chart.timeToPx(50), chart.width)
            compare(review.recomputeCount, 1)
            verify(review.maximumFault || !review.currentDocument.isValid(review.maximumDiameter)
                   || review.maximumDiameter < 4.2)
            cutTool(review, false)
            mouseClick(review.charts.undoButton)
            compare(review.recomputeCount, 2)
            fuzzyCompare(review.maximumDiameter, 4.2, 1e-9)
            mouseClick(review.charts.redoButton)
            compare(review.recomputeCount, 3)
            cutTool(review, true)
            mouseClick(review.charts.undoButton)
            compare(review.recomputeCount, 4)
            mouseClick(review.charts.recomputeButton)
            compare(review.recomputeCount, 5)
        }

        function test_toolsLockTheReferenceLines() {
            const review = makeReview()
            const line = review.charts.baselineDiameterLine
            const x = review.charts.meanDiameterGraph.timeToPx(30)
            // The name of the pressed line while it is dragged.
            function dragLine() {
                const y = line.lineY
                mousePress(line, x, y)
                mouseMove(line, x, y + 10)
                mouseMove(line, x, y + 30)
                const pressed = review.pressedReferenceLine
                mouseRelease(line, x, y + 30)
                compare(review.pressedReferenceLine, "")
                return pressed
            }
            const before = review.baselineDiameter
            fuzzyCompare(before, 4, 1e-3)
            mouseClick(review.charts.cursorButton)
            verify(review.eyeAction && review.toolActive)
            dragLine()
            compare(review.baselineDiameter, before)
            verify(!review.modified_meanDiameterGraph)
            // The cut tool switches the cursor off; off again, the line follows the pointer.
            cutTool(review, true)
            verify(!review.eyeAction)
            cutTool(review, false)
            dragLine()
            verify(review.baselineDiameter < before - 0.01, "the line went down: " + review.baselineDiameter)
            verify(review.modified_meanDiameterGraph)
        }

        function test_zoomAndMoveTheDiameterRange() {
            const review = makeReview()
            const chart = review.charts.meanDiameterGraph
            const button = name => findChild(review.charts, name)
            compare(chart.min, 4)
            fuzzyCompare(chart.max, 4.6, 1e-9)
            // The controls show while the pointer is over the panel.
            mouseMove(review.charts.meanDiameterPanel, 300, 100)
            tryVerify(() => button("zoomInButton").visible)
            const min = chart.min
            const max = chart.max
            const c = (min + max) / 2
            mouseClick(button("zoomInButton"))
            fuzzyCompare(chart.max, 0.8 * max + 0.2 * c, 1e-9)
            fuzzyCompare(chart.min, 0.8 * min + 0.2 * c, 1e-9)
            verify(review.modified_meanDiameterGraph)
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
            mouseClick(button("resetGraphButton"))
            compare(chart.min, 4)
            fuzzyCompare(chart.max, 4.6, 1e-9)
        }

        // The first showing keeps a stored range whose both ends are set, else the first value's.
        function test_firstRangeFromTheStoredOne() {
            const review = makeReview()
            const chart = review.charts.meanDiameterGraph
            review.minMeanDiameterChartValue = 3.5
            review.maxMeanDiameterChartValue = 5
            chart.resetVisualization(true)
            compare([chart.min, chart.max], [3.5, 5])
            verify(!review.modified_meanDiameterGraph)
            review.minMeanDiameterChartValue = 0
            chart.resetVisualization(true)
            compare(chart.min, 4)
            fuzzyCompare(chart.max, 4.6, 1e-9)
            review.meanDiameterData.clear()
            chart.resetVisualization(false)
            compare([chart.min, chart.max], [1, 2])
            verify(review.modified_meanDiameterGraph)
        }

        function test_gripsMoveThePhasesAndRecomputeOnRelease() {
            const review = makeReview()
            const charts = review.charts
            const grip = findChild(charts, "diameterBaselineGrip")
            verify(!grip.visible)
            mouseClick(charts.timelineButton)
            verify(review.showIntervalsGuides && grip.visible)
            const shearGrip = findChild(charts, "shearIschemiaGrip")
            verify(shearGrip.enabled)
            const x = grip.lineX + 0.5
            const y = grip.height / 2
            mousePress(grip, x, y)
            mouseMove(grip, x + 10, y)
            mouseMove(grip, x + 40, y)
            const moved = review.intervalHolder.values
            verify(moved[0] > 60, "the baseline grows while dragging: " + moved)
            // The end of the ischemia stays where it was.
            compare(moved[0] + moved[1], 360)
            compare(review.recomputeCount, 0)
            compare(review.documentTimesCount, 0)
            verify(charts.baselineGripActive)
            mouseRelease(grip, x + 40, y)
            compare(review.documentTimesCount, 1)
            compare(review.recomputeCount, 1)
            compare(review.currentDocument.baselineDuration, moved[0])
            // Restore returns the phases and recomputes.
            mouseClick(charts.restoreButton)
            compare(review.intervalHolder.values, [60, 300, 240])
            compare(review.recomputeCount, 2)
        }

        function test_withoutDopplerTheLowerPanelSaysSo() {
            const review = makeReview()
            const charts = review.charts
            verify(findChild(charts, "dopplerDisabled").visible)
            verify(!findChild(charts, "chartSwitch").visible)
            verify(!charts.shearRateGraph.visible)
            review.dopplerEnabled = true
            verify(charts.shearRateGraph.visible)
            const shearButton = findChild(charts, "buttonShearRate")
            const velocityButton = findChild(charts, "buttonFlowVelocity")
            verify(!shearButton.enabled && velocityButton.enabled)
            mouseClick(velocityButton)
            verify(review.flowVelocityGraphVisible && !review.shearRateGraphVisible)
            verify(charts.flowVelocityGraph.visible && !charts.shearRateGraph.visible)
            verify(shearButton.enabled && !velocityButton.enabled)
            mouseClick(shearButton)
            verify(charts.shearRateGraph.visible)
            // Over the maximum time, its copies show on the Doppler charts.
            const line = charts.maximumTimeDiameterLine
            verify(!findChild(charts, "maximumTimeDiameterLineShear").visible)
            mouseMove(line, line.lineX + 0.5, line.height / 2)
            tryVerify(() => findChild(charts, "maximumTimeDiameterLineShear").visible)
        }

        // One arrow-key step of a focused grip is a completed move, as a release is.
        function test_anArrowStepOnAGripRecomputes() {
            const review = makeReview()
            window.enableKeyboardNavigation = true
            mouseClick(review.charts.timelineButton)
            const grip = findChild(review.charts, "diameterVasodilationGrip")
            window.keyboardActive = true
            grip.forceActiveFocus()
            keyClick(Qt.Key_Left)
            compare(review.intervalHolder.values, [60, 300, 239])
            compare(review.documentTimesCount, 1)
            compare(review.recomputeCount, 1)
            verify(review.charts.vasodilationGripActive)
            verify(findChild(review.charts, "shearVasodilationGrip").dummyHovering)
        }

        // Entering a chart panel pushes its controls and lines; Escape leaves it.
        function test_enteringAChartPanel() {
            const review = makeReview()
            const charts = review.charts
            window.enableKeyboardNavigation = true
            focusManager.groups = charts.focusGroups
            focusManager.focusGroupItem(charts.meanDiameterPanel)
            keyClick(Qt.Key_Space)
            verify(charts.meanDiameterPanelEntered)
            compare(focusManager.groups.length, 9)
            compare(focusManager.groups[0], findChild(charts, "moveDownButton"))
            compare(focusManager.groups[8], charts.maximumTimeDiameterLine)
            charts.meanDiameterPanel.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            verify(!charts.meanDiameterPanelEntered)
            compare(focusManager.groups, charts.focusGroups)
        }

        // Vasodilation: no ischemia grip, no recovery line, the maximum over the whole vasodilation.
        function test_vasodilationMode() {
            compare(reviewComponent.status, Component.Ready, reviewComponent.errorString())
            const review = createTemporaryObject(reviewComponent, window, { analysisMode: "GTN" })
            useStudy()
            const doc = archiveTest.addDocument(study, "Vasodilation")
            verify(doc)
            doc.baselineDuration = 60
            doc.vasodilationDuration = 240
            doc.meanDiameter.fps = fps
            for (let i = 0; i < 300 * fps; ++i)
                doc.meanDiameter.append(i < 60 * fps ? 4 : 4.2)
            doc.computeImplicitValues()
            review.load(doc)
            const charts = review.charts
            verify(!charts.recoveryDiameterLine.visible)
            compare(charts.maximumDiameterLine.visualizeIntervals, [60, 300])
            mouseClick(charts.timelineButton)
            verify(findChild(charts, "diameterBaselineGrip").visible)
            verify(!findChild(charts, "diameterIschemiaGrip").visible)
            verify(!findChild(charts, "shearIschemiaGrip").visible)
        }

        // With the cursor tool a click on a chart seeks the player to the frame under the pointer.
        function test_theCursorSeeksThePlayer() {
            const review = makeReview()
            const chart = review.charts.meanDiameterGraph
            const tooltip = findChild(review.charts, "diameterTooltip")
            verify(!tooltip.visible)
            mouseClick(review.charts.cursorButton)
            verify(tooltip.visible)
            mouseClick(chart, chart.timeToPx(100), chart.height / 2)
            // Within a pixel and a frame.
            fuzzyCompare(review.player.realPosition, 100, chart.pxToTime(1) + 1 / fps)
            // Not beyond the end of the vasodilation.
            compare(tooltip.xMaxLimit, findChild(review.charts, "diameterVasodilationGrip").lineX)
        }

        // The Doppler charts: the readout of the series at the player's position, the hidden flow
        // velocity, and a baseline line that marks the Doppler chart as changed and shows its copy.
        function test_dopplerChartsAndReadout() {
            archiveTest.setConfigFlag("SHOW_DOPPLER_INST_RESULTS", true)
            archiveTest.setConfigFlag("HIDE_FMD_FLOW_VELOCITY", true)
            const review = makeReview()
            const charts = review.charts
            const readout = findChild(charts, "dopplerResults")
            verify(!readout.visible)
            verify(!findChild(charts, "buttonFlowVelocity").visible)
            review.shearPosData.fps = fps
            review.velocityPosData.fps = fps
            for (let i = 0; i < seconds * fps; ++i) {
                review.shearPosData.append(i < 3600 ? 50 : 120)
                review.velocityPosData.append(i === 100 ? review.velocityPosData.nullValue() : 12.345)
            }
            review.baselineShear = 50
            review.maximumShear = 120
            review.dopplerEnabled = true
            verify(readout.visible)
            review.player.realPosition = 5
            compare(findChild(readout, "value").text, "12.35")
            review.player.realPosition = 10
            compare(findChild(readout, "value").text, "---")
            const line = charts.baselineShearLine
            const x = charts.shearRateGraph.timeToPx(30)
            const dummy = findChild(charts, "baselineShearLineDummy")
            verify(!dummy.visible)
            mousePress(line, x, line.lineY)
            verify(dummy.visible)
            mouseMove(line, x, line.lineY - 10)
            mouseMove(line, x, line.lineY - 20)
            compare(review.pressedReferenceLine, "baselineShear")
            mouseRelease(line, x, line.lineY)
            verify(review.baselineShear > 50)
            verify(review.modified_shearRateGraph)
            verify(!review.modified_meanDiameterGraph)
        }
    }
}
