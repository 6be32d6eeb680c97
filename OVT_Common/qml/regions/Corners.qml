import QtQuick

// Four L-shaped corner marks of 1 px lines that frame an element, lit while it is hovered; in cut
// mode they are crop marks outside the corners. Nothing is clipped.
Rectangle {
    id: root

    width: 2 * dim
    height: 2 * dim
    color: "transparent"

    property int dim: 20
    property bool colorTrigger: false
    property bool editingTrigger: false
    property color colorOn: ovtGS.menuItemColorOn
    property color colorOff: ovtGS.menuItemColorOff
    property color lineColor: colorTrigger ? colorOn : colorOff
    property color editingLineColor: colorOn
    property bool cutMode: false

    // Inside the corners, flush with the frame's edges.
    Repeater {
        objectName: "normalMarks"
        model: root.cutMode ? [] : [
            Qt.rect(0, 0, root.dim, 1), Qt.rect(0, 0, 1, root.dim),
            Qt.rect(root.width - root.dim, 0, root.dim, 1), Qt.rect(root.width - 1, 0, 1, root.dim),
            Qt.rect(root.width - root.dim, root.height - 1, root.dim, 1),
            Qt.rect(root.width - 1, root.height - root.dim, 1, root.dim),
            Qt.rect(0, root.height - 1, root.dim, 1), Qt.rect(0, root.height - root.dim, 1, root.dim)
        ]
        delegate: mark
    }

    // The continuation of each edge beyond each corner, 5 px after it.
    Repeater {
        objectName: "cutMarks"
        model: !root.cutMode ? [] : [
            Qt.rect(-5 - root.dim, 0, root.dim, 1), Qt.rect(0, -5 - root.dim, 1, root.dim),
            Qt.rect(root.width + 5, 0, root.dim, 1), Qt.rect(root.width - 1, -5 - root.dim, 1, root.dim),
            Qt.rect(root.width + 5, root.height - 1, root.dim, 1),
            Qt.rect(root.width - 1, root.height + 5, 1, root.dim),
            Qt.rect(-5 - root.dim, root.height - 1, root.dim, 1), Qt.rect(0, root.height + 5, 1, root.dim)
        ]
        delegate: mark
    }

    Component {
        id: mark
        Rectangle {
            required property rect modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            color: root.lineColor
        }
    }

    Rectangle {
        objectName: "editingBorder"
        anchors.fill: parent
        visible: root.editingTrigger
        color: "transparent"
        border.width: 1
        border.color: root.editingLineColor
    }
}
