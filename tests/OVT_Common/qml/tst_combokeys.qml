import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

// The key model the three combo boxes share, row by row for each box.
TestMainWindow {
    id: window

    // Records the key presses its box passes on.
    Component {
        id: holderComponent
        Item {
            property var passed: []
            x: 100
            y: 100
            width: 400
            height: 300
            Keys.onPressed: (event) => passed.push(event.key)
        }
    }

    Component {
        id: comboBox1
        ComboBox1 {
            width: 120
            model: ["alpha", "beta", "gamma"]
        }
    }

    Component {
        id: comboBox3
        ComboBox3 {
            width: 120
            height: 30
            model: ["alpha", "beta", "gamma"]
        }
    }

    Component {
        id: extendedComboBox
        ExtendedComboBox {
            width: 200
            height: 40
            model: ["alpha", "beta", "gamma"]
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "ComboKeys"

        readonly property var boxes: [
            { tag: "ComboBox1", component: comboBox1, reportsKeyChoice: false, mouseLeavesKeyboardMode: true },
            { tag: "ComboBox3", component: comboBox3, reportsKeyChoice: false, mouseLeavesKeyboardMode: false },
            { tag: "ExtendedComboBox", component: extendedComboBox, reportsKeyChoice: true,
              mouseLeavesKeyboardMode: true }
        ]

        // One row per box and per entry of `values`, each row holding the box's row and `value`.
        function perBox(values) {
            const rows = []
            for (const box of boxes) {
                for (const value of values || [null])
                    rows.push(Object.assign({}, box, { tag: box.tag + (value ? " " + value.tag : ""), value: value }))
            }
            return rows
        }

        function make(row, props) {
            const holder = createTemporaryObject(holderComponent, window)
            const box = createTemporaryObject(row.component, holder, props || {})
            box.forceActiveFocus()
            verify(box.activeFocus)
            return { holder: holder, box: box }
        }

        function open(box) {
            keyClick(Qt.Key_Space)
            verify(box.popup.visible)
        }

        function test_anyKeyStartsKeyboardMode_data() {
            return perBox([
                { tag: "Space", key: Qt.Key_Space },
                { tag: "A", key: Qt.Key_A },
                { tag: "Down", key: Qt.Key_Down },
                { tag: "Escape", key: Qt.Key_Escape }
            ])
        }

        // Whatever the navigation switches say.
        function test_anyKeyStartsKeyboardMode(row) {
            const made = make(row)
            compare(enableKeyboardNavigation, false)
            keyClick(row.value.key)
            compare(keyboardActive, true)
        }

        function test_disabledBoxLeavesKeyboardModeAlone_data() {
            return perBox()
        }

        function test_disabledBoxLeavesKeyboardModeAlone(row) {
            const made = make(row)
            made.box.enabled = false
            keyClick(Qt.Key_Space)
            compare(keyboardActive, false)
            compare(made.box.popup.visible, false)
        }

        function test_activationKeysOpen_data() {
            return perBox([
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Enter", key: Qt.Key_Enter },
                { tag: "Return", key: Qt.Key_Return }
            ])
        }

        // With navigation off too; the key and its release go no further, and the list stays open.
        function test_activationKeysOpen(row) {
            const made = make(row)
            const activated = createTemporaryObject(spyComponent, window, { target: made.box, signalName: "activated" })
            keyClick(row.value.key)
            compare(made.box.popup.visible, true)
            compare(made.box.highlightedIndex, 0)
            compare(made.holder.passed, [])
            compare(activated.count, 0)
        }

        function test_upAndDownStopAtTheEnds_data() {
            return perBox()
        }

        function test_upAndDownStopAtTheEnds(row) {
            const made = make(row)
            open(made.box)
            const steps = [
                { key: Qt.Key_Up, highlighted: 0 },
                { key: Qt.Key_Down, highlighted: 1 },
                { key: Qt.Key_Down, highlighted: 2 },
                { key: Qt.Key_Down, highlighted: 2 },
                { key: Qt.Key_Up, highlighted: 1 }
            ]
            for (const step of steps) {
                keyClick(step.key)
                compare(made.box.highlightedIndex, step.highlighted)
            }
            compare(made.holder.passed, [])
            compare(made.box.currentIndex, 0)
            compare(made.box.popup.visible, true)
        }

        function test_withoutHighlightUpStaysAndDownTakesTheFirst_data() {
            return perBox()
        }

        function test_withoutHighlightUpStaysAndDownTakesTheFirst(row) {
            const made = make(row, { currentIndex: -1 })
            open(made.box)
            compare(made.box.highlightedIndex, -1)
            keyClick(Qt.Key_Up)
            compare(made.box.highlightedIndex, -1)
            keyClick(Qt.Key_Down)
            compare(made.box.highlightedIndex, 0)
            compare(made.holder.passed, [])
        }

        function test_keyChoice_data() {
            return perBox([
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Enter", key: Qt.Key_Enter },
                { tag: "Return", key: Qt.Key_Return }
            ])
        }

        // Only the filter combo box reports a key choice, once and with the new index.
        function test_keyChoice(row) {
            const made = make(row)
            const activated = createTemporaryObject(spyComponent, window, { target: made.box, signalName: "activated" })
            open(made.box)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(row.value.key)
            compare(made.box.currentIndex, 2)
            compare(made.box.popup.visible, false)
            compare(activated.count, row.reportsKeyChoice ? 1 : 0)
            if (row.reportsKeyChoice)
                compare(activated.signalArguments[0][0], 2)
            compare(made.holder.passed, [])
        }

        function test_choosingTheCurrentItem_data() {
            return perBox()
        }

        // No change either way; the filter combo box still reports the choice.
        function test_choosingTheCurrentItem(row) {
            const made = make(row, { currentIndex: 1 })
            const activated = createTemporaryObject(spyComponent, window, { target: made.box, signalName: "activated" })
            const changed = createTemporaryObject(spyComponent, window,
                                                  { target: made.box, signalName: "currentIndexChanged" })
            open(made.box)
            compare(made.box.highlightedIndex, 1)
            keyClick(Qt.Key_Enter)
            compare(made.box.popup.visible, false)
            compare(made.box.currentIndex, 1)
            compare(changed.count, 0)
            compare(activated.count, row.reportsKeyChoice ? 1 : 0)
        }

        function test_escapeClosesWithoutChoice_data() {
            return perBox()
        }

        function test_escapeClosesWithoutChoice(row) {
            const made = make(row)
            open(made.box)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Escape)
            compare(made.box.popup.visible, false)
            compare(made.box.currentIndex, 0)
            compare(made.holder.passed, [])
        }

        function test_tab_data() {
            return perBox([
                { tag: "navigation on, Tab", navigation: true, key: Qt.Key_Tab, focused: "after" },
                { tag: "navigation on, Backtab", navigation: true, key: Qt.Key_Backtab, focused: "before" },
                { tag: "navigation off, Tab", navigation: false, key: Qt.Key_Tab, focused: "box" },
                { tag: "navigation off, Backtab", navigation: false, key: Qt.Key_Backtab, focused: "box" }
            ])
        }

        // The standard Tab handling: a group on or back, or nothing; never the holder.
        function test_tab(row) {
            const made = make(row)
            const before = createTemporaryObject(holderComponent, window, { y: 500 })
            const after = createTemporaryObject(holderComponent, window, { x: 600 })
            enableKeyboardNavigation = row.value.navigation
            focusManager.groups = [before, made.box, after]
            keyboardActive = row.value.navigation
            focusManager.focusGroupItem(made.box)
            keyClick(row.value.key)
            const items = { before: before, box: made.box, after: after }
            verify(items[row.value.focused].activeFocus, row.value.focused + " has the focus")
            compare(keyboardActive, row.value.navigation)
            compare(made.holder.passed, [])
        }

        function test_mousePress_data() {
            return perBox()
        }

        // A press opens the list as the standard control does; two of the boxes leave the keyboard mode.
        function test_mousePress(row) {
            const made = make(row)
            enableKeyboardNavigation = true
            focusManager.groups = [made.box]
            keyboardActive = true
            mouseClick(made.box)
            compare(made.box.popup.visible, true)
            compare(keyboardActive, !row.mouseLeavesKeyboardMode)
        }

        function test_mouseChoiceIsReported_data() {
            return perBox()
        }

        function test_mouseChoiceIsReported(row) {
            const made = make(row)
            const activated = createTemporaryObject(spyComponent, window, { target: made.box, signalName: "activated" })
            mouseClick(made.box)
            verify(made.box.popup.visible)
            // The list makes its rows when it is next laid out.
            tryVerify(() => findChild(made.box.popup.contentItem, "entry2"))
            mouseClick(findChild(made.box.popup.contentItem, "entry2"))
            compare(made.box.currentIndex, 2)
            compare(activated.count, 1)
            compare(activated.signalArguments[0][0], 2)
            compare(made.box.popup.visible, false)
        }
    }
}
