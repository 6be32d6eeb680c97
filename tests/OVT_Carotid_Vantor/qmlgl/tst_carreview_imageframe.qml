import QtQuick
import QtTest
import OVTTest 1.0

TestMainWindow {
    id: window
    width: 1400
    height: 900

    CarotidImageReviewCase {
        id: frameCase
        name: "CAR_Review_ImageFrame"

        function make(kind, options) {
            return kind === "IMT" ? storedImt(options) : storedPlaque(options)
        }

        function urlOf(kind) {
            return kind === "IMT" ? imtUrl : plaqueUrl
        }

        function both(rows) {
            const table = []
            for (const kind of ["IMT", "Plaque"]) {
                for (const row of rows)
                    table.push(Object.assign({}, row, { tag: kind + ": " + row.tag, kind: kind }))
            }
            return table
        }

        // The document as the archive holds it now.
        function reloaded(doc) {
            const study = archiveTest.loadStudy(doc.study.id)
            verify(study)
            const stored = study.documents.find(d => d.id === doc.id)
            verify(stored.load(stored.id))
            return stored
        }

        function tagIds(doc) {
            return archiveTest.rows("SELECT tag_id FROM documents_tags WHERE document_id = " + doc.id
                                    + " ORDER BY tag_id").map(row => Number(row.tag_id))
        }

        function systemTags() {
            return archiveTest.rows("SELECT id FROM tags ORDER BY id LIMIT 2").map(row => Number(row.id))
        }

        // Through the notes button: opened and closed without typing.
        function openAndCloseNotes(view) {
            const notes = child(view, "notesEditor")
            press(child(view, "notesButton"))
            settle(() => notes.opened, "the notes are open")
            notes.close()
            settle(() => !notes.visible, "the notes are closed")
        }

        function dialogButton(dialog, name) {
            return findChild(dialog, name)
        }

        // ---- Top bar ----

        function test_navigation_data() {
            return both([{ tag: "one alone", idx: 0, total: 1, previous: false, next: false, label: "1 / 1" },
                         { tag: "first of three", idx: 0, total: 3, previous: false, next: true, label: "1 / 3" },
                         { tag: "last of three", idx: 2, total: 3, previous: true, next: false, label: "3 / 3" }])
        }

        function test_navigation(data) {
            const review = openReview(urlOf(data.kind), make(data.kind),
                                      { currentDocumentIdx: data.idx, totalDocuments: data.total })
            const view = review.view
            compare(child(view, "previousButton").enabled, data.previous)
            compare(child(view, "nextButton").enabled, data.next)
            compare(child(view, "positionLabel").text, data.label)
            if (data.next) {
                press(child(view, "nextButton"))
                compare(review.host.next, 1)
            }
            if (data.previous) {
                press(child(view, "previousButton"))
                compare(review.host.previous, 1)
            }
        }

        function test_rights_data() {
            return both([{ tag: "administrator", permissions: 15, archive: true, read: true, write: true, reAnalyze: true },
                         { tag: "reader", permissions: 4, archive: true, read: true, write: false, reAnalyze: false },
                         { tag: "writer", permissions: 8, archive: true, read: false, write: true, reAnalyze: true },
                         { tag: "no rights", permissions: 0, archive: true, read: false, write: false, reAnalyze: false },
                         { tag: "from an analysis view", permissions: 15, archive: false, read: true, write: true,
                           reAnalyze: false }])
        }

        function test_rights(data) {
            const doc = make(data.kind)
            verify(archiveTest.logInOperator(data.permissions) > 0)
            const view = openReview(urlOf(data.kind), doc, { bFromArchive: data.archive }).view
            const exportButton = child(view, "exportButton")
            compare(exportButton.visible, data.read, "export is there only for a reader")
            compare(exportButton.enabled, data.read)
            const deleteButton = child(view, "deleteButton")
            verify(deleteButton.visible, "delete is always shown")
            compare(deleteButton.enabled, data.write)
            compare(child(view, "reAnalyzeButton").enabled, data.reAnalyze)
            const save = child(view, "saveButton")
            verify(!save.enabled, "nothing to save yet")
            view.modified_tags = true
            compare(save.enabled, data.write, "a change is saved only by a writer")
            verify(findChild(save, "badge").visible, "the change is marked all the same")
        }

        function test_commandsFillTheHostsQuestions_data() {
            return both([{ tag: "" }])
        }

        function test_commandsFillTheHostsQuestions(data) {
            const review = openReview(urlOf(data.kind), make(data.kind))
            const view = review.view
            let deleted = []
            view.docDeleted.connect(id => deleted.push(id))
            press(child(view, "deleteButton"))
            const deletion = review.host.deletionDialog
            compare(deletion.opened, 1)
            compare(deletion.document, view.currentDocument)
            compare(deletion.study, view.currentStudy)
            review.host.docDeleted(view.currentDocument.id)
            compare(deleted, [view.currentDocument.id], "the host's deletion is the view's")
            press(child(view, "reAnalyzeButton"))
            const reAnalysis = review.host.reAnalysisDialog
            compare(reAnalysis.opened, 1)
            compare(reAnalysis.plugin, CAR)
            compare(reAnalysis.document, view.currentDocument)
            compare(reAnalysis.study, view.currentStudy)
            compare(reAnalysis.videoFile, false)
            compare(reAnalysis.time, -1)
        }

        function test_topBarPopups_data() {
            return both([{ tag: "tags", button: "tagButton", popup: "tagsManager" },
                         { tag: "notes", button: "notesButton", popup: "notesEditor" },
                         { tag: "information", button: "appIcon", popup: "infoGlobal" },
                         { tag: "view information", button: "infoButton", popup: "setupPanelInfo_0" }])
        }

        function test_topBarPopups(data) {
            const view = openReview(urlOf(data.kind), make(data.kind)).view
            const popup = child(view, data.popup)
            verify(!popup.visible)
            press(child(view, data.button))
            settle(() => popup.visible)
            popup.close()
            settle(() => !popup.visible)
        }

        function test_informationTitles_data() {
            return [ { tag: "IMT", kind: "IMT", title: "IMT - Review", sections: ["DIAMETER", "IMT"] },
                     { tag: "Plaque", kind: "Plaque", title: "Plaque - Review", sections: ["DIAMETER", "STENOSIS", "PLAQUE"] } ]
        }

        function test_informationTitles(data) {
            const view = openReview(urlOf(data.kind), make(data.kind)).view
            compare(child(view, "title").text, data.title)
            const info = child(view, "setupPanelInfo_0")
            compare(info.title, data.title)
            compare(info.infoModel.map(row => row.section), data.sections)
        }

        function test_focusGroupsOfTheTopBar() {
            const view = openReview(imtUrl, storedImt()).view
            compare(view.focusGroups.map(item => item.objectName),
                    ["previousButton", "nextButton", "tagButton", "notesButton", "appIcon", "infoButton",
                     "exportButton", "deleteButton", "saveButton", "reAnalyzeButton", "closeButton"])
        }

        function test_tagButtonCountsTheDocumentsTags() {
            const doc = storedPlaque()
            const tags = systemTags()
            const view = openReview(plaqueUrl, doc).view
            const button = child(view, "tagButton")
            verify(!findChild(button, "badge").visible, "no tags, no badge")
            verify(archiveTest.execSql("INSERT INTO documents_tags (tag_id, document_id) VALUES (" + tags[0] + ", "
                                       + doc.id + ")"))
            const tagged = openReview(plaqueUrl, doc).view
            compare(tagged.nTagSaved, 1)
            const badge = findChild(child(tagged, "tagButton"), "badge")
            verify(badge.visible)
            compare(badge.children[0].text, "1")
            compare(child(tagged, "tagsOSD").model.length, 1, "the chips show the stored tag")
        }

        function test_tagChipsFollowTheTagsPopup() {
            const view = openReview(imtUrl, storedImt()).view
            const tags = child(view, "tagsManager")
            tags.selectedTags = [{ name: "left", system: true }]
            tags.modelUpdated()
            compare(child(view, "tagsOSD").model.length, 1)
        }

        // ---- Saving and closing ----

        function test_closingTheNotesMarksAChange_data() {
            return both([{ tag: "" }])
        }

        function test_closingTheNotesMarksAChange(data) {
            const view = openLoaded(urlOf(data.kind), make(data.kind)).view
            const save = child(view, "saveButton")
            verify(!view.modifiedDocument, "loading changes nothing")
            verify(!findChild(save, "badge").visible)
            openAndCloseNotes(view)
            verify(view.modified_notes, "every closing counts")
            verify(save.enabled)
            const badge = findChild(save, "badge")
            verify(badge.visible)
            compare(badge.children[0].text, "*")
        }

        function test_closeWithoutChangesClosesAtOnce() {
            const review = openReview(plaqueUrl, storedPlaque())
            press(child(review.view, "closeButton"))
            compare(review.host.closed, 1)
            verify(!child(review.view, "unsavedChangesDialog").visible)
        }

        function test_closeWithChanges_data() {
            return both([{ tag: "No", button: "cancelButton", closed: 0, stored: "" },
                         { tag: "Discard", button: "discardButton", closed: 1, stored: "" },
                         { tag: "Save", button: "saveButton", closed: 1, stored: "typed" }])
        }

        function test_closeWithChanges(data) {
            const doc = make(data.kind)
            const review = openLoaded(urlOf(data.kind), doc)
            const view = review.view
            child(view, "notesEditor").updateNotes("typed")
            press(child(view, "closeButton"))
            const dialog = child(view, "unsavedChangesDialog")
            settle(() => dialog.visible)
            compare(dialog.title, "Attention")
            compare(dialog.text, "Do you want to save the changes made to the document?")
            compare(review.host.closed, 0, "the review waits for the answer")
            const button = dialogButton(dialog, data.button)
            verify(button && button.visible, data.button)
            press(button)
            settle(() => !dialog.visible)
            compare(review.host.closed, data.closed)
            compare(reloaded(doc).notes, data.stored)
            if (data.closed === 0) {
                verify(child(view, "saveButton").enabled, "the changes wait")
                verify(view.modifiedDocument)
            } else {
                verify(!view.modifiedDocument)
            }
        }

        function test_saveWritesWhatChanged_data() {
            return both([{ tag: "tags", tags: true, notes: false },
                         { tag: "notes", tags: false, notes: true }])
        }

        function test_saveWritesWhatChanged(data) {
            const doc = make(data.kind)
            const tags = systemTags()
            verify(archiveTest.execSql("INSERT INTO documents_tags (tag_id, document_id) VALUES (" + tags[0] + ", "
                                       + doc.id + ")"))
            const view = openLoaded(urlOf(data.kind), doc).view
            if (data.tags)
                child(view, "tagsManager").addTag({ id: tags[1], name: "chosen" })
            if (data.notes)
                child(view, "notesEditor").updateNotes("seen twice")
            archiveTest.startLog()
            const save = child(view, "saveButton")
            press(save)
            verify(!view.modifiedDocument, "the changes are stored")
            verify(!save.enabled)
            verify(!child(view, "saveFailedDialog").visible)
            verify(!archiveTest.logged("UNIQUE"), "saving again keeps the one preview row")
            // A system tag replaces the document's other one.
            compare(tagIds(doc), data.tags ? [tags[1]] : [tags[0]])
            compare(reloaded(doc).notes, data.notes ? "seen twice" : "")
            compare(archiveTest.rows("SELECT document_id FROM documents_previews WHERE document_id = " + doc.id).length, 1)
        }

        // The reader's question offers no Save, so that the typed notes are not dropped by a save that
        // stores nothing.
        function test_readerIsNotOfferedASaveThatStoresNothing_data() {
            return both([{ tag: "" }])
        }

        function test_readerIsNotOfferedASaveThatStoresNothing(data) {
            const doc = make(data.kind)
            const tags = systemTags()
            verify(archiveTest.logInOperator(4) > 0)
            const review = openLoaded(urlOf(data.kind), doc)
            const view = review.view
            child(view, "tagsManager").addTag({ id: tags[1], name: "chosen" })
            verify(view.modifiedDocument)
            verify(!child(view, "saveButton").enabled)
            press(child(view, "closeButton"))
            const dialog = child(view, "unsavedChangesDialog")
            settle(() => dialog.visible)
            const save = dialogButton(dialog, "saveButton")
            verify(!save || !save.visible, "no Save for a reader")
            verify(dialogButton(dialog, "discardButton").visible)
            verify(dialogButton(dialog, "cancelButton").visible)
            press(dialogButton(dialog, "discardButton"))
            compare(review.host.closed, 1)
            compare(tagIds(doc), [], "the stored tags are unchanged")
        }

        function test_aSaveThatStoresNothingSaysWhy_data() {
            return both([{ tag: "not stored", orphan: true, log: "orphan documents cannot be saved",
                           text: "The document is not stored in the archive: it cannot be saved." },
                         { tag: "refused by the archive", orphan: false, log: "was not saved",
                           text: "The document could not be saved. The changes are kept." }])
        }

        function test_aSaveThatStoresNothingSaysWhy(data) {
            const doc = make(data.kind)
            const id = doc.id
            const view = openLoaded(urlOf(data.kind), doc).view
            child(view, "notesEditor").updateNotes("kept")
            if (data.orphan)
                doc.id = -1
            else
                verify(archiveTest.failNextCommit())
            archiveTest.startLog()
            press(child(view, "saveButton"))
            verify(archiveTest.logged(data.log), data.log)
            const error = child(view, "saveFailedDialog")
            settle(() => error.visible)
            compare(error.text, data.text)
            verify(view.modified_notes, "nothing was stored: the change stays")
            verify(child(view, "saveButton").enabled)
            error.close()
            doc.id = id
            compare(reloaded(doc).notes, "")
        }

        function test_unreadableDocumentSaysSoAndCloses_data() {
            return both([{ tag: "" }])
        }

        function test_unreadableDocumentSaysSoAndCloses(data) {
            const doc = make(data.kind)
            verify(carotidFixture.overwrite(archiveTest.dataFileOf(doc), "not a document"))
            const study = archiveTest.loadStudy(doc.study.id)
            const broken = study.documents.find(d => d.id === doc.id)
            verify(!broken.load(broken.id))
            verify(!broken.hasValidData())
            const review = openReview(urlOf(data.kind), broken)
            const dialog = child(review.view, "invalidDataDialog")
            settle(() => dialog.visible)
            compare(dialog.title, "Invalid Data")
            press(dialogButton(dialog, "okButton"))
            compare(review.host.closed, 1)
        }

        // ---- Exports ----

        // Through the export button and the choice popup up to the file dialog, which the test's window
        // cannot show: the test answers for it.
        function chooseExport(view, content, format) {
            press(child(view, "exportButton"))
            const popup = child(view, "exportDocPopup")
            settle(() => popup.opened && findChild(popup, "content").opacity === 1, "export popup open")
            if (content !== "") {
                const choice = findChild(popup, content)
                tryVerify(() => choice.visible && choice.width > 0)
                press(choice)
                press(findChild(popup, format))
            }
            ignoreWarning(new RegExp("has no file dialog to show"))
            press(findChild(popup, "exportArea"))
            return popup
        }

        function progressClosed(view) {
            const progress = child(view, "exportProgressDialog")
            settle(() => !progress.visible, "the progress dialog closes")
        }

        function waitForDone(view) {
            const done = child(view, "fileExportCompleted")
            tryVerify(() => done.visible, 30000, "the outcome is told")
            compare(done.title, "Done")
            return done
        }

        function test_tableExports_data() {
            return both([{ tag: "results as CSV", content: "exportResults", format: "radioCsvButton",
                           dialog: "csvDialog", title: "Export as CSV file", ending: "_results", filter: "(*.csv)" },
                         { tag: "data as CSV", content: "exportData", format: "radioCsvButton",
                           dialog: "csvDialog", title: "Export as CSV file", ending: "_data", filter: "(*.csv)" },
                         { tag: "results as TSV", content: "exportResults", format: "radioTsvButton",
                           dialog: "tsvDialog", title: "Export as TSV file", ending: "_results", filter: "(*.tsv)" },
                         { tag: "data as TSV", content: "exportData", format: "radioTsvButton",
                           dialog: "tsvDialog", title: "Export as TSV file", ending: "_data", filter: "(*.tsv)" },
                         { tag: "untouched choice", content: "", format: "",
                           dialog: "csvDialog", title: "Export as CSV file", ending: "_results", filter: "(*.csv)" }])
        }

        function test_tableExports(data) {
            const doc = make(data.kind, { patient: true })
            const view = openLoaded(urlOf(data.kind), doc).view
            const popup = chooseExport(view, data.content, data.format)
            const dialog = child(view, data.dialog)
            compare(dialog.title, data.title)
            compare(dialog.filename, doc.getIdDate() + data.ending)
            compare(dialog.nameFilters, [data.filter])
            verify(popup.opened, "the choice stays open behind the file dialog")
            const file = viewFixtures.fileUrl("export" + data.ending + data.filter.slice(2, 6))
            dialog.accepted()
            progressClosed(view)
            view.exportToFile(file)
            const done = waitForDone(view)
            compare(done.text, "Export successfully completed!")
            compare(done.icon, ovtGS.iconInformation)
            progressClosed(view)
            // The same file as the document itself writes.
            const direct = viewFixtures.fileUrl("direct" + data.ending + data.filter.slice(2, 6))
            const tsv = data.filter === "(*.tsv)"
            const isData = data.ending === "_data"
            verify(tsv ? (isData ? doc.exportDataTsv(direct) : doc.exportResultsTsv(direct))
                       : (isData ? doc.exportDataCsv(direct) : doc.exportResultsCsv(direct)))
            verify(viewFixtures.readFile(file).length > 0)
            // But for the export's own time.
            const dated = text => text.split(/\r?\n/).filter(line => !line.startsWith("Exported on")).join("\n")
            compare(dated(viewFixtures.readFile(file)), dated(viewFixtures.readFile(direct)))
            verify(popup.opened, "the choice stays open after the export")
        }

        function test_failedTableExportIsTold() {
            const view = openLoaded(imtUrl, storedImt({ patient: true })).view
            chooseExport(view, "exportResults", "radioCsvButton")
            archiveTest.startLog()
            view.exportToFile(viewFixtures.fileUrl("missing/folder/results.csv"))
            const done = waitForDone(view)
            compare(done.text, "An error occurred during export!")
            compare(done.icon, ovtGS.iconCritical)
            verify(archiveTest.logged("Error exporting to file:"))
            progressClosed(view)
        }

        function test_noFileExportsNothing() {
            const view = openLoaded(imtUrl, storedImt({ patient: true })).view
            archiveTest.startLog()
            view.exportToFile("")
            verify(archiveTest.logged("No file selected or no export function defined"))
            progressClosed(view)
            verify(!child(view, "fileExportCompleted").visible)
        }

        function test_pdfReportsEachToldOnce_data() {
            return both([{ tag: "" }])
        }

        function test_pdfReportsEachToldOnce(data) {
            const doc = make(data.kind, { patient: true })
            const view = openLoaded(urlOf(data.kind), doc).view
            chooseExport(view, "exportResults", "radioPdfButton")
            const dialog = child(view, "pdfDialog")
            compare(dialog.title, "Export as PDF file")
            compare(dialog.filename, doc.getIdDate())
            compare(dialog.nameFilters, ["(*.pdf)"])
            const done = child(view, "fileExportCompleted")
            let told = 0
            done.aboutToShow.connect(() => ++told)
            for (let i = 1; i <= 2; ++i) {
                const file = viewFixtures.fileUrl("report" + i + ".pdf")
                dialog.exportPdf(file)
                tryVerify(() => told === i, 60000, "report " + i + " told")
                compare(done.text, "Export successfully completed!")
                verify(viewFixtures.readFile(file).startsWith("%PDF"))
                done.close()
                settle(() => !done.visible)
            }
            wait(200)
            compare(told, 2, "each report told once")
            progressClosed(view)
        }

        // The report starts once the progress dialog shows: printing holds the window.
        function test_pdfThatCannotStartFails() {
            const view = openLoaded(plaqueUrl, storedPlaque({ patient: true })).view
            archiveTest.startLog()
            child(view, "pdfDialog").exportPdf("http://example.invalid/report.pdf")
            const progress = child(view, "exportProgressDialog")
            verify(progress.visible)
            const done = child(view, "fileExportCompleted")
            verify(!done.visible, "not before the progress dialog is open")
            tryVerify(() => done.visible, 5000, "told once the progress dialog is open")
            compare(done.text, "An error occurred during export!")
            verify(archiveTest.logged("Error exporting to PDF:"))
            progressClosed(view)
        }
    }
}
