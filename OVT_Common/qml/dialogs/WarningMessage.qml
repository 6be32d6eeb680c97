import QtQuick
import OVTCommon.Controls
import OVTCommon.Text

// A warning or information panel over the upper half of its parent: icon and message, the content
// under the message. It takes no input.
Rectangle {
    id: root

    property color accentColor: "red"
    property string message: "WARNING TEXT NOT SET"
    property string content: ""
    property bool info: false
    property string icon: info ? "qrc:/OVT_Common/images/info.png" : "qrc:/OVT_Common/images/warning.png"

    color: "transparent"
    width: parent ? parent.width : 0
    height: parent ? parent.height / 2 : 0

    Rectangle {
        objectName: "box"
        anchors.centerIn: parent
        width: 500
        height: Math.max(80, column.height + 30)
        radius: 4
        color: "black"
        border.width: 1
        border.color: root.accentColor

        Column {
            id: column
            objectName: "column"
            x: 15
            y: 15
            width: parent.width - 30
            spacing: 5

            Row {
                width: parent.width
                spacing: 20

                ButtonSet02 {
                    objectName: "icon"
                    width: 30
                    height: 30
                    radius: root.info ? 15 : 0
                    imageSource: root.icon
                    invertMask: root.info
                    backgroundOn: false
                    borderOn: false
                    colorOn: root.accentColor
                    tooltipEnabled: false
                    enabledMA: false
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

            // Without content the row would only add its empty icon place.
            Row {
                objectName: "contentRow"
                visible: root.content !== ""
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
}
