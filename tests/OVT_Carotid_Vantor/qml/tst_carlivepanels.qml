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
