import QtQuick
import OVTCommon 1.0

// A media player of a fixed frame size for the tests of the base: its image area fills it, it counts the
// zoom states handed to it, and its mouse area calls the base as the real players do.
BaseMediaPlayer {
    id: mediaPlayer

    property size videoResolution: Qt.size(640, 480)
    property real videoFps: 25
    property int zoomDim: 28
    property color colorOn: ovtGS.menuItemColorOn
    property color colorOff: ovtGS.menuItemColorOff
    readonly property QtObject effect: QtObject {
        property real brightness: 0
        property real contrast: 0
    }
    readonly property Item mediaContainerArea: imageArea
    property int updates: 0
    property var lastUpdate: null

    signal leftClicked()

    function updatePlayer() {
        updates += 1
        lastUpdate = {
            zoomFactor: mediaPanel.areaZoom.xScale,
            zoomCenter: Qt.point(zoomCenter.x, zoomCenter.y),
            scaleFactor: mediaPanel.areaScale.xScale
        }
    }

    onVideoResolutionChanged: updateZoom()

    Item {
        id: imageArea
        objectName: "imageArea"
        anchors.fill: parent

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            hoverEnabled: true

            function offset(mouse) {
                return Qt.point(mouse.x - width / 2, mouse.y - height / 2)
            }

            onClicked: (mouse) => {
                const o = offset(mouse)
                if (mouse.button !== Qt.LeftButton)
                    return
                if (mouse.modifiers === (Qt.ControlModifier | Qt.AltModifier))
                    mediaPlayer.zoomOut2(o.x, o.y)
                else if (mouse.modifiers === Qt.ControlModifier)
                    mediaPlayer.zoomIn2(o.x, o.y)
                else
                    mediaPlayer.leftClicked()
            }
            onWheel: (wheel) => {
                const o = offset(wheel)
                mediaPlayer.zoom2(wheel.angleDelta.y / 800, o.x, o.y)
            }
            onPressed: (mouse) => {
                if (mouse.buttons & Qt.RightButton)
                    mediaPlayer.startDrag(Qt.point(mouse.x, mouse.y))
            }
            onPositionChanged: (mouse) => mediaPlayer.drag(Qt.point(mouse.x, mouse.y))
            onReleased: mediaPlayer.endDrag()
        }
    }
}
