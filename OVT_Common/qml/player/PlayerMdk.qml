import QtQuick
import Nuvrel 1.0
import OVTCommon.Controls
import "../timeUtils.js" as TimeUtils

// The video player of files, still images and frame grabbers: the video item decodes, shows and hands
// every frame to `plugin` (and, for a grabber, to the recorder first); this view chooses the source,
// drives the item, keeps the clip interval [startAt, endAt] and shows the controls, times and state.
// A host sets `source` or `grabberDevice` and calls `restartPlayer()`.
BaseMediaPlayer {
    id: mediaPlayer

    color: "#111111"
    maxZoomFactor: maxZoomFor(width, Screen.devicePixelRatio)

    readonly property bool isLiveSource: vplayer.isLiveSource
    readonly property bool isVideoSource: vplayer.isVideoSource
    readonly property bool isImageSource: vplayer.isImageSource
    readonly property var mediaController: vplayer
    readonly property var output: vplayer
    readonly property var effect: vplayer
    readonly property alias videoAreaLoader: utilityLoader
    property alias plugin: vplayer.plugin
    property alias source: vplayer.source
    property alias grabberDevice: vplayer.device
    property url outputFile: ""
    readonly property real videoFps: vplayer.videoFps
    property rect cropArea: Qt.rect(0, 0, 0, 0)
    property int zoomDim: 28
    property bool mouseAreaEnabled: true
    property bool initToEnd: false
    property bool borderOnButton: true
    property int buttonDim: 20
    property color colorOn: ovtGS.menuItemColorOn
    property color colorOff: ovtGS.menuItemColorOff
    property bool showStopButton: isVideoSource
    property bool showPlayButton: isVideoSource
    property bool showVelocityButton: isVideoSource
    property bool showPrevNextButton: isVideoSource
    property bool showOfflineTextTime: isVideoSource
    property bool showTimeline: isVideoSource
    property bool showTotalTime: isVideoSource
    property bool showOfflineSettingsButton: isVideoSource
    property bool showRecordButton: false
    property bool showLiveTextTime: isLiveSource
    property bool showLiveSettingsButton: isLiveSource
    property bool showMilliseconds: true
    property bool disablePlayButton: false
    property bool showDebugWindow: settingsManager.getConfigSettingValue("ENABLE_VIDEO_DEBUG_DATA") === true
    property real durationSeconds: 0
    readonly property real realPosition: isLiveSource ? encoder.encoderFrameTime / 1000 : vplayer.frameTime
    readonly property bool recording: encoder.recording
    readonly property bool encoding: encoder.encoding
    readonly property size videoResolution: vplayer.frameSize
    readonly property Item mediaContainerArea: videoContainer
    property alias markers: timeline.markers
    property real startAt: 0
    readonly property real endAt: vplayer.stopFrameTime
    property real maxDuration: 0
    readonly property bool clipEnabled: startAt >= 0 && maxDuration > 0
    // The start of the second-to-last frame, to the millisecond below: the item never shows the very
    // last frame of a file. Without a known rate there is no such frame yet.
    readonly property real lastFrameTime: videoFps > 0 ? Math.floor(1000 * (durationSeconds - 2 / videoFps)) / 1000 : 0
    readonly property real actualDuration: clipEnabled ? endAt - startAt : lastFrameTime
    readonly property bool isPlaying: playerState === "Playing"
    readonly property bool isPaused: playerState === "Paused"
    readonly property bool isStopped: playerState === "Stopped"
    readonly property string playerState: vplayer.playerState
    readonly property string mediaStatus: vplayer.mediaStatus
    readonly property bool endOfVideo: !isLiveSource && vplayer.frameTime >= vplayer.stopFrameTime - 0.001
    property var validIntervals
    readonly property bool hovered: videoPlayerMouseArea.containsMouse
    readonly property alias xPointer: timeline.positionOnTimeline
    readonly property alias tlHovered: timeline.hovered
    property int speedIndex: 0
    property int bufferSize: 0
    property bool enableBufferSize: false
    property var focusGroups: [stopButton, playButton, velocityButton, prevFrameButton, nextFrameButton, recordButton,
                               stopRecButton, timeline, offlineSettingsButton, liveSettingsButton]

    signal rightClicked()
    signal leftClicked()
    signal frameReceived()
    signal positionChanged(var time)
    signal videoRestarted()
    signal endOfVideoReached()
    signal seeked(real seconds)
    signal refreshed(real seconds)
    signal steppedForward(real seconds)
    signal steppedBackward(real seconds)
    signal playedAfterStop()
    signal playedAfterPause()
    signal playerPaused()
    signal playerInitialized()
    signal mouseMoving()

    // 16406.8 × width^-1.000725 over the device pixel ratio, the fraction dropped; never below 1, which
    // the clamp of the zoom to its maximum needs (a player without width has no zoom to give).
    function maxZoomFor(playerWidth, ratio) {
        const factor = 16406.8 * Math.pow(playerWidth, -1.000725) / ratio
        return isFinite(factor) ? Math.max(1, Math.trunc(factor)) : 1
    }

    function timeText(seconds) {
        return showMilliseconds ? TimeUtils.secondsToTimeLongString(seconds) : TimeUtils.secondsToTimeString(seconds)
    }

    function updatePlayer() {
        vplayer.zoomFactor = mediaPanel.areaZoom.xScale
        vplayer.zoomCenter = zoomCenter
        vplayer.scaleFactor = mediaPanel.areaScale.xScale
        vplayer.renderVideo()
    }

    // A reload also goes back to the first speed, which the item's own rate returns to.
    function restartPlayer() {
        vplayer.stopMdk()
        vplayer.resetMdk()
        resetZoom()
        speedIndex = 0
        vplayer.loadSourceMdk()
    }

    function renderVideo() {
        vplayer.renderVideo()
    }

    function storeImage(image, w, h, bNearROI, rx, ry, rw, rh) {
        vplayer.storeImageMdk(image, w, h, bNearROI, rx, ry, rw, rh)
    }

    function getStoredImage() {
        return vplayer.getStoredImageMdk()
    }

    function getImage() {
        return vplayer.getLastImageMdk(false)
    }

    function getImagePreview() {
        return vplayer.getLastImageMdk(true)
    }

    function refreshFrame() {
        vplayer.refreshFrameMdk()
    }

    function pausePlayer() {
        vplayer.pauseMdk()
        playerPaused()
    }

    // The state is read before the request: the item may already be playing when the call returns.
    function reportPlayRequest(wasStopped, wasPaused) {
        if (wasStopped)
            playedAfterStop()
        if (wasPaused)
            playedAfterPause()
    }

    function playPlayer() {
        const wasStopped = vplayer.isStoppedMdk()
        const wasPaused = vplayer.isPausedMdk()
        vplayer.playMdk()
        reportPlayRequest(wasStopped, wasPaused)
    }

    function playWithRefreshPlayer() {
        const wasStopped = vplayer.isStoppedMdk()
        const wasPaused = vplayer.isPausedMdk()
        vplayer.playWithRefreshMdk()
        reportPlayRequest(wasStopped, wasPaused)
    }

    function stopPlayer() {
        vplayer.stopMdk()
    }

    function stopAndPlayPlayer() {
        vplayer.stopAndPlayMdk()
    }

    // A time before the clip is asked as the clip's start: the item would go there anyway, but hold
    // the plug-in's frames back waiting for a frame near the time asked, which never comes.
    function seekToPlayer(seconds) {
        vplayer.seekTimeMdk(Math.trunc(Math.max(seconds, startAt) * 1000))
    }

    function goToStartPlayer() {
        vplayer.goToStartMdk()
    }

    function goToEndPlayer() {
        vplayer.goToEndMdk()
    }

    function stepForwardPlayer() {
        vplayer.pauseMdk()
        vplayer.stepForwardMdk()
    }

    function stepBackwardPlayer() {
        vplayer.pauseMdk()
        vplayer.stepBackwardMdk()
    }

    function startRecordingPlayer() {
        encoder.startRecording()
    }

    function pauseRecordingPlayer() {
        encoder.pauseRecording()
    }

    function stopRecordingPlayer() {
        encoder.stopRecording()
        encoder.initializeEncoder()
    }

    function nextSpeed() {
        speedIndex = (speedIndex + 1) % speed.count
        vplayer.playbackRate = speed.get(speedIndex).rate
    }

    onVideoResolutionChanged: {
        vplayer.zoomCenter = Qt.point(videoResolution.width / 2, videoResolution.height / 2)
        updateZoom()
    }

    // Written only here: a later change of the clip takes effect with the next last frame.
    onLastFrameTimeChanged: vplayer.stopFrameTime = clipEnabled ? Math.min(startAt + maxDuration, lastFrameTime)
                                                                : lastFrameTime

    onRealPositionChanged: positionChanged(realPosition)

    onEndOfVideoChanged: {
        if (endOfVideo && vplayer.duration > 0) {
            vplayer.pauseMdk()
            endOfVideoReached()
        }
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Space) {
            if (isPlaying)
                pausePlayer()
            else if (isPaused)
                playPlayer()
            event.accepted = true
        } else if (event.key === Qt.Key_Left) {
            stepBackwardPlayer()
            event.accepted = true
        } else if (event.key === Qt.Key_Right) {
            stepForwardPlayer()
            event.accepted = true
        }
    }

    Connections {
        target: vplayer
        function onDurationChanged() {
            if (vplayer.duration > 0)
                mediaPlayer.durationSeconds = vplayer.duration / 1000
        }
        function onInitialized() {
            if (vplayer.isVideoSource) {
                if (mediaPlayer.initToEnd)
                    mediaPlayer.goToEndPlayer()
                else
                    mediaPlayer.goToStartPlayer()
            }
            mediaPlayer.playerInitialized()
        }
        function onSeeked(seconds) {
            mediaPlayer.seeked(seconds)
        }
        function onRefreshed(seconds) {
            mediaPlayer.refreshed(seconds)
        }
        function onSteppedForward(seconds) {
            mediaPlayer.steppedForward(seconds)
        }
        function onSteppedBackward(seconds) {
            mediaPlayer.steppedBackward(seconds)
        }
    }

    Timer {
        id: bufferSizeTimer
        objectName: "bufferSizeTimer"
        interval: 200
        repeat: true
        running: mediaPlayer.enableBufferSize
        onTriggered: mediaPlayer.bufferSize = vplayer.getBufferSizeMdk()
    }

    ListModel {
        id: speed
        ListElement { text: "1x"; rate: 1 }
        ListElement { text: "2x"; rate: 2 }
        ListElement { text: "5x"; rate: 5 }
        ListElement { text: "10x"; rate: 10 }
        ListElement { text: "MAX"; rate: 100 }
    }

    Rectangle {
        id: videoContainer
        objectName: "videoContainer"
        anchors.fill: parent
        anchors.bottomMargin: 35
        color: "#111111"
        clip: true
        focus: true

        Component.onDestruction: vplayer.stopMdk()

        MouseArea {
            id: videoPlayerMouseArea
            objectName: "videoPlayerMouseArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            hoverEnabled: mediaPlayer.mouseAreaEnabled

            function offset(x, y) {
                return Qt.point(x - width / 2, y - height / 2)
            }

            onClicked: (mouse) => {
                const o = offset(mouse.x, mouse.y)
                if (mouse.button === Qt.RightButton)
                    mediaPlayer.rightClicked()
                else if (mouse.modifiers === (Qt.ControlModifier | Qt.AltModifier))
                    mediaPlayer.zoomOut2(o.x, o.y)
                else if (mouse.modifiers === Qt.ControlModifier)
                    mediaPlayer.zoomIn2(o.x, o.y)
                else
                    mediaPlayer.leftClicked()
            }
            onWheel: (wheel) => {
                const o = offset(wheel.x, wheel.y)
                mediaPlayer.zoom2(wheel.angleDelta.y / 800, o.x, o.y)
            }
            onPressed: (mouse) => {
                if (mouse.button === Qt.RightButton)
                    mediaPlayer.startDrag(Qt.point(mouse.x, mouse.y))
            }
            onMouseXChanged: mediaPlayer.drag(Qt.point(mouseX, mouseY))
            onReleased: mediaPlayer.endDrag()
            onPositionChanged: mediaPlayer.mouseMoving()
        }

        MdkPlayer {
            id: vplayer
            objectName: "vplayer"
            anchors.fill: parent
            mdkEncoder: mediaPlayer.isLiveSource ? encoder : null
            startFrameTime: mediaPlayer.startAt
            playbackRate: 1.0

            Component.onCompleted: encoder.initializeEncoder()
        }

        MdkEncoder {
            id: encoder
            outputFile: mediaPlayer.outputFile
            frameRate: mediaPlayer.videoFps
            desiredVideoResolution: Qt.size(800, 600)
            cropArea: mediaPlayer.cropArea
        }

        // The host's overlay; sized by what it loads, which lays itself out in frame pixels.
        Loader {
            id: utilityLoader
            objectName: "utilityLoader"
            x: 0
            y: 0
        }
    }

    Item {
        id: offlineVideoBar
        objectName: "offlineVideoBar"
        visible: !mediaPlayer.isLiveSource
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        height: mediaPlayer.buttonDim

        Row {
            id: offlineLeftGroup
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5

            ButtonSet02 {
                id: stopButton
                objectName: "stopButton"
                visible: mediaPlayer.showStopButton
                width: mediaPlayer.buttonDim
                height: mediaPlayer.buttonDim
                borderOn: mediaPlayer.borderOnButton
                imageSource: "qrc:/OVT_Common/images/player-stop.png"
                tooltipText: qsTr("Stop")
                onClicked: {
                    vplayer.pauseMdk()
                    mediaPlayer.goToStartPlayer()
                }
            }

            ButtonSet02 {
                id: playButton
                objectName: "playButton"
                visible: mediaPlayer.showPlayButton
                width: mediaPlayer.buttonDim
                height: mediaPlayer.buttonDim
                borderOn: mediaPlayer.borderOnButton
                disarmed: mediaPlayer.endOfVideo || mediaPlayer.disablePlayButton
                imageSource: mediaPlayer.isPlaying ? "qrc:/OVT_Common/images/player-pause.png"
                                                   : "qrc:/OVT_Common/images/player-play.png"
                tooltipText: mediaPlayer.isPlaying ? qsTr("Pause") : qsTr("Play")
                onClicked: {
                    if (mediaPlayer.isPlaying)
                        mediaPlayer.pausePlayer()
                    else
                        mediaPlayer.playPlayer()
                }
            }

            ButtonSet02 {
                id: velocityButton
                objectName: "velocityButton"
                visible: mediaPlayer.showVelocityButton
                width: 30
                height: mediaPlayer.buttonDim
                borderOn: mediaPlayer.borderOnButton
                imageSource: ""
                backLight: "transparent"
                tooltipText: qsTr("Speed")
                onClicked: mediaPlayer.nextSpeed()

                Text {
                    objectName: "speedText"
                    anchors.centerIn: parent
                    font.pixelSize: 12
                    color: velocityButton.hovered ? "white" : mediaPlayer.colorOn
                    text: speed.get(mediaPlayer.speedIndex).text
                }
            }

            ButtonSet02 {
                id: prevFrameButton
                objectName: "prevFrameButton"
                visible: mediaPlayer.showPrevNextButton
                width: mediaPlayer.buttonDim
                height: mediaPlayer.buttonDim
                borderOn: mediaPlayer.borderOnButton
                disarmed: !(mediaPlayer.realPosition > vplayer.startFrameTime + 0.001)
                imageSource: "qrc:/OVT_Common/images/player-prevframe.png"
                tooltipText: qsTr("Step backward")
                onClicked: mediaPlayer.stepBackwardPlayer()
            }

            ButtonSet02 {
                id: nextFrameButton
                objectName: "nextFrameButton"
                visible: mediaPlayer.showPrevNextButton
                width: mediaPlayer.buttonDim
                height: mediaPlayer.buttonDim
                borderOn: mediaPlayer.borderOnButton
                disarmed: !(mediaPlayer.realPosition >= vplayer.startFrameTime - 0.001) || mediaPlayer.endOfVideo
                imageSource: "qrc:/OVT_Common/images/player-nextframe.png"
                tooltipText: qsTr("Step forward")
                onClicked: mediaPlayer.stepForwardPlayer()
            }

            Text {
                id: offlineTextTime
                objectName: "offlineTextTime"
                visible: mediaPlayer.showOfflineTextTime
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 12
                color: "white"
                text: mediaPlayer.timeText(Math.max(mediaPlayer.realPosition - mediaPlayer.startAt, 0))
            }
        }

        TimeLine {
            id: timeline
            objectName: "timeline"
            visible: mediaPlayer.showTimeline
            anchors.left: offlineLeftGroup.right
            anchors.leftMargin: 20
            anchors.right: offlineRightGroup.left
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            height: 14
            showMilliseconds: mediaPlayer.showMilliseconds
            targetPlayer: mediaPlayer
        }

        Row {
            id: offlineRightGroup
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5

            Text {
                id: totalTime
                objectName: "totalTime"
                visible: mediaPlayer.showTotalTime
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 12
                color: "white"
                text: mediaPlayer.timeText(mediaPlayer.actualDuration)
            }

            ButtonSet02 {
                id: offlineSettingsButton
                objectName: "offlineSettingsButton"
                visible: mediaPlayer.showOfflineSettingsButton
                width: mediaPlayer.buttonDim
                height: mediaPlayer.buttonDim
                borderOn: mediaPlayer.borderOnButton
                imageSource: "qrc:/OVT_Common/images/settingsvideo.png"
                tooltipText: qsTr("Settings")
                onClicked: mediaPlayer.settingPanelVisible = !mediaPlayer.settingPanelVisible
            }
        }
    }

    Item {
        id: liveVideoBar
        objectName: "liveVideoBar"
        visible: mediaPlayer.isLiveSource
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        height: mediaPlayer.buttonDim

        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5

            ButtonSet02 {
                id: recordButton
                objectName: "recordButton"
                visible: mediaPlayer.showRecordButton
                width: mediaPlayer.buttonDim
                height: mediaPlayer.buttonDim
                borderOn: mediaPlayer.borderOnButton
                imageSource: !mediaPlayer.recording ? "qrc:/OVT_Common/images/player-rec.png"
                             : mediaPlayer.encoding ? "qrc:/OVT_Common/images/player-pause.png"
                                                    : "qrc:/OVT_Common/images/player-play.png"
                tooltipText: !mediaPlayer.recording ? qsTr("Start recording")
                             : mediaPlayer.encoding ? qsTr("Pause recording") : qsTr("Resume recording")
                onClicked: {
                    if (mediaPlayer.encoding)
                        mediaPlayer.pauseRecordingPlayer()
                    else
                        mediaPlayer.startRecordingPlayer()
                }
            }

            ButtonSet02 {
                id: stopRecButton
                objectName: "stopRecButton"
                visible: mediaPlayer.showRecordButton
                enabled: mediaPlayer.recording
                width: mediaPlayer.buttonDim
                height: mediaPlayer.buttonDim
                borderOn: mediaPlayer.borderOnButton
                imageSource: "qrc:/OVT_Common/images/stop.png"
                tooltipText: qsTr("Stop recording")
                onClicked: mediaPlayer.stopRecordingPlayer()
            }

            Rectangle {
                id: recordingLamp
                objectName: "recordingLamp"
                visible: mediaPlayer.showRecordButton
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: mediaPlayer.recording ? "red" : "#333333"

                Rectangle {
                    objectName: "recordingBlink"
                    anchors.fill: parent
                    radius: parent.radius
                    visible: mediaPlayer.recording
                    color: "#333333"

                    SequentialAnimation on color {
                        running: mediaPlayer.recording
                        loops: Animation.Infinite
                        ColorAnimation { to: "red"; duration: 250 }
                        PauseAnimation { duration: 400 }
                        ColorAnimation { to: "#333333"; duration: 400 }
                    }
                }
            }

            Text {
                id: liveTextTime
                objectName: "liveTextTime"
                visible: mediaPlayer.showLiveTextTime
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 12
                color: "white"
                text: mediaPlayer.timeText(mediaPlayer.realPosition)
            }
        }

        ButtonSet02 {
            id: liveSettingsButton
            objectName: "liveSettingsButton"
            visible: mediaPlayer.showLiveSettingsButton
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: mediaPlayer.buttonDim
            height: mediaPlayer.buttonDim
            borderOn: mediaPlayer.borderOnButton
            imageSource: "qrc:/OVT_Common/images/settingsvideo.png"
            tooltipText: qsTr("Settings")
            onClicked: mediaPlayer.settingPanelVisible = !mediaPlayer.settingPanelVisible
        }
    }

    Rectangle {
        id: debugWindow
        objectName: "debugWindow"
        visible: mediaPlayer.showDebugWindow
        anchors.top: parent.top
        anchors.right: parent.right
        width: 400
        height: 160
        color: "#C0FFFFFF"

        Column {
            objectName: "debugLines"
            anchors.fill: parent
            anchors.margins: 10
            spacing: 5

            Text { text: "realPosition: " + mediaPlayer.realPosition.toFixed(3) }
            Text {
                text: "duration:" + vplayer.duration + "  -  ActDur: " + mediaPlayer.actualDuration.toFixed(3)
            }
            Text {
                text: "startAt: " + mediaPlayer.startAt.toFixed(3) + " endAt: " + mediaPlayer.endAt.toFixed(3)
                      + " maxDuration: " + mediaPlayer.maxDuration
            }
            Text { text: "PlayerState: " + mediaPlayer.playerState }
            Text { text: "MediaStatus: " + mediaPlayer.mediaStatus }
            Text {
                text: "width:" + mediaPlayer.videoResolution.width + "    height: " + mediaPlayer.videoResolution.height
                      + "    fps: " + mediaPlayer.videoFps
            }
            Text {
                text: "mouseX: " + videoPlayerMouseArea.mouseX.toFixed(3) + "  mouseY: "
                      + videoPlayerMouseArea.mouseY.toFixed(3)
            }
        }
    }
}
