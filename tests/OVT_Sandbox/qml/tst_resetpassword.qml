import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The password reset of a forgotten administrator password, opened from the login screen's link:
// the user code shown, the reset code proven by the account object, the new password, and the
// success and failure dialogs.
TestMainWindow {
    id: window

    Component {
        id: spyComponent
        SignalSpy {}
    }

    ShellTestCase {
        name: "ResetPassword"

        property var popup: null
        property string code: ""

        function cleanup() {
            shellTest.execSql("DROP TRIGGER IF EXISTS refuse_updates")
        }

        // An administrator whose reset code holds a letter, so that its case can be tested.
        function addAdministrator(name, permissions) {
            for (let i = 1; i < 50; ++i) {
                const id = shellTest.addOperator(name, "Secret" + i + "!", permissions, true, "old hint")
                const expected = shellTest.resetCodeOf(name)
                if (/[a-f]/.test(expected)) {
                    code = expected
                    return "Secret" + i + "!"
                }
                shellTest.execSql("DELETE FROM operators WHERE id = " + id)
            }
            fail("no reset code with a letter")
        }

        // A failed log-in of that name, then the link.
        function openReset(name) {
            typeInto(screenPart("edit_username").contentItem, name)
            typeInto(screenPart("passwordInput"), "Wrong1!x")
            mouseClick(screenPart("loginButton"))
            compare(screenPart("resetText").text, "Forgot password?")
            mouseClick(screenPart("resetArea"))
            popup = screenPart("resetPassword")
            verify(popup.visible)
            tryVerify(() => popup.opened)
        }

        function field(name) {
            const found = findChild(popup.contentItem, name)
            verify(found, name)
            return found
        }

        function fill(name, text) {
            typeInto(findChild(field(name), "field"), text)
        }

        function tryReset(resetCode, password, confirmation) {
            fill("resetCodeField", resetCode)
            fill("newPasswordField", password)
            fill("confirmPasswordField", confirmation === undefined ? password : confirmation)
            mouseClick(field("resetPasswordButton"))
        }

        function shownError(name) {
            return field(name).errorFlag ? field(name).error_text : ""
        }

        function test_frameAndUserCode() {
            addAdministrator("admin", 15)
            openWindow()
            openReset("admin")
            compare(popup.username, "admin")
            compare([popup.width, popup.height], [400, 410])
            verify(popup.modal)
            compare(popup.closePolicy, Popup.CloseOnEscape | Popup.CloseOnPressOutside)
            compare(popup.userCode, shellTest.userCodeOf("admin"))
            compare(popup.userCode.length, 6)
            // The expected code never reaches the view.
            compare(popup.resetCode, undefined)
            const instructions = field("instructions")
            verify(instructions.text.indexOf("<b>" + popup.userCode + "</b>") >= 0)
            compare(field("heading").font.pixelSize, 18)
            compare(field("resetCodeField").label, "ENTER RESET CODE")
            compare(field("newPasswordField").label, "NEW PASSWORD (AT LEAST 8 CHARACTERS)")
            compare(field("confirmPasswordField").confirmPassword, true)
            compare(field("resetPasswordButton").height, 40)
        }

        // The support address link opens a new e-mail with the user code.
        function test_mailLink() {
            addAdministrator("admin", 15)
            openWindow()
            openReset("admin")
            const instructions = field("instructions")
            let at = null
            for (let y = 2; y < instructions.height && !at; y += 4) {
                for (let x = 2; x < instructions.width && !at; x += 4) {
                    if (instructions.linkAt(x, y) !== "")
                        at = Qt.point(x, y)
                }
            }
            verify(at, "no link drawn")
            mouseClick(instructions, at.x, at.y)
            const opened = shellTest.openedUrls()
            compare(opened.length, 1)
            compare(decodeURIComponent(opened[0]),
                    "mailto:support@nuvrel.example?subject=Orvanta - Reset Code request&body=User Code: " + popup.userCode)
        }

        function test_refusedCodes_data() {
            return [
                { tag: "empty", typed: (c) => "", shown: "PLEASE ENTER THE RESET CODE", checked: false },
                { tag: "wrong", typed: (c) => (c === "0000" ? "1111" : "0000"), shown: "INVALID RESET CODE", checked: true },
                { tag: "upper case", typed: (c) => c.toUpperCase(), shown: "INVALID RESET CODE", checked: true },
                { tag: "with a blank", typed: (c) => c + " ", shown: "INVALID RESET CODE", checked: true }
            ]
        }

        function test_refusedCodes(row) {
            const password = addAdministrator("admin", 15)
            openWindow()
            openReset("admin")
            if (row.checked)
                ignoreWarning("Reset code refused")
            tryReset(row.typed(code), "Newpass1!")
            compare(shownError("resetCodeField"), row.shown)
            verify(popup.visible)
            verify(!screenPart("passwordResetPopup").visible)
            verify(authenticationManager.login("admin", password))
        }

        function test_passwordErrors_data() {
            return [
                { tag: "empty password", password: "", confirmation: "", errors: {
                    newPasswordField: "PLEASE ENTER THE PASSWORD", confirmPasswordField: "PLEASE CONFIRM THE PASSWORD" } },
                { tag: "passwords differ", password: "Newpass1!", confirmation: "Newpass2!", errors: {
                    confirmPasswordField: "THE PASSWORDS DO NOT MATCH" } },
                { tag: "content rule", password: "Newpass12", confirmation: "Newpass12", errors: {
                    newPasswordField: "MUST CONTAIN AT LEAST ONE SPECIAL CHARACTER" } }
            ]
        }

        function test_passwordErrors(row) {
            const password = addAdministrator("admin", 15)
            openWindow()
            openReset("admin")
            tryReset(code, row.password, row.confirmation)
            for (const name of ["resetCodeField", "newPasswordField", "confirmPasswordField"])
                compare(shownError(name), row.errors[name] || "", name)
            verify(popup.visible)
            verify(authenticationManager.login("admin", password))
        }

        // The right code and a new password: the success dialog, the popup closed, the login screen
        // clear; the old password no longer works, the new one does, and the hint is gone.
        function test_successfulReset() {
            const password = addAdministrator("admin", 15)
            openWindow()
            openReset("admin")
            const changed = createTemporaryObject(spyComponent, window, { target: popup, signalName: "passwordChanged" })
            tryReset(code, "Newpass1!")
            compare(changed.count, 1)
            verify(!popup.visible)
            const done = screenPart("passwordResetPopup")
            verify(done.visible)
            compare(done.title, "Password Reset")
            compare(done.text, "Your password has been changed successfully.")
            compare(done.icon, ovtGS.iconInformation)
            compare(screenPart("errorText").text, "")
            compare(screenPart("resetText").text, "")
            compare(screen().attempts, 0)
            compare(shellTest.operatorRow("admin").password_hint, "")
            mouseClick(dialogButton(done, "okButton"))
            verify(!authenticationManager.login("admin", password))
            verify(authenticationManager.login("admin", "Newpass1!"))
        }

        // The archive refuses the new password: the failure dialog, the fields emptied, the popup open.
        function test_refusedByTheArchive() {
            const password = addAdministrator("admin", 15)
            openWindow()
            openReset("admin")
            verify(shellTest.execSql("CREATE TRIGGER refuse_updates BEFORE UPDATE ON operators "
                                     + "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
            tryReset(code, "Newpass1!")
            const failed = screenPart("passwordResetFailedPopup")
            verify(failed.visible)
            compare(failed.title, "Password Reset Failed")
            compare(failed.text, "An unexpected error occurred while resetting the password. Please try again.")
            compare(failed.icon, ovtGS.iconWarning)
            verify(popup.visible)
            for (const name of ["resetCodeField", "newPasswordField", "confirmPasswordField"])
                compare(findChild(field(name), "field").text, "", name)
            verify(!screenPart("passwordResetPopup").visible)
            cleanup()
            verify(authenticationManager.login("admin", password))
        }

        // An account with the administrator bit but not every permission shows the link, yet has no
        // user code here and no code opens it.
        function test_partialAdministrator() {
            addAdministrator("admin", 1)
            openWindow()
            openReset("admin")
            compare(popup.userCode, "")
            tryReset(code, "Newpass1!")
            compare(shownError("resetCodeField"), "INVALID RESET CODE")
            verify(popup.visible)
        }

        // A popup opened for another name works on that account: no code of the earlier one stays,
        // and nothing typed survives a closing.
        function test_reopenedForAnotherName() {
            addAdministrator("admin", 15)
            shellTest.addOperator("halfadmin", "Secret1!", 1, true, "")
            openWindow()
            openReset("admin")
            verify(popup.userCode !== "")
            fill("resetCodeField", "abcd")
            fill("newPasswordField", "Newpass1!")
            keyClick(Qt.Key_Escape)
            verify(!popup.visible)
            openReset("halfadmin")
            compare(popup.userCode, "")
            compare(findChild(field("resetCodeField"), "field").text, "")
            compare(findChild(field("newPasswordField"), "field").text, "")
        }

        // Empty codes are not put to the account; wrong ones count, and five lock the check.
        function test_wrongCodesLockTheCheck() {
            addAdministrator("admin", 15)
            openWindow()
            openReset("admin")
            for (let i = 0; i < 6; ++i)
                tryReset("", "Newpass1!")
            tryReset(code, "Newpass1!")
            verify(!popup.visible)
            mouseClick(dialogButton(screenPart("passwordResetPopup"), "okButton"))
            openReset("admin")
            const wrong = code === "0000" ? "1111" : "0000"
            for (let i = 0; i < 5; ++i) {
                ignoreWarning("Reset code refused")
                tryReset(wrong, "Newer1!pass")
            }
            ignoreWarning(/Reset code refused: too many wrong codes, locked for another 60 s/)
            tryReset(shellTest.resetCodeOf("admin"), "Newer1!pass")
            compare(shownError("resetCodeField"), "INVALID RESET CODE")
            verify(popup.visible)
        }

        // Under keyboard navigation the popup pushes its groups and Space on its button resets.
        function test_keyboard() {
            addAdministrator("admin", 15)
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            openWindow()
            openReset("admin")
            const manager = part("focusManager")
            compare(manager.groups, popup.focusGroups)
            tryVerify(() => findChild(field("resetCodeField"), "field").activeFocus)
            fill("resetCodeField", code)
            fill("newPasswordField", "Newpass1!")
            fill("confirmPasswordField", "Newpass1!")
            field("resetPasswordButton").forceActiveFocus()
            keyClick(Qt.Key_Space)
            verify(!popup.visible)
            verify(win.keyboardActive)
            verify(screenPart("passwordResetPopup").visible)
        }
    }
}
