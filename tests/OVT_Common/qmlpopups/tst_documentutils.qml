import QtQuick
import QtQml.Models
import QtTest
import OVTCommon 1.0
import OVTTest 1.0

TestMainWindow {
    id: window

    Component {
        id: utilsComponent
        DocumentUtils {}
    }

    // The parts of a documents table that the highlight reaches.
    Component {
        id: tableComponent
        Item {
            id: table
            property int rows: 5
            property alias model: rowsModel
            property alias selectionModel: selection
            property int currentRow: -1
            property alias documentPreview: preview
            property QtObject header: QtObject {
                property int sortColumn: 2
                property int sortOrder: Qt.AscendingOrder
            }

            ListModel {
                id: rowsModel
                Component.onCompleted: {
                    for (let i = 0; i < table.rows; ++i)
                        append({ row: i })
                }
            }

            ItemSelectionModel {
                id: selection
                model: rowsModel
            }

            Item {
                id: preview
            }
        }
    }

    OVTTestCase {
        name: "DocumentUtils"

        readonly property string carotid: "{fc1c7cd3-9d41-489d-bd4e-428a33620fe5}"

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(12) > 0)
        }

        // A stored carotid study with a video and these documents on it.
        function studyWith(types) {
            const video = archiveTest.writeVideo("carotid.mp4", 10)
            verify(video !== "")
            const study = archiveTest.addStudy(carotid, "Carotid_Vantor", -1, [video])
            verify(study)
            for (const type of types)
                verify(archiveTest.addDocument(study, type, 0))
            return study
        }

        function asReader() {
            archiveTest.logOut()
            verify(archiveTest.logInOperator(4) > 0)
        }

        function documentRows() {
            return archiveTest.rows("SELECT id, id_ovt, document_type FROM documents ORDER BY id")
        }

        function errorOf(utils) {
            return utils.errorGeneric
        }

        function test_aDuplicateIsStoredWithItsFilesAndTags() {
            const study = studyWith(["IMT"])
            const source = study.documents[0]
            verify(archiveTest.execSql("INSERT INTO documents_tags (document_id, tag_id) VALUES (" + source.id + ", -2)"))
            const utils = createTemporaryObject(utilsComponent, window)
            compare(utils.duplicateDoc(study, source.id), true)
            verify(!errorOf(utils).opened)
            const rows = documentRows()
            compare(rows.length, 2)
            compare(rows[1].document_type, "IMT")
            verify(rows[1].id_ovt !== rows[0].id_ovt)
            compare(study.documents.length, 2)
            const copy = study.documents[1]
            compare(copy.id, rows[1].id)
            verify(archiveTest.fileExists(archiveTest.dataFileOf(copy)))
            verify(archiveTest.fileExists(archiveTest.dataFileOf(source)))
            compare(archiveTest.rows("SELECT tag_id FROM documents_tags WHERE document_id = " + copy.id).map(r => r.tag_id), [-2])
            compare(archiveTest.rows("SELECT file_id FROM documents_files WHERE document_id = " + copy.id).length, 1)
        }

        function test_aRefusedDuplicateIsTold() {
            const study = studyWith(["IMT"])
            asReader()
            const utils = createTemporaryObject(utilsComponent, window)
            compare(utils.duplicateDoc(study, study.documents[0].id), false)
            tryVerify(() => errorOf(utils).opened, 5000)
            compare(documentRows().length, 1)
            compare(study.documents.length, 1)
        }

        function test_aDeletionRemovesTheRowsAndTheDataFile() {
            const study = studyWith(["IMT"])
            const doc = study.documents[0]
            const dataFile = archiveTest.dataFileOf(doc)
            verify(archiveTest.fileExists(dataFile))
            verify(archiveTest.execSql("INSERT INTO documents_tags (document_id, tag_id) VALUES (" + doc.id + ", -1)"))
            const utils = createTemporaryObject(utilsComponent, window)
            compare(utils.deleteDoc(study, doc.id), true)
            verify(!errorOf(utils).opened)
            compare(documentRows().length, 0)
            compare(archiveTest.rows("SELECT * FROM documents_tags").length, 0)
            compare(archiveTest.rows("SELECT * FROM documents_files").length, 0)
            verify(!archiveTest.fileExists(dataFile))
            compare(study.documents.length, 0)
        }

        // The refused deletion leaves the document stored, last in the study's list, and says so: a
        // review that asked for it stays open on a document that still exists.
        function test_aRefusedDeletionKeepsTheDocument() {
            const study = studyWith(["IMT", "Plaque"])
            const first = study.documents[0]
            const dataFile = archiveTest.dataFileOf(first)
            asReader()
            const utils = createTemporaryObject(utilsComponent, window)
            compare(utils.deleteDoc(study, first.id), false)
            tryVerify(() => errorOf(utils).opened, 5000)
            compare(documentRows().length, 2)
            verify(archiveTest.fileExists(dataFile))
            compare(study.documents.map(d => d.id), [study.documents[0].id, first.id])
            compare(study.documents[0].getDocumentType(), "Plaque")
            // A later save by a writer keeps it too.
            archiveTest.logOut()
            verify(archiveTest.logInOperator(12) > 0)
            verify(study.save())
            compare(documentRows().length, 2)
            verify(archiveTest.fileExists(dataFile))
        }

        function test_anIdOfNoDocumentDeletesNothing() {
            const study = studyWith(["IMT"])
            const utils = createTemporaryObject(utilsComponent, window)
            compare(utils.deleteDoc(study, 999), false)
            compare(documentRows().length, 1)
            compare(study.documents.length, 1)
        }

        function test_theDuplicateIsHighlighted_data() {
            return [
                { tag: "the last row", last: true, row: 4, previewY: 200, sortColumn: 2, sortOrder: Qt.AscendingOrder },
                { tag: "newest first", last: false, row: 0, previewY: 40, sortColumn: 6, sortOrder: Qt.DescendingOrder }
            ]
        }

        function test_theDuplicateIsHighlighted(data) {
            const utils = createTemporaryObject(utilsComponent, window)
            const table = createTemporaryObject(tableComponent, window)
            table.selectionModel.select(table.model.index(2, 0), ItemSelectionModel.Select)
            utils.highlightDuplicated(table, data.last)
            compare(table.selectionModel.selectedIndexes.map(index => index.row), [data.row])
            verify(table.selectionModel.isRowSelected(data.row, table.model.index(0, 0).parent))
            compare(table.currentRow, data.row)
            compare(table.documentPreview.y, data.previewY)
            compare(table.header.sortColumn, data.sortColumn)
            compare(table.header.sortOrder, data.sortOrder)
        }
    }
}
