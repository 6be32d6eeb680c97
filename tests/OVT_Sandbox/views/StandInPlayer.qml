import QtQuick
import OVTCommon 1.0

// The player file of the player test view with a player that keeps the calls it gets and what a
// restart would load, instead of playing.
Item {
    id: holder

    readonly property alias player: player

    Item {
        id: player
        objectName: "standInPlayer"
        anchors.fill: parent

        property string source: ""
        property var grabberDevice: null
        property bool zoomable: false
        property bool showRecordButton: false
        property bool enableBufferSize: false
        property url outputFile: ""
        property string playerState: "Stopped"
        property string mediaStatus: "NoMedia"
        property int bufferSize: 0
        property var focusGroups: [ownButton]
        // The video item, whose recorder the view asks when a recording is complete.
        property var mediaController: null

        property var calls: []
        // What the last restart loaded: the file, else the device's source.
        property string loaded: ""

        function call(name) {
            calls = calls.concat([name])
        }

        function restartPlayer() {
            call("restartPlayer")
            loaded = source !== "" ? source : (grabberDevice ? grabberDevice.source : "")
        }
        function pausePlayer() { call("pausePlayer") }
        function playPlayer() { call("playPlayer") }
        function stopPlayer() { call("stopPlayer") }
        function stopAndPlayPlayer() { call("stopAndPlayPlayer") }
        function goToStartPlayer() { call("goToStartPlayer") }
        function stepForwardPlayer() { call("stepForwardPlayer") }
        function stepBackwardPlayer() { call("stepBackwardPlayer") }
        function startRecordingPlayer() { call("startRecordingPlayer") }
        function pauseRecordingPlayer() { call("pauseRecordingPlayer") }
        function stopRecordingPlayer() { call("stopRecordingPlayer") }

        KeyboardButton {
            id: ownButton
            objectName: "playerOwnButton"
            text: "own"
        }
    }
}
