import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A white stage with a 60 x 40 frame at (40, 40), room enough for the crop marks around it.
    Component {
        id: stageComponent
        Rectangle {
            property alias corners: frame
            width: 140
            height: 120
            color: "white"
            Corners {
                id: frame
                x: 40
                y: 40
                width: 60
                height: 40
                dim: 10
                colorOn: "#ff0000"
                colorOff: "#000000"
                editingLineColor: "#00ff00"
            }
        }
    }

    Component {
        id: unsizedComponent
        Rectangle {
            property alias corners: frame
            width: 100
            height: 100
            color: "white"
            Corners { id: frame; x: 20; y: 20; dim: 10; colorOff: "#000000" }
        }
    }

    Component {
        id: styleColoursComponent
        Corners {}
    }

    OVTTestCase {
        name: "Corners"

        readonly property int ox: 40
        readonly property int oy: 40

        // The pixels of a mark from the geometry table: a row (y fixed, x from a up to b) or a column.
        function markPixels(mark) {
            const pixels = []
            if (mark.row !== undefined) {
                for (let x = mark.from; x < mark.to; ++x)
                    pixels.push([x, mark.row])
            } else {
                for (let y = mark.from; y < mark.to; ++y)
                    pixels.push([mark.column, y])
            }
            return pixels
        }

        function normalMarks(W, H, d) {
            return [
                { row: 0, from: 0, to: d }, { column: 0, from: 0, to: d },
                { row: 0, from: W - d, to: W }, { column: W - 1, from: 0, to: d },
                { row: H - 1, from: W - d, to: W }, { column: W - 1, from: H - d, to: H },
                { row: H - 1, from: 0, to: d }, { column: 0, from: H - d, to: H }
            ]
        }

        function cutMarks(W, H, d) {
            return [
                { row: 0, from: -5 - d, to: -5 }, { column: 0, from: -5 - d, to: -5 },
                { row: 0, from: W + 5, to: W + 5 + d }, { column: W - 1, from: -5 - d, to: -5 },
                { row: H - 1, from: W + 5, to: W + 5 + d }, { column: W - 1, from: H + 5, to: H + 5 + d },
                { row: H - 1, from: -5 - d, to: -5 }, { column: 0, from: H + 5, to: H + 5 + d }
            ]
        }

        // Every pixel of the stage is the mark colour exactly where a mark of the table lies.
        function compareMarks(stage, marks, colour) {
            const lit = {}
            for (const mark of marks) {
                for (const p of markPixels(mark))
                    lit[(p[0] + ox) + "," + (p[1] + oy)] = true
            }
            const image = grabImage(stage)
            let wrong = 0
            let first = ""
            for (let y = 0; y < stage.height; ++y) {
                for (let x = 0; x < stage.width; ++x) {
                    const expected = lit[x + "," + y] ? colour : "#ffffff"
                    if (!Qt.colorEqual(image.pixel(x, y), expected)) {
                        if (!wrong)
                            first = "(" + (x - ox) + ", " + (y - oy) + ") is " + image.pixel(x, y) + ", expected " + expected
                        ++wrong
                    }
                }
            }
            compare(wrong, 0, first)
        }

        function test_geometry_data() {
            return [
                { tag: "normal look at rest", cutMode: false, trigger: false, colour: "#000000" },
                { tag: "normal look lit", cutMode: false, trigger: true, colour: "#ff0000" },
                { tag: "cut mode at rest", cutMode: true, trigger: false, colour: "#000000" },
                { tag: "cut mode lit", cutMode: true, trigger: true, colour: "#ff0000" }
            ]
        }

        function test_geometry(row) {
            const stage = createTemporaryObject(stageComponent, window)
            stage.corners.cutMode = row.cutMode
            stage.corners.colorTrigger = row.trigger
            waitForRendering(stage)
            compareMarks(stage, row.cutMode ? cutMarks(60, 40, 10) : normalMarks(60, 40, 10), row.colour)
        }

        function test_overlappingArmsAreNotClamped() {
            const stage = createTemporaryObject(stageComponent, window)
            stage.corners.dim = 35
            waitForRendering(stage)
            compareMarks(stage, normalMarks(60, 40, 35), "#000000")
        }

        function test_dimZeroDrawsNothing() {
            const stage = createTemporaryObject(stageComponent, window)
            stage.corners.dim = 0
            waitForRendering(stage)
            compareMarks(stage, [], "#000000")
        }

        function test_transparentRestingColour() {
            const stage = createTemporaryObject(stageComponent, window)
            stage.corners.colorOff = "transparent"
            waitForRendering(stage)
            compareMarks(stage, [], "#000000")
            stage.corners.colorTrigger = true
            waitForRendering(stage)
            compareMarks(stage, normalMarks(60, 40, 10), "#ff0000")
        }

        // The editing border shows in colorOn whatever the trigger says, with the crop marks too.
        function test_editingBorder() {
            const stage = createTemporaryObject(stageComponent, window)
            stage.corners.editingTrigger = true
            stage.corners.cutMode = true
            waitForRendering(stage)
            const image = grabImage(stage)
            for (const p of [[0, 0], [30, 0], [59, 20], [30, 39], [0, 20], [59, 39]])
                compareColor(image.pixel(ox + p[0], oy + p[1]), "#00ff00", "border at " + p)
            compareColor(image.pixel(ox - 10, oy), "#000000", "crop mark")
            compareColor(image.pixel(ox + 30, oy + 20), "#ffffff", "inside")
            const frame = findChild(stage.corners, "editingBorder")
            compare(frame.border.width, 1)
        }

        function test_editingColourFollowsColorOn() {
            const corners = createTemporaryObject(styleColoursComponent, window)
            compareColor(corners.editingLineColor, ovtGS.menuItemColorOn)
            corners.colorOn = "#0000ff"
            compareColor(corners.editingLineColor, "#0000ff")
        }

        // Without a size the frame is 2 x dim square, so the four marks close into a square outline.
        function test_unsizedFrameIsClosedSquare() {
            const stage = createTemporaryObject(unsizedComponent, window)
            compare(stage.corners.width, 20)
            compare(stage.corners.height, 20)
            waitForRendering(stage)
            const image = grabImage(stage)
            for (let i = 0; i < 20; ++i) {
                compareColor(image.pixel(20 + i, 20), "#000000", "top " + i)
                compareColor(image.pixel(20 + i, 39), "#000000", "bottom " + i)
                compareColor(image.pixel(20, 20 + i), "#000000", "left " + i)
                compareColor(image.pixel(39, 20 + i), "#000000", "right " + i)
            }
            compareColor(image.pixel(30, 30), "#ffffff", "inside")
        }

        function test_lineColourRuleAndUserValue() {
            const corners = createTemporaryObject(styleColoursComponent, window)
            compareColor(corners.lineColor, ovtGS.menuItemColorOff)
            corners.colorTrigger = true
            compareColor(corners.lineColor, ovtGS.menuItemColorOn)
            ovtGS.colorOn = "#abcdef"
            compareColor(corners.lineColor, "#abcdef")
            corners.lineColor = "#123456"
            corners.colorTrigger = false
            compareColor(corners.lineColor, "#123456")
        }
    }
}
