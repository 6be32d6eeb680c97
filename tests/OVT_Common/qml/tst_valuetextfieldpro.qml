import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A timeline setup: phase lengths in seconds; an emptied entry is stored as its minimum.
    Component {
        id: holderComponent
        QtObject {
            property var values: [60, 300, 120]
            property var minValues: [10, 60, 30]
            property var maxValues: [600, 900, 600]
            property var calls: []
            function updateValueFromPro(index, text) {
                calls.push([index, text])
                const copy = values.slice()
                copy[index] = text === "" ? minValues[index] : Number(text)
                values = copy
            }
        }
    }

    Component {
        id: fieldComponent
        ValueTextFieldPro {
            x: 100
            y: 100
            index: 1
            labelUnit: "s"
        }
    }

    OVTTestCase {
        name: "ValueTextFieldPro"

        function field(control) {
            return findChild(control, "field")
        }

        function make(props) {
            const holder = createTemporaryObject(holderComponent, window)
            const control = createTemporaryObject(fieldComponent, window, Object.assign({ holder: holder }, props || {}))
            return { holder: holder, control: control }
        }

        function test_showsTheEntryRounded() {
            const t = make()
            compare(field(t.control).text, "300")
            t.holder.values = [1, 42.6, 3]
            compare(field(t.control).text, "43")
        }

        function test_layout() {
            const t = make()
            const f = field(t.control)
            compare(f.width, 50)
            compare(f.height, Math.max(24, f.contentHeight + 12))
            compare([f.leftPadding, f.topPadding, f.rightPadding, f.bottomPadding], [10, 6, 6, 6])
            compare(f.font.pixelSize, 15)
            compareColor(f.color, "black")
            const hint = findChild(t.control, "hint")
            compare(hint.width, 60)
            compare(hint.x, 55)
            compare(t.control.width, 115)
            compare(t.control.implicitHeight, 24)
            compare(findChild(t.control, "fieldBackground").radius, 4)
        }

        // Every release calls the holder with the text as it stands, whatever the key.
        function test_holderCalledAtEveryRelease() {
            const t = make()
            field(t.control).forceActiveFocus()
            keyClick(Qt.Key_End)
            keyClick("5")
            compare(t.holder.values[1], 3005)
            keyClick("1")
            compare(field(t.control).text, "3005")
            keyClick(Qt.Key_Minus)
            keyClick(Qt.Key_Shift)
            compare(t.holder.calls, [[1, "300"], [1, "3005"], [1, "3005"], [1, "3005"], [1, "3005"]])
        }

        function test_emptiedEntryComesBackAsStored() {
            const t = make()
            field(t.control).forceActiveFocus()
            keyClick(Qt.Key_Backspace)
            compare(t.holder.calls, [[1, ""]])
            compare(field(t.control).text, "60")
        }

        function test_hintFollowsTheFocus() {
            const t = make()
            const hint = findChild(t.control, "hint")
            compare(hint.text, "s")
            compareColor(hint.color, "black")
            mouseClick(field(t.control))
            compare(hint.text, "60..900")
            compareColor(hint.color, "gray")
            compare(field(t.control).selectedText, "300")
        }

        function test_border_data() {
            return [
                { tag: "valid", valid: true, keyboard: false, width: 3, color: "darkgray" },
                { tag: "invalid", valid: false, keyboard: false, width: 1, color: "red" },
                { tag: "valid, keyboard focus", valid: true, keyboard: true, width: 3, color: "#327fdf" },
                { tag: "invalid, keyboard focus", valid: false, keyboard: true, width: 3, color: "#327fdf" }
            ]
        }

        function test_border(row) {
            const t = make({ valid: row.valid })
            if (row.keyboard) {
                enableKeyboardNavigation = true
                focusManager.groups = [t.control]
                keyboardActive = true
                verify(field(t.control).activeFocus)
            }
            const background = findChild(t.control, "fieldBackground")
            compare(background.border.width, row.width)
            compareColor(background.border.color, row.color)
            compareColor(background.color, "white")
        }

        function test_pressKeepsKeyboardMode() {
            const t = make()
            keyboardActive = true
            mouseClick(field(t.control))
            compare(keyboardActive, true)
        }

        function test_keys_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, nav: true, focused: 1 },
                { tag: "Return", key: Qt.Key_Return, nav: true, focused: 1 },
                { tag: "Tab, navigation off", key: Qt.Key_Tab, nav: false, focused: 0 },
                { tag: "Return, navigation off", key: Qt.Key_Return, nav: false, focused: 0 }
            ]
        }

        function test_keys(row) {
            const first = make()
            const second = make({ y: 200 })
            enableKeyboardNavigation = row.nav
            focusManager.groups = [first.control, second.control]
            keyboardActive = row.nav
            focusManager.focusGroup(0)
            keyClick(row.key)
            verify(field([first, second][row.focused].control).activeFocus)
            compare(keyboardActive, row.nav)
        }
    }
}
