import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // The container: 600 x 400 at (100, 50); every pointer position is given in its coordinates, which
    // stay put while the region moves.
    Component {
        id: frameComponent
        Item {
            x: 100
            y: 50
            width: 600
            height: 400
            property alias roi: roi
            OVT_ROI { id: roi }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "OVT_ROI"

        property Item frame: null
        property var roi: null
        property SignalSpy changed: null

        function init() {
            prepare()
            frame = createTemporaryObject(frameComponent, window)
            roi = frame.roi
            changed = createTemporaryObject(spyComponent, window, { target: roi, signalName: "roiChanged" })
        }

        function rectOf(r) {
            return [r.x, r.y, r.width, r.height]
        }

        function place(x, y, w, h) {
            roi.setRect(Qt.rect(x, y, w, h))
            changed.clear()
        }

        // Press at (px, py), move the pointer by (dx, dy) in `steps` moves, release.
        function drag(px, py, dx, dy, steps, modifiers) {
            const n = steps || 1
            mousePress(frame, px, py, Qt.LeftButton, modifiers || Qt.NoModifier)
            for (let i = 1; i <= n; ++i)
                mouseMove(frame, px + dx * i / n, py + dy * i / n, -1, Qt.LeftButton)
            mouseRelease(frame, px + dx, py + dy, Qt.LeftButton)
        }

        function test_startsAsTheInvisibleNullRegion() {
            compare(rectOf(roi.getRect()), [0, 0, 0, 0])
            verify(!roi.visible)
            verify(!roi.valid)
            compare([roi.minWidth, roi.minHeight, roi.maxWidth, roi.maxHeight], [40, 30, 400, 300])
            compare(roi.container, frame)
            verify(roi.elaborate)
            verify(!roi.changing)
            compare(roi.toggleElaborationModifier, Qt.AltModifier | Qt.ControlModifier)
        }

        function test_look() {
            place(10, 10, 100, 80)
            verify(roi.visible)
            compareColor(roi.color, "transparent")
            compare(roi.border.width, 3)
            compare(roi.radius, 3)
            compareColor(roi.border.color, "red")
            compare(roi.state, "STILL")
            roi.enabled = false
            verify(!roi.visible)
            roi.enabled = true
            // A zoomed container keeps the border at its screen size.
            frame.scale = 2
            compare(roi.scaleFactor, 0.5)
            compare(roi.border.width, 1.5)
            compare(roi.radius, 1.5)
        }

        function test_setRectAppliesOnlyAFittingChange() {
            roi.setRect(Qt.rect(10.5, 20.25, 100, 80))
            compare(changed.count, 1)
            // The rect as given, fractions included; getRect rounds down.
            compare(rectOf(changed.signalArguments[0][0]), [10.5, 20.25, 100, 80])
            compare(rectOf(roi.getRect()), [10, 20, 100, 80])
            roi.setRect(Qt.rect(10, 20, 100, 80))
            compare(changed.count, 1, "the current rect is no change")
            roi.setRect(Qt.rect(550, 20, 100, 80))
            roi.setRect(Qt.rect(-1, 20, 100, 80))
            roi.setRect(Qt.rect(10, 330, 100, 80))
            compare(changed.count, 1, "a rect that does not fit is ignored")
            compare(rectOf(roi.getRect()), [10, 20, 100, 80])
            // The size limits are not checked: valid tells.
            roi.setRect(Qt.rect(0, 0, 600, 400))
            compare(changed.count, 2)
            verify(!roi.valid)
            roi.setRect(null)
            compare(rectOf(roi.getRect()), [0, 0, 0, 0])
            compare(changed.count, 3)
        }

        function test_positionAndSize() {
            place(10, 20, 100, 80)
            roi.setPosition(Qt.point(30, 40))
            compare(rectOf(roi.getRect()), [30, 40, 100, 80])
            roi.setSize(Qt.size(200, 150))
            compare(rectOf(roi.getRect()), [30, 40, 200, 150])
            roi.setPosition(Qt.point(500, 40))
            compare(rectOf(roi.getRect()), [30, 40, 200, 150], "moved out of the container: ignored")
            compare(changed.count, 2)
        }

        function test_resetAlwaysReports() {
            place(10, 20, 100, 80)
            roi.reset()
            compare(changed.count, 1)
            compare(rectOf(changed.signalArguments[0][0]), [0, 0, 0, 0])
            roi.reset()
            compare(changed.count, 2)
            verify(!roi.visible)
        }

        function test_validFollowsTheRegionAndTheContainer() {
            place(0, 0, 40, 30)
            verify(roi.valid)
            place(0, 0, 39, 30)
            verify(!roi.valid)
            place(200, 100, 400, 300)
            verify(roi.valid)
            frame.width = 599
            verify(!roi.valid, "the container shrank under the region")
        }

        function test_adjust_data() {
            return [
                { tag: "too small", rect: [100, 100, 10, 10], expected: [100, 100, 40, 30] },
                { tag: "too large", rect: [0, 0, 500, 390], expected: [0, 0, 400, 300] },
                { tag: "near the corner", rect: [585, 385, 10, 10], expected: [560, 370, 40, 30] },
                { tag: "too large at the corner", rect: [100, 50, 500, 350], expected: [100, 50, 400, 300] },
                { tag: "within the limits", rect: [10, 10, 100, 100], expected: [10, 10, 100, 100] }
            ]
        }

        function test_adjust(row) {
            place(row.rect[0], row.rect[1], row.rect[2], row.rect[3])
            roi.adjust()
            compare(rectOf(roi.getRect()), row.expected)
        }

        function test_adjustLeavesWhatCannotFit() {
            frame.width = 30
            place(0, 0, 20, 20)
            roi.adjust()
            compare(rectOf(roi.getRect()), [0, 0, 20, 20])
            compare(changed.count, 0)
        }

        // Region (200, 100, 200, 150); each row presses inside an edge or corner area and moves the
        // pointer by (dx, dy).
        function test_edgesAndCorners_data() {
            return [
                { tag: "top up", px: 300, py: 99, dx: 0, dy: -40, rect: [200, 60, 200, 190] },
                { tag: "top up to the container", px: 300, py: 99, dx: 0, dy: -300, rect: [200, 0, 200, 250] },
                { tag: "top down to the minimum", px: 300, py: 99, dx: 0, dy: 300, rect: [200, 220, 200, 30] },
                { tag: "bottom down", px: 300, py: 251, dx: 0, dy: 40, rect: [200, 100, 200, 190] },
                { tag: "bottom down to the maximum and the container", px: 300, py: 251, dx: 0, dy: 200, rect: [200, 100, 200, 300] },
                { tag: "bottom up to the minimum", px: 300, py: 251, dx: 0, dy: -300, rect: [200, 100, 200, 30] },
                { tag: "left out", px: 199, py: 175, dx: -50, dy: 0, rect: [150, 100, 250, 150] },
                { tag: "left out to the container", px: 199, py: 175, dx: -300, dy: 0, rect: [0, 100, 400, 150] },
                { tag: "left in to the minimum", px: 199, py: 175, dx: 300, dy: 0, rect: [360, 100, 40, 150] },
                { tag: "right out to the container", px: 401, py: 175, dx: 300, dy: 0, rect: [200, 100, 400, 150] },
                { tag: "right in to the minimum", px: 401, py: 175, dx: -300, dy: 0, rect: [200, 100, 40, 150] },
                { tag: "edge grabbed 4 px outside", px: 300, py: 96, dx: 0, dy: -10, rect: [200, 90, 200, 160] },
                { tag: "top-left corner", px: 199, py: 99, dx: -20, dy: -30, rect: [180, 70, 220, 180] },
                { tag: "top-right corner", px: 401, py: 99, dx: 20, dy: -30, rect: [200, 70, 220, 180] },
                { tag: "bottom-left corner", px: 199, py: 251, dx: -20, dy: 30, rect: [180, 100, 220, 180] },
                { tag: "bottom-right corner", px: 401, py: 251, dx: 20, dy: 30, rect: [200, 100, 220, 180] },
                { tag: "bottom-right corner to the container", px: 401, py: 251, dx: 400, dy: 400,
                  rect: [200, 100, 400, 300] },
                { tag: "top-left corner to the minimum", px: 199, py: 99, dx: 400, dy: 400, rect: [360, 220, 40, 30] }
            ]
        }

        function test_edgesAndCorners(row) {
            place(200, 100, 200, 150)
            drag(row.px, row.py, row.dx, row.dy, 4)
            compare(rectOf(roi.getRect()), row.rect)
            verify(changed.count >= 1)
            compare(rectOf(changed.signalArguments[changed.count - 1][0]), row.rect)
        }

        function test_topEdgeStopsAtTheMaximum() {
            place(200, 140, 200, 250)
            drag(300, 139, 0, -130, 2)
            compare(rectOf(roi.getRect()), [200, 90, 200, 300])
        }

        function test_firstEdgeMoveBringsAnOversizedRegionToTheLimit_data() {
            return [
                { tag: "top", px: 300, py: 19, rect: [200, 70, 200, 300] },
                { tag: "bottom", px: 300, py: 371, rect: [200, 20, 200, 300] }
            ]
        }

        function test_firstEdgeMoveBringsAnOversizedRegionToTheLimit(row) {
            place(200, 20, 200, 350)
            drag(row.px, row.py, 0, 1, 1)
            compare(rectOf(roi.getRect()), row.rect)
        }

        function test_resizeReportsTheRegionRoundedDownOnlyWhenItChanges() {
            roi.setRect(Qt.rect(200.5, 100.5, 200, 150))
            changed.clear()
            mousePress(frame, 300, 99)
            mouseMove(frame, 300, 89, -1, Qt.LeftButton)
            compare(changed.count, 1)
            compare(rectOf(changed.signalArguments[0][0]), [200, 90, 200, 160])
            // The pointer along the edge: the region stays, nothing is sent.
            mouseMove(frame, 300.3, 89, -1, Qt.LeftButton)
            compare(changed.count, 1)
            mouseRelease(frame, 300, 89)
        }

        function test_changingWhilePressed() {
            place(200, 100, 200, 150)
            mousePress(frame, 300, 99)
            verify(roi.changing)
            compare(roi.state, "CHANGING")
            compareColor(roi.border.color, "blue")
            mouseRelease(frame, 300, 99)
            verify(!roi.changing)
            compareColor(roi.border.color, "red")
            mousePress(frame, 300, 175)
            verify(roi.changing)
            mouseRelease(frame, 300, 175)
            verify(!roi.changing)
        }

        function test_movingStaysInTheContainer_data() {
            return [
                { tag: "inside", dx: 50, dy: -30, rect: [250, 70, 200, 150] },
                { tag: "past the left and top", dx: -500, dy: -500, rect: [0, 0, 200, 150] },
                { tag: "past the right and bottom", dx: 500, dy: 500, rect: [400, 250, 200, 150] }
            ]
        }

        function test_movingStaysInTheContainer(row) {
            place(200, 100, 200, 150)
            drag(300, 175, row.dx, row.dy, 5)
            compare(rectOf(roi.getRect()), row.rect)
            compare(rectOf(changed.signalArguments[changed.count - 1][0]), row.rect)
        }

        function test_movingReportsEachChangedStep() {
            place(200, 100, 200, 150)
            mousePress(frame, 300, 175)
            mouseMove(frame, 310, 175, -1, Qt.LeftButton)
            compare(changed.count, 1)
            compare(rectOf(changed.signalArguments[0][0]), [210, 100, 200, 150])
            // Against the left border nothing moves: nothing is reported.
            mouseMove(frame, 0, 175, -1, Qt.LeftButton)
            compare(changed.count, 2)
            mouseMove(frame, -20, 175, -1, Qt.LeftButton)
            compare(changed.count, 2)
            mouseRelease(frame, -20, 175)
            compare(rectOf(roi.getRect()), [0, 100, 200, 150])
        }

        function test_clickOnTheInside_data() {
            return [
                { tag: "plain", modifiers: Qt.NoModifier, elaborate: true, reinit: 1 },
                { tag: "Alt and Control", modifiers: Qt.AltModifier | Qt.ControlModifier, elaborate: false, reinit: 0 },
                { tag: "Alt, Control and Shift", modifiers: Qt.AltModifier | Qt.ControlModifier | Qt.ShiftModifier,
                  elaborate: false, reinit: 0 },
                { tag: "Alt alone", modifiers: Qt.AltModifier, elaborate: true, reinit: 1 },
                { tag: "Control alone", modifiers: Qt.ControlModifier, elaborate: true, reinit: 1 }
            ]
        }

        function test_clickOnTheInside(row) {
            place(200, 100, 200, 150)
            const reinit = createTemporaryObject(spyComponent, window, { target: roi, signalName: "reinit" })
            mouseClick(frame, 300, 175, Qt.LeftButton, row.modifiers)
            compare(roi.elaborate, row.elaborate)
            compare(reinit.count, row.reinit)
            compare(changed.count, 0)
            // A second toggle click turns it back.
            if (!row.elaborate) {
                mouseClick(frame, 300, 175, Qt.LeftButton, row.modifiers)
                verify(roi.elaborate)
            }
        }

        function test_editingOffLeavesTheRegionAlone() {
            place(200, 100, 200, 150)
            roi.editingEnabled = false
            const reinit = createTemporaryObject(spyComponent, window, { target: roi, signalName: "reinit" })
            drag(300, 99, 0, -40, 2)
            drag(300, 175, 50, 50, 2)
            drag(401, 251, 20, 20, 2)
            mouseClick(frame, 300, 175)
            compare(rectOf(roi.getRect()), [200, 100, 200, 150])
            compare(changed.count, 0)
            compare(reinit.count, 0)
            verify(!roi.changing)
            for (const name of ["topEdge", "bottomRightCorner", "inside"])
                compare(findChild(roi, name).cursorShape, Qt.ArrowCursor, name)
        }

        function test_cursors() {
            place(200, 100, 200, 150)
            const expected = {
                topEdge: Qt.SizeVerCursor, bottomEdge: Qt.SizeVerCursor,
                leftEdge: Qt.SizeHorCursor, rightEdge: Qt.SizeHorCursor,
                topLeftCorner: Qt.SizeFDiagCursor, bottomRightCorner: Qt.SizeFDiagCursor,
                topRightCorner: Qt.SizeBDiagCursor, bottomLeftCorner: Qt.SizeBDiagCursor,
                inside: Qt.PointingHandCursor
            }
            for (const name in expected)
                compare(findChild(roi, name).cursorShape, expected[name], name)
            mousePress(frame, 300, 175)
            compare(findChild(roi, "inside").cursorShape, Qt.SizeAllCursor)
            mouseRelease(frame, 300, 175)
        }
    }
}
