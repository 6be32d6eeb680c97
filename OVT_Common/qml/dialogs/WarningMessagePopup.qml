import QtQuick
import QtQuick.Controls
import OVTCommon.Controls
import OVTCommon.Text

// A small modal message on a black card framed in the accent colour: icon and a first line, a second
// line under it. No buttons: a click on the card, Escape or a press outside dismisses it.
Popup {
    id: root

    property string message: "MESSAGE"
    property string content: "CONTENT"
    property int messageMargin: 15
    property color accentColor: "red"
    property bool info: false
    property string icon: info ? "qrc:/OVT_Common/images/info.png" : "qrc:/OVT_Common/images/warning.png"

    modal: true
    focus: true
    width: 500
    height: column.height + 2 * messageMargin
    padding: messageMargin
    anchors.centerIn: Overlay.overlay

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: ovtGS.fadeIn }
    }

    background: Rectangle {
        objectName: "card"
        color: "black"
        radius: 4
        border.width: 1
        border.color: root.accentColor
    }

    // The content area; the icon above it takes its own clicks.
    MouseArea {
        objectName: "dismissArea"
        anchors.fill: column
        onClicked: {
            if (keyboardActive)
                keyboardActive = false
            root.close()
        }
    }

    Column {
        id: column
        objectName: "column"
        width: parent.width
        spacing: 5

        Row {
            width: parent.width
            spacing: 20

            ButtonSet02 {
                objectName: "icon"
                width: 30
                height: 30
                imageSource: root.icon
                colorOn: root.accentColor
                invertMask: root.info
                radius: root.info ? 15 : 0
                backgroundOn: false
                borderOn: false
                tooltipEnabled: false
            }

            TextInfo {
                objectName: "message"
                width: parent.width - 30 - parent.spacing
                height: Math.max(30, implicitHeight)
                text: root.message
                textFormat: Text.StyledText
                color: "white"
                font.pixelSize: 13
                wrapMode: Text.WordWrap
                verticalAlignment: Text.AlignVCenter
            }
        }

        Row {
            width: parent.width
            spacing: 20

            Item {
                width: 30
                height: 30
            }

            TextInfo {
                objectName: "content"
                width: parent.width - 30 - parent.spacing
                text: root.content
                textFormat: Text.StyledText
                color: "white"
                font.pixelSize: 13
                wrapMode: Text.WordWrap
            }
        }
    }
}
