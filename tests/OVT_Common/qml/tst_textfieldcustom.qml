import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: fieldComponent
        TextFieldCustom {
            x: 100
            y: 100
            label: "User name"
        }
    }

    // Records the error state that the field had when it announced the focus, and its changes.
    Component {
        id: recordingComponent
        TextFieldCustom {
            property var focusSeen: []
            property int changes: 0
            property int tabs: 0
            x: 100
            y: 100
            onGotFocus: focusSeen.push(errorFlag)
            onChanged: changes++
            onTabPressed: tabs++
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    OVTTestCase {
        name: "TextFieldCustom"

        function field(control) {
            return findChild(control, "field")
        }

        function background(control) {
            return findChild(control, "fieldBackground")
        }

        // Three fields in a form, the middle one under test, navigation on.
        function form() {
            const fields = [createTemporaryObject(fieldComponent, window, { y: 20 }),
                            createTemporaryObject(recordingComponent, window, { y: 100 }),
                            createTemporaryObject(fieldComponent, window, { y: 180 })]
            enableKeyboardNavigation = true
            focusManager.groups = fields
            return fields
        }

        function test_layout_data() {
            return [
                { tag: "standard", cstyle: 0, fieldY: 12 },
                { tag: "moved up", cstyle: 1, fieldY: 6 }
            ]
        }

        function test_layout(row) {
            const control = createTemporaryObject(fieldComponent, window, { cstyle: row.cstyle, star: true })
            compare([control.width, control.height], [450, 64])
            compareColor(control.color, "transparent")
            const label = findChild(control, "label")
            compare([label.x, label.y, label.font.pixelSize], [0, 0, 10])
            compare(label.text, "User name")
            compareColor(label.color, "#555")
            const star = findChild(control, "star")
            compare(star.visible, true)
            compare(star.text, "*")
            compare(star.x, label.implicitWidth + 6)
            compare(star.y, -2)
            compare(star.font.pixelSize, 20)
            compareColor(star.color, "#666")
            const f = field(control)
            compare([f.x, f.y, f.width, f.height], [0, row.fieldY, 450, 40])
            compare([f.topPadding, f.bottomPadding, f.leftPadding, f.rightPadding], [6, 6, 10, 0])
            compare(f.placeholderText, "...")
            compareColor(f.placeholderTextColor, "#888")
            compareColor(f.selectionColor, "cyan")
            compare(background(control).radius, 2)
            compare(f.Accessible.role, Accessible.EditableText)
            compare(f.Accessible.name, "User name")
            compare(control.defaultFocusItem, f)
        }

        function test_starHiddenByDefault() {
            const control = createTemporaryObject(fieldComponent, window)
            compare(findChild(control, "star").visible, false)
        }

        function test_rightPadding() {
            const control = createTemporaryObject(fieldComponent, window, { textFieldPadding: 25 })
            compare(field(control).rightPadding, 25)
        }

        function test_textColourFollowsTheValidator() {
            const control = createTemporaryObject(fieldComponent, window)
            control.text = "abc"
            compareColor(field(control).color, "#222")
            control.validator = usernameValidator
            compareColor(field(control).color, "red")
            compare(control.acceptableInput, false)
            control.text = "abcde"
            compareColor(field(control).color, "#222")
            compare(control.acceptableInput, true)
        }

        function test_fill_data() {
            return [
                { tag: "enabled", enabled: true, focus: false, fill: "white" },
                { tag: "focused", enabled: true, focus: true, fill: "#ebfafe" },
                { tag: "disabled", enabled: false, focus: false, fill: "#F6F7FA" }
            ]
        }

        function test_fill(row) {
            const control = createTemporaryObject(fieldComponent, window, { enabled: row.enabled })
            if (row.focus)
                field(control).forceActiveFocus()
            compareColor(background(control).color, row.fill)
            compareColor(control.tfColor, row.enabled ? "white" : "#F6F7FA")
        }

        // The border, first rule that holds: focus outline, error, disabled, focused, enabled.
        function test_border_data() {
            return [
                { tag: "enabled", props: {}, focus: "none", width: 1, color: "gold" },
                { tag: "focused", props: {}, focus: "mouse", width: 1, color: "blue" },
                { tag: "disabled", props: { enabled: false }, focus: "none", width: 1, color: "#C4C7D5" },
                { tag: "error", props: { errorFlag: true }, focus: "none", width: 1, color: "red" },
                { tag: "error over disabled", props: { errorFlag: true, enabled: false }, focus: "none", width: 1,
                  color: "red" },
                { tag: "keyboard focus", props: {}, focus: "keyboard", width: 3, color: "#327fdf" },
                { tag: "keyboard focus, accessibility", props: {}, focus: "keyboard", acc: true, width: 1,
                  color: "blue" }
            ]
        }

        function test_border(row) {
            const control = createTemporaryObject(fieldComponent, window, row.props)
            if (row.focus === "keyboard") {
                enableKeyboardNavigation = true
                enableAccessibility = row.acc === true
                focusManager.groups = [control]
                keyboardActive = true
                verify(field(control).activeFocus)
            } else if (row.focus === "mouse") {
                mouseClick(field(control))
            }
            compare(background(control).border.width, row.width)
            compareColor(background(control).border.color, row.color)
            compareColor(control.tfBorderColor, row.color)
        }

        // The outline wins over the error border while the error line stays.
        function test_outlineOverAnError() {
            const control = createTemporaryObject(fieldComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [control]
            keyboardActive = true
            control.errorFlag = true
            compare(background(control).border.width, 3)
            compare(findChild(control, "errorLine").visible, true)
        }

        function test_errorDisplays_data() {
            return [
                { tag: "bar", index: 1, shown: "errorBar" },
                { tag: "line", index: 2, shown: "errorLine" },
                { tag: "dot", index: 3, shown: "errorDot" }
            ]
        }

        function test_errorDisplays(row) {
            const control = createTemporaryObject(fieldComponent, window,
                                                  { errorFlagIndex: row.index, error_text: "NAME TAKEN" })
            const names = ["errorBar", "errorLine", "errorDot"]
            compare(names.map((n) => findChild(control, n).visible), [false, false, false])
            control.errorFlag = true
            compare(names.map((n) => findChild(control, n).visible), names.map((n) => n === row.shown))
        }

        function test_errorLineGeometry() {
            const control = createTemporaryObject(fieldComponent, window, { errorFlag: true, error_text: "NAME TAKEN" })
            const line = findChild(control, "errorLine")
            compare(line.text, "NAME TAKEN")
            compare([line.x, line.y, line.font.pixelSize], [10, 52, 10])
            compareColor(line.color, "red")
        }

        // An error longer than the field wraps under it, and the control grows by its lines.
        function test_longErrorWrapsUnderTheField() {
            const control = createTemporaryObject(fieldComponent, window, { width: 200, errorFlag: true,
                error_text: "CREDENTIALS GO ONLY OVER HTTPS: REMOVE \"HTTP://\" OR THE USERNAME AND PASSWORD" })
            const line = findChild(control, "errorLine")
            compare(line.width, 190)
            verify(line.lineCount > 1)
            verify(line.contentWidth <= line.width)
            compare(control.height, line.y + line.height)
            control.errorFlag = false
            compare(control.height, 64)
        }

        function test_errorBarShowsTheLeftHalf() {
            const control = createTemporaryObject(fieldComponent, window, { errorFlag: true, errorFlagIndex: 1 })
            const bar = findChild(control, "errorBar")
            compare([bar.x, bar.y, bar.width, bar.height], [2, 14, 5, 36])
            compare(bar.clip, true)
            const inner = bar.children[0]
            compare([inner.width, inner.height, inner.radius], [10, 36, 2])
            compareColor(inner.color, "#aaff0000")
        }

        function test_errorDotRedOnlyWhileDisabled() {
            const control = createTemporaryObject(fieldComponent, window, { errorFlag: true, errorFlagIndex: 3 })
            const dot = findChild(control, "errorDot")
            compare([dot.x, dot.y, dot.width, dot.height], [2, 14, 6, 6])
            compareColor(dot.color, "transparent")
            control.enabled = false
            compareColor(dot.color, "red")
        }

        function test_fontSize_data() {
            return [
                { tag: "normal", echo: TextInput.Normal, text: "abc", size: 14 },
                { tag: "masked", echo: TextInput.Password, text: "abc", size: 22 },
                { tag: "masked and empty", echo: TextInput.Password, text: "", size: 14 }
            ]
        }

        function test_fontSize(row) {
            const control = createTemporaryObject(fieldComponent, window, { echoMode: row.echo, text: row.text })
            compare(field(control).font.pixelSize, row.size)
        }

        // The focus announces itself first, then clears the error and selects the text.
        function test_gainingFocus() {
            const control = createTemporaryObject(recordingComponent, window, { text: "operator", errorFlag: true })
            mouseClick(field(control))
            compare(control.focusSeen, [true])
            compare(control.errorFlag, false)
            compare(field(control).selectedText, "operator")
        }

        function test_errorSetWhileFocusedStays() {
            const control = createTemporaryObject(fieldComponent, window)
            field(control).forceActiveFocus()
            control.errorFlag = true
            compareColor(background(control).border.color, "red")
            compare(findChild(control, "errorLine").visible, true)
            control.release()
            compare(field(control).activeFocus, false)
            compare(control.errorFlag, true)
            field(control).forceActiveFocus()
            compare(control.errorFlag, false)
        }

        function test_pressLeavesKeyboardMode() {
            const control = createTemporaryObject(fieldComponent, window)
            keyboardActive = true
            mousePress(field(control))
            compare(keyboardActive, false)
            mouseRelease(field(control))
        }

        function test_changedOnTypingAndWriting() {
            const control = createTemporaryObject(recordingComponent, window)
            field(control).forceActiveFocus()
            keyClick("a")
            keyClick("b")
            compare(control.changes, 2)
            control.text = "new"
            compare(control.changes, 3)
        }

        function test_readOnly() {
            const control = createTemporaryObject(fieldComponent, window, { readOnly: true, text: "fixed" })
            field(control).forceActiveFocus()
            keyClick("a")
            compare(control.text, "fixed")
        }

        function test_tab_data() {
            return [
                { tag: "Tab in keyboard mode", key: Qt.Key_Tab, active: true, focused: 2, tabs: 1 },
                { tag: "Tab after mouse use stays", key: Qt.Key_Tab, active: false, focused: 1, tabs: 1 },
                { tag: "Backtab in keyboard mode", key: Qt.Key_Backtab, active: true, focused: 0, tabs: 0 },
                { tag: "Backtab after mouse use stays", key: Qt.Key_Backtab, active: false, focused: 1, tabs: 0 }
            ]
        }

        // After mouse use the key turns keyboard mode on and keeps the focus on this field.
        function test_tab(row) {
            const fields = form()
            if (row.active)
                keyboardActive = true
            focusManager.focusGroup(1)
            keyClick(row.key)
            compare(fields[1].tabs, row.tabs)
            compare(keyboardActive, true)
            verify(field(fields[row.focused]).activeFocus)
            compare(focusManager.currentIndex, row.focused)
        }

        function test_tabWithNavigationOff_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab },
                { tag: "Backtab", key: Qt.Key_Backtab },
                { tag: "Return", key: Qt.Key_Return }
            ]
        }

        function test_tabWithNavigationOff(row) {
            const fields = form()
            enableKeyboardNavigation = false
            focusManager.focusGroup(1)
            keyClick(row.key)
            compare(fields[1].tabs, 0)
            compare(keyboardActive, false)
            compare(focusManager.currentIndex, 1)
        }

        // Return moves on without the Tab's extra step, so that after mouse use the first group has it.
        function test_return_data() {
            return [
                { tag: "in keyboard mode", active: true, focused: 2 },
                { tag: "after mouse use", active: false, focused: 0 }
            ]
        }

        function test_return(row) {
            const fields = form()
            if (row.active)
                keyboardActive = true
            focusManager.focusGroup(1)
            const spy = createTemporaryObject(spyComponent, window, { target: field(fields[1]), signalName: "accepted" })
            keyClick(Qt.Key_Return)
            compare(keyboardActive, true)
            verify(field(fields[row.focused]).activeFocus)
            compare(spy.count, 0)
        }

        function test_returnAndEnterLeftToTheField_data() {
            return [
                { tag: "Return, navigation off", key: Qt.Key_Return, nav: false },
                { tag: "Enter, navigation on", key: Qt.Key_Enter, nav: true }
            ]
        }

        function test_returnAndEnterLeftToTheField(row) {
            const fields = form()
            enableKeyboardNavigation = row.nav
            focusManager.focusGroup(1)
            const spy = createTemporaryObject(spyComponent, window, { target: field(fields[1]), signalName: "accepted" })
            keyClick(row.key)
            compare(spy.count, 1)
            verify(field(fields[1]).activeFocus)
            compare(keyboardActive, false)
        }

        // A text of `length` letters.
        function letters(length) {
            let text = ""
            for (let i = 0; i < length; ++i)
                text += String.fromCharCode(97 + i % 26)
            return text
        }

        function pasteInto(control, text) {
            mouseClick(field(control))
            keyClick(Qt.Key_A, Qt.ControlModifier)
            testClipboard.text = text
            keyClick(Qt.Key_V, Qt.ControlModifier)
        }

        // Pasted control characters never stay in the one line; the rest of the paste does, the cursor
        // after it.
        function test_controlCharactersAreTakenOut_data() {
            return [
                { tag: "start of heading", pasted: "Ro\u0001me", kept: "Rome" },
                { tag: "escape", pasted: "\u001bRome", kept: "Rome" },
                { tag: "delete", pasted: "Rome\u007f", kept: "Rome" },
                { tag: "tab", pasted: "New\tYork", kept: "NewYork" },
                { tag: "NUL", pasted: "Ro\u0000me", kept: "Rome" },
                { tag: "line breaks", pasted: "Rome\r\nItaly", kept: "RomeItaly" },
                { tag: "all at once", pasted: "\u0000A\u0001B\u001bC\u007fD\tE\u001f", kept: "ABCDE" },
                { tag: "letters beyond ASCII stay", pasted: "K\u00f6ln \u00e0 \u0080", kept: "K\u00f6ln \u00e0 \u0080" }
            ]
        }

        function test_controlCharactersAreTakenOut(row) {
            const control = createTemporaryObject(recordingComponent, window)
            pasteInto(control, row.pasted)
            compare(control.text, row.kept)
            compare(field(control).cursorPosition, row.kept.length)
            verify(!control.errorFlag)
            verify(control.changes > 0)
        }

        // At most the holder's length (the toolkit's 32,767 unless given); a longer paste is cut there
        // and the error line says so, never a silent cut.
        function test_theLengthIsKeptAndTold_data() {
            return [
                { tag: "256 fit", maximum: 256, length: 256, kept: 256, told: false },
                { tag: "300 cut at 256", maximum: 256, length: 300, kept: 256, told: true },
                { tag: "40000 cut at 256", maximum: 256, length: 40000, kept: 256, told: true },
                { tag: "21 cut at 20", maximum: 20, length: 21, kept: 20, told: true },
                { tag: "40000 cut at the toolkit's length", maximum: 0, length: 40000, kept: 32767, told: true }
            ]
        }

        function test_theLengthIsKeptAndTold(row) {
            const control = createTemporaryObject(fieldComponent, window,
                                                  row.maximum > 0 ? { maximumLength: row.maximum } : {})
            if (row.maximum === 0)
                compare(control.maximumLength, 32767)
            const text = letters(row.length)
            pasteInto(control, text)
            compare(control.text, text.substring(0, row.kept))
            compare(control.errorFlag, row.told)
            const line = findChild(control, "errorLine")
            compare(line.visible, row.told)
            if (row.told)
                compare(line.text, "MUST CONTAIN AT MOST " + row.kept + " CHARACTERS")
        }

        // The message of a cut goes with the next edit, and when the field is disabled (a record shown
        // again in view mode); an error of the holder's stays.
        function test_theCutMessageGoes() {
            const control = createTemporaryObject(fieldComponent, window, { maximumLength: 256 })
            pasteInto(control, letters(300))
            verify(control.errorFlag)
            keyClick(Qt.Key_Backspace)
            compare(control.text.length, 255)
            verify(!control.errorFlag, "gone with the next edit")
            pasteInto(control, letters(300))
            verify(control.errorFlag)
            control.enabled = false
            verify(!control.errorFlag, "gone when disabled")
            control.enabled = true
            control.error_text = "PLEASE ENTER THE CITY"
            control.errorFlag = true
            control.enabled = false
            verify(control.errorFlag, "the holder's error stays")
        }

        // A key typed into a full field pushes no character beyond the length.
        function test_typingIntoAFullField() {
            const control = createTemporaryObject(fieldComponent, window, { maximumLength: 256 })
            pasteInto(control, letters(256))
            keyClick(Qt.Key_Home)
            keyClick("z")
            compare(control.text.length, 256)
            compare(control.text, "z" + letters(255))
            verify(control.errorFlag)
        }
    }
}
