import QtQuick
import QtQuick.Controls
import OVTCommon.Controls
import OVTCommon.Text

// The help popup of the analysis views: a title beside an information icon and one block per entry of
// `infoModel`, a heading beside a rich-text paragraph. Escape or a press outside closes it.
Popup {
    id: root

    property string title: "MESSAGE TITLE NOT SET"
    property var infoModel: [{ section: "", content: "" }]
    property color accentColor: "white"
    property int messageMargin: 15
    // The blocks' rich text is laid out at the first opening, not with the view that holds the popup.
    property bool blocksMade: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: 700
    height: column.height + 2 * messageMargin
    padding: messageMargin

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    // Laid out at once, so that the popup opens at its full height.
    onAboutToShow: {
        blocksMade = true
        column.forceLayout()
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

    Column {
        id: column
        objectName: "column"
        width: parent.width
        spacing: 10

        Row {
            objectName: "titleStrip"
            height: 50
            spacing: 20

            ButtonSet02 {
                objectName: "icon"
                width: 30
                height: 30
                radius: 15
                imageSource: "qrc:/OVT_Common/images/info.png"
                invertMask: true
                backgroundOn: false
                borderOn: false
                colorOn: root.accentColor
                tooltipEnabled: false
            }

            TextInfo {
                objectName: "title"
                height: parent.height
                text: root.title
                textFormat: Text.StyledText
                color: "white"
                font.pixelSize: 24
                verticalAlignment: Text.AlignVCenter
            }
        }

        Repeater {
            objectName: "blocks"
            model: root.blocksMade ? root.infoModel : []

            Item {
                id: block
                readonly property string section: modelData.section ? modelData.section : ""
                readonly property string content: modelData.content ? modelData.content : ""

                objectName: "block" + index
                width: column.width
                // The content alone sets the height; a longer heading may run past it.
                height: contentText.height + 20

                Rectangle {
                    objectName: "line"
                    width: parent.width
                    height: 1
                    color: root.accentColor
                }

                Row {
                    y: 10
                    width: parent.width

                    TextInfo {
                        objectName: "section"
                        width: 150
                        text: block.section
                        textFormat: Text.RichText
                        color: "#eee"
                        wrapMode: Text.WordWrap
                    }

                    TextInfo {
                        id: contentText
                        objectName: "content"
                        width: parent.width - 150
                        text: block.content
                        textFormat: Text.RichText
                        color: "white"
                        font.pixelSize: 13
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }
}
