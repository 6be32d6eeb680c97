import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    // A review view: the document under review and the popup it opens from its "Notes" button.
    Component {
        id: hostComponent
        Item {
            id: host
            property var document: null
            property alias popup: editor
            anchors.fill: parent

            NotesEditor {
                id: editor
                document: host.document
            }
        }
    }

    OVTTestCase {
        name: "NotesEditor"

        readonly property string carotid: "{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}"

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(12) > 0)
        }

        // A stored carotid document with these notes.
        function documentWithNotes(notes) {
            const study = archiveTest.addStudy(carotid, "Carotid_Vantor", -1, [])
            verify(study)
            const document = archiveTest.addDocument(study, "IMT", -1)
            verify(document)
            document.notes = notes
            return document
        }

        function asReader() {
            archiveTest.logOut()
            verify(archiveTest.logInOperator(4) > 0)
        }

        function part(host, name) {
            return findChild(host.popup.contentItem, name)
        }

        function openPopup(host) {
            testClock.take()
            host.popup.open()
            testClock.advance(300)
            verify(host.popup.opened)
        }

        function closePopup(host) {
            host.popup.close()
            testClock.advance(300)
            verify(!host.popup.visible)
        }

        function clickNotes(host) {
            const area = part(host, "clickArea")
            mouseMove(area, 20, 20)
            mouseClick(area, 20, 20)
        }

        function typeText(text) {
            for (const character of text)
                keyClick(character)
        }

        function test_openingAndClosingAloneChangesNothing() {
            const host = createTemporaryObject(hostComponent, window, { document: documentWithNotes("stable") })
            openPopup(host)
            compare(part(host, "notesArea").text, "stable")
            verify(part(host, "notesArea").readOnly)
            verify(!part(host, "counter").visible)
            compare(part(host, "title").text, "Edit Document Notes")
            closePopup(host)
            compare(host.popup.modified_notes, false)
            compare(host.document.notes, "stable")
        }

        function test_aClickStartsTheEditingForAWriter_data() {
            return [
                { tag: "may write", permissions: 12, editing: true },
                { tag: "may only read", permissions: 4, editing: false }
            ]
        }

        function test_aClickStartsTheEditingForAWriter(data) {
            const document = documentWithNotes("abc")
            archiveTest.logOut()
            verify(archiveTest.logInOperator(data.permissions) > 0)
            const host = createTemporaryObject(hostComponent, window, { document: document })
            openPopup(host)
            const area = part(host, "notesArea")
            // Keys do nothing before the click.
            typeText("x")
            compare(area.text, "abc")
            clickNotes(host)
            compare(!area.readOnly, data.editing)
            compare(part(host, "counter").visible, data.editing)
            compareColor(part(host, "notesFrame").border.color, data.editing ? "red" : ovtGS.colorOff)
            if (!data.editing)
                return
            verify(area.activeFocus)
            keyClick(Qt.Key_End, Qt.ControlModifier)
            typeText("de")
            compare(area.text, "abcde")
            compare(part(host, "counter").text, "245")
            compare(host.document.notes, "abc")
            // Escape applies the text as every way out does.
            keyClick(Qt.Key_Escape)
            testClock.advance(300)
            verify(!host.popup.visible)
            compare(host.document.notes, "abcde")
            compare(host.popup.modified_notes, true)
            verify(area.readOnly)
        }

        function test_aPasteKeepsTheFirst250Characters() {
            const host = createTemporaryObject(hostComponent, window, { document: documentWithNotes("") })
            openPopup(host)
            clickNotes(host)
            let text = ""
            for (let i = 0; i < 300; ++i)
                text += String.fromCharCode(97 + i % 26)
            testClipboard.text = text
            keyClick(Qt.Key_V, Qt.ControlModifier)
            const area = part(host, "notesArea")
            compare(area.text, text.substring(0, 250))
            compare(host.popup.numChr, 250)
            compare(part(host, "counter").text, "0")
            // A character typed in the middle pushes the last one out.
            keyClick(Qt.Key_Home, Qt.ControlModifier)
            keyClick("Z")
            compare(area.text, "Z" + text.substring(0, 249))
        }

        function test_clearEmptiesTheReadOnlyText_data() {
            return [
                { tag: "notes there", notes: "old notes", modified: true },
                { tag: "no notes", notes: "", modified: false }
            ]
        }

        function test_clearEmptiesTheReadOnlyText(data) {
            const host = createTemporaryObject(hostComponent, window, { document: documentWithNotes(data.notes) })
            openPopup(host)
            const clear = part(host, "clearButton")
            compare(clear.imageSource, "qrc:/OVT_Common/images/clear.png")
            compare(clear.tooltipText, "Clear")
            mouseMove(clear, 5, 5)
            mouseClick(clear, 5, 5)
            compare(part(host, "notesArea").text, "")
            verify(part(host, "notesArea").readOnly)
            const close = part(host, "closeButton")
            mouseMove(close, 5, 5)
            mouseClick(close, 5, 5)
            testClock.advance(300)
            verify(!host.popup.visible)
            compare(host.document.notes, "")
            compare(host.popup.modified_notes, data.modified)
        }

        // Reset by the host after a save, the flag stays down while nothing changes.
        function test_aResetFlagStaysDownWithoutAChange() {
            const host = createTemporaryObject(hostComponent, window, { document: documentWithNotes("a") })
            openPopup(host)
            clickNotes(host)
            keyClick(Qt.Key_End, Qt.ControlModifier)
            typeText("b")
            closePopup(host)
            verify(host.popup.modified_notes)
            host.popup.modified_notes = false
            openPopup(host)
            closePopup(host)
            compare(host.popup.modified_notes, false)
            compare(host.document.notes, "ab")
        }

        function test_theKeysStartTheEditingUnderNavigation_data() {
            return [
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Return", key: Qt.Key_Return },
                { tag: "Enter", key: Qt.Key_Enter }
            ]
        }

        function test_theKeysStartTheEditingUnderNavigation(data) {
            const host = createTemporaryObject(hostComponent, window, { document: documentWithNotes("") })
            enableKeyboardNavigation = true
            openPopup(host)
            const area = part(host, "notesArea")
            compare(focusManager.groups, host.popup.focusGroups)
            keyboardActive = true
            testClock.advance(20)
            verify(area.activeFocus)
            compareColor(part(host, "notesFrame").border.color, ovtGS.focusOutlineColor)
            compare(part(host, "notesFrame").border.width, 3)
            keyClick(data.key)
            verify(!area.readOnly)
            compare(area.text, "")
            // While editing the keys go into the text.
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(area.text, " \n")
            // Tab moves on to the Clear button.
            keyClick(Qt.Key_Tab)
            verify(part(host, "clearButton").activeFocus)
            closePopup(host)
            compare(focusManager.groups.length, 0)
        }

        function test_aReaderCannotStartTheEditingByKeys() {
            const document = documentWithNotes("kept")
            asReader()
            const host = createTemporaryObject(hostComponent, window, { document: document })
            enableKeyboardNavigation = true
            openPopup(host)
            keyboardActive = true
            testClock.advance(20)
            const area = part(host, "notesArea")
            verify(area.activeFocus)
            keyClick(Qt.Key_Space)
            verify(area.readOnly)
            compare(area.text, "kept")
            compareColor(part(host, "notesFrame").border.color, ovtGS.colorOff)
        }

        function test_tabGoesNowhereWithoutNavigation() {
            const host = createTemporaryObject(hostComponent, window, { document: documentWithNotes("") })
            openPopup(host)
            clickNotes(host)
            const area = part(host, "notesArea")
            keyClick(Qt.Key_Tab)
            verify(area.activeFocus)
            compare(area.text, "")
        }

        function test_theLabelLightsWhileHovered() {
            const host = createTemporaryObject(hostComponent, window, { document: documentWithNotes("") })
            openPopup(host)
            const label = part(host, "notesLabel")
            compareColor(label.color, "#999")
            compareColor(part(host, "square").color, ovtGS.colorOff)
            mouseMove(part(host, "clickArea"), 30, 30)
            tryVerify(() => host.popup.notesHovered, 5000)
            compareColor(label.color, ovtGS.colorOn)
            compareColor(part(host, "notesFrame").border.color, ovtGS.colorOn)
        }
    }
}
