import QtQuick
import QtTest
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_LivePanels"

        function stiffnessView() {
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            testClock.advance(100)
            compare(view.currentAnalysisMode, view.stiffnessMode)
            return view
        }

        function diameterPanel(view) {
            const panel = findChild(view, "instantDiameterPanel")
            verify(panel, "the diameter panel is on the results strip")
            return panel
        }

        function bands(view) {
            return diameterPanel(view).instantDiameterGraph.timedIntervals
        }

        function addPair(view, foot, peak) {
            view.pulses = view.pulses.concat([foot, peak])
        }

        // A flat 6 mm curve over [0, seconds] at the series' rate.
        function fillSeries(series, seconds, valueAt) {
            const step = 1 / series.fps
            for (let t = 0; t <= seconds + 1e-9; t += step)
                series.insert(valueAt ? valueAt(t) : 6.0, t)
        }

        // ---- bands and dots follow the pulse pairs ----

        function test_bandsFollowThePairs() {
            const view = stiffnessView()
            addPair(view, 0.2, 0.35)
            compare(bands(view).length, 0, "the first pair gives no band")
            addPair(view, 1.0, 1.15)
            compare(bands(view).length, 1, "the second pair gives the first band")
            fuzzyCompare(bands(view)[0][0], 0.2, 1e-9)
            fuzzyCompare(bands(view)[0][1], 1.0, 1e-9)
            addPair(view, 1.8, 1.95)
            compare(bands(view).length, 2, "earlier bands stay")
            fuzzyCompare(bands(view)[1][0], 1.0, 1e-9)
            fuzzyCompare(bands(view)[1][1], 1.8, 1e-9)
            view.pulses = []
            compare(bands(view).length, 0, "emptying the list removes every band at once")
        }

        // ---- what the panel paints ----

        function isColour(pixel, colour) {
            const want = Qt.color(String(colour))
            return Math.abs(pixel.r - want.r) < 0.04 && Math.abs(pixel.g - want.g) < 0.04
                   && Math.abs(pixel.b - want.b) < 0.04
        }

        // The columns x0 .. x1 of a row that are of the colour.
        function countColour(picture, row, x0, x1, colour) {
            let count = 0
            for (let x = Math.max(0, Math.round(x0)); x <= Math.min(picture.width - 1, Math.round(x1)); ++x) {
                if (isColour(picture.pixel(x, row), colour))
                    ++count
            }
            return count
        }

        // "" when every column x0 .. x1 of the row is of the colour, else the first that is not.
        function notAll(picture, row, x0, x1, colour) {
            for (let x = Math.round(x0); x <= Math.round(x1); ++x) {
                if (!isColour(picture.pixel(x, row), colour))
                    return "(" + x + ", " + row + ") is " + picture.pixel(x, row)
            }
            return ""
        }

        // The graph as the window shows it, in the graph's own pixels. The test's grabImage() places an
        // item by its position in its parent, so the view (at the window's corner) is taken and the
        // graph's area read from it.
        function paintedGraph(view) {
            const graph = diameterPanel(view).instantDiameterGraph
            verify(graph.width > 100 && graph.height > 30, "the graph is laid out: " + graph.width + " x " + graph.height)
            compare(Qt.point(view.x, view.y), Qt.point(0, 0))
            waitForRendering(graph)
            const image = grabImage(view)
            const origin = graph.mapToItem(view, 0, 0)
            return {
                width: graph.width,
                height: graph.height,
                pixel: (x, y) => image.pixel(Math.round(origin.x + x), Math.round(origin.y + y))
            }
        }

        // 25 s of a curve (flat unless given): the window shows its last 10 s, the settings' recording time.
        function scrolledView(valueAt) {
            const view = stiffnessView()
            compare(view.studyDuration, 10)
            const series = view.instantDiameterGraphData
            fillSeries(series, 25, valueAt ? (t) => valueAt(t, series) : undefined)
            return view
        }

        // The bands as the graph paints them: gone once older than the window, cut at its left edge
        // while partly inside it, whole inside it.
        function test_bandsScrollOutAndAreCutAtTheLeftEdge() {
            const view = scrolledView()
            const graph = diameterPanel(view).instantDiameterGraph
            const left = 25 - view.studyDuration
            const band = graph.intervalOddColor
            view.pulses = [left - 4, left - 3.9, left - 2, left - 1.9]
            compare(bands(view).length, 1)
            let image = paintedGraph(view)
            compare(countColour(image, 3, 0, graph.width, band), 0, "a band older than the window is not painted")

            view.pulses = []
            addPair(view, left - 2, left - 1.9)
            addPair(view, left + 1, left + 1.1)
            addPair(view, left + 3, left + 3.1)
            compare(bands(view).length, 2)
            image = paintedGraph(view)
            const cut = graph.timeToPx(left + 1)
            const inner = [graph.timeToPx(left + 1), graph.timeToPx(left + 3)]
            verify(cut > 20 && inner[1] < graph.width - 20, "the bands lie where the test reads them")
            compare(notAll(image, 3, 0, cut - 2, band), "", "the cut band fills the window from its left edge")
            compare(notAll(image, 3, inner[0] + 2, inner[1] - 2, band), "", "the inner band is whole")
            compare(countColour(image, 3, inner[1] + 2, graph.width - 1, band), 0, "no band after the last foot")
        }

        // Each pulse time shows its dot where the graph maps its time and value, the feet blue and the
        // peaks red; a time the series holds no value for shows none. The dots follow the list at once.
        function test_dotsSitOnTheCurveWhereTheSeriesHasValues() {
            const hole = (t) => t > 21.9 && t < 22.1
            const view = scrolledView((t, series) => hole(t) ? series.nullValue()
                                                             : 6 + 0.5 * Math.sin(2 * Math.PI * t / 5))
            const graph = diameterPanel(view).instantDiameterGraph
            const series = view.instantDiameterGraphData
            const times = [17, 18.2, 22, 23.2]
            view.pulses = times
            const image = paintedGraph(view)
            for (let i = 0; i < times.length; ++i) {
                const x = Math.round(graph.timeToPx(times[i]))
                if (hole(times[i])) {
                    for (let y = 0; y < graph.height; ++y) {
                        verify(!isColour(image.pixel(x, y), "blue") && !isColour(image.pixel(x, y), "red"),
                               "no dot at " + times[i] + " s (" + x + ", " + y + ")")
                    }
                    continue
                }
                const y = Math.round(graph.valueToPx(series.valueAt(times[i])))
                verify(y > 3 && y < graph.height - 3, "the dot lies inside the graph: " + y)
                const colour = i % 2 === 0 ? "blue" : "red"
                verify(isColour(image.pixel(x, y), colour), times[i] + " s: " + image.pixel(x, y) + " at (" + x + ", " + y + ")")
            }

            view.pulses = []
            const emptied = paintedGraph(view)
            const x = Math.round(graph.timeToPx(times[0]))
            const y = Math.round(graph.valueToPx(series.valueAt(times[0])))
            verify(!isColour(emptied.pixel(x, y), "blue"), "emptying the list takes the dots away")
        }

        function test_clearedDataRemovesTheBands() {
            const view = stiffnessView()
            addPair(view, 0.2, 0.35)
            addPair(view, 1.0, 1.15)
            addPair(view, 1.8, 1.95)
            view.clearRecordedData()
            compare(bands(view).length, 0)
        }

        function test_fixIntervals_data() {
            return [
                { tag: "valid records, the last incomplete", records: [[0.2, 0.3, 1.0, true], [1.0, 1.1, 1.8, true],
                                                                          [1.8, 1.9, 1.9, true]],
                  bands: [[0.2, 1.0], [1.0, 1.8], [1.8, 4.5]], pulses: [0.2, 0.3, 1.0, 1.1, 1.8, 1.9] },
                { tag: "invalid ones skipped", records: [[0.2, 0.3, 1.0, true], [1.0, 1.1, 1.8, false],
                                                        [1.8, 1.9, 2.6, true]],
                  bands: [[0.2, 1.0], [1.8, 2.6]], pulses: [0.2, 0.3, 1.8, 1.9] },
                { tag: "malformed ones skipped", records: [[0.2, 0.3, 1.0], 5, null, [1.0, 1.1, 1.8, true, 1]],
                  bands: [], pulses: [] },
                { tag: "a single valid record", records: [[0.5, 0.6, 1.3, true]], bands: [[0.5, 1.3]],
                  pulses: [0.5, 0.6] },
                { tag: "none", records: [], bands: [], pulses: [] }
            ]
        }

        function test_fixIntervals(data) {
            const view = stiffnessView()
            const panel = diameterPanel(view)
            view.pulses = data.records
            panel.restore()
            panel.fixIntervals(4.5)
            compare(view.pulses, data.pulses)
            const got = bands(view)
            compare(got.length, data.bands.length, "one band per valid record")
            for (let i = 0; i < got.length; ++i) {
                fuzzyCompare(got[i][0], data.bands[i][0], 1e-9)
                fuzzyCompare(got[i][1], data.bands[i][1], 1e-9)
            }
        }

        // The post-processing of a recording rebuilds the pulse list: every cycle keeps its band.
        function test_reviewKeepsABandPerCycle() {
            const view = stiffnessView()
            const wave = (t) => 6 + 0.3 * Math.sin(2 * Math.PI * 1.2 * t)
            fillSeries(view.unfilteredDiameterData, 10, wave)
            fillSeries(view.instantDiameterData, 10, wave)
            view.enterVideoFileReviewMode()
            const pairs = view.pulses.length / 2
            verify(pairs > 3, "the post-processing found the cycles: " + pairs)
            compare(bands(view).length, pairs - 1)
        }

        // ---- the value range and the large value ----

        function test_flatOrSingleValueWidensTheRange_data() {
            return [ { tag: "flat", single: false }, { tag: "single", single: true } ]
        }

        // The range of a flat or single-sample window is that of a curve from 4.5 to 5.5.
        function test_flatOrSingleValueWidensTheRange(data) {
            const view = stiffnessView()
            const graph = diameterPanel(view).instantDiameterGraph
            const series = view.instantDiameterGraphData
            fillSeries(series, 3, () => data.single ? series.nullValue() : 5.0)
            if (data.single)
                series.insert(5.0, 1.5)
            const top = graph.valueToPx(5.5, 100)
            const bottom = graph.valueToPx(4.5, 100)
            verify(bottom > top, "the range is not empty")
            series.clear()
            fillSeries(series, 3, (t) => t < 1.5 ? 4.5 : 5.5)
            fuzzyCompare(graph.valueToPx(5.5, 100), top, 1e-6)
            fuzzyCompare(graph.valueToPx(4.5, 100), bottom, 1e-6)
        }

        function test_largeValueShowsTheHostText_data() {
            return [ { tag: "before the first refresh", diameter: "---", imt: "---" },
                     { tag: "invalid", diameter: "-.--", imt: "-.---" },
                     { tag: "valid", diameter: "6.12", imt: "0.612" } ]
        }

        function test_largeValueShowsTheHostText(data) {
            const view = stiffnessView()
            view.diameterDisplay = data.diameter
            view.imtDisplay = data.imt
            compare(findChild(diameterPanel(view), "valueOnGraph").text, data.diameter)
            compare(findChild(findChild(view, "imtPanel"), "valueOnGraph").text, data.imt)
        }

        // ---- flash, settings, hover ----

        function test_flashFadesSavedOverOneSecond() {
            const view = stiffnessView()
            const strip = findChild(view, "stiffnessAndIMTResults")
            const flashes = [findChild(diameterPanel(view), "redR"), findChild(findChild(view, "imtPanel"), "redR")]
            compare(flashes[0].opacity, 0)
            strip.flash()
            for (let i = 0; i < 2; ++i) {
                compare(flashes[i].opacity, 1, "panel " + i)
                compare(flashes[i].children[0].text, "SAVED")
            }
            testClock.advance(500)
            verify(flashes[0].opacity > 0 && flashes[0].opacity < 0.2, "out-cubic: mostly gone half way")
            testClock.advance(520)
            compare(flashes[0].opacity, 0)
            compare(flashes[1].opacity, 0)
        }

        function test_settingsChangeRedrawsTheDotsAndKeepsTheBands() {
            const view = stiffnessView()
            const panel = diameterPanel(view)
            addPair(view, 0.2, 0.35)
            addPair(view, 1.0, 1.15)
            CAR.settingsChanged()
            testClock.advance(50)
            compare(panel.pulseDots.values, view.pulses, "the dots show the host's pulses")
            compare(bands(view).length, view.pulses.length > 3 ? 1 : 0,
                    "the bands go only with the host's data")
        }

        function test_hoverOpensTheTitleAndGrowsTheArea() {
            const view = stiffnessView()
            const panel = diameterPanel(view)
            const area = findChild(view, "bottomGraphsArea")
            const sens = findChild(panel, "sensitiveArea")
            compare(sens.height, 75)
            verify(!findChild(panel, "titleStrip").visible)
            mouseMove(panel, panel.width / 2, panel.height - 10)
            tryVerify(() => panel.hovered, 2000, "the panel is hovered")
            tryVerify(() => area.hovered, 2000, "the strip is hovered")
            compare(sens.height, 170)
            compare(area.height, 170)
            verify(findChild(panel, "titleStrip").visible)
            verify(findChild(view, "bottomGraphsHeader").visible)
            compare(findChild(panel, "valueOnGraph").opacity, 0)
            mouseMove(view, 5, 5)
            tryVerify(() => !area.hovered)
            compare(sens.height, 75)
            compare(findChild(panel, "valueOnGraph").opacity, 1)
        }

        // ---- the results strip follows the mode ----

        function test_resultsFollowTheMode_data() {
            return [ { tag: "stiffness", mode: 0, name: "stiffnessAndIMTResults", color: "#000000" },
                     { tag: "imt", mode: 1, name: "imtResults", color: "#00000000" },
                     { tag: "plaque", mode: 2, name: "plaquesResults", color: "#00000000" } ]
        }

        function test_resultsFollowTheMode(data) {
            const view = stiffnessView()
            view.currentAnalysisMode = (data.mode + 1) % 3
            view.currentAnalysisMode = data.mode
            const strip = findChild(view, "bottomGraphsFrame")
            compare(strip.height, 100)
            compare(strip.currentResults.objectName, data.name)
            compare(strip.resultsStack.depth, 1, "the mode's results replace the others")
            compare(String(strip.color), data.color)
        }

        // Every read-out of the IMT and Plaque results shows its label, unit and value whole in a
        // 1366 x 768 window, with the style's font and with wider ones.
        function test_readOutsFitTheirBoxes_data() {
            const rows = []
            for (const family of ["Arial", "DejaVu Serif", "DejaVu Sans Mono"]) {
                rows.push({ tag: "IMT, " + family, family: family, mode: 1,
                            boxes: ["imtMaxDisplay", "imtMinDisplay", "imtStdDisplay"] })
                rows.push({ tag: "Plaque, " + family, family: family, mode: 2,
                            boxes: ["plaqueMinDiameter", "plaqueMaxDiameter", "plaqueLinearStenosis",
                                    "plaqueAreaStenosis", "plaqueArea", "plaquePerimeter", "plaqueMean",
                                    "plaqueStdDev", "plaqueSkewness", "plaqueKurtosis"] })
            }
            return rows
        }

        function test_readOutsFitTheirBoxes(data) {
            ovtGS.textNormalFontFamily = data.family
            ovtGS.textTitle1FontFamily = data.family
            currentStudy([])
            const view = makeView({ sourceOrigin: "VIDEOFILE", width: 1366 - 16, height: 768 - 40 })
            testClock.advance(100)
            view.currentAnalysisMode = data.mode
            // The widest values each box shows.
            for (const name of ["plaqueMinDiameter", "plaqueMaxDiameter"])
                view[name] = "88.88"
            for (const name of ["plaqueLinearStenosis", "plaqueAreaStenosis", "plaqueArea", "plaquePerimeter",
                                "plaqueMean", "plaqueStdDev"])
                view[name] = "888.8"
            view.plaqueSkewness = "-88.88"
            view.plaqueKurtosis = "-88.88"
            for (const name of ["imtMaxDisplay", "imtMinDisplay", "imtStdDisplay"])
                view[name] = "8.888"
            const strip = findChild(view, "bottomGraphsFrame")
            const results = strip.currentResults
            waitForItemPolished(results)
            for (const name of data.boxes) {
                const box = findChild(results, name)
                verify(box, name)
                const label = findChild(box, "splitLabel")
                verify(!label.eliding, name + ": its label \"" + label.text + "\" is cut")
                const unit = findChild(box, "unit")
                verify(unit.x >= label.x + findChild(label, "controlText").implicitWidth,
                       name + ": the unit lies over the label")
                const value = findChild(box, "value")
                verify(value.x + value.implicitWidth <= box.width, name + ": its value runs past the box")
                const right = box.mapToItem(strip, box.width, 0).x
                verify(right <= strip.width, name + ": past the strip")
            }
        }

        function test_dopplerReadOutFollowsTheSwitch_data() {
            return [ { tag: "stiffness", mode: 0, shown: true }, { tag: "imt", mode: 1, shown: true },
                     { tag: "plaque", mode: 2, shown: false } ]
        }

        function test_dopplerReadOutFollowsTheSwitch(data) {
            const view = stiffnessView()
            view.currentAnalysisMode = data.mode
            view.dopplerEnabled = true
            const strip = findChild(view, "bottomGraphsFrame")
            compare(!!findChild(strip.currentResults, "dopplerResults"), data.shown)
            view.dopplerEnabled = false
            tryVerify(() => !findChild(strip.currentResults, "dopplerResults"))
        }
    }
}
