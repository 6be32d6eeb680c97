import QtQuick
import QtTest
import OVTTest 1.0

TestMainWindow {
    id: window

    CarotidViewCase {
        name: "CAR_Analysis_Acquisition"

        function startedView(source, files) {
            currentStudy(files || [])
            const view = makeView({ sourceOrigin: source, grabberDevice: null })
            testClock.advance(60)
            makeReady(view)
            view.startAcquisition()
            verify(view.dataCollecting)
            return view
        }

        // A video file acquisition of `frames` frames, one result each, stopped and in review.
        function reviewedVideo(frames) {
            const view = startedView("VIDEOFILE")
            for (let k = 0; k < frames; ++k) {
                const t = k / 25
                CAR.diameterReady(diameterResult(t, { diameter: 6 + 0.5 * Math.sin(2 * Math.PI * 1.2 * t),
                                                      unfilteredDiameter: 6 + 0.5 * Math.sin(2 * Math.PI * 1.2 * t) }))
                CAR.dopplerReady(dopplerResult(t))
            }
            view.stopAcquisition()
            testClock.advance(10)
            verify(view.isReviewMode())
            return view
        }

        // ---- queued results ----

        function test_aResultQueuedBeforeASeekIsClearedAfterIt() {
            const view = startedView("VIDEOFILE")
            view.player.deliverFrame(0.2)
            view.player.seekToPlayer(1.0)
            tryVerify(() => view.instantDiameterData.datasize() === 6, 5000, "the late result landed")
            compare(view.dataVoid, false)
            testClock.advance(10)
            compare(view.instantDiameterData.datasize(), 0, "the clear comes after the late result")
            compare(view.diameterRectsBuffer.listSize(), 0)
            compare(view.dataVoid, true)
        }

        function test_nothingIsStoredAfterAStop() {
            const view = startedView("GRABBER")
            view.player.deliverFrame(0.2)
            view.stopAcquisition()
            compare(view.dataCollecting, false)
            tryVerify(() => view.player.feeder.frames === 1)
            wait(0)
            compare(view.instantDiameterData.datasize(), 0, "a result that arrives after the stop is not kept")
            compare(view.dataVoid, true)
        }

        // ---- navigation ----

        function test_aSeekInReviewClearsNothing() {
            const view = reviewedVideo(20)
            view.player.seekToPlayer(0.2)
            testClock.advance(20)
            compare(view.instantDiameterData.datasize(), 20)
            compare(view.diameterRectsBuffer.listSize(), 20)
        }

        function test_stepsDuringAnAcquisition_data() {
            return [ { tag: "forward keeps", forward: true, size: 5 }, { tag: "back clears", forward: false, size: 0 } ]
        }

        function test_stepsDuringAnAcquisition(data) {
            const view = startedView("VIDEOFILE")
            for (let k = 0; k < 5; ++k)
                CAR.diameterReady(diameterResult(k / 25))
            if (data.forward)
                view.player.stepForwardPlayer()
            else
                view.player.stepBackwardPlayer()
            compare(view.instantDiameterData.datasize(), data.size)
        }

        function test_aStepForwardOutsideAnAcquisitionClears() {
            const view = startedView("GRABBER")
            for (let k = 0; k < 5; ++k)
                CAR.diameterReady(diameterResult(k / 25))
            view.stopAcquisition()
            compare(view.instantDiameterData.datasize(), 5, "stopped short: kept for saving")
            view.player.stepForwardPlayer()
            compare(view.instantDiameterData.datasize(), 0)
        }

        function test_reviewShowsTheRecordingAtItsPosition() {
            const view = reviewedVideo(50)
            view.diameterRoi.setData(Qt.point(100, 100), Qt.point(60, 60), 0)
            view.player.deliverFrame(0.4)
            compare(view.instantDiameterGraphData.datasize(), 11, "the graph ends at the review position")
            compare(view.imtGraphData.datasize(), 11)
            compare(view.instantDiameterData.datasize(), 50, "the recording stays whole")
            compare(view.diameterRoi.roiWidth, 120, "the region recorded at that frame")
            compare(view.hasValidData, true)
            compare(view.player.feeder.frames, 1)
        }

        function test_restoringBeyondTheEndUsesTheLastFrame() {
            const view = startedView("VIDEOFILE")
            for (let k = 0; k < 4; ++k) {
                view.diameterRoi.setData(Qt.point(120, 120), Qt.point(60 + 10 * k, 160), 0)
                view.diameterCalibrationLine.logicalLength = 1 + k
                CAR.diameterReady(diameterResult(k / 25))
            }
            view.diameterRoi.setData(Qt.point(120, 120), Qt.point(200, 100), 0)
            view.setRoisAndCalibrationLines(30)
            compare(view.diameterRoi.roiWidth, 90)
            compare(view.diameterCalibrationLine.logicalLength, 4)
            view.setRoisAndCalibrationLines(0.04)
            compare(view.diameterRoi.roiWidth, 70)
            compare(view.diameterCalibrationLine.logicalLength, 2)
        }

        function test_aFrameWithoutARecordShowsTheCalibrationOfTheReviewStart() {
            const view = reviewedVideo(20)
            compare(view.calibValueTemp.logicalLength, 30, "the setup panel's length")
            view.diameterCalibrationLine.logicalLength = 9
            view.player.deliverFrame(0.4)
            compare(view.diameterCalibrationLine.logicalLength, 30, "the recorded record")
            view.diameterCalibrationLine.logicalLength = 9
            view.player.deliverFrame(2.0)
            compare(view.diameterCalibrationLine.logicalLength, 30, "past the recording: the saved set-up")
            compare(view.instantDiameterGraphData.datasize(), 51, "padded to the review position")
        }

        function test_validDataInReviewLooksBackOneStudyDuration() {
            const view = reviewedVideo(50)
            view.studyDuration = 0.04
            view.player.deliverFrame(1.0)
            compare(view.hasValidData, true, "frames 24 and 25")
            view.studyDuration = 0
            view.player.deliverFrame(1.0)
            compare(view.hasValidData, false, "one frame only")
        }

        function test_aListWithoutEntriesRestoresNothing() {
            const view = startedView("VIDEOFILE")
            view.diameterRoi.setData(Qt.point(120, 120), Qt.point(60, 160), 0)
            for (let k = 0; k < 4; ++k)
                view.diameterCalibrationLinesBuffer.insert(view.diameterCalibrationLinesBuffer.nullValue(), k / 25)
            view.diameterCalibrationLine.logicalLength = 5
            view.setRoisAndCalibrationLines(0.04)
            compare(view.diameterCalibrationLine.logicalLength, 5)
            compare(view.diameterRoi.roiWidth, 60, "an empty list restores nothing")
        }

        // ---- acquisition ----

        function test_liveRecordingsAreNumberedPerViewLoad() {
            const study = currentStudy([])
            for (let load = 0; load < 2; ++load) {
                const view = makeView({ sourceOrigin: "GRABBER", grabberDevice: null })
                makeReady(view)
                for (let run = 0; run < 2; ++run) {
                    view.startAcquisition()
                    compare(view.player.count("startRecordingPlayer"), run + 1)
                    compare(CAR.currentStudyFile.namePrefix, "data_" + run)
                    compare(CAR.currentStudyFile.ext, "mp4")
                    compare(view.player.outputFile, CAR.currentStudyFile.fileUrl().toString())
                    view.stopAcquisition()
                }
                view.destroy()
                wait(0)
            }
            const names = study.files.map((f) => f.namePrefix + "." + f.ext)
            compare(names, ["data_0.mp4", "data_1.mp4", "data_0.mp4", "data_1.mp4"])
            const rows = archiveTest.rows("SELECT id FROM files WHERE study_id = " + study.id)
            compare(rows.length, 4, "every recording's file is stored with the study")
        }

        function test_aVideoStopEntersReview() {
            const view = startedView("VIDEOFILE")
            for (let k = 0; k < 125; ++k) {
                const t = k / 25
                const d = 6 + 0.4 * Math.max(0, Math.sin(2 * Math.PI * 1.2 * t))
                CAR.diameterReady(diameterResult(t, { diameter: d, unfilteredDiameter: d }))
            }
            const before = view.instantDiameterData.valueAtPosition(60)
            const pauses = view.player.count("pausePlayer")
            const refreshes = view.player.count("refreshFrame")
            view.stopAcquisition()
            compare(view.player.count("pausePlayer"), pauses + 1)
            compare(view.player.count("refreshFrame"), refreshes + 1)
            verify(view.isAnalysisMode(), "the frame on screen is analysed first")
            testClock.advance(10)
            verify(view.isReviewMode())
            compare(CAR.isReviewMode, true)
            compare(view.dataCollecting, false)
            verify(view.instantDiameterData.valueAtPosition(60) !== before, "the post-processed diameter")
            compare(view.instantDiameterGraphData.datasize(), view.instantDiameterData.datasize())
            verify(view.postProcPulses.listSize() >= 4, "heart cycles found")
            compare(view.pulses.length, view.postProcPulses.listSize() - view.postProcPulses.listSize() % 2)
            compare(view.pulses[0], view.postProcPulses.at(0))
            compare(CAR.reviewDoc.pointsDiameterLI.listSize(), 125)
            compare(CAR.reviewDoc.centerPoints.listSize(), 125)
            compare(view.player.disablePlayButton, true)
        }

        function test_theEndOfTheVideoEntersReviewAtOnce() {
            const view = startedView("VIDEOFILE")
            for (let k = 0; k < 10; ++k)
                CAR.diameterReady(diameterResult(k / 25))
            view.player.endOfVideoReached()
            verify(view.isReviewMode())
            compare(view.dataCollecting, false)
        }

        function test_startFromTheEndPlaysAfter400ms() {
            const view = startedView("VIDEOFILE")
            view.stopAcquisition()
            testClock.advance(10)
            view.player.frameTime = view.player.durationSeconds
            view.startAcquisition()
            verify(view.isAnalysisMode())
            compare(view.player.count("goToStartPlayer"), 1)
            const plays = view.player.count("playPlayer")
            testClock.advance(390)
            compare(view.player.count("playPlayer"), plays)
            testClock.advance(20)
            compare(view.player.count("playPlayer"), plays + 1)
        }

        // A recording is read back only once the recorder has closed its file.
        function test_aLiveRecordingIsReviewedOnceItsFileIsClosed() {
            const view = startedView("GRABBER")
            view.studyDuration = 1
            for (let k = 0; k < 40; ++k)
                CAR.diameterReady(diameterResult(k / 25))
            const restarts = view.player.count("restartPlayer")
            view.stopAcquisition()
            verify(view.isReviewMode())
            verify(view.recordedVideoLoaded)
            compare(view.player.source, CAR.currentStudyFile.fileUrl().toString())
            testClock.advance(450)
            compare(view.player.count("restartPlayer"), restarts, "the recorder has not closed the file yet")
            view.player.mediaController.mdkEncoder.recordingClosed()
            compare(view.player.count("restartPlayer"), restarts + 1)
            testClock.advance(3000)
            compare(view.player.count("restartPlayer"), restarts + 1, "loaded once")
        }

        function test_aRecordingClosedEarlyIsReviewedAfter400ms() {
            const view = startedView("GRABBER")
            view.studyDuration = 1
            for (let k = 0; k < 40; ++k)
                CAR.diameterReady(diameterResult(k / 25))
            const restarts = view.player.count("restartPlayer")
            view.stopAcquisition()
            view.player.mediaController.mdkEncoder.recordingClosed()
            compare(view.player.count("restartPlayer"), restarts)
            testClock.advance(410)
            compare(view.player.count("restartPlayer"), restarts + 1)
        }

        function test_aShortLiveRecordingIsNotReviewed() {
            const view = startedView("GRABBER")
            for (let k = 0; k < 10; ++k)
                CAR.diameterReady(diameterResult(k / 25))
            view.stopAcquisition()
            verify(view.isAnalysisMode())
            verify(!view.recordedVideoLoaded)
            compare(view.player.count("pausePlayer"), 1)
            compare(view.player.count("stopRecordingPlayer"), 1)
            compare(view.hasValidData, true)
            testClock.advance(4000)
            compare(view.player.count("restartPlayer"), 2, "the start-up's and the acquisition's")
        }
    }
}
