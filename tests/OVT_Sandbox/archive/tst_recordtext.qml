import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// Record text through every editor of the record popup over an archive of the test's own: what a
// user pastes into a one-line field is stored without its control characters, and at most 256
// characters of it.
TestMainWindow {
    id: window

    readonly property string supportedImageFileExts: "*.jpg *.jpeg *.tif *.gif *.bmp *.png"
    readonly property color colorOn: "#327fdf"
    readonly property QtObject tableEntities: QtObject {
        readonly property QtObject model: QtObject {
            function refresh() {
            }
        }
    }

    function filterStudies(item) {
    }

    function filterDocuments(item) {
    }

    ArchiveViewsCase {
        name: "RecordText"

        // One stored record of each kind, a one-line field of its editor and the column behind it.
        function editors() {
            return [
                { tag: "patient's city", editor: "PatientModule.qml", table: "patients", column: "address_city",
                  field: "cityField",
                  row: "INSERT INTO patients (id_ovt, first_name, last_name, creation_date, modification_date) "
                       + "VALUES ('P1', 'Ada', 'Lovelace', '2024-01-01', '2024-01-01')" },
                { tag: "institute's city", editor: "InstituteModule.qml", table: "institutes", column: "address_city",
                  field: "cityField",
                  row: "INSERT INTO institutes (id_ovt, name, creation_date, modification_date) "
                       + "VALUES ('I1', 'Clinic', '2024-01-01', '2024-01-01')" },
                { tag: "operator's first name", editor: "OperatorModule.qml", table: "operators", column: "first_name",
                  field: "o_first_name", row: "" },
                { tag: "protocol's name", editor: "ProtocolModule.qml", table: "protocols", column: "name",
                  field: "name",
                  row: "INSERT INTO protocols (id_ovt, name, creation_date, modification_date) "
                       + "VALUES ('R1', 'Rest', '2024-01-01', '2024-01-01')" },
                { tag: "tag's description", editor: "TagModule.qml", table: "tags", column: "description",
                  field: "description",
                  row: "INSERT INTO tags (id_ovt, name, creation_date, modification_date) "
                       + "VALUES ('T1', 'follow-up', '2024-01-01', '2024-01-01')" }
            ]
        }

        // The record of the row opened for editing in its editor's popup.
        function editRecord(row) {
            let id = -1
            if (row.row === "") {
                id = archiveTest.addOperator("clerk", "Clerk#2024", 4)
                sql("UPDATE operators SET first_name = 'Carl', last_name = 'Clerk' WHERE id = " + id)
            } else {
                sql(row.row)
                id = archiveTest.rows("SELECT MAX(id) AS id FROM " + row.table)[0].id
            }
            const mm = make("ModuleManager.qml", { moduleSource: "qrc:/qml/" + row.editor })
            const box = findChild(mm.module, "operatorImage") || findChild(mm.module, "pictureBox")
            if (box)
                box.dialogSource = Qt.resolvedUrl("../views/StandInDialog.qml")
            mm.edit(id)
            tryCompare(mm, "opened", true)
            return { mm: mm, id: id }
        }

        function press(item) {
            tryVerify(() => item.visible && item.width > 0, 5000, item.objectName)
            mouseMove(item, item.width / 2, item.height / 2)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        // As a user pastes over a field's text: a click into it, everything selected, Ctrl+V.
        function paste(mm, name, text) {
            const input = part(part(mm.module, name), "field")
            press(input)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            testClipboard.text = text
            keyClick(Qt.Key_V, Qt.ControlModifier)
            return input
        }

        function saveAndRead(opened, row) {
            press(part(opened.mm, "saveButton"))
            tryCompare(opened.mm, "mode", 0)
            return archiveTest.rows("SELECT " + row.column + " AS text FROM " + row.table + " WHERE id = "
                                    + opened.id)[0].text
        }

        function test_controlCharactersAreNotStored_data() {
            return editors()
        }

        function test_controlCharactersAreNotStored(row) {
            const opened = editRecord(row)
            const input = paste(opened.mm, row.field, "Ro\u0001m\u001be\u007f\t-\u0000North")
            compare(input.text, "Rome-North")
            compare(saveAndRead(opened, row), "Rome-North")
        }

        function test_atMost256CharactersAreStored_data() {
            return editors()
        }

        function test_atMost256CharactersAreStored(row) {
            const opened = editRecord(row)
            let text = ""
            for (let i = 0; i < 40000; ++i)
                text += String.fromCharCode(97 + i % 26)
            paste(opened.mm, row.field, text)
            verify(part(part(opened.mm.module, row.field), "errorLine").visible, "the cut told")
            compare(saveAndRead(opened, row), text.substring(0, 256))
        }
    }
}
