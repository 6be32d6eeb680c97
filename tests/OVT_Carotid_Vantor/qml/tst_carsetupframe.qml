import QtQuick
import QtTest
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_SetupFrame"

        function cleanup() {
            archiveTest.setConfigFlag("ENABLE_TEST_AREAS", false)
        }

        function setupView(properties) {
            currentStudy([])
            const view = makeView(Object.assign({ sourceOrigin: "VIDEOFILE", width: 1300 }, properties || {}))
            testClock.advance(500)
            return view
        }

        // The margin around the bar, the frame and the strip shows the screen's own background.
        function test_theScreenIsNearlyBlack() {
            const view = setupView()
            const picture = grabImage(view)
            compareColor(picture.pixel(3, view.height / 2), "#0d0d0d")
            compareColor(picture.pixel(view.width - 4, view.height / 2), "#0d0d0d")
        }

        function test_slidesInZoomingFromInitialZoom() {
            const view = setupView()
            const frame = findChild(view, "setupPanelFrame")
            const area = findChild(view, "setupPanelFrameArea")
            const shadow = findChild(view, "setupPanelShadow")
            compare(frame.y, frame.shownY)
            compare(frame.height, ovtGS.spcHeight + 10)
            view.viewSetupPanel = false
            testClock.advance(60)
            verify(area.scale < 1 && area.scale > 0.9, "zooming out")
            compare(frame.y, frame.shownY, "the frame waits for the zoom")
            testClock.advance(70)
            compare(area.scale, 0.9)
            compare(shadow.opacity, 1)
            testClock.advance(180)
            compare(frame.y, -frame.height, "slid up above the view")
            view.viewSetupPanel = true
            testClock.advance(10)
            compare(area.scale, ovtGS.spInitialZoom)
            compare(shadow.opacity, 1)
            verify(frame.y < 0)
            testClock.advance(200)
            compare(frame.y, frame.shownY, "slid down in 200 ms")
            verify(area.scale < 0.9, "the zoom follows the slide")
            testClock.advance(160)
            compare(area.scale, 1)
            compare(shadow.opacity, 0)
        }

        function test_fadesWhileDrawing() {
            const view = setupView()
            const frame = findChild(view, "setupPanelFrame")
            compare(frame.opacity, 1)
            view.diameterCalibrationLineSelector.enabled = true
            testClock.advance(150)
            verify(frame.opacity > 0 && frame.opacity < 1, "fading out over 300 ms")
            testClock.advance(170)
            compare(frame.opacity, 0)
            verify(!frame.enabled, "no input while invisible")
            view.diameterCalibrationLineSelector.enabled = false
            testClock.advance(90)
            verify(frame.opacity > 0 && frame.opacity < 1, "fading in over 180 ms")
            testClock.advance(110)
            compare(frame.opacity, 1)
        }

        function test_pageButtonsFollowThePage_data() {
            return [ { tag: "stiffness", mode: 0, next: true }, { tag: "imt", mode: 1, next: true },
                     { tag: "plaque", mode: 2, next: false } ]
        }

        function test_pageButtonsFollowThePage(data) {
            const view = setupView()
            const panel = findChild(view, "vantorSetupPanel")
            if (data.mode === 1)
                view.setImtAnalysis()
            else if (data.mode === 2)
                view.setPlaqueAnalysis()
            testClock.advance(600)
            const next = findChild(view, "buttonN")
            const previous = findChild(view, "buttonP")
            compare(next.parent.visible, data.next)
            compare(previous.parent.visible, false)
            if (!data.next)
                return
            mouseClick(next)
            compare(panel.panelIndex, panel.dopplerPanelIndex)
            testClock.advance(600)
            verify(previous.parent.visible)
            verify(!next.parent.visible)
            mouseClick(previous)
            compare(panel.panelIndex, data.mode === 1 ? panel.imtPanelIndex : panel.stiffnessPanelIndex)
        }

        function test_testAreaOnlyWithTheFlag_data() {
            return [ { tag: "off", flag: false }, { tag: "on", flag: true } ]
        }

        function test_testAreaOnlyWithTheFlag(data) {
            archiveTest.setConfigFlag("ENABLE_TEST_AREAS", data.flag)
            const view = setupView()
            const area = findChild(view, "testArea")
            const indicators = findChild(view, "testIndicators")
            compare(area.visible, data.flag)
            verify(!indicators.visible)
            if (!data.flag)
                return
            compare(area.y, 120)
            mouseClick(findChild(view, "testAreaButton"))
            verify(indicators.visible)
            const flags = indicators.children[0].children
            compare(flags[1].text, "dataVoid")
            compare(String(flags[1].color), String(Qt.color("lightGreen")))
            compare(String(flags[0].color), String(Qt.color("red")))
        }
    }
}
