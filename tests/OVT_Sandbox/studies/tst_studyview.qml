import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"
import "qrc:/qml/mediaFiles.js" as MediaFiles

// The study view in the single study popup over real carotid studies: the patient area, the notes
// editor (its limit, its save on closing, a save the archive refuses), the protocols popup, the media
// files' icons, and an operator who may not write.
StudyViewsWindow {
    id: window

    property var tableEntities_studies: null

    SingleStudyCase {
        name: "StudyView"

        function init() {
            window.resetViews()
            video = ""
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            testClock.take()
        }

        function openNotes() {
            click(viewPart("notesTile"))
            const notes = part(view(), "studyNotesPopup")
            waitForOpened(notes)
            return notes
        }

        function closeNotes(notes) {
            pressButton(part(notes, "closeNotesButton"))
            waitForClosed(notes)
        }

        function storedNotes(id) {
            return archiveTest.rows("SELECT notes FROM studies WHERE id = " + id)[0].notes
        }

        function test_thePatientArea_data() {
            return [
                { tag: "named, born", first: "Ada", birth: "1980-02-03", name: "Ada Lovelace",
                  date: new Date(1980, 1, 3).toLocaleDateString(Qt.locale(), Locale.ShortFormat) },
                { tag: "no first name, no birth date", first: "", birth: "", name: "P-7 Lovelace", date: "--.--.--" }
            ]
        }

        function test_thePatientArea(data) {
            const patient = archiveTest.addPatient(data.first, "Lovelace", "P-7", data.birth, "F")
            verify(patient > 0)
            carotidStudy([], patient)
            studyFilter.refresh()
            openStudy(0)
            compare(viewPart("patientName").text, data.name)
            compare(viewPart("patientBirthDate").text, data.date)
            compare(viewPart("patientCode").text, "P-7")
        }

        // Every closing stores the study with the editor's text, also without a change.
        function test_closingTheNotesStoresTheStudy() {
            const study = studies(1)[0]
            openStudy(0)
            const notes = openNotes()
            const area = part(notes, "notesArea")
            area.forceActiveFocus()
            keyClick("a")
            keyClick("b")
            closeNotes(notes)
            compare(storedNotes(study.id), "ab")
            compare(viewPart("notesText").text, "ab")
            sql("UPDATE studies SET modification_date = '2020-01-01 10:00:00' WHERE id = " + study.id)
            closeNotes(openNotes())
            const modified = archiveTest.rows("SELECT modification_date FROM studies WHERE id = " + study.id)[0].modification_date
            verify(String(modified).indexOf("2020") !== 0, "modified again: " + modified)
            compare(storedNotes(study.id), "ab")
        }

        function test_aRefusedNotesSaveIsShown() {
            const study = studies(1)[0]
            openStudy(0)
            const notes = openNotes()
            part(notes, "notesArea").forceActiveFocus()
            keyClick("x")
            verify(archiveTest.failNextCommit())
            closeNotes(notes)
            const error = part(notes, "notesNotSaved")
            waitForOpened(error)
            compare(error.text, "The notes could not be saved in the archive.")
            compare(error.icon, ovtGS.iconCritical)
            compare(storedNotes(study.id), "")
            pressButton(part(error.contentItem, "okButton"))
            waitForClosed(error)
        }

        // Typing and pasting stop at 2000 characters.
        function test_theNotesAreCutAt2000() {
            studies(1)
            openStudy(0)
            const notes = openNotes()
            const area = part(notes, "notesArea")
            area.forceActiveFocus()
            testClipboard.text = "n".repeat(2500)
            keySequence(StandardKey.Paste)
            compare(area.length, 2000)
            compare(part(notes, "freeCharacters").text, "0")
            keyClick("m")
            compare(area.length, 2000)
            compare(area.text, "n".repeat(2000))
            pressButton(part(notes, "clearNotesButton"))
            compare(area.length, 0)
            compare(part(notes, "freeCharacters").text, "2000")
            closeNotes(notes)
        }

        // Adding a protocol in the popup shows its chip at once.
        function test_aProtocolAddedShowsItsChip() {
            sql("INSERT INTO protocols (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(1, 'R1', 'Rest', '2024-01-01', '2024-01-01')")
            const study = studies(1)[0]
            openStudy(0)
            verify(!viewPart("protocolChips").visible)
            click(viewPart("protocolsTile"))
            const protocols = part(view(), "protocolPopup")
            waitForOpened(protocols)
            const manager = part(protocols, "pm")
            compare(manager.studyID, study.id)
            tryVerify(() => manager.otherProtocols.length === 1, 5000)
            manager.addProtocolToStudy(manager.otherProtocols[0])
            verify(viewPart("protocolChips").visible)
            compare(view().protocols.map(p => p.name), ["Rest"])
            pressButton(part(protocols, "closePorotocolsButton"))
            waitForClosed(protocols)
        }

        // Without the write permission neither editor opens, by mouse or by key.
        function test_aReaderOpensNoEditor_data() {
            return [
                { tag: "notes by mouse", tile: "notesTile", popup: "studyNotesPopup", key: false },
                { tag: "notes by key", tile: "notesTile", popup: "studyNotesPopup", key: true },
                { tag: "protocols by mouse", tile: "protocolsTile", popup: "protocolPopup", key: false },
                { tag: "protocols by key", tile: "protocolsTile", popup: "protocolPopup", key: true }
            ]
        }

        function test_aReaderOpensNoEditor(data) {
            studies(1)
            verify(archiveTest.logInOperator(4) > 0)
            openStudy(0)
            const tile = viewPart(data.tile)
            if (data.key) {
                window.enableKeyboardNavigation = true
                tile.forceActiveFocus()
                keyClick(Qt.Key_Space)
            } else {
                click(tile)
            }
            testClock.advance(500)
            verify(!part(view(), data.popup).visible)
        }

        function test_theMediaIcons_data() {
            return [
                { tag: "avi", name: "clip.avi", icon: "qrc:/OVT_Common/images/sourceVideo.png" },
                { tag: "MP4", name: "a.b.MP4", icon: "qrc:/OVT_Common/images/sourceVideo.png" },
                { tag: "jpeg", name: "scan.jpeg", icon: "qrc:/OVT_Common/images/sourceImage.png" },
                { tag: "Tif", name: "scan.Tif", icon: "qrc:/OVT_Common/images/sourceImage.png" },
                { tag: "dcm", name: "data.dcm", icon: "" },
                { tag: "txt", name: "notes.txt", icon: "" },
                { tag: "no extension", name: "frames", icon: "" }
            ]
        }

        function test_theMediaIcons(data) {
            compare(MediaFiles.typeIcon(data.name), data.icon)
        }

        // The tiles: white with a rounded 1 px "#d0d0d0" frame, the accent colour under the mouse.
        function test_theTilesLook_data() {
            return [
                { tag: "protocols", tile: "protocolsTile" },
                { tag: "notes", tile: "notesTile" },
                { tag: "media", tile: "mediaTile" }
            ]
        }

        function test_theTilesLook(data) {
            studies(1)
            openStudy(0)
            const tile = viewPart(data.tile)
            compareColor(tile.color, "white")
            compare(tile.radius, 5)
            compare(tile.border.width, 1)
            compareColor(tile.border.color, "#d0d0d0")
            mouseMove(tile, 5, 5)
            tryVerify(() => Qt.colorEqual(tile.border.color, ovtGS.colorOn), 5000, "accent under the mouse")
            mouseMove(window, 5, 5)
            tryVerify(() => Qt.colorEqual(tile.border.color, "#d0d0d0"), 5000, "frame again")
        }

        // A click on the media tile of a study without files opens nothing.
        function test_anEmptyMediaTileOpensNothing() {
            const made = archiveTest.addStudy(carotid, "Carotid_Vantor", -1, [])
            verify(made)
            studyFilter.refresh()
            openStudy(0)
            compare(viewPart("mediaLV").count, 0)
            click(viewPart("mediaTile"))
            testClock.advance(500)
            verify(!part(view(), "videoPlayerPopup").visible)
        }
    }
}
