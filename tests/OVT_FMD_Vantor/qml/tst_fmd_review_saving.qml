import QtQuick
import QtTest
import OVTTest 1.0
import "../../OVT_Carotid_Vantor/qml"

// The FMD review itself on a stored document with its video, hosted as the study views host it: the
// save command after a cut, closing with the unsaved-changes question, the export names, the preview
// menu on the video and the blood pressure editor in the data panel.
TestMainWindow {
    id: window
    width: 1400
    height: 900

    function showDashboardScreen() {
    }

    function showArchiveScreenAndOpenStudy(studyId) {
    }

    OVTTestCase {
        id: savingCase
        name: "FMD_Review_Saving"

        property Component hostComponent: Qt.createComponent("../../OVT_Carotid_Vantor/qml/StandInReviewHost.qml")
        property string video: ""

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            if (video === "")
                video = archiveTest.writeVideo("review.mp4", 300)
            verify(video !== "", "the test video is written")
        }

        function cleanup() {
            if (testClock.taken)
                testClock.release()
            FMD.currentReviewDocId = -1
        }

        // A stored FMD document of the 12 s video: a slowly widening artery in phases of 6, 1 and 5 s;
        // read anew from the archive as the study views read it.
        function storedDocument(creation) {
            const patient = archiveTest.addPatient("Ada", "Vance", "", "1960-05-01", "F")
            const study = archiveTest.addStudy(FMD.getPluginUUID().toString(), "FMD_Vantor", patient, [video])
            verify(study, "the study is stored")
            const doc = archiveTest.addDocument(study, FMD.documentTypeFMD(), 0, creation || new Date())
            verify(doc, "the document is made")
            for (const list of [doc.meanDiameter, doc.instantDiameter, doc.roisDiameter, doc.roisDoppler,
                                doc.calibrationLines, doc.dopplerX_CalibrationLines, doc.dopplerY_CalibrationLines])
                list.fps = 25
            for (let i = 0; i < 300; ++i) {
                doc.meanDiameter.append(4 + i * 0.001)
                doc.instantDiameter.append(4 + i * 0.001)
                // The region and the calibration line of every frame, as the analysis records them.
                doc.roisDiameter.insert(Qt.rect(20, 20, 100, 60), i / 25 + 0.001)
                doc.calibrationLines.insert({ p0: Qt.point(150, 10), p1: Qt.point(150, 110), logicalLength: 10,
                                              value: 10 }, i / 25 + 0.001)
            }
            doc.baselineDuration = 6
            doc.ischemiaDuration = 1
            doc.vasodilationDuration = 5
            doc.computeAlerts()
            doc.computeImplicitValues()
            doc.computeResults()
            verify(doc.save(), "the document is stored")
            return reloaded(study)
        }

        function reloaded(study) {
            const loaded = archiveTest.loadStudy(study.id)
            verify(loaded)
            const stored = loaded.documents[0]
            verify(stored.load(stored.id), "the stored document reads")
            return stored
        }

        function openReview(doc) {
            const host = createTemporaryObject(hostComponent, savingCase.parent,
                                               { width: window.width, height: window.height })
            verify(host, hostComponent.errorString())
            FMD.currentReviewDocId = doc.id
            const view = host.load("qrc:/OVT_FMD_Vantor/qml/FMD_Review_FMD.qml", doc, doc.study)
            verify(view, "the review is made: " + host.reviewLoader.status)
            tryCompare(view, "pageShown", true, 30000)
            tryCompare(view.player, "durationSeconds", 12, 30000)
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

        function test_saveAfterACut() {
            const doc = storedDocument()
            const view = openReview(doc).view
            const save = child(view, "saveButton")
            verify(!save.enabled, "nothing changed yet")
            verify(!save.viewBadge)
            view.meanDiameterGraph.deleteInterval([8, 9])
            verify(save.enabled, "a cut is a change")
            verify(save.viewBadge)
            press(save)
            verify(!save.enabled)
            verify(!save.viewBadge)
            verify(child(view.meanDiameterGraph, "flash").opacity > 0, "the chart shows SAVED")
            const stored = reloaded(doc.study)
            compare(stored.meanDiameterEditing.length, 1, "the cut is stored")
            compare(stored.meanDiameterEditing[0][0], 8)
            compare(stored.baselineDiameter, view.baselineDiameter)
        }

        function test_closeAfterAChange_NoThenDiscard() {
            const doc = storedDocument()
            const storedBaseline = doc.baselineDiameter
            const review = openReview(doc)
            const view = review.view
            view.baselineDiameter = storedBaseline + 0.5
            view.meanDiameterGraph.deleteInterval([8, 9])
            press(child(view, "closeButton"))
            const dialog = child(view, "unsavedChangesDialog")
            press(dialogButton(dialog, "cancelButton"))
            tryCompare(dialog, "visible", false)
            compare(review.host.closed, 0, "No keeps the review")
            verify(child(view, "saveButton").viewBadge, "with its badge")
            press(child(view, "closeButton"))
            press(dialogButton(dialog, "discardButton"))
            tryCompare(dialog, "visible", false)
            compare(review.host.closed, 1)
            const stored = reloaded(doc.study)
            compare(stored.baselineDiameter, storedBaseline, "the archive keeps the old values")
            compare(stored.meanDiameterEditing.length, 0)
        }

        function test_exportNameOfTheDocument() {
            const doc = storedDocument(new Date(Date.UTC(2024, 0, 31, 12, 0, 0, 123)))
            const view = openReview(doc).view
            child(view, "exportDocPopup")._csv = true
            ignoreWarning(new RegExp("has no file dialog to show"))
            view.makeExport_fromReviewDocument()
            compare(child(view, "csvDialog").filename, "D240131120000123_results")
            compare(child(view, "csvDialog").nameFilters, ["(*.csv)"])
            const file = viewFixtures.fileUrl("review.csv")
            view.exportToFile(file)
            tryVerify(() => child(view, "fileExportCompleted").opened, 30000)
            compare(child(view, "fileExportCompleted").text, "Export successfully completed!")
        }

        // The export is offered to every operator who has the review open.
        function test_aWriterWithoutTheReadRightExports() {
            const doc = storedDocument()
            archiveTest.logOut()
            verify(archiveTest.logInOperator(8) > 0)
            const view = openReview(doc).view
            const button = child(view, "exportButton")
            verify(button.visible)
            verify(child(view, "deleteButton").enabled)
            press(button)
            tryCompare(child(view, "exportDocPopup"), "opened", true)
        }

        function test_theTopBarLeadsTheFocusGroups() {
            const view = openReview(storedDocument()).view
            compare(view.focusGroups.slice(0, 11).map(item => item.objectName),
                    ["previousButton", "nextButton", "tagButton", "notesButton", "appIcon", "infoButton",
                     "exportButton", "deleteButton", "saveButton", "reAnalyzeButton", "closeButton"])
            compare(child(view, "title").text, "FMD - Review")
        }

        function test_rightClickOnTheVideoOffersThePreview() {
            const view = openReview(storedDocument()).view
            const player = child(view, "playerMDK")
            mouseClick(player, player.width / 2, player.height / 2, Qt.RightButton)
            const menu = child(view, "previewMenu")
            tryVerify(() => menu.opened)
            compare(menu.itemAt(0).text, "Set this image as preview")
            menu.close()
            tryVerify(() => !menu.visible)
        }

        // "Set this image as preview" stores the frame alone: the cut and the notes of the review stay
        // unsaved, and Discard leaves the archive with the document's former values and the new picture.
        function test_previewThenDiscard() {
            const doc = storedDocument()
            const before = reloaded(doc.study)
            const review = openReview(doc)
            const view = review.view
            view.meanDiameterGraph.deleteInterval([8, 9])
            press(child(view, "notesButton"))
            const notes = child(view, "notesEditor")
            tryCompare(notes, "opened", true)
            press(child(notes, "clickArea"))
            keyClick("x")
            press(child(notes, "closeButton"))
            tryCompare(notes, "visible", false)
            compare(doc.notes, "x")
            const player = child(view, "playerMDK")
            tryVerify(() => fmdTest.imageSize(player.getImagePreview()).width > 0, 10000, "a frame is shown")
            mouseClick(player, player.width / 2, player.height / 2, Qt.RightButton)
            const menu = child(view, "previewMenu")
            tryVerify(() => menu.opened)
            mouseClick(menu.itemAt(0))
            tryVerify(() => !menu.visible)
            const picture = fmdTest.imageSize(doc.picture)
            verify(picture.width > 0, "the review's document takes the picture")
            let stored = reloaded(doc.study)
            compare(fmdTest.imageSize(stored.picture), picture, "the picture is stored")
            compare(stored.notes, before.notes, "the notes are not")
            compare(stored.meanDiameterEditing.length, 0, "nor the cut")
            verify(child(view, "saveButton").enabled, "the changes stay to be saved")

            press(child(view, "closeButton"))
            const dialog = child(view, "unsavedChangesDialog")
            press(dialogButton(dialog, "discardButton"))
            tryCompare(dialog, "visible", false)
            compare(review.host.closed, 1)
            stored = reloaded(doc.study)
            compare(fmdTest.imageSize(stored.picture), picture)
            compare(stored.notes, before.notes, "Discard discards the notes")
            compare(stored.meanDiameterEditing.length, 0, "and the cut")
            for (const value of ["baselineDiameter", "maximumDiameter", "maximumTimeDiameter", "fmd", "baselineDuration"])
                compare(stored[value], before[value], value)
        }

        function typeInto(field, text) {
            const input = findChild(field, "field")
            mouseClick(input)
            input.selectAll()
            keyClick(Qt.Key_Backspace)
            for (const c of text)
                keyClick(Qt.Key_0 + Number(c))
        }

        // With the configuration flag the editor sits in the data panel and its Save marks the review.
        function test_thePressureEditorMarksTheReview() {
            archiveTest.setConfigFlag("FMDVANTOR_PRESSURE_IN_FMD", true)
            const doc = storedDocument()
            const view = openReview(doc).view
            const editor = child(view, "bloodPressureSettingsArea")
            verify(editor.visible)
            press(child(editor, "systolicFieldView"))
            verify(editor.inEditing)
            typeInto(child(editor, "sysP"), "120")
            typeInto(child(editor, "diaP"), "120")
            const alert = child(editor, "bpAlertButton")
            verify(alert.visible)
            compare(String(alert.colorOn), String(Qt.color("yellow")))
            verify(!child(editor, "saveEditingButton").enabled)
            typeInto(child(editor, "diaP"), "80")
            press(child(editor, "saveEditingButton"))
            verify(view.modified_pressure)
            verify(child(view, "saveButton").enabled)
            press(child(view, "saveButton"))
            verify(!view.modified_pressure)
            compare(reloaded(doc.study).systolicPressure, 120)
            compare(reloaded(doc.study).diastolicPressure, 80)
        }
    }
}
