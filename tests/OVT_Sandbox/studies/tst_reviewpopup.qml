import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The review popup from the program's resources, opened by the document actions on a row of the
// documents table, over real documents of both plug-ins and a stand-in review view: its size, the
// walk through the table's rows, the closing, the deletion and the re-analysis.
StudyViewsWindow {
    id: window

    Component {
        id: spyComponent
        SignalSpy {}
    }

    DocumentViewsCase {
        name: "ReviewPopup"

        function init() {
            window.resetViews()
            video = ""
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            testClock.take()
        }

        // Five carotid documents, one a day (newest first in the table), and an FMD one when asked.
        function fiveDocuments(withFmd) {
            const study = carotidStudy([{ type: "IMT", day: 1 }, { type: "Plaque", day: 2 }, { type: "IMT", day: 3 },
                                        { type: "StiffnessAndIMT", day: 4 }, { type: "IMT", day: 5 }])
            if (withFmd)
                fmdStudy([{ type: "FMD", day: 6 }])
            openViews()
            return study
        }

        // The position the review view shows now (a step loads a new view).
        function position() {
            const shown = actions.reviewPopup ? findChild(actions.reviewPopup, "position") : null
            return shown ? shown.text : ""
        }

        function waitForPosition(text) {
            tryVerify(() => position() === text, 20000, "position " + text)
        }

        function test_theSizeOnTheWindow() {
            fiveDocuments(false)
            const review = openReview(1)
            compare([window.width, window.height], [1366, 768])
            compare([review.width, review.height], [1126, 708])
            compare([review.x, review.y], [120, 30])
            verify(review.modal)
            compare(review.currentPlugin.currentReviewDocId, documentFilter.get(1).document_id)
            verify(review.bFromArchive)
            compare(review.singleStudy, null)
        }

        // The review of the third of five rows stands at 3 of 5; next twice reaches 5 of 5, where next
        // is no more; each step selects its row in the table.
        function test_previousAndNextWalkTheRows() {
            fiveDocuments(false)
            const review = openReview(2)
            compare(review.currentDocumentIdx, 2)
            compare(position(), "3 / 5")
            pressButton(reviewPart("nextButton"))
            tryCompare(review, "currentDocumentIdx", 3, 20000)
            waitForPosition("4 / 5")
            compare(selectedRows(documentsTable), [3])
            compare(review.currentDocument.id, documentFilter.get(3).document_id)
            compare(review.currentPlugin.currentReviewDocId, documentFilter.get(3).document_id)
            pressButton(reviewPart("nextButton"))
            waitForPosition("5 / 5")
            verify(!reviewPart("nextButton").enabled)
            compare(selectedRows(documentsTable), [4])
            compare(documentsTable.currentDocumentID, documentFilter.get(4).document_id)
            for (let i = 0; i < 4; ++i) {
                pressButton(reviewPart("previousButton"))
                waitForPosition((4 - i) + " / 5")
            }
            verify(!reviewPart("previousButton").enabled)
            compare(selectedRows(documentsTable), [0])
        }

        // The list loads 512 rows at a time, and the table has two pages of 1,025 documents loaded: next
        // steps on past them, the page it needs fetched, up to the last row, where next is no more. The
        // table is out of sight, so that no view fetches rows for the walk.
        function test_nextPastTheLoadedRows() {
            const stored = []
            for (let day = 25; day >= 1; --day)
                stored.push({ type: day % 5 === 0 ? "Plaque" : "IMT", day: day })
            const study = carotidStudy(stored)
            // 1,000 newer documents of the study, as rows of the archive: the stored ones stand at rows
            // 1,000 to 1,024, across the end of the second page, far enough from it for the table to have
            // fetched no more when the review opens.
            sql("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 1000) "
                + "INSERT INTO documents (id_ovt, study_id, document_type, creation_date, modification_date) "
                + "SELECT printf('D%05d', k), " + study.id + ", 'IMT', datetime('2025-01-01', '+' || k || ' hours'), "
                + "datetime('2025-01-01', '+' || k || ' hours') FROM n")
            openViews()
            documentsTable.table.positionViewAtRow(1000, TableView.Contain)
            const review = openReview(1000)
            compare(position(), "1001 / 1025")
            documentsTable.visible = false
            compare([documentFilter.count, documentFilter.rowCount()], [1025, 1024])
            for (let row = 1001; row < 1025; ++row) {
                pressButton(reviewPart("nextButton"))
                // Off the button, which the next view replaces under the pointer.
                mouseMove(window, 5, window.height - 5)
                waitForPosition((row + 1) + " / 1025")
            }
            compare(review.currentDocument.id, documentFilter.get(1024).document_id)
            compare(review.currentDocument.getDocumentType(), "IMT")
            compare(selectedRows(documentsTable), [1024])
            verify(!reviewPart("nextButton").enabled)
        }

        // The review view's focus groups while the review shows, the step's view's after a step, the
        // table's again after it closed.
        function test_theViewsFocusGroups() {
            fiveDocuments(false)
            focusManager.groups = [documentsTable.table]
            const review = openReview(1)
            compare(focusManager.groups, findChild(review, "standInReview").focusGroups)
            pressButton(reviewPart("nextButton"))
            waitForPosition("3 / 5")
            compare(focusManager.groups, findChild(review, "standInReview").focusGroups)
            pressButton(reviewPart("closeButton"))
            tryVerify(() => actions.reviewPopup === null, 5000)
            compare(focusManager.groups, [documentsTable.table])
        }

        // Closing refreshes the archive's list, hands the plug-in back, and selects the document again.
        function test_closing() {
            fiveDocuments(false)
            const review = openReview(1)
            const plugin = review.currentPlugin
            const docId = documentFilter.get(1).document_id
            const refreshes = createTemporaryObject(spyComponent, window, { target: documentFilter, signalName: "updated" })
            window.enableClose = false
            pressButton(reviewPart("closeButton"))
            tryVerify(() => actions.reviewPopup === null, 5000)
            compare(plugin.currentReviewDocId, -1)
            verify(refreshes.count >= 1)
            verify(window.enableClose)
            compare(selectedRows(documentsTable), [1])
            compare(documentsTable.currentDocumentID, docId)
        }

        // The program's quit takes the action bar down before the review it opened closes.
        function test_closingOnceTheActionsAreGone() {
            fiveDocuments(false)
            const review = openReview(1)
            const gone = actions
            actions = null
            gone.destroy()
            tryVerify(() => findChild(window, "documentsTableButtons") === null, 5000, "action bar gone")
            const closed = createTemporaryObject(spyComponent, window, { target: review, signalName: "closed" })
            review.close()
            closed.wait(5000)
        }

        function test_reAnalysis_data() {
            return [
                { tag: "IMT", row: 3, analysis: "qrc:/studiestest/CarotidAnalysis.qml", origin: "IMAGEFILE", time: -1 },
                { tag: "stiffness and IMT", row: 2, analysis: "qrc:/studiestest/CarotidAnalysis.qml", origin: "VIDEOFILE",
                  time: "endTime" },
                { tag: "FMD", row: 0, analysis: "qrc:/studiestest/FmdAnalysis.qml", origin: "VIDEOFILE", time: 2.5 }
            ]
        }

        // Yes hands the document back to the plug-in's analysis view with the re-analysis properties.
        function test_reAnalysis(data) {
            fiveDocuments(true)
            const review = openReview(data.row)
            const document = review.currentDocument
            const study = review.currentStudy
            const plugin = review.currentPlugin
            verify(reviewPart("reAnalyseButton").enabled)
            pressButton(reviewPart("reAnalyseButton"))
            const dialog = findChild(review, "confirmDocumentReAnalize")
            waitForOpened(dialog)
            compare(dialog.title, "Re-analize confirmation")
            compare(dialog.text, "Are you sure you want to re-analyze the document? Current results will be overwritten.")
            pressButton(findChild(dialog, "okButton"))
            tryVerify(() => actions.reviewPopup === null, 5000)
            compare(window.mainLoader.loads, 1)
            compare(window.mainLoader.source, data.analysis)
            const props = window.mainLoader.properties
            compare(props.reAnalizeMode, true)
            compare(props.docToReAnalize, document)
            compare(props.docToReAnalizeID, document.id)
            compare(props.reAnalizeTime, data.time === "endTime" ? document.endTime : data.time)
            compare(props.sourceOrigin, data.origin)
            compare(props.processingMode, "ANALYSIS_MODE")
            compare(plugin.currentStudy, study)
            compare(plugin.currentStudyFile, document.getFile())
            compare(plugin.currentReviewDocId, -1)
        }

        function test_noReAnalysisOutsideTheArchive() {
            const study = carotidStudy([{ type: "IMT", day: 1 }])
            const plugin = pluginManager.getPlugin(carotid)
            const loaded = archiveTest.loadStudy(study.id)
            const document = loaded.documents[0]
            verify(document.load(document.id))
            const review = window.reviewComponent.createObject(window, {
                currentFile: plugin.getPluginReviewQMLFile("IMT"), currentStudy: loaded, currentPlugin: plugin,
                currentDocument: document, idx: 0, totalDocuments: 1 })
            verify(review)
            review.open()
            waitForOpened(review)
            verify(!findChild(review, "reAnalyseButton").enabled)
            compare(findChild(review, "position").text, "1 / 1")
            review.close()
        }

        // A deletion goes through: the document goes, docDeleted comes, the review closes.
        function test_aDeletionFromTheReview() {
            fiveDocuments(false)
            const review = openReview(1)
            const docId = review.currentDocument.id
            const deleted = createTemporaryObject(spyComponent, window, { target: review, signalName: "docDeleted" })
            pressButton(reviewPart("deleteButton"))
            const dialog = findChild(review, "confirmDocumentDeletionFromReview")
            waitForOpened(dialog)
            compare(dialog.title, "Document deletion confirmation")
            compare(dialog.text, "Are you sure you want to delete the document?")
            pressButton(findChild(dialog, "okButton"))
            tryVerify(() => actions.reviewPopup === null, 5000)
            compare(deleted.count, 1)
            compare(deleted.signalArguments[0][0], docId)
            compare(archiveTest.rows("SELECT id FROM documents WHERE id = " + docId).length, 0)
            compare(documentFilter.rowCount(), 4)
        }

        // A deletion the archive refuses leaves the review open on the document, which is still there,
        // with the error told; no docDeleted.
        function test_aRefusedDeletionKeepsTheReviewOpen() {
            fiveDocuments(false)
            const review = openReview(1)
            const docId = review.currentDocument.id
            const deleted = createTemporaryObject(spyComponent, window, { target: review, signalName: "docDeleted" })
            archiveTest.logOut()
            verify(archiveTest.logInOperator(4) > 0)
            pressButton(reviewPart("deleteButton"))
            const dialog = findChild(review, "confirmDocumentDeletionFromReview")
            waitForOpened(dialog)
            pressButton(findChild(dialog, "okButton"))
            const error = findChild(findChild(review, "docUtils2"), "errorGeneric")
            waitForOpened(error)
            testClock.advance(500)
            verify(review.opened)
            compare(actions.reviewPopup, review)
            compare(deleted.count, 0)
            compare(archiveTest.rows("SELECT id FROM documents WHERE id = " + docId).length, 1)
            compare(review.currentPlugin.currentReviewDocId, docId)
            pressButton(findChild(error, "okButton"))
            waitForClosed(error)
        }

        // An FMD document shows "Loading document..." until it is loaded.
        function test_anFmdReviewWaitsForTheDocument() {
            fiveDocuments(true)
            doubleClickCell(documentsTable, 0, 3)
            const loading = findChild(actions, "loadingPopup")
            compare(loading.displayedText, "Loading document...")
            testClock.advance(110)
            verify(loading.visible)
            tryVerify(() => actions.reviewPopup !== null, 20000)
            waitForClosed(loading)
            waitForOpened(actions.reviewPopup)
            compare(actions.reviewPopup.currentDocument.getDocumentType(), "FMD")
        }
    }
}
