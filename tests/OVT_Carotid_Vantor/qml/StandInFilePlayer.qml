import QtQuick
import OVTCommon 1.0
import ROIs 1.0
import OVTCarotidTest 1.0

// The file player of the carotid analysis view for the tests: it keeps the calls it gets and, for the
// test's frames, hands a pulsating artery to the plug-in from a thread of its own (`deliverFrame`), as
// the video player does; its recorder only says when it closed a recording (`mdkEncoder`).
Item {
    readonly property alias player: mediaPlayer
    readonly property alias mediaPanel1: mediaPanel

    MediaPanel {
        id: mediaPanel
        objectName: "mediaPanel1"
        anchors.fill: parent

        property AbstractROI aROI_rectangleVP_doppler: null
    }

    Item {
        id: mediaPlayer
        objectName: "standInFilePlayer"
        anchors.fill: parent

        property var plugin: CAR
        property string source: ""
        property var grabberDevice: null
        property string outputFile: ""
        property rect cropArea: Qt.rect(0, 0, 0, 0)
        property bool initToEnd: false
        property bool zoomable: false
        property bool disablePlayButton: false
        property var validIntervals: []
        property real videoFps: 25
        property size videoResolution: Qt.size(240, 240)
        property real frameTime: 0
        readonly property real realPosition: frameTime
        readonly property Item mediaContainerArea: mediaPanel
        // The picture kept by storeImage(), and the frame getImage() answers (the picture unless a case
        // sets one).
        property var storedImage: null
        property var storedImageArgs: []
        property var currentImage: undefined
        property real durationSeconds: 10
        property string playerState: "Stopped"
        readonly property bool isPlaying: playerState === "Playing"
        readonly property bool endOfVideo: frameTime >= durationSeconds - 0.001
        readonly property alias videoAreaLoader: areaLoader
        readonly property QtObject mediaController: QtObject {
            readonly property QtObject mdkEncoder: QtObject {
                property bool recording: false
                signal recordingClosed()
            }
        }
        readonly property alias feeder: frameFeeder
        property var calls: []

        signal seeked(real seconds)
        signal steppedForward(real seconds)
        signal steppedBackward(real seconds)
        signal positionChanged(var time)
        signal endOfVideoReached()
        signal playerPaused()
        signal playerInitialized()

        function called(name) {
            calls = calls.concat([name])
        }

        function count(name) {
            return calls.filter((c) => c === name).length
        }

        function restartPlayer() { called("restartPlayer") }
        function refreshFrame() { called("refreshFrame") }
        function playPlayer() { called("playPlayer"); playerState = "Playing" }
        function playWithRefreshPlayer() { called("playWithRefreshPlayer"); playerState = "Playing" }
        function pausePlayer() { called("pausePlayer"); playerState = "Paused"; playerPaused() }
        function goToStartPlayer() { called("goToStartPlayer"); frameTime = 0 }
        function getImage() { return currentImage === undefined ? storedImage : currentImage }
        function storeImage(image, w, h, nearRoi, x, y, rw, rh) {
            called("storeImage")
            storedImage = image
            storedImageArgs = [w, h, nearRoi, x, y, rw, rh]
        }
        function getStoredImage() { return storedImage }
        function stopAndPlayPlayer() { called("stopAndPlayPlayer"); playerState = "Playing" }
        function startRecordingPlayer() {
            called("startRecordingPlayer")
            mediaController.mdkEncoder.recording = true
        }
        function stopRecordingPlayer() {
            called("stopRecordingPlayer")
            mediaController.mdkEncoder.recording = false
        }
        function seekToPlayer(seconds) {
            called("seekToPlayer")
            frameTime = seconds
            seeked(seconds)
        }
        function stepForwardPlayer() {
            frameTime = frameTime + 1 / videoFps
            steppedForward(frameTime)
        }
        function stepBackwardPlayer() {
            frameTime = Math.max(0, frameTime - 1 / videoFps)
            steppedBackward(frameTime)
        }
        // A frame shown at `time`: analysed on the feeder's thread, its results queued.
        function deliverFrame(time) {
            frameTime = time
            frameFeeder.feed(time)
            positionChanged(time)
        }

        FrameFeeder {
            id: frameFeeder
            plugin: mediaPlayer.plugin
        }

        Loader {
            id: areaLoader
            objectName: "utilityLoader"
            x: 0
            y: 0
        }
    }
}
