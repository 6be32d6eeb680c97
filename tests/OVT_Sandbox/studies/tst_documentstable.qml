import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The documents table from the program's resources over real documents of both plug-ins: its columns
// and tag chips, the row that grows with its preview, the current document, study and plug-in that
// follow the selection, and the opening of a row.
StudyViewsWindow {
    id: window

    Component {
        id: spyComponent
        SignalSpy {}
    }

    StudyViewsCase {
        name: "DocumentsTable"

        function init() {
            window.resetViews()
            video = ""
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            testClock.take()
        }

        function table(properties) {
            const made = make("DocumentsTable.qml", Object.assign({ x: 10, y: 10, width: 1300, height: 700,
                                                                   model: documentFilter }, properties || {}))
            documentFilter.refresh()
            return laidOut(made)
        }

        // A carotid study with an IMT (day 1) and a plaque document (day 2), an FMD study with an FMD
        // document (day 3): newest first, the FMD document is row 0.
        function bothPlugins() {
            const carotidMade = carotidStudy([{ type: "IMT", day: 1 }, { type: "Plaque", day: 2 }])
            const fmdMade = fmdStudy([{ type: "FMD", day: 3 }])
            return { carotid: carotidMade, fmd: fmdMade }
        }

        function rowHeight(documentsTable, row) {
            return cellAt(documentsTable, row, 1).height
        }

        function test_columns_data() {
            return [
                { tag: "archive", single: false, widths: [100, 160, 160, 130, 160, 450, 160, 160, 160, 160, 160, 160] },
                { tag: "single study", single: true, widths: [100, 0, 0, 130, 160, 450, 160, 160, 160, 160, 160, 0] }
            ]
        }

        function test_columns(data) {
            bothPlugins()
            const documentsTable = table({ singleStudyView: data.single })
            for (let c = 0; c < 12; ++c)
                compare(documentsTable.table.columnWidthProvider(c), data.widths[c], "width " + c)
            compare(documentsTable.table.columnWidthProvider(12), 0)
            compare(documentsTable.table.contentWidth, data.widths.reduce((s, w) => s + w, 0) + 40)
            compare(documentFilter.sortColumn, "doc_creation_date")
            compare(documentFilter.sortOrder, Qt.DescendingOrder)
            compare(part(cellAt(documentsTable, 0, 3), "cellText").text, stringsManager.getFriendlyName("FMD"))
            compare(part(cellAt(documentsTable, 2, 3), "cellText").text, stringsManager.getFriendlyName("IMT"))
            compare(documentsTable.table.Accessible.name, "DOCUMENTS TABLE")
            compare(cellAt(documentsTable, 2, 3).Accessible.name, "Document Type" + stringsManager.getFriendlyName("IMT"))
            compare(part(headerCell(documentsTable, 0), "headerCheckBox").label, "0/3")
            // The preview reaches from column 1 to column 4.
            clickCell(documentsTable, 1, 6)
            const preview = part(cellAt(documentsTable, 1, 4), "previewArea")
            tryVerify(() => preview.visible)
            compare(preview.width, data.widths[1] + data.widths[2] + data.widths[3] + data.widths[4])
            compare(preview.x, -(data.widths[1] + data.widths[2] + data.widths[3]))
            compare([preview.y, preview.height], [40, 80])
        }

        // One selected row grows to 120 px with its stored preview; a second row selected collapses it.
        function test_aSingleSelectedRowExpands() {
            bothPlugins()
            const documentsTable = table()
            const normal = ovtGS.table_RowHeight
            compare(rowHeight(documentsTable, 1), normal)
            const spy = createTemporaryObject(spyComponent, window, { target: documentsTable, signalName: "selectedRowChanged" })
            clickCell(documentsTable, 1, 6)
            tryCompare(cellAt(documentsTable, 1, 1), "height", 120)
            compare(rowHeight(documentsTable, 0), normal)
            verify(spy.count >= 1)
            compare(spy.signalArguments[spy.count - 1][0], 1)
            const stored = docPreviewsFilter.getPreview(documentFilter.get(1).document_id)
            verify(stored !== "")
            compare(part(cellAt(documentsTable, 1, 4), "previewText").text, stored)
            // The colour band stays at the top of the taller row.
            compare(part(cellAt(documentsTable, 1, 6), "band").height, normal)
            clickCell(documentsTable, 2, 0)
            compare(selectedRows(documentsTable), [1, 2])
            tryCompare(cellAt(documentsTable, 1, 1), "height", normal)
            compare(rowHeight(documentsTable, 2), normal)
            verify(!part(cellAt(documentsTable, 1, 4), "previewArea").visible)
        }

        // Without a stored preview the document's own is shown, and stored for the next time.
        function test_aMissingPreviewIsComputedAndStored() {
            bothPlugins()
            const documentsTable = table()
            const docId = documentFilter.get(2).document_id
            sql("DELETE FROM documents_previews WHERE document_id = " + docId)
            compare(docPreviewsFilter.getPreview(docId), "")
            clickCell(documentsTable, 2, 6)
            tryCompare(cellAt(documentsTable, 2, 1), "height", 120)
            verify(documentsTable.table.currentDocumentLoaded())
            const computed = documentsTable.currentDocument.getPreview()
            verify(computed !== "")
            compare(docPreviewsFilter.getPreview(docId), computed)
            compare(part(cellAt(documentsTable, 2, 4), "previewText").text, computed)
            const stored = computed
            compare(documentsTable.table.getPreview(), stored)
        }

        // The current document, study and plug-in are those of the row selected last.
        function test_theCurrentDocumentFollowsTheSelection() {
            const made = bothPlugins()
            const documentsTable = table()
            clickCell(documentsTable, 0, 6)
            compare(documentsTable.currentDocumentID, documentFilter.get(0).document_id)
            compare(documentsTable.currentStudy.id, made.fmd.id)
            compare(documentsTable.currentPlugin.getPluginType(), "FMD_Vantor")
            compare(documentsTable.table.currentStudy, documentsTable.currentStudy)
            clickCell(documentsTable, 2, 6)
            compare(documentsTable.currentDocumentID, documentFilter.get(2).document_id)
            compare(documentsTable.currentStudy.id, made.carotid.id)
            compare(documentsTable.currentPlugin.getPluginType(), "Carotid_Vantor")
            compare(documentsTable.currentRow, 2)
            verify(!documentsTable.table.currentDocumentDefined())
            documentsTable.loadCurrentDocument()
            verify(documentsTable.table.currentDocumentLoaded())
            compare(documentsTable.currentDocument.getDocumentType(), "IMT")
            // Deselecting keeps the current document.
            clickCell(documentsTable, 2, 0)
            compare(selectedRows(documentsTable), [])
            compare(documentsTable.currentDocumentID, documentFilter.get(2).document_id)
            // The ids of the selection, by study.
            window.multiSelectionEnabled_documents = true
            clickCell(documentsTable, 0, 6)
            clickCell(documentsTable, 1, 6)
            clickCell(documentsTable, 2, 6)
            const ids = documentsTable.getSelectedDocumentsAndStudiesIds()
            compare(Object.keys(ids).sort(), [String(made.carotid.id), String(made.fmd.id)].sort())
            compare(ids[made.fmd.id], [documentFilter.get(0).document_id])
            compare(ids[made.carotid.id].length, 2)
        }

        function test_anAsynchronousLoadSetsTheDocument() {
            bothPlugins()
            const documentsTable = table()
            clickCell(documentsTable, 1, 6)
            const spy = createTemporaryObject(spyComponent, window, { target: documentsTable, signalName: "documentLoaded" })
            documentsTable.loadCurrentDocument(true)
            tryCompare(spy, "count", 1, 20000)
            verify(documentsTable.table.currentDocumentLoaded())
            compare(documentsTable.currentDocument.getDocumentType(), "Plaque")
        }

        // A row whose study does not load (its plug-in is not there) is still selected, without a study.
        function test_aStudyThatDoesNotLoad() {
            bothPlugins()
            sql("INSERT INTO plugins (uuid, name, version) VALUES ('gone', 'Gone', '1')")
            sql("UPDATE studies SET plugin_uuid = 'gone' WHERE study_type = 'FMD_Vantor'")
            const documentsTable = table()
            archiveTest.startLog()
            clickCell(documentsTable, 0, 6)
            verify(archiveTest.logged("An error occurred loading the study."))
            compare(selectedRows(documentsTable), [0])
            compare(documentsTable.currentStudy, null)
            compare(documentsTable.currentPlugin, null)
        }

        function test_aDoubleClickOpensTheCurrentDocument() {
            bothPlugins()
            const documentsTable = table()
            const spy = createTemporaryObject(spyComponent, window, { target: documentsTable, signalName: "doubleClicked" })
            doubleClickCell(documentsTable, 2, 3)
            compare(spy.count, 0)
            compare(selectedRows(documentsTable), [2])
            testClock.advance(110)
            compare(spy.count, 1)
            compare(documentsTable.currentDocumentID, documentFilter.get(2).document_id)
            testClock.advance(300)
            compare(spy.count, 1)
        }

        function chipItems(row) {
            const items = []
            for (let i = 0; i < row.children.length; ++i) {
                if (row.children[i].style !== undefined)
                    items.push(row.children[i])
            }
            return items
        }

        // Negative tag ids are the system tags; the others the custom ones.
        function test_tagChips() {
            const made = bothPlugins()
            let documentsTable = table()
            const docId = documentFilter.get(0).document_id
            documentsTable.destroy()
            sql("INSERT INTO documents_tags (document_id, tag_id) VALUES (" + docId + ", -2)")
            documentsTable = table()
            const chips = part(cellAt(documentsTable, 0, 5), "chips")
            const tags = String(documentFilter.get(0).all_tags).split(",")
            verify(tags.indexOf("-2#" + archiveTest.rows("SELECT name FROM tags WHERE id = -2")[0].name) >= 0, tags)
            let shown = []
            tryVerify(() => (shown = chipItems(chips)).length === tags.length)
            for (const chip of shown)
                compare(chip.style, ovtGS.tagSystemFlagStyle)
            const chip = shown[0]
            compare([chip.height, chips.y], [20, 10])
            compare(documentsTable.chipsOf({ all_tags: "-1#SYS,7#Mine" }).map(c => [c.text, c.style]),
                    [["SYS", ovtGS.tagSystemFlagStyle], ["Mine", ovtGS.tagCustomFlagStyle]])
        }

        // The header's check box selects every row, keeping the current document; again, none, and the
        // multi-selection mode ends.
        function test_theHeaderCheckBox() {
            bothPlugins()
            const documentsTable = table()
            clickCell(documentsTable, 1, 6)
            clickCell(documentsTable, 1, 0)
            compare(selectedRows(documentsTable), [])
            const current = documentsTable.currentDocumentID
            click(part(headerCell(documentsTable, 0), "headerCheckBox"))
            compare(selectedRows(documentsTable), [0, 1, 2])
            compare(documentsTable.currentDocumentID, current)
            window.multiSelectionEnabled_documents = true
            click(part(headerCell(documentsTable, 0), "headerCheckBox"))
            compare(selectedRows(documentsTable), [])
            verify(!window.multiSelectionEnabled_documents)
        }

        function test_selectDocument() {
            bothPlugins()
            const documentsTable = table()
            documentsTable.selectDocument(documentFilter.get(2).document_id)
            compare(selectedRows(documentsTable), [2])
            compare(documentsTable.currentRow, 2)
            tryCompare(cellAt(documentsTable, 2, 1), "height", 120)
        }
    }
}
