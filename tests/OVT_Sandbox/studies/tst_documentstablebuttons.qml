import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The document actions bar from the program's resources beside a documents table over real documents
// of both plug-ins: which buttons an operator may press, the exports into files on disk (results, data,
// reports and aggregated results), the duplicate, and the deletion.
StudyViewsWindow {
    id: window

    Component {
        id: spyComponent
        SignalSpy {}
    }

    DocumentViewsCase {
        name: "DocumentsTableButtons"

        function init() {
            window.resetViews()
            video = ""
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            testClock.take()
        }

        // Rows, newest first: 0 FMD (day 4), 1 IMT (day 3), 2 Plaque (day 2), 3 IMT (day 1).
        function documents() {
            const patient = archiveTest.addPatient("Ada", "Lovelace", "P-ADA", "1960-05-01", "F")
            verify(patient > 0)
            const carotidMade = carotidStudy([{ type: "IMT", day: 1 }, { type: "Plaque", day: 2 }, { type: "IMT", day: 3 }],
                                             patient)
            const fmdMade = fmdStudy([{ type: "FMD", day: 4 }], patient)
            openViews()
            return { carotid: carotidMade, fmd: fmdMade }
        }

        function test_whatMayBePressed_data() {
            return [
                { tag: "one document", permissions: 15, rows: [1], duplicate: true, exporting: true, deleting: true,
                  exportTip: "Export Document", deleteTip: "Delete selected document" },
                { tag: "two documents", permissions: 15, rows: [1, 2], duplicate: false, exporting: true, deleting: true,
                  exportTip: "Export Documents", deleteTip: "Delete selected documents" },
                { tag: "none", permissions: 15, rows: [], duplicate: false, exporting: false, deleting: false,
                  exportTip: "Export Document", deleteTip: "Delete selected document" },
                { tag: "a reader", permissions: 4, rows: [1], duplicate: false, exporting: true, deleting: false,
                  exportTip: "Export Document", deleteTip: "Delete selected document" }
            ]
        }

        function test_whatMayBePressed(data) {
            documents()
            if (data.permissions !== 15) {
                archiveTest.logOut()
                verify(archiveTest.logInOperator(data.permissions) > 0)
                actions.destroy()
                actions = make("DocumentsTableButtons.qml", { x: 1290, y: 60, documentsTable: documentsTable,
                                                              verticalLayout: true })
            }
            select(data.rows)
            compare(button("duplicateButtonTableViewRow").enabled, data.duplicate)
            compare(button("singleMultipleDocumentExport").enabled, data.exporting)
            compare(button("deleteButtonTableViewRow").enabled, data.deleting)
            compare(button("singleMultipleDocumentExport").tooltipText, data.exportTip)
            compare(button("deleteButtonTableViewRow").tooltipText, data.deleteTip)
            compare(button("duplicateButtonTableViewRow").imageSource, "qrc:/OVT_Common/images/duplicate.png")
            compare(button("singleMultipleDocumentExport").imageSource, "qrc:/OVT_Common/images/export-document.png")
            compare(button("deleteButtonTableViewRow").imageSource, "qrc:/OVT_Common/images/trash.png")
            compare(actions.focusGroups, [button("duplicateButtonTableViewRow"), button("singleMultipleDocumentExport"),
                                          button("deleteButtonTableViewRow")])
        }

        // The export popup, opened by the export button, with the chosen content and format, and its
        // export pressed.
        function chooseExport(content, format) {
            pressButton(button("singleMultipleDocumentExport"))
            const popup = part(actions, "exportDocPopup")
            tryVerify(() => {
                testClock.advance(50)
                return popup.opened && part(popup, "content").opacity === 1
            }, 10000, "export popup open")
            compare(popup.nDocuments, documentsTable.selectionCount)
            const choice = part(popup, content)
            tryVerify(() => choice.visible && choice.width > 0)
            pressButton(choice)
            pressButton(part(popup, format))
            // The test's window has no file dialog to show; the tests answer for it.
            ignoreWarning(new RegExp("has no file dialog to show"))
            pressButton(part(popup, "exportArea"))
            return popup
        }

        function codeOf(row) {
            return documentOf(row).getIdDate()
        }

        function test_exportsIntoFiles_data() {
            return [
                { tag: "two results as CSV", rows: [1, 2], content: "exportResults", format: "radioCsvButton",
                  type: "CSV", ending: "_results.csv", text: "Multiple export successfully completed!" },
                { tag: "one result as TSV", rows: [1], content: "exportResults", format: "radioTsvButton",
                  type: "TSV", ending: "_results.tsv", text: "Document export successfully completed!" },
                { tag: "data as TSV", rows: [1], content: "exportData", format: "radioTsvButton",
                  type: "TSVinstant", ending: "_data.tsv", text: "Document export successfully completed!" },
                { tag: "data of both plug-ins as CSV", rows: [0, 3], content: "exportData", format: "radioCsvButton",
                  type: "CSVinstant", ending: "_data.csv", text: "Multiple export successfully completed!" }
            ]
        }

        function test_exportsIntoFiles(data) {
            documents()
            select(data.rows)
            const expected = data.rows.map(row => codeOf(row) + data.ending).sort()
            chooseExport(data.content, data.format)
            const folderDialog = part(actions, "exportDocumentsFileDialog")
            compare(folderDialog.exportType, data.type)
            compare(folderDialog.title, "Select folder where you want to export selected documents")
            const folder = studiesTest.newFolder()
            // The folder the user chose in the system's dialog.
            actions.exportTables("file://" + folder)
            const done = part(actions, "exportCompletedDialog")
            waitForOpened(done)
            compare(done.title, "Done")
            compare(done.text, data.text)
            compare(done.icon, ovtGS.iconInformation)
            compare(studiesTest.filesIn(folder), expected)
            for (const name of expected)
                verify(studiesTest.readFile(folder + "/" + name).length > 0, name)
            compare(folderDialog.exportType, "")
            compare(folderDialog.errors, "")
        }

        function test_aReport() {
            documents()
            select([1])
            chooseExport("exportResults", "radioPdfButton")
            const folder = studiesTest.newFolder()
            actions.exportReports("file://" + folder)
            const done = part(actions, "exportCompletedDialog")
            waitForOpened(done)
            compare(done.text, "Document export successfully completed!")
            compare(studiesTest.filesIn(folder), [codeOf(1) + ".pdf"])
            verify(studiesTest.readFile(folder + "/" + codeOf(1) + ".pdf").startsWith("%PDF"))
        }

        // A failed file is told with the document's id code, and the other documents are exported.
        function test_aFailedExportIsTold() {
            documents()
            select([1, 2])
            chooseExport("exportResults", "radioCsvButton")
            const folder = studiesTest.newFolder()
            actions.exportTables("file://" + folder + "/missing")
            const done = part(actions, "exportCompletedDialog")
            waitForOpened(done)
            compare(done.icon, ovtGS.iconCritical)
            verify(done.text.startsWith("Multiple export completed with error!\n\nErrors occurred when exporting the following documents:\n"),
                   done.text)
            verify(done.text.indexOf("doc ID: " + codeOf(1)) >= 0, done.text)
            verify(done.text.indexOf("doc ID: " + codeOf(2)) >= 0, done.text)
        }

        // Aggregated results: offered with two rows, a proposed name with the time of the click, one file
        // of one document type.
        function test_aggregatedResults_data() {
            return [
                { tag: "CSV", format: "radioCsvButton", filter: "(*.csv)", type: "CSV" },
                { tag: "TSV", format: "radioTsvButton", filter: "(*.tsv)", type: "TSV" }
            ]
        }

        function test_aggregatedResults(data) {
            documents()
            select([1, 3])
            const before = new Date()
            before.setMilliseconds(0)
            const popup = chooseExport("exportAggregated", data.format)
            const after = new Date()
            verify(part(popup, "exportAggregated").visible)
            const mergeDialog = part(actions, "mergeDialog")
            compare(mergeDialog.title, "Export aggregated results as CSV file")
            compare(mergeDialog.nameFilters, [data.filter])
            compare(mergeDialog.exportType, data.type)
            const match = /^AggregatedResults_(\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})$/.exec(mergeDialog.filename)
            verify(match, mergeDialog.filename)
            const proposed = new Date(match[1], match[2] - 1, match[3], match[4], match[5], match[6])
            verify(proposed >= before && proposed <= after, mergeDialog.filename)
            const file = studiesTest.newFolder() + "/aggregated." + data.type.toLowerCase()
            actions.exportAggregated("file://" + file)
            const done = part(actions, "exportCompletedDialog")
            waitForOpened(done)
            compare(done.text, "Export of aggregated results successfully completed!")
            const text = studiesTest.readFile(file)
            verify(text.indexOf(codeOf(1)) >= 0, text)
            verify(text.indexOf(codeOf(3)) >= 0, text)
        }

        function test_aggregatedResultsOfTwoTypesAreRefused() {
            documents()
            select([0, 1])
            chooseExport("exportAggregated", "radioCsvButton")
            const folder = studiesTest.newFolder()
            actions.exportAggregated("file://" + folder + "/aggregated.csv")
            const refused = part(actions, "differentTypesSelected")
            waitForOpened(refused)
            compare(refused.text, "It is not possible to export aggregated results of different document types!")
            compare(refused.title, "Error")
            compare(refused.icon, ovtGS.iconCritical)
            testClock.advance(500)
            compare(studiesTest.filesIn(folder), [])
            verify(!part(actions, "mergingIndeterminateLoadingDialog").visible)
        }

        function test_theAggregatedChoiceNeedsTwoRows() {
            documents()
            select([1])
            pressButton(button("singleMultipleDocumentExport"))
            const popup = part(actions, "exportDocPopup")
            tryVerify(() => { testClock.advance(50); return popup.opened })
            verify(!part(popup, "exportAggregated").visible)
        }

        // The copy comes first, newest first by creation, selected, and the table's current document.
        function test_aDuplicateIsRowZero() {
            const made = documents()
            select([3])
            const source = documentFilter.get(3)
            const changed = createTemporaryObject(spyComponent, window, { target: actions, signalName: "documentsChanged" })
            pressButton(button("duplicateButtonTableViewRow"))
            compare(changed.count, 1)
            compare(documentFilter.rowCount(), 5)
            const copy = documentFilter.get(0)
            verify(copy.document_id !== source.document_id)
            compare(copy.document_type, source.document_type)
            compare(copy.sd_studyID, source.sd_studyID)
            compare(documentFilter.sortColumn, "doc_creation_date")
            compare(documentFilter.sortOrder, Qt.DescendingOrder)
            compare(selectedRows(documentsTable), [0])
            compare(documentsTable.currentRow, 0)
            compare(documentsTable.currentDocumentID, copy.document_id)
            compare(documentsTable.selectionCount, 1)
        }

        function test_theSelectedDocumentsAreDeleted() {
            documents()
            select([1, 2])
            const ids = [documentFilter.get(1).document_id, documentFilter.get(2).document_id]
            const changed = createTemporaryObject(spyComponent, window, { target: actions, signalName: "documentsChanged" })
            pressButton(button("deleteButtonTableViewRow"))
            const confirm = part(actions, "confirmDocumentDeleteIconView")
            waitForOpened(confirm)
            compare(confirm.title, "Confirm document(s) deletion")
            compare(confirm.text, "Are you sure to delete selected document(s)?")
            pressButton(part(confirm, "okButton"))
            compare(changed.count, 1)
            compare(archiveTest.rows("SELECT id FROM documents WHERE id IN (" + ids.join(",") + ")").length, 0)
            compare(documentFilter.rowCount(), 2)
            compare(documentsTable.selectionCount, 0)
        }

        // A study that does not load keeps its documents and is told; the others are deleted.
        function test_aStudyThatDoesNotLoadKeepsItsDocuments() {
            const made = documents()
            select([0, 1])
            const fmdDoc = documentFilter.get(0)
            const imtDoc = documentFilter.get(1)
            sql("INSERT INTO plugins (uuid, name, version) VALUES ('gone', 'Gone', '1')")
            sql("UPDATE studies SET plugin_uuid = 'gone' WHERE id = " + made.fmd.id)
            pressButton(button("deleteButtonTableViewRow"))
            const confirm = part(actions, "confirmDocumentDeleteIconView")
            waitForOpened(confirm)
            archiveTest.startLog()
            pressButton(part(confirm, "okButton"))
            verify(archiveTest.logged("An error occurred loading the study."))
            compare(archiveTest.rows("SELECT id FROM documents WHERE id = " + imtDoc.document_id).length, 0)
            compare(archiveTest.rows("SELECT id FROM documents WHERE id = " + fmdDoc.document_id).length, 1)
            const told = part(actions, "notDeletedDialog")
            waitForOpened(told)
            verify(told.text.indexOf(fmdDoc.document_id_ovt) >= 0, told.text)
        }
    }
}
