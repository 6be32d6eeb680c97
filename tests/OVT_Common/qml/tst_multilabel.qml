import QtQuick
import QtQuick.Layouts
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: labelComponent
        MultiLabel {
            text: "Patient"
        }
    }

    Component {
        id: defaultLabelComponent
        MultiLabel {}
    }

    Component {
        id: stackComponent
        ColumnLayout {
            property alias label: middle
            property alias below: last
            spacing: 0
            Rectangle { implicitWidth: 10; implicitHeight: 10 }
            MultiLabel { id: middle; text: "Patient" }
            Rectangle { id: last; implicitWidth: 10; implicitHeight: 10 }
        }
    }

    // Independent measurements of the texts at the fonts each look names.
    Text { id: small; visible: false; text: "Patient"; font.pixelSize: 11 }
    Text { id: title; visible: false; text: "Patient"; font.family: "Helvetica"; font.pixelSize: 30; font.weight: Font.Thin }
    Text { id: caption; visible: false; text: "Patient"; font.family: "Helvetica"; font.pixelSize: 11 }
    Text { id: placeholder; visible: false; text: "Patient"; font.italic: true }

    OVTTestCase {
        name: "MultiLabel"

        // The layout takes its size when it is next laid out, in whole pixels.
        function compareSize(label, width, height) {
            tryVerify(() => Math.abs(label.implicitWidth - width) <= 1 && Math.abs(label.implicitHeight - height) <= 1,
                      5000, "size " + label.implicitWidth + " x " + label.implicitHeight + ", expected "
                      + width + " x " + height)
        }

        function test_sizeByIndex_data() {
            return [
                { tag: "0: square and caption", index: 0,
                  size: () => Qt.size(12 + 5 + small.implicitWidth, Math.max(12, small.implicitHeight)) },
                { tag: "1: bar around the text", index: 1, size: () => Qt.size(small.implicitWidth + 10, 20) },
                { tag: "2: bar 250 wide", index: 2, size: () => Qt.size(250, 20) },
                { tag: "3: bar fullWidth wide", index: 3, size: () => Qt.size(50, 20) },
                { tag: "4: title", index: 4, size: () => Qt.size(title.implicitWidth, title.implicitHeight) },
                { tag: "5: section caption", index: 5, size: () => Qt.size(caption.implicitWidth, caption.implicitHeight) },
                { tag: "6: placeholder", index: 6, size: () => Qt.size(placeholder.implicitWidth, placeholder.implicitHeight) },
                { tag: "7: dark title", index: 7, size: () => Qt.size(title.implicitWidth, title.implicitHeight) },
                { tag: "8: nothing", index: 8, size: () => Qt.size(0, 0) },
                { tag: "-1: nothing", index: -1, size: () => Qt.size(0, 0) }
            ]
        }

        function test_sizeByIndex(row) {
            const label = createTemporaryObject(labelComponent, window, { index: row.index })
            const expected = row.size()
            compareSize(label, expected.width, expected.height)
            for (let look = 0; look < 8; ++look)
                compare(findChild(label, "look" + look).visible, look === row.index, "look " + look)
        }

        function test_fixedBarsIgnoreTextLength() {
            const label = createTemporaryObject(labelComponent, window,
                                                { index: 2, text: "A caption far longer than two hundred and fifty pixels" })
            compareSize(label, 250, 20)
            label.index = 3
            label.fullWidth = 120
            compareSize(label, 120, 20)
            label.index = 1
            small.text = label.text
            compareSize(label, small.implicitWidth + 10, 20)
            small.text = "Patient"
        }

        function test_indexSwitchesAtOnce() {
            const label = createTemporaryObject(labelComponent, window, { index: 2 })
            compareSize(label, 250, 20)
            label.index = 8
            verify(!findChild(label, "look2").visible)
            compareSize(label, 0, 0)
            label.index = 3
            verify(findChild(label, "look3").visible)
            compareSize(label, 50, 20)
        }

        function test_noLookTakesNoRoom() {
            const stack = createTemporaryObject(stackComponent, window)
            stack.label.index = 8
            tryCompare(stack.below, "y", 10)
            stack.label.index = 2
            tryCompare(stack.below, "y", 30)
        }

        function test_defaultText() {
            const label = createTemporaryObject(defaultLabelComponent, window, { index: 4 })
            compare(label.text, "NOT SET")
            compare(findChild(label, "look4").children[0].text, "NOT SET")
        }

        // [look, child painted, colour at rest, colour triggered]
        function test_colours_data() {
            return [
                { tag: "0 square", look: 0, part: (l) => l.children[0], rest: "gray", lit: "steelblue" },
                { tag: "0 text", look: 0, part: (l) => l.children[1], rest: "#555", lit: "steelblue" },
                { tag: "1 bar", look: 1, part: (l) => l, rest: "gray", lit: "steelblue" },
                { tag: "1 text", look: 1, part: (l) => l.children[0], rest: "white", lit: "white" },
                { tag: "2 bar", look: 2, part: (l) => l, rest: "gray", lit: "steelblue" },
                { tag: "3 bar", look: 3, part: (l) => l, rest: "#999", lit: "#999" },
                { tag: "4 text", look: 4, part: (l) => l.children[0], rest: "#999", lit: "#999" },
                { tag: "5 text", look: 5, part: (l) => l.children[0], rest: "#777", lit: "#777" },
                { tag: "6 text", look: 6, part: (l) => l, rest: "#999", lit: "#999" },
                { tag: "7 text", look: 7, part: (l) => l.children[0], rest: "white", lit: "white" }
            ]
        }

        function test_colours(row) {
            const label = createTemporaryObject(labelComponent, window, { index: row.look })
            const part = row.part(findChild(label, "look" + row.look))
            compareColor(part.color, row.rest, "at rest")
            label.trigger = true
            compareColor(part.color, row.lit, "triggered")
        }

        function test_fonts_data() {
            return [
                { tag: "4", look: 4, family: "Helvetica", px: 30, weight: Font.Thin, italic: false },
                { tag: "5", look: 5, family: "Helvetica", px: 11, weight: Font.Normal, italic: false },
                { tag: "7", look: 7, family: "Helvetica", px: 30, weight: Font.Thin, italic: false }
            ]
        }

        function test_fonts(row) {
            const label = createTemporaryObject(labelComponent, window, { index: row.look })
            const font = findChild(label, "look" + row.look).children[0].font
            compare(font.family, row.family)
            compare(font.pixelSize, row.px)
            compare(font.weight, row.weight)
        }

        function test_placeholderIsItalicDefaultFont() {
            const label = createTemporaryObject(labelComponent, window, { index: 6 })
            const font = findChild(label, "look6").font
            verify(font.italic)
            compare(font.pixelSize, 14)
        }
    }
}
