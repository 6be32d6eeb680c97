import QtQuick
import OVTCommon.Regions

// A section of the preset popups: a head with a small square and an upper-case label, lit while the
// pointer is over the section, the body under it, and optional corner marks at the section's corners.
Item {
    id: section

    property string title
    property bool squareVisible: true
    property bool cornersVisible: false
    default property alias content: body.data
    readonly property bool lit: sectionHover.hovered

    HoverHandler {
        id: sectionHover
    }

    Row {
        id: head
        spacing: 5
        height: 12

        Rectangle {
            objectName: "square"
            visible: section.squareVisible
            width: 12
            height: 12
            color: section.lit ? ovtGS.colorOn : ovtGS.colorOff
        }

        Text {
            objectName: "sectionTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: section.title.toUpperCase()
            font.pixelSize: 12
            color: section.lit ? ovtGS.colorOn : "#999"
        }
    }

    Item {
        id: body
        y: head.height + ovtGS.popup_sectionSpacing
        width: parent.width
        height: Math.max(0, parent.height - y)
    }

    Corners {
        objectName: "corners"
        visible: section.cornersVisible
        anchors.fill: parent
        dim: 10
        cutMode: false
        colorTrigger: section.lit
        colorOn: ovtGS.colorOn
        colorOff: ovtGS.colorOff
    }
}
