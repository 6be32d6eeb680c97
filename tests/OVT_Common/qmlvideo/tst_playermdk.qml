import QtQuick
import QtTest
import OVTCommon 1.0
import OVTTest 1.0
import OVTVideoTest 1.0

// The video player on the real video item and recorder: test videos made by ffmpeg (25 frames a
// second, a key frame every second), a still picture and lavfi test sources standing in for cameras.
TestMainWindow {
    id: window

    // The device of the last announcement.
    property var device: null
    property string tenSeconds: ""
    property string still: ""

    Connections {
        target: GrabberManager
        function onDevicesReady(devices) {
            window.device = devices.length > 0 ? devices[devices.length - 1] : null
        }
    }

    Component {
        id: hostComponent
        Item {
            x: 20
            y: 20
            width: 640
            height: 515
            readonly property alias player: player
            readonly property alias plugin: counter

            FrameCountingPlugin {
                id: counter
            }

            MediaPanel {
                id: mediaPanel
                anchors.fill: parent
            }

            PlayerMdk {
                id: player
                anchors.fill: parent
                plugin: counter
            }

            // Made here, where the media panel is in scope, as a host's overlay is.
            readonly property Component workArea: Component {
                WorkArea {
                    targetPlayer: player
                    targetMedia: player.mediaContainerArea
                }
            }
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: pictureComponent
        Rectangle {
            width: 64
            height: 48
            color: "#3366cc"
        }
    }

    OVTTestCase {
        name: "PlayerMdk"

        function initTestCase() {
            tenSeconds = viewFixtures.makeTestVideo("ten.mp4", 10)
            verify(tenSeconds !== "", "ffmpeg made the test video")
        }

        function spy(target, signalName) {
            return createTemporaryObject(spyComponent, window, { target: target, signalName: signalName })
        }

        function part(host, name) {
            return findChild(host.player, name)
        }

        function makeHost(properties) {
            const host = createTemporaryObject(hostComponent, window, properties || {})
            verify(host)
            return host
        }

        // Loads the source and waits for its set-up; a video then stands on the start of its clip.
        function load(host, source) {
            const player = host.player
            const initialized = spy(player, "playerInitialized")
            const seeked = spy(player, "seeked")
            player.source = source
            player.restartPlayer()
            tryCompare(initialized, "count", 1, 30000)
            if (player.isVideoSource)
                tryCompare(seeked, "count", 1, 30000)
        }

        function loadGrabber(host, graph) {
            GrabberManager.announceLavfi([{ name: "lavfi", friendlyName: "Test source", graph: graph, fps: 25 }])
            const initialized = spy(host.player, "playerInitialized")
            host.player.source = ""
            host.player.grabberDevice = window.device
            host.player.restartPlayer()
            // Its set-up comes queued, and would otherwise be taken for the next load's.
            tryCompare(initialized, "count", 1, 30000)
            tryVerify(function() { return host.player.isLiveSource && host.plugin.count() > 0 }, 30000,
                      "the grabber's frames reach the plug-in")
        }

        function seekAndWait(player, seconds) {
            const seeked = spy(player, "seeked")
            player.seekToPlayer(seconds)
            tryCompare(seeked, "count", 1, 30000)
            return seeked.signalArguments[0][0]
        }

        function test_lastFrameOfATenSecondVideo() {
            const host = makeHost()
            const player = host.player
            const ends = spy(player, "endOfVideoReached")
            load(host, tenSeconds)
            compare(player.durationSeconds, 10)
            compare(player.videoFps, 25)
            compare(player.lastFrameTime, 9.92)
            compare(player.endAt, 9.92)
            compare(player.actualDuration, 9.92)
            verify(!player.clipEnabled)
            compare(part(host, "totalTime").text, "00:09.920")
            compare(part(host, "offlineTextTime").text, "00:00.000")
            compare(player.realPosition, 0)
            verify(!player.endOfVideo)
            compare(ends.count, 0, "the set-up of a load reaches no end")
            verify(player.isPaused)

            seekAndWait(player, 9.5)
            player.playPlayer()
            tryCompare(ends, "count", 1, 30000)
            verify(player.realPosition >= 9.92 - 0.001, "at " + player.realPosition)
            tryVerify(function() { return player.isPaused }, 30000)
            verify(player.endOfVideo)
            verify(part(host, "playButton").disarmed)
            verify(part(host, "nextFrameButton").disarmed)
            compare(ends.count, 1)

            // Stop goes back to the start and leaves the end.
            const seeked = spy(player, "seeked")
            mouseClick(part(host, "stopButton"))
            tryCompare(seeked, "count", 1, 30000)
            compare(player.realPosition, 0)
            verify(!player.endOfVideo)
            verify(!part(host, "playButton").disarmed)
        }

        // A file loaded after a grabber (the test view playing back its recording) reaches no end while
        // its length is not known yet.
        function test_aFileAfterAGrabberReachesNoEndAtItsStart() {
            const host = makeHost()
            const player = host.player
            loadGrabber(host, "testsrc=size=160x120:rate=25")
            const ends = spy(player, "endOfVideoReached")
            load(host, tenSeconds)
            compare(ends.count, 0)
            verify(!player.endOfVideo)
            compare(player.endAt, 9.92)
        }

        function test_clipInterval() {
            const host = makeHost({ "player.startAt": 2, "player.maxDuration": 3 })
            const player = host.player
            const ends = spy(player, "endOfVideoReached")
            load(host, tenSeconds)
            verify(player.clipEnabled)
            compare(player.endAt, 5)
            compare(player.mediaController.stopFrameTime, 5)
            compare(player.actualDuration, 3)
            compare(player.realPosition, 2, "the start of the clip")
            compare(part(host, "offlineTextTime").text, "00:00.000")
            compare(part(host, "totalTime").text, "00:03.000")
            verify(part(host, "prevFrameButton").disarmed, "disarmed at 2.001 s and below")
            verify(!part(host, "nextFrameButton").disarmed)

            seekAndWait(player, 4.6)
            compare(part(host, "offlineTextTime").text, "00:02.600")
            player.playPlayer()
            tryCompare(ends, "count", 1, 30000)
            tryVerify(function() { return player.isPaused }, 30000)
            verify(player.realPosition >= 5 - 0.001 && player.realPosition < 5.1, "at " + player.realPosition)
            compare(ends.count, 1)

            mouseClick(part(host, "stopButton"))
            tryCompare(player, "realPosition", 2, 30000)
            verify(!player.endOfVideo)
        }

        function test_withoutLengthTheStartStillHolds() {
            const host = makeHost({ "player.startAt": 2 })
            const player = host.player
            load(host, tenSeconds)
            verify(!player.clipEnabled)
            compare(player.actualDuration, 9.92)
            compare(player.endAt, 9.92)
            compare(player.realPosition, 2)
            compare(seekAndWait(player, 1), 2)
        }

        // A seek before the clip lands on its start, and the plug-in gets that frame and the ones after.
        function test_seekBelowTheStartReachesThePlugin_data() {
            return [
                { tag: "seek", seek: function(host) { host.player.seekToPlayer(0.5) } },
                { tag: "timeline release left of it", seek: function(host) {
                    const timeline = part(host, "timeline")
                    mousePress(timeline, 30, timeline.height / 2)
                    mouseMove(timeline, -40, timeline.height / 2)
                    mouseRelease(timeline, -40, timeline.height / 2)
                } }
            ]
        }

        function test_seekBelowTheStartReachesThePlugin(row) {
            const host = makeHost({ "player.startAt": 2, "player.maxDuration": 3 })
            const player = host.player
            load(host, tenSeconds)
            seekAndWait(player, 3)
            host.plugin.clear()
            const seeked = spy(player, "seeked")
            row.seek(host)
            tryCompare(seeked, "count", 1, 30000)
            compare(seeked.signalArguments[0][0], 2)
            tryVerify(function() { return host.plugin.count() === 1 }, 30000, "the frame at the start is handed on")
            compare(host.plugin.lastTime(), 2)
            const stepped = spy(player, "steppedForward")
            player.stepForwardPlayer()
            tryCompare(stepped, "count", 1, 30000)
            tryVerify(function() { return host.plugin.count() === 2 }, 30000, "the step reaches the plug-in")
            compare(host.plugin.times().map((t) => Math.round(t * 1000)), [2000, 2040])
        }

        function test_maximumZoomFollowsTheWidth_data() {
            return [
                { tag: "640", width: 640 },
                { tag: "800", width: 800 },
                { tag: "1024", width: 1024 },
                { tag: "320", width: 320 }
            ]
        }

        function test_maximumZoomFollowsTheWidth(row) {
            const host = makeHost({ width: row.width })
            const ratio = Screen.devicePixelRatio
            compare(host.player.maxZoomFactor, Math.trunc(16406.8 * Math.pow(row.width, -1.000725) / ratio))
            compare(host.player.maxZoomFor(640, 1), 25)
            compare(host.player.maxZoomFor(800, 2), 10)
            compare(host.player.maxZoomFor(0, 1), 1, "no width, no zoom")
        }

        function test_speedButtonCyclesAndAReloadStartsAtTheFirst() {
            const host = makeHost()
            const player = host.player
            load(host, tenSeconds)
            const button = part(host, "velocityButton")
            const text = part(host, "speedText")
            compare(text.text, "1x")
            const rows = [["2x", 2], ["5x", 5], ["10x", 10], ["MAX", 100], ["1x", 1]]
            for (const [label, rate] of rows) {
                mouseClick(button)
                compare(text.text, label)
                compare(player.mediaController.playbackRate, rate, label)
            }
            compare(player.speedIndex, 0)
            mouseClick(button)
            mouseClick(button)
            compare(text.text, "5x")
            load(host, tenSeconds)
            compare(player.speedIndex, 0)
            compare(text.text, "1x")
            compare(player.mediaController.playbackRate, 1)
        }

        function test_imageKeepsTheFileBarWithoutControls() {
            const picture = createTemporaryObject(pictureComponent, window)
            const file = viewFixtures.fileUrl("still.png")
            let saved = false
            picture.grabToImage(function(result) { saved = result.saveToFile(file.replace("file://", "")) })
            tryVerify(function() { return saved }, 30000)
            const host = makeHost()
            const player = host.player
            load(host, file)
            verify(player.isImageSource)
            verify(!player.isVideoSource)
            verify(!player.isLiveSource)
            compare(player.videoResolution, Qt.size(64, 48))
            verify(part(host, "offlineVideoBar").visible)
            verify(!part(host, "liveVideoBar").visible)
            for (const name of ["stopButton", "playButton", "velocityButton", "prevFrameButton", "nextFrameButton",
                                "offlineTextTime", "timeline", "totalTime", "offlineSettingsButton"])
                verify(!part(host, name).visible, name)
            // Its frame goes to the plug-in again, without a refreshed signal.
            tryVerify(function() { return !player.isPlaying }, 30000)
            const before = host.plugin.count()
            const refreshed = spy(player, "refreshed")
            player.refreshFrame()
            tryVerify(function() { return host.plugin.count() === before + 1 }, 30000)
            compare(refreshed.count, 0)
        }

        function test_grabberShowsTheLiveBar() {
            const host = makeHost()
            const player = host.player
            loadGrabber(host, "testsrc=size=160x120:rate=25")
            verify(!player.endOfVideo)
            verify(part(host, "liveVideoBar").visible)
            verify(!part(host, "offlineVideoBar").visible)
            verify(part(host, "liveTextTime").visible)
            verify(part(host, "liveSettingsButton").visible)
            for (const name of ["recordButton", "stopRecButton", "recordingLamp"])
                verify(!part(host, name).visible, name)
            player.showRecordButton = true
            for (const name of ["recordButton", "stopRecButton", "recordingLamp"])
                verify(part(host, name).visible, name)
            verify(!part(host, "stopRecButton").enabled)
            compare(part(host, "recordButton").tooltipText, "Start recording")
            player.stopPlayer()
        }

        // Frames the plug-in gets while the recorder writes are the file's frames; the five after every
        // play request go to neither; a resume moves the clock on by one frame period.
        function test_recordingAGrabber() {
            const file = viewFixtures.fileUrl("recording.mp4")
            verify(viewFixtures.removeFile(file))
            const host = makeHost({ "player.outputFile": file, "player.showRecordButton": true })
            const player = host.player
            const video = player.mediaController
            loadGrabber(host, "testsrc=size=160x120:rate=25")
            tryCompare(player, "videoFps", 25)
            let frames = 0
            const count = function() { ++frames }
            video.frameTimeChanged.connect(count)

            // The item's signals come queued, its state change after the frames before it: once the
            // changes asked for have come, every frame before them has been counted.
            const settle = function(changes, signalsExpected) {
                tryCompare(changes, "count", signalsExpected, 30000)
                compare(player.playerState, "Paused")
            }
            // Frames of a stretch of playback: [decoded, handed on].
            const stretch = function(minimum) {
                const decoded = frames
                const handed = host.plugin.count()
                const changes = spy(video, "playerStateChanged")
                player.playPlayer()
                tryVerify(function() { return host.plugin.count() >= handed + minimum }, 30000)
                player.pausePlayer()
                settle(changes, 2)
                return [frames - decoded, host.plugin.count() - handed]
            }

            const firstPause = spy(video, "playerStateChanged")
            player.pausePlayer()
            settle(firstPause, 1)
            const start = host.plugin.count()
            mouseClick(part(host, "recordButton"))
            verify(player.recording && player.encoding)
            compare(part(host, "recordButton").tooltipText, "Pause recording")
            const first = stretch(20)
            compare(first[0] - first[1], 5, "the first frames after the play request")

            mouseClick(part(host, "recordButton"))
            verify(player.recording && !player.encoding)
            compare(part(host, "recordButton").tooltipText, "Resume recording")
            const paused = player.realPosition
            mouseClick(part(host, "recordButton"))
            verify(player.encoding)
            compare(Math.round((player.realPosition - paused) * 1000), 40)
            const second = stretch(20)
            compare(second[0] - second[1], 5)
            video.frameTimeChanged.disconnect(count)

            const closed = spy(video.mdkEncoder, "recordingClosed")
            mouseClick(part(host, "stopRecButton"))
            verify(!player.recording)
            tryCompare(closed, "count", 1, 30000)
            compare(viewFixtures.videoFrames(file), host.plugin.count() - start)
            player.stopPlayer()
        }

        function test_keysOnTheVideoArea() {
            const host = makeHost({ "player.startAt": 2 })
            const player = host.player
            const paused = spy(player, "playerPaused")
            const played = spy(player, "playedAfterPause")
            findChild(player, "videoContainer").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(paused.count + played.count, 0, "stopped: Space does nothing")
            verify(player.isStopped)
            load(host, tenSeconds)
            verify(part(host, "prevFrameButton").disarmed)
            const back = spy(player, "steppedBackward")
            keyClick(Qt.Key_Left)
            tryCompare(back, "count", 1, 30000)
            const forward = spy(player, "steppedForward")
            keyClick(Qt.Key_Right)
            tryCompare(forward, "count", 1, 30000)
            // Space acts on the state the item has reported.
            tryCompare(player, "isPaused", true, 30000)
            // The signals follow the item's report of its new state.
            keyClick(Qt.Key_Space)
            tryCompare(played, "count", 1, 30000)
            tryVerify(function() { return player.isPlaying }, 30000)
            keyClick(Qt.Key_Space)
            tryCompare(paused, "count", 1, 30000)
            tryVerify(function() { return player.isPaused }, 30000)
        }

        function test_debugLines() {
            const host = makeHost()
            const player = host.player
            verify(!part(host, "debugWindow").visible, "off without its flag")
            load(host, tenSeconds)
            player.showDebugWindow = true
            const window_ = part(host, "debugWindow")
            verify(window_.visible)
            compare([window_.width, window_.height], [400, 160])
            compare(window_.x + window_.width, player.width)
            const lines = Array.from(part(host, "debugLines").children, (line) => line.text)
            compare(lines.slice(0, 4), ["realPosition: 0.000", "duration:10000  -  ActDur: 9.920",
                                        "startAt: 0.000 endAt: 9.920 maxDuration: 0", "PlayerState: Paused"])
            compare(lines[4], "MediaStatus: " + player.mediaStatus)
            compare(lines[5], "width:160    height: 120    fps: 25")
            verify(lines[6].startsWith("mouseX: "))
        }

        // What the host loads over the video keeps the frame size in frame pixels as the player resizes.
        function test_overlayKeepsTheFrameSize() {
            const host = makeHost()
            const player = host.player
            load(host, tenSeconds)
            player.videoAreaLoader.sourceComponent = host.workArea
            const area = player.videoAreaLoader.item
            compare([area.width, area.height], [160, 120])
            host.width = 500
            compare([area.width, area.height], [160, 120])
            const corner = area.mapToItem(player.mediaContainerArea, 160, 120)
            const container = player.mediaContainerArea
            // Fitted and centred: the frame's far corner at the fitted size's edge.
            const s = Math.min(container.width / 160, container.height / 120)
            compare(corner.x, (container.width + 160 * s) / 2)
            compare(corner.y, (container.height + 120 * s) / 2)
        }
    }
}
