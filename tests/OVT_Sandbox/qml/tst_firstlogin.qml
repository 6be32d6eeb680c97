import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import Nuvrel 1.0
import "support"

// The first-login form on the login screen of an archive without accounts: its checks in their
// order, the account it creates and that it cannot be left otherwise.
TestMainWindow {
    id: window

    ShellTestCase {
        name: "FirstLogin"

        property var form: null

        function openForm() {
            openWindow()
            form = screenPart("firstlogin")
            verify(form.visible)
            tryVerify(() => form.opened)
        }

        function field(name) {
            const found = findChild(form.contentItem, name)
            verify(found, name)
            return found
        }

        function fill(name, text) {
            typeInto(findChild(field(name), "field"), text)
        }

        function fillAll(values) {
            for (const name in values)
                fill(name, values[name])
        }

        function save() {
            mouseClick(field("saveButton"))
        }

        readonly property var goodForm: ({ o_first_name: "Ada", o_last_name: "Lovelace", o_username: "ada-admin",
                                           o_password: "Secret1!", o_password2: "Secret1!", o_passwordhint: "engine" })

        function errorsShown() {
            const shown = {}
            for (const name of ["o_first_name", "o_last_name", "o_username", "o_password", "o_password2", "o_passwordhint"]) {
                if (field(name).errorFlag)
                    shown[name] = field(name).error_text
            }
            return shown
        }

        function test_frame() {
            openForm()
            compare([form.width, form.height], [500, 700])
            verify(form.modal)
            compare(form.closePolicy, Popup.NoAutoClose)
            compare(form.x, (screen().width - 500) / 2)
            compareColor(form.background.color, "white")
            compare(form.background.radius, 12)
            compareColor(form.background.border.color, "#ddd")
            compare(field("o_username").label, "USERNAME (AT LEAST 5 CHARACTERS)")
            compare(field("o_password").label, "PASSWORD (AT LEAST 8 CHARACTERS)")
            compare(field("o_password2").confirmPassword, true)
            for (const name of ["o_first_name", "o_last_name", "o_username", "o_password", "o_password2"])
                verify(field(name).star, name)
            verify(!field("o_passwordhint").star)
            compare(field("o_username").validator, part("usernameValidator"))
            compare(field("o_password").validator, part("passwordValidator"))
            compare(field("saveButton").tooltipText, "Save")
            compare(field("saveButton").width, ovtGS.archiveTopButtonDim)
        }

        // Neither Escape nor a press outside closes it.
        function test_cannotBeLeft() {
            openForm()
            keyClick(Qt.Key_Escape)
            mouseClick(screen(), 5, screen().height - 5)
            verify(form.visible)
        }

        // The empty form flags every required field; the user name shows its length rule.
        function test_emptyForm() {
            openForm()
            save()
            compare(errorsShown(), {
                o_first_name: "PLEASE ENTER THE FIRST NAME",
                o_last_name: "PLEASE ENTER THE LAST NAME",
                o_username: "MUST CONTAIN AT LEAST 5 CHARACTERS",
                o_password: "PLEASE ENTER THE PASSWORD",
                o_password2: "PLEASE CONFIRM THE PASSWORD"
            })
            compare(form.errorList, ["Please enter the username", "Must contain at least 5 characters",
                                     "Please enter the first name", "Please enter the last name",
                                     "Please enter the password", "Please confirm the password"])
            verify(form.visible)
            compare(shellTest.operatorCount(), 0)
            verify(field("saveButton").activeFocus)
        }

        function test_singleErrors_data() {
            return [
                { tag: "short user name", change: { o_username: "abcd" }, field: "o_username",
                  shown: "MUST CONTAIN AT LEAST 5 CHARACTERS" },
                { tag: "passwords differ", change: { o_password2: "Secret2!" }, field: "o_password2",
                  shown: "THE PASSWORDS DO NOT MATCH" },
                { tag: "no special character", change: { o_password: "Secret12", o_password2: "Secret12" }, field: "o_password",
                  shown: "MUST CONTAIN AT LEAST ONE SPECIAL CHARACTER" },
                { tag: "too short", change: { o_password: "Sec1!", o_password2: "Sec1!" }, field: "o_password",
                  shown: "MUST CONTAIN AT LEAST 8 CHARACTERS" },
                { tag: "no first name", change: { o_first_name: "" }, field: "o_first_name",
                  shown: "PLEASE ENTER THE FIRST NAME" }
            ]
        }

        function test_singleErrors(row) {
            openForm()
            fillAll(goodForm)
            fillAll(row.change)
            save()
            const shown = {}
            shown[row.field] = row.shown
            compare(errorsShown(), shown)
            compare(form.errorList.length, 1)
            verify(form.visible)
            compare(shellTest.operatorCount(), 0)
        }

        // The account: active, every permission, the names trimmed; the form closes, the login screen
        // offers the new name and nobody is logged in.
        function test_createsTheAdministrator() {
            openForm()
            fillAll(goodForm)
            fill("o_first_name", "  Ada ")
            fill("o_passwordhint", " engine ")
            save()
            verify(!form.visible)
            const row = shellTest.operatorRow("ada-admin")
            compare(row.permissions, 15)
            compare(row.active, true)
            compare([row.first_name, row.last_name, row.password_hint], ["Ada", "Lovelace", "engine"])
            verify(!authenticationManager.isLoggedIn())
            compare(screenPart("edit_username").model, ["ada-admin"])
            compare(screenPart("edit_username").editText, "ada-admin")
            compare(field("o_password").text, "")
            compare(field("o_password2").text, "")
            // The new administrator logs in with the chosen password.
            typeInto(screenPart("passwordInput"), "Secret1!")
            expectScreenLoad("Dashboard.qml")
            mouseClick(screenPart("loginButton"))
            compare(authenticationManager.username(), "ada-admin")
            verify(authenticationManager.isAdmin())
        }

        // Puts `text` into a field as a paste from the clipboard replacing its text.
        function pasteInto(name, text) {
            const input = findChild(field(name), "field")
            mouseClick(input)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            testClipboard.text = text
            keyClick(Qt.Key_V, Qt.ControlModifier)
        }

        // The user-name rule holds for what is stored, the name trimmed: five to 64 characters. A name
        // that breaks it is kept in the field, shown as not acceptable, and creates nothing.
        function test_userNameRule_data() {
            const longest = "w".repeat(64)
            return [
                { tag: "five in blanks", typed: "  abcde ", stored: "abcde" },
                { tag: "four in blanks", typed: "   ab\\a",
                  errors: ["Must contain at least 5 characters"] },
                { tag: "blanks only", typed: "      ",
                  errors: ["Please enter the username", "Must contain at least 5 characters"] },
                { tag: "the longest", pasted: longest, stored: longest },
                { tag: "the longest in blanks", pasted: "  " + longest + " ", stored: longest },
                { tag: "one too many", pasted: longest + "w", errors: ["Must contain at most 64 characters"] },
                { tag: "ten thousand", pasted: "w".repeat(10000), errors: ["Must contain at most 64 characters"] }
            ]
        }

        function test_userNameRule(row) {
            openForm()
            fillAll(goodForm)
            if (row.typed !== undefined)
                fill("o_username", row.typed)
            else
                pasteInto("o_username", row.pasted)
            const text = row.typed !== undefined ? row.typed : row.pasted
            compare(field("o_username").text, text)
            compare(field("o_username").acceptableInput, row.stored !== undefined)
            save()
            if (row.stored !== undefined) {
                verify(!form.visible)
                compare(shellTest.operatorCount(), 1)
                compare(shellTest.operatorRow(row.stored).permissions, 15)
                compare(screenPart("edit_username").model, [row.stored])
                return
            }
            compare(form.errorList, row.errors)
            compare(errorsShown(), { o_username: row.errors[row.errors.length - 1].toUpperCase() })
            compare(field("o_username").text, text)
            verify(form.visible)
            compare(shellTest.operatorCount(), 0)
        }

        // A control character never gets into the name: a paste that holds one is refused whole, and
        // nothing of it merges with the text.
        function test_controlCharactersAreRefused_data() {
            return [
                { tag: "bell", pasted: "abc\u0007def" },
                { tag: "tab", pasted: "abc\tdef" },
                { tag: "escape", pasted: "\u001b[1mabcde" },
                { tag: "line break", pasted: "abc\ndef" },
                { tag: "line separator", pasted: "abc\u2028def" }
            ]
        }

        function test_controlCharactersAreRefused(row) {
            openForm()
            fillAll(goodForm)
            pasteInto("o_username", row.pasted)
            compare(field("o_username").text, goodForm.o_username)
            verify(field("o_username").acceptableInput)
            compare(usernameValidator.problem(row.pasted), UsernameValidator.ControlCharacter)
        }

        // The introduction and the data-protection notice show every line, above the save button.
        function test_wholeTexts_data() {
            return [
                { tag: "introduction", name: "introduction" },
                { tag: "data protection", name: "dataProtection" }
            ]
        }

        function test_wholeTexts(row) {
            openForm()
            const text = field(row.name)
            verify(text.height >= text.contentHeight)
            for (let item = text.parent; item !== form.contentItem; item = item.parent)
                verify(!item.clip || item.height >= text.contentHeight, "clipped by " + item)
            const saveButton = field("saveButton")
            const bottom = text.mapToItem(form.contentItem, 0, text.contentHeight).y
            const saveTop = saveButton.mapToItem(form.contentItem, 0, 0).y
            verify(bottom <= saveTop, bottom + " above " + saveTop)
            verify(saveTop + saveButton.height <= form.availableHeight)
        }

        function test_emptyHint() {
            openForm()
            fillAll(goodForm)
            fill("o_passwordhint", "")
            save()
            verify(!form.visible)
            compare(shellTest.operatorRow("ada-admin").password_hint, "")
        }

        // An account that cannot be stored leaves the form open and unchanged, without a message.
        function test_refusedAccountKeepsTheForm() {
            openForm()
            fillAll(goodForm)
            shellTest.addOperator("someone", "Secret1!", 15, true, "")
            save()
            verify(form.visible)
            compare(errorsShown(), {})
            compare(field("o_password").text, "Secret1!")
            compare(shellTest.operatorRow("ada-admin"), {})
        }

        // Under keyboard navigation the form pushes its groups, its first field takes the focus, and
        // closing gives the login screen its groups back.
        function test_keyboardGroups() {
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            openForm()
            const manager = part("focusManager")
            compare(manager.groups, form.focusGroups)
            compare(manager.groupStack.length, 1)
            tryVerify(() => findChild(field("o_first_name"), "field").activeFocus)
            win.keyboardActive = true
            keyClick(Qt.Key_Tab)
            verify(findChild(field("o_last_name"), "field").activeFocus)
            fillAll(goodForm)
            save()
            verify(!form.visible)
            compare(manager.groups, screen().focusGroups)
            compare(manager.groupStack.length, 0)
        }
    }
}
