import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import OVTProbeTest 1.0

TestMainWindow {
    id: window

    Component {
        id: panelComponent
        ProbePanel {
            x: 10
            y: 10
            width: 1200
            height: 700
            Component.onCompleted: initialize("CLARIUS")
        }
    }

    // The panel in a popup not yet shown, initialized once complete, as the probe test view makes it.
    Component {
        id: hostPopupComponent
        Popup {
            property alias panel: hostedPanel
            width: 1024
            height: 700
            ProbePanel {
                id: hostedPanel
                anchors.fill: parent
            }
        }
    }

    Component {
        id: managerComponent
        FakeProbeManager {
            probeName: "CLARIUS"
        }
    }

    Component {
        id: wifiComponent
        FakeWifiManager {}
    }

    OVTTestCase {
        name: "ProbeConnection"

        readonly property string network: "DIRECT-ab HD3-L7 xyz"
        property var manager: null
        property var wifi: null

        function init() {
            prepare()
            manager = createTemporaryObject(managerComponent, window)
            wifi = createTemporaryObject(wifiComponent, window)
        }

        function makePanel() {
            const panel = createTemporaryObject(panelComponent, window, { probeManager: manager, wifiManager: wifi })
            verify(panel)
            tryCompare(part(panel, "rightColumn"), "x", panel.width - 200)
            return panel
        }

        function part(panel, name) {
            return findChild(panel, name)
        }

        // The panel on a computer that is on no probe network, its network popup open with one network.
        function panelWithNetworks() {
            const panel = makePanel()
            const popup = part(panel, "networkPopup")
            tryCompare(popup, "opened", true)
            wifi.publish([network])
            tryVerify(function() { return networkRow(panel, 0) !== null })
            return panel
        }

        // A row of the list: delegates are not children of the popup's objects.
        function networkRow(panel, index) {
            return findChild(part(panel, "networkPopup"), "networkList").itemAtIndex(index)
        }

        function selectNetwork(panel) {
            const row = networkRow(panel, 0)
            mouseMove(row, row.width / 2, row.height / 2)
            mouseClick(findChild(row, "b1"))
        }

        function typeText(text) {
            for (const c of text)
                keyClick(c)
        }

        function test_popupOnlyWhenNotOnAProbeNetwork_data() {
            return [
                { tag: "on a probe network", connected: true, calls: ["isConnectedToProbe"], opened: false },
                { tag: "on another network", connected: false, calls: ["isConnectedToProbe", "autoScanNetworks"], opened: true }
            ]
        }

        function test_popupOnlyWhenNotOnAProbeNetwork(row) {
            wifi.connectedToProbe = row.connected
            const panel = makePanel()
            compare(wifi.calls, row.calls)
            const popup = part(panel, "networkPopup")
            if (row.opened) {
                tryCompare(popup, "opened", true)
                compare(popup.parent, panel)
                compare([popup.width, popup.height], [300, 400])
                compare([popup.x, popup.y], [(panel.width - 300) / 2, (panel.height - 400) / 2])
                verify(popup.modal)
                compare(popup.closePolicy, Popup.NoAutoClose)
            } else {
                verify(!popup.visible)
            }
        }

        // A panel made in a view that is not shown yet offers the networks when the view shows.
        function test_popupWaitsForTheWindow() {
            const host = createTemporaryObject(hostPopupComponent, window)
            const panel = host.panel
            panel.probeManager = manager
            panel.wifiManager = wifi
            panel.initialize("")
            compare(wifi.calls, ["isConnectedToProbe", "autoScanNetworks"])
            const popup = part(panel, "networkPopup")
            verify(!popup.visible)
            host.open()
            tryCompare(popup, "opened", true)
        }

        // Until the first scan: searching; an empty scan: no networks; then the list.
        function test_listTexts() {
            const panel = makePanel()
            const popup = part(panel, "networkPopup")
            tryCompare(popup, "opened", true)
            const text = findChild(popup, "networkListText")
            const list = findChild(popup, "networkList")
            compare(popup.networksAvailable, undefined)
            verify(text.visible)
            compare(text.text, "Searching for networks...")
            wifi.publish([])
            compare(popup.networksAvailable, false)
            compare(text.text, "There are no available direct Wi-Fi networks. Please ensure that the Clarius ultrasound is properly connected to the mobile app.")
            verify(!list.visible)
            wifi.publish([network, "DIRECT-cd HD3-C3"])
            verify(list.visible)
            verify(!text.visible)
            tryCompare(list, "count", 2)
            const row = networkRow(panel, 0)
            compare(row.objectName, "network_0")
            compare(row.text, network)
            compare(row.height, 40)
            compare(row.elide, Text.ElideMiddle)
            compare(findChild(popup, "errorMessage").text, "")
        }

        function test_savedPassPhraseJoinsDirectly_data() {
            return [
                { tag: "joined", joins: true, open: false, error: "" },
                { tag: "refused", joins: false, open: true, error: "Failed to connect to the network DIRECT-ab HD3-L7 xyz, please try again." }
            ]
        }

        function test_savedPassPhraseJoinsDirectly(row) {
            wifi.savedPassPhrases = { [network]: "kept" }
            if (row.joins)
                wifi.passPhrases = { [network]: "kept" }
            const panel = panelWithNetworks()
            selectNetwork(panel)
            compare(wifi.joins, [{ network: network, passPhrase: "" }])
            const popup = part(panel, "networkPopup")
            verify(!part(panel, "passwordDialog").visible)
            compare(findChild(popup, "errorMessage").text, row.error)
            if (row.open) {
                verify(popup.opened)
                verify(wifi.autoScanning, "the manager scans again")
            } else {
                tryCompare(popup, "visible", false)
            }
        }

        // Without a saved pass phrase the dialog asks for one; the typed pass phrase goes to the join
        // only, never to the log; a failed join keeps the popup open for another choice.
        function test_passPhraseDialog_data() {
            return [
                { tag: "joined", right: true },
                { tag: "refused", right: false }
            ]
        }

        function test_passPhraseDialog(row) {
            wifi.passPhrases = { [network]: "s3cret-phrase" }
            const panel = panelWithNetworks()
            const dialog = part(panel, "passwordDialog")
            const input = part(panel, "passwordInput")
            input.text = "left over"
            viewFixtures.captureLog()
            selectNetwork(panel)
            tryCompare(dialog, "opened", true)
            compare(dialog.networkName, network)
            compare(input.text, "", "emptied at every opening")
            compare(input.echoMode, TextInput.Password)
            compare(input.placeholderText, "Enter password")
            compare([dialog.width, dialog.height], [250, 105])
            verify(!wifi.autoScanning, "the saved pass phrase check stops the scans")
            input.forceActiveFocus()
            typeText(row.right ? "s3cret-phrase" : "wrong-phrase")
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            compare(wifi.joins, [{ network: network, passPhrase: row.right ? "s3cret-phrase" : "wrong-phrase" }])
            const popup = part(panel, "networkPopup")
            if (row.right) {
                tryCompare(popup, "visible", false)
                compare(findChild(popup, "errorMessage").text, "")
            } else {
                verify(popup.opened)
                compare(findChild(popup, "errorMessage").text,
                        "Failed to connect to the network DIRECT-ab HD3-L7 xyz, please try again.")
            }
            compare(viewFixtures.logged("phrase"), 0)
            viewFixtures.releaseLog()
        }

        // Cancel in the pass phrase dialog scans again and keeps the popup; Cancel in the popup stops
        // the scans and closes it.
        function test_cancels() {
            const panel = panelWithNetworks()
            const dialog = part(panel, "passwordDialog")
            selectNetwork(panel)
            tryCompare(dialog, "opened", true)
            wifi.calls = []
            mouseClick(dialog.standardButton(Dialog.Cancel))
            tryCompare(dialog, "visible", false)
            compare(wifi.calls, ["autoScanNetworks"])
            compare(wifi.joins, [])
            const popup = part(panel, "networkPopup")
            verify(popup.opened)

            wifi.calls = []
            mouseClick(findChild(popup, "cancelButton"))
            compare(wifi.calls, ["stopAutoScanningNetworks"])
            tryCompare(popup, "visible", false)
        }

        function test_addressField_data() {
            return [
                { tag: "loopback", typed: "127.0.0.1", text: "127.0.0.1", acceptable: true },
                { tag: "probe network", typed: "192.168.1.1", text: "192.168.1.1", acceptable: true },
                { tag: "highest", typed: "255.255.255.255", text: "255.255.255.255", acceptable: true },
                { tag: "number above 255", typed: "256.1.1.1", text: "25.1.1.1", acceptable: true },
                { tag: "three numbers", typed: "10.0.0", text: "10.0.0", acceptable: false },
                { tag: "letters", typed: "10.a0.0.1", text: "10.0.0.1", acceptable: true }
            ]
        }

        function test_addressField(row) {
            wifi.connectedToProbe = true
            const panel = makePanel()
            const field = part(panel, "clariusIpAddress")
            verify(field.acceptableInput, "the default address: " + field.text)
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            typeText(row.typed)
            compare(field.text, row.text)
            compare(field.acceptableInput, row.acceptable)
        }

        function test_portField_data() {
            return [
                { tag: "five digits", typed: "51234", text: "51234", acceptable: true },
                { tag: "four digits", typed: "5123", text: "5123", acceptable: false },
                { tag: "six digits", typed: "512345", text: "51234", acceptable: true },
                { tag: "letters", typed: "5a1b234", text: "51234", acceptable: true }
            ]
        }

        function test_portField(row) {
            wifi.connectedToProbe = true
            const panel = makePanel()
            const field = part(panel, "clariusPort")
            compare(field.text, "")
            mouseClick(field)
            typeText(row.typed)
            compare(field.text, row.text)
            compare(field.acceptableInput, row.acceptable)
        }

        // Tab from a field goes to the next group under the keyboard model, and is the toolkit's otherwise.
        function test_fieldKeys() {
            wifi.connectedToProbe = true
            const panel = makePanel()
            const field = part(panel, "clariusIpAddress")
            keyboardActive = true
            mouseClick(field)
            verify(!keyboardActive, "a click leaves keyboard mode")
            verify(field.activeFocus)
            // Without the keyboard model the key goes on as usual, and keyboard mode stays off.
            keyClick(Qt.Key_Tab)
            verify(!keyboardActive)
            enableKeyboardNavigation = true
            testClock.take()
            focusManager.pushGroups(panel.focusGroups)
            testClock.advance(20)
            keyboardActive = true
            focusManager.focusGroupItem(field)
            keyClick(Qt.Key_Tab)
            verify(keyboardActive)
            verify(part(panel, "clariusPort").activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(field.activeFocus)
        }

        // Connect sends the fields without blanks and waits for the answer with the button disabled.
        function test_connect_data() {
            return [
                { tag: "connected", connection: true, label: "Scan", warning: false, loaded: 1 },
                { tag: "refused", connection: false, label: "Connect", warning: true, loaded: 0 }
            ]
        }

        function test_connect(row) {
            wifi.connectedToProbe = true
            const panel = makePanel()
            const button = part(panel, "scanButton")
            compare(button.text, "Connect")
            part(panel, "clariusIpAddress").text = " 127.0.0.1"
            part(panel, "clariusPort").text = "51 234"
            let loaded = 0
            manager.probeLoaded.connect(function() { ++loaded })
            manager.calls = []
            mouseClick(button)
            compare(manager.calls, ["connectProbe 127.0.0.1 51234"])
            verify(!button.enabled, "waiting for the answer")
            compare(button.text, "Connect")
            manager.connectionStatusChanged(row.connection)
            verify(button.enabled)
            compare(button.text, row.label)
            compare(loaded, row.loaded)
            compare(part(panel, "leftColumn").enabled, row.connection)
            const warning = part(panel, "clariusConnectionWarning")
            if (row.warning) {
                tryCompare(warning, "opened", true)
                compare(warning.title, "Clarius Connection Warning")
                compare(warning.icon, ovtGS.iconWarning)
                compare(warning.standardButtons, ovtGS.buttonYes)
                verify(warning.text.startsWith("Connection can not be established with the ultrasound device.<br><br>Please check the following:"))
            } else {
                verify(!warning.visible)
                compare(part(panel, "probeInfos").text, manager.probeInfos)
                mouseClick(button)
                compare(manager.calls, ["connectProbe 127.0.0.1 51234", "scan"])
                compare(button.text, "Freeze")
            }
        }

        // A lost connection while scanning: the dialog, "Connect" and no probe information.
        function test_connectionLost() {
            wifi.connectedToProbe = true
            const panel = makePanel()
            manager.connectionStatusChanged(true)
            manager.reportScanning(true)
            compare(part(panel, "scanButton").text, "Freeze")
            manager.connectionLost()
            const dialog = part(panel, "clariusConnectionLost")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "Connection with the ultrasound device was lost.<br>Please try to reconnect.")
            compare(part(panel, "scanButton").text, "Connect")
            compare(part(panel, "probeInfos").text, "NO PROBE CONNECTED")
            verify(part(panel, "leftColumn").enabled, "stays enabled")
            // The kit's later frozen report leaves the probe to be connected.
            manager.reportScanning(false)
            compare(part(panel, "scanButton").text, "Connect")
        }

        // No images after a scan: the warning asks to let the application through the firewall, never
        // to turn it off; it closes when the probe scans again.
        function test_firewallWarning() {
            wifi.connectedToProbe = true
            const panel = makePanel()
            manager.connectionStatusChanged(true)
            panel.startProbe()
            manager.isScanOn = false
            manager.checkFirewallSettings()
            const dialog = part(panel, "firewallWarning")
            tryCompare(dialog, "opened", true)
            compare(part(panel, "scanButton").text, "Scan")
            verify(dialog.text.indexOf("turned off") < 0, dialog.text)
            verify(dialog.text.indexOf("allows this application") >= 0, dialog.text)
            compare(dialog.standardButtons, ovtGS.buttonYes)
            manager.reportScanning(true)
            tryCompare(dialog, "visible", false)
            compare(part(panel, "scanButton").text, "Freeze")
        }

        // The popup's groups go to the focus manager while it shows, under the keyboard model.
        function test_popupFocusGroups() {
            enableKeyboardNavigation = true
            const panel = makePanel()
            const popup = part(panel, "networkPopup")
            tryCompare(popup, "opened", true)
            compare(focusManager.groups, [findChild(popup, "networkList"), findChild(popup, "cancelButton")])
            mouseClick(findChild(popup, "cancelButton"))
            tryCompare(popup, "visible", false)
            compare(focusManager.groupStack.length, 0)
        }
    }
}
