import QtQuick
import OVTCommon.Controls

// The layout the study and document panels of the information popup share: a grey card with an
// information mark, a title under which a white line runs, and the panel's rows (its children).
Rectangle {
    id: root

    default property alias rows: column.data
    property string titleText
    property color infoTextColor: "#333"
    property int messageMargin: 15

    width: 700
    height: column.height + 2 * messageMargin
    radius: 4
    color: "#bbb"

    ButtonSet02 {
        objectName: "infoIcon"
        x: 20
        y: 20
        width: 40
        height: 40
        radius: 20
        margin: 0
        imageSource: "qrc:/OVT_Common/images/info.png"
        invertMask: true
        borderOn: false
        colorOn: "white"
        tooltipEnabled: false
    }

    Column {
        id: column
        x: 20 + 100
        y: root.messageMargin
        width: parent.width - x - 20
        spacing: 4

        Text {
            objectName: "panelTitle"
            height: 40
            verticalAlignment: Text.AlignVCenter
            text: root.titleText
            font.pixelSize: 30
            color: "white"
        }

        Rectangle {
            width: parent.width
            height: 1
            color: "white"
        }
    }
}
