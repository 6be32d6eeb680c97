import QtQuick
import OVTCommon.Text

// A black title plate at the top left of a graph; the title may carry markup.
Item {
    width: parent ? parent.width : 0
    height: 26

    property alias text: title.text

    Rectangle {
        objectName: "plate"
        width: 130
        height: 14 + 8
        radius: 4
        color: "black"

        TextNormal {
            id: title
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 13
            textFormat: Text.RichText
            color: ovtGS.colorOn
        }
    }
}
