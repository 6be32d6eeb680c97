import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A host as the study creation popup and the study view are: the accent colour, the study's id
    // and a pending list of its own that it copies back at every change.
    Component {
        id: hostComponent
        Item {
            id: host
            property color colorOn: ovtGS.menuItemColorOn
            property int studyId: -1
            property var pending: []
            property int changes: 0
            property var pendingAtChange: []
            property alias panel: manager
            x: 50
            y: 50
            width: 500
            height: 560

            ProtocolManager {
                id: manager
                anchors.fill: parent
                studyID: host.studyId
                newStudyProtocols: host.pending
                onProtocolChanged: {
                    host.changes++
                    host.pendingAtChange = newStudyProtocols.map(entry => entry.name)
                }
            }
        }
    }

    OVTTestCase {
        name: "ProtocolManager"

        readonly property string carotid: "{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}"

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(12) > 0)
        }

        function part(host, name) {
            return findChild(host.panel, name)
        }

        // Protocols stored in this order, so their ids are 1, 2, ...
        function addProtocols(names) {
            for (const name of names) {
                verify(archiveTest.execSql("INSERT INTO protocols (id_ovt, name, creation_date, modification_date) "
                                           + "VALUES ('R" + name + "', '" + name + "', '2024-01-01', '2024-01-01')"))
            }
        }

        function protocolId(name) {
            return archiveTest.rows("SELECT id FROM protocols WHERE name = '" + name + "'")[0].id
        }

        function links() {
            return archiveTest.rows("SELECT study_id, protocol_id FROM studies_protocols ORDER BY study_id, protocol_id")
                .map(row => row.study_id + ":" + row.protocol_id)
        }

        // A stored study of the carotid plug-in whose id differs from every protocol's: a first study
        // takes id 1.
        function storedStudyId() {
            verify(archiveTest.addStudy(carotid, "Carotid_Vantor", -1, []))
            const study = archiveTest.addStudy(carotid, "Carotid_Vantor", -1, [])
            verify(study)
            return study.id
        }

        function entries(host, viewName) {
            const view = part(host, viewName)
            const made = []
            for (let i = 0; i < view.count; ++i) {
                tryVerify(() => view.itemAtIndex(i) !== null, 5000, viewName + " entry " + i)
                made.push(view.itemAtIndex(i))
            }
            return made
        }

        function chipTexts(host) {
            return entries(host, "selectedView").map(chip => chip.text)
        }

        function rowTexts(host) {
            return entries(host, "protocolsView").map(row => row.text)
        }

        function clickItem(item) {
            tryVerify(() => {
                mouseMove(item, item.width / 2, item.height / 2)
                return item.hovered
            }, 5000, "the pointer over " + item)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        function row(host, text) {
            const found = entries(host, "protocolsView").find(entry => entry.text === text)
            verify(found, "no row " + text)
            return found
        }

        function chip(host, text) {
            const found = entries(host, "selectedView").find(entry => entry.text === text)
            verify(found, "no chip " + text)
            return found
        }

        function typeName(host, text) {
            const field = part(host, "nameField")
            mouseClick(field, 10, 10)
            verify(field.activeFocus)
            for (const character of text)
                keyClick(character)
        }

        function test_aNewStudyKeepsAPendingListAndWritesNoLinks() {
            addProtocols(["Carotid", "Follow-up", "Screening"])
            const host = createTemporaryObject(hostComponent, window)
            compare(chipTexts(host), [])
            compare(rowTexts(host), ["Carotid", "Follow-up", "Screening"])

            clickItem(row(host, "Follow-up"))
            compare(chipTexts(host), ["Follow-up"])
            compare(rowTexts(host), ["Carotid", "Screening"])
            compare(host.changes, 1)
            compare(host.pendingAtChange, ["Follow-up"])
            compare(host.panel.newStudyProtocols[0].id, String(protocolId("Follow-up")))

            clickItem(row(host, "Carotid"))
            compare(host.pendingAtChange, ["Follow-up", "Carotid"])
            // A chip click takes its entry out of the same list.
            clickItem(chip(host, "Follow-up"))
            compare(host.changes, 3)
            compare(host.pendingAtChange, ["Carotid"])
            compare(chipTexts(host), ["Carotid"])
            compare(rowTexts(host), ["Follow-up", "Screening"])
            compare(links(), [])
        }

        // Linked with the protocol first, unlinked with the study first: a swapped order would link
        // the wrong row and leave the link, or take away the other study's link.
        function test_aStoredStudyLinksAndUnlinksAtOnce() {
            addProtocols(["Carotid", "Follow-up", "Screening"])
            const studyId = storedStudyId()
            compare(studyId, 2)
            const screening = protocolId("Screening")
            compare(screening, 3)
            // Another study's link, which the study's own removal must leave.
            verify(archiveTest.execSql("INSERT INTO studies_protocols (study_id, protocol_id) VALUES (3, 2)"))
            const host = createTemporaryObject(hostComponent, window, { studyId: studyId })
            compare(chipTexts(host), [])

            clickItem(row(host, "Screening"))
            compare(links(), ["2:3", "3:2"])
            compare(chipTexts(host), ["Screening"])
            compare(rowTexts(host), ["Carotid", "Follow-up"])
            compare(host.changes, 1)

            clickItem(row(host, "Carotid"))
            compare(links(), ["2:1", "2:3", "3:2"])
            clickItem(chip(host, "Screening"))
            compare(links(), ["2:1", "3:2"])
            compare(chipTexts(host), ["Carotid"])
            compare(rowTexts(host), ["Follow-up", "Screening"])
            compare(host.changes, 3)
            compare(host.panel.newStudyProtocols.length, 0)

            // A panel made later shows what the archive holds.
            const again = createTemporaryObject(hostComponent, window, { studyId: studyId })
            compare(chipTexts(again), ["Carotid"])
        }

        function test_theRowsLeaveOutEveryNameChosen() {
            addProtocols(["Carotid", "Follow-up"])
            const host = createTemporaryObject(hostComponent, window, { pending: [{ id: "99", name: "Follow-up" }] })
            compare(chipTexts(host), ["Follow-up"])
            compare(rowTexts(host), ["Carotid"])
        }

        function test_aNewProtocolIsStoredAsTypedAndChosen_data() {
            return [
                { tag: "blanks around it", name: "  Vascular lab  " },
                { tag: "quotes, backslash and braces", name: "it's \"x\" \\ {y}" }
            ]
        }

        function test_aNewProtocolIsStoredAsTypedAndChosen(data) {
            const host = createTemporaryObject(hostComponent, window)
            typeName(host, data.name)
            verify(part(host, "addButton").visible)
            keyClick(Qt.Key_Return)
            const stored = archiveTest.rows("SELECT id, name FROM protocols")
            compare(stored.length, 1)
            compare(stored[0].name, data.name)
            compare(chipTexts(host), [data.name])
            compare(host.panel.newStudyProtocols[0].id, stored[0].id)
            compare(part(host, "nameField").text, "")
            compare(host.changes, 1)
            // A new study's protocol is stored, its link is not.
            compare(links(), [])
        }

        function test_theAddButtonStoresTheProtocolOfAStoredStudy() {
            const studyId = storedStudyId()
            const host = createTemporaryObject(hostComponent, window, { studyId: studyId })
            typeName(host, "Bilateral")
            clickItem(part(host, "addButton"))
            compare(archiveTest.rows("SELECT name FROM protocols").map(r => r.name), ["Bilateral"])
            compare(links(), [studyId + ":" + protocolId("Bilateral")])
            compare(chipTexts(host), ["Bilateral"])
        }

        function test_blanksAloneAddNothing() {
            const host = createTemporaryObject(hostComponent, window)
            typeName(host, "   ")
            verify(!part(host, "addButton").visible)
            keyClick(Qt.Key_Return)
            compare(archiveTest.rows("SELECT id FROM protocols").length, 0)
            compare(host.changes, 0)
            compare(part(host, "nameField").text, "   ")
        }

        // The archive holds each name once: the refused name stays in the field and the operator is told.
        function test_anExistingNameIsRefusedAndTold() {
            addProtocols(["Carotid"])
            const host = createTemporaryObject(hostComponent, window)
            archiveTest.startLog()
            typeName(host, "Carotid")
            keyClick(Qt.Key_Return)
            verify(archiveTest.logged("ERROR while saving protocol data"))
            compare(archiveTest.rows("SELECT id FROM protocols").length, 1)
            compare(part(host, "nameField").text, "Carotid")
            compare(chipTexts(host), [])
            compare(host.changes, 0)
            const dialog = findChild(window, "protocolNotStoredDialog")
            tryVerify(() => dialog.opened, 5000)
            verify(dialog.text.indexOf("Carotid") >= 0)
        }

        // An operator who may only read the archive changes neither protocols nor links.
        function test_aReadOnlyOperatorWritesNothing() {
            addProtocols(["Carotid"])
            const studyId = storedStudyId()
            archiveTest.logOut()
            verify(archiveTest.logInOperator(4) > 0)
            const host = createTemporaryObject(hostComponent, window, { studyId: studyId })
            clickItem(row(host, "Carotid"))
            compare(links(), [])
            compare(rowTexts(host), ["Carotid"])
            compare(host.changes, 1)
            typeName(host, "Bilateral")
            keyClick(Qt.Key_Return)
            compare(archiveTest.rows("SELECT name FROM protocols").map(r => r.name), ["Carotid"])
            tryVerify(() => findChild(window, "protocolNotStoredDialog").opened, 5000)
        }

        function test_theSectionTitlesLightWithTheHostColour() {
            const host = createTemporaryObject(hostComponent, window, { colorOn: "#ff8800" })
            const section = part(host, "newSection")
            const title = findChild(section, "sectionTitle")
            compare(title.text, "NEW PROTOCOL")
            compare(findChild(part(host, "selectedSection"), "sectionTitle").text, "SELECTED PROTOCOLS ")
            compareColor(title.color, "#888888")
            mouseMove(section, 5, 5)
            tryVerify(() => Qt.colorEqual(title.color, "#ff8800"), 5000)
            compareColor(findChild(section, "square").color, "#ff8800")
        }

        function test_theKeyboardStaysInPlace() {
            addProtocols(["A", "B", "C", "D", "E"])
            const host = createTemporaryObject(hostComponent, window)
            const rows = part(host, "protocolsView")
            const chips = part(host, "selectedView")
            enableKeyboardNavigation = true
            focusManager.groups = host.panel.focusGroups
            keyboardActive = true
            // The empty chip row is passed over.
            tryVerify(() => rows.activeFocus, 5000)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(rows.currentIndex, 2)
            keyClick(Qt.Key_Space)
            compare(chipTexts(host), ["C"])
            compare(rowTexts(host), ["A", "B", "D", "E"])
            verify(rows.activeFocus)
            compare(rows.currentIndex, 2)
            tryVerify(() => rows.currentItem && rows.currentItem.text === "D" && rows.currentItem.activeFocus, 5000)

            // The only chip goes: the focus moves on to the next group.
            focusManager.focusGroupItem(chips)
            verify(chips.activeFocus)
            keyClick(Qt.Key_Return)
            compare(chipTexts(host), [])
            tryVerify(() => rows.activeFocus, 5000)
        }
    }
}
