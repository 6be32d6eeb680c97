import QtQuick
import QtTest
import OVTTest 1.0
import "../qml"

TestMainWindow {
    id: window

    property var device: null

    Connections {
        target: GrabberManager
        function onDevicesReady(devices) {
            window.device = devices.length > 0 ? devices[devices.length - 1] : null
        }
    }

    CarotidViewCase {
        name: "CAR_Analysis_GL"
        holdClock: false

        function test_aVideoFileAcquisitionEndsInReviewAtTheEndOfTheVideo() {
            const video = archiveTest.writeVideo("carotid.mp4", 50)
            verify(video !== "")
            currentStudy([video])
            verify(CAR.currentStudyFile)
            const view = makeView({ sourceOrigin: "VIDEOFILE" }, true)
            compare(view.player.objectName, "playerMDK")
            tryVerify(() => view.player.videoFps === 25 && view.player.videoResolution.width === 160, 30000,
                      "the study's video is open")
            compare(CAR.fps, 25)
            makeReady(view, Qt.point(80, 60), Qt.point(60, 50))
            view.startAcquisition()
            tryVerify(() => view.isReviewMode(), 30000, "the end of the video enters review")
            compare(view.dataCollecting, false)
            verify(view.instantDiameterData.datasize() >= 40, "the frames' results were kept")
            compare(CAR.isReviewMode, true)
            compare(CAR.reviewDoc.pointsDiameterLI.listSize(), view.diameterPointsLIBuffer.listSize())
            compare(view.player.disablePlayButton, true)
        }

        // After a run to the end of the video a second run of the same study records and ends in review
        // again, from the player's go-to-start or from the start command alone; a refresh of the frame
        // (a region or calibration change) asked while the player goes back does not keep it at the end.
        function test_aSecondRunAfterTheEndOfTheVideo_data() {
            return [ { tag: "after go-to-start", goToStart: true }, { tag: "from the end", goToStart: false } ]
        }

        function test_aSecondRunAfterTheEndOfTheVideo(data) {
            const video = archiveTest.writeVideo("carotid.mp4", 50)
            currentStudy([video])
            const view = makeView({ sourceOrigin: "VIDEOFILE" }, true)
            const player = view.player
            tryVerify(() => player.videoFps === 25 && player.videoResolution.width === 160, 30000,
                      "the study's video is open")
            makeReady(view, Qt.point(80, 60), Qt.point(60, 50))
            // A drawn line: review takes it back from the frames' records.
            view.diameterCalibrationLine.logicalLength = 10
            view.diameterCalibrationLine.setFromPoints(Qt.point(150, 10), Qt.point(150, 110))
            view.startAcquisition()
            tryVerify(() => view.isReviewMode(), 30000, "the first run ends in review")
            verify(player.endOfVideo)
            const first = view.instantDiameterData.datasize()
            if (data.goToStart) {
                mouseClick(findChild(player, "stopButton"))
                view.refreshPausedFrame()
                tryVerify(() => player.realPosition < 0.001 && !player.endOfVideo, 10000,
                          "go-to-start shows the first frame")
            }
            view.startAcquisition()
            view.refreshPausedFrame()
            verify(view.dataCollecting)
            tryVerify(() => player.isPlaying, 10000, "the second run plays")
            tryVerify(() => view.isReviewMode(), 30000, "the second run ends in review")
            compare(view.instantDiameterData.datasize(), first, "the second run's results were kept")
        }

        function test_aGrabberAcquisitionRecordsAndReviewsItsFile() {
            GrabberManager.announceLavfi([{ name: "lavfi", friendlyName: "Test source",
                                            graph: "testsrc=size=320x240:rate=25", fps: 25 }])
            verify(window.device)
            const study = currentStudy([])
            const view = makeView({ sourceOrigin: "GRABBER", grabberDevice: window.device }, true)
            tryVerify(() => view.player.isLiveSource && view.player.videoResolution.width === 320, 30000,
                      "the grabber plays")
            makeReady(view, Qt.point(160, 120), Qt.point(120, 160))
            view.studyDuration = 1
            view.startAcquisition()
            compare(CAR.currentStudyFile.namePrefix, "data_0")
            tryVerify(() => view.player.recording, 30000, "the recorder records")
            tryVerify(() => view.instantDiameterData.actual_length() > 1.5, 30000, "results of 1.5 s")
            view.stopAcquisition()
            verify(view.isReviewMode())
            verify(view.recordedVideoLoaded)
            tryVerify(() => view.player.isVideoSource && !view.player.isLiveSource, 30000,
                      "the recording is loaded once its file is closed")
            const url = CAR.currentStudyFile.fileUrl().toString()
            compare(view.player.source, url)
            verify(viewFixtures.videoFrames(url) >= 25, "the recording reads whole")
            compare(study.files.length, 1)
        }
    }
}
