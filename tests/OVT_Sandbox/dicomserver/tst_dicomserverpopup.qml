import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

// The DICOM server popup on the real link and real servers: the fields it loads, the modified mark,
// Save with its refusals and the connection attempt that follows, Cancel, Delete, the error marks from
// the link's answers (in upper case) and their clearing when the server comes back, and the keyboard.
TestMainWindow {
    id: window

    OVTTestCase {
        name: "DicomServerPopup"

        property var popup: null

        function initTestCase() {
            if (!serverTest.startServers() && serverTest.reason !== "")
                console.log("Server cases skip:", serverTest.reason)
        }

        function init() {
            prepare()
            verify(serverTest.fresh())
            const component = Qt.createComponent("qrc:/qml/DicomServerPopup.qml")
            compare(component.status, Component.Ready, component.errorString())
            popup = createTemporaryObject(component, window)
            verify(popup)
        }

        // The attempt of a test ends before the next test begins.
        function cleanup() {
            tryVerify(() => !dicomManager.loading, 30000, "the attempt ended")
            serverTest.useFont("Arial")
        }

        function needServers() {
            if (!serverTest.startServers())
                skip(serverTest.reason)
        }

        function field(name) {
            const found = findChild(popup.contentItem, name)
            verify(found, name)
            return found
        }

        function button(name) {
            return field(name)
        }

        function typeInto(name, text) {
            const input = field(name).defaultFocusItem
            mouseClick(input)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            if (text === "")
                keyClick(Qt.Key_Backspace)
            for (const c of text)
                keyClick(c)
        }

        function fill(address, port, user, password) {
            typeInto("address", address)
            typeInto("port", port)
            typeInto("username", user)
            typeInto("password", password)
        }

        function saveAndWait() {
            mouseClick(button("saveButton"))
            tryVerify(() => !dicomManager.loading, 30000, "the attempt ended")
        }

        function errorOf(name) {
            const f = field(name)
            return f.errorFlag ? f.error_text : ""
        }

        function openPopup() {
            popup.open()
            verify(popup.visible)
        }

        // The field's error shows whole under it: wrapped within its width, the field grown to hold it.
        function verifyWholeUnder(name) {
            const f = field(name)
            const line = findChild(f, "errorLine")
            verify(line.visible, name)
            tryVerify(() => line.x + line.contentWidth <= f.width && line.y + line.contentHeight <= f.height, 5000,
                      "the whole message under " + name)
        }

        // Every text shown in the popup lies inside it, and a wrapped or fitted one inside its own box.
        function verifyTextsInside(item) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (!child.visible)
                    continue
                if (child.hasOwnProperty("wrapMode") && child.hasOwnProperty("contentWidth")
                        && child.hasOwnProperty("lineCount") && child.text !== "") {
                    const box = child.mapToItem(popup.contentItem, 0, 0, child.width, child.height)
                    const what = child.objectName + " \"" + child.text + "\""
                    verify(box.x >= 0 && box.x + box.width <= popup.width + 0.5, what + " inside the popup's width")
                    verify(box.y >= 0 && box.y + box.height <= popup.height + 0.5, what + " inside the popup's height")
                    if (child.wrapMode !== Text.NoWrap)
                        verify(child.contentWidth <= child.width + 0.5, what + " within its width")
                    verify(!child.truncated, what + " whole")
                }
                verifyTextsInside(child)
            }
        }

        function test_frame() {
            openPopup()
            compare([popup.width, popup.height, popup.padding], [550, 560, 0])
            verify(popup.modal)
            compare(popup.closePolicy, 0)
            compare(findChild(popup.contentItem, "title").text, "DICOM Server")
            compare(findChild(popup.contentItem, "title").index, 4)
            compare(field("address").label, "SERVER ADDRESS")
            verify(field("address").star)
            compare([field("port").label, field("username").label, field("password").label],
                    ["PORT", "USERNAME", "PASSWORD"])
            compare(field("password").echoMode, TextInput.Password)
            compare([button("saveButton").tooltipText, button("cancelButton").tooltipText, button("deleteButton").tooltipText],
                    ["Save", "Cancel", "Delete"])
            compare(button("deleteButton").imageSource, "qrc:/OVT_Common/images/trash.png")
            const fields = findChild(popup.contentItem, "fields")
            compare([fields.x, fields.width, fields.spacing], [80, 550 - 160, 10])
            compare(findChild(popup.contentItem, "statusLine").height, 35)
        }

        // With no configuration: four empty fields, the red indicator; the link checks while shown only.
        function test_openingWithoutConfiguration() {
            openPopup()
            for (const name of ["address", "port", "username", "password"])
                compare(field(name).text, "", name)
            verify(!popup.modified)
            verify(!button("saveButton").viewBadge)
            const indicator = findChild(popup.contentItem, "indicator")
            verify(indicator.visible)
            compareColor(indicator.color, "red")
            compare(findChild(popup.contentItem, "indicatorPicture").source, "qrc:/OVT_Common/images/cancel.png")
            verify(dicomManager.checkConnection)
            mouseClick(button("cancelButton"))
            verify(!popup.visible)
            verify(!dicomManager.checkConnection)
        }

        // The stored configuration comes back at every opening; the stored password only masked.
        function test_openingLoadsTheStoredConfiguration() {
            dicomManager.ipAddress = "pacs.example"
            dicomManager.port = 4242
            dicomManager.username = "bob"
            dicomManager.password = "Hidden-1"
            dicomManager.save()
            openPopup()
            compare([field("address").text, field("port").text, field("username").text, field("password").text],
                    ["pacs.example", "4242", "bob", "Hidden-1"])
            compare(field("password").defaultFocusItem.displayText.indexOf("Hidden"), -1)
            verify(!popup.modified)
            typeInto("username", "carol")
            verify(popup.modified)
            mouseClick(button("cancelButton"))
            compare(serverTest.storedRow().username, "bob")
            openPopup()
            compare(field("username").text, "bob")
            verify(!popup.modified)
        }

        // Modified: any field against the link's configuration, the port only when one is stored.
        function test_modifiedRule_data() {
            return [
                { tag: "address", stored: 0, name: "address", text: "other.example", modified: true },
                { tag: "user name", stored: 0, name: "username", text: "zed", modified: true },
                { tag: "password", stored: 0, name: "password", text: "x", modified: true },
                { tag: "port without a stored one", stored: 0, name: "port", text: "8042", modified: false },
                { tag: "port with a stored one", stored: 4242, name: "port", text: "8042", modified: true },
                { tag: "stored port emptied", stored: 4242, name: "port", text: "", modified: true },
                { tag: "stored port typed again", stored: 4242, name: "port", text: "4242", modified: false }
            ]
        }

        function test_modifiedRule(row) {
            dicomManager.ipAddress = "pacs.example"
            dicomManager.port = row.stored
            dicomManager.username = "bob"
            dicomManager.password = ""
            dicomManager.save()
            openPopup()
            verify(!popup.modified)
            typeInto(row.name, row.text)
            compare(popup.modified, row.modified)
            compare(button("saveButton").viewBadge, row.modified)
            if (row.modified) {
                compare(button("saveButton").badgeValue, "*")
                compareColor(button("saveButton").badgeColor, "red")
                compare(button("saveButton").badgeTextSize, 16)
            }
        }

        function test_saveWithoutAddress() {
            openPopup()
            typeInto("port", "8042")
            mouseClick(button("saveButton"))
            compare(errorOf("address"), "PLEASE ENTER THE SERVER ADDRESS")
            verify(findChild(field("address"), "errorLine").visible)
            compare(Object.keys(serverTest.storedRow()).length, 0)
            verify(!dicomManager.loading)
            verify(button("saveButton").activeFocus)
        }

        // What the address field takes: a host name or IPv4 address, optionally after the scheme. Text
        // that can no longer become one stays as typed and is refused with the field's mark, as soon
        // as it is typed; what is refused is never dropped, which would join the rest into another
        // address. Save then stores nothing.
        function test_addressField_data() {
            return [
                { tag: "host name", typed: "pacs.example-1.org", refused: false },
                { tag: "IPv4", typed: "10.0.0.7", refused: false },
                { tag: "scheme", typed: "https://pacs.example", refused: false },
                { tag: "plain scheme", typed: "http://10.0.0.7", refused: false },
                { tag: "port and path", typed: "http://127.0.0.1:8042/x", refused: true },
                { tag: "port", typed: "pacs:104", refused: true },
                { tag: "path", typed: "pacs/x", refused: true },
                { tag: "user", typed: "bob@pacs", refused: true },
                { tag: "query", typed: "pacs?x", refused: true },
                { tag: "fragment", typed: "pacs#x", refused: true },
                { tag: "percent", typed: "pa%41cs", refused: true },
                { tag: "blank", typed: "pa cs", refused: true },
                { tag: "IPv6", typed: "[::1]", refused: true },
                { tag: "upper-case scheme", typed: "HTTP://pacs", refused: true }
            ]
        }

        function test_addressField(row) {
            openPopup()
            typeInto("address", row.typed)
            compare(field("address").text, row.typed)
            const refusal = row.refused ? "ONLY A HOST NAME OR AN IPV4 ADDRESS, WITHOUT PORT OR PATH" : ""
            compare(errorOf("address"), refusal)
            if (row.refused) {
                verifyWholeUnder("address")
            }
            // The mark stays while the text is refused, also when the field takes the focus again.
            mouseClick(field("port").defaultFocusItem)
            mouseClick(field("address").defaultFocusItem)
            tryCompare(field("address"), "errorFlag", row.refused)
            mouseClick(button("saveButton"))
            compare(errorOf("address"), refusal)
            compare(Object.keys(serverTest.storedRow()).length > 0, !row.refused)
            compare(field("address").text, row.typed)
        }

        // The mark goes once the refused characters are taken away again.
        function test_addressRefusalGoesWithTheText() {
            openPopup()
            typeInto("address", "pacs:")
            compare(errorOf("address"), "ONLY A HOST NAME OR AN IPV4 ADDRESS, WITHOUT PORT OR PATH")
            keyClick(Qt.Key_Backspace)
            compare(field("address").text, "pacs")
            compare(errorOf("address"), "")
        }

        function test_portField_data() {
            return [
                { tag: "highest", typed: "65535", shown: "65535" },
                { tag: "above", typed: "65536", shown: "6553" },
                { tag: "letters", typed: "80a", shown: "80" },
                { tag: "negative", typed: "-1", shown: "1" }
            ]
        }

        function test_portField(row) {
            openPopup()
            typeInto("port", row.typed)
            compare(field("port").text, row.shown)
        }

        // An address that is still being typed is not saved.
        function test_saveRefusesAnUnfinishedAddress() {
            openPopup()
            typeInto("address", "https:/")
            // Typing may still go on: no mark yet.
            compare(errorOf("address"), "")
            mouseClick(button("saveButton"))
            compare(errorOf("address"), "PLEASE ENTER A HOST NAME OR AN IPV4 ADDRESS")
            compare(Object.keys(serverTest.storedRow()).length, 0)
        }

        // Credentials never go in clear: with "http://" they are not saved.
        function test_saveRefusesCredentialsOverHttp() {
            openPopup()
            fill("http://127.0.0.1", "8042", "alice", "Secret1!")
            mouseClick(button("saveButton"))
            compare(errorOf("address"),
                    "CREDENTIALS GO ONLY OVER HTTPS: REMOVE \"HTTP://\" OR THE USERNAME AND PASSWORD")
            compare(Object.keys(serverTest.storedRow()).length, 0)
            compare(serverTest.storedPassword(), "")
            verify(!dicomManager.loading)
        }

        // Credentials saved for an address without a scheme never go in clear: the server that speaks
        // plain http only is not reached with them, while without them the same address connects
        // (test_saveThenConnect).
        function test_credentialsNeverFallBackToHttp() {
            needServers()
            openPopup()
            fill("127.0.0.1", "" + serverTest.openPort, "alice", "Secret1!")
            serverTest.startLog()
            saveAndWait()
            compare(serverTest.storedRow().address, "127.0.0.1")
            verify(!dicomManager.connected)
            verify(serverTest.logged("plain http is not tried"), serverTest.loggedLines())
            verify(!serverTest.logged("trying plain http"))
        }

        // Save stores the fields and tries the server; without a port, port 0; the popup stays open.
        function test_saveThenConnect() {
            needServers()
            openPopup()
            fill("127.0.0.1", "", "", "")
            typeInto("port", "" + serverTest.openPort)
            verify(popup.modified)
            mouseClick(button("saveButton"))
            verify(popup.visible)
            verify(!popup.modified)
            compare(serverTest.storedRow().address, "127.0.0.1")
            compare(serverTest.storedRow().port, serverTest.openPort)
            tryVerify(() => dicomManager.connected, 30000, "connected")
            verify(!findChild(popup.contentItem, "busy").visible)
            const indicator = findChild(popup.contentItem, "indicator")
            verify(indicator.visible)
            compareColor(indicator.color, "green")
            compare(findChild(popup.contentItem, "indicatorPicture").source, "qrc:/OVT_Common/images/ok.png")
        }

        function test_saveWithoutPortStoresZero() {
            openPopup()
            fill("127.0.0.1", "", "", "")
            saveAndWait()
            compare(serverTest.storedRow().port, 0)
            compare(dicomManager.port, 0)
            compare(field("port").text, "")
        }

        // The indicator gives way to the busy sign while an attempt runs.
        function test_busyWhileTrying() {
            needServers()
            openPopup()
            fill("127.0.0.1", "" + serverTest.guardedPort, serverTest.user, serverTest.password)
            mouseClick(button("saveButton"))
            verify(dicomManager.loading)
            verify(findChild(popup.contentItem, "busy").visible)
            verify(!findChild(popup.contentItem, "indicator").visible)
            tryVerify(() => !dicomManager.loading, 30000)
            verify(dicomManager.connected)
            compare(serverTest.storedPassword(), serverTest.password)
            verify(serverTest.storedRow().passwordIsNull)
        }

        // A password the desktop's keyring does not keep is not shown as kept: its field comes back as
        // the store has it, with a mark that says so, also at the next opening; the other fields are
        // stored all the same.
        function test_passwordTheKeyringRefuses_data() {
            return [
                { tag: "kept", refuse: false, shown: "Secret1!", stored: "Secret1!", mark: "" },
                { tag: "refused", refuse: true, shown: "", stored: "",
                  mark: "THE PASSWORD WAS NOT SAVED: THE DESKTOP'S KEYRING REFUSED IT" }
            ]
        }

        function test_passwordTheKeyringRefuses(row) {
            serverTest.refuseNewSecrets(row.refuse)
            openPopup()
            fill("127.0.0.1", "104", "bob", "Secret1!")
            saveAndWait()
            compare(serverTest.storedRow().address, "127.0.0.1")
            compare(serverTest.storedRow().port, 104)
            compare(serverTest.storedRow().username, "bob")
            verify(serverTest.storedRow().passwordIsNull)
            compare(serverTest.storedPassword(), row.stored)
            compare(dicomManager.passwordKept, !row.refuse)
            compare([field("address").text, field("port").text, field("username").text, field("password").text],
                    ["127.0.0.1", "104", "bob", row.shown])
            compare(errorOf("password"), row.mark)
            if (row.mark !== "")
                verifyWholeUnder("password")
            verify(!popup.modified)
            mouseClick(button("cancelButton"))
            openPopup()
            compare(field("password").text, row.shown)
            compare(errorOf("password"), row.mark)
            // A save whose password is kept says nothing more.
            serverTest.refuseNewSecrets(false)
            typeInto("password", "Secret2!")
            saveAndWait()
            compare(errorOf("password"), "")
            compare(serverTest.storedPassword(), "Secret2!")
        }

        // A server that asks for the password the keyring refused does not ask to enter it: it was
        // entered, and the field says why it is missing.
        function test_refusedPasswordKeepsItsMark() {
            needServers()
            serverTest.refuseNewSecrets(true)
            openPopup()
            fill("127.0.0.1", "" + serverTest.guardedPort, serverTest.user, serverTest.password)
            saveAndWait()
            verify(!dicomManager.connected)
            compare(serverTest.storedRow().username, serverTest.user)
            compare(errorOf("password"), "THE PASSWORD WAS NOT SAVED: THE DESKTOP'S KEYRING REFUSED IT")
            compare(errorOf("username"), "")
        }

        // The marks from the link's answers, in upper case.
        function test_errorMarks_data() {
            return [
                { tag: "user without password", address: "https://127.0.0.1", peer: "guarded", user: "alice", password: "",
                  marks: { address: "", username: "", password: "AUTHENTICATION REQUIRED, PLEASE ENTER THE PASSWORD" } },
                { tag: "no credentials", address: "https://127.0.0.1", peer: "guarded", user: "", password: "",
                  marks: { address: "", username: "AUTHENTICATION REQUIRED, PLEASE ENTER THE USERNAME",
                           password: "AUTHENTICATION REQUIRED, PLEASE ENTER THE PASSWORD" } },
                { tag: "wrong password", address: "127.0.0.1", peer: "guarded", user: "alice", password: "wrong",
                  marks: { address: "", username: "AUTHENTICATION FAILED, PLEASE RE-ENTER YOUR CREDENTIALS",
                           password: "AUTHENTICATION FAILED, PLEASE RE-ENTER YOUR CREDENTIALS" } },
                { tag: "unknown host", address: "no-such-host.invalid", peer: "", user: "", password: "",
                  marks: { address: "HOST NOT FOUND, PLEASE CHECK THE ADDRESS", username: "", password: "" } }
            ]
        }

        function test_errorMarks(row) {
            needServers()
            openPopup()
            const port = row.peer === "guarded" ? "" + serverTest.guardedPort : ""
            fill(row.address, port, row.user, row.password)
            serverTest.startLog()
            saveAndWait()
            verify(!dicomManager.connected)
            for (const name in row.marks)
                compare(errorOf(name), row.marks[name], name)
            verify(serverTest.logged("Connection failed, please check your configuration"))
            // A field's mark goes when it gets the focus.
            if (row.marks.password !== "") {
                mouseClick(field("password").defaultFocusItem)
                compare(errorOf("password"), "")
            }
        }

        // While the popup is shown, the server that answers again clears the marks by itself.
        function test_marksClearWhenTheServerComesBack() {
            needServers()
            openPopup()
            fill("https://127.0.0.1", "" + serverTest.comebackPort, "alice", "")
            saveAndWait()
            compare(errorOf("password"), "AUTHENTICATION REQUIRED, PLEASE ENTER THE PASSWORD")
            serverTest.comebackStatus = 200
            tryVerify(() => dicomManager.connected, 15000, "the periodic check found the server")
            compare(errorOf("password"), "")
            compare(errorOf("address"), "")
            compare(errorOf("username"), "")
        }

        // A failed attempt says why in the popup, and what to do where the scheme is the cause; a good
        // attempt takes the text away.
        function test_failureSaysWhy_data() {
            return [
                { tag: "nothing listens", address: "http://127.0.0.1", peer: "closed", user: "", password: "",
                  told: ["No connection:", "the server refused the connection"] },
                { tag: "credentials, server without https", address: "127.0.0.1", peer: "open", user: "alice",
                  password: "Secret1!", told: ["No connection:", "writing \"http://\" before the address",
                                              "without user name and password", "sent over https only"] },
                { tag: "wrong credentials", address: "127.0.0.1", peer: "guarded", user: "alice", password: "wrong",
                  told: ["Wrong credentials"] },
                { tag: "unknown host", address: "no-such-host.invalid", peer: "", user: "", password: "",
                  told: ["No connection:", "the host was not found"] }
            ]
        }

        function test_failureSaysWhy(row) {
            needServers()
            openPopup()
            const ports = { closed: serverTest.closedPort, open: serverTest.openPort, guarded: serverTest.guardedPort }
            fill(row.address, row.peer !== "" ? "" + ports[row.peer] : "", row.user, row.password)
            saveAndWait()
            verify(!dicomManager.connected)
            const why = findChild(popup.contentItem, "connectionError")
            verify(why.visible)
            for (const text of row.told)
                verify(why.text.indexOf(text) >= 0, text + " | " + why.text)
            verify(why.contentWidth <= why.width + 0.5 && why.contentHeight <= why.height + 0.5, "whole in its room")

            fill("127.0.0.1", "" + serverTest.openPort, "", "")
            saveAndWait()
            verify(dicomManager.connected)
            verify(!why.visible)
        }

        // At 1366 x 768 the popup's texts stay inside it with the longest marks and reasons, in fonts of
        // several widths (the application's font set before the popup is made).
        function test_textsFitAt1366x768_data() {
            return [
                { tag: "Arial", family: "Arial" },
                { tag: "DejaVu Serif", family: "DejaVu Serif" },
                { tag: "DejaVu Sans Mono", family: "DejaVu Sans Mono" }
            ]
        }

        function test_textsFitAt1366x768(row) {
            compare([window.width, window.height], [1366, 768])
            serverTest.useFont(row.family)
            const component = Qt.createComponent("qrc:/qml/DicomServerPopup.qml")
            popup = createTemporaryObject(component, window)
            openPopup()
            compare(findChild(field("address"), "label").font.family, row.family)
            fill("http://127.0.0.1", "8042", "alice", "Secret1!")
            mouseClick(button("saveButton"))
            compare(errorOf("address"), "CREDENTIALS GO ONLY OVER HTTPS: REMOVE \"HTTP://\" OR THE USERNAME AND PASSWORD")
            verifyWholeUnder("address")
            verifyTextsInside(popup.contentItem)
            if (!serverTest.startServers())
                return
            // The longest reason, with both rules, and the credentials marks.
            fill("127.0.0.1", "" + serverTest.openPort, "alice", "Secret1!")
            saveAndWait()
            verify(findChild(popup.contentItem, "connectionError").visible)
            verifyTextsInside(popup.contentItem)
            fill("127.0.0.1", "" + serverTest.guardedPort, "alice", "wrong")
            saveAndWait()
            compare(errorOf("username"), "AUTHENTICATION FAILED, PLEASE RE-ENTER YOUR CREDENTIALS")
            verifyWholeUnder("username")
            verifyWholeUnder("password")
            verifyTextsInside(popup.contentItem)
        }

        // Delete: no question, empty fields, the popup stays; the stored row and password are gone.
        function test_delete() {
            openPopup()
            fill("127.0.0.1", "104", "bob", "Hidden-1")
            saveAndWait()
            compare(serverTest.storedPassword(), "Hidden-1")
            verify(dicomManager.hasConfiguration)
            mouseClick(button("deleteButton"))
            verify(popup.visible)
            for (const name of ["address", "port", "username", "password"])
                compare(field(name).text, "", name)
            verify(!popup.modified)
            verify(!dicomManager.hasConfiguration)
            compare(Object.keys(serverTest.storedRow()).length, 0)
            compare(serverTest.storedPassword(), "")
        }

        // Under keyboard navigation: the popup's groups while shown, Tab through them, Return in a field
        // moves on, Space activates a button.
        function test_keyboard() {
            testClock.take()
            enableKeyboardNavigation = true
            openPopup()
            testClock.advance(20)
            compare(focusManager.groups, popup.focusGroups)
            verify(button("saveButton").activeFocus)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(field("address").defaultFocusItem.activeFocus)
            keyClick(Qt.Key_Return)
            verify(field("port").defaultFocusItem.activeFocus)
            keyClick(Qt.Key_Backtab)
            verify(field("address").defaultFocusItem.activeFocus)
            focusManager.focusGroupItem(button("saveButton"))
            keyClick(Qt.Key_Space)
            compare(errorOf("address"), "PLEASE ENTER THE SERVER ADDRESS")
            focusManager.focusGroupItem(button("cancelButton"))
            keyClick(Qt.Key_Space)
            verify(!popup.visible)
            compare(focusManager.groups, [])
        }
    }
}
