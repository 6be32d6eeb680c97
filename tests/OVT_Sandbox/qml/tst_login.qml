import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The login screen in the program's window: its layout, the user list, log-ins with and without a
// password, the failure messages and the hint, the "Forgot password?" link, the manual link and the
// keyboard.
TestMainWindow {
    id: window

    ShellTestCase {
        name: "Login"

        function userField() {
            return screenPart("edit_username")
        }

        function typeUser(text) {
            typeInto(userField().contentItem, text)
        }

        function typePassword(text) {
            typeInto(screenPart("passwordInput"), text)
        }

        function errorLine() {
            return screenPart("errorText").text
        }

        function linkText() {
            return screenPart("resetText").text
        }

        function test_layout_data() {
            return [
                { tag: "password asked", required: true, panel: 265, errorBottom: 95 },
                { tag: "no password", required: false, panel: 205, errorBottom: 30 }
            ]
        }

        // The panel's shadow as drawn, on the band (#bbbbbb, 187): black at 0x30 over the 10 px offset
        // right of and below the panel (187 * (1 - 48 / 255) = 152), fading out over the blur's 8 px,
        // nothing left of or above the panel. Points from the panel's edges, for both panel heights.
        function test_panelShadow_data() {
            const rows = []
            for (const required of [true, false]) {
                const size = required ? "tall panel" : "short panel"
                rows.push({ tag: size + ", right, in the offset", required: required, side: "right", out: 4, low: 150, high: 154 },
                          { tag: size + ", below, in the offset", required: required, side: "bottom", out: 4, low: 150, high: 154 },
                          { tag: size + ", right, in the blur", required: required, side: "right", out: 12, low: 156, high: 184 },
                          { tag: size + ", below, in the blur", required: required, side: "bottom", out: 12, low: 156, high: 184 },
                          { tag: size + ", right, past the blur", required: required, side: "right", out: 22, low: 186, high: 188 },
                          { tag: size + ", below, past the blur", required: required, side: "bottom", out: 22, low: 186, high: 188 },
                          { tag: size + ", left", required: required, side: "left", out: 4, low: 186, high: 188 },
                          { tag: size + ", above", required: required, side: "top", out: 4, low: 186, high: 188 })
            }
            return rows
        }

        function test_panelShadow(row) {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            shellTest.setAdvancedSetting("require_login_password", row.required)
            openWindow()
            const view = screen()
            const panel = screenPart("panel")
            const midX = Math.round(panel.x + panel.width / 2)
            const midY = Math.round(panel.y + panel.height / 2)
            const right = Math.ceil(panel.x + panel.width) - 1
            const bottom = Math.ceil(panel.y + panel.height) - 1
            const at = {
                right: [right + row.out, midY],
                bottom: [midX, bottom + row.out],
                left: [Math.floor(panel.x) - row.out, midY],
                top: [midX, Math.floor(panel.y) - row.out]
            }[row.side]
            waitForRendering(view)
            // The grab crops at the item's own position; the window's content item lies where the view does.
            const grey = grabImage(win.contentItem).red(at[0], at[1])
            verify(grey >= row.low && grey <= row.high, "grey " + grey + " at " + at)
        }

        function test_layout(row) {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            shellTest.setAdvancedSetting("require_login_password", row.required)
            openWindow()
            const view = screen()
            compare(view.passwordRequired, row.required)
            compare([view.width, view.height], [win.contentItem.width, win.contentItem.height])
            compareColor(screenPart("background").color, "#f8f8f8")
            compare(screenPart("topLine").height, 1)
            const band = screenPart("band")
            compare(band.width, view.width)
            compare(band.height, 550 * view.height / 686)
            // Centred as anchors centre, to the half pixel.
            fuzzyCompare(band.y, (view.height - band.height) / 2, 0.5)
            compareColor(band.color, "#bbbbbb")
            const panel = screenPart("panel")
            compare([panel.width, panel.height, panel.radius], [340, row.panel, 6])
            compareColor(panel.color, "#222222")
            compare(panel.x, (view.width - 340) / 2)
            compare(screenPart("passwordBox").visible, row.required)
            compare(screenPart("passwordGap").visible, row.required)
            const strip = screenPart("errorStrip")
            compare(panel.height - (strip.y + strip.height), row.errorBottom)
            const reset = screenPart("resetStrip")
            compare(panel.height - (reset.y + reset.height), 15)
            compare(screenPart("usernameBox").width, 240)
            compare([userField().width, userField().height, userField().font.pixelSize], [200, 40, 16])
            compare(userField().tooltipText, "Log in")
            compare(userField().editable, true)
            const button = screenPart("loginButton")
            compare([button.width, button.height], [240, 40])
            compareColor(button.color, "#888888")
            compare(errorLine(), "")
            verify(!screenPart("resetText").visible)
            // The maker's disc: its centre on the band's top edge, drawn from 30 px above it.
            const plate = screenPart("makerPlate")
            verify(plate.visible)
            compare([plate.y, plate.width, plate.height], [-30, 140, 100])
            verify(!screenPart("partnerStrip").visible)
            const logo = screenPart("productLogo")
            compare(logo.source, "qrc:/images/ovt_logo.png")
            compare(logo.width, 500)
            compare(logo.height, 500 * logo.implicitHeight / logo.implicitWidth)
            compare(logo.y, (130 - logo.height) * view.height / 686)
            const labels = screenPart("labelRow")
            compare(band.height - (labels.y + labels.height), 15)
            compare(labels.spacing, 40)
            compare(screenPart("fabricationDate").text, settingsManager.fabricationDateUDI)
            compare([screenPart("labelMD").width, screenPart("labelRxOnly").width], [44, 75])
            compare(screenPart("labelIFU").sourceSize, Qt.size(72, 60))
        }

        function test_partnerLogos() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            shellTest.setConfigFlag("KORUMI_LOGO", true)
            openWindow()
            verify(!screenPart("makerPlate").visible)
            const strip = screenPart("partnerStrip")
            verify(strip.visible)
            compare(strip.height, 60)
            const partner = screenPart("partnerLogo")
            compare(partner.width, 260)
            compare(strip.height - (partner.y + partner.height), 20)
            compare(screenPart("productLogo").source, "qrc:/images/pellumor_logo.png")
        }

        // The active accounts, the most recently logged-in first; the first becomes the text.
        function test_userList() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            shellTest.addOperator("bob-the-user", "Secret1!", 14, true, "")
            shellTest.addOperator("carol", "Secret1!", 14, false, "")
            verify(authenticationManager.login("bob-the-user", "Secret1!"))
            authenticationManager.logout()
            openWindow()
            compare(userField().model, ["bob-the-user", "alice"])
            compare(userField().editText, "bob-the-user")
            verify(!screenPart("firstlogin").visible)
            // Never shown with accounts, so its form and the reset form are not even built.
            compare(findChild(screenPart("firstlogin").contentItem, "o_username"), null)
            compare(findChild(screenPart("resetPassword").contentItem, "resetCodeField"), null)
        }

        // Long names (the longest a form gives, a longer one an older archive holds) are elided in the
        // list, each within its entry; a short one is shown whole.
        function test_longNamesElidedInTheList() {
            const names = ["W".repeat(64), "W".repeat(10000), "alice"]
            for (const name of names)
                shellTest.addOperator(name, "Secret1!", 14, true, "")
            openWindow()
            mouseClick(userField(), userField().width - 10, userField().height / 2)
            tryVerify(() => userField().popup.opened)
            const list = userField().popup.contentItem
            tryCompare(list, "count", 3)
            for (let i = 0; i < names.length; ++i) {
                tryVerify(() => findChild(list, "entry" + i), 5000, "entry " + i)
                const entry = findChild(list, "entry" + i)
                const text = findChild(entry, "entryText")
                const name = userField().model[i]
                compare(text.text, name)
                compare(text.truncated, name.length > 5, name.substring(0, 10))
                verify(text.x >= 0 && text.x + text.width <= list.width)
                verify(text.contentWidth <= text.width - text.leftPadding - text.rightPadding + 0.5)
            }
        }

        function test_loginWithPassword() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            openWindow()
            typePassword("Secret1!")
            expectScreenLoad("Dashboard.qml")
            mouseClick(screenPart("loginButton"))
            compare(screenFile(), "Dashboard.qml")
            compare(authenticationManager.username(), "alice")
            verify(part("logoutAction").enabled)
        }

        function test_loginKeys_data() {
            return [
                { tag: "Return in the password", key: Qt.Key_Return, onButton: false },
                { tag: "Enter in the password", key: Qt.Key_Enter, onButton: false },
                { tag: "Space on the button", key: Qt.Key_Space, onButton: true },
                { tag: "Return on the button", key: Qt.Key_Return, onButton: true }
            ]
        }

        function test_loginKeys(row) {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            openWindow()
            typePassword("Secret1!")
            if (row.onButton)
                screenPart("loginButton").forceActiveFocus()
            expectScreenLoad("Dashboard.qml")
            keyClick(row.key)
            compare(screenFile(), "Dashboard.qml")
            compare(authenticationManager.username(), "alice")
        }

        // The button's keys need keyboard navigation.
        function test_buttonKeysNeedNavigation() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            openWindow()
            typePassword("Secret1!")
            screenPart("loginButton").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(screenFile(), "Login.qml")
            verify(!authenticationManager.isLoggedIn())
        }

        function test_emptyEntriesAreNoFailure_data() {
            return [
                { tag: "no password", user: "alice", password: "" },
                { tag: "blank user name", user: "   ", password: "Secret1!" },
                { tag: "no user name", user: "", password: "Secret1!" }
            ]
        }

        function test_emptyEntriesAreNoFailure(row) {
            shellTest.addOperator("alice", "Secret1!", 15, true, "the hint")
            openWindow()
            typeUser(row.user)
            for (let i = 0; i < 3; ++i) {
                typePassword(row.password)
                mouseClick(screenPart("loginButton"))
                compare(errorLine(), "Please enter username and password.")
            }
            compare(screen().attempts, 0)
            compare(linkText(), "")
            verify(!authenticationManager.isLoggedIn())
        }

        // Every failure empties the password; from the third on the account's hint replaces the message.
        function test_failedLoginsShowTheHint() {
            shellTest.addOperator("alice", "Secret1!", 14, true, "my first pet")
            openWindow()
            const expected = ["Login failed. Please try again.", "Login failed. Please try again.",
                              "Hint: my first pet", "Hint: my first pet"]
            for (let i = 0; i < expected.length; ++i) {
                typePassword("Wrong1!x")
                mouseClick(screenPart("loginButton"))
                compare(errorLine(), expected[i], "failure " + (i + 1))
                compare(screenPart("passwordInput").text, "")
                compare(screen().attempts, i + 1)
            }
            compare(linkText(), "")
        }

        function test_noHintKeepsTheFailureMessage() {
            shellTest.addOperator("alice", "Secret1!", 14, true, "")
            openWindow()
            for (let i = 0; i < 3; ++i) {
                typePassword("Wrong1!x")
                mouseClick(screenPart("loginButton"))
            }
            compare(errorLine(), "Login failed. Please try again.")
        }

        // Editing the user name, choosing another entry or a successful log-in restart the count.
        function test_countRestarts_data() {
            return [
                { tag: "typed name", change: () => { typeUser("alicex"); typeUser("alice") } },
                { tag: "chosen entry", change: () => {
                    mouseClick(userField(), userField().width - 10, userField().height / 2)
                    tryVerify(() => findChild(userField().popup.contentItem, "entry1"))
                    mouseClick(findChild(userField().popup.contentItem, "entry1"))
                    compare(userField().editText, "alice")
                } }
            ]
        }

        function test_countRestarts(row) {
            shellTest.addOperator("alice", "Secret1!", 14, true, "my first pet")
            shellTest.addOperator("bobby", "Secret1!", 14, true, "")
            verify(authenticationManager.login("bobby", "Secret1!"))
            authenticationManager.logout()
            openWindow()
            typeUser("alice")
            for (let i = 0; i < 2; ++i) {
                typePassword("Wrong1!x")
                mouseClick(screenPart("loginButton"))
            }
            typePassword("Wrong1!y")
            row.change()
            compare(screen().attempts, 0)
            compare(errorLine(), "")
            compare(screenPart("passwordInput").text, "")
            typePassword("Wrong1!x")
            mouseClick(screenPart("loginButton"))
            compare(errorLine(), "Login failed. Please try again.")
        }

        function test_forgotLink_data() {
            return [
                { tag: "administrator", permissions: 15, active: true, name: "admin", shown: true },
                { tag: "inactive administrator", permissions: 15, active: false, name: "admin", shown: true },
                { tag: "administrator bit only", permissions: 1, active: true, name: "admin", shown: true },
                { tag: "user", permissions: 14, active: true, name: "admin", shown: false },
                { tag: "no such account", permissions: 15, active: true, name: "nobody", shown: false }
            ]
        }

        function test_forgotLink(row) {
            shellTest.addOperator("admin", "Secret1!", row.permissions, row.active, "")
            shellTest.addOperator("other", "Secret1!", 14, true, "")
            openWindow()
            typeUser(row.name)
            typePassword("Wrong1!x")
            mouseClick(screenPart("loginButton"))
            compare(errorLine(), "Login failed. Please try again.")
            compare(linkText(), row.shown ? "Forgot password?" : "")
            compare(screenPart("resetText").visible, row.shown)
            // Another user name hides it again.
            typeUser("other")
            compare(linkText(), "")
        }

        function test_passwordlessLogin_data() {
            return [
                { tag: "Return in the user name", keys: true },
                { tag: "Login button", keys: false }
            ]
        }

        function test_passwordlessLogin(row) {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            shellTest.setAdvancedSetting("require_login_password", false)
            openWindow()
            expectScreenLoad("Dashboard.qml")
            if (row.keys) {
                mouseClick(userField().contentItem)
                keyClick(Qt.Key_Return)
            } else {
                mouseClick(screenPart("loginButton"))
            }
            compare(screenFile(), "Dashboard.qml")
            compare(authenticationManager.username(), "alice")
            verify(part("logoutAction").enabled)
        }

        function test_passwordlessUnknownName_data() {
            return [
                { tag: "unknown", name: "nobody" },
                { tag: "inactive", name: "carol" },
                { tag: "empty", name: "" }
            ]
        }

        function test_passwordlessUnknownName(row) {
            shellTest.addOperator("alice", "Secret1!", 15, true, "hint")
            shellTest.addOperator("carol", "Secret1!", 15, false, "")
            shellTest.setAdvancedSetting("require_login_password", false)
            openWindow()
            typeUser(row.name)
            for (let i = 0; i < 3; ++i)
                mouseClick(screenPart("loginButton"))
            compare(errorLine(), "Username not found. Please try again.")
            compare(screen().attempts, 0)
            compare(linkText(), "")
            verify(!authenticationManager.isLoggedIn())
        }

        // With a password asked for, Return in the user name only takes the name.
        function test_returnInTheUserNameWithPassword() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            openWindow()
            typeUser("alice")
            keyClick(Qt.Key_Return)
            compare(screen().username, "alice")
            compare(screenFile(), "Login.qml")
            compare(errorLine(), "")
        }

        function test_firstLoginFormOnAnEmptyArchive() {
            openWindow()
            verify(screenPart("firstlogin").visible)
            compare(userField().model, [""])
            compare(userField().editText, "")
        }

        // Every account inactive: nobody to offer, no first-login form, no log-in.
        function test_onlyInactiveAccounts() {
            shellTest.addOperator("alice", "Secret1!", 15, false, "")
            openWindow()
            verify(!screenPart("firstlogin").visible)
            compare(userField().model, [""])
            typeUser("alice")
            typePassword("Secret1!")
            mouseClick(screenPart("loginButton"))
            compare(errorLine(), "Login failed. Please try again.")
        }

        function test_manualLink_data() {
            return [
                { tag: "picture", target: "labelIFU", keys: false },
                { tag: "text", target: "textUM", keys: false },
                { tag: "Space on the link", target: "textUM", keys: true }
            ]
        }

        function test_manualLink(row) {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            openWindow()
            if (row.keys) {
                screenPart("textUM").forceActiveFocus()
                keyClick(Qt.Key_Space)
            } else {
                mouseClick(screenPart(row.target))
            }
            compare(shellTest.openedUrls(), ["" + htmlManual])
            // The hand shows while the pointer is over the link.
            mouseMove(screenPart("manualArea"))
            tryCompare(screenPart("manualArea"), "cursorShape", Qt.PointingHandCursor)
        }

        // Under keyboard navigation the user name has the focus at the start, and Tab runs through the
        // shown groups and around.
        function test_tabOrder() {
            shellTest.addOperator("admin", "Secret1!", 15, true, "")
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            openWindow()
            verify(userField().activeFocus)
            const names = ["edit_username", "passwordInput", "loginButton", "textUM", "edit_username"]
            win.keyboardActive = true
            for (let i = 1; i < names.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(screenPart(names[i]).activeFocus, names[i])
            }
            // After a failed administrator log-in the link is one of them.
            typePassword("Wrong1!x")
            mouseClick(screenPart("loginButton"))
            win.keyboardActive = true
            const withLink = ["edit_username", "passwordInput", "loginButton", "resetText", "textUM"]
            for (let i = 1; i < withLink.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(screenPart(withLink[i]).activeFocus, withLink[i])
            }
            keyClick(Qt.Key_Backtab)
            verify(screenPart("resetText").activeFocus)
        }

        // The focus outline shows only under keyboard navigation, in keyboard mode, on the focused group.
        function test_focusOutlines() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            openWindow()
            const button = screenPart("loginButton")
            button.forceActiveFocus()
            compare(button.border.width, 0)
            win.keyboardActive = true
            button.forceActiveFocus()
            compare(button.border.width, 3)
            compareColor(button.border.color, ovtGS.focusOutlineColor)
            screenPart("textUM").forceActiveFocus()
            compare(button.border.width, 0)
            compareColor(screenPart("textUM").color, ovtGS.focusOutlineColor)
            win.enableAccessibility = true
            compareColor(screenPart("textUM").color, "black")
        }
    }
}
