import QtQuick
import QtQuick.Controls
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import "../../../OVT_Sandbox/qml/testviews"

// The player test view with the real video player, lavfi test sources standing in for cameras.
TestMainWindow {
    id: window

    Component {
        id: viewComponent
        TestPlayerMdk {}
    }

    OVTTestCase {
        name: "TestPlayerMdkGL"

        function item(view, name) {
            return findChild(view.contentItem, name)
        }

        function test_recordsTheLastGrabberAndPlaysTheRecordingBack() {
            const recording = "file://" + viewFixtures.desktopFolder() + "/testGrabber.mp4"
            verify(viewFixtures.removeFile(recording))
            const view = createTemporaryObject(viewComponent, window)
            view.open()
            tryCompare(view, "opened", true)
            GrabberManager.announceLavfi([
                { name: "first", friendlyName: "First 160x120", graph: "testsrc=size=160x120:rate=25", fps: 25 },
                { name: "last", friendlyName: "Last 320x240", graph: "testsrc=size=320x240:rate=25", fps: 25 }
            ])
            compare(view.selectedDevice.name, "last")
            const player = view.playerQml
            const video = player.mediaController
            compare(player.outputFile, recording)
            // The player's own recorder, which its video item records with once a grabber plays.
            let recorder = null

            mouseClick(item(view, "restartButton"))
            tryVerify(function() { return video.isLiveSource && video.frameSize.width === 320 }, 30000,
                      "the last grabber plays")
            recorder = video.mdkEncoder
            verify(recorder)
            // The recorder takes the grabber's frame rate as it is reported.
            tryCompare(recorder, "frameRate", 25)
            mouseClick(item(view, "startRecButton"))
            verify(recorder.recording)
            verify(player.recording)
            // Two seconds of the recording's own clock.
            tryVerify(function() { return recorder.encoderFrameTime >= 2000 }, 30000)

            mouseClick(item(view, "recPlayButton"))
            verify(!recorder.recording)
            // Loaded once the recorder has finished the file.
            tryCompare(player, "source", recording, 5000)
            compare(item(view, "sourceText").text, "FILE: " + recording)
            // A file stops on its first frame once loaded.
            tryVerify(function() { return video.isVideoSource && !video.isLiveSource && video.playerState === "Paused" },
                      30000, "the recording loads")
            verify(video.duration >= 1500, "duration " + video.duration)
            verify(viewFixtures.videoFrames(recording) >= 40)
            mouseClick(item(view, "playButton"))
            tryVerify(function() { return video.frameTime >= 0.5 }, 30000, "the recording plays")
            tryCompare(item(view, "stateText"), "text", "playerState: " + video.playerState)
            mouseClick(item(view, "stopButton"))
            tryVerify(function() { return video.playerState === "Stopped" }, 30000)
        }

        function test_reloadStopsTheOldPlayer() {
            const view = createTemporaryObject(viewComponent, window)
            view.open()
            tryCompare(view, "opened", true)
            GrabberManager.announceLavfi([
                { name: "only", friendlyName: "Only", graph: "testsrc=size=160x120:rate=25", fps: 25 }
            ])
            mouseClick(item(view, "restartButton"))
            const old = view.playerQml.mediaController
            tryVerify(function() { return old.isLiveSource && old.frameSize.width === 160 }, 30000)
            mouseClick(item(view, "reloadButton"))
            const video = view.playerQml.mediaController
            verify(video !== old)
            compare(view.playerQml.grabberDevice, view.selectedDevice)
            mouseClick(item(view, "restartButton"))
            tryVerify(function() { return video.isLiveSource && video.frameSize.width === 160 }, 30000)
            mouseClick(item(view, "stopButton"))
        }
    }
}
