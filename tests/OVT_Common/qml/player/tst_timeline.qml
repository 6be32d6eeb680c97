import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // What the timeline reads from its creator's scope: the player's analysed stretches.
    property var validIntervals

    // The player the timeline shows and drives, with the calls it gets.
    Component {
        id: playerComponent
        QtObject {
            property real durationSeconds: 100
            property real realPosition: 0
            property real startAt: 0
            property real actualDuration: 100
            property bool isPlaying: false
            property real videoFps: 25
            property var calls: []
            function seekToPlayer(seconds) { calls = calls.concat([["seek", seconds]]) }
            function stepForwardPlayer() { calls = calls.concat([["forward"]]) }
            function stepBackwardPlayer() { calls = calls.concat([["backward"]]) }
        }
    }

    // The timeline inside an item that takes the keys it passes on, as the player does.
    Component {
        id: frameComponent
        Item {
            x: 100
            y: 200
            width: 400
            height: 14
            property alias timeline: timeline
            property var keys: []
            Keys.onPressed: (event) => { keys = keys.concat([event.key]); event.accepted = true }
            TimeLine {
                id: timeline
                anchors.fill: parent
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "TimeLine"

        property Item frame: null
        property var timeline: null
        property var player: null

        function init() {
            prepare()
            validIntervals = undefined
            player = createTemporaryObject(playerComponent, window)
            frame = createTemporaryObject(frameComponent, window)
            timeline = frame.timeline
            timeline.targetPlayer = player
        }

        function part(name) {
            return findChild(timeline, name)
        }

        function near(actual, expected, message) {
            verify(Math.abs(actual - expected) < 1e-9, (message || "") + " got " + actual + ", expected " + expected)
        }

        function test_elapsedBar_data() {
            return [
                { tag: "no length", duration: 0, actual: 0, start: 0, position: 5, value: 0 },
                { tag: "halfway", duration: 100, actual: 100, start: 0, position: 50, value: 0.5 },
                { tag: "clip from 2 for 3", duration: 10, actual: 3, start: 2, position: 3.5, value: 0.5 },
                { tag: "before the clip", duration: 10, actual: 3, start: 2, position: 1, value: 0 },
                { tag: "past the clip", duration: 10, actual: 3, start: 2, position: 9, value: 1 }
            ]
        }

        function test_elapsedBar(row) {
            player.durationSeconds = row.duration
            player.actualDuration = row.actual
            player.startAt = row.start
            player.realPosition = row.position
            near(timeline.value, row.value)
            const split = row.value * (timeline.width - 1) + 1
            near(part("elapsedBar").width, split, "elapsed")
            near(part("remainingBar").x, split, "remaining from")
            near(part("remainingBar").x + part("remainingBar").width, timeline.width, "remaining to")
            compare(part("elapsedBar").height, 3)
            compareColor(part("elapsedBar").color, ovtGS.menuItemColorOn)
            compareColor(part("remainingBar").color, "#11FFFFFF")
            compare(part("rightEdge").x, timeline.width - 1)
            compareColor(part("leftEdge").color, ovtGS.menuItemColorOff)
        }

        // The bubble slides from 0 to W - 40 and tells the time of the clip under the pointer.
        function test_hoverBubble_data() {
            return [
                { tag: "left end", x: 0, time: "00:00.000", short: "00:00" },
                { tag: "a quarter", x: 100, time: "00:25.000", short: "00:25" },
                { tag: "a third", x: 133, time: "00:33.250", short: "00:33" },
                { tag: "last pixel", x: 399, time: "01:39.750", short: "01:39" }
            ]
        }

        function test_hoverBubble(row) {
            testClock.take()
            const bubble = part("hoverBubble")
            const line = part("hoverLine")
            compare(bubble.opacity, 0)
            verify(!line.visible)
            mouseMove(timeline, row.x, 7)
            verify(timeline.hovered)
            testClock.advance(100)
            compare(bubble.opacity, 1)
            verify(line.visible)
            near(bubble.x, row.x * (1 - 40 / 400), "bubble")
            near(line.x, row.x * (1 - 1 / 400), "line")
            compare(bubble.y, -22)
            compare([bubble.width, bubble.height], [40, 16])
            compareColor(bubble.color, "#57A6DD")
            near(timeline.positionOnTimeline, row.x / 400)
            compare(part("hoverText").text, row.time)
            timeline.showMilliseconds = false
            compare(part("hoverText").text, row.short)
            mouseMove(window, 10, 10)
            verify(!timeline.hovered)
            testClock.advance(100)
            compare(bubble.opacity, 0)
            near(timeline.positionOnTimeline, row.x / 400, "kept after leaving")
        }

        function test_hoverTimeWithoutLengthIsZero() {
            player.durationSeconds = 0
            mouseMove(timeline, 200, 7)
            compare(part("hoverText").text, "00:00.000")
        }

        // Seeks only on release, with the release point not clamped to the timeline.
        function test_releaseSeeks_data() {
            return [
                { tag: "inside", x: 100, seconds: 2 + 100 / 400 * 3 },
                { tag: "left of it", x: -40, seconds: 2 - 40 / 400 * 3 },
                { tag: "right of it", x: 460, seconds: 2 + 460 / 400 * 3 }
            ]
        }

        function test_releaseSeeks(row) {
            player.startAt = 2
            player.actualDuration = 3
            const hovers = createTemporaryObject(spyComponent, window, { target: timeline, signalName: "hoverAt" })
            mousePress(timeline, 200, 7)
            mouseMove(timeline, (200 + row.x) / 2, 7)
            mouseMove(timeline, row.x, 7)
            compare(player.calls, [], "nothing seeks on press or during a drag")
            // A press held outside keeps the bubble at the clamped end, without the line.
            if (row.x > 400) {
                near(timeline.positionOnTimeline, 1)
                near(part("hoverBubble").x, 400 - 40)
                verify(!part("hoverLine").visible)
            }
            near(hovers.signalArguments[hovers.count - 1][0], row.x / 400, "the hover fraction, not clamped")
            mouseRelease(timeline, row.x, 7)
            compare(player.calls.length, 1)
            compare(player.calls[0][0], "seek")
            near(player.calls[0][1], row.seconds)
        }

        function test_releaseOnANarrowedTimelineDoesNotSeek() {
            mousePress(timeline, 200, 7)
            frame.width = 0
            mouseRelease(timeline, 0, 7)
            compare(player.calls, [])
        }

        function test_mouseLeavesKeyboardMode() {
            enableKeyboardNavigation = true
            focusManager.groups = [timeline]
            keyboardActive = true
            verify(timeline.activeFocus)
            compare(timeline.border.width, 2)
            compareColor(timeline.border.color, "#327fdf")
            mousePress(timeline, 100, 7)
            mouseMove(timeline, 150, 7)
            verify(!keyboardActive)
            mouseRelease(timeline, 150, 7)
            compare(timeline.border.width, 1)
        }

        function test_enterAndLeave() {
            const entered = createTemporaryObject(spyComponent, window, { target: timeline, signalName: "enter" })
            const left = createTemporaryObject(spyComponent, window, { target: timeline, signalName: "leave" })
            mouseMove(timeline, 50, 10)
            compare(entered.count, 1)
            compare(entered.signalArguments[0][1], Qt.point(0, 1), "lower half")
            mouseMove(timeline, 60, 3)
            mouseMove(window, 60, 150)
            compare(left.count, 1)
            compare(left.signalArguments[0][1], Qt.point(0, -1), "upper half")
        }

        function test_intervals() {
            compare(part("intervalBar0"), null, "none while unset")
            player.durationSeconds = 10
            player.actualDuration = 10
            player.realPosition = 6.04
            validIntervals = [{ start: 1, end: 2 }, { start: 5, end: 6 }, { start: 8, end: 20 }]
            const bar = (i) => part("intervalBar" + i)
            near(bar(0).x, 0.1 * 399)
            near(bar(0).width, 0.1 * 399 + 1)
            compare(bar(0).height, 3)
            compare(bar(0).y, 14 - 2 - 3)
            compareColor(bar(0).color, "#a0a0a0")
            near(bar(1).x + bar(1).width, 0.6 * 399 + 1, "paused: to its end")
            near(bar(2).x + bar(2).width, 399 + 1, "clamped to the end")
            // One frame behind the playing position: drawn to the position.
            player.isPlaying = true
            near(bar(1).x + bar(1).width, 0.604 * 399 + 1, "playing: to the position")
            player.durationSeconds = 0
            compare([bar(0).x, bar(0).width], [0, 1])
        }

        function test_markers() {
            player.durationSeconds = 10
            timeline.markers = [2, 3]
            const first = part("marker0")
            const second = part("marker1")
            near(first.x, 2 * 400 / 10)
            near(second.x, 5 * 400 / 10)
            compare([first.width, first.height], [1, 14])
            compare(timeline.markerTime(1), 5)
            player.durationSeconds = 0
            compare(second.x, 0)
        }

        function test_keys_data() {
            return [
                { tag: "navigation: Right steps forward", navigation: true, key: Qt.Key_Right, calls: [["forward"]], passed: [] },
                { tag: "navigation: Left steps back", navigation: true, key: Qt.Key_Left, calls: [["backward"]], passed: [] },
                { tag: "navigation: Space is taken", navigation: true, key: Qt.Key_Space, calls: [], passed: [] },
                { tag: "no navigation: Right goes on", navigation: false, key: Qt.Key_Right, calls: [], passed: [Qt.Key_Right] },
                { tag: "no navigation: Space goes on", navigation: false, key: Qt.Key_Space, calls: [], passed: [Qt.Key_Space] },
                { tag: "no navigation: Tab is taken", navigation: false, key: Qt.Key_Tab, calls: [], passed: [] }
            ]
        }

        function test_keys(row) {
            timeline.forceActiveFocus()
            enableKeyboardNavigation = row.navigation
            keyClick(row.key)
            compare(player.calls, row.calls)
            compare(frame.keys, row.passed)
        }

        function test_tabMovesBetweenGroups() {
            const other = createTemporaryObject(frameComponent, window, { y: 400 })
            enableKeyboardNavigation = true
            focusManager.groups = [timeline, other.timeline]
            keyboardActive = true
            verify(timeline.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(other.timeline.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(timeline.activeFocus)
            compare(frame.keys, [])
        }

        function test_disabled() {
            timeline.enabled = false
            verify(!focusManager.isValidSelectable(timeline))
            compare(timeline.color.a, 0.25 + 0.75 * 8 / 255)
            testClock.take()
            mouseMove(timeline, 100, 7)
            testClock.advance(100)
            verify(!timeline.hovered)
            compare(part("hoverBubble").opacity, 0)
            mouseClick(timeline, 100, 7)
            compare(player.calls, [])
            // Keys still act while it has the focus.
            timeline.forceActiveFocus()
            enableKeyboardNavigation = true
            keyClick(Qt.Key_Right)
            compare(player.calls, [["forward"]])
        }
    }
}
