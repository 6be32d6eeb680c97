import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A view row: a group before the search field, the field, a group after it; `passed` records the
    // keys the field leaves to its holder.
    Component {
        id: rowComponent
        Item {
            property alias before: beforeButton
            property alias search: searchField
            property alias after: afterButton
            property var passed: []
            property var changedAt: []
            anchors.fill: parent

            ButtonSet02 {
                id: beforeButton
                x: 20
                y: 100
            }
            SearchField {
                id: searchField
                x: 100
                y: 100
                Keys.onPressed: (event) => passed.push(event.key)
                onChanged: changedAt.push(testClock.elapsed)
            }
            ButtonSet02 {
                id: afterButton
                x: 400
                y: 100
            }
        }
    }

    OVTTestCase {
        name: "SearchField"

        function make() {
            testClock.take()
            return createTemporaryObject(rowComponent, window)
        }

        function part(view, name) {
            return findChild(view.search, name)
        }

        // In 1 ms frames, so that a timer runs out exactly on time.
        function advanceExactly(ms) {
            for (let i = 0; i < ms; ++i)
                testClock.advance(1)
        }

        function typeText(text) {
            for (const c of text)
                keyClick(c)
        }

        // With keyboard navigation under way and the focus in the text field.
        function navigate(view, groups) {
            enableKeyboardNavigation = true
            focusManager.groups = groups || [view.before, view.search, view.after]
            keyboardActive = true
            focusManager.focusGroupItem(view.search)
            verify(part(view, "textField").activeFocus)
        }

        function test_geometry_data() {
            return [
                { tag: "empty", text: "" },
                { tag: "with text", text: "smith" }
            ]
        }

        // The text area stays put whether the clear button shows or not.
        function test_geometry(row) {
            const view = make()
            view.search.text = row.text
            compare([view.search.width, view.search.height], [250, 40])
            const magnifier = part(view, "magnifier")
            compare([magnifier.x, magnifier.y, magnifier.width, magnifier.height], [5, 5, 30, 30])
            const clear = part(view, "clearButton")
            compare([clear.x, clear.y, clear.width, clear.height, clear.radius], [229, 12, 16, 16, 8])
            compare(clear.visible, row.text !== "")
            const field = part(view, "textField")
            compare([field.x, field.x + field.width], [40, 224])
            verify(Math.abs(field.y + field.height / 2 - 20) <= 0.5, "centred: " + field.y)
            compare(field.background.implicitHeight, ovtGS.textNormalSize + 8)
            compare(field.background.implicitWidth, 100)
        }

        // A picture, not a button: greyed, borderless, no tooltip.
        function test_magnifier() {
            const view = make()
            const magnifier = part(view, "magnifier")
            compare(magnifier.imageSource, "qrc:/OVT_Common/images/zoom.png")
            compare(magnifier.tooltipText, "Search")
            compare(magnifier.Accessible.name, "Search")
            compare(magnifier.enabled, false)
            compareColor(magnifier.backLight, "#999999")
            compareColor(magnifier.border.color, "transparent")
            mouseMove(magnifier, 15, 15)
            magnifier.tooltipItem()
            compare(findChild(magnifier, "tooltip").visible, false)
            compareColor(magnifier.backLight, "#999999")
        }

        function test_clearButton() {
            const view = make()
            const clear = part(view, "clearButton")
            compare(clear.imageSource, "qrc:/OVT_Common/images/close.png")
            compare(clear.tooltipText, "Clear")
            compare(clear.Accessible.name, "Clear")
            compare(clear.visible, false)
            mouseClick(part(view, "textField"))
            keyClick(Qt.Key_A)
            compare(clear.visible, true)
            keyClick(Qt.Key_Backspace)
            compare(clear.visible, false)
        }

        function test_textField() {
            const view = make()
            const field = part(view, "textField")
            compare(view.search.defaultFocusItem, field)
            compare(field.placeholderText, "search...")
            compareColor(field.placeholderTextColor, "#888")
            compareColor(field.color, "#333")
            compareColor(field.selectionColor, "cyan")
            view.search.placeHolderText = ""
            compare(field.placeholderText, "")
        }

        function test_frame_data() {
            return [
                { tag: "resting", focus: "none", keyboard: false, width: 1, color: "#bbbbbb" },
                { tag: "text field focused by mouse", focus: "field", keyboard: false, width: 1, color: "#327fdf" },
                { tag: "keyboard focus", focus: "field", keyboard: true, width: 3, color: "#327fdf" },
                { tag: "clear button focused", focus: "clear", keyboard: true, width: 1, color: "#bbbbbb" }
            ]
        }

        function test_frame(row) {
            const view = make()
            view.search.text = "abc"
            if (row.keyboard)
                navigate(view)
            if (row.focus === "field")
                part(view, "textField").forceActiveFocus()
            if (row.focus === "clear")
                part(view, "clearButton").forceActiveFocus()
            compareColor(view.search.color, "#eeeeee")
            compare(view.search.radius, 0)
            compare(view.search.border.width, row.width)
            compareColor(view.search.border.color, row.color)
        }

        function test_accentColour() {
            const view = make()
            view.search.accentColor = "orange"
            view.search.tf_focus = true
            verify(part(view, "textField").focus)
            compareColor(view.search.border.color, "orange")
        }

        // One character every 300 ms for 3 s: `changed` a second after each first change of a quiet spell.
        function test_changedWhileTyping() {
            const view = make()
            mouseClick(part(view, "textField"))
            testClock.take()
            for (let t = 0; t <= 3000; t += 300) {
                if (t > 0)
                    advanceExactly(300)
                keyClick(Qt.Key_A)
            }
            advanceExactly(1500)
            compare(view.changedAt, [1000, 2200, 3400])
            compare(view.search.text, "aaaaaaaaaaa")
        }

        function test_holderWrites_data() {
            return [
                { tag: "a new text", initial: "abc", written: "xyz", changed: [1000] },
                { tag: "the same text", initial: "abc", written: "abc", changed: [] }
            ]
        }

        // A holder's write counts as a change; writing the same text is none.
        function test_holderWrites(row) {
            const view = make()
            view.search.text = row.initial
            testClock.advance(2000)
            view.changedAt = []
            const start = testClock.elapsed
            view.search.text = row.written
            advanceExactly(2000)
            compare(view.changedAt.map((t) => t - start), row.changed)
        }

        function test_clearByMouse() {
            const view = make()
            enableKeyboardNavigation = true
            focusManager.groups = [view.search]
            mouseClick(part(view, "textField"))
            typeText("abc")
            testClock.advance(400)
            keyboardActive = true
            mouseClick(part(view, "clearButton"))
            compare(view.search.text, "")
            compare(part(view, "clearButton").visible, false)
            verify(part(view, "textField").activeFocus)
            compare(keyboardActive, false)
            // Within the second the typing started.
            testClock.advance(600)
            compare(view.changedAt, [1000])
            testClock.advance(2000)
            compare(view.changedAt, [1000])
        }

        function test_clearByKey() {
            const view = make()
            view.search.text = "abc"
            testClock.advance(1000)
            navigate(view)
            keyClick(Qt.Key_Tab)
            verify(part(view, "clearButton").activeFocus)
            keyClick(Qt.Key_Space)
            compare(view.search.text, "")
            verify(part(view, "textField").activeFocus)
            compare(focusManager.currentIndex, 0)
            testClock.advance(1000)
            compare(view.changedAt, [1000, 2000])
        }

        // Tab with text: the clear button, one group back; Tab again: two steps on, past the field.
        function test_tabPathThroughTheClearButton() {
            const view = make()
            view.search.text = "abc"
            navigate(view)
            compare(focusManager.currentIndex, 1)
            keyClick(Qt.Key_Tab)
            verify(part(view, "clearButton").activeFocus)
            compare(focusManager.currentIndex, 0)
            keyClick(Qt.Key_Tab)
            verify(view.after.activeFocus)
            compare(focusManager.currentIndex, 2)
            compare(keyboardActive, true)
        }

        // Backtab on the clear button: back in the text field, the current group one further back.
        function test_backtabFromTheClearButton() {
            const view = make()
            view.search.text = "abc"
            navigate(view)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Backtab)
            verify(part(view, "textField").activeFocus)
            compare(focusManager.currentIndex, 2)
        }

        function test_tabFromAnEmptyField_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, focused: "after", index: 2 },
                { tag: "Backtab", key: Qt.Key_Backtab, focused: "before", index: 0 }
            ]
        }

        function test_tabFromAnEmptyField(row) {
            const view = make()
            navigate(view)
            keyClick(row.key)
            verify(view[row.focused].activeFocus)
            compare(focusManager.currentIndex, row.index)
        }

        function test_onlyGroupComesBackToTheTextField() {
            const view = make()
            view.search.text = "abc"
            navigate(view, [view.search])
            keyClick(Qt.Key_Tab)
            verify(part(view, "clearButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(part(view, "textField").activeFocus)
        }

        function test_tabWithNavigationOff_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab },
                { tag: "Backtab", key: Qt.Key_Backtab }
            ]
        }

        function test_tabWithNavigationOff(row) {
            const view = make()
            view.search.text = "abc"
            focusManager.groups = [view.before, view.search, view.after]
            mouseClick(part(view, "textField"))
            keyClick(row.key)
            verify(part(view, "textField").activeFocus)
            compare(keyboardActive, false)
            compare(view.passed, [])
        }

        // The first Tab after the mouse was used restarts at the first group.
        function test_firstTabAfterTheMouse() {
            const view = make()
            view.search.text = "abc"
            enableKeyboardNavigation = true
            focusManager.groups = [view.before, view.search, view.after]
            mouseClick(part(view, "textField"))
            keyClick(Qt.Key_Tab)
            compare(keyboardActive, true)
            verify(view.before.activeFocus)
        }

        function test_pressLeavesKeyboardMode() {
            const view = make()
            navigate(view)
            mousePress(part(view, "textField"))
            compare(keyboardActive, false)
            mouseRelease(part(view, "textField"))
        }

        function test_unusedKeysReachTheHolder() {
            const view = make()
            mouseClick(part(view, "textField"))
            keyClick(Qt.Key_A)
            for (const key of [Qt.Key_Up, Qt.Key_Down, Qt.Key_Return, Qt.Key_Enter, Qt.Key_Escape])
                keyClick(key)
            compare(view.passed, [Qt.Key_Up, Qt.Key_Down, Qt.Key_Return, Qt.Key_Enter, Qt.Key_Escape])
            compare(view.search.text, "a")
        }

        function test_disabled() {
            const view = make()
            view.search.enabled = false
            enableKeyboardNavigation = true
            focusManager.groups = [view.before, view.search, view.after]
            keyboardActive = true
            verify(view.before.activeFocus)
            keyClick(Qt.Key_Tab)
            verify(view.after.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(view.before.activeFocus)
            mouseClick(part(view, "textField"))
            verify(!part(view, "textField").activeFocus)
            keyClick(Qt.Key_A)
            compare(view.search.text, "")
            compare(part(view, "textField").placeholderText, "search...")
        }
    }
}
