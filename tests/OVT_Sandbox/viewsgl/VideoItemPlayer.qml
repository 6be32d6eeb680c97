import QtQuick
import Nuvrel 1.0

// The player file of the player test view over the real video item and recorder, with the operations
// the view calls mapped onto them as the QML player maps them.
Item {
    readonly property alias player: player

    Item {
        id: player
        anchors.fill: parent

        property alias source: vplayer.source
        property var grabberDevice: null
        property bool zoomable: false
        property bool showRecordButton: false
        property bool enableBufferSize: false
        property url outputFile: ""
        readonly property string playerState: vplayer.playerState
        readonly property string mediaStatus: vplayer.mediaStatus
        property int bufferSize: 0
        property var focusGroups: []
        readonly property alias mediaController: vplayer
        readonly property alias encoder: encoder

        function restartPlayer() {
            vplayer.stopMdk()
            vplayer.resetMdk(true)
            vplayer.loadSourceMdk()
        }
        function pausePlayer() { vplayer.pauseMdk() }
        function playPlayer() { vplayer.playMdk() }
        function stopPlayer() { vplayer.stopMdk() }
        function stopAndPlayPlayer() { vplayer.stopAndPlayMdk() }
        function goToStartPlayer() { vplayer.goToStartMdk() }
        function stepForwardPlayer() {
            vplayer.pauseMdk()
            vplayer.stepForwardMdk()
        }
        function stepBackwardPlayer() {
            vplayer.pauseMdk()
            vplayer.stepBackwardMdk()
        }
        function startRecordingPlayer() { encoder.startRecording() }
        function pauseRecordingPlayer() { encoder.pauseRecording() }
        function stopRecordingPlayer() {
            encoder.stopRecording()
            encoder.initializeEncoder()
        }

        Timer {
            interval: 200
            repeat: true
            running: player.enableBufferSize
            onTriggered: player.bufferSize = vplayer.getBufferSizeMdk()
        }

        MdkPlayer {
            id: vplayer
            anchors.fill: parent
            device: player.grabberDevice
            mdkEncoder: encoder
            Component.onCompleted: encoder.initializeEncoder()
            // The view stops nothing itself: the player stops as it goes.
            Component.onDestruction: stopMdk()
        }

        MdkEncoder {
            id: encoder
            outputFile: player.outputFile
            frameRate: vplayer.videoFps
            desiredVideoResolution: Qt.size(800, 600)
        }
    }
}
