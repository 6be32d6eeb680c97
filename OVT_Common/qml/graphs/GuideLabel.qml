import QtQuick
import OVTCommon.Text

// The label of a graph guide: a black box around its 10-pixel text, framed in the guide's colour.
Rectangle {
    property alias text: caption.text
    property alias textColor: caption.color

    width: caption.implicitWidth + 10
    height: 20
    color: "black"
    border.width: 1

    TextNormal {
        id: caption
        anchors.centerIn: parent
        font.pixelSize: 10
    }
}
