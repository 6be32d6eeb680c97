import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The settings screen in the program's window, reached from the dashboard: the defaults, saving only
// when a section is left through the screen, the restore, the login password written at once, the
// administrator's section, the plug-in sections, the DICOM server row and the keyboard.
TestMainWindow {
    id: window

    Component {
        id: spyComponent
        SignalSpy {}
    }

    ShellTestCase {
        name: "Settings"

        readonly property string pluginUuid: "{5b1c1e52-1f0e-4c55-9a8e-3d2f6a0c9b42}"

        // Logged in without the login screen, so that the settings files stay as the test left them.
        function openSettings(permissions) {
            shellTest.addOperator("alice", "Secret1!", permissions, true, "")
            verify(authenticationManager.login("alice", "Secret1!"))
            openWindow()
            win.showDashboardScreen()
            mouseClick(screenPart("settingsButton"))
            compare(screenFile(), "Settings.qml")
            return screen()
        }

        // The screen left another way than through itself: the Session menu's Logout.
        function logOut() {
            const logout = part("logoutAction")
            logout.enabled = true
            logout.trigger()
            compare(screenFile(), "Login.qml")
        }

        function section() {
            return screenPart("settingsLoader").item
        }

        function box(key) {
            return findChild(section(), key)
        }

        function checked(key) {
            return box(key).checkBox.checked
        }

        function clickBox(key) {
            mouseClick(box(key).checkBox)
        }

        function test_frame() {
            const view = openSettings(15)
            compare(view.darkStyle, false)
            const bar = screenPart("statusBar")
            compare([bar.height, bar.width], [40, view.width])
            compareColor(bar.color, "black")
            const home = screenPart("homeButton")
            compare([home.width, home.height], [28, 28])
            compare(home.imageSource, "qrc:/OVT_Common/images/home.png")
            compare(home.tooltipText, "Home")
            compare(screenPart("screenTitle").text, "Settings Manager")
            const column = screenPart("leftColumn")
            compare(column.width, 300)
            compareColor(column.color, "#e9e9e9")
            const general = screenPart("generalSettingsButton")
            compare([general.width, general.height, general.radius], [200, 40, 5])
            compare(general.label, "General")
            compare(general.iconSource, "qrc:/OVT_Common/images/settings-64.png")
            compare(column.width - (general.mapToItem(column, 0, 0).x + general.width), 50)
            compare(general.mapToItem(column, 0, 0).y, 50)
            compare(screenPart("advancedSettingsButton").label, "Advanced")
            compare(screenPart("contentColumn").x, 300)
            compareColor(screenPart("contentColumn").color, "white")
            compareColor(view.optionColor, "#f8f8f8")
            compareColor(view.optionBorder, "#e9e9e9")
            compare(section().objectName, "generalSection")
            compare(findChild(section(), "sectionTitle").text, "General Settings")
            compare(findChild(section(), "restoreButton").tooltipText, "Restore default settings")
        }

        // A fresh installation shows the defaults.
        function test_defaults() {
            openSettings(15)
            verify(!shellTest.generalSettingsFileExists())
            compare(box("video_transcode_checked").label, "Convert video files")
            verify(checked("video_transcode_checked"))
            verify(!checked("remember_last_used_protocol"))
            verify(checked("use_dicom_patient_data"))
            verify(checked("use_dicom_bmode_calibration"))
            verify(checked("use_dicom_doppler_calibration"))
            verify(!checked("enable_accessibility"))
            verify(!checked("enable_keyboard_navigation"))
            verify(findChild(section(), "accessibilityGroup").visible)
            verify(!findChild(section(), "dicomServerGroup").visible)
            compare(findChild(section(), "dicomGroup").title, "Dicom")
            mouseClick(screenPart("advancedSettingsButton"))
            compare(section().objectName, "advancedSection")
            compare(box("require_login_password").label, "Require password for login")
            verify(checked("require_login_password"))
            verify(!shellTest.advancedSettingsFileExists())
        }

        // A click changes the copy in memory only; leaving through the screen writes it.
        function test_savedOnlyOnLeaving_data() {
            return [
                { tag: "same section", leave: "generalSettingsButton" },
                { tag: "another section", leave: "advancedSettingsButton" },
                { tag: "home", leave: "homeButton" }
            ]
        }

        function test_savedOnlyOnLeaving(row) {
            openSettings(15)
            const shown = section()
            clickBox("video_transcode_checked")
            clickBox("remember_last_used_protocol")
            verify(!checked("video_transcode_checked"))
            verify(settingsManager.getGeneralSettingValue("video_transcode_checked"))
            verify(!shellTest.generalSettingsFileExists())
            mouseClick(screenPart(row.leave))
            verify(shellTest.generalSettingsFileExists())
            compare(settingsManager.getGeneralSettingValue("video_transcode_checked"), false)
            compare(settingsManager.getGeneralSettingValue("remember_last_used_protocol"), true)
            if (row.leave === "generalSettingsButton")
                compare(section(), shown, "the shown section stays")
            if (row.leave === "homeButton")
                compare(screenFile(), "Dashboard.qml")
        }

        // A section left another way (the log-out) is not saved.
        function test_notSavedOnLogout() {
            openSettings(15)
            clickBox("video_transcode_checked")
            logOut()
            verify(!shellTest.generalSettingsFileExists())
        }

        // The keyboard navigation setting reaches the window when the section is saved.
        function test_keyboardNavigationFollowsTheSave() {
            openSettings(15)
            clickBox("enable_keyboard_navigation")
            verify(!win.enableKeyboardNavigation)
            mouseClick(screenPart("advancedSettingsButton"))
            verify(win.enableKeyboardNavigation)
            verify(!win.enableAccessibility)
        }

        // Hidden by its flag, the accessibility group keeps its stored values.
        function test_accessibilityGroupHidden() {
            shellTest.setGeneralSetting("enable_accessibility", true)
            shellTest.setConfigFlag("ENABLE_ACCESSIBILITY", false)
            openSettings(15)
            verify(!findChild(section(), "accessibilityGroup").visible)
            clickBox("video_transcode_checked")
            mouseClick(screenPart("homeButton"))
            compare(settingsManager.getGeneralSettingValue("enable_accessibility"), true)
            compare(settingsManager.getGeneralSettingValue("enable_keyboard_navigation"), false)
        }

        function test_restoreDefaults_data() {
            return [ { tag: "yes", yes: true }, { tag: "no", yes: false } ]
        }

        function test_restoreDefaults(row) {
            shellTest.setGeneralSetting("video_transcode_checked", false)
            openSettings(15)
            verify(!checked("video_transcode_checked"))
            mouseClick(findChild(section(), "restoreButton"))
            const dialog = screenPart("confirmDeleteDialog")
            verify(dialog.visible)
            compare([dialog.title, dialog.text], ["Restore default setting?",
                                                  "Are you sure you want to restore the default settings?"])
            compare([dialog.icon, dialog.standardButtons], [ovtGS.iconWarning, ovtGS.buttonYes | ovtGS.buttonNo])
            mouseClick(dialogButton(dialog, row.yes ? "okButton" : "cancelButton"))
            verify(!dialog.visible)
            compare(shellTest.generalSettingsFileExists(), !row.yes)
            compare(checked("video_transcode_checked"), row.yes)
            // Leaving by the log-out keeps the file as the restore left it.
            logOut()
            compare(shellTest.generalSettingsFileExists(), !row.yes)
            compare(settingsManager.getGeneralSettingValue("video_transcode_checked"), row.yes)
        }

        function test_restoreAdvancedDefaults() {
            shellTest.setAdvancedSetting("require_login_password", false)
            openSettings(15)
            mouseClick(screenPart("advancedSettingsButton"))
            verify(shellTest.advancedSettingsFileExists())
            verify(!checked("require_login_password"))
            mouseClick(findChild(section(), "restoreButton"))
            mouseClick(dialogButton(screenPart("confirmDeleteDialog"), "okButton"))
            verify(!shellTest.advancedSettingsFileExists())
            verify(checked("require_login_password"))
        }

        // Turning the login password off asks first; either way the change is written at once.
        function test_loginPasswordSwitch_data() {
            return [ { tag: "yes", yes: true }, { tag: "no", yes: false } ]
        }

        function test_loginPasswordSwitch(row) {
            openSettings(15)
            mouseClick(screenPart("advancedSettingsButton"))
            verify(checked("require_login_password"))
            clickBox("require_login_password")
            const dialog = findChild(section(), "requiredPasswordDialog")
            verify(dialog.visible)
            compare(dialog.title, "Login without password?")
            compare(dialog.text, "Are you sure you want to allow all the operators to login to the software without password?"
                    + "\n\nWARNING: if you disable password login, the software can be accessed by any operator without password protection")
            compare([dialog.icon, dialog.standardButtons], [ovtGS.iconWarning, ovtGS.buttonYes | ovtGS.buttonNo])
            mouseClick(dialogButton(dialog, row.yes ? "okButton" : "cancelButton"))
            compare(checked("require_login_password"), !row.yes)
            compare(settingsManager.getAdvancedSettingValue("require_login_password"), !row.yes)
            if (!row.yes)
                return
            // Back on: no question, written at once, and kept when the screen is left by the log-out.
            clickBox("require_login_password")
            verify(!dialog.visible)
            verify(checked("require_login_password"))
            compare(settingsManager.getAdvancedSettingValue("require_login_password"), true)
            logOut()
            compare(settingsManager.getAdvancedSettingValue("require_login_password"), true)
        }

        // Only an administrator sees the advanced section; the keyboard passes over its button.
        function test_advancedForAdministratorsOnly() {
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            openSettings(2)
            const advanced = screenPart("advancedSettingsButton")
            verify(!advanced.visible)
            tryVerify(() => screenPart("generalSettingsButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(screenPart("generalSettingsButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(!advanced.activeFocus)
            verify(box("video_transcode_checked").checkBox.activeFocus)
        }

        // One button per plug-in, in order; each press saves the shown view and loads a fresh one, which
        // reads the saved values.
        function test_pluginSections() {
            const file = Qt.resolvedUrl("support/FakePluginSettings.qml")
            shellTest.addPlugin(pluginUuid, "Carotid", file)
            shellTest.addPlugin("{2d4b6f1e-8a3c-4e5d-9f70-1b2c3d4e5f60}", "FMD", file)
            const view = openSettings(15)
            compare(view.pluginButtons.length, 2)
            const carotid = screenPart("pluginSettingsButton0")
            compare([carotid.label, screenPart("pluginSettingsButton1").label], ["Carotid", "FMD"])
            compare(carotid.iconSource, "image://plugins/0")
            compare(screenPart("pluginSettingsButton1").iconSource, "image://plugins/1")
            // 20 px below the built-in sections.
            const advanced = screenPart("advancedSettingsButton")
            compare(carotid.mapToItem(advanced, 0, 0).y, 40 + 20)
            mouseClick(carotid)
            const first = section()
            compare(first.instance, 1)
            compare(first.darkStyle, false)
            first.setValue(42)
            mouseClick(carotid)
            compare(first.saves, 1)
            const second = section()
            verify(second !== first)
            compare(second.instance, 2)
            compare(second.currentSettings.value, 42)
            // Leaving for the general section saves the plug-in's view.
            second.setValue(7)
            mouseClick(screenPart("generalSettingsButton"))
            compare(shellTest.pluginStore.value, 7)
            compare(section().objectName, "generalSection")
        }

        // The real plug-ins' views come later: a view that does not load leaves the screen working.
        function test_pluginViewThatDoesNotLoad() {
            shellTest.addPlugin(pluginUuid, "FMD", "qrc:/nowhere/FMD_Settings.qml")
            const view = openSettings(15)
            ignoreWarning(/nowhere\/FMD_Settings\.qml: No such file or directory/)
            mouseClick(screenPart("pluginSettingsButton0"))
            compare(section(), null)
            compare(view.focusGroups.length, 2 + 1 + 1)
            mouseClick(screenPart("homeButton"))
            compare(screenFile(), "Dashboard.qml")
        }

        // The screen's groups while it is shown: the section buttons, the shown section's, Home.
        function test_focusGroups() {
            shellTest.addPlugin(pluginUuid, "Carotid", Qt.resolvedUrl("support/FakePluginSettings.qml"))
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            const view = openSettings(15)
            const manager = part("focusManager")
            compare(manager.groupStack.length, 1)
            const general = section()
            compare(manager.groups, [screenPart("generalSettingsButton"), screenPart("advancedSettingsButton"),
                                     screenPart("pluginSettingsButton0")].concat(general.focusGroups)
                                     .concat([screenPart("homeButton")]))
            compare(general.focusGroups.length, 9)
            compare(general.focusGroups[2], findChild(general, "dicomServerRow"))
            // Choosing a section with the keyboard: the list follows the screen's.
            win.keyboardActive = true
            manager.focusGroupItem(screenPart("pluginSettingsButton0"))
            keyClick(Qt.Key_Space)
            tryCompare(manager, "groups", view.focusGroups)
            compare(view.focusGroups.length, 3 + 1 + 1)
            keyClick(Qt.Key_Tab)
            verify(findChild(section(), "pluginValueButton").activeFocus)
            mouseClick(screenPart("homeButton"))
            compare(manager.groupStack.length, 0)
        }

        // Check boxes take Space under keyboard navigation, with the row's outline.
        function test_checkBoxWithTheKeyboard() {
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            openSettings(15)
            tryVerify(() => screenPart("generalSettingsButton").activeFocus)
            // The first Tab starts the keyboard mode at the first group; then Advanced, then the box.
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            const row = box("video_transcode_checked")
            verify(row.checkBox.activeFocus)
            compare(findChild(row, "rowFrame").border.width, 3)
            keyClick(Qt.Key_Space)
            verify(!row.checkBox.checked)
            verify(settingsManager.getGeneralSettingValue("video_transcode_checked"))
        }

        function test_darkStyle() {
            shellTest.addPlugin(pluginUuid, "FMD", Qt.resolvedUrl("support/FakePluginSettings.qml"))
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            verify(authenticationManager.login("alice", "Secret1!"))
            openWindow()
            settingsManager.pluginUuid = pluginUuid
            const screenInPopup = part("settingsScreenLoader").item
            compare(screenInPopup.darkStyle, true)
            verify(!findChild(screenInPopup, "statusBar").visible)
            verify(!findChild(screenInPopup, "leftColumn").visible)
            const content = findChild(screenInPopup, "contentColumn")
            compare([content.x, content.y, content.width], [0, 0, 500])
            compareColor(content.color, "black")
            compareColor(content.border.color, ovtGS.colorOn)
            compareColor(screenInPopup.optionColor, "transparent")
            compareColor(screenInPopup.optionBorder, "#333")
            compareColor(screenInPopup.optionTextColor, "white")
            win.closeSettingsPopup()
        }

        // The server row: the add button without a configuration, the address and the edit button with
        // one; deleting in the popup brings the add button back.
        function test_dicomServerRow() {
            shellTest.setConfigFlag("ENABLE_DICOMSERVER", true)
            openSettings(15)
            const group = findChild(section(), "dicomServerGroup")
            verify(group.visible)
            const row = findChild(section(), "dicomServerRow")
            compare([row.width, row.height], [400, 41])
            const add = findChild(row, "addServerButton")
            verify(add.visible)
            compare(add.scale, 0.6)
            compare(add.tooltipText, "Add server configuration")
            verify(!findChild(row, "editServerButton").visible)
            mouseClick(add)
            const popup = screenPart("dicomServerPopup")
            verify(popup.visible)
            verify(!dicomManager.loading)
            verify(dicomManager.checkConnection)
            const address = findChild(popup.contentItem, "address")
            typeInto(address.defaultFocusItem, "127.0.0.1")
            typeInto(findChild(popup.contentItem, "port").defaultFocusItem, "1")
            mouseClick(findChild(popup.contentItem, "saveButton"))
            tryVerify(() => !dicomManager.loading, 30000, "the attempt ended")
            verify(!dicomManager.connected)
            compare(shellTest.dicomServerRow().address, "127.0.0.1")
            mouseClick(findChild(popup.contentItem, "cancelButton"))
            verify(!popup.visible)
            verify(!dicomManager.checkConnection)
            verify(!add.visible)
            const edit = findChild(row, "editServerButton")
            verify(edit.visible)
            compare(edit.tooltipText, "Edit server configuration")
            compare(edit.imageSource, "qrc:/OVT_Common/images/edit.png")
            compare(findChild(row, "serverAddress").text, "127.0.0.1")
            // The edit button tries the server first.
            mouseClick(edit)
            verify(popup.visible)
            verify(dicomManager.loading)
            tryVerify(() => !dicomManager.loading, 30000, "the attempt ended")
            mouseClick(findChild(popup.contentItem, "deleteButton"))
            verify(popup.visible)
            compare(findChild(popup.contentItem, "address").text, "")
            mouseClick(findChild(popup.contentItem, "cancelButton"))
            verify(add.visible)
            verify(!findChild(row, "serverAddress").visible)
            compare(Object.keys(shellTest.dicomServerRow()).length, 0)
        }

        // The row made again reads the configuration again.
        function test_dicomServerRowReadsTheArchive() {
            shellTest.setConfigFlag("ENABLE_DICOMSERVER", true)
            verify(shellTest.execSql("INSERT INTO dicom_server (id, address, port, username) VALUES (1, 'pacs.example', 8042, 'bob')"))
            openSettings(15)
            const row = findChild(section(), "dicomServerRow")
            verify(dicomManager.hasConfiguration)
            compare(findChild(row, "serverAddress").text, "pacs.example")
            compare(dicomManager.port, 8042)
        }

        // Under the keyboard the row is one group: its keys open the popup without trying the server.
        function test_dicomServerRowWithTheKeyboard() {
            shellTest.setConfigFlag("ENABLE_DICOMSERVER", true)
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            verify(shellTest.execSql("INSERT INTO dicom_server (id, address, port) VALUES (1, '127.0.0.1', 1)"))
            openSettings(15)
            const row = findChild(section(), "dicomServerRow")
            win.keyboardActive = true
            part("focusManager").focusGroupItem(row)
            verify(row.activeFocus)
            compare(row.border.width, 3)
            compare(row.radius, 0)
            keyClick(Qt.Key_Return)
            const popup = screenPart("dicomServerPopup")
            verify(popup.visible)
            verify(!dicomManager.loading)
            mouseClick(findChild(popup.contentItem, "cancelButton"))
        }
    }
}
