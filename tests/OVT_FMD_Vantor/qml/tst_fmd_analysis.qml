import QtQuick
import QtTest
import Nuvrel 1.0
import OVTCommon 1.0
import OVTTest 1.0

// The FMD analysis view on the real plug-in, its real player and a study of the test's own archive:
// its sources and modes, the ways out, and the per-frame road fed with result maps the test emits
// through the plug-in's own signals.
TestMainWindow {
    id: window

    // What the main window offers the view.
    property int dashboardCalls: 0
    property var archiveCalls: []
    property var addDocumentWindowComponent: null
    // The device of the last announcement.
    property var device: null
    // Diameter results of the plug-in since the test's start.
    property int diameterResults: 0

    Connections {
        target: FMD
        function onDiameterReady() {
            ++window.diameterResults
        }
    }

    // The main window's quit action, as far as the view listens to it.
    property QtObject quitAction: QtObject {
        signal triggered()
    }

    function showDashboardScreen() {
        ++dashboardCalls
    }

    function showArchiveScreenAndOpenStudy(studyId) {
        archiveCalls.push(studyId)
    }

    Connections {
        target: GrabberManager
        function onDevicesReady(devices) {
            window.device = devices.length > 0 ? devices[devices.length - 1] : null
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    // Stands in for the alert sound: counts its plays.
    Component {
        id: soundComponent
        QtObject {
            property int plays: 0
            function play() {
                ++plays
            }
        }
    }

    Component {
        id: pictureComponent
        Rectangle {
            width: 160
            height: 120
            color: "#808080"
        }
    }

    OVTTestCase {
        id: testCase
        name: "FMD_Analysis"

        property string tenSeconds: ""
        property var study: null
        readonly property var viewComponent: Qt.createComponent("qrc:/OVT_FMD_Vantor/qml/FMD_Analysis.qml")

        function initTestCase() {
            compare(viewComponent.status, Component.Ready, viewComponent.errorString())
        }

        function init() {
            prepare()
            verify(archiveTest.freshArchive())
            verify(archiveTest.logInOperator(15) > 0)
            dashboardCalls = 0
            diameterResults = 0
            archiveCalls = []
            FMD.enableDoppler = false
            if (tenSeconds === "")
                tenSeconds = archiveTest.writeVideo("ten.mp4", 250)
            verify(tenSeconds !== "", "the test video is written")
        }

        function cleanup() {
            FMD.currentStudyFile = null
            FMD.currentStudy = null
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, window, { target: target, signalName: signalName })
        }

        function useStudy(mediaFile) {
            study = archiveTest.addStudy(FMD.getPluginUUID().toString(), "FMD_Vantor", -1, [mediaFile])
            verify(study, "the study is stored")
            FMD.currentStudy = study
            FMD.currentStudyFile = study.files[0]
            return study
        }

        // The view as the main window loads it; its start-up timer fired.
        function makeView(properties, keepClock) {
            if (!testClock.taken)
                testClock.take()
            const view = createTemporaryObject(viewComponent, window, Object.assign({ width: 1200, height: 700 },
                                                                                     properties))
            verify(view, "the view is made")
            if (!keepClock) {
                testClock.advance(60)
                testClock.release()
            }
            return view
        }

        function videoView() {
            useStudy(tenSeconds)
            const view = makeView({ sourceOrigin: "VIDEOFILE", processingMode: "ANALYSIS_MODE" })
            tryCompare(view.player, "durationSeconds", 10, 30000)
            tryCompare(view.player, "isPaused", true, 30000)
            return view
        }

        function grabberView() {
            GrabberManager.announceLavfi([{ name: "lavfi", friendlyName: "Test source",
                                            graph: "testsrc=size=160x120:rate=25", fps: 25 }])
            verify(window.device, "the grabber is announced")
            const view = makeView({ sourceOrigin: "GRABBER", processingMode: "ANALYSIS_MODE",
                                    grabberDevice: window.device })
            tryVerify(function() { return view.player.isLiveSource && view.player.videoFps > 0 }, 30000,
                      "the grabber's frames come")
            return view
        }

        // A calibrated line and a region inside the frame.
        function setUpBMode(view) {
            tryVerify(function() { return view.diameterCalibrationLine && view.diameterRoi })
            view.diameterCalibrationLine.setValue(10)
            view.diameterRoi.setData(Qt.point(80, 60), Qt.point(60, 40), 0)
            view.diameterRoi.testValidity()
            verify(view.diameterRoi.valid)
            verify(view.bmodeValid)
        }

        function diameterResult(t, diameter, contour1, contour2) {
            return { "timestamp": t, "currDiameter": diameter, "meanDiameter": diameter,
                     "contour1": contour1 === undefined ? [Qt.point(10, 20), Qt.point(11, 21)] : contour1,
                     "contour2": contour2 === undefined ? [Qt.point(10, 60), Qt.point(11, 61)] : contour2,
                     "nwCentral": 0, "fwCentral": 0 }
        }

        function dopplerResult(t, velPos, velNeg, buffer) {
            return { "timestamp": t, "meanVelPos": velPos, "meanVelNeg": velNeg, "maxVel": 80, "minVel": -30,
                     "edVel": 12, "pwdBuffer": buffer || [1, 2, 3], "pwdExtraBuffer": [4, 5],
                     "pwdContour": [Qt.point(1, 2)], "peakPos": [Qt.point(3, 4)], "peakNeg": [], "peakED": [],
                     "zeroLine": [Qt.point(0, 50), Qt.point(100, 50)], "updateLine": [Qt.point(7, 0), Qt.point(7, 99)] }
        }

        function holderOf(view) {
            return findChild(view, "intervalHolder")
        }

        function frame(view, t) {
            return Math.round(t * view.frameRate)
        }

        // --- entry, sources and modes ---

        function test_sourceFlags_data() {
            return [
                { tag: "probe", origin: "PROBE", probe: true, grabber: false, video: false, online: true },
                { tag: "grabber", origin: "GRABBER", probe: false, grabber: true, video: false, online: true },
                { tag: "video file", origin: "VIDEOFILE", probe: false, grabber: false, video: true, online: false },
                { tag: "image file", origin: "IMAGEFILE", probe: false, grabber: false, video: false, online: false },
            ]
        }

        function test_sourceFlags(data) {
            const view = makeView({ sourceOrigin: data.origin }, true)
            compare(view.isProbeSource, data.probe)
            compare(view.isGrabberSource, data.grabber)
            compare(view.isVideoFileSource, data.video)
            compare(view.isOnlineSource, data.online)
        }

        // The probe's own panel shows the frames: the work area lies over its image, and the view's
        // media panel is the panel's.
        function test_probeSourceCarriesTheWorkArea() {
            const view = makeView({ sourceOrigin: "PROBE", grabberDevice: "Clarius" })
            verify(view.probePanel)
            compare(view.mediaPanel, view.probePanel.mediaPanel)
            verify(!view.player.visible)
            tryVerify(function() { return view.diameterRoi !== null })
            compare(view.probePanel.mediaPanel.aROI_rectangleVP, view.diameterRoi)
            compare(view.currentAnalysisMode, view.fmdMode)
            compare(view.probePanel.mediaController.durationSeconds, 600)
            verify(view.enableAcusticAlert)
        }

        function test_beforeTheStartUpTimer() {
            useStudy(tenSeconds)
            const view = makeView({ sourceOrigin: "VIDEOFILE" }, true)
            compare(view.currentAnalysisMode, -1)
            compare(view.getDocumentType(), "Vasodilation")
            testClock.advance(60)
            testClock.release()
            compare(view.currentAnalysisMode, view.fmdMode)
            compare(view.getDocumentType(), "FMD")
            compare(holderOf(view).values, [60, 300, 240])
        }

        // The still image is the player's source, so that it is shown and set up; it is never recorded.
        function test_imageFileIsShownNeverRecorded() {
            const picture = createTemporaryObject(pictureComponent, window)
            let saved = false
            const path = archiveTest.writeVideo("dummy.mp4", 1).replace("dummy.mp4", "still.png")
            verify(picture.grabToImage(function(result) { saved = result.saveToFile(path) }))
            tryVerify(function() { return saved }, 10000, "the picture is saved")
            useStudy(path)
            const view = makeView({ sourceOrigin: "IMAGEFILE", processingMode: "ANALYSIS_MODE" })
            compare(view.player.source, FMD.currentStudyFile.fileUrl())
            tryCompare(view.player, "isImageSource", true, 30000)
            tryVerify(function() { return view.player.videoResolution.width === 160 }, 30000, "the picture's size is known")
            setUpBMode(view)
            verify(!view.isProbeSource && !view.isGrabberSource && !view.isVideoFileSource && !view.isOnlineSource)
            verify(!view.timelineValid)
            verify(!view.recReady)
            const start = findChild(view, "startAnalysisButton")
            verify(start.visible && start.disarmed, "the start is not offered")
            const clicks = spy(start, "clicked")
            mouseClick(start)
            compare(clicks.count, 0)
            verify(!view.dataCollecting)
        }

        function test_modeSwitchKeepsTheIschemia() {
            const view = makeView({ sourceOrigin: "GRABBER" })
            const holder = holderOf(view)
            holder.updateValueFromGuide(1, 200)
            compare(holder.values, [60, 200, 340])
            view.currentAnalysisMode = view.vasodilationMode
            compare(holder.analysisMode, "Vasodilation")
            compare(holder.values, [60, 0, 340])
            compare(view.getDocumentType(), "Vasodilation")
            view.viewSetupPanel = false
            view.currentAnalysisMode = view.fmdMode
            compare(holder.values, [60, 200, 340])
            verify(view.viewSetupPanel)
        }

        function test_shortVideoSwitchedKeepsPhasesNonNegative() {
            useStudy(archiveTest.writeVideo("seven.mp4", 175))
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            tryCompare(view.player, "durationSeconds", 7, 30000)
            compare(holderOf(view).values, [7, 0, 0])
            verify(!holderOf(view).valid)
            verify(view.timelineValid, "a short video is still analysed")
            view.currentAnalysisMode = view.vasodilationMode
            view.currentAnalysisMode = view.fmdMode
            compare(holderOf(view).values, [7, 0, 0])
        }

        function test_dopplerNeedsItsSetUp() {
            const view = videoView()
            compare(holderOf(view).values, [5, 0, 5])
            verify(view.timelineValid)
            setUpBMode(view)
            verify(view.recReady)
            view.dopplerEnabled = true
            verify(FMD.enableDoppler)
            verify(view.dopplerRoi.visible)
            verify(!view.recReady)
            view.dopplerXCalibrationLine.setValue(100)
            verify(!view.recReady)
            view.dopplerYCalibrationLine.setValue(2)
            verify(!view.recReady, "no Doppler region yet")
            view.dopplerRoi.setData(Qt.point(80, 60), Qt.point(60, 40), 0)
            view.dopplerRoi.testValidity()
            verify(view.recReady)
            compare(FMD.currentStudyFile.dopplerEnabled, true)
            view.dopplerEnabled = false
            verify(!FMD.enableDoppler)
            verify(view.recReady)
        }

        // --- the live measurement road ---

        function test_scriptedResultsFillTheSeries() {
            const view = videoView()
            setUpBMode(view)
            view.dopplerEnabled = true
            view.dataCollecting = true
            FMD.diameterReady(diameterResult(5.0, 4.0))
            FMD.dopplerReady(dopplerResult(5.0, 20, -10))
            FMD.diameterReady(diameterResult(5.04, 4.2))
            FMD.dopplerReady(dopplerResult(5.04, 30, -15))

            compare(view.instantDiameterData.valueAt(5.0), 4.0)
            compare(view.instantDiameterData.valueAt(5.04), 4.2)
            compare(view.meanDiameterData.valueAt(5.04), FMD.currentMeanDiameter(view.instantDiameterData, 5.04))
            fuzzyCompare(view.meanDiameter, 4.1, 1e-9)
            compare(view.instantDiameterVizData.datasize(), frame(view, 5.04) + 1)
            compare(view.instantDiameterVizData.valueAt(5.04), 4.2)
            verify(!view.dataVoid)
            verify(!view.dataSaved)
            compare(view.diameterPoints.at(frame(view, 5.0)).length, 4)
            const record = view.diameterCalibrationLines.at(frame(view, 5.0))
            compare(record.value, 10)
            compare(record.logicalLength, 30, "the setup panel's length, 30 mm by default")
            verify(view.diameterRects.isValid(view.diameterRects.at(frame(view, 5.0))))

            compare(view.velocityPosData.valueAt(5.04), 30)
            compare(view.velocityNegData.valueAt(5.04), -15)
            compare(view.velocityMaxData.valueAt(5.0), 80)
            compare(view.velocityMinData.valueAt(5.0), -30)
            compare(view.velocityEdData.valueAt(5.0), 12)
            fuzzyCompare(view.shearPosData.valueAt(5.0), 40 * 20 / 4.0, 1e-9)
            fuzzyCompare(view.shearNegData.valueAt(5.04), 40 * -15 / 4.1, 1e-9)
            compare(view.pwVelocityBuffer.datasize(), 6)
            compare(view.pwVelocityExtraBuffer.datasize(), 2)
            compare(view.pwVelocityStartTime, 5.0)
            compare(view.pwVelocityEndTime, 5.04)
            compare(view.dopplerPoints.at(frame(view, 5.0)).length, 1)
            compare(view.dopplerPosPeakPoints.at(frame(view, 5.0)).length, 1)
            verify(!view.diameterPoints.isValid(view.dopplerNegPeakPoints.at(frame(view, 5.0))), "an empty list stores the null entry")
            verify(!view.diameterPoints.isValid(view.dopplerEDPeakPoints.at(frame(view, 5.0))))
            compare(view.zeroLines.at(frame(view, 5.0)).length, 2)
            compare(view.updateLines.at(frame(view, 5.0)).length, 2)
            compare(view.dopplerX_CalibrationLines.at(frame(view, 5.0)).value, 0)
            verify(view.dopplerRects.isValid(view.dopplerRects.at(frame(view, 5.0))))

            // Frames before the recording are not written.
            verify(!view.instantDiameterData.isValid(view.instantDiameterData.valueAt(4.96)))
            verify(!view.instantDiameterData.isValid(view.velocityPosData.valueAt(4.96)))
        }

        function test_shearRules_data() {
            // The null value: the largest finite single-precision float.
            const nul = 3.4028234663852886e38
            return [
                { tag: "both valid", diameter: 4, pos: 20, neg: -10, recPos: 200, recNeg: -100, shownPos: 200, shownNeg: -100 },
                { tag: "negative velocity missing", diameter: 4, pos: 20, neg: nul, recPos: nul, recNeg: nul,
                  shownPos: 200, shownNeg: nul },
                { tag: "positive velocity missing", diameter: 4, pos: nul, neg: -10, recPos: nul, recNeg: nul,
                  shownPos: nul, shownNeg: -100 },
                { tag: "no diameter", diameter: nul, pos: 20, neg: -10, recPos: nul, recNeg: nul, shownPos: nul,
                  shownNeg: nul },
                { tag: "diameter 0", diameter: 0, pos: 20, neg: -10, recPos: 0, recNeg: 0, shownPos: nul, shownNeg: nul,
                  zeroDiameter: true },
            ]
        }

        function test_shearRules(data) {
            const view = videoView()
            setUpBMode(view)
            view.dopplerEnabled = true
            view.dataCollecting = true
            // The mean of the recorded frames is the frame's own diameter here.
            FMD.diameterReady(diameterResult(5.0, data.diameter))
            FMD.dopplerReady(dopplerResult(5.0, data.pos, data.neg))
            if (data.zeroDiameter) {
                compare(view.meanDiameter, 0)
                compare(view.shearPosData.valueAt(5.0), view.nullValue, "computeShear: no shear for a zero diameter")
                compare(view.shearNegData.valueAt(5.0), view.nullValue)
            } else {
                compare(view.shearPosData.valueAt(5.0), data.recPos)
                compare(view.shearNegData.valueAt(5.0), data.recNeg)
            }
            compare(view.shearPos, data.shownPos)
            compare(view.shearNeg, data.shownNeg)
            verify(view.computeShear(10, 5, view.nullValue) === 80)
        }

        // The display copy is the recorded series sized to the frame's time, also after the recorded
        // series changed otherwise or frames were shown without recording.
        function test_displayCopyFollowsTheRecording() {
            const view = videoView()
            setUpBMode(view)
            const display = view.instantDiameterVizData
            view.dataCollecting = true
            FMD.diameterReady(diameterResult(5.0, 4.0))
            FMD.diameterReady(diameterResult(5.04, 4.1))
            compare(display.datasize(), frame(view, 5.04) + 1)
            compare(display.valueAt(5.0), 4.0)
            view.instantDiameterData.clear()
            FMD.diameterReady(diameterResult(5.08, 4.2))
            verify(!display.isValid(display.valueAt(5.0)), "rebuilt from the cleared series")
            compare(display.valueAt(5.08), 4.2)
            view.dataCollecting = false
            FMD.diameterReady(diameterResult(6.0, 3.0))
            compare(display.valueAt(6.0), 3.0, "shown while not recording")
            compare(display.datasize(), frame(view, 6.0) + 1)
            view.dataCollecting = true
            FMD.diameterReady(diameterResult(6.04, 4.3))
            verify(!display.isValid(display.valueAt(6.0)), "only recorded frames once recording again")
            compare(display.valueAt(6.04), 4.3)
            FMD.diameterReady(diameterResult(5.5, 4.4))
            compare(display.datasize(), frame(view, 5.5) + 1, "sized to the frame's time")
            FMD.diameterReady(diameterResult(6.08, 4.5))
            compare(display.valueAt(6.04), 4.3, "the recorded frames after the shorter time come back")
            compare(display.valueAt(6.08), 4.5)
        }

        // Set-up written into the current media file as it changes.
        function test_setUpKeptWithTheMediaFile() {
            const view = videoView()
            setUpBMode(view)
            const file = FMD.currentStudyFile
            compare(file.calLineValue, 10)
            verify(file.calLineStartPoint !== "")
            view.diameterCalibrationLine.reset()
            compare(file.calLineValue, 0)
            compare(file.calLineStartPoint, "")
            compare(file.calLineEndPoint, "")
            view.dopplerEnabled = true
            view.dopplerRoi.setData(Qt.point(80.5, 60), Qt.point(60, 40), 0)
            compare(file.dopplerRoiPos, "(80.5, 60)")
            compare(file.dopplerRoiSize, "(60, 40)")
            FMD.dopplerThreshold = 37
            compare(file.dopplerSensitivity, 37)
        }

        function test_emptyContoursStoreTheNullEntry() {
            const view = videoView()
            setUpBMode(view)
            view.dataCollecting = true
            FMD.diameterReady(diameterResult(5.0, 4.0, [], []))
            FMD.diameterReady(diameterResult(5.04, 4.0, [], [Qt.point(1, 1)]))
            verify(!view.diameterPoints.isValid(view.diameterPoints.at(frame(view, 5.0))))
            compare(view.diameterPoints.at(frame(view, 5.04)).length, 1)
        }

        function test_repeatedDopplerTimeRecordedOnce() {
            const view = videoView()
            setUpBMode(view)
            view.dopplerEnabled = true
            view.dataCollecting = true
            FMD.diameterReady(diameterResult(5.0, 4.0))
            FMD.dopplerReady(dopplerResult(5.0, 20, -10, [1, 2, 3]))
            FMD.diameterReady(diameterResult(5.0, 4.4))
            FMD.dopplerReady(dopplerResult(5.0, 50, -50, [7, 8]))
            compare(view.pwVelocityBuffer.datasize(), 3, "the envelope once")
            compare(view.velocityPosData.valueAt(5.0), 20)
            compare(view.instantDiameterData.valueAt(5.0), 4.4, "a repeated diameter is written again")
            compare(view.velocityPos, 50, "the current values follow every result")
        }

        function test_pausedRegionMoveRecordsNothing() {
            const view = videoView()
            setUpBMode(view)
            const results = window.diameterResults
            testClock.take()
            view.diameterRoi.setData(Qt.point(90, 60), Qt.point(60, 40), 0)
            testClock.advance(60)
            testClock.release()
            tryVerify(function() { return window.diameterResults > results }, 30000, "the shown frame is measured again")
            compare(view.instantDiameterData.datasize(), 0)
            compare(view.diameterRects.listSize(), 0)
            verify(view.dataVoid)
            verify(view.dataSaved)
            verify(view.instantDiameterVizData.datasize() >= 1, "the display follows the shown frame")
        }

        function test_seekClearsTheEnvelope() {
            const view = videoView()
            setUpBMode(view)
            view.dopplerEnabled = true
            view.dataCollecting = true
            FMD.diameterReady(diameterResult(5.0, 4.0))
            FMD.dopplerReady(dopplerResult(5.0, 20, -10))
            compare(view.pwVelocityBuffer.datasize(), 3)
            view.dataCollecting = false
            const seeked = spy(view.player, "seeked")
            view.player.seekToPlayer(3)
            tryCompare(seeked, "count", 1, 30000)
            compare(view.pwVelocityBuffer.datasize(), 0)
            compare(view.pwVelocityExtraBuffer.datasize(), 0)
            compare(view.pwVelocityStartTime, -1)
            compare(view.pwVelocityEndTime, -1)
        }

        function test_displayStringsOnceASecond() {
            const view = videoView()
            testClock.take()
            FMD.diameterReady(diameterResult(5.0, 4.567))
            FMD.dopplerReady(dopplerResult(5.0, view.nullValue, -10))
            testClock.advance(1000)
            compare(view.diameterDisplay, "4.57")
            compare(view.velPosDisplay, "-.--")
            compare(view.velNegDisplay, "-10.00")
            compare(view.srPosDisplay, "-.--")
            compare(view.maxVelocityDisplay, "80.00")
            testClock.release()
        }

        // --- the acoustic alert and the end of a live recording ---

        function test_alertsAndTheLiveEnd() {
            const view = grabberView()
            verify(view.enableAcusticAlert, "on by default for a live source")
            compare(view.alertTime1, 58)
            compare(view.alertTime2, 358)
            const sound = createTemporaryObject(soundComponent, window)
            view.alertSound = sound
            setUpBMode(view)
            view.player.outputFile = viewFixtures.fileUrl("fmd-recording.mp4")
            view.player.startRecordingPlayer()
            verify(view.player.recording)
            // No more frames of the grabber: the test's results alone from here.
            const changes = spy(view.player.mediaController, "playerStateChanged")
            view.player.pausePlayer()
            tryVerify(function() { return view.player.isPaused }, 30000)
            view.dataCollecting = true
            const steps = [[50, 0], [57.9, 0], [58.1, 1], [300, 1], [357.96, 1], [358, 2], [599.96, 2]]
            for (const step of steps) {
                FMD.diameterReady(diameterResult(step[0], 4.0))
                compare(sound.plays, step[1], "at " + step[0] + " s")
            }
            verify(view.dataCollecting)
            FMD.diameterReady(diameterResult(600, 4.8))
            compare(sound.plays, 3, "the end beeps")
            verify(!view.dataCollecting)
            verify(view.viewSetupPanel)
            verify(!view.player.recording)
            compare(view.instantDiameterData.valueAt(600), 4.8, "the last frame is kept")
            FMD.diameterReady(diameterResult(600.04, 4.9))
            verify(!view.instantDiameterData.isValid(view.instantDiameterData.valueAt(600.04)))
        }

        // The view's own alert is the plug-in's sound (made at the first beep, which the test machine's
        // missing audio device would warn about).
        function test_alertSoundOfThePlugin() {
            const view = videoView()
            compare(String(view.alertSoundSource), "qrc:/OVT_FMD_Vantor/fmd_beep.wav")
            compare(view.alertSound, null, "not made before the first beep")
            verify(viewFixtures.fileExists(":/OVT_FMD_Vantor/fmd_beep.wav"), "in the plug-in's resources")
        }

        function test_alertOfAVideo_data() {
            return [
                { tag: "alert off", mode: 0, enable: false, plays: 0 },
                { tag: "FMD mode", mode: 0, enable: true, plays: 2 },
                { tag: "vasodilation mode: no cuff release", mode: 1, enable: true, plays: 1 },
            ]
        }

        function test_alertOfAVideo(data) {
            const view = videoView()
            const sound = createTemporaryObject(soundComponent, window)
            view.alertSound = sound
            view.currentAnalysisMode = data.mode
            view.enableAcusticAlert = data.enable
            verify(!view.isOnlineSource)
            // Phases of a ten-second video: the baseline ends at 5 s, the cuff release at 7 s.
            holderOf(view).values = [5, 2, 3]
            view.alertSoundCheck(0, 3.5)
            view.alertSoundCheck(3.5, 5.5)
            compare(sound.plays, data.mode === 0 ? 2 : 1, "the check itself does not look at the switch")
            sound.plays = 0
            setUpBMode(view)
            view.dataCollecting = true
            FMD.diameterReady(diameterResult(2.9, 4))
            FMD.diameterReady(diameterResult(3.1, 4))
            FMD.diameterReady(diameterResult(4.9, 4))
            FMD.diameterReady(diameterResult(5.1, 4))
            compare(sound.plays, data.plays)
        }

        function test_focusGroupsPushedAndPopped() {
            enableKeyboardNavigation = true
            useStudy(tenSeconds)
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            compare(focusManager.groups, view.focusGroups)
            verify(focusManager.groups.indexOf(findChild(view, "homeButton")) >= 0)
            view.destroy()
            tryVerify(function() { return focusManager.groups.length === 0 })
        }

        function test_quitPausesThePlayer() {
            const view = videoView()
            view.player.playPlayer()
            tryCompare(view.player, "isPlaying", true, 30000)
            window.quitAction.triggered()
            tryCompare(view.player, "isPaused", true, 30000)
        }

        function test_endOfTheVideoEndsTheAnalysis() {
            const view = videoView()
            view.dataCollecting = true
            verify(!view.viewSetupPanel, "the setup frame goes while recording")
            view.player.seekToPlayer(9)
            view.player.playPlayer()
            tryCompare(view, "dataCollecting", false, 30000)
            verify(view.viewSetupPanel)
            tryCompare(view.player, "isPaused", true, 30000)
        }

        function test_singleClickRegionTakesTheSettingsSize() {
            const view = videoView()
            setUpBMode(view)
            compare(view.currentSettings["bmodeRoiWidth"], 10)
            compare(view.currentSettings["bmodeRoiHeight"], 8)
            view.diameterRoi.roiCreated(true)
            compare(view.diameterRoi.roiSize, Qt.point(100, 80))
            view.diameterRoi.roiCreated(false)
            compare(view.diameterRoi.roiSize, Qt.point(100, 80), "a drawn region keeps its size")
        }

        function test_settingsWrittenAreReadAgain() {
            const view = makeView({ sourceOrigin: "GRABBER" })
            const before = view.currentSettings
            FMD.settingsChanged()
            verify(view.currentSettings !== before)
            compare(view.currentSettings["bmodeRoiWidth"], before["bmodeRoiWidth"])
        }

        // --- ways out ---

        function test_leavingWithUnsavedData_data() {
            return [
                { tag: "live recording", origin: "GRABBER", removed: true },
                { tag: "stored video", origin: "VIDEOFILE", removed: false },
            ]
        }

        function test_leavingWithUnsavedData(data) {
            useStudy(tenSeconds)
            const path = study.filePath(study.files[0].id)
            verify(archiveTest.fileExists(path))
            const view = makeView({ sourceOrigin: data.origin })
            view.dataSaved = false
            const home = findChild(view, "homeButton")
            mouseMove(home)
            mouseClick(home)
            const dialog = findChild(view, "exitHomeDialog")
            tryCompare(dialog, "opened", true)
            compare(dialog.text, "There are unsaved data. Are you sure you want to discard unsaved data?")
            compare(dashboardCalls, 0)
            const yes = findChild(dialog.contentItem, "okButton")
            tryVerify(function() { return yes && yes.visible })
            mouseClick(yes)
            compare(dashboardCalls, 1)
            compare(study.files.length, data.removed ? 0 : 1)
            compare(archiveTest.fileExists(path), !data.removed)
        }

        function test_leavingAnswersNo() {
            useStudy(tenSeconds)
            const view = makeView({ sourceOrigin: "GRABBER" })
            view.dataSaved = false
            mouseClick(findChild(view, "archiveButton"))
            const dialog = findChild(view, "exitArchiveDialog")
            tryCompare(dialog, "opened", true)
            const no = findChild(dialog.contentItem, "cancelButton")
            tryVerify(function() { return no && no.visible })
            mouseClick(no)
            compare(archiveCalls.length, 0)
            compare(study.files.length, 1)
        }

        function test_savedDataLeavesAtOnce() {
            useStudy(tenSeconds)
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            mouseClick(findChild(view, "archiveButton"))
            compare(archiveCalls, [study.id])
            verify(!findChild(view, "exitArchiveDialog").opened)
        }

        function test_newSourceWithoutThePopup() {
            useStudy(tenSeconds)
            const view = makeView({ sourceOrigin: "VIDEOFILE" })
            archiveTest.startLog()
            mouseClick(findChild(view, "openSourceButton"))
            verify(archiveTest.logged("component not ready"))
        }

        function test_settingsOpenThroughThePluginUuid() {
            const view = makeView({ sourceOrigin: "GRABBER" })
            const changes = spy(settingsManager, "pluginUuidChanged")
            mouseClick(findChild(view, "generalSettingsButton"))
            compare(changes.count, 1)
            compare(settingsManager.pluginUuid, "{28bce87a-3526-4d5a-8524-e7fa3f0a763e}")
        }
    }
}
