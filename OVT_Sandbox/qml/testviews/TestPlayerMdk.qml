import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtCore
import OVTCommon 1.0

// Developer tool: every operation of the video player by hand, on a video file or a frame grabber,
// with the player's state, media status and buffer fill. Closing only hides it; the player lives until
// Reload or the end of the view.
Popup {
    id: root
    objectName: "testPlayer"

    // The player with its media panel, a file of its own so that the view loads without them.
    property url playerSource: Qt.resolvedUrl("TestPlayerMdkPlayer.qml")
    property url openDialogSource: Qt.resolvedUrl("VideoFileDialog.qml")
    // The player now loaded.
    property var playerQml: null
    readonly property bool hasPlayer: !!playerQml
    // The device of the entry selected in the device list; null while none is.
    property var selectedDevice: null
    // Each recording replaces the previous one.
    readonly property url recordingFile: StandardPaths.writableLocation(StandardPaths.DesktopLocation)
                                         + "/testGrabber.mp4"

    property var focusGroups: [restartButton, deviceCombo, selectFileButton, clearFileButton, reloadButton,
                               pauseButton, playButton, stopButton, stopAndStartButton, goToStartButton, stepFButton,
                               stepBButton, startRecButton, pauseRecButton, stopRecButton, recPlayButton]
                              .concat(playerQml && playerQml.focusGroups ? playerQml.focusGroups : [])
                              .concat([closeButton])
    property bool groupsPushed: false
    // REC Play waits for the recorder to finish the recording's file.
    property bool waitingForRecording: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 1024
    height: 720
    modal: true
    focus: true

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    Component.onCompleted: {
        GrabberManager.getAvailableDevices()
        loadPlayer()
    }

    // Passed as the source, so that a new player's groups are taken up after Reload.
    onVisibleChanged: {
        if (visible && (enableKeyboardNavigation || enableAccessibility)) {
            focusManager.pushGroups(focusGroups, root)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    // The old player, if any, stops its playback as it goes.
    function loadPlayer() {
        stopWaitingForRecording()
        playerQml = null
        playerLoader.source = ""
        playerLoader.source = playerSource
    }

    function setUpPlayer(holder) {
        const player = holder ? holder.player : null
        if (!player)
            return
        player.grabberDevice = Qt.binding(() => root.selectedDevice)
        player.zoomable = true
        player.showRecordButton = true
        player.enableBufferSize = true
        player.outputFile = root.recordingFile
        playerQml = player
    }

    function addDevices(devices) {
        for (let i = 0; i < devices.length; ++i) {
            const device = devices[i]
            console.log("Found " + device.name + " source: " + device.source)
            deviceModel.append({ "text": device.friendlyName, "device": device })
        }
        if (deviceModel.count > 0) {
            deviceCombo.currentIndex = deviceModel.count - 1
            selectDevice(deviceCombo.currentIndex)
        }
    }

    function selectDevice(index) {
        selectedDevice = index >= 0 && index < deviceModel.count ? deviceModel.get(index).device : null
    }

    function chooseFile() {
        openLoader.active = true
        if (openLoader.item)
            openLoader.item.open()
    }

    // The recording just made, played back. Its file is finished on the recorder's own thread: the
    // player loads it once the recorder says it is complete (at most 3 s later), not half-written.
    function playRecording() {
        const video = playerQml.mediaController
        const recorder = video ? video.mdkEncoder : null
        const open = !!recorder && recorder.recording === true
        if (open) {
            waitingForRecording = true
            recordingWatch.target = recorder
            recordingWait.restart()
        }
        playerQml.stopRecordingPlayer()
        if (!open)
            playBackRecording()
    }

    function stopWaitingForRecording() {
        waitingForRecording = false
        recordingWatch.target = null
        recordingWait.stop()
    }

    function playBackRecording() {
        stopWaitingForRecording()
        if (!playerQml)
            return
        playerQml.source = playerQml.outputFile
        playerQml.restartPlayer()
    }

    Connections {
        target: GrabberManager
        function onDevicesReady(devices) {
            root.addDevices(devices)
        }
    }

    ListModel {
        id: deviceModel
    }

    Connections {
        id: recordingWatch
        target: null
        function onRecordingClosed() {
            if (root.waitingForRecording)
                root.playBackRecording()
        }
    }

    Timer {
        id: recordingWait
        interval: 3000
        onTriggered: {
            if (root.waitingForRecording)
                root.playBackRecording()
        }
    }

    Loader {
        id: openLoader
        objectName: "openLoader"
        active: false
        source: root.openDialogSource
    }

    Connections {
        target: openLoader.item
        function onAccepted() {
            if (root.playerQml)
                root.playerQml.source = openLoader.item.selectedFile.toString()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            TextNormal {
                objectName: "sourceText"
                Layout.fillWidth: true
                elide: Text.ElideMiddle
                text: "FILE: " + (root.playerQml ? root.playerQml.source : "")
            }
            ButtonSet02_archive {
                id: closeButton
                objectName: "closeButton"
                Layout.preferredWidth: ovtGS.topBarButtonDim
                Layout.preferredHeight: ovtGS.topBarButtonDim
                imageSource: "qrc:/OVT_Common/images/close.png"
                tooltipText: qsTr("Close")
                onClicked: root.close()
            }
        }

        Row {
            spacing: 20
            KeyboardButton { enabled: root.hasPlayer; id: restartButton; objectName: "restartButton"; text: "Restart"; onClicked: root.playerQml.restartPlayer() }
            Row {
                spacing: 5
                ComboBox1 {
                    id: deviceCombo
                    objectName: "deviceCombo"
                    width: 200
                    height: restartButton.height
                    model: deviceModel
                    textRole: "text"
                    onCurrentIndexChanged: root.selectDevice(currentIndex)
                }
                KeyboardButton { enabled: root.hasPlayer; id: selectFileButton; objectName: "selectFileButton"; text: "SelectFile"; onClicked: root.chooseFile() }
                KeyboardButton { enabled: root.hasPlayer; id: clearFileButton; objectName: "clearFileButton"; text: "ClearFile"; onClicked: root.playerQml.source = "" }
            }
            KeyboardButton { id: reloadButton; objectName: "reloadButton"; text: "Reload"; onClicked: root.loadPlayer() }
        }

        Row {
            spacing: 20
            Row {
                spacing: 5
                KeyboardButton { enabled: root.hasPlayer; id: pauseButton; objectName: "pauseButton"; text: "Pause"; onClicked: root.playerQml.pausePlayer() }
                KeyboardButton { enabled: root.hasPlayer; id: playButton; objectName: "playButton"; text: "Play"; onClicked: root.playerQml.playPlayer() }
                KeyboardButton { enabled: root.hasPlayer; id: stopButton; objectName: "stopButton"; text: "Stop"; onClicked: root.playerQml.stopPlayer() }
                KeyboardButton {
                    id: stopAndStartButton
                    enabled: root.hasPlayer
                    objectName: "stopAndStartButton"
                    text: "StopAndStart"
                    onClicked: root.playerQml.stopAndPlayPlayer()
                }
            }
            KeyboardButton { enabled: root.hasPlayer; id: goToStartButton; objectName: "goToStartButton"; text: "GoToStart"; onClicked: root.playerQml.goToStartPlayer() }
            Row {
                spacing: 5
                KeyboardButton { enabled: root.hasPlayer; id: stepFButton; objectName: "stepFButton"; text: "StepF"; onClicked: root.playerQml.stepForwardPlayer() }
                KeyboardButton { enabled: root.hasPlayer; id: stepBButton; objectName: "stepBButton"; text: "StepB"; onClicked: root.playerQml.stepBackwardPlayer() }
            }
        }

        Row {
            spacing: 20
            Row {
                spacing: 5
                KeyboardButton { enabled: root.hasPlayer; id: startRecButton; objectName: "startRecButton"; text: "Start REC"; onClicked: root.playerQml.startRecordingPlayer() }
                KeyboardButton { enabled: root.hasPlayer; id: pauseRecButton; objectName: "pauseRecButton"; text: "pause REC"; onClicked: root.playerQml.pauseRecordingPlayer() }
                KeyboardButton { enabled: root.hasPlayer; id: stopRecButton; objectName: "stopRecButton"; text: "Stop REC"; onClicked: root.playerQml.stopRecordingPlayer() }
            }
            KeyboardButton { enabled: root.hasPlayer; id: recPlayButton; objectName: "recPlayButton"; text: "REC Play"; onClicked: root.playRecording() }
            Row {
                spacing: 20
                anchors.verticalCenter: parent.verticalCenter
                TextNormal { objectName: "stateText"; text: "playerState: " + (root.playerQml ? root.playerQml.playerState : "") }
                TextNormal { objectName: "statusText"; text: "mediaStatus: " + (root.playerQml ? root.playerQml.mediaStatus : "") }
                TextNormal { objectName: "bufferText"; text: "buffer: " + (root.playerQml ? root.playerQml.bufferSize : "") }
            }
        }

        Loader {
            id: playerLoader
            objectName: "playerLoader"
            Layout.fillWidth: true
            Layout.fillHeight: true
            onLoaded: root.setUpPlayer(item)
        }
    }
}
