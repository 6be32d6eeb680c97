import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The dashboard in the program's window, reached through the login: its layout and logos, one tile per
// plug-in in order, the rights each button needs, the test buttons the flags ask for, the account menu
// and the keyboard.
TestMainWindow {
    id: window

    Component {
        id: spyComponent
        SignalSpy {}
    }

    ShellTestCase {
        name: "Dashboard"

        readonly property string carotidUuid: "{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}"
        readonly property string fmdUuid: "{2d4b6f1e-8a3c-4e5d-9f70-1b2c3d4e5f60}"

        // Logs an operator with these rights in through the login screen (no password asked).
        function openDashboard(permissions) {
            shellTest.addOperator("alice", "Secret1!", permissions, true, "")
            shellTest.setAdvancedSetting("require_login_password", false)
            openWindow()
            mouseClick(screenPart("loginButton"))
            compare(screenFile(), "Dashboard.qml")
            return screen()
        }

        function addTwoPlugins() {
            shellTest.addPlugin(carotidUuid, "Carotid", "")
            shellTest.addPlugin(fmdUuid, "FMD", "")
        }

        function tile(index) {
            return screenPart("pluginIcon" + index)
        }

        function test_layout() {
            const view = openDashboard(15)
            compare([view.width, view.height], [win.contentItem.width, win.contentItem.height])
            compareColor(screenPart("background").color, "white")
            compare(screenPart("topLine").height, 1)
            compareColor(screenPart("topLine").color, "#bbbbbb")
            // The window's content is 748 px high: the measures scale against 686 px.
            verify(view.height !== 686)
            const ratio = view.height / 686
            const section = screenPart("centralSection")
            compare(section.height, 550 * ratio)
            fuzzyCompare(section.y, (view.height - section.height) / 2, 0.5)
            const band = screenPart("band")
            compare([band.y, band.width, band.height], [0, view.width, 440 * ratio])
            compareColor(band.color, "#bbbbbb")
            const plate = screenPart("makerPlate")
            verify(plate.visible)
            compare([plate.y, plate.width, plate.height], [-30, 140, 100])
            verify(!screenPart("partnerStrip").visible)
            const logo = screenPart("productLogo")
            compare(logo.source, "qrc:/images/ovt_logo.png")
            compare(logo.width, 500)
            compare(logo.y, (130 - logo.height) * ratio)
            const menu = screenPart("menuGrid")
            compare(menu.y, section.y + band.height + 20)
            fuzzyCompare(menu.x, (view.width - menu.width) / 2, 0.5)
            const user = screenPart("userButton")
            compare([user.width, user.height, user.y], [40, 40, 10])
            compare(view.width - (user.x + user.width), 10)
            compare(user.imageSource, "qrc:/OVT_Common/images/operator.png")
            compare(user.tooltipText, "Logout")
            const names = ["archiveButton", "settingsButton", "manualButton", "exitButton"]
            const labels = ["archive", "settings", "manual", "exit"]
            for (let i = 0; i < names.length; ++i) {
                const button = screenPart(names[i])
                compare([button.width, button.height], [100, 100])
                compare(button.bt_label, labels[i])
                compare(button.img_source, "qrc:/images/" + labels[i] + ".png")
            }
            // The repaint animation runs from red to black for a second.
            const animation = screenPart("dummyanimation")
            verify(animation.running)
            compare(animation.duration, 1000)
            compareColor(animation.from, "red")
            compareColor(animation.to, "black")
        }

        function test_partnerLogos() {
            shellTest.setConfigFlag("KORUMI_LOGO", true)
            openDashboard(15)
            verify(!screenPart("makerPlate").visible)
            const strip = screenPart("partnerStrip")
            verify(strip.visible)
            compare(strip.height, 60)
            const partner = screenPart("partnerLogo")
            compare(partner.width, 260)
            compare(partner.source, "qrc:/OVT_Common/images/Logo_KORUMI.png")
            compare(strip.height - (partner.y + partner.height), 20)
            compare(screenPart("productLogo").source, "qrc:/images/pellumor_logo.png")
        }

        // One tile per plug-in, side by side in the plug-in order, each with its name and its picture by
        // position.
        function test_oneTilePerPluginInOrder() {
            addTwoPlugins()
            const view = openDashboard(15)
            compare(view.dashIcons.length, 2)
            compare(view.dashIcons[0], tile(0))
            compare(view.dashIcons[1], tile(1))
            compare([tile(0).app_name, tile(1).app_name], ["Carotid", "FMD"])
            compare(tile(0).img_source, "image://plugins/0")
            compare(tile(1).img_source, "image://plugins/1")
            compare(tile(0).plugin, pluginManager.plugins[0])
            compare(tile(1).plugin.getPluginName(), "FMD")
            compare(tile(1).x - tile(0).x, 125 + 40)
            compare(tile(1).y, tile(0).y)
            const grid = screenPart("appGrid")
            compare([grid.rows, grid.columns, grid.spacing], [2, 2, 40])
            // Centred in the central section.
            const section = screenPart("centralSection")
            fuzzyCompare(grid.x, (section.width - grid.width) / 2, 0.5)
            fuzzyCompare(grid.y, (section.height - grid.height) / 2, 0.5)
            for (const index of [0, 1]) {
                const picture = findChild(tile(index), "picture")
                tryCompare(picture, "status", Image.Ready)
                verify(picture.implicitWidth > 0)
            }
            compare(pluginIcons.lastId(), "1")
        }

        function test_noPlugin() {
            const view = openDashboard(15)
            compare(view.dashIcons.length, 0)
            compare(screenPart("appGrid").columns, 0)
            compare(screenPart("appGrid").width, 0)
            verify(screenPart("archiveButton").enabled)
        }

        // Only an operator who may write the archive starts a study; each activation makes a new popup
        // for the tile's plug-in, parented to the dashboard and modal.
        function test_studyCreationNeedsTheWriteRight_data() {
            return [
                { tag: "administrator", permissions: 15, opens: true },
                { tag: "write", permissions: 8, opens: true },
                { tag: "read only", permissions: 4, opens: false },
                { tag: "settings only", permissions: 2, opens: false }
            ]
        }

        function test_studyCreationNeedsTheWriteRight(row) {
            addTwoPlugins()
            const view = openDashboard(row.permissions)
            screenPart("pluginRepeater").newStudyComponent = Qt.createComponent("support/StandInStudyCreationPopup.qml")
            const refusal = screenPart("cannotCreateDialog")
            mouseClick(tile(1))
            compare(refusal.visible, !row.opens)
            if (!row.opens) {
                compare([refusal.title, refusal.text], ["Permission denied", "You are not allowed to create new study"])
                compare([refusal.icon, refusal.standardButtons], [ovtGS.iconWarning, ovtGS.buttonYes])
                compare(refusal.parent, screenPart("appGrid"))
                verify(!findChild(view, "studyCreationStandIn"))
                mouseClick(dialogButton(refusal, "okButton"))
                verify(!refusal.visible)
                return
            }
            const first = findChild(view, "studyCreationStandIn")
            verify(first)
            verify(first.visible)
            compare(first.parent, view)
            compare(first.plugin, pluginManager.plugins[1])
            verify(first.newStudy)
            // The dashboard behind the modal popup takes no clicks.
            mouseClick(screenPart("exitButton"))
            verify(!part("quitDialog").visible)
            first.close()
            first.objectName = "firstPopup"
            mouseClick(tile(0))
            const second = findChild(view, "studyCreationStandIn")
            verify(second, "a fresh popup")
            verify(second.visible)
            compare(second.plugin, pluginManager.plugins[0])
            verify(!first.visible)
        }

        // Until the study creation view exists, an activation says so in the log and opens nothing.
        function test_studyCreationViewMissing() {
            if (shellTest.resourceExists(":/qml/StudyCreationPopup.qml"))
                skip("the study creation view exists")
            addTwoPlugins()
            const view = openDashboard(8)
            compare(screenPart("pluginRepeater").newStudyComponent.status, Component.Error)
            shellTest.startLog()
            mouseClick(tile(0))
            verify(shellTest.logged("Study creation cannot open:"))
            verify(shellTest.logged("StudyCreationPopup.qml"))
            verify(!screenPart("cannotCreateDialog").visible)
            compare(screenFile(), "Dashboard.qml")
        }

        function test_archiveNeedsAnArchiveRight_data() {
            return [
                { tag: "read", permissions: 4, opens: true },
                { tag: "write", permissions: 8, opens: true },
                { tag: "administrator", permissions: 15, opens: true },
                { tag: "settings only", permissions: 2, opens: false },
                { tag: "none", permissions: 0, opens: false }
            ]
        }

        function test_archiveNeedsAnArchiveRight(row) {
            openDashboard(row.permissions)
            if (row.opens)
                expectScreenLoad("Archive.qml")
            mouseClick(screenPart("archiveButton"))
            compare(screenFile(), row.opens ? "Archive.qml" : "Dashboard.qml")
            compare(part("operationNotAllowed").visible, !row.opens)
        }

        function test_settingsNeedTheSettingsRight_data() {
            return [
                { tag: "settings", permissions: 2, opens: true },
                { tag: "administrator", permissions: 15, opens: true },
                { tag: "archives and administration", permissions: 13, opens: false },
                { tag: "none", permissions: 0, opens: false }
            ]
        }

        function test_settingsNeedTheSettingsRight(row) {
            openDashboard(row.permissions)
            mouseClick(screenPart("settingsButton"))
            compare(screenFile(), row.opens ? "Settings.qml" : "Dashboard.qml")
            compare(part("operationNotAllowed").visible, !row.opens)
            if (row.opens)
                compare(screen().darkStyle, false)
        }

        function test_manualAndExit() {
            openDashboard(0)
            mouseClick(screenPart("manualButton"))
            compare(shellTest.openedUrls(), ["" + htmlManual])
            mouseClick(screenPart("exitButton"))
            verify(part("quitDialog").visible)
            mouseClick(dialogButton(part("quitDialog"), "cancelButton"))
            verify(!part("quitDialog").visible)
            compare(screenFile(), "Dashboard.qml")
        }

        function test_testButtonsFollowTheirFlags_data() {
            return [
                { tag: "none", players: false, probes: false, shown: [] },
                { tag: "probes without players", players: false, probes: true, shown: [] },
                { tag: "players", players: true, probes: false,
                  shown: ["grabberButton", "encoderButton", "videoUtilitesButton"] },
                { tag: "players and probes", players: true, probes: true,
                  shown: ["grabberButton", "encoderButton", "videoUtilitesButton", "probesButton"] }
            ]
        }

        function test_testButtonsFollowTheirFlags(row) {
            shellTest.setConfigFlag("ENABLE_TEST_PLAYERS", row.players)
            shellTest.setConfigFlag("ENABLE_PROBES", row.probes)
            openDashboard(15)
            const all = ["grabberButton", "encoderButton", "videoUtilitesButton", "probesButton"]
            const labels = ["TEST PLAYER", "TEST ENCODER", "TEST VIDEO UTILITES", "TEST PROBES"]
            for (let i = 0; i < all.length; ++i) {
                const button = findChild(screen(), all[i])
                compare(button.visible, row.shown.indexOf(all[i]) >= 0, all[i])
                compare([button.width, button.height], [50, 50])
                compare(button.bt_label, labels[i])
                compare(button.img_source, "qrc:/OVT_Common/images/default_button.png")
            }
            // Hidden buttons take no room; the small ones stand on the large ones' bottom line.
            const menu = screenPart("menuGrid")
            tryCompare(menu, "width", 4 * 100 + row.shown.length * 50 + (3 + row.shown.length) * 15)
            const exit = screenPart("exitButton")
            for (const name of row.shown) {
                const button = screenPart(name)
                compare(button.y + button.height, exit.y + exit.height)
                verify(button.x > exit.x)
            }
        }

        // A test view is made at the first activation by its file and shown again with its state.
        function test_testViewMadeOnceAndReopened() {
            shellTest.setConfigFlag("ENABLE_TEST_PLAYERS", true)
            shellTest.setConfigFlag("ENABLE_PROBES", true)
            openDashboard(15)
            const files = { grabberButton: "TestPlayerMdk.qml", encoderButton: "TestEncoder.qml",
                            videoUtilitesButton: "TestVideoUtilities.qml", probesButton: "TestProbe.qml" }
            for (const name in files)
                compare(screenPart(name).viewSource, "qrc:/qml/" + files[name])
            const button = screenPart("encoderButton")
            button.viewSource = Qt.resolvedUrl("support/StandInTestView.qml")
            compare(button.testencoder, null)
            mouseClick(button)
            const view = button.testencoder
            verify(view)
            verify(view.visible)
            compare(view.openings, 1)
            view.note = "left like this"
            view.close()
            mouseClick(button)
            compare(button.testencoder, view)
            verify(view.visible)
            compare(view.openings, 2)
            compare(view.note, "left like this")
            view.close()
        }

        // The encoder test view needs nothing but the shared controls: the real one opens over the window.
        function test_encoderTestViewOpens() {
            shellTest.setConfigFlag("ENABLE_TEST_PLAYERS", true)
            openDashboard(15)
            const button = screenPart("encoderButton")
            mouseClick(button)
            const view = button.testencoder
            verify(view, "the view was made")
            verify(view.visible)
            verify(String(view.parent).indexOf("QQuickOverlay") === 0, String(view.parent))
            verify(view.modal)
            // The dashboard behind takes no clicks; the view closes and opens again as it was.
            view.file_in1 = "file:///videos/first.mp4"
            mouseClick(screenPart("exitButton"))
            verify(!part("quitDialog").visible)
            view.close()
            verify(!view.visible)
            mouseClick(button)
            compare(button.testencoder, view)
            verify(view.visible)
            compare(view.file_in1, "file:///videos/first.mp4")
            view.close()
        }

        function test_testViewThatDoesNotLoad() {
            shellTest.setConfigFlag("ENABLE_TEST_PLAYERS", true)
            openDashboard(15)
            const button = screenPart("grabberButton")
            button.viewSource = "qrc:/nowhere/TestPlayerMdk.qml"
            ignoreWarning(/nowhere\/TestPlayerMdk\.qml: No such file or directory/)
            shellTest.startLog()
            mouseClick(button)
            verify(shellTest.logged("Test view not loaded: qrc:/nowhere/TestPlayerMdk.qml"))
            compare(button.testgrabber, null)
            compare(screenFile(), "Dashboard.qml")
        }

        // The account menu under the button: the operator's name and Logout.
        function test_accountMenu() {
            openDashboard(15)
            const user = screenPart("userButton")
            verify(user.enabled)
            const menu = screenPart("testMenu")
            verify(!menu.visible)
            mouseClick(user)
            verify(menu.visible)
            verify(!menu.modal)
            compare([menu.width, menu.height], [200, 100])
            compare(menu.x + menu.width, user.width)
            compare(menu.y, user.height + 5)
            compareColor(menu.background.color, "#222222")
            compare(menu.background.radius, 6)
            compare(findChild(menu.contentItem, "userName").text, "alice")
            compareColor(findChild(menu.contentItem, "userName").color, "gray")
            const logout = findChild(menu.contentItem, "logoutButton")
            compare([logout.width, logout.height, logout.textButton, logout.tooltipEnabled], [180, 40, "Logout", false])
            // A press outside closes it; Escape too.
            mouseClick(screenPart("band"), 20, 200)
            tryVerify(() => !menu.visible)
            mouseClick(user)
            verify(menu.visible)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.visible)
            mouseClick(user)
            mouseClick(findChild(menu.contentItem, "logoutButton"))
            compare(screenFile(), "Login.qml")
            verify(!authenticationManager.isLoggedIn())
        }

        // A long user name (the longest a form gives, or a longer one an older archive holds) is elided
        // inside the menu, and Logout stays in it and works.
        function test_accountMenuWithALongName_data() {
            return [
                { tag: "the longest a form gives", name: "W".repeat(64) },
                { tag: "ten thousand from an older archive", name: "W".repeat(10000) }
            ]
        }

        function test_accountMenuWithALongName(row) {
            shellTest.addOperator(row.name, "Secret1!", 15, true, "")
            shellTest.setAdvancedSetting("require_login_password", false)
            openWindow()
            mouseClick(screenPart("loginButton"))
            compare(screenFile(), "Dashboard.qml")
            compare(authenticationManager.username(), row.name)
            mouseClick(screenPart("userButton"))
            const menu = screenPart("testMenu")
            verify(menu.visible)
            const inMenu = (item) => {
                const place = item.mapToItem(menu.contentItem, 0, 0)
                return place.x >= 0 && place.y >= 0 && place.x + item.width <= menu.width
                        && place.y + item.height <= menu.height
            }
            const name = findChild(menu.contentItem, "userName")
            compare(name.text, row.name)
            verify(name.truncated)
            verify(inMenu(name), "the name inside the menu")
            const logout = findChild(menu.contentItem, "logoutButton")
            verify(inMenu(logout), "Logout inside the menu")
            mouseClick(logout)
            compare(screenFile(), "Login.qml")
            verify(!authenticationManager.isLoggedIn())
        }

        // With the automatic log-in there is nobody to log out: the button is off and the keyboard
        // passes over it to the first tile.
        function test_automaticLogin() {
            addTwoPlugins()
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            shellTest.setConfigFlag("AUTO_LOGIN", true)
            shellTest.setAdvancedSetting("require_login_password", false)
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            openWindow()
            compare(screenFile(), "Dashboard.qml")
            verify(!screenPart("userButton").enabled)
            tryVerify(() => tile(0).activeFocus, 1000, "the first tile has the focus")
            compare(part("focusManager").currentIndex, 1)
        }

        function test_keyboard() {
            addTwoPlugins()
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            const view = openDashboard(15)
            screenPart("pluginRepeater").newStudyComponent = Qt.createComponent("support/StandInStudyCreationPopup.qml")
            const manager = part("focusManager")
            compare(manager.groups, view.focusGroups)
            compare(view.focusGroups.length, 1 + 2 + 8)
            verify(screenPart("userButton").activeFocus)
            // The first Tab starts the keyboard mode, which starts over at the first group.
            keyClick(Qt.Key_Tab)
            verify(win.keyboardActive)
            verify(screenPart("userButton").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(tile(0).activeFocus)
            keyClick(Qt.Key_Tab)
            verify(tile(1).activeFocus)
            tryCompare(findChild(tile(1), "label"), "opacity", 1)
            keyClick(Qt.Key_Tab)
            verify(screenPart("archiveButton").activeFocus)
            compare(screenPart("archiveButton").border.width, 3)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(screenPart("exitButton").activeFocus)
            // Hidden test buttons are passed over.
            keyClick(Qt.Key_Tab)
            verify(screenPart("userButton").activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(screenPart("exitButton").activeFocus)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Backtab)
            verify(tile(1).activeFocus)
            keyClick(Qt.Key_Return)
            const popup = findChild(view, "studyCreationStandIn")
            verify(popup && popup.visible)
            compare(popup.plugin, pluginManager.plugins[1])
        }

        // Under keyboard navigation the open menu takes the keys for itself and hands them back.
        function test_accountMenuWithTheKeyboard() {
            shellTest.setGeneralSetting("enable_keyboard_navigation", true)
            openDashboard(15)
            testClock.take()
            const user = screenPart("userButton")
            verify(user.activeFocus)
            keyClick(Qt.Key_Space)
            const menu = screenPart("testMenu")
            verify(menu.visible)
            testClock.advance(20)
            const logout = findChild(menu.contentItem, "logoutButton")
            verify(logout.activeFocus)
            compare(part("focusManager").groups, [logout])
            keyClick(Qt.Key_Tab)
            verify(logout.activeFocus)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !menu.visible)
            testClock.advance(20)
            compare(part("focusManager").groups, screen().focusGroups)
            verify(user.activeFocus)
        }

        function test_repaintAnimationEndsAfterASecond() {
            shellTest.addOperator("alice", "Secret1!", 15, true, "")
            verify(authenticationManager.login("alice", "Secret1!"))
            openWindow()
            testClock.take()
            win.showDashboardScreen()
            const animation = screenPart("dummyanimation")
            verify(animation.running)
            testClock.advance(990)
            verify(animation.running)
            testClock.advance(30)
            verify(!animation.running)
            compareColor(screenPart("dummyrect").color, "black")
            verify(!screenPart("dummyrect").visible)
            compare([screenPart("dummyrect").width, screenPart("dummyrect").height], [10, 10])
            // Real time again before the window goes.
            testClock.release()
        }
    }
}
