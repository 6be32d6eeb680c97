import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: controlComponent
        VarControl {
            x: 100
            y: 100
            label: "Radius"
        }
    }

    OVTTestCase {
        name: "VarControl"

        function cell(control, name) {
            return findChild(control, name)
        }

        function cellX(control, name) {
            return cell(control, name).mapToItem(control, 0, 0).x
        }

        function test_frame() {
            const control = createTemporaryObject(controlComponent, window)
            compare([control.width, control.height, control.implicitWidth, control.implicitHeight], [300, 30, 300, 30])
            compareColor(control.color, "#33000000")
            const label = cell(control, "labelCell")
            compare([label.width, label.height], [100, 20])
            compare(cellX(control, "labelCell"), 5)
            compare(label.mapToItem(control, 0, 0).y, 5)
            const text = label.children[0]
            compare(text.text, "Radius")
            compare(text.font.pixelSize, 11)
            compareColor(text.color, "white")
            compare(text.x + text.width, 100)
        }

        function test_cellsShown_data() {
            return [
                { tag: "none", props: {}, shown: [false, false, false] },
                { tag: "number", props: { intVar: "popupRadius" }, shown: [false, true, false] },
                { tag: "colour", props: { colorVar: "primary" }, shown: [false, false, true] },
                { tag: "switch", props: { boolVar: "scTopLine" }, shown: [true, false, false] },
                { tag: "all", props: { boolVar: "scTopLine", intVar: "popupRadius", colorVar: "primary" },
                  shown: [true, true, true] }
            ]
        }

        function test_cellsShown(row) {
            const control = createTemporaryObject(controlComponent, window, row.props)
            compare(cell(control, "labelCell").visible, true)
            compare(["switchCell", "numberCell", "paletteCell"].map((n) => cell(control, n).visible), row.shown)
        }

        function test_cellOrder_data() {
            return [
                { tag: "left to right", direction: Qt.LeftToRight },
                { tag: "right to left", direction: Qt.RightToLeft }
            ]
        }

        // Label, switch, number, palette, each next to the one before (reversed right to left).
        function test_cellOrder(row) {
            const control = createTemporaryObject(controlComponent, window,
                                                  { boolVar: "scTopLine", intVar: "popupRadius", colorVar: "primary",
                                                    rowDirection: row.direction })
            const names = ["labelCell", "switchCell", "numberCell", "paletteCell"]
            const xs = names.map((n) => cellX(control, n))
            for (let i = 1; i < names.length; ++i) {
                const before = cell(control, names[i - 1]), after = cell(control, names[i])
                if (row.direction === Qt.LeftToRight)
                    compare(xs[i], xs[i - 1] + before.width, names[i])
                else
                    compare(xs[i] + after.width, xs[i - 1], names[i])
            }
        }

        // The nine buttons from a value of 7; the steps do not clamp.
        function test_numberButtons_data() {
            return [
                { tag: "minus 1", button: 0, value: 6 },
                { tag: "set 0", button: 1, value: 0 },
                { tag: "plus 1", button: 2, value: 8 },
                { tag: "minus 10", button: 3, value: -3 },
                { tag: "set 10", button: 4, value: 10 },
                { tag: "plus 10", button: 5, value: 17 },
                { tag: "minus 100", button: 6, value: -93 },
                { tag: "set 100", button: 7, value: 100 },
                { tag: "plus 100", button: 8, value: 107 }
            ]
        }

        function test_numberButtons(row) {
            ovtGS.popupRadius = 7
            const control = createTemporaryObject(controlComponent, window, { intVar: "popupRadius" })
            mouseClick(cell(control, "step" + row.button))
            compare(ovtGS.popupRadius, row.value)
            compare(cell(control, "intValue").text, String(row.value))
        }

        function test_buttonSizesAndGaps() {
            const control = createTemporaryObject(controlComponent, window, { intVar: "popupRadius" })
            const widths = [20, 50, 20, 20, 50, 20, 20, 50, 20]
            const texts = ["-", "0", "+", "-", "10", "+", "-", "100", "+"]
            const sizes = [15, 10, 10, 15, 10, 15, 15, 15, 15]
            let x = cellX(control, "intValue") + 40
            for (let i = 0; i < 9; ++i) {
                const button = cell(control, "step" + i)
                if (i === 3 || i === 6)
                    x += 20
                compare(button.mapToItem(control, 0, 0).x, x, "button " + i)
                compare([button.width, button.height, button.radius], [widths[i], 20, 12])
                compare(button.children[0].text, texts[i])
                compare(button.children[0].font.pixelSize, sizes[i])
                x += widths[i]
            }
        }

        function test_buttonHover() {
            const control = createTemporaryObject(controlComponent, window, { intVar: "popupRadius" })
            const button = cell(control, "step1")
            compareColor(button.color, "transparent")
            compareColor(button.children[0].color, "#88ffffff")
            compareColor(button.border.color, "#66ffffff")
            mouseMove(button, 5, 5)
            compareColor(button.color, "#88ffffff")
            compareColor(button.children[0].color, "black")
        }

        function test_repeatedMinusGoesBelowZero() {
            ovtGS.popupRadius = 1
            const control = createTemporaryObject(controlComponent, window, { intVar: "popupRadius" })
            mouseClick(cell(control, "step0"))
            mouseClick(cell(control, "step0"))
            mouseClick(cell(control, "step0"))
            compare(ovtGS.popupRadius, -2)
        }

        function test_functionsAndDisplayFollowTheStyle() {
            const control = createTemporaryObject(controlComponent, window, { intVar: "popupRadius",
                                                                              colorVar: "primary" })
            compare(cell(control, "intValue").text, "6")
            control.increase()
            compare(ovtGS.popupRadius, 7)
            control.decrease()
            control.decrease()
            compare(ovtGS.popupRadius, 5)
            ovtGS.popupRadius = 40
            compare(cell(control, "intValue").text, "40")
            control.setColor("#80000000")
            compareColor(ovtGS.primary, "#80000000")
        }

        function test_unknownNameIsLeftAlone() {
            const control = createTemporaryObject(controlComponent, window, { intVar: "noSuchProperty",
                                                                              colorVar: "noSuchColour" })
            control.increase()
            control.setColor("red")
            compare(ovtGS.noSuchProperty, undefined)
            compare(cell(control, "intValue").text, "-")
            compare(underlined(control), [])
        }

        function test_swatches() {
            const control = createTemporaryObject(controlComponent, window, { colorVar: "primary" })
            const colours = ["transparent", "#19ffffff", "#33ffffff", "#80ffffff", "#ffffff", "#19000000",
                             "#33000000", "#80000000", "#000000", "#20273c"]
            const captions = ["", "10", "20", "50", "", "10", "20", "50", "", ""]
            for (let i = 0; i < 10; ++i) {
                const swatch = cell(control, "swatch" + i)
                compare(swatch.mapToItem(control, 0, 0).x - cellX(control, "paletteCell"), 25 * i)
                compare([swatch.width, swatch.height, swatch.radius], [20, 20, 4])
                compareColor(swatch.color, colours[i])
                compare(swatch.children[0].text, captions[i])
                compare(swatch.children[0].font.pixelSize, 9)
                compareColor(swatch.border.color, "white")
            }
            mouseMove(cell(control, "swatch2"), 5, 5)
            compareColor(cell(control, "swatch2").border.color, "orange")
        }

        function underlined(control) {
            const marked = []
            for (let i = 0; i < 10; ++i) {
                const line = findChild(cell(control, "swatch" + i), "underline")
                if (Qt.colorEqual(line.color, "white"))
                    marked.push(i)
                else
                    compareColor(line.color, "transparent")
            }
            return marked
        }

        // The underline marks the swatch equal to the property, whatever notation set it.
        function test_underline() {
            const control = createTemporaryObject(controlComponent, window, { colorVar: "textTitle1Color" })
            const line = findChild(cell(control, "swatch0"), "underline")
            compare([line.y, line.width, line.height], [22, 20, 1])
            compare(underlined(control), [4])
            mouseClick(cell(control, "swatch7"))
            compareColor(ovtGS.textTitle1Color, "#80000000")
            compare(underlined(control), [7])
            ovtGS.textTitle1Color = "#123456"
            compare(underlined(control), [])
        }

        // The switch keeps its own state and writes nothing into the style object.
        function test_switchCell() {
            const control = createTemporaryObject(controlComponent, window, { boolVar: "scTopLine" })
            const sw = cell(control, "switchCell")
            compare([sw.width, sw.height, sw.radius], [40, 20, 4])
            compareColor(sw.border.color, "#555")
            const dot = cell(control, "switchDot")
            compare([dot.x, dot.width], [8, 8])
            compareColor(dot.color, "#555")
            compare(sw.children[1].text, "ON")
            compare(sw.children[1].font.pixelSize, 10)
            mouseMove(sw, 20, 10)
            compareColor(sw.border.color, "#88ffffff")
            mouseClick(sw)
            compare(control.bValue, true)
            compareColor(dot.color, "#eeeeee")
            compare(ovtGS.scTopLine, true)
            mouseClick(sw)
            compare(control.bValue, false)
            compare(ovtGS.scTopLine, true)
        }
    }
}
