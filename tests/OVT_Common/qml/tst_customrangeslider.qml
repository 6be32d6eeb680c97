import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The age filter of a panel: a button before the slider, the slider, a button after it; `passed`
    // records the keys the slider leaves to its holder and `changes` the values at each report.
    Component {
        id: rowComponent
        Item {
            property alias before: beforeButton
            property alias slider: slider
            property alias after: afterButton
            property var passed: []
            property var changes: []
            anchors.fill: parent

            Keys.onPressed: (event) => passed.push(event.key)

            ButtonSet02 {
                id: beforeButton
                x: 20
                y: 100
            }
            CustomRangeSlider {
                id: slider
                x: 100
                y: 110
                onValuesChanged: changes.push([lower, upper])
            }
            ButtonSet02 {
                id: afterButton
                x: 600
                y: 100
            }
        }
    }

    OVTTestCase {
        name: "CustomRangeSlider"

        function setUp(props) {
            testClock.take()
            const view = createTemporaryObject(rowComponent, window)
            for (const name in props || {})
                view.slider[name] = props[name]
            return view
        }

        function part(view, name) {
            return findChild(view.slider, name)
        }

        function navigate(view) {
            enableKeyboardNavigation = true
            focusManager.groups = [view.before, view.slider, view.after]
            keyboardActive = true
            focusManager.focusGroupItem(view.slider)
            verify(view.slider.activeFocus)
        }

        function pressTimes(key, count) {
            for (let i = 0; i < count; ++i)
                keyClick(key)
        }

        function test_defaults() {
            const view = setUp()
            const slider = view.slider
            compare([slider.width, slider.height], [200, 30])
            compare([slider.lower, slider.upper, slider.range, slider.maximumRange], [0, 100, 100, 100])
            compare(slider.slideOn, false)
            compare([part(view, "lowerLabel").text, part(view, "upperLabel").text], ["-", "-"])
            compare([part(view, "lowerHandle").x, part(view, "upperHandle").x], [0, 170])
            const track = part(view, "track")
            compare([track.x, track.width, track.height, track.y], [15, 170, 16, 7])
            const bar = part(view, "rangeBar")
            compare([bar.x, bar.width, bar.height, bar.y], [15, 170, 14, 8])
            compareColor(part(view, "lowerHandle").color, "#c2c2c2")
            compareColor(bar.color, "#c2c2c2")
        }

        // The lower handle runs over D = W - (2h + g) pixels before it meets the upper one; one pixel
        // stands for the span over D.
        function test_pixelSpan_data() {
            return [
                { tag: "defaults", props: {}, span: 132 },
                { tag: "patients panel", props: { width: 160 }, span: 92 },
                { tag: "other sizes", props: { width: 300, handleSize: 20, minimumRangeHandleSize: 10 }, span: 250 },
                { tag: "with a minimum range", props: { minimumRange: 10 }, span: 132 }
            ]
        }

        function test_pixelSpan(row) {
            const view = setUp(row.props)
            const slider = view.slider
            compare(slider.width - (2 * slider.handleSize + slider.minimumRangeHandleSize), row.span)
            navigate(view)
            keyClick(Qt.Key_Space)
            verify(part(view, "lowerHandle").activeFocus)
            pressTimes(Qt.Key_Right, row.span)
            compare(part(view, "lowerHandle").x, row.span)
            compare(slider.lower, slider.to - slider.minimumRange)
            compare(slider.upper - slider.lower, slider.minimumRange)
            keyClick(Qt.Key_Right)
            compare(part(view, "lowerHandle").x, row.span, "the handles keep their gap")
            compare(view.passed, [Qt.Key_Right])
        }

        function reachable(view) {
            const values = {}
            values[view.slider.lower] = true
            for (let i = 0; i < 200; ++i) {
                keyClick(Qt.Key_Right)
                values[view.slider.lower] = true
            }
            return values
        }

        function test_reachableValues_data() {
            return [
                { tag: "defaults", width: 200, missing: [] },
                { tag: "patients panel", width: 160, missing: [6, 19, 31, 44, 56, 69, 81, 94] }
            ]
        }

        function test_reachableValues(row) {
            const view = setUp({ width: row.width })
            navigate(view)
            keyClick(Qt.Key_Space)
            const values = reachable(view)
            const missing = []
            for (let v = 0; v <= 100; ++v) {
                if (!values[v])
                    missing.push(v)
            }
            compare(missing, row.missing)
        }

        function test_rounding_data() {
            return [
                { tag: "rounded", round: true, steps: 25, lower: 19, label: "19" },
                { tag: "unrounded", round: false, steps: 25, lower: 25 * 100 / 132, label: String(25 * 100 / 132) }
            ]
        }

        function test_rounding(row) {
            const view = setUp({ roundValues: row.round })
            navigate(view)
            keyClick(Qt.Key_Space)
            pressTimes(Qt.Key_Right, row.steps)
            compare(view.slider.lower, row.lower)
            compare(part(view, "lowerLabel").text, row.label)
        }

        // One report, a second after the last key move; further moves within it postpone it.
        function test_keyMovesReportOnceAfterASecond() {
            const view = setUp()
            navigate(view)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Right)
            testClock.advance(500)
            keyClick(Qt.Key_Right)
            testClock.advance(900)
            compare(view.changes, [])
            keyClick(Qt.Key_Right)
            testClock.advance(990)
            compare(view.changes, [])
            testClock.advance(30)
            compare(view.changes, [[2, 100]])
            compare([view.slider.oldLower, view.slider.oldUpper], [0, 100])
            testClock.advance(3000)
            compare(view.changes, [[2, 100]])
        }

        function test_keyRunBackToTheStart() {
            const view = setUp()
            navigate(view)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Tab)
            verify(part(view, "upperHandle").activeFocus)
            pressTimes(Qt.Key_Left, 3)
            pressTimes(Qt.Key_Right, 3)
            testClock.advance(1100)
            compare(view.changes, [])
            compare(part(view, "upperHandle").x, 170)
        }

        // A step past a limit moves nothing, leaves the timer and the remembered values alone and
        // passes the key on.
        function test_keyPastTheLimit() {
            const view = setUp()
            navigate(view)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Left)
            compare(part(view, "lowerHandle").x, 0)
            compare(part(view, "checkTimer").running, false)
            compare(view.passed, [Qt.Key_Left])
        }

        function test_dragReportsAtTheRelease() {
            const view = setUp()
            const handle = part(view, "lowerHandle")
            mouseDrag(handle, 15, 15, 60, 0)
            verify(handle.x > 30, "moved: " + handle.x)
            compare(view.changes.length, 1)
            compare(view.changes[0], [view.slider.lower, 100])
            verify(view.slider.lower > 0)
            compareColor(handle.color, "#FFEEEEEE")
            compareColor(part(view, "rangeBar").color, "lightblue")
            compare(part(view, "lowerLabel").text, String(view.slider.lower))
        }

        function test_dragBackReportsNothing() {
            const view = setUp()
            const handle = part(view, "upperHandle")
            mousePress(handle, 15, 15)
            mouseMove(handle, -30, 15)
            mouseMove(handle, -60, 15)
            verify(handle.x < 170)
            mouseMove(view.slider, 200, 15)
            mouseMove(view.slider, 300, 15)
            compare(handle.x, 170)
            mouseRelease(view.slider, 300, 15)
            compare(view.changes, [])
        }

        function test_gapMovesBoth() {
            const view = setUp()
            navigate(view)
            keyClick(Qt.Key_Space)
            pressTimes(Qt.Key_Right, 20)
            keyClick(Qt.Key_Tab)
            pressTimes(Qt.Key_Left, 30)
            testClock.advance(1100)
            view.changes = []
            const lower = part(view, "lowerHandle")
            const upper = part(view, "upperHandle")
            compare([lower.x, upper.x], [20, 140])
            const gap = part(view, "gap")
            compare([gap.x, gap.width], [50, 90])
            mouseDrag(part(view, "gapArea"), 45, 15, 25, 0)
            const moved = lower.x - 20
            verify(moved > 0, "moved " + moved)
            compare(upper.x - lower.x, 120)
            mouseDrag(part(view, "gapArea"), 45, 15, 200, 0)
            compare([lower.x, upper.x], [50, 170], "stopped at the right end")
            compare(view.changes.length, 2)
        }

        function test_doubleClickResets() {
            const view = setUp()
            navigate(view)
            keyClick(Qt.Key_Space)
            pressTimes(Qt.Key_Right, 40)
            testClock.advance(1100)
            compare(view.changes.length, 1)
            view.changes = []
            mouseDoubleClickSequence(part(view, "lowerHandle"), 15, 15)
            compare([view.slider.lower, view.slider.upper], [0, 100])
            compare(view.changes, [[0, 100], [0, 100]], "at the reset and again at the release")
            view.changes = []
            mouseDoubleClickSequence(part(view, "lowerHandle"), 15, 15)
            compare(view.changes, [])
        }

        function test_resetByTheHolder() {
            const view = setUp()
            navigate(view)
            keyClick(Qt.Key_Space)
            pressTimes(Qt.Key_Right, 40)
            testClock.advance(1100)
            view.changes = []
            view.slider.resetSlider()
            compare(view.changes, [], "remembered at the ends")
            compare(part(view, "lowerHandle").x, 0)
        }

        // A press within the second replaces the remembered values; the timeout compares with them.
        function test_pressWithinTheSecond() {
            const view = setUp()
            navigate(view)
            keyClick(Qt.Key_Space)
            pressTimes(Qt.Key_Right, 10)
            const lower = view.slider.lower
            mousePress(part(view, "upperHandle"), 15, 15)
            mouseRelease(part(view, "upperHandle"), 15, 15)
            compare(view.changes, [])
            testClock.advance(1100)
            compare(view.changes, [])
            compare(view.slider.oldLower, lower)
        }

        function test_keyPath() {
            const view = setUp()
            navigate(view)
            const lower = part(view, "lowerHandle")
            const upper = part(view, "upperHandle")
            keyClick(Qt.Key_Return)
            verify(lower.activeFocus)
            compare(lower.border.width, 3)
            verify(!view.slider.activeFocus, "not a focus scope")
            keyClick(Qt.Key_Tab)
            verify(upper.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(lower.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(view.slider.activeFocus)
            keyClick(Qt.Key_Enter)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            verify(lower.activeFocus, "Space on the upper handle reaches the slider")
            keyClick(Qt.Key_Escape)
            verify(view.slider.activeFocus)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(view.after.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(view.slider.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(view.before.activeFocus)
        }

        function test_activationNeedsNavigation() {
            const view = setUp()
            view.slider.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(view.slider.activeFocus)
            compare(view.passed, [Qt.Key_Space])
        }

        // Arrows work without navigation; keyboard mode is set first, and the window moves the focus.
        function test_arrowWhileNotInKeyboardMode() {
            const view = setUp()
            enableKeyboardNavigation = true
            focusManager.groups = [view.before, view.slider, view.after]
            part(view, "lowerHandle").forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(keyboardActive, true)
            verify(view.before.activeFocus)
            compare(part(view, "lowerHandle").x, 1)
        }

        function test_pressLeavesKeyboardMode() {
            const view = setUp()
            navigate(view)
            mousePress(part(view, "gapArea"), 20, 15)
            compare(keyboardActive, false)
            mouseRelease(part(view, "gapArea"), 20, 15)
        }

        function test_minimumRange() {
            const view = setUp({ minimumRange: 10 })
            navigate(view)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Tab)
            pressTimes(Qt.Key_Left, 200)
            compare(view.slider.upper - view.slider.lower, 10)
            compare(view.slider.upper, 10)
        }
    }
}
