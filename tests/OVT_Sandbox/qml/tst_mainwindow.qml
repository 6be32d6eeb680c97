import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The program's main window as the program loads it: its frame and menus, the shared dialogs and
// validators, closing and quitting, the automatic log-in, the logout, the test build's notice, the
// screen functions and the settings popup.
TestMainWindow {
    id: window

    Component {
        id: fieldComponent
        TextInput { x: 100; y: 100; width: 300; height: 20 }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    ShellTestCase {
        name: "MainWindow"

        readonly property string pluginUuid: "{5b1c1e52-1f0e-4c55-9a8e-3d2f6a0c9b42}"

        function menuEntry(index) {
            return win.menuBar.itemAt(index)
        }

        // Opens a menu of the bar and picks an entry from it with the mouse.
        function choose(menuIndex, itemName) {
            const menu = win.menuBar.menuAt(menuIndex)
            mouseClick(menuEntry(menuIndex))
            tryVerify(() => menu.opened, 5000, "menu opened")
            const item = part(itemName)
            mouseClick(item)
            tryVerify(() => !menu.visible, 5000, "menu closed")
        }

        function test_frame() {
            openWindow()
            compare([win.width, win.height, win.minimumWidth, win.minimumHeight], [1366, 768, 1366, 768])
            compare(win.title, "Orvanta")
            verify(win.visible)
            compare(win.menuBar.height, 20)
            compare(win.flags & Qt.FramelessWindowHint, 0)
            const titles = []
            for (let i = 0; i < win.menuBar.count; ++i)
                titles.push(win.menuBar.menuAt(i).title)
            compare(titles, ["File", "Session", "Help"])
            compare(part("quitItem").text, "Quit")
            compare(part("logoutItem").text, "Logout")
            compare([part("manualItem").text, part("webSiteItem").text, part("aboutItem").text],
                    ["User Manual...", "Nuvrel web site...", "About"])
            compare(menuEntry(0).height, 20)
            compare(part("mainContent").y, 0)
            compare(part("mainContent").height, win.contentItem.height)
            compare(part("overlayOVTDialog").width, win.width)
            compareColor(part("overlayOVTDialog").color, "transparent")
            verify(!part("logoutAction").enabled)
            compare(win.supportedVideoFileExts.split(" ").length, 20)
            compare(win.dicomFileExts, "*.dcm")
            compare(win.enableKeyboardNavigation, false)
            compare(win.enableAccessibility, false)
            compare(screenFile(), "Login.qml")
        }

        function test_hiddenTitleBar() {
            shellTest.setConfigFlag("HIDE_WINDOW_TITLE_BAR", true)
            openWindow()
            verify(win.flags & Qt.FramelessWindowHint)
        }

        function test_keyboardSettingsReadAtCreation() {
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            shellTest.setGeneralSetting("enable_accessibility", true)
            openWindow()
            compare(win.enableKeyboardNavigation, true)
            compare(win.enableAccessibility, true)
        }

        function test_usernameValidator_data() {
            return [
                { tag: "four characters", text: "abcd", acceptable: false },
                { tag: "five characters", text: "abcde", acceptable: true },
                { tag: "any characters", text: "a b'c!", acceptable: true },
                { tag: "empty", text: "", acceptable: false }
            ]
        }

        function test_usernameValidator(row) {
            openWindow()
            const field = createTemporaryObject(fieldComponent, win.contentItem, { validator: part("usernameValidator") })
            field.text = row.text
            compare(field.acceptableInput, row.acceptable)
        }

        function test_passwordValidator_data() {
            return [
                { tag: "every kind", typed: "Abcdef1!", kept: "Abcdef1!", acceptable: true },
                { tag: "twenty characters", typed: "Abcdefghij1!Abcdefgh", kept: "Abcdefghij1!Abcdefgh", acceptable: true },
                { tag: "21st character refused", typed: "Abcdefghij1!Abcdefghi", kept: "Abcdefghij1!Abcdefgh", acceptable: true },
                { tag: "seven characters", typed: "Abcde1!", kept: "Abcde1!", acceptable: false },
                { tag: "no special character", typed: "Abcdefg1", kept: "Abcdefg1", acceptable: false },
                { tag: "no digit", typed: "Abcdefg!", kept: "Abcdefg!", acceptable: false },
                { tag: "no upper case", typed: "abcdef1!", kept: "abcdef1!", acceptable: false },
                { tag: "no lower case", typed: "ABCDEF1!", kept: "ABCDEF1!", acceptable: false },
                { tag: "apostrophe refused", typed: "Abcdef1'", kept: "Abcdef1", acceptable: false },
                { tag: "space refused", typed: "Abc def1!", kept: "Abcdef1!", acceptable: true },
                { tag: "backslash, quotation mark, solidus", typed: "Ab1\\\"/cdef", kept: "Ab1\\\"/cdef", acceptable: true },
                { tag: "every special character", typed: "aA1~`!@#$%^&*()-_+=", kept: "aA1~`!@#$%^&*()-_+=", acceptable: true },
                { tag: "the other special characters", typed: "aA1{}[]\\|;:\"<>,./?", kept: "aA1{}[]\\|;:\"<>,./?", acceptable: true }
            ]
        }

        // Typed key by key into a field with the window's validator: a key that can never become
        // acceptable is refused.
        function test_passwordValidator(row) {
            openWindow()
            const field = createTemporaryObject(fieldComponent, win.contentItem, { validator: part("passwordValidator") })
            field.forceActiveFocus()
            type(row.typed)
            compare(field.text, row.kept)
            compare(field.acceptableInput, row.acceptable)
        }

        // A close request is refused and asks for confirmation; No leaves the program running.
        function test_closingIsRefused() {
            openWindow()
            win.close()
            verify(win.visible)
            const quitDialog = part("quitDialog")
            verify(quitDialog.visible)
            compare(quitDialog.icon, ovtGS.iconWarning)
            compare(quitDialog.title, "Are you sure?")
            compare(quitDialog.text, "Are you sure you want to quit Orvanta?")
            compare(quitDialog.standardButtons, ovtGS.buttonNo | ovtGS.buttonYes)
            compare(win.enableClose, false)
            mouseClick(dialogButton(quitDialog, "cancelButton"))
            verify(!quitDialog.visible)
            verify(win.visible)
            tryCompare(win, "enableClose", true)
        }

        // Quitting while an analysis view runs its analysis or recording, or holds results not saved,
        // says what will be lost.
        function test_quitQuestionTellsWhatIsLost_data() {
            const ask = "Are you sure you want to quit Orvanta?"
            return [
                { tag: "no analysis view", view: null, text: ask },
                { tag: "nothing analysed yet", view: {}, text: ask },
                { tag: "analysis running", view: { dataCollecting: true, dataVoid: false },
                  text: "The running analysis is not saved and will be lost. " + ask },
                { tag: "live recording running", view: { dataCollecting: true, dataVoid: false, isOnlineSource: true },
                  text: "The running recording is not saved and will be lost. " + ask },
                { tag: "analysis done, not saved", view: { dataVoid: false },
                  text: "The analysis is not saved and will be lost. " + ask },
                { tag: "recording done, not saved", view: { dataVoid: false, isOnlineSource: true },
                  text: "The recording is not saved and will be lost. " + ask },
                { tag: "saved", view: { dataVoid: false, dataSaved: true }, text: ask }
            ]
        }

        function test_quitQuestionTellsWhatIsLost(row) {
            openWindow()
            if (row.view !== null) {
                part("mainLoader").setSource(Qt.resolvedUrl("support/StandInAnalysisView.qml"), row.view)
                tryVerify(() => screen() !== null && screen().dataCollecting !== undefined)
            }
            win.close()
            const quitDialog = part("quitDialog")
            verify(quitDialog.visible)
            compare(quitDialog.text, row.text)
            mouseClick(dialogButton(quitDialog, "cancelButton"))
            verify(!quitDialog.visible)
            verify(win.visible)
        }

        function test_noConfirmationWhileADialogIsShown_data() {
            return [
                { tag: "close request", ask: () => win.close(), keyboard: false },
                { tag: "Quit action", ask: () => part("quitAction").trigger(), keyboard: false },
                // The modal dialog keeps the window's shortcut from running at all.
                { tag: "Ctrl+Q", ask: () => keyClick(Qt.Key_Q, Qt.ControlModifier), keyboard: false }
            ]
        }

        function test_noConfirmationWhileADialogIsShown(row) {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            openWindow()
            const about = part("aboutDialog")
            about.open()
            compare(win.enableClose, false)
            row.ask()
            verify(!part("quitDialog").visible)
            verify(about.visible)
            verify(win.visible)
            compare(win.keyboardActive, row.keyboard)
        }

        // The keyboard state is on before the confirmation shows when the keyboard asked for it, and
        // stays off when the menu did.
        function test_quitAskedFor_data() {
            return [
                { tag: "Ctrl+Q", ask: () => keyClick(Qt.Key_Q, Qt.ControlModifier), keyboard: true },
                { tag: "File menu", ask: () => choose(0, "quitItem"), keyboard: false }
            ]
        }

        function test_quitAskedFor(row) {
            // An account, so that no first-login form holds the window.
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            openWindow()
            const quitDialog = part("quitDialog")
            let keyboardWhenShown
            quitDialog.aboutToShow.connect(() => { keyboardWhenShown = win.keyboardActive })
            row.ask()
            tryVerify(() => quitDialog.visible)
            compare(keyboardWhenShown, row.keyboard)
            compare(win.keyboardActive, row.keyboard)
            compare(part("quitAction").triggeredByShortcut, false)
        }

        // Keyboard mode restarts the focus at the first selectable group of the screen.
        function test_keyboardModeStartsAtTheFirstGroup() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            openWindow()
            const manager = part("focusManager")
            const groups = manager.groups
            manager.groups = [screenPart("loginButton"), screenPart("passwordInput")]
            manager.currentIndex = 1
            win.keyboardActive = true
            compare(manager.currentIndex, 0)
            verify(screenPart("loginButton").activeFocus)
            manager.groups = groups
        }

        function test_testingBuildShowsOnlyTheNotice() {
            shellTest.setConfigFlag("TESTING_BUILD", true)
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            openWindow()
            const notice = part("preliminaryMessage")
            verify(notice.visible)
            compare(notice.icon, ovtGS.iconCritical)
            compare(notice.title, "Preliminary")
            compare(notice.text, "This is a preliminary version of Orvanta.\nIt can be unstable and could cause crashes or data loss.\nIt is intended for testing only.")
            compare(screenFile(), "")
            const ok = dialogButton(notice, "okButton")
            keyClick(Qt.Key_Escape)
            mouseClick(win.contentItem, 5, win.contentItem.height - 5)
            win.close()
            verify(notice.visible)
            verify(!part("quitDialog").visible)
            compare(screenFile(), "")
            mouseClick(ok)
            verify(!notice.visible)
            compare(screenFile(), "Login.qml")
        }

        function test_automaticLogin_data() {
            return [
                { tag: "flag on, no password asked", flag: true, required: false, account: true, screen: "Dashboard.qml",
                  logged: "AUTO_LOGIN: operator 1 logged in without a credential" },
                { tag: "flag on, password asked", flag: true, required: true, account: true, screen: "Login.qml", logged: "" },
                { tag: "flag off", flag: false, required: false, account: true, screen: "Login.qml", logged: "" },
                { tag: "no operator 1", flag: true, required: false, account: false, screen: "Login.qml",
                  logged: "AUTO_LOGIN: operator 1 could not be logged in" }
            ]
        }

        function test_automaticLogin(row) {
            // Without the account, number 1 is an inactive one.
            compare(shellTest.addOperator("alice", "Secret1!", 15, row.account, ""), 1)
            shellTest.setConfigFlag("AUTO_LOGIN", row.flag)
            shellTest.setAdvancedSetting("require_login_password", row.required)
            shellTest.startLog()
            if (row.screen === "Dashboard.qml")
                expectScreenLoad("Dashboard.qml")
            openWindow()
            compare(screenFile(), row.screen)
            compare(authenticationManager.isLoggedIn(), row.screen === "Dashboard.qml")
            verify(!part("logoutAction").enabled)
            if (row.logged !== "")
                verify(shellTest.logged(row.logged), row.logged)
            else
                verify(!shellTest.logged("AUTO_LOGIN"))
        }

        // Logout ends the session, returns to the login and cannot be chosen again until the next log-in.
        function test_logout() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            shellTest.setAdvancedSetting("require_login_password", false)
            openWindow()
            expectScreenLoad("Dashboard.qml")
            mouseClick(screenPart("loginButton"))
            compare(screenFile(), "Dashboard.qml")
            const logout = part("logoutAction")
            verify(logout.enabled)
            choose(1, "logoutItem")
            verify(!authenticationManager.isLoggedIn())
            verify(!logout.enabled)
            verify(!part("logoutItem").enabled)
            compare(screenFile(), "Login.qml")
        }

        // Every call makes a new dashboard and empties the archive lists' conditions.
        function test_dashboardScreen() {
            openWindow()
            const loader = part("mainLoader")
            const sources = createTemporaryObject(spyComponent, window, { target: loader, signalName: "sourceChanged" })
            for (const filter of [patientFilter, tagsFilter, protocolsFilter])
                filter.conditions = [{ data_type: "none" }]
            expectScreenLoad("Dashboard.qml")
            win.showDashboardScreen()
            expectScreenLoad("Dashboard.qml")
            win.showDashboardScreen()
            compare(sources.count, 4)
            compare(screenFile(), "Dashboard.qml")
            for (const filter of [patientFilter, tagsFilter, protocolsFilter])
                compare(filter.conditions.length, 0)
        }

        // The archive's files are compiled in the background with the first dashboard, and kept.
        function test_archiveCompiledWithTheFirstDashboard() {
            openWindow()
            expectScreenLoad("Dashboard.qml")
            win.showDashboardScreen()
            const archive = win.archiveComponent
            verify(archive)
            tryCompare(archive, "status", Component.Ready, 10000, archive.errorString())
            compare(archive.url, Qt.resolvedUrl("qrc:/qml/Archive.qml"))
            expectScreenLoad("Dashboard.qml")
            win.showDashboardScreen()
            compare(win.archiveComponent, archive)
        }

        function test_archiveScreenOpensTheStudy() {
            openWindow()
            expectScreenLoad("Archive.qml")
            win.showArchiveScreenAndOpenStudy(17)
            compare(screenFile(), "Archive.qml")
        }

        // The archive screen with its most recently modified study first (the studies table serves the
        // request once, tst_archiveviews_qml shows the rows).
        function test_archiveScreenHighlightsTheLastModified() {
            openWindow()
            studyFilter.sortColumn = "study_creation_date"
            expectScreenLoad("Archive.qml")
            win.showArchiveScreen()
            compare(screenFile(), "Archive.qml")
            compare(screen().highlightLast, false, "served")
            compare(screen().studyOpen, false)
            compare(studyFilter.sortColumn, "study_modification_date")
            compare(studyFilter.sortOrder, Qt.DescendingOrder)
        }

        function test_sharedDialogs() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            openWindow()
            const refusal = part("operationNotAllowed")
            compare([refusal.icon, refusal.title, refusal.text, refusal.standardButtons],
                    [ovtGS.iconCritical, "Cannot perform this operation", "You are not allowed to perform this operation!", 0])
            choose(2, "aboutItem")
            const about = part("aboutDialog")
            verify(about.visible)
            compare(about.icon, ovtGS.iconInformation)
            compare(about.title, "About Orvanta")
            compare(about.text, "\nVersion " + settingsManager.softwareVersion)
            const lines = about.detailedText.split("\n")
            compare(lines.length, 4)
            compare(lines[0], "Orvanta")
            compare(lines[1], "Version " + settingsManager.softwareVersion)
            compare(lines[2], "Released on " + settingsManager.softwareReleaseDate.toLocaleDateString(Qt.locale(), Locale.ShortFormat))
            compare(lines[3], settingsManager.copyrightStatement)
            mouseClick(dialogButton(about, "okButton"))
            verify(!about.visible)
        }

        function test_helpLinks() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            openWindow()
            choose(2, "manualItem")
            choose(2, "webSiteItem")
            compare(shellTest.openedUrls(), ["" + htmlManual, "https://www.nuvrel.example/"])
        }

        // A manual that is not installed is told to the operator, with where it was looked for; the
        // desktop is handed nothing.
        function test_missingManualIsTold() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            verify(shellTest.setManualInstalled(false))
            openWindow()
            ignoreWarning(new RegExp("^User manual: The user manual is not installed\\."))
            choose(2, "manualItem")
            const told = part("manualFailedDialog")
            tryVerify(() => told.visible, 5000, "the operator is told")
            compare([told.icon, told.title], [ovtGS.iconWarning, "User Manual"])
            verify(told.text.startsWith("The user manual is not installed."), told.text)
            verify(told.text.indexOf(("" + htmlManual).replace("file://", "")) > 0, told.text)
            compare(shellTest.openedUrls(), [])
            mouseClick(dialogButton(told, "okButton"))
            verify(!told.visible)
        }

        function test_settingsForAnUnknownPluginDoNothing() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            verify(authenticationManager.login("alice", "Secret1!"))
            openWindow()
            settingsManager.pluginUuid = "{00000000-1111-2222-3333-444444444444}"
            verify(!part("settingsPopup").visible)
            verify(!part("operationNotAllowed").visible)
        }

        // The right to edit settings is checked by the window itself.
        function test_settingsRefusedWithoutTheRight_data() {
            return [
                { tag: "nobody logged in", permissions: -1 },
                { tag: "reading only", permissions: 4 }
            ]
        }

        function test_settingsRefusedWithoutTheRight(row) {
            shellTest.addPlugin(pluginUuid, "FMD", "qrc:/nowhere/FakeSettings.qml")
            if (row.permissions >= 0) {
                shellTest.addOperator("reader", "Secret1!", row.permissions, true, "")
                verify(authenticationManager.login("reader", "Secret1!"))
            }
            openWindow()
            shellTest.startLog()
            settingsManager.pluginUuid = pluginUuid
            verify(!part("settingsPopup").visible)
            verify(part("operationNotAllowed").visible)
            verify(shellTest.logged("may not edit settings"))
        }

        // Asked for again with the same uuid after it was closed, the popup opens again.
        function test_settingsPopupOpensAtEveryRequest() {
            shellTest.addPlugin(pluginUuid, "FMD", Qt.resolvedUrl("support/FakeSettingsPanel.qml"))
            shellTest.addOperator("editor", "Secret1!", 2, true, "")
            verify(authenticationManager.login("editor", "Secret1!"))
            openWindow()
            const popup = part("settingsPopup")
            for (let i = 0; i < 2; ++i) {
                settingsManager.pluginUuid = pluginUuid
                verify(popup.visible)
                verify(popup.modal)
                compare(popup.width, 500)
                compare(popup.height, part("mainContent").height - ovtGS.popup_window_vertical_padding)
                compare(popup.padding, 0)
                compare(part("settingsScreenLoader").active, true)
                // The screen's panel is the plug-in's (which reads its values when it is made; the popup
                // has opened before it is loaded) and saves them when the popup hides.
                const panel = part("settingsScreenLoader").item.settingsLoader.item
                compare(panel.saves, 0)
                const saves = createTemporaryObject(spyComponent, window, { target: panel, signalName: "savesChanged" })
                win.closeSettingsPopup()
                compare(saves.count, 1)
                verify(!popup.visible)
                compare(part("settingsScreenLoader").active, false)
            }
        }
    }
}
