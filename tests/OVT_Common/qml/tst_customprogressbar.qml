import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: barComponent
        CustomProgressBar {}
    }

    OVTTestCase {
        name: "CustomProgressBar"

        function make() {
            testClock.take()
            return createTemporaryObject(barComponent, window)
        }

        function part(bar, name) {
            return findChild(bar.contentItem, name)
        }

        function canvas(bar) {
            return part(bar, "canvas")
        }

        function open(bar) {
            bar.open()
            testClock.advance(16)
            verify(bar.opened)
            verify(part(bar, "waitingTimer").running)
        }

        // In 1 ms frames, so that a 20 ms timer fires exactly on time.
        function advanceExactly(ms) {
            for (let i = 0; i < ms; ++i)
                testClock.advance(1)
        }

        // The time from setting `saved` at the opening to the green arc, in whole 20 ms ticks.
        function ticksToResult(bar) {
            bar.status = bar.saved
            for (let tick = 1; tick <= 400; ++tick) {
                advanceExactly(20)
                if (canvas(bar).style === 2)
                    return tick
            }
            return -1
        }

        function test_look() {
            const bar = make()
            open(bar)
            compare([bar.width, bar.height, bar.padding], [900, 600, 0])
            compare(bar.modal, true)
            const ring = part(bar, "cpb")
            compare([ring.width, ring.height], [200, 200])
            compare(ring.mapToItem(bar.contentItem, 100, 100), Qt.point(450, 300))
            compare(part(bar, "dots").visible, true)
            compare(part(bar, "statusSAVING").visible, true)
            compare(part(bar, "statusSAVED").visible, false)
            compare(part(bar, "loopsText").text, "1")
            compare(part(bar, "centerIcon").visible, false)
            compare(part(bar, "testPanel").visible, false)
            compare(part(bar, "content").border.width, 0)
            const centre = bar.contentItem.mapToItem(window, 450, 300)
            compare([Math.round(centre.x), Math.round(centre.y)], [window.width / 2, window.height / 2])
        }

        // One owed turn on the first opening, two on every later one, before the result shows.
        function test_owedTurns() {
            const bar = make()
            open(bar)
            compare(ticksToResult(bar), 102)
            compare(bar.tValue, 0)
            bar.close()
            compare(bar.waitingLoops, 2)
            compare(bar.status, bar.waiting)
            open(bar)
            compare(ticksToResult(bar), 202)
        }

        function test_savedAnimation() {
            const bar = make()
            open(bar)
            bar.waitingLoops = 0
            bar.status = bar.saved
            advanceExactly(20)
            compare(canvas(bar).style, 2)
            compare(part(bar, "waitingTimer").running, false)
            verify(part(bar, "savedTimer").running)
            compare(part(bar, "statusSAVED").visible, true)
            compare(part(bar, "dots").visible, false)
            testClock.advance(520)
            compare(part(bar, "centerIcon").visible, false)
            testClock.advance(60)
            compare(bar.tValue, 110)
            compare(canvas(bar).degree, 396)
            compare(part(bar, "centerIcon").visible, true)
            compare(part(bar, "savedTimer").running, false)
        }

        // Long after the owed turns, `error` switches at the next tick, wherever the arcs stand.
        function test_errorAnimation() {
            const bar = make()
            open(bar)
            testClock.advance(2500)
            compare(bar.waitingLoops, 0)
            verify(bar.tValue > 0)
            bar.status = bar.error
            advanceExactly(20)
            compare(canvas(bar).style, 3)
            compare(bar.tValue, 0)
            testClock.advance(260)
            compare(part(bar, "centerIcon").visible, false)
            testClock.advance(60)
            compare(bar.tValue, 120)
            compare(part(bar, "centerIcon").visible, true)
            compare(part(bar, "statusERROR").visible, true)
        }

        function test_unknownStatusStopsTheArcs() {
            const bar = make()
            open(bar)
            testClock.advance(2500)
            bar.status = 7
            const standing = bar.tValue
            testClock.advance(500)
            compare(bar.tValue, standing)
            verify(part(bar, "waitingTimer").running)
            compare(part(bar, "dots").visible, false)
            compare(part(bar, "statusSAVING").visible, false)
        }

        function test_degreeFollowsTheValue() {
            const bar = make()
            open(bar)
            advanceExactly(500)
            compare(bar.tValue, 25)
            compare(canvas(bar).degree, 90)
        }

        function test_centreClickClosesAndResets() {
            const bar = make()
            open(bar)
            bar.list = ["document saved", "exported"]
            bar.waitingLoops = 0
            bar.status = bar.saved
            testClock.advance(700)
            verify(part(bar, "centerIcon").visible)
            mouseMove(part(bar, "centerIcon"), 100, 100)
            compareColor(part(bar, "centerRing").border.color, "white")
            mouseClick(part(bar, "centerIcon"), 100, 100)
            compare(bar.visible, false)
            compare(bar.list, [])
            compare([bar.tValue, canvas(bar).style, bar.waitingLoops, bar.status], [0, 1, 2, bar.waiting])
            compare(part(bar, "centerIcon").visible, false)
        }

        function test_hostClosesWhileWaiting() {
            const bar = make()
            open(bar)
            testClock.advance(700)
            bar.close()
            compare(part(bar, "waitingTimer").running, false)
            open(bar)
            compare(bar.tValue, 0)
            compare(bar.waitingLoops, 2)
        }

        function test_notClosedByEscapeOrOutside() {
            const bar = make()
            open(bar)
            keyClick(Qt.Key_Escape)
            mouseClick(window, 10, 10)
            compare(bar.visible, true)
        }

        function test_messages() {
            const bar = make()
            open(bar)
            bar.list = ["study saved", "Report printed", "3 files"]
            const list = part(bar, "lv")
            tryCompare(list, "count", 3)
            const texts = []
            for (let i = 0; i < 3; ++i)
                texts.push(findChild(list.itemAtIndex(i), "message").text)
            compare(texts, ["STUDY SAVED", "REPORT PRINTED", "3 FILES"])
            compare(list.itemAtIndex(1).y - list.itemAtIndex(0).y, 20)
            compare(list.width, 250)
        }

        // What the ring's canvas holds at a point, as a colour.
        function pixel(bar, x, y) {
            const data = canvas(bar).getContext("2d").getImageData(x, y, 1, 1).data
            return Qt.rgba(data[0] / 255, data[1] / 255, data[2] / 255, data[3] / 255)
        }

        // Waiting: two opposite arcs on the faint ring; saved: the green arc closes the ring at 110 %.
        function test_painting() {
            const bar = make()
            open(bar)
            // The bright arcs lie over the faint ring: more opaque than it.
            tryVerify(() => pixel(bar, 100, 8).a > 0.7, 2000, "an arc starts at the top")
            verify(pixel(bar, 100, 192).a > 0.7, "and one at the bottom")
            verify(Qt.colorEqual(pixel(bar, 8, 100), "#55f0f0f0"), "the faint ring at the left")
            compare(pixel(bar, 100, 100).a, 0, "nothing inside")
            bar.waitingLoops = 0
            bar.status = bar.saved
            testClock.advance(700)
            tryVerify(() => Qt.colorEqual(pixel(bar, 8, 100), "limegreen"), 2000, "the green ring")
            verify(Qt.colorEqual(pixel(bar, 100, 192), "limegreen"))
        }

        function test_testPanel() {
            const bar = make()
            open(bar)
            mouseClick(part(bar, "testButton"))
            verify(bar.test)
            const panel = part(bar, "testPanel")
            tryVerify(() => panel.visible && findChild(panel, "panelButtonSAVED").width > 0)
            mouseClick(findChild(panel, "panelButtonSAVED"))
            compare(bar.status, bar.saved)
            mouseClick(findChild(panel, "panelButton15"))
            compare(bar.timerInterval, 15)
            mouseClick(findChild(panel, "panelButtonSTOP"))
            compare(part(bar, "waitingTimer").running, false)
            mouseClick(findChild(panel, "panelButton+1"))
            compare(findChild(panel, "tValueText").text, String(bar.tValue))
            mouseClick(findChild(panel, "panelButtonWAITING"))
            compare(bar.status, bar.waiting)
            compare(bar.waitingLoops, 2)
            verify(part(bar, "waitingTimer").running)
            mouseClick(findChild(panel, "panelButtonBORDER"))
            compare(part(bar, "content").border.width, 1)
            mouseClick(part(bar, "testButton"))
            verify(!bar.test)
        }

        function test_speedSlider() {
            const bar = make()
            open(bar)
            bar.test = true
            const slider = findChild(part(bar, "testPanel"), "sliderVel")
            tryVerify(() => slider.width > 0)
            compare([slider.from, slider.to, slider.stepSize, slider.value], [10, 200, 5, 10])
            compare(bar.timerInterval, 20, "the slider's start changes nothing")
            mouseClick(slider, slider.width - 2, slider.height / 2)
            compare(bar.timerInterval, 200)
        }
    }
}
