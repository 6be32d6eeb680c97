import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A row as a control page holds it: the choices it sees (`activated`) and every index change.
    Component {
        id: rowComponent
        SpinCombo {
            property var choices: []
            property var changes: []
            x: 100
            y: 100
            width: 200
            title: "Depth (mm)"
            combo.onActivated: (index) => choices.push(index)
            combo.onCurrentIndexChanged: changes.push(currentIndex)
        }
    }

    // The next item of the default focus chain after the row.
    Component {
        id: fieldComponent
        TextField {
            x: 100
            y: 300
            width: 100
        }
    }

    OVTTestCase {
        name: "SpinCombo"

        function makeRow(model, index) {
            const row = createTemporaryObject(rowComponent, window)
            verify(row)
            if (model !== undefined) {
                row.model = model
                row.currentIndex = index
            }
            row.choices = []
            row.changes = []
            return row
        }

        function part(row, name) {
            return findChild(row, name)
        }

        function test_layout() {
            const row = makeRow(["10", "20"], 0)
            compare(row.height, 85)
            compareColor(row.color, "#11EEEEEE")
            compare(row.componentsHeight, 40)
            compare(row.useCombo, true)
            const title = part(row, "title")
            compare(title.text, "Depth (mm)")
            compare(title.font.pixelSize, 18)
            compareColor(title.color, "#EEE")
            compare(title.y, 5)
            const minus = part(row, "minusButton")
            const plus = part(row, "plusButton")
            tryCompare(minus, "height", 40)
            compare(minus.text, "-")
            compare(plus.text, "+")
            verify(minus.font.bold && plus.font.bold)
            verify(minus.width <= 40 && plus.width <= 40)
            compare(row.combo.height, 40)
            compare(row.combo.mapToItem(row, 0, 0).y, 85 - 5 - 40)
            compare(row.combo.mapToItem(row, 0, 0).x + row.combo.width, 200 - 10)
            verify(row.combo.visible)
            verify(!row.edit.visible)
            compare(row.focusGroups, [minus, plus, row.combo])
            compare(row.combo.displayText, "10")
        }

        function test_editorInPlaceOfTheList() {
            const row = makeRow()
            row.useCombo = false
            verify(!row.combo.visible)
            verify(row.edit.visible)
            row.textValue = "12"
            compare(row.edit.text, "12")
        }

        function test_steps_data() {
            return [
                { tag: "plus in the middle", model: ["10", "20", "30"], index: 1, button: "plusButton", after: 2, choices: [2] },
                { tag: "minus in the middle", model: ["10", "20", "30"], index: 1, button: "minusButton", after: 0, choices: [0] },
                { tag: "plus on the last entry", model: ["10", "20", "30"], index: 2, button: "plusButton", after: 2, choices: [] },
                { tag: "minus on the first entry", model: ["10", "20", "30"], index: 0, button: "minusButton", after: 0, choices: [] },
                { tag: "plus with no selection", model: ["10", "20", "30"], index: -1, button: "plusButton", after: 0, choices: [0] },
                { tag: "minus with no selection", model: ["10", "20", "30"], index: -1, button: "minusButton", after: -1, choices: [] },
                { tag: "plus on an empty list", model: [], index: -1, button: "plusButton", after: -1, choices: [] },
                { tag: "minus on an empty list", model: [], index: -1, button: "minusButton", after: -1, choices: [] },
                { tag: "numbers", model: [1, 2, 4], index: 0, button: "plusButton", after: 1, choices: [1] }
            ]
        }

        // A step is a choice in the list: the index moves first, then `activated` tells the new one.
        // Neither end wraps, and neither button is ever disabled.
        function test_steps(row) {
            const spin = makeRow(row.model, row.index)
            const button = part(spin, row.button)
            tryCompare(button, "height", 40)
            verify(button.enabled)
            mouseClick(button)
            compare(spin.currentIndex, row.after)
            compare(spin.choices, row.choices)
            compare(spin.changes, row.choices)
        }

        // The host's own assignments change the index without a choice.
        function test_settingTheIndexIsNoChoice() {
            const spin = makeRow(["10", "20", "30"], 0)
            spin.currentIndex = 2
            compare(spin.changes, [2])
            compare(spin.choices, [])
        }

        function test_pickInTheListIsAChoice() {
            const spin = makeRow(["10", "20", "30"], 0)
            tryCompare(spin.combo, "height", 40)
            mouseClick(spin.combo)
            tryCompare(spin.combo.popup, "opened", true)
            const list = spin.combo.popup.contentItem
            tryVerify(function() { return list.itemAtIndex(2) !== null && list.itemAtIndex(2).height > 0 })
            mouseClick(list.itemAtIndex(2))
            tryCompare(spin.combo.popup, "visible", false)
            compare(spin.currentIndex, 2)
            compare(spin.choices, [2])
        }

        function test_stepKeys_data() {
            return [
                { tag: "Space", key: Qt.Key_Space, nav: true, acc: false, after: 2 },
                { tag: "Enter", key: Qt.Key_Enter, nav: true, acc: false, after: 2 },
                { tag: "Return", key: Qt.Key_Return, nav: true, acc: false, after: 2 },
                { tag: "Return, accessibility", key: Qt.Key_Return, nav: false, acc: true, after: 2 },
                { tag: "Return, keys off", key: Qt.Key_Return, nav: false, acc: false, after: 1 }
            ]
        }

        // Space, Enter and Return on a focused step button step as a click does, under the keyboard model.
        function test_stepKeys(row) {
            const spin = makeRow(["10", "20", "30"], 1)
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            part(spin, "plusButton").forceActiveFocus()
            keyClick(row.key)
            compare(spin.currentIndex, row.after)
            compare(spin.choices, row.after === 2 ? [2] : [])
        }

        function test_tabThroughTheGroups_data() {
            return [
                { tag: "navigation", nav: true, acc: false },
                { tag: "accessibility", nav: false, acc: true }
            ]
        }

        // Minus, plus, list, in this order, and round again; Backtab goes back.
        function test_tabThroughTheGroups(row) {
            const spin = makeRow(["10", "20"], 0)
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = spin.focusGroups
            keyboardActive = true
            verify(part(spin, "minusButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(part(spin, "plusButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(spin.combo.activeFocus)
            compare(focusManager.currentIndex, 2)
            keyClick(Qt.Key_Tab)
            verify(part(spin, "minusButton").activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(spin.combo.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(part(spin, "plusButton").activeFocus)
            compare(spin.choices, [])
        }

        // With both keyboard settings off, Tab on the list is left to the default focus chain.
        function test_tabWithTheKeysOff() {
            const spin = makeRow(["10", "20"], 0)
            const field = createTemporaryObject(fieldComponent, window)
            focusManager.groups = spin.focusGroups
            focusManager.currentIndex = 0
            spin.combo.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(!spin.combo.activeFocus)
            verify(field.activeFocus)
            compare(focusManager.currentIndex, 0)
            verify(!keyboardActive)
        }

        function test_listOutline_data() {
            return [
                { tag: "navigation, keys, focus", nav: true, acc: false, keys: true, focus: true, shown: true },
                { tag: "with accessibility", nav: true, acc: true, keys: true, focus: true, shown: false },
                { tag: "accessibility alone", nav: false, acc: true, keys: true, focus: true, shown: false },
                { tag: "mouse mode", nav: true, acc: false, keys: false, focus: true, shown: false },
                { tag: "not focused", nav: true, acc: false, keys: true, focus: false, shown: false },
                { tag: "keys off", nav: false, acc: false, keys: true, focus: true, shown: false }
            ]
        }

        // The list's outline is 3 px of the focus colour over the whole list, above its content, only
        // under keyboard navigation without accessibility, in keyboard mode, while the list has the focus.
        function test_listOutline(row) {
            const spin = makeRow(["10", "20"], 0)
            const field = createTemporaryObject(fieldComponent, window)
            enableKeyboardNavigation = row.nav
            enableAccessibility = row.acc
            focusManager.groups = [field]
            keyboardActive = row.keys
            if (row.focus)
                spin.combo.forceActiveFocus()
            else
                field.forceActiveFocus()
            const outline = part(spin.combo, "focusOutline")
            compare(outline.visible, row.shown)
            compare(outline.border.width, 3)
            compareColor(outline.border.color, ovtGS.focusOutlineColor)
            compare(outline.z, 1000)
            compare(outline.width, spin.combo.width)
            compare(outline.height, spin.combo.height)
        }

        function test_popupWidth_data() {
            return [
                { tag: "the list's own", width: 0, rowWidth: 200 },
                { tag: "wider", width: 180, rowWidth: 120 },
                { tag: "narrower", width: 180, rowWidth: 400 }
            ]
        }

        function test_popupWidth(row) {
            const spin = makeRow(["10", "20"], 0)
            spin.width = row.rowWidth
            spin.comboPopupWidth = row.width
            tryCompare(spin.combo, "width", row.rowWidth - 20 - 2 * 40 - 2 * 5)
            mouseClick(spin.combo)
            tryCompare(spin.combo.popup, "opened", true)
            compare(spin.combo.popup.width, row.width !== 0 ? row.width : spin.combo.width)
            keyClick(Qt.Key_Escape)
            tryCompare(spin.combo.popup, "visible", false)
        }

        // A disabled row takes no step, and the focus manager passes over its three groups.
        function test_disabledRowIsSkipped() {
            const spin = makeRow(["10", "20"], 0)
            const field = createTemporaryObject(fieldComponent, window)
            spin.enabled = false
            enableKeyboardNavigation = true
            focusManager.groups = spin.focusGroups.concat([field])
            keyboardActive = true
            verify(field.activeFocus)
            mouseClick(part(spin, "plusButton"))
            compare(spin.currentIndex, 0)
            compare(spin.choices, [])
        }
    }
}
