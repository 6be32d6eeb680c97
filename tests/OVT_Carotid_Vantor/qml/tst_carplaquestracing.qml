import QtQuick
import QtTest
import ROIs 1.0
import OVTTest 1.0

// The plaques page driven as the operator drives it: the borders, the centre line and the plaques
// traced with real mouse events on the work area's plaque canvas over a frame of known geometry (a
// dark lumen between rows 110 and 230, 10 px per mm), and the plaques deleted by mouse and by the
// canvas's keyboard deletion mode. The vessel lies below the setup panel, which floats over the top
// rows of the frame and takes the pointer there.
TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_PlaquesTracing"

        readonly property int wallTop: 110
        readonly property int wallBottom: 230
        readonly property real pxPerMm: 10

        function tracingView() {
            currentStudy([archiveTest.writeVideo("clip.mp4", 5)], 2)
            const view = makeView({ sourceOrigin: "VIDEOFILE", width: 1100 })
            testClock.advance(60)
            compare(view.currentAnalysisMode, view.plaqueMode)
            view.player.currentImage = carotidFixture.vesselImage(240, 240, wallTop, wallBottom)
            view.player.playerInitialized()
            view.diameterCalibrationLine.setValue(pxPerMm)
            tryVerify(() => !!findChild(view, "plaquesPage"), 2000, "the plaques page is made")
            const page = findChild(view, "plaquesPage")
            testClock.advance(500)
            waitForItemPolished(page)
            const canvas = view.plaqueCanvas
            verify(canvas.visible)
            return { view: view, page: page, canvas: canvas }
        }

        // The pointer moves there first: the contour in tracing learns its position from the hover.
        function clickAt(canvas, point, button) {
            mouseMove(canvas, point.x, point.y)
            mouseClick(canvas, point.x, point.y, button)
        }

        // Left clicks set the points, a right click on the last one finishes.
        function trace(canvas, points) {
            for (let i = 0; i < points.length - 1; ++i)
                clickAt(canvas, points[i], Qt.LeftButton)
            clickAt(canvas, points[points.length - 1], Qt.RightButton)
        }

        function border(y) {
            return [Qt.point(20, y), Qt.point(120, y), Qt.point(220, y)]
        }

        function traceBorders(made) {
            mouseClick(findChild(made.page, "buttonBorders"))
            verify(made.canvas.drawingBorder0)
            trace(made.canvas, border(wallTop))
            trace(made.canvas, border(wallBottom))
            verify(made.canvas.centerLine, "the centre line follows the second border")
        }

        // A plaque grown from a wall into the lumen: a flat top `depth` px from the wall between x0
        // and x1, its ends on the wall. `inward` is +1 from the upper wall, -1 from the lower one.
        function plaqueOutline(wallY, inward, x0, x1, depth) {
            const y = (d) => wallY + inward * d
            return [Qt.point(x0, y(2)), Qt.point(x0 + 1, y(depth / 2)), Qt.point(x0 + 2, y(depth)),
                    Qt.point((x0 + x1) / 2, y(depth)), Qt.point(x1 - 2, y(depth)),
                    Qt.point(x1 - 1, y(depth / 2)), Qt.point(x1, y(2))]
        }

        function tracePlaque(made, outline) {
            const before = made.canvas.numPlacche
            mouseClick(findChild(made.page, "buttonPlaques"))
            verify(made.canvas.drawingPlaque, "a plaque in tracing")
            trace(made.canvas, outline)
            compare(made.canvas.numPlacche, before + 1, "the right click on the wall finishes it")
            verify(!made.canvas.drawingPlaque)
        }

        function elementNamed(canvas, name) {
            const elements = canvas.elements()
            for (let i = 0; i < elements.length; ++i) {
                if (elements[i].name === name)
                    return elements[i]
            }
            return null
        }

        function plaqueNames(canvas) {
            const found = []
            const elements = canvas.elements()
            for (let i = 0; i < elements.length; ++i) {
                if (String(elements[i].name).startsWith("plaque_"))
                    found.push(elements[i].name)
            }
            return found.sort()
        }

        function test_theBordersAndTheCentreLineTracedWithTheMouse() {
            const made = tracingView()
            const canvas = made.canvas
            const view = made.view
            mouseClick(findChild(made.page, "buttonBorders"))
            verify(canvas.drawingBorder0)
            compare(canvas.bordo0.name, "border_0")
            trace(canvas, border(wallTop))
            verify(!canvas.drawingBorder0)
            verify(canvas.drawingBorder1, "the first border's right click starts the second")
            compare(canvas.bordo1.name, "border_1")
            compare(canvas.centerLine, null)

            trace(canvas, border(wallBottom))
            verify(!canvas.drawingBorder1)
            const line = canvas.centerLine
            verify(line)
            compare(line.name, "centerLine")
            compareColor(line.color, "#AA0000")
            compare(plaqueNames(canvas), [])
            // The lumen is 120 px high at 10 px per mm all along.
            const diameter = (wallBottom - wallTop) / pxPerMm
            fuzzyCompare(Number(view.plaqueMinDiameter), diameter, 0.15)
            fuzzyCompare(Number(view.plaqueMaxDiameter), diameter, 0.15)
            compare(view.plaqueLinearStenosis, "-.-", "no plaque, no stenosis")
            compare(view.plaqueAreaStenosis, "-.-")
            verify(findChild(made.page, "buttonPlaques").disarmed === false, "plaques can be traced")
        }

        // A plaque 30 px deep in a 120 px lumen narrows it by a quarter; the area left is (90/120)².
        function test_aPlaqueTracedWithTheMouseGivesItsStenosis_data() {
            return [ { tag: "on the upper wall", wall: wallTop, inward: 1 },
                     { tag: "on the lower wall", wall: wallBottom, inward: -1 } ]
        }

        function test_aPlaqueTracedWithTheMouseGivesItsStenosis(data) {
            const made = tracingView()
            const view = made.view
            traceBorders(made)
            const depth = 30
            tracePlaque(made, plaqueOutline(data.wall, data.inward, 80, 140, depth))
            const plaque = elementNamed(made.canvas, "plaque_0")
            verify(plaque)
            const lumen = wallBottom - wallTop
            fuzzyCompare(Number(view.plaqueLinearStenosis), 100 * depth / lumen, 1.5)
            const left = (lumen - depth) / lumen
            fuzzyCompare(Number(view.plaqueAreaStenosis), 100 * (1 - left * left), 2.5)
            fuzzyCompare(Number(view.plaqueMinDiameter), (lumen - depth) / pxPerMm, 0.25)
            fuzzyCompare(Number(view.plaqueMaxDiameter), lumen / pxPerMm, 0.15)

            // A click inside the plaque selects it and shows its own values.
            clickAt(made.canvas, Qt.point(110, data.wall + data.inward * depth / 2), Qt.LeftButton)
            compare(made.canvas.selectedElement, plaque)
            verify(made.canvas.plaqueSelected)
            compare(view.plaqueNumber, "0")
            // About 60 x 30 px with rounded corners, in mm².
            fuzzyCompare(Number(view.plaqueArea), 60 * depth / (pxPerMm * pxPerMm), 2)
        }

        // Clicks outside the lumen are no plaque points; the contour finishes on the wall it started on.
        function test_aPlaqueStaysBetweenTheBorders() {
            const made = tracingView()
            traceBorders(made)
            mouseClick(findChild(made.page, "buttonPlaques"))
            const canvas = made.canvas
            clickAt(canvas, Qt.point(80, wallTop + 2), Qt.LeftButton)
            clickAt(canvas, Qt.point(100, wallTop - 15), Qt.LeftButton)
            clickAt(canvas, Qt.point(100, wallBottom + 5), Qt.RightButton)
            verify(canvas.drawingPlaque, "outside the lumen nothing finishes")
            compare(canvas.numPlacche, 0)
            clickAt(canvas, Qt.point(100, wallTop + 30), Qt.LeftButton)
            clickAt(canvas, Qt.point(120, wallTop + 2), Qt.RightButton)
            compare(canvas.numPlacche, 1)
            fuzzyCompare(Number(made.view.plaqueLinearStenosis), 25, 3)
        }

        // The help's way: left clicks up to the last point, set on the wall, and a right click on that
        // same spot finishes the plaque, as a right click anywhere does once a point is set.
        function test_aRightClickFinishesThePlaqueWhereverItIs_data() {
            const top = wallTop
            return [
                { tag: "on the last point, on the upper wall", end: Qt.point(140, top), last: Qt.point(140, top) },
                { tag: "on the last point, on the lower wall", wall: wallBottom, inward: -1,
                  end: Qt.point(140, wallBottom), last: Qt.point(140, wallBottom) },
                { tag: "on the last point, a pixel past the wall", end: Qt.point(140, top - 1),
                  last: Qt.point(140, top - 1) },
                { tag: "outside the lumen", end: Qt.point(140, top - 15) },
                { tag: "beyond the other wall", end: Qt.point(140, wallBottom + 5) },
            ]
        }

        function test_aRightClickFinishesThePlaqueWhereverItIs(data) {
            const made = tracingView()
            traceBorders(made)
            const wall = data.wall === undefined ? wallTop : data.wall
            const inward = data.inward === undefined ? 1 : data.inward
            const canvas = made.canvas
            mouseClick(findChild(made.page, "buttonPlaques"))
            verify(canvas.drawingPlaque)
            // The outline up to the last point before its end on the wall.
            const points = plaqueOutline(wall, inward, 80, 140, 30).slice(0, -1)
            for (const point of points)
                clickAt(canvas, point, Qt.LeftButton)
            if (data.last)
                clickAt(canvas, data.last, Qt.LeftButton)
            clickAt(canvas, data.end, Qt.RightButton)
            compare(canvas.numPlacche, 1, "the right click finishes the plaque")
            verify(!canvas.drawingPlaque)
            const plaque = elementNamed(canvas, "plaque_0")
            verify(plaque)
            fuzzyCompare(Number(made.view.plaqueLinearStenosis), 25, 3)
        }

        function test_theThirdPlaqueDisarmsThePlaquesButton() {
            const made = tracingView()
            traceBorders(made)
            const button = findChild(made.page, "buttonPlaques")
            tracePlaque(made, plaqueOutline(wallTop, 1, 30, 70, 20))
            tracePlaque(made, plaqueOutline(wallBottom, -1, 90, 150, 30))
            verify(!button.disarmed)
            tracePlaque(made, plaqueOutline(wallTop, 1, 170, 210, 10))
            verify(button.disarmed)
            compare(plaqueNames(made.canvas), ["plaque_0", "plaque_1", "plaque_2"])
            fuzzyCompare(Number(made.view.plaqueLinearStenosis), 25, 1.5, "the deepest plaque counts")
            mouseClick(button)
            verify(!made.canvas.drawingPlaque)
        }

        function test_deletingWithTheMouse() {
            const made = tracingView()
            const canvas = made.canvas
            const view = made.view
            traceBorders(made)
            tracePlaque(made, plaqueOutline(wallTop, 1, 30, 70, 20))
            tracePlaque(made, plaqueOutline(wallBottom, -1, 90, 150, 30))
            const clear = findChild(made.page, "buttonClearPlaque")
            verify(!clear.enabled, "nothing selected")
            clickAt(canvas, Qt.point(220, wallBottom), Qt.LeftButton)
            compare(canvas.selectedElement, canvas.bordo1, "a click on the wall picks the border")
            verify(!clear.enabled, "a border is no plaque")
            compare(view.plaqueNumber, "")

            clickAt(canvas, Qt.point(50, wallTop + 10), Qt.LeftButton)
            compare(canvas.selectedElement.name, "plaque_0")
            verify(clear.enabled)
            const second = elementNamed(canvas, "plaque_1")
            mouseClick(clear)
            compare(plaqueNames(canvas), ["plaque_0"])
            compare(second.name, "plaque_0", "the other one moved down")
            compare(canvas.numPlacche, 1)
            verify(!clear.enabled)
            fuzzyCompare(Number(view.plaqueLinearStenosis), 25, 1.5, "recomputed on the plaque left")
        }

        // Under keyboard navigation the delete button enters the canvas's deletion mode: Tab steps
        // through the plaques, Space deletes the highlighted one, Escape leaves without deleting.
        function test_theKeyboardDeletionMode() {
            const made = tracingView()
            const canvas = made.canvas
            traceBorders(made)
            tracePlaque(made, plaqueOutline(wallTop, 1, 30, 70, 20))
            tracePlaque(made, plaqueOutline(wallBottom, -1, 90, 150, 30))
            tracePlaque(made, plaqueOutline(wallTop, 1, 170, 210, 10))
            const third = elementNamed(canvas, "plaque_2")
            window.enableKeyboardNavigation = true
            window.keyboardActive = true
            const clear = findChild(made.page, "buttonClearPlaque")
            verify(clear.enabled, "by keyboard with plaques and nothing selected")
            clear.forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(canvas.activeFocus, "the canvas takes the keys")
            compare(canvas.selectedElement.name, "plaque_0")

            keyClick(Qt.Key_Tab)
            compare(canvas.selectedElement.name, "plaque_1")
            compare(made.view.plaqueNumber, "1")
            keyClick(Qt.Key_Escape)
            compare(plaqueNames(canvas), ["plaque_0", "plaque_1", "plaque_2"], "Escape deletes nothing")
            compare(canvas.selectedElement, null)
            verify(clear.activeFocus, "back on the delete button")

            keyClick(Qt.Key_Space)
            compare(canvas.selectedElement.name, "plaque_0", "the mode starts again from the first")
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            compare(canvas.selectedElement, third)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            compare(canvas.selectedElement, third, "Backtab wraps round")
            keyClick(Qt.Key_Space)
            compare(plaqueNames(canvas), ["plaque_0", "plaque_1"])
            compare(canvas.numPlacche, 2)
            verify(clear.activeFocus, "plaques remain")
            verify(!findChild(made.page, "buttonPlaques").disarmed, "a third can be traced again")

            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Space)
            compare(plaqueNames(canvas), [])
            verify(findChild(made.page, "buttonPlaques").activeFocus, "no plaque left")
            verify(!clear.enabled)
            compare(made.view.plaqueLinearStenosis, "-.-")
        }
    }
}
