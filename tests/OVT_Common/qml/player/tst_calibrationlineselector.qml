import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The line and its selector share the 600 x 450 work area at (100, 50); pointer positions are in
    // its coordinates. A logical length of 5 with limits 4 to 150 allows lines of 20 to 750.
    Component {
        id: frameComponent
        Item {
            id: workArea
            x: 100
            y: 50
            width: 600
            height: 450
            property alias line: line
            property alias selector: selector
            CalibrationLine {
                id: line
                scaleFactor: 1
                logicalLength: 5
                minValue: 4
                maxValue: 150
            }
            CalibrationLineSelector {
                id: selector
                targetLine: line
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: otherComponent
        Rectangle {
            x: 900
            y: 600
            width: 20
            height: 20
        }
    }

    OVTTestCase {
        name: "CalibrationLineSelector"

        property Item frame: null
        property var line: null
        property var selector: null
        property SignalSpy modified: null

        function init() {
            prepare()
            frame = createTemporaryObject(frameComponent, window)
            line = frame.line
            selector = frame.selector
            modified = createTemporaryObject(spyComponent, window, { target: line, signalName: "modified" })
        }

        function points() {
            return [line.x1, line.y1, line.x2, line.y2]
        }

        function comparePoints(expected, message) {
            const p = points()
            for (let i = 0; i < 4; ++i)
                verify(Math.abs(p[i] - expected[i]) < 1e-9, (message || "") + " got " + p + ", expected " + expected)
        }

        function draw(bx, by, ex, ey, modifiers) {
            const m = modifiers || Qt.NoModifier
            mousePress(frame, bx, by)
            mouseMove(frame, (bx + ex) / 2, (by + ey) / 2, -1, Qt.LeftButton, m)
            mouseMove(frame, ex, ey, -1, Qt.LeftButton, m)
            mouseRelease(frame, ex, ey, Qt.LeftButton, m)
        }

        // The host's start of a keyboard drawing: navigation on, the keyboard in use, the selector
        // enabled.
        function startWithKeys() {
            testClock.take()
            const other = createTemporaryObject(otherComponent, window)
            selector.enabled = false
            enableKeyboardNavigation = true
            focusManager.groups = [other]
            keyboardActive = true
            selector.enabled = true
            verify(selector.activeFocus)
            compare(selector.drawState, selector.state_CURSOR_MOVE)
            return other
        }

        function cursor() {
            return findChild(selector, "keyboardCursor")
        }

        // The clock in steps of the cursor's 10 ms: a timer fires at most once per step.
        function run(ms) {
            for (let t = 0; t < ms; t += 10)
                testClock.advance(10)
        }

        function hold(keys, ms) {
            for (let i = 0; i < keys.length; ++i)
                keyPress(keys[i])
            run(ms)
            for (let i = 0; i < keys.length; ++i)
                keyRelease(keys[i])
        }

        function test_defaults() {
            verify(selector.enabled)
            verify(selector.visible)
            compare([selector.width, selector.height], [600, 450])
            compare(selector.acceptedButtons, Qt.LeftButton)
            compare(selector.diagonalModifier, Qt.ShiftModifier)
            compare([selector.state_IDLE, selector.state_CURSOR_MOVE, selector.state_DRAWING], [0, 1, 2])
            compare(selector.drawState, selector.state_IDLE)
            compare(selector.cursorShape, Qt.CrossCursor)
            verify(!cursor().visible)
            compare([cursor().width, cursor().height], [16, 16])
        }

        function test_getMousePos_data() {
            return [
                { tag: "wider: horizontal", at: [180, 130], diagonal: false, point: [180, 100] },
                { tag: "taller: vertical", at: [130, 180], diagonal: false, point: [100, 180] },
                { tag: "a tie: vertical", at: [160, 40], diagonal: false, point: [100, 40] },
                { tag: "diagonal allowed", at: [180, 130], diagonal: true, point: [180, 130] },
                { tag: "beyond the right edge", at: [700, 120], diagonal: false, point: [600, 100] },
                { tag: "beyond the top edge", at: [110, -40], diagonal: false, point: [100, 0] },
                { tag: "beyond a corner, diagonal", at: [-30, 500], diagonal: true, point: [0, 450] }
            ]
        }

        function test_getMousePos(row) {
            selector.beginPos = Qt.point(100, 100)
            compare(selector.getMousePos(row.at[0], row.at[1], row.diagonal), Qt.point(row.point[0], row.point[1]))
            compare(selector.clamp(7, 0, 5), 5)
            compare(selector.clamp(-1, 0, 5), 0)
        }

        function test_mouseDrawing_data() {
            return [
                { tag: "horizontal without Shift", begin: [100, 100], end: [180, 130], points: [100, 100, 180, 100] },
                { tag: "slanted with Shift", begin: [100, 100], end: [180, 130], modifiers: Qt.ShiftModifier, points: [100, 100, 180, 130] },
                { tag: "an equal extent is vertical", begin: [100, 100], end: [160, 160], points: [100, 100, 100, 160] },
                { tag: "up and left", begin: [300, 300], end: [200, 280], points: [300, 300, 200, 300] },
                { tag: "beyond the edge ends on it", begin: [500, 100], end: [700, 120], points: [500, 100, 600, 100] },
                { tag: "short is lengthened to the minimum", begin: [100, 100], end: [105, 100], points: [100, 100, 120, 100] },
                { tag: "long stops at the maximum", max: 100, begin: [0, 0], end: [600, 450], modifiers: Qt.ShiftModifier, points: [0, 0, 400, 300] }
            ]
        }

        function test_mouseDrawing(row) {
            if (row.max)
                line.maxValue = row.max
            draw(row.begin[0], row.begin[1], row.end[0], row.end[1], row.modifiers)
            comparePoints(row.points)
            verify(line.valid)
            verify(line.visible)
            verify(!selector.enabled)
            verify(!selector.visible)
            verify(!line.drawing)
            compare(selector.drawState, selector.state_IDLE)
            compare(modified.count, 1)
        }

        function test_whileDrawingTheLineFollowsWithoutHover() {
            mousePress(frame, 100, 100)
            verify(line.drawing)
            compare(line.value, 0)
            compare(selector.drawState, selector.state_DRAWING)
            verify(!findChild(line, "resizeAreaTop").hoverEnabled)
            verify(!findChild(line, "moveArea").hoverEnabled)
            mouseMove(frame, 150, 110, -1, Qt.LeftButton)
            comparePoints([100, 100, 150, 100])
            compare(line.value, 10)
            mouseMove(frame, 170, 300, -1, Qt.LeftButton)
            comparePoints([100, 100, 100, 300])
            mouseRelease(frame, 170, 300)
            verify(findChild(line, "resizeAreaTop").hoverEnabled)
            verify(findChild(line, "moveArea").hoverEnabled)
            verify(!line.drawing)
        }

        function test_theSameValueReportsNothing() {
            draw(100, 100, 200, 100)
            compare(modified.count, 1)
            selector.enabled = true
            verify(selector.visible)
            compare(selector.drawState, selector.state_CURSOR_MOVE)
            draw(300, 300, 300, 400)
            comparePoints([300, 300, 300, 400])
            compare(modified.count, 1)
        }

        // A click without movement on a line never placed: no direction to lengthen in, so the line
        // stays hidden and invalid, without NaN; the next drawing is a normal line.
        function test_aClickWithoutMovement() {
            mouseClick(frame, 250, 200)
            compare(line.value, 0)
            verify(!isNaN(line.x2) && !isNaN(line.y2))
            verify(!line.visible)
            verify(!line.valid)
            compare(modified.count, 0)
            verify(!selector.enabled)
            selector.enabled = true
            draw(250, 200, 250, 300)
            comparePoints([250, 200, 250, 300])
            compare(line.value, 20)
            compare(modified.count, 1)
        }

        function test_theKeyboardCursor() {
            startWithKeys()
            const c = cursor()
            verify(c.visible)
            compare(c.z, 1000)
            compare([c.x, c.y], [300, 225])
            compare(selector.cursorShape, Qt.ArrowCursor)
            // The cross is 16 screen pixels whatever the zoom.
            line.scaleFactor = 0.5
            compare([c.width, c.height], [8, 8])
        }

        // 0.2 % of the width and of the height every 10 ms, within the selector.
        function test_theCursorMovesWithTheArrows_data() {
            return [
                { tag: "right", keys: [Qt.Key_Right], ms: 50, at: [306, 225] },
                { tag: "right and down", keys: [Qt.Key_Right, Qt.Key_Down], ms: 50, at: [306, 229.5] },
                { tag: "left and right cancel", keys: [Qt.Key_Left, Qt.Key_Right], ms: 50, at: [300, 225] },
                { tag: "up to the edge", keys: [Qt.Key_Up], ms: 3000, at: [300, 0] }
            ]
        }

        function test_theCursorMovesWithTheArrows(row) {
            startWithKeys()
            hold(row.keys, row.ms)
            const c = cursor()
            verify(Math.abs(c.x - row.at[0]) < 1e-6 && Math.abs(c.y - row.at[1]) < 1e-6, "at " + c.x + ", " + c.y)
            testClock.advance(100)
            verify(Math.abs(c.x - row.at[0]) < 1e-6 && Math.abs(c.y - row.at[1]) < 1e-6, "still at " + c.x + ", " + c.y)
        }

        function test_spaceStartsAndEndsAKeyboardDrawing() {
            const other = startWithKeys()
            keyClick(Qt.Key_Space)
            compare(selector.drawState, selector.state_DRAWING)
            verify(line.drawing)
            compare(selector.beginPos, Qt.point(300, 225))
            hold([Qt.Key_Right], 100)
            comparePoints([300, 225, 312, 225])
            // A slanted line needs Shift after Space.
            keyPress(Qt.Key_Shift)
            hold([Qt.Key_Down], 40)
            keyRelease(Qt.Key_Shift)
            comparePoints([300, 225, 312, 228.6])
            keyClick(Qt.Key_Space)
            verify(!selector.enabled)
            verify(!line.drawing)
            compare(selector.drawState, selector.state_IDLE)
            // Shorter than the minimum: lengthened by adjust(), its slanted offsets to two decimals.
            verify(Math.abs(line.value - 4) < 0.01, "value " + line.value)
            compare(modified.count, 1)
            verify(other.activeFocus)
        }

        function test_withoutShiftTheKeysDrawOnAnAxis() {
            startWithKeys()
            keyClick(Qt.Key_Space)
            hold([Qt.Key_Right, Qt.Key_Down], 200)
            // 24 across, 18 down: the larger movement wins.
            comparePoints([300, 225, 324, 225])
        }

        function test_escapeKeepsWhatWasDrawn() {
            const other = startWithKeys()
            keyClick(Qt.Key_Space)
            hold([Qt.Key_Down], 50)
            comparePoints([300, 225, 300, 229.5])
            keyClick(Qt.Key_Escape)
            verify(!selector.enabled)
            verify(!line.drawing)
            compare(selector.drawState, selector.state_IDLE)
            // No adjust(): the short line stays, and nothing is reported.
            comparePoints([300, 225, 300, 229.5])
            compare(line.value, 0.9)
            compare(modified.count, 0)
            verify(other.activeFocus)
        }

        function test_escapeBeforeDrawing() {
            const other = startWithKeys()
            keyClick(Qt.Key_Escape)
            verify(!selector.enabled)
            compare(selector.drawState, selector.state_IDLE)
            compare(line.value, 0)
            verify(other.activeFocus)
        }

        function test_keysNeedTheKeyboardMode() {
            startWithKeys()
            keyboardActive = false
            selector.forceActiveFocus()
            hold([Qt.Key_Right], 50)
            compare([cursor().x, cursor().y], [300, 225])
            keyClick(Qt.Key_Space)
            compare(selector.drawState, selector.state_CURSOR_MOVE)
        }

        // A held arrow key never keeps the cursor moving once the focus has left the selector.
        function test_theCursorStopsWhenTheFocusLeaves() {
            const other = startWithKeys()
            keyPress(Qt.Key_Right)
            run(20)
            other.forceActiveFocus()
            keyRelease(Qt.Key_Right)
            testClock.advance(200)
            compare(cursor().x, 302.4)
            verify(!findChild(selector, "keyboardMoveTimer").running)
        }

        function test_aMousePressLeavesTheKeyboardMode() {
            startWithKeys()
            verify(cursor().visible)
            draw(100, 100, 100, 200)
            verify(!keyboardActive)
            comparePoints([100, 100, 100, 200])
            compare(modified.count, 1)
        }

        function test_enablingWithTheMouseInUse() {
            selector.enabled = false
            selector.enabled = true
            compare(selector.drawState, selector.state_CURSOR_MOVE)
            verify(!selector.activeFocus)
            verify(!cursor().visible)
            draw(100, 100, 300, 100)
            comparePoints([100, 100, 300, 100])
        }
    }
}
