import QtQuick
import QtTest
import Nuvrel 1.0
import OVTCommon 1.0
import OVTTest 1.0

// The FMD analysis screen's graph strip, setup frame and test area in the real view: the strip's
// hover band, the frame's slides, zooms and fades on the test clock, the chart cells' settings, the
// Doppler readout and the test area's flags and counts, each behind its configuration flag.
TestMainWindow {
    id: window

    property var addDocumentWindowComponent: null

    function showDashboardScreen() {
    }

    function showArchiveScreenAndOpenStudy(studyId) {
    }

    FmdViewCase {
        id: testCase
        name: "FMD_Analysis_Strip"

        onPrepared: {
            archiveTest.setConfigFlag("ENABLE_TEST_AREAS", false)
            archiveTest.setConfigFlag("SHOW_DOPPLER_INST_RESULTS", false)
        }

        // The strip's bottom edge in the view: the content keeps the window margin.
        function stripBottom(view) {
            const strip = part(view, "bottomGraphs")
            return strip.mapToItem(view, 0, strip.height).y
        }

        // --- the graph strip ---

        function test_hoverBand() {
            const view = videoView()
            const strip = part(view, "bottomGraphs")
            const header = part(view, "graphAreaHeader")
            const bottom = stripBottom(view)
            compare(strip.height, 100)
            compare(bottom, view.height - 8)
            const x = view.width / 2
            mouseMove(view, x, bottom - 90)
            verify(!strip.hovered, "above the 75 px band while not hovered")
            verify(!header.visible)
            mouseMove(view, x, bottom - 60)
            verify(strip.hovered)
            verify(header.visible)
            compare(header.height, 40)
            compare(header.mapToItem(view, 0, header.height).y, bottom - 100, "directly above the chart row")
            mouseMove(view, x, bottom - 120)
            verify(strip.hovered, "in the header band")
            mouseMove(view, x, bottom - 138)
            verify(strip.hovered, "up to 140 px above the bottom edge")
            mouseMove(view, x, bottom - 145)
            verify(!strip.hovered)
            verify(!header.visible)
        }

        function test_chartCells_data() {
            return [
                { tag: "video file", origin: "VIDEOFILE", grip: true },
                { tag: "grabber", origin: "GRABBER", grip: false },
            ]
        }

        function test_chartCells(data) {
            useStudy()
            const view = makeView({ sourceOrigin: data.origin })
            const instant = part(view, "instantDiameterPanel2")
            const mean = part(view, "meanDiameterPanel")
            const shear = part(view, "shearVelocity")
            for (const chart of [instant, mean, shear]) {
                compare(chart.sensHeightOff, 75)
                compare(chart.sensHeightOn, 140)
                compare(chart.blockCorner, true)
            }
            compare(instant.valueOnGraph, "")
            compare(String(mean.linecolor), String(Qt.color("cyan")))
            compare(mean.vasodilationGripEnable, data.grip)
            compare(shear.vasodilationGripEnable, data.grip)
            compare(mean.enabled, view.timelineValid)
            verify(!shear.enabled, "Doppler is off")
            view.dopplerEnabled = true
            verify(shear.enabled)
            verify(!part(view, "dopplerResults").visible, "no readout without its flag")
            fuzzyCompare(instant.width, mean.width, 1)
            fuzzyCompare(mean.width, shear.width, 1)
            fuzzyCompare(instant.width * 3 + 2 * 5, part(view, "bottomGraphs").width, 2, "the three share the width")
        }

        function test_dopplerReadout() {
            archiveTest.setConfigFlag("SHOW_DOPPLER_INST_RESULTS", true)
            const view = videoView()
            const readout = part(view, "dopplerResults")
            verify(readout.visible)
            compare(readout.width, 250)
            verify(!readout.enabled, "Doppler is off")
            const rows = [["velPos_display", "Mean Positive"], ["velNeg_display", "Mean Negative"],
                          ["velMax_display", "Maximum"], ["velMin_display", "Minimum"],
                          ["velEd_display", "Minimum Positive"]]
            for (const row of rows) {
                const item = part(view, row[0])
                verify(item.visible)
                verify(!item.enabled)
                compare(item.label, row[1])
                compare(item.unit_measure, "[cm/sec]")
                compare(item.height, 18)
            }
            view.velPosDisplay = "12.34"
            compare(part(view, "velPos_display").text, "12.34")
            view.dopplerEnabled = true
            verify(readout.enabled)
        }

        // --- the setup frame ---

        function test_frameDropsInAtTheStart() {
            useStudy()
            const view = makeView({ sourceOrigin: "VIDEOFILE" }, true)
            const frame = part(view, "setupPanelFrame")
            const media = part(view, "mediaPanel1")
            compare(frame.height, ovtGS.spcHeight + 10)
            compare(frame.x, media.x)
            compare(frame.width, media.width)
            testClock.advance(600)
            compare(frame.opacity, 1)
            compare(frame.y, media.y, "under the command bar")
            compare(part(view, "setupPanelFrameArea").scale, 1)
            compare(part(view, "setupPanelShadow").opacity, 0)
        }

        // Start hides the frame (zoom out to 0.90, then up); Pause brings it back (down, then zoom in
        // from 0.85).
        function test_startAndPauseMoveTheFrame() {
            const view = videoView()
            setUpBMode(view)
            const frame = part(view, "setupPanelFrame")
            const area = part(view, "setupPanelFrameArea")
            const shadow = part(view, "setupPanelShadow")
            const top = part(view, "mediaPanel1").y
            testClock.take()
            testClock.advance(600)
            compare(frame.y, top)
            mouseClick(part(view, "startAnalysisButton"))
            verify(view.dataCollecting)
            testClock.advance(60)
            verify(area.scale < 1 && area.scale > 0.9, "zooming out")
            compare(frame.y, top, "the frame waits for the zoom")
            testClock.advance(70)
            compare(area.scale, 0.9)
            compare(shadow.opacity, 1)
            testClock.advance(180)
            compare(frame.y, -frame.height, "slid up behind the command bar")
            compare(frame.opacity, 0, "faded while hidden")
            mouseClick(part(view, "stopAnalysisButton"))
            testClock.advance(20)
            verify(!view.dataCollecting)
            compare(area.scale, ovtGS.spInitialZoom)
            compare(shadow.opacity, 1)
            verify(frame.y < top)
            testClock.advance(200)
            compare(frame.y, top, "slid down in 200 ms")
            verify(area.scale < 0.9)
            testClock.advance(160)
            compare(area.scale, 1)
            compare(shadow.opacity, 0)
            compare(frame.opacity, 1)
        }

        function test_fadesWhileDrawingOrAPopupIsOpen_data() {
            return [
                { tag: "drawing the B-mode region", cause: "region" },
                { tag: "tags popup", cause: "tags" },
                { tag: "presets popup", cause: "presets" },
            ]
        }

        function test_fadesWhileDrawingOrAPopupIsOpen(data) {
            const view = videoView()
            setUpBMode(view)
            const frame = part(view, "setupPanelFrame")
            testClock.take()
            testClock.advance(600)
            const y = frame.y
            const popup = data.cause === "tags" ? part(view, "tagsManager") : part(view, "presetInterface")
            if (data.cause === "region")
                part(view, "vantorSetupPanel").startRoi(view.diameterRoi, false)
            else
                popup.open()
            testClock.advance(150)
            verify(frame.opacity > 0 && frame.opacity < 1, "fading out over 300 ms")
            testClock.advance(170)
            compare(frame.opacity, 0)
            verify(!frame.enabled, "no input while invisible")
            if (data.cause === "region") {
                mouseClick(part(view, "cancelOperation"))
            } else {
                popup.close()
                // The popup counts as open until its closing transition ends.
                for (let i = 0; i < 50 && popup.visible; ++i)
                    testClock.advance(10)
                verify(!popup.visible)
            }
            testClock.advance(90)
            verify(frame.opacity > 0 && frame.opacity < 1, "fading in over 180 ms")
            testClock.advance(100)
            compare(frame.opacity, 1)
            compare(frame.y, y, "at the same place")
        }

        // --- the test area ---

        function test_testAreaWithoutItsFlag() {
            const view = videoView()
            const area = part(view, "testArea")
            verify(!area.visible)
            verify(!part(view, "testAreaButton").visible)
            verify(!part(view, "areaTest").visible)
            mouseClick(part(view, "testAreaButton"))
            verify(!part(view, "areaTest").visible, "nothing to reach")
        }

        function test_testAreaFlagsAndCounts() {
            archiveTest.setConfigFlag("ENABLE_TEST_AREAS", true)
            const view = videoView()
            setUpBMode(view)
            const area = part(view, "testArea")
            const column = part(view, "areaTest")
            const button = part(view, "testAreaButton")
            verify(area.visible)
            compare(area.mapToItem(view, 0, 0), Qt.point(0, 120))
            compare(button.tooltipText, "TEST AREA")
            verify(!column.visible)
            mouseClick(button)
            verify(column.visible)
            const texts = []
            for (let i = 0; i < column.children.length; ++i) {
                if (column.children[i].text !== undefined)
                    texts.push(column.children[i])
            }
            const flags = ["dataCollecting", "dataVoid", "dataSaved", "reAnalizeMode", "timelineValid", "bmodeValid",
                           "dopplerValid", "recReady", "objectCreationMode", "objectEditMode", "objectModifyMode",
                           "isGrabberSource"]
            compare(texts.slice(0, flags.length).map(t => t.text), flags)
            for (const text of texts.slice(0, flags.length)) {
                const on = view[text.text]
                compare(String(text.color), String(Qt.color(on ? "lightGreen" : "red")), text.text)
                compare(text.font.pixelSize, 12)
                verify(text.font.bold)
            }
            const values = texts.slice(flags.length).map(t => t.text)
            compare(values[0], "ROI State: " + view.diameterRoi.state)
            compare(values[1], "sourceOrigin: VIDEOFILE")
            compare(values[2], "processingMode: ANALYSIS_MODE")
            compare(values[3], "currentAnalysisMode: FMDAnalysis")
            compare(values[4], "Player source: " + view.player.source)
            view.currentAnalysisMode = view.vasodilationMode
            compare(texts[flags.length + 3].text, "currentAnalysisMode: VasodilationAnalysis")
            view.dataCollecting = true
            compare(String(texts[0].color), String(Qt.color("lightGreen")), "bound to the view's state")
            view.dataCollecting = false

            const vizCount = part(view, "instantDiameterVizDataSize")
            const instantCount = part(view, "instantDiameterDataSize")
            const meanCount = part(view, "meanDiameterDataSize")
            compare(instantCount.text, "instantDiameterData size: 0")
            recordFrames(view, 3)
            const size = view.instantDiameterData.datasize()
            verify(size > 0)
            const sizes = [view.instantDiameterVizData.datasize(), size, view.meanDiameterData.datasize()]
            // Refreshed first thing at each result: the counts as they were before its frame.
            view.dataCollecting = true
            FMD.diameterReady(diameterResult(6, 4))
            view.dataCollecting = false
            compare([vizCount.data, instantCount.data, meanCount.data], sizes)
            verify(view.instantDiameterData.datasize() > size, "the frame is recorded after the refresh")
            view.clearRecordedData()
            compare(instantCount.data, size, "not live: a cleared series keeps its count on screen")
            FMD.diameterReady(diameterResult(6.04, 4))
            compare(instantCount.data, 0)
            mouseClick(button)
            verify(!column.visible, "a second click hides it")
        }
    }
}
