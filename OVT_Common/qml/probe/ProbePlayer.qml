import QtQuick
import Nuvrel 1.0
import OVTCommon.Controls
import OVTCommon.Player

// The live image of an ultrasound probe. Every image goes through the frame processor, which times it
// on the recording clock, records it while recording is on and hands it to the analysis plug-in; the
// image that comes back, with what the plug-in drew, is shown. Zoom and pan by mouse while `zoomable`,
// a display-only brightness and contrast, the settings button, and the loader of the host's overlay in
// frame pixels. `mediaPanel` comes from the host's scope. Everything is painted, so the image shows with
// every scene graph renderer (a shader effect draws nothing under the software one).
BaseMediaPlayer {
    id: mediaPlayer

    property alias imageAreaLoader: utilityLoader
    property alias plugin: process.plugin
    property alias processor: process
    readonly property real realPosition: process.frameTime
    // Neither set nor read here: the probe panel reads it when a host sets it.
    property var visibleArea
    property alias durationSeconds: imagePlayer.durationSeconds
    // The shown frame's size, announced for every size the image item takes, its first included: the
    // item keeps its first picture's size to itself, and the probe's start-up picture may have the
    // live frames' size, which would then never be announced.
    readonly property size videoResolution: internal.resolution
    readonly property alias mediaContainerArea: imageContainer
    property var videoFps
    property bool borderOnButton: true
    property int buttonDim: 20
    property color colorOn: ovtGS.menuItemColorOn
    property color colorOff: ovtGS.menuItemColorOff
    property int zoomDim: 28
    property var outputFile
    property bool recording: false
    property var focusGroups: [videoSettings_Button]
    // What the settings panel's brightness and contrast write: the image item shows them, the
    // recorder, the plug-in and getImage() get the frame unchanged.
    readonly property alias effect: imagePlayer

    property real scaleImageButton: 1.2
    property bool showZoomControl: true
    property bool mouseAreaEnabled: false

    signal leftClicked()
    signal rightClicked()
    // The recorder failed: the recording has ended with what reached `file`; `recording` is the host's
    // and stays as it was, frames keep reaching the plug-in.
    signal recordingFailed(string file)

    color: "#22AAAA"
    maxZoomFactor: 10

    QtObject {
        id: internal
        property size resolution: Qt.size(-1, -1)
    }

    function setAndProcessImage(img) {
        imagePlayer.image = process.present(img)
        const shown = imagePlayer.resolution
        if (shown.width !== internal.resolution.width || shown.height !== internal.resolution.height)
            internal.resolution = shown
        updateZoom()
    }

    function getImage() {
        return imagePlayer.getImage(false)
    }

    function getImagePreview() {
        return imagePlayer.getImage(true)
    }

    function updatePlayer() {
        imagePlayer.zoomFactor = mediaPanel.areaZoom.xScale
        imagePlayer.zoomCenter = zoomCenter
        imagePlayer.scaleFactor = mediaPanel.areaScale.xScale
        imagePlayer.update()
    }

    function initialize() {
        process.initializeEncoder()
    }

    function stopRecording() {
        recording = false
        process.stopRecording()
    }

    function reInitialize() {
        stopRecording()
        initialize()
    }

    function pause() {
        console.debug("PAUSE function not implemented!")
    }

    // Unset or not a number: no rate, so the frame clock stands still.
    onVideoFpsChanged: process.frameRate = Number(videoFps) || 0
    onVideoResolutionChanged: updateZoom()
    Component.onCompleted: initialize()

    Rectangle {
        id: imageContainer
        objectName: "imageContainer"
        anchors.fill: parent
        color: "#111111"

        MouseArea {
            id: mediaPlayerMouseArea
            objectName: "mediaPlayerMouseArea"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.MiddleButton | Qt.RightButton

            // The pointer's offset from the centre of the image area.
            function offset(x, y) {
                return Qt.point(x - imageContainer.width / 2, y - imageContainer.height / 2)
            }

            onClicked: (mouse) => {
                const o = offset(mouse.x, mouse.y)
                if (mouse.button === Qt.RightButton) {
                    mediaPlayer.rightClicked()
                } else if (mouse.button === Qt.LeftButton) {
                    if (mouse.modifiers === (Qt.ControlModifier | Qt.AltModifier))
                        mediaPlayer.zoomOut2(o.x, o.y)
                    else if (mouse.modifiers === Qt.ControlModifier)
                        mediaPlayer.zoomIn2(o.x, o.y)
                    else
                        mediaPlayer.leftClicked()
                }
            }
            onWheel: (wheel) => {
                const o = offset(wheel.x, wheel.y)
                mediaPlayer.zoom2(wheel.angleDelta.y / 800, o.x, o.y)
            }
            onPressed: (mouse) => {
                if (mouse.buttons & Qt.RightButton)
                    mediaPlayer.startDrag(Qt.point(mouse.x, mouse.y))
            }
            // Each change of the pointer's x, with or without a button (hover is on): the vertical part
            // of a move takes effect at the next horizontal one. The toolkit notifies x for any move.
            property real lastX: -1
            onMouseXChanged: {
                if (mouseX === lastX)
                    return
                lastX = mouseX
                mediaPlayer.drag(Qt.point(mouseX, mouseY))
            }
            onReleased: mediaPlayer.endDrag()
        }

        ProbeProcessor {
            id: process
            objectName: "process"
            recording: mediaPlayer.recording
            output: mediaPlayer.outputFile === undefined || mediaPlayer.outputFile === null ? "" : mediaPlayer.outputFile
            kbitRate: 1200
            onRecordingFailed: (file) => mediaPlayer.recordingFailed(file)
        }

        ImageDataItem {
            id: imagePlayer
            objectName: "imagePlayer"
            anchors.fill: parent
            // Declared for hosts; the item reads neither.
            property real durationSeconds: 10
            property var processor: process
        }

        // Above the mouse area: an overlay item that takes a press gets it first.
        Loader {
            id: utilityLoader
            objectName: "utilityLoader"
            x: 0
            y: 0
            width: mediaPlayer.videoResolution.width
            height: mediaPlayer.videoResolution.height
        }
    }

    Rectangle {
        id: controls
        objectName: "controls"
        color: "transparent"
        height: mediaPlayer.buttonDim
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10

        Row {
            spacing: 5
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            ButtonSet02 {
                id: videoSettings_Button
                objectName: "videoSettings_Button"
                width: mediaPlayer.buttonDim
                height: mediaPlayer.buttonDim
                borderOn: mediaPlayer.borderOnButton
                tooltipText: qsTr("Settings")
                // Only shows the panel: it hides itself.
                onClicked: mediaPlayer.settingPanelVisible = true
            }
        }
    }
}
