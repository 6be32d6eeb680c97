import QtQuick
import OVTCommon.Controls

// The floating settings of a media player: frame size and rate, zoom reset, pan, zoom in and out with
// the zoom percentage, and the brightness and contrast of the shown picture. The player that creates it
// is `mediaPlayer` in its scope; the zoom factor is the one of the enclosing `mediaPanel`. It hides itself
// a second after the pointer has left it, and on Escape.
Rectangle {
    id: mediaSettingsPanel

    property bool showZoomControl: true
    readonly property bool hovered: mediaSettings_MA.containsMouse
    property bool stopRule: hovered
    property var focusGroups: [zoom_resetButton, panUpButton, panLeftButton, panRightButton, panDownButton,
        zoomInButton, zoomOutButton, brightnessSlider, contrastSlider]

    readonly property real zoomFactor: mediaPanel.areaZoom.xScale
    readonly property int zoomDim: mediaPlayer.zoomDim
    readonly property color colorOn: mediaPlayer.colorOn
    readonly property color colorOff: mediaPlayer.colorOff

    function informationText() {
        const resolution = mediaPlayer.videoResolution
        // A source that has not told its rate yet shows 0.
        const fps = Number(mediaPlayer.videoFps) || 0
        return resolution.width + "x" + resolution.height + "   " + fps.toFixed(2) + " fps"
    }

    // 100 % at zoom 1, 1000 % at the player's greatest zoom, linear in between.
    function zoomPercentText() {
        const m = mediaPlayer.maxZoomFactor
        const percent = m > 1 ? 100 + (zoomFactor - 1) / (m - 1) * 900 : 100
        return Math.round(percent) + "%"
    }

    function writeEffect(name, value) {
        if (mediaPlayer.effect)
            mediaPlayer.effect[name] = value
    }

    // Turns only the picture: a turned button would carry its tooltip round with it.
    function turnIcon(button, degrees) {
        for (let i = 0; i < button.children.length; ++i) {
            if (button.children[i].objectName === "icon")
                button.children[i].rotation = degrees
        }
    }

    z: 1000
    visible: false
    anchors.right: parent.right
    anchors.rightMargin: 5
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 35
    width: mediaSettings_MA.width
    height: mediaSettings_MA.height
    radius: 4
    color: "#dd000000"
    border.width: 1
    border.color: hovered ? colorOn : colorOff

    onStopRuleChanged: {
        if (stopRule)
            mediaSettings_Timer.stop()
        else
            mediaSettings_Timer.restart()
    }

    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Escape)
            return
        visible = false
        event.accepted = true
    }

    Timer {
        id: mediaSettings_Timer
        objectName: "mediaSettings_Timer"
        interval: 1000
        repeat: true
        running: false
        onTriggered: {
            mediaSettingsPanel.visible = false
            stop()
        }
    }

    MouseArea {
        id: mediaSettings_MA
        objectName: "mediaSettings_MA"
        width: videoSettings_Content.implicitWidth + 60
        height: videoSettings_Content.implicitHeight + 60
        hoverEnabled: true

        Column {
            id: videoSettings_Content
            objectName: "videoSettings_Content"
            anchors.centerIn: parent
            spacing: 10

            Text {
                objectName: "informationText"
                text: mediaSettingsPanel.informationText()
                font.pixelSize: 13
                color: mediaSettingsPanel.colorOn
            }

            Item {
                objectName: "zoomHeader"
                visible: mediaSettingsPanel.showZoomControl
                width: Math.max(zoom_Content.width, slider_Content.width)
                height: zoom_resetButton.height

                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Zoom / Pan")
                    font.pixelSize: 13
                    color: mediaSettingsPanel.colorOn
                }

                ButtonSet02 {
                    id: zoom_resetButton
                    objectName: "zoom_resetButton"
                    anchors.right: parent.right
                    width: mediaSettingsPanel.zoomDim
                    height: mediaSettingsPanel.zoomDim
                    imageSource: "qrc:/OVT_Common/images/restore.png"
                    tooltipText: qsTr("Reset zoom")
                    disarmed: mediaSettingsPanel.zoomFactor <= 1
                    onClicked: {
                        mediaPlayer.resetZoom()
                        mediaPlayer.updateZoom()
                    }
                }
            }

            Item {
                visible: mediaSettingsPanel.showZoomControl
                width: 1
                height: 5
            }

            Row {
                id: zoom_Content
                objectName: "zoom_Content"
                visible: mediaSettingsPanel.showZoomControl
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 20

                Item {
                    id: panPad
                    readonly property real side: 3 * mediaSettingsPanel.zoomDim + 10
                    readonly property real middle: (side - mediaSettingsPanel.zoomDim) / 2
                    width: side
                    height: side

                    ButtonSet02 {
                        id: panUpButton
                        objectName: "panUpButton"
                        x: panPad.middle
                        y: 0
                        width: mediaSettingsPanel.zoomDim
                        height: mediaSettingsPanel.zoomDim
                        imageSource: "qrc:/OVT_Common/images/player-play.png"
                        tooltipText: qsTr("Move up")
                        disarmed: mediaSettingsPanel.zoomFactor <= 1
                        onClicked: mediaPlayer.pan(0, 50)
                        Component.onCompleted: mediaSettingsPanel.turnIcon(this, 270)
                    }

                    ButtonSet02 {
                        id: panLeftButton
                        objectName: "panLeftButton"
                        x: 0
                        y: panPad.middle
                        width: mediaSettingsPanel.zoomDim
                        height: mediaSettingsPanel.zoomDim
                        imageSource: "qrc:/OVT_Common/images/player-play.png"
                        tooltipText: qsTr("Move left")
                        disarmed: mediaSettingsPanel.zoomFactor <= 1
                        onClicked: mediaPlayer.pan(50, 0)
                        Component.onCompleted: mediaSettingsPanel.turnIcon(this, 180)
                    }

                    ButtonSet02 {
                        id: panRightButton
                        objectName: "panRightButton"
                        x: panPad.side - width
                        y: panPad.middle
                        width: mediaSettingsPanel.zoomDim
                        height: mediaSettingsPanel.zoomDim
                        imageSource: "qrc:/OVT_Common/images/player-play.png"
                        tooltipText: qsTr("Move right")
                        disarmed: mediaSettingsPanel.zoomFactor <= 1
                        onClicked: mediaPlayer.pan(-50, 0)
                    }

                    ButtonSet02 {
                        id: panDownButton
                        objectName: "panDownButton"
                        x: panPad.middle
                        y: panPad.side - height
                        width: mediaSettingsPanel.zoomDim
                        height: mediaSettingsPanel.zoomDim
                        imageSource: "qrc:/OVT_Common/images/player-play.png"
                        tooltipText: qsTr("Move down")
                        disarmed: mediaSettingsPanel.zoomFactor <= 1
                        onClicked: mediaPlayer.pan(0, -50)
                        Component.onCompleted: mediaSettingsPanel.turnIcon(this, 90)
                    }
                }

                Item {
                    width: mediaSettingsPanel.zoomDim
                    height: panPad.side

                    ButtonSet02 {
                        id: zoomInButton
                        objectName: "zoomInButton"
                        anchors.top: parent.top
                        width: mediaSettingsPanel.zoomDim
                        height: mediaSettingsPanel.zoomDim
                        imageSource: "qrc:/OVT_Common/images/MD-ZoomIn.png"
                        tooltipText: qsTr("Zoom in")
                        disarmed: mediaSettingsPanel.zoomFactor >= mediaPlayer.maxZoomFactor
                        onClicked: mediaPlayer.zoomIn()
                    }

                    Text {
                        objectName: "zoomPercentText"
                        anchors.centerIn: parent
                        text: mediaSettingsPanel.zoomPercentText()
                        font.pixelSize: 13
                        color: mediaSettingsPanel.colorOn
                    }

                    ButtonSet02 {
                        id: zoomOutButton
                        objectName: "zoomOutButton"
                        anchors.bottom: parent.bottom
                        width: mediaSettingsPanel.zoomDim
                        height: mediaSettingsPanel.zoomDim
                        imageSource: "qrc:/OVT_Common/images/MD-ZoomOut.png"
                        tooltipText: qsTr("Zoom out")
                        disarmed: mediaSettingsPanel.zoomFactor <= 1
                        onClicked: mediaPlayer.zoomOut()
                    }
                }
            }

            Item {
                visible: mediaSettingsPanel.showZoomControl
                width: 1
                height: 5
            }

            Column {
                id: slider_Content
                objectName: "slider_Content"
                spacing: 20

                SliderAd {
                    id: brightnessSlider
                    objectName: "brightnessSlider"
                    width: 142
                    label: qsTr("Brightness")
                    minValue: -1
                    maxValue: 1
                    value: 0
                    onValueChanged: mediaSettingsPanel.writeEffect("brightness", value)
                }

                SliderAd {
                    id: contrastSlider
                    objectName: "contrastSlider"
                    width: 142
                    label: qsTr("Contrast")
                    minValue: -1
                    maxValue: 1
                    value: 0
                    onValueChanged: mediaSettingsPanel.writeEffect("contrast", value)
                }
            }
        }
    }
}
