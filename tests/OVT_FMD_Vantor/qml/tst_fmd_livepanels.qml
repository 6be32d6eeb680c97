import QtQuick
import QtTest
import OVTTest 1.0

// The three charts of the FMD graph strip in a stand-in host that offers the names the view offers,
// with the real phase model and series: the mean diameter's fixed range, bands and guides, the instant
// diameter's sweep, and the shear and velocity chart's states. Real mouse drags and hover; the pictures
// come from grabToImage.
TestMainWindow {
    id: window

    Component {
        id: hostComponent
        StandInStripHost {}
    }

    OVTTestCase {
        name: "FMD_Analysis_LivePanels"

        function cleanup() {
            archiveTest.setConfigFlag("HIDE_FMD_FLOW_VELOCITY", false)
        }

        function makeHost(properties) {
            const host = createTemporaryObject(hostComponent, window, properties || {})
            verify(host, "the host is made")
            return host
        }

        // The pointer onto the panel: the strip is hovered first, then the panel's own area.
        function hoverAt(panel, x) {
            mouseMove(panel, x, panel.height - 10)
            mouseMove(panel, x, panel.height - 12)
            tryVerify(() => panel.hovered, 3000, "the panel is hovered")
        }

        function hover(panel) {
            hoverAt(panel, panel.width / 2)
        }

        function leave(host, panel) {
            mouseMove(window.mainItem, window.mainItem.width - 1, 0)
            tryVerify(() => !host.strip.hovered && !panel.hovered, 3000, "the pointer left the strip")
        }

        // The panel's pixels, from a picture of the whole host (a panel's own picture is taken at its
        // place in its row, not in the window).
        function picture(panel) {
            const host = panel.parent.parent.parent
            waitForRendering(host)
            const image = grabImage(host)
            const at = panel.mapToItem(host, 0, 0)
            return { pixel: (x, y) => image.pixel(x + at.x, y + at.y) }
        }

        // One sample a frame from `from` to `to` seconds.
        function fill(series, from, to, valueAt) {
            for (let i = Math.round(from * series.fps); i <= Math.round(to * series.fps); ++i)
                series.insert(valueAt(i / series.fps), i / series.fps)
        }

        // A pixel of the curve's colour, also where the antialiasing lets some background through.
        function isNear(color, line) {
            return Math.abs(color.r - line.r) < 0.4 && Math.abs(color.g - line.g) < 0.4
                    && Math.abs(color.b - line.b) < 0.4
        }

        // A white line of one pixel, drawn across two columns at half strength.
        function isBright(color) {
            return Math.min(color.r, color.g, color.b) > 0.4
        }

        function areaHas(image, rect, test) {
            for (let y = rect.y; y < rect.y + rect.height; ++y) {
                for (let x = rect.x; x < rect.x + rect.width; ++x) {
                    if (test(image.pixel(x, y)))
                        return true
                }
            }
            return false
        }

        function areaHasColour(image, rect, line) {
            return areaHas(image, rect, (c) => isNear(c, line))
        }

        // Press on a guide's line, move to x in the chart, and optionally release there.
        function dragGuide(chart, guide, toX, release, modifiers) {
            const y = chart.height / 2
            mousePress(chart, guide.lineX + 0.5, y, Qt.LeftButton)
            mouseMove(chart, (guide.lineX + toX) / 2, y, -1, Qt.LeftButton)
            if (modifiers)
                keyPress(Qt.Key_Alt, Qt.AltModifier)
            mouseMove(chart, toX, y, -1, Qt.LeftButton)
            if (release)
                mouseRelease(chart, toX, y, Qt.LeftButton)
        }

        // ---- mean diameter: the fixed range ----

        function test_rangeBeforeTheFirstValidValue() {
            const host = makeHost()
            const graph = host.meanPanel.meanDiameterGraph
            compare(graph.min, 1)
            compare(graph.max, 2)
            compare(graph.translation, 0)
            hover(host.meanPanel)
            mouseClick(findChild(host.meanPanel, "zoomPlusButton"))
            fuzzyCompare(graph.max - graph.min, 0.8, 1e-9)
            mouseClick(findChild(host.meanPanel, "resetGraphButton"))
            compare(graph.min, 1)
            compare(graph.max, 2)
            host.meanPanel.restore()
            compare(graph.min, 1)
        }

        function test_firstValidValueSetsTheRange_data() {
            return [ { tag: "untouched range", zoom: false, clear: false },
                     { tag: "after zoom and move", zoom: true, clear: false },
                     { tag: "after a clear for a new acquisition", zoom: true, clear: true } ]
        }

        function test_firstValidValueSetsTheRange(data) {
            const host = makeHost()
            const series = host.meanDiameterData
            const graph = host.meanPanel.meanDiameterGraph
            if (data.clear) {
                series.insert(4.0, 0.0)
                compare(graph.min, 4)
                series.clear()
            }
            if (data.zoom) {
                hover(host.meanPanel)
                mouseClick(findChild(host.meanPanel, "zoomMinusButton"))
                mouseClick(findChild(host.meanPanel, "upButton"))
                verify(graph.min !== 1 && graph.min !== 4)
            }
            series.insert(series.nullValue(), 0.0)
            series.insert(5.2, 0.04)
            fuzzyCompare(graph.min, 5.2, 1e-9)
            fuzzyCompare(graph.max, 5.2 * 1.15, 1e-9)
            compare(graph.translation, 0)
            series.insert(7.0, 0.08)
            fuzzyCompare(graph.min, 5.2, 1e-9, "a later value does not rescale")
        }

        function test_zoomAndMoveByAQuarter() {
            const host = makeHost()
            const graph = host.meanPanel.meanDiameterGraph
            host.meanDiameterData.insert(4.0, 0.0)
            hover(host.meanPanel)
            const click = (name) => mouseClick(findChild(host.meanPanel, name))
            click("upButton")
            fuzzyCompare(graph.min, 3.85, 1e-9)
            fuzzyCompare(graph.max, 4.45, 1e-9)
            click("downButton")
            fuzzyCompare(graph.min, 4.0, 1e-9)
            fuzzyCompare(graph.max, 4.6, 1e-9)
            click("zoomPlusButton")
            fuzzyCompare(graph.min, 4.06, 1e-9)
            fuzzyCompare(graph.max, 4.54, 1e-9)
            click("zoomMinusButton")
            fuzzyCompare(graph.min, 4.0, 1e-9, "zoom in then out is the same range")
            fuzzyCompare(graph.max, 4.6, 1e-9)
            click("downButton")
            click("resetGraphButton")
            fuzzyCompare(graph.min, 4.0, 1e-9, "Restore goes back to the first valid value")
            fuzzyCompare(graph.max, 4.6, 1e-9)
        }

        // A ramp from 4 to 6 mm in a range of 4 ... 4.6: drawn past the upper reference line to the
        // plot's top edge and cut there, not in the margin above it; the range stays.
        function test_curveLeavingTheRangeIsCutAtTheEdges() {
            const host = makeHost()
            const panel = host.meanPanel
            const series = host.meanDiameterData
            fill(series, 0, 300, (t) => 4.0 + 2.0 * t / 300)
            fuzzyCompare(panel.meanDiameterGraph.min, 4.0, 1e-9)
            fuzzyCompare(panel.meanDiameterGraph.max, 4.6, 1e-9)
            const image = picture(panel)
            const line = host.colours.meanDiameterLineColor
            verify(areaHasColour(image, Qt.rect(5, 5, 400, 2), line), "the curve reaches the plot's top edge")
            verify(!areaHasColour(image, Qt.rect(5, 0, 400, 4), line), "nothing in the margin above it")
        }

        // ---- mean diameter: bands and guides ----

        function test_bandsFollowTheTest_data() {
            // Plot 400 px for 600 s: 1.5 s a pixel; the picture's plot starts at 5, 5.
            return [ { tag: "FMD", mode: "FMD", values: [60, 300, 240], ischemiaGuide: true,
                       pixels: [[25, "#252525"], [150, "#202020"], [350, "#252525"]] },
                     { tag: "vasodilation", mode: "GTN", values: [60, 0, 240], ischemiaGuide: false,
                       pixels: [[25, "#252525"], [150, "#202020"]] } ]
        }

        function test_bandsFollowTheTest(data) {
            const host = makeHost({ analysisMode: data.mode })
            const panel = host.meanPanel
            compare(host.phases.values, data.values)
            compare(panel.meanDiameterGraph.intervals, data.values)
            compare(panel.meanDiameterGraph.ischemiaGrip.enabled, data.ischemiaGuide)
            verify(panel.meanDiameterGraph.baselineGrip.enabled)
            verify(panel.meanDiameterGraph.vasodilationGrip.enabled)
            const image = picture(panel)
            for (const [x, colour] of data.pixels)
                compareColor(image.pixel(x, 60), colour, "band at " + x)
            if (data.mode === "GTN") {
                // Past the test's end (300 s, 205 px) the striped background shows.
                verify(areaHas(image, Qt.rect(215, 60, 185, 1), (c) => c.r > 0x2c / 255), "the stripes")
            }
        }

        function test_liveSourceHasNoEndOfVasodilationGuide() {
            const host = makeHost({ isVideoFileSource: false })
            const graph = host.meanPanel.meanDiameterGraph
            verify(host.meanPanel.enabled)
            verify(graph.baselineGrip.enabled)
            verify(graph.ischemiaGrip.enabled)
            verify(!graph.vasodilationGrip.enabled)
            verify(!findChild(graph.vasodilationGrip, "line").visible)
        }

        // A video shorter than the phase minimums: no guide, the bands keep the durations the model holds.
        function test_invalidPhaseModelShowsNoGuideAndVeilsThePanel() {
            const host = makeHost()
            const panel = host.meanPanel
            host.stubPlayer.durationSeconds = 8
            verify(!host.phases.valid)
            verify(!host.timelineValid)
            const graph = panel.meanDiameterGraph
            for (const grip of [graph.baselineGrip, graph.ischemiaGrip, graph.vasodilationGrip])
                verify(!grip.enabled, grip.objectName)
            compare(graph.intervals, host.phases.values)
            verify(findChild(panel, "disabledVeil").visible)
            mouseMove(panel, panel.width / 2, panel.height - 10)
            tryVerify(() => host.strip.hovered)
            verify(!panel.hovered, "no hover")
            verify(!findChild(panel, "titleStrip").visible, "no title strip")
        }

        function test_guideSnapsOntoTheCursor_data() {
            // The cursor at 90 s lies at 60 px; the guide pressed on its line and let go at 63 would end the
            // baseline at 62.5 px, 93.75 s.
            return [ { tag: "snaps within 5 px", alt: false, baseline: 90 },
                     { tag: "Alt held: no snap", alt: true, baseline: 94 } ]
        }

        function test_guideSnapsOntoTheCursor(data) {
            const host = makeHost()
            const panel = host.meanPanel
            const graph = panel.meanDiameterGraph
            host.stubPlayer.realPosition = 90
            compare(graph.cursorX, 60)
            const grip = graph.baselineGrip
            hover(panel)
            dragGuide(graph, grip, 63, false, data.alt)
            compare(host.phases.values, [data.baseline, 360 - data.baseline, 240],
                    "the ischemia takes the rest, the vasodilation stays")
            const line = findChild(grip, "line")
            const marks = []
            for (let i = 0; i < line.children.length; ++i) {
                if (line.children[i].objectName === "snapMark")
                    marks.push(line.children[i])
            }
            compare(marks.length, 2)
            compare(marks[0].visible, !data.alt, "the snapping marks while snapped")
            if (data.alt)
                keyRelease(Qt.Key_Alt)
            mouseRelease(graph, 63, graph.height / 2, Qt.LeftButton)
            verify(!marks[0].visible, "gone on release")
            fuzzyCompare(grip.lineX + 0.5, data.baseline / 1.5, 1e-6)
        }

        function test_cursorAndTimelinePointer() {
            const host = makeHost({ isProbeSource: true })
            const graph = host.meanPanel.meanDiameterGraph
            host.stubProbe.mediaController.realPosition = 150
            host.stubPlayer.realPosition = 30
            compare(findChild(graph, "gripCursor").x, 100, "a probe source follows the probe's recording")
            const pointer = findChild(graph, "mouseXTimeline")
            verify(!pointer.visible)
            host.stubPlayer.xPointer = 0.25
            host.stubPlayer.tlHovered = true
            verify(pointer.visible)
            compare(pointer.x, 100)
        }

        // The names the analysis view and its hosts reach the panels' parts by.
        function test_namesOfThePanels() {
            const host = makeHost()
            const instant = host.instantPanel
            const shear = host.shearPanel
            compare(fmdTest.idOf(instant, instant.instantDiameterGraph), "graphContainer")
            compare(fmdTest.idOf(shear, shear.shearRateGraph), "doublePanel")
            for (const name of ["srValue", "velocityValue"])
                compare(fmdTest.idOf(findChild(shear, name), shear.shearRateGraph), name)
        }

        // ---- instant diameter: the wrapped sweep ----

        function test_sweepPlacesTimeModuloTheInterval() {
            const host = makeHost()
            const panel = host.instantPanel
            const graph = panel.instantDiameterGraph
            compare(graph.interval, 8.0)
            fill(host.instantDiameterVizData, 0, 11, (t) => 4.0 + 0.2 * Math.sin(t * 6))
            fuzzyCompare(graph.timeToPx(11, 400), 150, 1e-6)
            fuzzyCompare(graph.timeToPx(3, 400), 150, 1e-6)
            const image = picture(panel)
            // The marker at 11 s mod 8 s: 150 px into the plot.
            verify(areaHas(image, Qt.rect(153, 35, 5, 30), isBright), "the marker")
            verify(!areaHas(image, Qt.rect(60, 35, 80, 30), isBright), "one marker")
            verify(areaHasColour(image, Qt.rect(10, 5, 130, 90), host.colours.istantDiameterLineColor), "the sweep")
            verify(areaHasColour(image, Qt.rect(170, 5, 230, 90), host.colours.istantDiameterLineColor),
                   "the previous sweep to the right of the marker")
        }

        function test_fewerThanTwoSamplesDrawNothing_data() {
            return [ { tag: "none", samples: 0 }, { tag: "one", samples: 1 } ]
        }

        function test_fewerThanTwoSamplesDrawNothing(data) {
            const host = makeHost()
            for (let i = 0; i < data.samples; ++i)
                host.instantDiameterVizData.insert(4.0, 0.0)
            const image = picture(host.instantPanel)
            verify(!areaHasColour(image, Qt.rect(5, 35, 400, 30), host.colours.istantDiameterLineColor), "no curve")
            verify(!areaHas(image, Qt.rect(5, 35, 400, 30), isBright), "no marker")
        }

        function test_noValidSampleInTheLastEightSeconds() {
            const host = makeHost()
            const series = host.instantDiameterVizData
            fill(series, 0, 4, () => 4.0)
            fill(series, 4.04, 13, () => series.nullValue())
            const image = picture(host.instantPanel)
            verify(!areaHasColour(image, Qt.rect(5, 5, 400, 90), host.colours.istantDiameterLineColor), "no curve")
            // 13 s mod 8 s: 250 px into the plot.
            verify(areaHas(image, Qt.rect(253, 35, 5, 30), isBright), "the marker still runs")
        }

        function test_hoverOpensTheTitle() {
            const host = makeHost()
            const panel = host.instantPanel
            compare(findChild(panel, "sensitiveArea").height, 75)
            verify(!findChild(panel, "titleStrip").visible)
            hover(panel)
            compare(findChild(panel, "sensitiveArea").height, 140)
            verify(findChild(panel, "titleStrip").visible)
            compare(findChild(panel, "title").text, "Instant diameter [mm]")
            compare(findChild(panel, "valueOnGraph").opacity, 0)
            leave(host, panel)
            compare(findChild(panel, "valueOnGraph").opacity, 1)
        }

        // ---- shear and velocity ----

        function test_dopplerOffDimsThePanelAndOnRestoresIt() {
            const host = makeHost({ dopplerEnabled: false })
            const panel = host.shearPanel
            panel.state = "FlowVelocity"
            tryCompare(panel.velocityFlowGraph, "opacity", 1)
            host.stubPlayer.tlHovered = true
            const chart = panel.velocityFlowGraph
            verify(findChild(panel, "disabledVeil").visible)
            verify(!findChild(chart, "gripCursor").visible, "no cursor")
            verify(!findChild(chart, "mouseXTimeline").visible, "no timeline pointer")
            mouseMove(panel, panel.width / 2, panel.height - 10)
            tryVerify(() => host.strip.hovered)
            verify(!findChild(panel, "titleStrip").visible, "no header")
            dragGuide(chart, chart.baselineGrip, 60, true)
            compare(host.phases.values, [60, 300, 240], "no guide is dragged")
            leave(host, panel)

            host.dopplerEnabled = true
            compare(panel.state, "FlowVelocity", "the state is kept")
            verify(!findChild(panel, "disabledVeil").visible)
            verify(findChild(chart, "mouseXTimeline").visible)
            verify(findChild(chart, "gripCursor").visible)
            hover(panel)
            verify(findChild(panel, "titleStrip").visible)
            // Pressed on the line, let go at 61: the boundary at 60.5 px, 90.75 s.
            dragGuide(chart, chart.baselineGrip, 61, true)
            compare(host.phases.values, [91, 269, 240], "the guide moves the end of the baseline")
        }

        function test_flowVelocityButtonFollowsTheFlag_data() {
            return [ { tag: "shown", hide: false }, { tag: "hidden by the flag", hide: true } ]
        }

        function test_flowVelocityButtonFollowsTheFlag(data) {
            archiveTest.setConfigFlag("HIDE_FMD_FLOW_VELOCITY", data.hide)
            const host = makeHost()
            const panel = host.shearPanel
            hover(panel)
            verify(findChild(panel, "buttonMeanShearRate").visible)
            compare(findChild(panel, "buttonFlowVelocity").visible, !data.hide)
            compare(panel.state, "MeanShearRate")
        }

        function test_vasodilationDragKeepsTheEndOfVasodilation() {
            const host = makeHost({ analysisMode: "GTN" })
            const panel = host.shearPanel
            for (const chart of [panel.shearRateGraph, panel.velocityFlowGraph])
                verify(!chart.ischemiaGrip.enabled, chart.objectName + ": no end-of-ischemia guide")
            // Over the panel, then onto the end-of-vasodilation guide: the panel stays hovered.
            hoverAt(panel, 300)
            const end = panel.shearRateGraph.vasodilationGrip
            mouseMove(panel.shearRateGraph, end.lineX + 0.5, 42)
            tryVerify(() => end.hovered, 3000, "the guide is hovered")
            verify(panel.hovered, "the panel is hovered")
            verify(findChild(end, "label").visible)
            dragGuide(panel.shearRateGraph, panel.shearRateGraph.baselineGrip, 61, true)
            compare(host.phases.values, [91, 0, 209])
            compare(host.phases.total, 300, "the end of the vasodilation stays")
        }

        function test_headerButtonsSwitchTheChart() {
            const host = makeHost()
            const panel = host.shearPanel
            host.srPosDisplay = "812.40"
            host.velPosDisplay = "31.25"
            const value = findChild(panel, "srValue")
            const velocity = findChild(panel, "velocityValue")
            compare(value.text, "812.40")
            compare(velocity.text, "31.25")
            verify(value.visible)
            verify(!velocity.visible, "the value of the chart on show only")
            compare(value.font.pixelSize, 24)
            hover(panel)
            verify(!value.visible, "no value while hovered")
            const shearButton = findChild(panel, "buttonMeanShearRate")
            const velocityButton = findChild(panel, "buttonFlowVelocity")
            verify(!shearButton.enabled, "the chart on show: its button disabled")
            compare(shearButton.textValueColor, host.colorOn)
            verify(velocityButton.enabled)
            verify(findChild(panel.shearRateGraph, "gripCursor").visible, "the shear cursor stays while hovered")
            verify(panel.shearRateGraph.baselineGrip.enabled)
            verify(!panel.velocityFlowGraph.baselineGrip.enabled)

            testClock.take()
            mouseClick(velocityButton)
            compare(panel.state, "FlowVelocity")
            testClock.advance(100)
            verify(panel.velocityFlowGraph.opacity > 0 && panel.velocityFlowGraph.opacity < 1, "a cross-fade")
            testClock.advance(120)
            compare(panel.velocityFlowGraph.opacity, 1)
            compare(panel.shearRateGraph.opacity, 0)
            testClock.release()
            verify(!velocityButton.enabled)
            verify(shearButton.enabled)
            verify(!panel.shearRateGraph.baselineGrip.enabled, "only the chart on show takes the guides")
            verify(panel.velocityFlowGraph.baselineGrip.enabled)
            verify(!findChild(panel.velocityFlowGraph, "gripCursor").visible, "the velocity cursor hides while hovered")
            verify(!velocity.visible, "no value while hovered")
            leave(host, panel)
            verify(findChild(panel.velocityFlowGraph, "gripCursor").visible)
            verify(velocity.visible)
            verify(!value.visible)
            panel.toggle()
            compare(panel.state, "MeanShearRate")
        }
    }
}
