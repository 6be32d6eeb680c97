import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "support"

// The study view's actions in the single study popup over real carotid studies: the report's gate (its
// questions and proposed file), a report written by the plug-in and read back, the study export with its
// log, the buttons' enabling, and the wizard of a further analysis.
StudyViewsWindow {
    id: window

    property var tableEntities_studies: null

    SingleStudyCase {
        name: "StudyViewActions"

        function init() {
            window.resetViews()
            video = ""
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            testClock.take()
        }

        // A carotid study of `total` documents, the first `tagged` of them with a system tag, for a patient
        // born or not.
        function reportStudy(tagged, total, born) {
            const patient = archiveTest.addPatient("Ada", "Lovelace", "P-1", born ? "1980-02-03" : "", "F")
            verify(patient > 0)
            const documents = []
            for (let k = 0; k < total; ++k)
                documents.push({ type: "IMT", day: k + 1 })
            const study = carotidStudy(documents, patient)
            sql("DELETE FROM documents_tags")
            const systemTag = archiveTest.rows("SELECT id FROM tags WHERE id < 0 ORDER BY id DESC")[0].id
            const ids = archiveTest.rows("SELECT id FROM documents WHERE study_id = " + study.id + " ORDER BY id")
            for (let k = 0; k < tagged; ++k)
                sql("INSERT INTO documents_tags (tag_id, document_id) VALUES (" + systemTag + ", " + ids[k].id + ")")
            studyFilter.refresh()
            return study
        }

        function actionsPart(name) {
            return part(viewPart("studyActions"), name)
        }

        function test_theReportGate_data() {
            const onlyOne = "The report will include only the document of the study that is associated with a system TAG"
            const onlyTwo = "The report will include only the 2 documents of the study that are associated with a system TAG"
            const noBirth = "The patient birth date is not present. Some data in the report will be missing."
            return [
                { tag: "two of three, no birth date", tagged: 2, total: 3, born: false, question: onlyTwo + "\n\n" + noBirth },
                { tag: "one of three", tagged: 1, total: 3, born: true, question: onlyOne },
                { tag: "all, no birth date", tagged: 2, total: 2, born: false, question: noBirth },
                { tag: "all, born", tagged: 2, total: 2, born: true, question: "" },
                { tag: "none tagged", tagged: 0, total: 2, born: true, none: true }
            ]
        }

        // The question comes first where the report would be partial; No ends the action, Yes (or no
        // question at all) proposes "R" and the id code's digits as a PDF.
        function test_theReportGate(data) {
            const study = reportStudy(data.tagged, data.total, data.born)
            openStudy(0)
            const pdfDialog = actionsPart("pdfDialog")
            verify(viewPart("reportGenButton").enabled)
            // The test's window has no file dialog to show; the tests answer for it.
            if (!data.none)
                ignoreWarning(new RegExp("has no file dialog to show"))
            pressButton(viewPart("reportGenButton"))
            const proposed = "R" + study.getIdDate().substring(1)
            if (data.none) {
                const none = actionsPart("errorExportReport0")
                waitForOpened(none)
                compare(none.text, "None of the documents is associated with a system TAG. The study report includes only documents associated with a system TAG")
                compare(pdfDialog.filename, "")
                answer(none, "okButton")
                return
            }
            if (data.question === "") {
                compare(pdfDialog.filename, proposed)
                compare(pdfDialog.nameFilters, ["(*.pdf)"])
                return
            }
            const question = actionsPart("errorExportReport1")
            waitForOpened(question)
            compare(question.text, data.question)
            compare(question.title, "Information")
            answer(question, "cancelButton")
            compare(pdfDialog.filename, "")
            pressButton(viewPart("reportGenButton"))
            answer(question, "okButton")
            compare(pdfDialog.filename, proposed)
        }

        // The plug-in's report at the chosen file, read back; its success told with the flag on.
        function test_aReportWrittenAndReadBack() {
            const study = reportStudy(2, 2, true)
            sql("INSERT INTO institutes (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(7, 'I7', 'North Clinic', '2024-01-01', '2024-01-01')")
            sql("UPDATE studies SET institute_id = 7 WHERE id = " + study.id)
            archiveTest.setConfigFlag("SUCCESSFUL_EXPORT_DIALOG", true)
            openStudy(0)
            const file = studiesTest.newFolder() + "/report.pdf"
            view().actions.writeReport("file://" + file)
            const done = actionsPart("fileExportCompleted")
            waitForOpened(done)
            compare(done.text, "Export successfully completed!")
            compare(done.icon, ovtGS.iconInformation)
            const text = studiesTest.pdfText(file)
            verify(text.indexOf("North Clinic") >= 0, text)
            verify(text.indexOf(study.getIdDate()) >= 0, text)
            answer(done, "okButton")
        }

        // A failed report is told whatever the flag; a successful one with the flag off shows nothing.
        function test_theReportOutcome_data() {
            return [
                { tag: "failed, flag off", url: "https://example.invalid/report.pdf", flag: false, dialog: true,
                  text: "An error occurred during export!" },
                { tag: "written, flag off", file: "/report.pdf", flag: false, dialog: false }
            ]
        }

        function test_theReportOutcome(data) {
            const study = reportStudy(1, 1, true)
            sql("INSERT INTO institutes (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(7, 'I7', 'North Clinic', '2024-01-01', '2024-01-01')")
            sql("UPDATE studies SET institute_id = 7 WHERE id = " + study.id)
            archiveTest.setConfigFlag("SUCCESSFUL_EXPORT_DIALOG", data.flag)
            openStudy(0)
            const folder = studiesTest.newFolder()
            const reporter = view().currentPlugin
            let outcome = null
            const seen = (result) => outcome = result
            reporter.exportStudyReportComplete.connect(seen)
            view().actions.writeReport(data.url || "file://" + folder + data.file)
            tryVerify(() => outcome !== null, 60000, "the report's end")
            reporter.exportStudyReportComplete.disconnect(seen)
            const done = actionsPart("fileExportCompleted")
            if (data.dialog) {
                waitForOpened(done)
                compare(done.text, data.text)
                compare(done.icon, ovtGS.iconCritical)
                answer(done, "okButton")
            } else {
                verify(outcome)
                testClock.advance(500)
                verify(!done.visible)
            }
        }

        // The study export proposes the id code with the plug-in's extension, writes the folder and the
        // study log beside it, and always ends with its success dialog.
        function test_theStudyExport() {
            const study = reportStudy(1, 1, true)
            sql("INSERT INTO institutes (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(7, 'I7', 'North Clinic', '2024-01-01', '2024-01-01')")
            // An export names the study's institute and its operators.
            sql("UPDATE studies SET institute_id = 7, creator_id = (SELECT MAX(id) FROM operators), "
                + "last_modifier_id = (SELECT MAX(id) FROM operators) WHERE id = " + study.id)
            sql("UPDATE documents SET creator_id = (SELECT MAX(id) FROM operators), "
                + "last_modifier_id = (SELECT MAX(id) FROM operators) WHERE study_id = " + study.id)
            archiveTest.setConfigFlag("SUCCESSFUL_EXPORT_DIALOG", false)
            openStudy(0)
            ignoreWarning(new RegExp("has no file dialog to show"))
            pressButton(viewPart("exportSingleMultiStudyButton"))
            const dialog = actionsPart("exportCurrentStudyDialog")
            compare(dialog.filename, study.getIdDate())
            compare(dialog.nameFilters, ["(*.car)"])
            const folder = studiesTest.newFolder()
            const destination = "file://" + folder + "/" + study.getIdDate() + ".car"
            view().actions.exportChosen(destination)
            const done = actionsPart("exportCompleted")
            waitForOpened(done)
            compare(done.text, "Export successfully completed!")
            waitForClosed(actionsPart("studySavingDialog"))
            verify(archiveTest.fileExists(folder + "/" + study.getIdDate() + ".car/study"))
            const files = studiesTest.filesIn(folder)
            compare(files.length, 1, files.join(", "))
            verify(/^exportReport_\d{15}\.csv$/.test(files[0]), files[0])
            compare(dialog.exportingPlugin, null)
            answer(done, "okButton")
            // The same folder again: replaced only once the operator agreed, as the Studies tab asks.
            const replace = actionsPart("replaceExportDialog")
            view().actions.exportChosen(destination)
            waitForOpened(replace)
            compare([replace.title, replace.text],
                    ["Export already present", "The chosen folder holds an earlier export. Do you want to replace it?"])
            answer(replace, "cancelButton")
            verify(!actionsPart("studySavingDialog").visible)
            compare(studiesTest.filesIn(folder).length, 1, "nothing exported")
            view().actions.exportChosen(destination)
            answer(replace, "okButton")
            waitForOpened(done)
            answer(done, "okButton")
            compare(studiesTest.filesIn(folder).length, 2, "the study log of the second export")
        }

        // The buttons follow the plug-in, the documents and the permission.
        function test_theButtonsEnabling_data() {
            return [
                { tag: "carotid with a document", plugin: "carotid", docs: 1, writer: true, report: true, exported: true, add: true },
                { tag: "carotid without documents", plugin: "carotid", docs: 0, writer: true, report: false, exported: true, add: true },
                { tag: "FMD has no whole-study report", plugin: "fmd", docs: 1, writer: true, report: false, exported: true, add: true },
                { tag: "a reader", plugin: "carotid", docs: 1, writer: false, report: true, exported: false, add: false }
            ]
        }

        function test_theButtonsEnabling(data) {
            const documents = data.docs > 0 ? [{ type: data.plugin === "fmd" ? "FMD" : "IMT", day: 1 }] : []
            if (data.plugin === "fmd")
                fmdStudy(documents)
            else
                carotidStudy(documents)
            studyFilter.refresh()
            if (!data.writer)
                verify(archiveTest.logInOperator(4) > 0)
            openStudy(0)
            compare(viewPart("reportGenButton").enabled, data.report)
            compare(viewPart("exportSingleMultiStudyButton").enabled, data.exported)
            compare(viewPart("deleteButtonStudiesTable").enabled, data.writer)
            compare(viewPart("addButton").visible, data.add)
        }

        // A document deleted through the action bar reloads the study in place: the report goes with
        // the study's last document.
        function test_aDeletedDocumentReloadsTheStudy() {
            carotidStudy([{ type: "IMT", day: 1 }])
            studyFilter.refresh()
            openStudy(0)
            verify(viewPart("reportGenButton").enabled)
            const documents = view().tableDocsSingleStudy
            compare(documents.rowCount(), 1)
            clickCell(documents, 0, 3)
            compare(documents.selectionCount, 1)
            pressButton(part(view(), "deleteButtonTableViewRow"))
            answer(part(view(), "confirmDocumentDeleteIconView"), "okButton")
            compare(view().study.documents.length, 0)
            verify(!viewPart("reportGenButton").enabled)
            compare(documents.rowCount(), 0)
        }

        // With two studies selected in the table the sheet is hidden.
        function test_twoSelectedStudiesHideTheSheet() {
            studies(2)
            openStudy(0)
            verify(viewPart("sheet").visible)
            studiesTable.table.selectRow(1, true)
            compare(studiesTable.selectionCount, 2)
            verify(!viewPart("sheet").visible)
        }

        // "Add Analysis" opens the wizard on the study; cancelled, it leaves the view as it was.
        function test_addAnalysisOpensTheWizardForTheStudy() {
            const study = carotidStudy([{ type: "IMT", day: 1 }])
            studyFilter.refresh()
            openStudy(0)
            click(viewPart("addButton"))
            let wizard = null
            tryVerify(() => (wizard = findChild(mainItem, "studyCreationPopup")) !== null, 5000, "the wizard")
            waitForOpened(wizard)
            verify(!wizard.newStudy)
            compare(wizard.study, view().study)
            compare(wizard.plugin, pluginManager.getPlugin(carotid))
            compare(wizard.study.id, study.id)
            wizard.close()
            waitForClosed(wizard)
            wizard.destroy()
            verify(popup.visible)
            verify(findChild(view(), "tableDocsSingleStudy") !== null)
            compare(view().tableDocsSingleStudy.rowCount(), 1)
        }
    }
}
