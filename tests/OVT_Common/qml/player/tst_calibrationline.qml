import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The work area: 600 x 400 frame pixels at (100, 50), one per screen pixel. Every pointer position
    // is given in its coordinates. A logical length of 5 with limits 2 to 50 allows lines of 10 to 250.
    Component {
        id: frameComponent
        Item {
            id: workArea
            x: 100
            y: 50
            width: 600
            height: 400
            property alias line: line
            CalibrationLine {
                id: line
                scaleFactor: 1
                logicalLength: 5
                minValue: 2
                maxValue: 50
                unitString: "mm"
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
        name: "CalibrationLine"

        property Item frame: null
        property var line: null
        property SignalSpy modified: null

        function init() {
            prepare()
            frame = createTemporaryObject(frameComponent, window)
            line = frame.line
            modified = createTemporaryObject(spyComponent, window, { target: line, signalName: "modified" })
        }

        function points() {
            return [line.x1, line.y1, line.x2, line.y2]
        }

        function place(x1, y1, x2, y2) {
            line.setFromDrag(Qt.point(x1, y1), Qt.point(x2, y2))
        }

        function comparePoints(expected, message) {
            const p = points()
            for (let i = 0; i < 4; ++i)
                verify(Math.abs(p[i] - expected[i]) < 1e-9, (message || "") + " got " + p + ", expected " + expected)
        }

        // A point of the line item in the work area's coordinates.
        function centreOf(item) {
            return item.mapToItem(frame, item.width / 2, item.height / 2)
        }

        // Press at the centre of `item`, move the pointer by (dx, dy) in `steps` moves, release.
        function dragBy(item, dx, dy, steps) {
            const start = centreOf(item)
            const n = steps || 1
            mousePress(frame, start.x, start.y)
            for (let i = 1; i <= n; ++i)
                mouseMove(frame, start.x + dx * i / n, start.y + dy * i / n, -1, Qt.LeftButton)
            mouseRelease(frame, start.x + dx, start.y + dy)
        }

        // The clock in steps of the move's 20 ms: a timer fires at most once per step.
        function run(ms) {
            for (let t = 0; t < ms; t += 20)
                testClock.advance(20)
        }

        function navigateTo(item) {
            enableKeyboardNavigation = true
            focusManager.groups = [item]
            keyboardActive = true
            verify(item.activeFocus)
        }

        function test_aFreshLineIsHiddenAtZero() {
            compare(line.value, 0)
            verify(!line.visible)
            verify(!line.valid)
            compare(line.container, frame)
            compare([line.x1, line.y1, line.x2, line.y2], [0, 0, 0, 0])
            compareColor(line.activeColor, "blue")
            compareColor(line.inactiveColor, "pink")
            compare(line.orientation, Qt.Vertical)
            compare(line.linePosition, Qt.AlignRight)
            verify(line.resizable)
            // A new logical length recomputes from the empty line and reports it.
            line.logicalLength = 4
            compare(line.value, 0)
            compare(modified.count, 1)
        }

        function test_itLiesAlongTheSegment() {
            place(100, 100, 180, 160)
            compare(line.width, 100)
            verify(Math.abs(line.rotation - Math.atan(60 / 80) * 180 / Math.PI) < 1e-9)
            compare(line.height, 3)
            compare([line.x, line.y], [100, 100])
            compare(line.value, 20)
            verify(line.visible)
            verify(line.valid)
            compareColor(line.color, "blue")
            line.enabled = false
            verify(!line.visible)
            compareColor(line.color, "pink")
        }

        function test_slope_data() {
            return [
                { tag: "right", end: [200, 100], angle: 0 },
                { tag: "down", end: [100, 200], angle: 90 },
                { tag: "left", end: [0, 100], angle: 180 },
                { tag: "up", end: [100, 0], angle: 270 },
                { tag: "up left", end: [50, 50], angle: 225 },
                { tag: "up right", end: [150, 50], angle: -45 }
            ]
        }

        function test_slope(row) {
            place(100, 100, row.end[0], row.end[1])
            verify(Math.abs(line.getSlope() - row.angle) < 1e-9, "got " + line.getSlope())
            compare(line.rotation, line.getSlope())
            // The label never reads upside down: turned above 90 and up to 270 degrees.
            compare(findChild(line, "label").rotation, row.angle > 90 && row.angle <= 270 ? 180 : 0)
        }

        function test_labelText_data() {
            return [
                { tag: "four digits", logical: 3, length: 100, unit: "mm", rest: "33.33 mm", hovered: "33.33 mm  (33.33 px/mm)" },
                { tag: "trailing zeros vanish", logical: 8, length: 100, unit: "mm", rest: "12.5 mm", hovered: "12.5 mm  (12.50 px/mm)" },
                { tag: "whole", logical: 5, length: 200, unit: "cm/sec", rest: "40 cm/sec", hovered: "40 cm/sec  (40.00 px/cm/sec)" },
                { tag: "no unit", logical: 8, length: 100, unit: "", rest: "12.5", hovered: "12.5  (12.50 px/)" },
                { tag: "logical value", logical: 30, length: 375, unit: "mm", logicalShown: true, rest: "30 mm", hovered: "30 mm  (12.50 px/mm)" }
            ]
        }

        function test_labelText(row) {
            line.logicalLength = row.logical
            line.unitString = row.unit
            line.showLogicalValue = !!row.logicalShown
            line.maxValue = 1000
            place(100, 200, 100 + row.length, 200)
            const label = findChild(line, "label")
            compare(label.text, row.rest)
            const middle = line.mapToItem(frame, line.width / 2, line.height / 2)
            mouseMove(frame, middle.x, middle.y)
            compare(label.text, row.hovered)
            mouseMove(frame, 5, 390)
            compare(label.text, row.rest)
            line.drawing = true
            compare(label.text, row.hovered)
        }

        function test_setFromDrag_data() {
            return [
                { tag: "within", begin: [100, 100], end: [100, 200], points: [100, 100, 100, 200], value: 20 },
                { tag: "short is kept", begin: [100, 100], end: [105, 100], points: [100, 100, 105, 100], value: 1 },
                { tag: "long to the right", begin: [100, 100], end: [500, 100], points: [100, 100, 350, 100], value: 50 },
                { tag: "long to the left", begin: [400, 100], end: [50, 100], points: [400, 100, 150, 100], value: 50 },
                { tag: "long upwards", begin: [100, 380], end: [100, 20], points: [100, 380, 100, 130], value: 50 },
                { tag: "long downwards", begin: [100, 20], end: [100, 390], points: [100, 20, 100, 270], value: 50 },
                { tag: "long diagonal", begin: [0, 0], end: [300, 400], points: [0, 0, 150, 200], value: 50 },
                { tag: "long diagonal up left", begin: [500, 390], end: [200, -10], points: [500, 390, 350, 190], value: 50 }
            ]
        }

        function test_setFromDrag(row) {
            line.setFromDrag(Qt.point(row.begin[0], row.begin[1]), Qt.point(row.end[0], row.end[1]))
            comparePoints(row.points)
            compare(line.value, row.value)
            compare(modified.count, 0)
        }

        function test_aZeroLengthDragHidesTheLine() {
            place(100, 100, 100, 200)
            line.setFromDrag(Qt.point(300, 300), Qt.point(300, 300))
            compare(line.value, 0)
            comparePoints([100, 100, 100, 200])
            verify(!line.visible)
        }

        function test_setValue_data() {
            return [
                { tag: "vertical right", orientation: Qt.Vertical, position: Qt.AlignRight, points: [570, 150, 570, 250] },
                { tag: "vertical bottom right", orientation: Qt.Vertical, position: Qt.AlignBottom | Qt.AlignRight, points: [570, 270, 570, 370] },
                { tag: "vertical top right", orientation: Qt.Vertical, position: Qt.AlignTop | Qt.AlignRight, points: [570, 30, 570, 130] },
                { tag: "vertical left points up", orientation: Qt.Vertical, position: Qt.AlignLeft, points: [30, 250, 30, 150] },
                { tag: "vertical top left points up", orientation: Qt.Vertical, position: Qt.AlignTop | Qt.AlignLeft, points: [30, 130, 30, 30] },
                { tag: "vertical centre", orientation: Qt.Vertical, position: 0, points: [300, 150, 300, 250] },
                { tag: "horizontal bottom points left", orientation: Qt.Horizontal, position: Qt.AlignBottom, points: [350, 370, 250, 370] },
                { tag: "horizontal bottom right points left", orientation: Qt.Horizontal, position: Qt.AlignBottom | Qt.AlignRight, points: [570, 370, 470, 370] },
                { tag: "horizontal top left", orientation: Qt.Horizontal, position: Qt.AlignTop | Qt.AlignLeft, points: [30, 30, 130, 30] },
                { tag: "horizontal right", orientation: Qt.Horizontal, position: Qt.AlignRight | Qt.AlignVCenter, points: [470, 200, 570, 200] }
            ]
        }

        function test_setValue(row) {
            line.orientation = row.orientation
            line.linePosition = row.position
            line.setValue(20)
            comparePoints(row.points)
            compare(line.value, 20)
            verify(line.valid)
            compare(modified.count, 0)
        }

        function test_setValueOutsideTheLimitsOnlyStoresIt_data() {
            return [ { tag: "above", value: 60 }, { tag: "below", value: 1.5 } ]
        }

        function test_setValueOutsideTheLimitsOnlyStoresIt(row) {
            place(100, 100, 100, 200)
            line.setValue(row.value)
            compare(line.value, row.value)
            comparePoints([100, 100, 100, 200])
            verify(!line.valid)
            verify(line.visible)
        }

        function test_setValueIgnoresWhatCannotBe() {
            place(100, 100, 100, 200)
            line.setValue(0)
            line.setValue(-3)
            comparePoints([100, 100, 100, 200])
            compare(line.value, 20)
            line.orientation = 3
            line.setValue(30)
            comparePoints([100, 100, 100, 200])
            compare(line.value, 20)
        }

        function test_setFromPoints_data() {
            return [
                { tag: "both inside", begin: [10, 10], end: [10, 110], points: [10, 10, 10, 110], value: 20 },
                { tag: "one inside", begin: [10, 10], end: [10, -90], points: [10, 10, 10, -90], value: 20 },
                { tag: "both outside: the default place", begin: [-10, -10], end: [-10, -160], points: [570, 125, 570, 275], value: 30 },
                { tag: "both outside beyond the limits", begin: [-10, -10], end: [-10, -610], points: [0, 0, 0, 0], value: 120 }
            ]
        }

        function test_setFromPoints(row) {
            line.setFromPoints(Qt.point(row.begin[0], row.begin[1]), Qt.point(row.end[0], row.end[1]))
            comparePoints(row.points)
            compare(line.value, row.value)
            compare(modified.count, 0)
        }

        function test_adjustLengthensToTheMinimum_data() {
            return [
                { tag: "right", points: [100, 100, 104, 100], adjusted: [100, 100, 110, 100] },
                { tag: "up", points: [100, 100, 100, 97], adjusted: [100, 100, 100, 90] },
                { tag: "diagonal", points: [100, 100, 103, 104], adjusted: [100, 100, 106, 108] },
                { tag: "up left", points: [100, 100, 97, 96], adjusted: [100, 100, 94, 92] },
                { tag: "long enough stays", points: [100, 100, 150, 100], adjusted: [100, 100, 150, 100] }
            ]
        }

        function test_adjustLengthensToTheMinimum(row) {
            place(row.points[0], row.points[1], row.points[2], row.points[3])
            line.adjust()
            comparePoints(row.adjusted)
            verify(line.valid)
            compare(modified.count, 0)
        }

        // Coinciding points give no direction: the line stays hidden and invalid, and no NaN reaches
        // its points or value; a later placing restores a normal line.
        function test_adjustOnCoincidingPoints_data() {
            return [
                { tag: "then setFromDrag", restore: (l) => l.setFromDrag(Qt.point(50, 50), Qt.point(50, 150)), value: 20 },
                { tag: "then setFromPoints", restore: (l) => l.setFromPoints(Qt.point(50, 50), Qt.point(150, 50)), value: 20 },
                { tag: "then setValue", restore: (l) => l.setValue(30), value: 30 }
            ]
        }

        function test_adjustOnCoincidingPoints(row) {
            place(200, 200, 200, 200)
            line.adjust()
            verify(!isNaN(line.value) && !isNaN(line.x2) && !isNaN(line.y2), "no NaN: " + points() + " " + line.value)
            compare(line.value, 0)
            verify(!line.visible)
            verify(!line.valid)
            // A host that wrote a value on such a line gets the same.
            line.value = 12
            line.adjust()
            compare(line.value, 0)
            verify(!isNaN(line.x2) && !isNaN(line.y2))
            row.restore(line)
            compare(line.value, row.value)
            verify(line.visible)
            verify(line.valid)
            verify(!isNaN(line.width))
        }

        // A logical length that is not positive gives no calibration rather than an infinite one.
        function test_aLogicalLengthOfZeroGivesNoCalibration() {
            place(100, 100, 100, 200)
            line.logicalLength = 0
            compare(line.value, 0)
            line.setFromDrag(Qt.point(10, 10), Qt.point(10, 60))
            verify(!isNaN(line.x2) && !isNaN(line.y2))
            compare(line.value, 0)
            line.logicalLength = 5
            compare(line.value, 0)
            line.setFromDrag(Qt.point(10, 10), Qt.point(10, 60))
            compare(line.value, 10)
        }

        function test_resetAndExplicitValue() {
            place(100, 100, 100, 200)
            line.reset()
            compare(line.value, 0)
            comparePoints([100, 100, 100, 200])
            line.setExplicitValue()
            compare(line.value, 20)
            compare(modified.count, 0)
        }

        function test_helpers() {
            place(100, 100, 130, 140)
            compare(line.getBegin(), Qt.point(100, 100))
            compare(line.getEnd(), Qt.point(130, 140))
            compare(line.getDir(), Qt.point(30, 40))
            compare(line.distance(0, 0, 3, 4), 5)
            compare(line.getWidth(), 50)
            compare(line.dot(Qt.point(1, 2), Qt.point(3, 4)), 11)
            compare(line.length(Qt.point(3, 4)), 5)
            compare(line.normalize(Qt.point(3, 4)), Qt.point(0.6, 0.8))
            compare(line.abs(-2), 2)
            verify(line.validValue(2) && line.validValue(50) && !line.validValue(50.01))
            verify(line.isContained(Qt.point(600, 400)) && !line.isContained(Qt.point(600.5, 0)))
            compare(line.round4(12.3456), 12.35)
            compare(line.round4(123456), 123500)
            compare(line.round2(1.005), 1)
        }

        // The end slides along the line by the pointer's movement projected on it, strictly within the
        // limits; the release reports the change.
        function test_resizeAlongTheLine_data() {
            return [
                { tag: "end longer", handle: "resizerBottom", move: [30, 40], points: [100, 100, 330, 100], value: 46 },
                { tag: "end shorter", handle: "resizerBottom", move: [-100, 0], points: [100, 100, 200, 100], value: 20 },
                { tag: "end beyond the maximum stays at the last step", handle: "resizerBottom", move: [60, 0], steps: 6, points: [100, 100, 340, 100], value: 48 },
                { tag: "end below the minimum stays at the last step", handle: "resizerBottom", move: [-200, 0], steps: 10, points: [100, 100, 120, 100], value: 4 },
                { tag: "begin longer stops short of the maximum", handle: "resizerTop", move: [-50, 10], steps: 5, points: [60, 100, 300, 100], value: 48 },
                { tag: "begin shorter", handle: "resizerTop", move: [60, -30], points: [160, 100, 300, 100], value: 28 }
            ]
        }

        function test_resizeAlongTheLine(row) {
            place(100, 100, 300, 100)
            const handle = findChild(line, row.handle)
            dragBy(handle, row.move[0], row.move[1], row.steps)
            comparePoints(row.points, row.tag)
            compare(line.value, row.value)
            compare(modified.count, 1)
            verify(!line.inEditing)
        }

        function test_resizeKeepsTheDirectionOfASlantedLine() {
            place(100, 100, 160, 180)
            const handle = findChild(line, "resizerBottom")
            dragBy(handle, 30, 40)
            comparePoints([100, 100, 190, 220])
            compare(line.value, 30)
        }

        function test_aResizeStaysInTheContainer() {
            place(500, 100, 590, 100)
            const handle = findChild(line, "resizerBottom")
            dragBy(handle, 20, 0, 4)
            comparePoints([500, 100, 600, 100])
        }

        function test_moveTheWholeLine() {
            place(100, 100, 200, 160)
            const area = findChild(line, "moveArea")
            dragBy(area, 40, 25, 5)
            comparePoints([140, 125, 240, 185])
            compare(line.value, line.round4(Math.sqrt(100 * 100 + 60 * 60) / 5))
            compare(modified.count, 0)
        }

        function test_aMovedLineStaysInTheContainer_data() {
            return [
                { tag: "towards the bottom right", points: [100, 100, 200, 160], move: [600, 600], moved: [500, 340, 600, 400] },
                { tag: "towards the top left", points: [100, 100, 200, 160], move: [-300, -300], moved: [0, 0, 100, 60] },
                { tag: "a leftwards line to the left", points: [350, 370, 250, 370], move: [-400, 0], moved: [100, 370, 0, 370] },
                { tag: "a leftwards line to the right", points: [350, 370, 250, 370], move: [400, 0], moved: [600, 370, 500, 370] }
            ]
        }

        function test_aMovedLineStaysInTheContainer(row) {
            place(row.points[0], row.points[1], row.points[2], row.points[3])
            dragBy(findChild(line, "moveArea"), row.move[0], row.move[1], 8)
            comparePoints(row.moved)
        }

        function test_editingShowsTheTicks() {
            place(100, 100, 300, 100)
            const area = findChild(line, "moveArea")
            const p = centreOf(area)
            compareColor(findChild(line, "tickTop").color, "transparent")
            mousePress(frame, p.x, p.y)
            verify(line.inEditing)
            compareColor(findChild(line, "tickTop").color, line.color)
            compareColor(findChild(line, "tickBottom").color, line.color)
            compareColor(findChild(line, "resizerTop").border.color, "transparent")
            mouseRelease(frame, p.x, p.y)
            verify(!line.inEditing)
        }

        function test_handleBordersUnderThePointer() {
            place(100, 100, 300, 100)
            const top = findChild(line, "resizerTop")
            const bottom = findChild(line, "resizerBottom")
            const p = centreOf(top)
            mouseMove(frame, p.x, p.y)
            compareColor(top.border.color, "#f400a1")
            compareColor(bottom.border.color, "transparent")
            line.manageMouseAreaHover(false)
            mouseMove(frame, p.x + 1, p.y)
            compareColor(top.border.color, "transparent")
            line.resizable = false
            verify(!top.enabled)
        }

        function test_theKeysMoveTheLine_data() {
            return [
                { tag: "right", keys: [Qt.Key_Right], delta: [1.2, 0] },
                { tag: "up", keys: [Qt.Key_Up], delta: [0, -0.8] },
                { tag: "down and left", keys: [Qt.Key_Down, Qt.Key_Left], delta: [-1.2, 0.8] },
                { tag: "opposite keys cancel", keys: [Qt.Key_Left, Qt.Key_Right], delta: [0, 0] }
            ]
        }

        // 0.2 % of the container every 20 ms while held: five ticks in 100 ms.
        function test_theKeysMoveTheLine(row) {
            testClock.take()
            place(100, 100, 200, 160)
            navigateTo(line)
            for (let i = 0; i < row.keys.length; ++i)
                keyPress(row.keys[i])
            run(100)
            for (let i = 0; i < row.keys.length; ++i)
                keyRelease(row.keys[i])
            const d = [5 * row.delta[0], 5 * row.delta[1]]
            comparePoints([100 + d[0], 100 + d[1], 200 + d[0], 160 + d[1]])
            testClock.advance(100)
            comparePoints([100 + d[0], 100 + d[1], 200 + d[0], 160 + d[1]], "after the release")
            compare(modified.count, 0)
        }

        function test_aKeyMoveAtTheBorderIsDropped() {
            testClock.take()
            place(500, 100, 599.5, 100)
            navigateTo(line)
            keyPress(Qt.Key_Right)
            run(100)
            keyRelease(Qt.Key_Right)
            comparePoints([500, 100, 599.5, 100])
        }

        function test_theKeysNeedTheKeyboardMode() {
            testClock.take()
            place(100, 100, 200, 160)
            navigateTo(line)
            keyboardActive = false
            keyPress(Qt.Key_Right)
            run(100)
            keyRelease(Qt.Key_Right)
            comparePoints([100, 100, 200, 160])
        }

        // A held arrow key never keeps the line moving once the focus has left it.
        function test_theMoveStopsWhenTheFocusLeaves() {
            testClock.take()
            const other = createTemporaryObject(otherComponent, window)
            place(100, 100, 200, 160)
            navigateTo(line)
            keyPress(Qt.Key_Right)
            run(40)
            comparePoints([102.4, 100, 202.4, 160])
            other.forceActiveFocus()
            keyRelease(Qt.Key_Right)
            testClock.advance(200)
            comparePoints([102.4, 100, 202.4, 160], "after the focus left")
            verify(!findChild(line, "moveTimer").running)
        }

        // A release counts even after a mouse press has ended the keyboard mode.
        function test_aReleaseOutsideTheKeyboardModeStopsTheMove() {
            testClock.take()
            place(100, 100, 200, 160)
            navigateTo(line)
            keyPress(Qt.Key_Down)
            run(20)
            keyboardActive = false
            keyRelease(Qt.Key_Down)
            testClock.advance(200)
            comparePoints([100, 100.8, 200, 160.8])
        }

        function test_tabWalksTheGroups() {
            const other = createTemporaryObject(otherComponent, window)
            place(100, 100, 200, 160)
            enableKeyboardNavigation = true
            focusManager.groups = [line, other]
            keyboardActive = true
            verify(line.activeFocus)
            compareColor(findChild(line, "resizerTop").border.color, "#f400a1")
            compareColor(findChild(line, "resizerBottom").border.color, "#f400a1")
            keyClick(Qt.Key_Tab)
            verify(other.activeFocus)
        }

        // Space hands the keys to the two handles; each step slides the focused end by one screen pixel.
        function test_theHandlesResizeWithTheKeys_data() {
            return [
                { tag: "begin right: shorter", tabs: 0, key: Qt.Key_Right, points: [101, 100, 200, 100] },
                { tag: "begin up: longer", tabs: 0, key: Qt.Key_Up, points: [99, 100, 200, 100] },
                { tag: "end right: longer", tabs: 1, key: Qt.Key_Right, points: [100, 100, 201, 100] },
                { tag: "end left: shorter", tabs: 1, key: Qt.Key_Left, points: [100, 100, 199, 100] },
                { tag: "end down of a leftwards line", tabs: 1, key: Qt.Key_Down, start: [200, 100, 100, 100], points: [200, 100, 101, 100] }
            ]
        }

        function test_theHandlesResizeWithTheKeys(row) {
            testClock.take()
            const s = row.start || [100, 100, 200, 100]
            place(s[0], s[1], s[2], s[3])
            navigateTo(line)
            keyClick(Qt.Key_Space)
            testClock.advance(20)
            const top = findChild(line, "resizerTop")
            const bottom = findChild(line, "resizerBottom")
            verify(top.activeFocus)
            compareColor(top.border.color, "yellow")
            compareColor(bottom.border.color, "#f400a1")
            for (let i = 0; i < row.tabs; ++i)
                keyClick(Qt.Key_Tab)
            keyClick(row.key)
            comparePoints(row.points)
            compare(modified.count, 0)
            keyClick(Qt.Key_Escape)
            verify(line.activeFocus)
        }

        // Resizing with the keys stops short of a limit.
        function test_keyResizeNeverReachesALimit() {
            testClock.take()
            line.maxValue = 20.1
            place(100, 100, 200, 100)
            navigateTo(line)
            keyClick(Qt.Key_Space)
            testClock.advance(20)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Right)
            comparePoints([100, 100, 100 + 100, 100])
            line.maxValue = 20.3
            keyClick(Qt.Key_Right)
            comparePoints([100, 100, 201, 100])
        }

        // Only a new logical length and the end of a mouse resize report a change.
        function test_modifiedOnlyFromItsPaths() {
            testClock.take()
            place(100, 100, 200, 100)
            line.setValue(30)
            line.setFromPoints(Qt.point(10, 10), Qt.point(10, 100))
            line.adjust()
            line.reset()
            line.setExplicitValue()
            compare(modified.count, 0)
            dragBy(findChild(line, "moveArea"), 20, 20)
            compare(modified.count, 0)
            navigateTo(line)
            keyPress(Qt.Key_Down)
            run(40)
            keyRelease(Qt.Key_Down)
            compare(modified.count, 0)
            line.logicalLength = 6
            compare(modified.count, 1)
            line.valueUpdate("top resizing")
            compare(modified.count, 2)
            keyboardActive = false
            dragBy(findChild(line, "resizerBottom"), 10, 0)
            compare(modified.count, 3)
        }
    }
}
