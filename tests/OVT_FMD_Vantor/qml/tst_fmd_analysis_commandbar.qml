import QtQuick
import QtTest
import Nuvrel 1.0
import ROIs 1.0
import OVTCommon 1.0
import OVTTest 1.0

// The FMD analysis screen's command bar and its five dialogs on the real plug-in, player and archive:
// what each command offers in each state, the ways out that ask first, the discard of an unsaved live
// recording, the review of the study's documents and the cancel of a drawing.
TestMainWindow {
    id: window

    property int dashboardCalls: 0
    property var archiveCalls: []
    property var addDocumentWindowComponent: null
    // Whether the study's first media file was still on disk when the dashboard was asked for.
    property var fileAtDashboard: undefined
    property string watchedPath: ""

    function showDashboardScreen() {
        ++dashboardCalls
        fileAtDashboard = watchedPath === "" ? undefined : archiveTest.fileExists(watchedPath)
    }

    function showArchiveScreenAndOpenStudy(studyId) {
        archiveCalls.push(studyId)
    }

    FmdViewCase {
        id: testCase
        name: "FMD_Analysis_CommandBar"

        onPrepared: {
            dashboardCalls = 0
            archiveCalls = []
            fileAtDashboard = undefined
            watchedPath = ""
        }

        // The states of the command bar's table, on a stored video with a calibrated set-up.
        function enter(view, state) {
            switch (state) {
            case "recording":
                view.dataCollecting = true
                view.dataVoid = false
                view.dataSaved = false
                break
            case "paused":
                view.dataVoid = false
                view.dataSaved = false
                break
            case "saved":
                view.dataVoid = false
                view.dataSaved = true
                break
            case "drawing":
                findChild(view, "vantorSetupPanel").startLine(view.diameterCalibrationLine,
                                                              view.diameterCalibrationLineSelector)
                break
            case "drawing while recording":
                enter(view, "recording")
                enter(view, "drawing")
                break
            }
        }

        // Per control: shown, and disarmed when shown ("-" for a control that is hidden).
        // After an analysis to the end of the video, go-to-start and the start command analyse the video
        // again from its start, also when the start comes before the player has gone back.
        function test_aSecondAnalysisAfterTheEndOfTheVideo_data() {
            return [ { tag: "start after the player went back", waitForStart: true },
                     { tag: "start at once", waitForStart: false } ]
        }

        function test_aSecondAnalysisAfterTheEndOfTheVideo(data) {
            const view = videoView()
            setUpBMode(view)
            const player = view.player
            const seeks = spy(player, "seeked")
            player.seekToPlayer(9.5)
            tryCompare(seeks, "count", 1, 30000)
            mouseClick(part(view, "startAnalysisButton"))
            verify(view.dataCollecting)
            tryVerify(function() { return !view.dataCollecting }, 30000, "the end of the video ends the analysis")
            verify(player.endOfVideo)
            if (data.waitForStart) {
                mouseClick(findChild(player, "stopButton"))
                tryVerify(function() { return player.realPosition < 0.001 && !player.endOfVideo }, 30000,
                          "go-to-start shows the first frame")
                mouseClick(part(view, "startAnalysisButton"))
            } else {
                player.goToStartPlayer()
                view.startAnalysis()
            }
            verify(view.dataCollecting)
            tryVerify(function() { return player.isPlaying }, 30000, "the video plays again")
            verify(player.realPosition < 1, "from its start: " + player.realPosition)
            tryVerify(function() { return player.realPosition > 1 }, 30000, "and on")
            mouseClick(part(view, "stopAnalysisButton"))
            tryVerify(function() { return !view.dataCollecting }, 30000)
        }

        function test_commandsByState_data() {
            const names = ["homeButton", "archiveButton", "openSourceButton", "setupPanelButton", "tagButton",
                           "presetsButton", "generalSettingsButton", "modeSelectorCenter", "cancelOperation",
                           "reviewDocumentsButton", "saveDocumentButton", "cancelAnalysisButton",
                           "stopAnalysisButton", "startAnalysisButton"]
            // o usable, x disarmed, - hidden
            const rows = [
                { tag: "ready", states: "oooooooo-oxx-o" },
                { tag: "recording", states: "xxxoxxxo-oooo-" },
                { tag: "paused", states: "oooooooo-ooo-o" },
                { tag: "saved", states: "oooooooo-oxo-o" },
                { tag: "drawing", states: "xxxxxxx-oxxx-x" },
                { tag: "drawing while recording", states: "xxxxxxx-oxxxx-" },
            ]
            return rows.map(row => ({ tag: row.tag, names: names, states: row.states }))
        }

        function test_commandsByState(data) {
            useStudy()
            verify(archiveTest.addDocument(study, "FMD"), "the study has a document")
            const view = makeView({ sourceOrigin: "VIDEOFILE", processingMode: "ANALYSIS_MODE" })
            tryCompare(view.player, "durationSeconds", 10, 30000)
            setUpBMode(view)
            verify(view.recReady)
            enter(view, data.tag)
            for (let i = 0; i < data.names.length; ++i) {
                const item = part(view, data.names[i])
                const state = data.states[i]
                compare(item.visible, state !== "-", data.names[i] + " shown")
                if (state !== "-" && item.disarmed !== undefined)
                    compare(item.disarmed, state === "x", data.names[i] + " disarmed")
            }
        }

        // A disarmed command keeps its tooltip and ignores the click.
        function test_disarmedCommandIgnoresTheClick() {
            const view = videoView()
            const save = part(view, "saveDocumentButton")
            verify(save.disarmed)
            compare(save.tooltipText, "Save the document")
            const clicks = spy(save, "clicked")
            mouseClick(save)
            compare(clicks.count, 0)
            verify(!part(view, "workaroundTimer").running)
        }

        function test_reviewButtonCountsTheStudysDocuments() {
            const view = videoView()
            setUpBMode(view)
            const review = part(view, "reviewDocumentsButton")
            verify(review.disarmed, "a study without documents")
            verify(!review.viewBadge)
            recordFrames(view, 3)
            const saved = spy(view, "documentSaved")
            mouseClick(part(view, "saveDocumentButton"))
            tryCompare(saved, "count", 1, 30000)
            verify(!review.disarmed)
            verify(review.viewBadge)
            compare(review.badgeValue, "1")
            mouseClick(review)
            const panel = part(view, "reviewDocumentsArea")
            tryCompare(panel, "opened", true)
            compare(panel.plugin_, FMD)
            compare(panel.documents.length, 1)
            compare(panel.documents[0], saved.signalArguments[0][0])
        }

        // Recording from a grabber: the ways out and the popups wait; the save asks, since it ends the
        // recording, and No leaves it running.
        function test_grabberRecordingAsksBeforeTheSave() {
            const view = grabberView()
            setUpBMode(view)
            mouseClick(part(view, "startAnalysisButton"))
            verify(view.dataCollecting)
            tryVerify(function() { return !view.dataVoid }, 30000, "frames are recorded")
            for (const name of ["homeButton", "archiveButton", "openSourceButton", "tagButton", "presetsButton",
                                "generalSettingsButton"])
                verify(part(view, name).disarmed, name)
            const save = part(view, "saveDocumentButton")
            compare(save.tooltipText, "Stop recording and Save")
            compare(part(view, "stopAnalysisButton").tooltipText, "Pause recording")
            verify(part(view, "recCircle").visible)
            verify(part(view, "timeDisplay").visible)
            mouseClick(save)
            const dialog = part(view, "saveOfflineDialog")
            answer(dialog, false)
            verify(view.dataCollecting)
            verify(view.player.recording)
            verify(!part(view, "workaroundTimer").running)
            const position = view.player.realPosition
            tryVerify(function() { return view.player.realPosition > position }, 30000, "the recording goes on")
            mouseClick(part(view, "stopAnalysisButton"))
            tryCompare(view, "dataCollecting", false, 30000)
        }

        function test_videoAfterASaveLeavesAtOnce() {
            const view = videoView()
            setUpBMode(view)
            recordFrames(view, 3)
            const saved = spy(view, "documentSaved")
            mouseClick(part(view, "saveDocumentButton"))
            verify(!part(view, "saveOfflineDialog").opened, "a stored video saves without asking")
            tryCompare(saved, "count", 1, 30000)
            verify(part(view, "saveDocumentButton").disarmed)
            verify(!part(view, "cancelAnalysisButton").disarmed)
            mouseClick(part(view, "homeButton"))
            compare(dashboardCalls, 1)
            verify(!part(view, "exitHomeDialog").opened)
        }

        // Each dialog that discards unsaved data: Yes removes a live recording's media file before it
        // leaves, never a stored video; No keeps everything and stays.
        function test_discardingDialogs_data() {
            const rows = []
            const dialogs = [
                { name: "exitHomeDialog", button: "homeButton", exit: "dashboard" },
                { name: "exitArchiveDialog", button: "archiveButton", exit: "archive" },
                { name: "openSourceDialog", button: "openSourceButton", exit: "source" },
                { name: "cancelAnalysisDialog", button: "cancelAnalysisButton", exit: "reset" },
            ]
            for (const dialog of dialogs) {
                for (const origin of ["GRABBER", "VIDEOFILE"]) {
                    for (const yes of [true, false])
                        rows.push(Object.assign({ tag: dialog.name + " " + origin + (yes ? " yes" : " no"),
                                                  origin: origin, yes: yes }, dialog))
                }
            }
            return rows
        }

        function test_discardingDialogs(data) {
            useStudy()
            const file = FMD.currentStudyFile
            const path = study.filePath(file.id)
            verify(archiveTest.fileExists(path))
            watchedPath = path
            const view = makeView({ sourceOrigin: data.origin })
            view.dataVoid = false
            view.dataSaved = false
            archiveTest.startLog()
            mouseClick(part(view, data.button))
            const dialog = part(view, data.name)
            answer(dialog, data.yes)
            const removed = data.yes && data.origin === "GRABBER"
            compare(archiveTest.fileExists(path), !removed)
            compare(study.files.indexOf(file) < 0, removed)
            compare(dashboardCalls, data.yes && data.exit === "dashboard" ? 1 : 0)
            compare(archiveCalls.length, data.yes && data.exit === "archive" ? 1 : 0)
            compare(archiveTest.logged("component not ready"), data.yes && data.exit === "source",
                    "the new-source popup is asked for")
            if (data.exit === "dashboard" && data.yes)
                compare(fileAtDashboard, !removed, "removed before the dashboard opens")
            compare(view.dataVoid, data.yes && data.exit === "reset")
        }

        function test_fiveDialogs_data() {
            const discard = "There are unsaved data. Are you sure you want to discard unsaved data?"
            return [
                { tag: "reset", name: "cancelAnalysisDialog", title: "Reset",
                  text: "Are you sure you want to discard the recorded data?" },
                { tag: "save", name: "saveOfflineDialog", title: "Saving document?",
                  text: "Saving data will stop the analysis. Are you sure you want to continue?" },
                { tag: "home", name: "exitHomeDialog", title: "Discard data?", text: discard },
                { tag: "archive", name: "exitArchiveDialog", title: "Discard data?", text: discard },
                { tag: "source", name: "openSourceDialog", title: "Open a new video?", text: discard },
            ]
        }

        function test_fiveDialogs(data) {
            useStudy()
            const view = makeView({ sourceOrigin: "GRABBER" })
            const dialog = part(view, data.name)
            compare(dialog.title, data.title)
            compare(dialog.text, data.text)
            compare(dialog.icon, ovtGS.iconWarning)
            compare(dialog.standardButtons, ovtGS.buttonYes | ovtGS.buttonNo)
            dialog.open()
            verify(dialogButton(dialog, "okButton").visible)
            verify(dialogButton(dialog, "cancelButton").visible)
            answer(dialog, false)
            compare(dashboardCalls, 0)
            compare(archiveCalls.length, 0)
        }

        // The settings popup saves and tells the plug-in's settings changed: the view reads them again
        // and keeps what it recorded. Each click writes the plug-in's id again, which opens the popup.
        function test_settingsKeepTheRecording() {
            const view = videoView()
            setUpBMode(view)
            recordFrames(view, 3)
            const size = view.instantDiameterData.datasize()
            const writes = spy(settingsManager, "pluginUuidChanged")
            mouseClick(part(view, "generalSettingsButton"))
            mouseClick(part(view, "generalSettingsButton"))
            compare(writes.count, 2)
            compare(settingsManager.pluginUuid, FMD.getPluginUUID().toString())
            const before = view.currentSettings
            FMD.settingsChanged()
            verify(view.currentSettings !== before)
            compare(view.instantDiameterData.datasize(), size)
            verify(!view.dataSaved)
            verify(!view.dataVoid)
            verify(view.bmodeValid)
        }

        // While an object is drawn the bar tells what to do instead of the mode, and its red button
        // ends the drawing: a line's selector is switched off, a region reset.
        function test_drawingAndItsCancel_data() {
            return [
                { tag: "B-mode line", title: "Trace the calibration line", line: "diameterCalibrationLine",
                  selector: "diameterCalibrationLineSelector" },
                { tag: "Doppler X line", title: "Trace the Doppler X calibration line", line: "dopplerXCalibrationLine",
                  selector: "dopplerXCalibrationLineSelector", doppler: true },
                { tag: "Doppler Y line", title: "Trace the Doppler Y calibration line", line: "dopplerYCalibrationLine",
                  selector: "dopplerYCalibrationLineSelector", doppler: true },
                { tag: "B-mode region", title: "Trace the B-Mode ROI", roi: "diameterRoi" },
                { tag: "Doppler region", title: "Trace the Doppler ROI", roi: "dopplerRoi", doppler: true },
            ]
        }

        function test_drawingAndItsCancel(data) {
            const view = videoView()
            setUpBMode(view)
            if (data.doppler)
                view.dopplerEnabled = true
            const panel = part(view, "vantorSetupPanel")
            const mode = part(view, "modeSelectorCenter")
            const cancel = part(view, "cancelOperation")
            verify(mode.visible)
            verify(!cancel.visible)
            if (data.roi)
                panel.startRoi(view[data.roi], data.roi === "dopplerRoi")
            else
                panel.startLine(view[data.line], view[data.selector])
            verify(view.objectCreationMode)
            verify(!mode.visible)
            compare(part(view, "currentActionTitle").text, data.title)
            verify(cancel.visible && cancel.enabled)
            compare(cancel.tooltipText, "Cancel the current operation")
            mouseClick(cancel)
            verify(!view.objectCreationMode)
            verify(mode.visible)
            verify(!cancel.visible)
            if (data.roi) {
                compare(view[data.roi].state, AbstractROI.VISIBLE_ONLY, "the region is reset")
                tryVerify(function() { return !view[data.roi].valid })
            } else {
                verify(!view[data.selector].enabled)
                compare(view[data.line].value, 0, "the line stays cleared")
            }
        }

        function test_modeSelectorReadsTheAnalysis() {
            const view = videoView()
            const mode = part(view, "modeSelectorCenter")
            compare(findChild(mode, "label").text, "FMD - Analysis")
            compare(mode.labelSize, ovtGS.textTitle1Size - 2)
            verify(!mode.locked)
            view.currentAnalysisMode = view.vasodilationMode
            compare(findChild(mode, "label").text, "Vasodilation - Analysis")
        }

        function test_reAnalysisHidesNewSourceAndReview() {
            useStudy()
            const doc = archiveTest.addDocument(study, "FMD")
            doc.baselineDuration = 5
            doc.ischemiaDuration = 2
            doc.vasodilationDuration = 3
            doc.dopplerEnabled = false
            doc.instantDiameter.resize(10)
            doc.meanDiameter.append(4.2)
            doc.meanDiameter.append(4.5)
            const view = makeView({ sourceOrigin: "VIDEOFILE", reAnalizeMode: true, docToReAnalize: doc,
                                    docToReAnalizeID: doc.id })
            verify(!part(view, "openSourceButton").visible)
            verify(!part(view, "reviewDocumentsButton").visible)
            verify(part(view, "modeSelectorCenter").locked)
            // The mean diameter chart's range follows the stored series' first value, not its default.
            const chart = part(view, "meanDiameterGraph")
            compare(chart.min, 4.2)
            fuzzyCompare(chart.max, 4.2 * 1.15, 1e-9)
        }

        // The setup button shows the frame's state and toggles it.
        function test_setupPanelButton() {
            const view = videoView()
            const button = part(view, "setupPanelButton")
            verify(view.viewSetupPanel)
            compare(button.tooltipText, "Hide Setup Panel")
            compare(button.imageSource, "qrc:/OVT_Common/images/setupPanelOn.png")
            mouseClick(button)
            verify(!view.viewSetupPanel)
            compare(button.tooltipText, "Show Setup Panel")
            compare(button.imageSource, "qrc:/OVT_Common/images/setupPanelOff.png")
        }

        // A probe source shows the probe panel instead of the file player; Start waits for the scan, and
        // a depth changed while frozen rebuilds the calibration line once, when scanning starts.
        function test_probeSource() {
            useStudy()
            const view = makeView({ sourceOrigin: "PROBE", grabberDevice: "Clarius" })
            const panel = view.probePanel
            verify(panel)
            verify(panel.visible)
            verify(!part(view, "mediaPanel1").visible)
            tryVerify(function() { return view.diameterCalibrationLine !== null })
            // Set up once the probe's frame size is known, which places the line again.
            tryVerify(function() { return panel.videoResolutionWidth > 0 }, 30000)
            tryVerify(function() { return !part(view, "porbeCalibrationChangeTimer").running })
            // No depth yet: the line has no listed length; choosing the entry already selected gives it one.
            compare(view.diameterCalibrationLine.logicalLength, 0)
            verify(part(view, "vantorSetupPanel").setDiameterCalibrationLength(30))
            compare(view.diameterCalibrationLine.logicalLength, 30)
            setUpBMode(view)
            verify(view.recReady)
            verify(!panel.isScan)
            verify(part(view, "startAnalysisButton").disarmed, "a frozen probe cannot be started")
            panel.calibrationValue = 4
            archiveTest.startLog()
            panel.depthValue = 37
            verify(panel.resetCalibrationLine)
            verify(!archiveTest.logged("p0: "), "not while frozen")
            panel.startProbe()
            verify(panel.isScan)
            verify(!panel.resetCalibrationLine)
            verify(archiveTest.logged("p0: "), "rebuilt when scanning starts")
            compare(view.diameterCalibrationLine.logicalLength, 35)
            verify(!part(view, "startAnalysisButton").disarmed)
            panel.stopProbe()
            archiveTest.startLog()
            panel.startProbe()
            verify(!archiveTest.logged("p0: "), "once only")
            panel.depthValue = 40
            verify(part(view, "porbeCalibrationChangeTimer").running, "while scanning: at once, through the timer")
            panel.stopProbe()
        }

        function test_recordingPositionShown() {
            const view = videoView()
            setUpBMode(view)
            verify(!part(view, "timeDisplay").visible, "nothing recorded yet")
            recordFrames(view, 1)
            view.player.seekToPlayer(5)
            tryCompare(part(view, "elapsedTime"), "text", "00:05", 30000)
            compare(String(part(view, "elapsedTime").color), String(Qt.color("gray")))
            compare(String(part(view, "recCircle").color), String(Qt.color("gray")))
            view.clearRecordedData()
            verify(!part(view, "timeDisplay").visible)
            verify(!part(view, "recCircle").visible)
        }
    }
}
