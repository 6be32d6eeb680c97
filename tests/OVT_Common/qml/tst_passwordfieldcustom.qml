import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: passwordComponent
        PasswordFieldCustom {
            x: 100
            y: 100
            label: "Password"
        }
    }

    Component {
        id: nextComponent
        TextFieldCustom {
            x: 100
            y: 200
            label: "Next"
        }
    }

    // Counts the keys that the eye buttons pass on.
    Component {
        id: holderComponent
        Item {
            property alias password: inner
            property int passedKeys: 0
            x: 100
            y: 100
            width: 450
            height: 64
            Keys.onPressed: (event) => { passedKeys++ }
            PasswordFieldCustom { id: inner }
        }
    }

    OVTTestCase {
        name: "PasswordFieldCustom"

        function field(control) {
            return findChild(control, "field")
        }

        function type(control, text) {
            field(control).forceActiveFocus()
            for (const c of text)
                keyClick(c)
        }

        function eyes(control) {
            return { show: findChild(control, "showButton"), hide: findChild(control, "hideButton") }
        }

        function test_defaults() {
            const control = createTemporaryObject(passwordComponent, window)
            compare(field(control).rightPadding, 40)
            compare(control.validator, passwordValidator)
            compare(control.echoMode, TextInput.Password)
            compare(control.showPassword, false)
            compare(control.passwordError, "")
            compare(control.errorFlag, false)
        }

        // The first rule the typed text breaks, its message upper-cased, shown under the field.
        function test_rulesInTheirOrder_data() {
            return [
                { tag: "digits only", typed: "1234", error: "MUST CONTAIN AT LEAST ONE LOWERCASE LETTER" },
                { tag: "upper case only", typed: "ABCD", error: "MUST CONTAIN AT LEAST ONE LOWERCASE LETTER" },
                { tag: "lower case only", typed: "abcd", error: "MUST CONTAIN AT LEAST ONE UPPERCASE LETTER" },
                { tag: "eight letters", typed: "Abcdefgh", error: "MUST CONTAIN AT LEAST ONE NUMBER" },
                { tag: "a digit added", typed: "Abcdefg1", error: "MUST CONTAIN AT LEAST ONE SPECIAL CHARACTER" },
                { tag: "every kind but short", typed: "Ab1!", error: "MUST CONTAIN AT LEAST 8 CHARACTERS" },
                { tag: "acceptable", typed: "Abcdefg1!", error: "" },
                { tag: "acceptable with a backslash", typed: "Abcdef1\\", error: "" },
                { tag: "acceptable with a quotation mark", typed: "Abcdef1\"", error: "" }
            ]
        }

        function test_rulesInTheirOrder(row) {
            const control = createTemporaryObject(passwordComponent, window)
            type(control, row.typed)
            compare(control.text, row.typed)
            compare(control.passwordError, row.error)
            compare(control.errorFlag, row.error !== "")
            compare(control.acceptableInput, row.error === "")
            if (row.error !== "") {
                compare(control.error_text, row.error)
                compare(findChild(control, "errorLine").visible, true)
            }
        }

        // Each added character brings the message of the first rule still broken.
        function test_messagesFollowTheTyping() {
            const control = createTemporaryObject(passwordComponent, window)
            const seen = []
            control.passwordErrorChanged.connect(function() { seen.push(control.passwordError) })
            type(control, "aB1!xyzw")
            compare(seen, ["MUST CONTAIN AT LEAST ONE UPPERCASE LETTER", "MUST CONTAIN AT LEAST ONE NUMBER",
                           "MUST CONTAIN AT LEAST ONE SPECIAL CHARACTER", "MUST CONTAIN AT LEAST 8 CHARACTERS", ""])
            compareColor(field(control).color, "#222")
        }

        function test_textIsRedUntilAcceptable() {
            const control = createTemporaryObject(passwordComponent, window)
            type(control, "Abcdefg1")
            compareColor(field(control).color, "red")
            keyClick("!")
            compareColor(field(control).color, "#222")
            compare(control.passwordError, "")
            keyClick(Qt.Key_Backspace)
            compareColor(field(control).color, "red")
            compare(control.passwordError, "MUST CONTAIN AT LEAST ONE SPECIAL CHARACTER")
            compare(control.errorFlag, true)
        }

        function test_emptyFieldShowsNoError() {
            const control = createTemporaryObject(passwordComponent, window)
            type(control, "ab")
            compare(control.errorFlag, true)
            keyClick(Qt.Key_Backspace)
            keyClick(Qt.Key_Backspace)
            compare(control.text, "")
            compare(control.errorFlag, false)
            compare(control.passwordError, "MUST CONTAIN AT LEAST ONE LOWERCASE LETTER")
            compare(findChild(control, "errorLine").visible, false)
        }

        function test_twentyFirstKeyRefused() {
            const control = createTemporaryObject(passwordComponent, window)
            type(control, "Abcdefghijklmnopq1!x")
            compare(control.text.length, 20)
            compare(control.passwordError, "")
            keyClick("y")
            compare(control.text, "Abcdefghijklmnopq1!x")
            compare(control.passwordError, "")
            compare(control.errorFlag, false)
        }

        function test_charactersOutsideTheSetRefused_data() {
            return [
                { tag: "apostrophe", key: "'" },
                { tag: "space", key: " " }
            ]
        }

        function test_charactersOutsideTheSetRefused(row) {
            const control = createTemporaryObject(passwordComponent, window)
            type(control, "Ab")
            keyClick(row.key)
            compare(control.text, "Ab")
            compare(control.passwordError, "MUST CONTAIN AT LEAST ONE NUMBER")
        }

        // A text the view writes is judged too: length and foreign characters only show up this way.
        function test_textWrittenByTheView_data() {
            return [
                { tag: "too long", text: "Abcdefghijklmnopqr1!x", error: "MUST CONTAIN MAXIMUM 20 CHARACTERS" },
                { tag: "outside the set", text: "Abcdefg1! x",
                  error: "MUST CONTAIN ONLY LETTERS, NUMBERS AND SPECIAL CHARACTERS" }
            ]
        }

        function test_textWrittenByTheView(row) {
            const control = createTemporaryObject(passwordComponent, window)
            control.text = row.text
            compare(control.passwordError, row.error)
            compare(control.errorFlag, true)
        }

        function test_validatePasswordCalledByTheView() {
            const control = createTemporaryObject(passwordComponent, window, { confirmPassword: true })
            control.text = "abc"
            compare(control.passwordError, "")
            control.validatePassword(control.text)
            compare(control.passwordError, "MUST CONTAIN AT LEAST ONE UPPERCASE LETTER")
            compare(control.errorFlag, true)
        }

        function test_confirmationShowsNoMessage() {
            const control = createTemporaryObject(passwordComponent, window, { confirmPassword: true })
            type(control, "abc")
            compare(control.passwordError, "")
            compare(control.errorFlag, false)
            compareColor(field(control).color, "red")
            type(control, "Abcdefg1!")
            compareColor(field(control).color, "#222")
        }

        function test_viewWithoutRuleTakesAnyText() {
            const control = createTemporaryObject(passwordComponent, window, { confirmPassword: true, validator: null })
            type(control, "any text 'here'")
            compare(control.text, "any text 'here'")
            compareColor(field(control).color, "#222")
        }

        function test_eyeButtons() {
            const control = createTemporaryObject(passwordComponent, window)
            const eye = eyes(control)
            compare([eye.show.x, eye.show.y, eye.show.width, eye.show.height], [410, 17, 30, 30])
            compare([eye.hide.x, eye.hide.y], [410, 17])
            compare(eye.show.visible, true)
            compare(eye.hide.visible, false)
            compare(eye.show.border.width, 1)
            compareColor(eye.show.border.color, "transparent")
            compare(findChild(eye.show, "eyePicture").source, "qrc:/OVT_Common/images/eye.png")
            compare(findChild(eye.hide, "eyePicture").source, "qrc:/OVT_Common/images/eye-off.png")
        }

        // A click shows or hides the text at once and leaves the keyboard focus where it was.
        function test_eyeClicks() {
            const control = createTemporaryObject(passwordComponent, window)
            type(control, "Secret1!")
            keyboardActive = true
            const eye = eyes(control)
            compare(field(control).font.pixelSize, 22)
            mouseClick(eye.show)
            compare(keyboardActive, false)
            compare(control.showPassword, true)
            compare(control.echoMode, TextInput.Normal)
            compare(field(control).font.pixelSize, 14)
            compare(eye.hide.visible, true)
            verify(field(control).activeFocus)
            mouseClick(eye.hide)
            compare(control.showPassword, false)
            compare(control.echoMode, TextInput.Password)
            compare(field(control).font.pixelSize, 22)
        }

        function test_tabFromTheField_data() {
            return [
                { tag: "empty goes to the next group", text: "", onEye: false },
                { tag: "typed goes to the eye", text: "Ab", onEye: true }
            ]
        }

        function test_tabFromTheField(row) {
            const control = createTemporaryObject(passwordComponent, window)
            const next = createTemporaryObject(nextComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [control, next]
            keyboardActive = true
            verify(field(control).activeFocus)
            for (const c of row.text)
                keyClick(c)
            keyClick(Qt.Key_Tab)
            verify(row.onEye ? eyes(control).show.activeFocus : field(next).activeFocus)
            compare(focusManager.currentIndex, row.onEye ? 0 : 1)
            if (!row.onEye)
                return
            compare(eyes(control).show.border.width, 2)
            compareColor(eyes(control).show.border.color, "#327fdf")
            keyClick(Qt.Key_Backtab)
            verify(field(control).activeFocus)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(field(next).activeFocus)
        }

        // After mouse use a Tab turns keyboard mode on and leaves the focus on this field.
        function test_tabAfterMouseUseStaysOnTheField() {
            const control = createTemporaryObject(passwordComponent, window)
            const next = createTemporaryObject(nextComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [next, control]
            mouseClick(field(control))
            keyClick("a")
            keyClick(Qt.Key_Tab)
            compare(keyboardActive, true)
            verify(field(control).activeFocus)
            compare(focusManager.currentIndex, 1)
        }

        // Space moves between the two eye buttons, showing and hiding the text.
        function test_spaceOnTheEyes() {
            const control = createTemporaryObject(passwordComponent, window)
            const next = createTemporaryObject(nextComponent, window)
            enableKeyboardNavigation = true
            focusManager.groups = [control, next]
            keyboardActive = true
            keyClick("a")
            keyClick(Qt.Key_Tab)
            const eye = eyes(control)
            keyClick(Qt.Key_Space)
            compare(control.showPassword, true)
            compare(field(control).font.pixelSize, 14)
            verify(eye.hide.activeFocus)
            keyClick(Qt.Key_Return)
            compare(control.showPassword, false)
            compare(field(control).font.pixelSize, 22)
            verify(eye.show.activeFocus)
        }

        function test_eyeKeysWithNavigationOff_data() {
            return [
                { tag: "Tab", key: Qt.Key_Tab, passed: 0 },
                { tag: "Backtab", key: Qt.Key_Backtab, passed: 0 },
                { tag: "Space", key: Qt.Key_Space, passed: 1 },
                { tag: "Return", key: Qt.Key_Return, passed: 1 },
                { tag: "a letter", key: Qt.Key_A, passed: 1 }
            ]
        }

        function test_eyeKeysWithNavigationOff(row) {
            const holder = createTemporaryObject(holderComponent, window)
            const eye = eyes(holder.password)
            eye.show.forceActiveFocus()
            keyClick(row.key)
            verify(eye.show.activeFocus)
            compare(holder.password.showPassword, false)
            compare(holder.passedKeys, row.passed)
            compare(keyboardActive, false)
        }
    }
}
