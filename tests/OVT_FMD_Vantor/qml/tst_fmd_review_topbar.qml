import QtQuick
import QtTest
import OVTTest 1.0
import "../../OVT_Carotid_Vantor/qml" as Carotid

// The FMD review's top bar, saving, closing, the preview and the exports, in a stand-in review over a
// stored document of a temporary archive, hosted as the review popup hosts it; operators with and
// without the rights logged in through the login service.
TestMainWindow {
    id: window

    function showDashboardScreen() {
    }

    function showArchiveScreenAndOpenStudy(studyId) {
    }

    Component {
        id: hostComponent
        Carotid.StandInReviewHost {}
    }

    OVTTestCase {
        id: topBarCase
        name: "FMD_Review_TopBar"

        readonly property url reviewUrl: Qt.resolvedUrl("StandInFmdReview.qml")
        property var study: null

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
        }

        function cleanup() {
            if (testClock.taken)
                testClock.release()
        }

        // A stored document of the mode's type in a study of a patient (the exports need one).
        function storedDocument(mode, creation) {
            const patient = archiveTest.addPatient("Ada", "Vance", "", "1960-05-01", "F")
            verify(patient > 0, "the patient is stored")
            study = archiveTest.addStudy(FMD.getPluginUUID().toString(), "FMD_Vantor", patient, [])
            verify(study, "the study is stored")
            const doc = archiveTest.addDocument(study, mode === "GTN" ? "Vasodilation" : "FMD", -1,
                                                creation || new Date())
            verify(doc, "the document is made")
            return doc
        }

        // The document as the archive holds it now.
        function reloaded(doc) {
            const loaded = archiveTest.loadStudy(study.id)
            verify(loaded)
            const stored = loaded.documents[0]
            verify(stored.load(stored.id))
            return stored
        }

        function openReview(doc, properties, hostProperties) {
            const host = createTemporaryObject(hostComponent, window,
                                               Object.assign({ width: window.width, height: window.height },
                                                             hostProperties || {}))
            verify(host, hostComponent.errorString())
            host.reviewLoader.setSource(reviewUrl, Object.assign({ currentDocument: doc, currentStudy: study,
                                                                   width: window.width, height: 600 },
                                                                 properties || {}))
            const view = host.reviewLoader.item
            verify(view, "the review is made: " + host.reviewLoader.status)
            waitForRendering(view)
            return { host: host, view: view }
        }

        function child(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }

        function press(item) {
            mouseMove(item, item.width / 2, item.height / 2)
            mouseClick(item, item.width / 2, item.height / 2)
        }

        function dialogButton(dialog, name) {
            tryCompare(dialog, "opened", true)
            const button = findChild(dialog.contentItem, name)
            tryVerify(() => button && button.visible, 5000, name)
            return button
        }

        // ---- The bar ----

        function test_navigationAndCounter_data() {
            return [
                { tag: "first of three", index: 0, total: 3, previous: false, next: true, text: "1 / 3" },
                { tag: "middle", index: 1, total: 3, previous: true, next: true, text: "2 / 3" },
                { tag: "last", index: 2, total: 3, previous: true, next: false, text: "3 / 3" },
                { tag: "alone", index: 0, total: 1, previous: false, next: false, text: "1 / 1" },
            ]
        }

        function test_navigationAndCounter(data) {
            const review = openReview(storedDocument(), {},
                                      { currentDocumentIdx: data.index, totalDocuments: data.total })
            compare(child(review.view, "previousButton").enabled, data.previous)
            compare(child(review.view, "nextButton").enabled, data.next)
            compare(child(review.view, "positionLabel").text, data.text)
            if (data.next) {
                press(child(review.view, "nextButton"))
                compare(review.host.next, 1)
            }
            if (data.previous) {
                press(child(review.view, "previousButton"))
                compare(review.host.previous, 1)
            }
        }

        function test_titleAndTooltips() {
            const view = openReview(storedDocument("GTN"), { analysisMode: "GTN" }).view
            compare(child(view, "title").text, "Vasodilation - Review")
            const tips = { previousButton: "Previous document", nextButton: "Next document",
                           tagButton: "Tags management", notesButton: "Notes", exportButton: "Export ..",
                           deleteButton: "Delete the document", saveButton: "Save the document",
                           reAnalyzeButton: "Re-analyze the document", closeButton: "Close" }
            for (const name in tips)
                compare(child(view, name).tooltipText, tips[name], name)
            compare(view.topBar.focusGroups.map(item => item.objectName),
                    ["previousButton", "nextButton", "tagButton", "notesButton", "appIcon", "infoButton",
                     "exportButton", "deleteButton", "saveButton", "reAnalyzeButton", "closeButton"])
        }

        function test_helpTextFollowsTheMode_data() {
            return [
                { tag: "FMD", mode: "FMD", recovery: true },
                { tag: "GTN", mode: "GTN", recovery: false },
            ]
        }

        function test_helpTextFollowsTheMode(data) {
            const view = openReview(storedDocument(data.mode), { analysisMode: data.mode }).view
            const help = child(view, "infoPanelReview")
            compare(help.infoModel.map(section => section.section), ["CHARTS", "DATA PANEL"])
            const panel = help.infoModel[1].content
            compare(panel.indexOf("Recovery Diameter [mm]") >= 0, data.recovery)
            compare(panel.indexOf("FMDr [%]") >= 0, data.recovery)
            compare(panel.indexOf("Vasodilation [%]: percent value of Vasodilation") >= 0, !data.recovery)
        }

        function test_rightsOfTheOperator_data() {
            return [
                { tag: "reads and writes", rights: 4 | 8, write: true },
                { tag: "reads only", rights: 4, write: false },
                { tag: "writes without reading", rights: 8, write: true },
            ]
        }

        function test_rightsOfTheOperator(data) {
            const doc = storedDocument()
            archiveTest.logOut()
            verify(archiveTest.logInOperator(data.rights) > 0)
            const view = openReview(doc).view
            view.modified_meanDiameterGraph = true
            verify(child(view, "exportButton").visible, "shown to every operator")
            verify(!child(view, "exportButton").disarmed)
            compare(child(view, "deleteButton").enabled, data.write)
            compare(child(view, "saveButton").enabled, data.write)
            compare(child(view, "reAnalyzeButton").enabled, data.write)
            verify(child(view, "saveButton").viewBadge, "the badge tells of the change all the same")
        }

        function test_reAnalysisOnlyFromTheArchive() {
            const doc = storedDocument()
            const fromArchive = openReview(doc)
            press(child(fromArchive.view, "reAnalyzeButton"))
            const dialog = fromArchive.host.reAnalysisDialog
            compare(dialog.opened, 1)
            compare(dialog.plugin, FMD)
            compare(dialog.document, doc)
            compare(dialog.study, study)
            compare(dialog.videoFile, true)
            compare(dialog.time, 12.5, "the player's position")
            const fromList = openReview(doc, {}, { bFromArchive: false })
            verify(!child(fromList.view, "reAnalyzeButton").enabled)
        }

        function test_deletionAsksTheHost() {
            const doc = storedDocument()
            const review = openReview(doc)
            press(child(review.view, "deleteButton"))
            const dialog = review.host.deletionDialog
            compare(dialog.opened, 1)
            compare(dialog.document, doc)
            compare(dialog.study, study)
        }

        // ---- Saving ----

        function test_saveWritesTheViewValues() {
            const doc = storedDocument()
            const view = openReview(doc).view
            const save = child(view, "saveButton")
            verify(!save.enabled, "nothing to save")
            verify(!save.viewBadge)
            view.chart.applied = [[20, 24]]
            view.modified_meanDiameterGraph = true
            verify(save.enabled, "a cut is a change")
            verify(save.viewBadge)
            compare(save.badgeValue, "*")
            view.baselineDiameter = 3.9
            view.intervalHolder.values = [55, 240, 200]
            press(save)
            verify(!save.enabled)
            verify(!save.viewBadge)
            compare(view.chart.flashes, 1, "the chart shows SAVED")
            const stored = reloaded(doc)
            compare(stored.baselineDiameter, 3.9)
            compare(stored.maximumDiameter, 4.5)
            compare(stored.recoveryDiameter, 4.2)
            compare(stored.baselineDuration, 55)
            compare(stored.ischemiaDuration, 240)
            compare(stored.vasodilationDuration, 200)
            compare(stored.fmd, 0.0976)
            compare(stored.fmdr, 0.0714)
            compare(stored.areaVasodilationToMaxVelocity, 25)
            compare(stored.minMeanDiameterChartValue, 3.5)
            compare(stored.maxMeanDiameterChartValue, 5.25)
            compare(stored.meanDiameterEditing, [[20, 24]])
        }

        function test_gtnSaveWritesNoIschemiaOrRecovery() {
            const doc = storedDocument("GTN")
            const view = openReview(doc, { analysisMode: "GTN" }).view
            view.intervalHolder.values = [50, 0, 210]
            view.modified_shearRateGraph = true
            press(child(view, "saveButton"))
            verify(!view.modifiedDocument)
            const stored = reloaded(doc)
            compare(stored.baselineDuration, 50)
            compare(stored.vasodilationDuration, 210)
            compare(stored.fmd, 0.0976)
            compare(stored.ischemiaDuration, undefined, "the vasodilation document has none")
            compare(stored.fmdr, undefined)
        }

        function tagIds(doc) {
            return archiveTest.rows("SELECT tag_id FROM documents_tags WHERE document_id = " + doc.id
                                    + " ORDER BY tag_id").map(row => Number(row.tag_id))
        }

        function test_aTagChangeAloneIsSavedWithTheAssociations() {
            const doc = storedDocument()
            const view = openReview(doc).view
            const tags = child(view, "tagsManager")
            const before = tagIds(doc)
            const tag = archiveTest.rows("SELECT id, name FROM tags ORDER BY id")[0]
            let shown = null
            view.topBar.tagsModelUpdated.connect(model => shown = model)
            tags.addTag({ id: Number(tag.id), name: tag.name })
            verify(view.modified_tags)
            compare(view.nTagSaved, 1, "the review's count")
            verify(child(view, "tagButton").viewBadge)
            compare(child(view, "tagButton").badgeValue, "1")
            compare(shown.map(chosen => chosen.name), [tag.name], "for the tags row under the video")
            verify(child(view, "saveButton").enabled)
            press(child(view, "saveButton"))
            verify(!view.modified_tags)
            compare(tagIds(doc), before.concat([Number(tag.id)]))
        }

        // An orphan is not stored: the failure is shown and the changes stay marked.
        function test_anOrphanSaveIsShown() {
            const doc = storedDocument()
            const view = openReview(doc).view
            view.modified_meanDiameterGraph = true
            doc.id = -1
            archiveTest.startLog()
            press(child(view, "saveButton"))
            verify(archiveTest.logged("orphan documents cannot be saved"))
            tryCompare(child(view, "saveFailedDialog"), "opened", true)
            verify(child(view, "saveButton").viewBadge, "still unsaved")
            compare(view.chart.flashes, 0, "no SAVED")
        }

        function test_aFailedStoreIsShown() {
            const doc = storedDocument()
            const view = openReview(doc).view
            view.modified_pressure = true
            verify(archiveTest.failNextCommit())
            press(child(view, "saveButton"))
            tryCompare(child(view, "saveFailedDialog"), "opened", true)
            verify(view.modifiedDocument)
            compare(view.chart.flashes, 0)
        }

        // ---- Closing ----

        function test_closeWithoutChangesClosesAtOnce() {
            const review = openReview(storedDocument())
            press(child(review.view, "closeButton"))
            compare(review.host.closed, 1)
            verify(!child(review.view, "unsavedChangesDialog").visible)
        }

        function test_closeAfterAChange_NoThenDiscard() {
            const doc = storedDocument()
            const storedBaseline = reloaded(doc).baselineDiameter
            const review = openReview(doc)
            const view = review.view
            view.baselineDiameter = 3.3
            view.modified_meanDiameterGraph = true
            press(child(view, "closeButton"))
            const dialog = child(view, "unsavedChangesDialog")
            compare(dialog.title, "Attention")
            compare(dialog.text, "Do you want to save the changes made to the document?")
            const no = dialogButton(dialog, "cancelButton")
            compare(no.tooltipText, "Cancel")
            press(no)
            tryCompare(dialog, "visible", false)
            compare(review.host.closed, 0, "the review stays")
            verify(child(view, "saveButton").viewBadge, "with its badge")
            press(child(view, "closeButton"))
            archiveTest.startLog()
            press(dialogButton(dialog, "discardButton"))
            tryCompare(dialog, "visible", false)
            verify(archiveTest.logged("unsavedChangesDialog >>> exit DISCARD changes"))
            compare(review.host.closed, 1)
            verify(!view.modifiedDocument)
            compare(reloaded(doc).baselineDiameter, storedBaseline, "the archive keeps the old values")
        }

        function test_closeAfterAChange_Save() {
            const doc = storedDocument()
            const review = openReview(doc)
            review.view.baselineDiameter = 3.3
            review.view.modified_pressure = true
            press(child(review.view, "closeButton"))
            archiveTest.startLog()
            press(dialogButton(child(review.view, "unsavedChangesDialog"), "saveButton"))
            verify(archiveTest.logged("unsavedChangesDialog >>> exit SAVE changes"))
            compare(review.host.closed, 1)
            compare(reloaded(doc).baselineDiameter, 3.3)
        }

        function test_theQuestionOffersSaveOnlyToAWriter() {
            const doc = storedDocument()
            archiveTest.logOut()
            verify(archiveTest.logInOperator(4) > 0)
            const review = openReview(doc)
            review.view.modified_notes = true
            press(child(review.view, "closeButton"))
            const dialog = child(review.view, "unsavedChangesDialog")
            verify(dialogButton(dialog, "discardButton").visible)
            verify(dialogButton(dialog, "cancelButton").visible)
            verify(!findChild(dialog.contentItem, "saveButton").visible)
            press(dialogButton(dialog, "cancelButton"))
            tryCompare(dialog, "visible", false)
        }

        // ---- Preview ----

        // The picture alone is stored: neither what the view changed in the document object nor its own
        // values are.
        function test_previewStoresThePictureAlone() {
            const doc = storedDocument()
            const before = reloaded(doc)
            const view = openReview(doc).view
            view.baselineDiameter = 3.3
            view.modified_meanDiameterGraph = true
            doc.baselineDuration = 77
            view.topBar.openPreviewMenu()
            const menu = child(view, "previewMenu")
            tryVerify(() => menu.opened)
            compare(menu.itemAt(0).text, "Set this image as preview")
            mouseClick(menu.itemAt(0))
            tryVerify(() => !menu.visible)
            const stored = reloaded(doc)
            compare(fmdTest.imageSize(stored.picture), Qt.size(64, 48), "the picture is stored")
            compare(fmdTest.imageSize(doc.picture), Qt.size(64, 48), "and shown by the document")
            compare(stored.baselineDuration, before.baselineDuration, "the document object's edit is not")
            compare(stored.baselineDiameter, before.baselineDiameter, "nor the view's own values")
            compare(doc.baselineDuration, 77, "the edit stays in the review")
            verify(view.modifiedDocument, "the flags stay")
            verify(!child(view, "saveFailedDialog").visible)
        }

        function test_previewOfAnOrphanInsertsNothing() {
            const doc = storedDocument()
            const view = openReview(doc).view
            const before = archiveTest.rows("SELECT id FROM documents").length
            doc.id = -1
            archiveTest.startLog()
            verify(!view.topBar.setPreviewPicture())
            verify(archiveTest.logged("orphan documents cannot be saved"))
            compare(archiveTest.rows("SELECT id FROM documents").length, before)
            tryCompare(child(view, "saveFailedDialog"), "opened", true)
        }

        // ---- Exports ----

        // Through the export button and the choice popup up to the file dialog, which the test's window
        // cannot show: the test answers for it.
        function chooseExport(view, content, format) {
            testClock.take()
            press(child(view, "exportButton"))
            const popup = child(view, "exportDocPopup")
            tryVerify(() => {
                testClock.advance(50)
                return popup.opened && findChild(popup, "content").opacity === 1
            }, 10000, "export popup open")
            testClock.release()
            const choice = findChild(popup, content)
            tryVerify(() => choice.visible && choice.width > 0)
            press(choice)
            press(findChild(popup, format))
            ignoreWarning(new RegExp("has no file dialog to show"))
            press(findChild(popup, "exportArea"))
            return popup
        }

        function waitForDone(view) {
            const done = child(view, "fileExportCompleted")
            tryVerify(() => done.opened, 60000, "the outcome is told")
            compare(done.title, "Done")
            return done
        }

        function progressClosed(view) {
            tryVerify(() => !child(view, "exportProgressDialog").visible, 10000, "the progress dialog closes")
        }

        function test_exportNames_data() {
            return [
                { tag: "results as CSV", content: "exportResults", format: "radioCsvButton", dialog: "csvDialog",
                  title: "Select CSV file", name: "D240131120000123_results", filter: "(*.csv)" },
                { tag: "data as CSV", content: "exportData", format: "radioCsvButton", dialog: "csvDialog",
                  title: "Select CSV file", name: "D240131120000123_data", filter: "(*.csv)" },
                { tag: "results as TSV", content: "exportResults", format: "radioTsvButton", dialog: "tsvDialog",
                  title: "Select TSV file", name: "D240131120000123_results", filter: "(*.tsv)" },
                { tag: "data as TSV", content: "exportData", format: "radioTsvButton", dialog: "tsvDialog",
                  title: "Select TSV file", name: "D240131120000123_data", filter: "(*.tsv)" },
                { tag: "PDF", content: "exportResults", format: "radioPdfButton", dialog: "pdfDialog",
                  title: "Select PDF file", name: "D240131120000123", filter: "(*.pdf)" },
            ]
        }

        function test_exportNames(data) {
            const doc = storedDocument("FMD", new Date(Date.UTC(2024, 0, 31, 12, 0, 0, 123)))
            const view = openReview(doc).view
            const popup = chooseExport(view, data.content, data.format)
            const dialog = child(view, data.dialog)
            compare(dialog.title, data.title)
            compare(dialog.filename, data.name)
            compare(dialog.nameFilters, [data.filter])
            verify(popup.opened, "the choice stays open behind the file dialog")
        }

        // The exports' popups belong to the top bar but are drawn whole inside the window.
        function test_exportPopupsLieInTheWindow() {
            const doc = storedDocument()
            const view = openReview(doc).view
            const inWindow = item => {
                const corner = item.mapToItem(null, 0, 0)
                return item.width > 0 && corner.x >= 0 && corner.y >= 0 && corner.x + item.width <= window.width
                       && corner.y + item.height <= window.height
            }
            const popup = chooseExport(view, "exportResults", "radioCsvButton")
            verify(inWindow(popup.contentItem), "the choice lies in the window")
            view.exportToFile(viewFixtures.fileUrl("results.csv"))
            const done = waitForDone(view)
            tryVerify(() => inWindow(done.contentItem), 5000, "the outcome lies in the window")
            progressClosed(view)
        }

        function test_tableExportCarriesTheUnsavedValues() {
            const doc = storedDocument()
            const view = openReview(doc).view
            chooseExport(view, "exportResults", "radioCsvButton")
            view.baselineDiameter = 3.71
            view.modified_meanDiameterGraph = true
            const file = viewFixtures.fileUrl("results.csv")
            view.exportToFile(file)
            const done = waitForDone(view)
            compare(done.text, "Export successfully completed!")
            compare(done.icon, ovtGS.iconInformation)
            progressClosed(view)
            const exported = viewFixtures.readFile(file)
            verify(exported.indexOf("3.71") >= 0 || exported.indexOf("3,71") >= 0, exported)
            verify(child(view, "saveButton").viewBadge, "still unsaved")
            verify(reloaded(doc).baselineDiameter !== 3.71, "the archive keeps the stored value")
        }

        function test_failedTableExportIsTold() {
            const view = openReview(storedDocument()).view
            chooseExport(view, "exportData", "radioTsvButton")
            archiveTest.startLog()
            view.exportToFile(viewFixtures.fileUrl("missing/folder/data.tsv"))
            const done = waitForDone(view)
            compare(done.text, "An error occurred during export!")
            compare(done.icon, ovtGS.iconCritical)
            verify(archiveTest.logged("Error exporting to file:"))
            progressClosed(view)
        }

        function test_noFileLeavesNoProgress() {
            const view = openReview(storedDocument()).view
            chooseExport(view, "exportResults", "radioCsvButton")
            archiveTest.startLog()
            view.exportToFile("")
            verify(archiveTest.logged("No file selected or no export function defined"))
            progressClosed(view)
            verify(!child(view, "fileExportCompleted").visible)
        }

        function test_pdfReport_data() {
            return [
                { tag: "written", file: "report.pdf", ok: true },
                { tag: "not a local file", url: "http://example.invalid/report.pdf", ok: false },
            ]
        }

        function test_pdfReport(data) {
            const doc = storedDocument()
            // A document whose series are in memory, as in a review (an empty one is read anew).
            doc.meanDiameter.fps = 25
            for (let i = 0; i < 50; ++i)
                doc.meanDiameter.append(4)
            const view = openReview(doc).view
            view.baselineDiameter = 3.72
            const url = data.url || viewFixtures.fileUrl(data.file)
            archiveTest.startLog()
            view.topBar.exports.exportPdf(url)
            const done = waitForDone(view)
            compare(done.text, data.ok ? "Export successfully completed!" : "An error occurred during export!")
            compare(done.icon, data.ok ? ovtGS.iconInformation : ovtGS.iconCritical)
            progressClosed(view)
            verify(archiveTest.logged(data.ok ? "Document exported to PDF:" : "Error exporting to PDF:"))
            if (data.ok)
                verify(viewFixtures.readFile(url).startsWith("%PDF"))
            compare(doc.baselineDiameter, 3.72, "the view's values went into the document")
            verify(view.topBar.exports.reportDocument === null, "the handler let go")
        }
    }
}
