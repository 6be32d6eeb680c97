import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "../studies/support"

// The study view's video player popup on the real video item, over a carotid study of three stored
// videos in the single study popup: the steps through the files, the closing, "Save as.." and "Add
// analysis" through the study creation wizard to the analysis view.
StudyViewsWindow {
    id: window

    property var tableEntities_studies: null

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: counterComponent
        ClickCounter {}
    }

    SingleStudyCase {
        name: "VideoPlayerPopup"

        property var study: null

        function init() {
            window.resetViews()
            video = ""
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            testClock.take()
        }

        // A carotid study of three videos of 10, 20 and 30 frames, for a patient at an institute.
        function threeVideos() {
            const patient = archiveTest.addPatient("Ada", "Lovelace", "P-1", "1980-02-03", "F")
            verify(patient > 0)
            sql("INSERT INTO institutes (id, id_ovt, name, creation_date, modification_date) VALUES "
                + "(7, 'I7', 'North Clinic', '2024-01-01', '2024-01-01')")
            const files = [10, 20, 30].map(frames => archiveTest.writeVideo("clip" + frames + ".mp4", frames))
            study = archiveTest.addStudy(carotid, "Carotid_Vantor", patient, files)
            verify(study)
            study.institute_id = 7
            verify(study.save(true))
            studyFilter.refresh()
            openStudy(0)
            compare(viewPart("mediaLV").count, 3)
        }

        function player() {
            return part(view(), "videoPlayerPopup")
        }

        function playerPart(name) {
            return part(player(), name)
        }

        function openFile(row) {
            const popup = player()
            click(viewPart("mediaRow" + row))
            waitForOpened(popup)
            compare(popup.targetIndex, row)
            return popup
        }

        // The file shown has loaded: a file stops on its first frame.
        function waitForFile(popup, index) {
            const shown = view().study.files[index]
            compare(popup.studyFile, shown)
            compare(popup.source, String(view().study.fileUrl(shown.computePath())))
            compare(viewPart("mediaLV").currentIndex, index)
            tryVerify(() => popup.player && String(popup.player.source) === popup.source
                      && popup.player.playerState === "Paused", 30000, "file " + index + " loaded")
        }

        function closePlayer(popup) {
            pressButton(playerPart("closeButton"))
            waitForClosed(popup)
        }

        function test_stepsThroughTheFiles() {
            threeVideos()
            const popup = openFile(1)
            compare(playerPart("counter").text, "2 / 3")
            verify(playerPart("previousButton").enabled)
            verify(playerPart("nextButton").enabled)
            waitForFile(popup, 1)
            compare(playerPart("fileName").text, view().study.files[1].computePath())
            compare(playerPart("fileTypeIcon").imageSource, "qrc:/OVT_Common/images/sourceVideo.png")
            pressButton(playerPart("previousButton"))
            compare(playerPart("counter").text, "1 / 3")
            verify(!playerPart("previousButton").enabled)
            verify(playerPart("nextButton").enabled)
            waitForFile(popup, 0)
            pressButton(playerPart("nextButton"))
            pressButton(playerPart("nextButton"))
            compare(playerPart("counter").text, "3 / 3")
            verify(playerPart("previousButton").enabled)
            verify(!playerPart("nextButton").enabled)
            waitForFile(popup, 2)
            closePlayer(popup)
        }

        // A click on the tile beside the rows opens the first file; closing while it plays pauses it
        // and goes back to the start, and opening it again loads it anew.
        function test_closingStopsThePlayback() {
            threeVideos()
            const tile = viewPart("mediaTile")
            mouseClick(tile, tile.width / 2, tile.height - 15)
            const popup = player()
            waitForOpened(popup)
            compare(popup.targetIndex, 0)
            waitForFile(popup, 0)
            const shown = popup.player
            shown.playPlayer()
            tryVerify(() => shown.playerState === "Playing", 30000, "playing")
            closePlayer(popup)
            compare(popup.targetIndex, -1)
            tryVerify(() => shown.playerState === "Paused", 30000, "paused")
            tryVerify(() => shown.realPosition < 0.1, 30000, "back at the start")
            openFile(0)
            waitForFile(popup, 0)
            compare(popup.player, shown)
            closePlayer(popup)
        }

        // From the close on, while the player fades out, a click where it stood and one beside it reach the
        // study view below.
        function test_clicksPassWhileItCloses() {
            threeVideos()
            const popup = openFile(0)
            waitForFile(popup, 0)
            const host = popup.parent
            const under = createTemporaryObject(counterComponent, host, { x: host.width / 2 - 30, y: host.height / 2 - 15 })
            const beside = createTemporaryObject(counterComponent, host, { x: 2, y: host.height / 2 - 15 })
            pressButton(playerPart("closeButton"))
            testClock.advance(100)
            verify(popup.visible, "still closing")
            mouseClick(under)
            mouseClick(beside)
            compare([under.clicks, beside.clicks], [1, 1])
            waitForClosed(popup)
        }

        // "Save as.." proposes the stored file with its extension; the copy never replaces a file.
        function test_saveAsCopiesTheFile() {
            threeVideos()
            archiveTest.setConfigFlag("SUCCESSFUL_EXPORT_DIALOG", true)
            const popup = openFile(2)
            waitForFile(popup, 2)
            // The test's window has no file dialog to show; the test answers for it.
            ignoreWarning(new RegExp("has no file dialog to show"))
            pressButton(playerPart("saveFileButton"))
            const dialog = playerPart("mediaExportDialog")
            compare(dialog.nameFilters, ["(*.mp4)"])
            compare(dialog.filename, popup.source)
            compare(dialog.srcFileName, popup.source)
            const copy = studiesTest.newFolder() + "/copy.mp4"
            const done = playerPart("fileExportCompleted")
            popup.exportTo("file://" + copy)
            waitForOpened(done)
            compare(done.title, "Done")
            compare(done.text, "Export successfully completed!")
            compare(done.icon, ovtGS.iconInformation)
            verify(archiveTest.fileExists(copy))
            answer(done, "okButton")
            popup.exportTo("file://" + copy)
            waitForOpened(done)
            compare(done.text, "An error occurred during export!")
            compare(done.icon, ovtGS.iconCritical)
            answer(done, "okButton")
            verify(popup.visible)
            closePlayer(popup)
        }

        function test_aSuccessfulSaveWithTheFlagOffShowsNothing() {
            threeVideos()
            archiveTest.setConfigFlag("SUCCESSFUL_EXPORT_DIALOG", false)
            archiveTest.startLog()
            const popup = openFile(0)
            ignoreWarning(new RegExp("has no file dialog to show"))
            pressButton(playerPart("saveFileButton"))
            const copy = studiesTest.newFolder() + "/copy.mp4"
            popup.exportTo("file://" + copy)
            verify(archiveTest.fileExists(copy))
            verify(archiveTest.logged("successful_export_dialog is disabled"))
            testClock.advance(500)
            verify(!playerPart("fileExportCompleted").visible)
            closePlayer(popup)
        }

        // "Add analysis" closes the player and opens the wizard on the shown file as a stored source; its
        // completion takes the documents area down, closes the study popup and loads the analysis view.
        function test_addAnalysisOfTheShownFile() {
            threeVideos()
            const playerPopup = openFile(1)
            const shown = view().study.files[1]
            pressButton(playerPart("addAnalysisButton"))
            waitForClosed(playerPopup)
            let wizard = null
            tryVerify(() => (wizard = findChild(mainItem, "studyCreationPopup")) !== null, 5000, "the wizard")
            waitForOpened(wizard)
            verify(!wizard.newStudy)
            compare(wizard.study, view().study)
            compare(wizard.sourceType, "Stored video file")
            compare(wizard.sourceFilenames.map(String), [String(shown.fileUrl())])
            compare(wizard.plugin.currentStudyFile, shown)
            tryVerify(() => wizard.readyToGo, 5000, "ready to go")
            const completed = createTemporaryObject(spyComponent, window, { target: wizard, signalName: "creationCompleted" })
            wizard.startStudy()
            compare(completed.count, 1)
            compare(view().tableDocsSingleStudy, null)
            compare(view().documentsTableButtons, null)
            tryVerify(() => findChild(view(), "tableDocsSingleStudy") === null
                      && findChild(view(), "documentsTableButtons") === null, 5000, "the documents area gone")
            tryVerify(() => {
                testClock.advance(50)
                return findChild(window, "singleStudyPopup") === null
            }, 20000, "the study popup gone")
            popup = null
            compare(window.mainLoader.source, "qrc:/studiestest/CarotidAnalysis.qml")
            compare(window.mainLoader.properties.sourceType, "Stored video file")
            compare(window.mainLoader.properties.sourceOrigin, "VIDEOFILE")
            wizard.destroy()
        }
    }
}
