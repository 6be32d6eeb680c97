import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A form row: a button, the day box, a button.
    Component {
        id: rowComponent
        Item {
            property alias before: beforeButton
            property alias box: dayBox
            property alias after: afterButton
            property var values: []
            anchors.fill: parent

            ButtonSet02 {
                id: beforeButton
                x: 20
                y: 100
            }
            DateSpinBox {
                id: dayBox
                x: 100
                y: 100
                implicitWidth: 60
                from: 1
                to: 31
                value: 5
                label: "DD"
                onValueChanged: values.push(value)
            }
            ButtonSet02 {
                id: afterButton
                x: 300
                y: 100
            }
        }
    }

    OVTTestCase {
        name: "DateSpinBox"

        function setUp(props) {
            const view = createTemporaryObject(rowComponent, window)
            for (const name in props || {})
                view.box[name] = props[name]
            view.values = []
            return view
        }

        function part(view, name) {
            return findChild(view.box, name)
        }

        function input(view) {
            return part(view, "input")
        }

        function typeIn(view, text) {
            mouseClick(input(view))
            tryVerify(() => input(view).selectedText === input(view).text, 1000, "all selected")
            for (const c of text)
                keyClick(c)
        }

        function test_look() {
            const view = setUp()
            const box = view.box
            compare([box.width, box.height, box.implicitHeight, box.padding], [60, 48, 48, 4])
            compare(box.editable, true)
            compare(box.focusPolicy, Qt.ClickFocus)
            compare(box.font.family, "Arial")
            compare(box.font.pixelSize, 14)
            const up = part(view, "upArea")
            const down = part(view, "downArea")
            compare([up.x, up.y, up.width, up.height, up.radius], [42, 0, 18, 24, 4])
            compare([down.x, down.y, down.width, down.height], [42, 24, 18, 24])
            const upArrow = part(view, "upArrow")
            const downArrow = part(view, "downArrow")
            compare([upArrow.width, upArrow.height], [9, 6])
            compare(upArrow.y + upArrow.height, 24 - 4, "base 4 px above the middle")
            compare(downArrow.y, 4)
            verify(Math.abs(upArrow.x + upArrow.width / 2 - 9) <= 0.5, "centred: " + upArrow.x)
            const field = input(view)
            compare(field.x + field.width, 42, "the number meets the arrows")
            compare([field.y, field.y + field.height], [8, 48], "4 px below the middle, on the bottom edge")
            compare(field.clip, false)
            compare(field.inputMethodHints, Qt.ImhFormattedNumbersOnly)
            const label = part(view, "label")
            compare(label.text, "DD")
            compare(label.font.pixelSize, 9)
            compare([label.y, label.x + label.width], [1, 42])
            compare(box.background.radius, 4)
            compareColor(box.background.color, "transparent")
        }

        function test_defaultLabel() {
            const view = setUp()
            view.box.label = "NOT SET"
            compare(part(view, "label").text, "NOT SET")
        }

        // Typing replaces the number; the value stays in the range and the text follows a real change.
        function test_typing_data() {
            return [
                { tag: "above the range", start: 5, keys: "45", text: "31", value: 31, values: [4, 31] },
                { tag: "zero from another value", start: 5, keys: "0", text: "1", value: 1, values: [1] },
                { tag: "zero at the bottom already", start: 1, keys: "0", text: "0", value: 1, values: [] },
                { tag: "a third digit refused", start: 5, keys: "451", text: "31", value: 31, values: [4, 31] },
                { tag: "letters refused", start: 5, keys: "a1", text: "1", value: 1, values: [1] }
            ]
        }

        function test_typing(row) {
            const view = setUp({ value: row.start })
            view.values = []
            typeIn(view, row.keys)
            compare(input(view).text, row.text)
            compare(view.box.value, row.value)
            compare(view.values, row.values)
        }

        function test_plainDigits() {
            const view = setUp({ to: 9999 })
            view.box.value = 2024
            compare(input(view).text, "2024")
        }

        function test_stepKeys() {
            const view = setUp()
            mouseClick(input(view))
            keyClick(Qt.Key_Up)
            compare(view.box.value, 6)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(view.box.value, 4)
            compare(input(view).text, "4")
        }

        function test_arrowsStep() {
            const view = setUp()
            mouseClick(part(view, "upArea"))
            compare(view.box.value, 6)
            mouseClick(part(view, "downArea"))
            compare(view.box.value, 5)
        }

        function test_endsOfTheRange_data() {
            return [
                { tag: "at the top", value: 31, area: "upArea", arrow: "upArrow" },
                { tag: "at the bottom", value: 1, area: "downArea", arrow: "downArrow" }
            ]
        }

        function test_endsOfTheRange(row) {
            const view = setUp({ value: row.value })
            tryVerify(() => Qt.colorEqual(part(view, row.arrow).painted, "transparent"))
            mouseClick(part(view, row.area))
            compare(view.box.value, row.value)
            compare(part(view, row.area).enabled, false)
            mouseClick(part(view, row.area === "upArea" ? "downArea" : "upArea"))
            tryVerify(() => !Qt.colorEqual(part(view, row.arrow).painted, "transparent"),
                      1000, "the triangle comes back")
        }

        // The painted triangle colours by the verdict and the pointer; the label by the verdict.
        function test_colours_data() {
            return [
                { tag: "valid", valid: true, hover: "", up: "#bbb", down: "#bbb", label: "gray" },
                { tag: "valid, over up", valid: true, hover: "upArea", up: "black", down: "#bbb", label: "gray" },
                { tag: "invalid", valid: false, hover: "", up: "white", down: "white", label: "white" },
                { tag: "invalid, over down", valid: false, hover: "downArea", up: "white", down: "black", label: "white" }
            ]
        }

        function test_colours(row) {
            const view = setUp({ valid: row.valid })
            if (row.hover)
                mouseMove(part(view, row.hover), 9, 12)
            tryVerify(() => Qt.colorEqual(part(view, "upArrow").painted, row.up), 1000,
                      "up " + part(view, "upArrow").painted)
            tryVerify(() => Qt.colorEqual(part(view, "downArrow").painted, row.down), 1000,
                      "down " + part(view, "downArrow").painted)
            compareColor(part(view, "label").color, row.label)
        }

        function test_disabledHidesTheArrows() {
            const view = setUp()
            view.box.enabled = false
            compare(part(view, "upArea").visible, false)
            compare(part(view, "downArea").visible, false)
            compare(input(view).visible, true)
            compare(input(view).text, "5")
            compare(part(view, "label").visible, true)
        }

        function navigate(view) {
            enableKeyboardNavigation = true
            focusManager.groups = [view.before, view.box, view.after]
            keyboardActive = true
            focusManager.focusGroupItem(view.box)
            verify(input(view).activeFocus)
        }

        function test_focusOutline() {
            const view = setUp()
            navigate(view)
            compare(view.box.background.border.width, 2)
            compareColor(view.box.background.border.color, ovtGS.focusOutlineColor)
            tryVerify(() => input(view).selectedText === "5")
            mousePress(part(view, "upArea"), 9, 12)
            compare(keyboardActive, false)
            mouseRelease(part(view, "upArea"), 9, 12)
            compare(view.box.background.border.width, 1)
            compare(view.box.value, 6, "the press still steps")
        }

        function test_tab_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, focused: "after" },
                { tag: "Backtab", key: Qt.Key_Backtab, focused: "before" }
            ]
        }

        function test_tab(row) {
            const view = setUp()
            navigate(view)
            keyClick(row.key)
            verify(view[row.focused].activeFocus)
        }

        function test_tabWithoutNavigation() {
            const view = setUp()
            mouseClick(input(view))
            keyClick(Qt.Key_Tab)
            verify(input(view).activeFocus)
        }

        function test_wheelDoesNothing() {
            const view = setUp()
            mouseWheel(view.box, 20, 20, 0, 120)
            compare(view.box.value, 5)
        }
    }
}
