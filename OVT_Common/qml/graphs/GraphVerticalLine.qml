import QtQuick
import OVTCommon.Controls

// A draggable vertical guide over its graph that shows and edits the time holder[index] in seconds;
// a drag ends on a frame of the graph's series.
Item {
    id: root

    anchors.fill: parent

    readonly property var graph: parent
    property var holder: []
    property var index
    // Present for change notification.
    property real value: held()
    property color color: enabled ? "white" : "gray"
    property color hoveredColor: "red"
    property string label: "SET GUIDE LABEL"
    readonly property bool spaceToRight: width - (line.x + 10) > labelBox.width
    property alias pressed: mouseArea.pressed
    property alias lineX: line.x
    // The time of one pixel.
    property real keyboardStep: {
        refresh.revision
        return graph ? graph.pxToTime(1, width) : 0.1
    }

    readonly property bool hovered: mouseArea.containsMouse && !keyboardActive
    readonly property bool focused: keys.navigationOn && keyboardActive && activeFocus

    function held() {
        const v = holder && index !== undefined && index !== null ? holder[index] : undefined
        return typeof v === "number" ? v : 0
    }

    FocusKeys {
        id: keys
        target: root
    }

    GraphRefresh {
        id: refresh
        target: root.graph
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Tab) {
            keys.nextGroup(event)
        } else if (event.key === Qt.Key_Backtab) {
            keys.previousGroup(event)
        } else if (event.key === Qt.Key_Right || event.key === Qt.Key_Left) {
            const step = event.key === Qt.Key_Right ? keyboardStep : -keyboardStep
            holder[index] = graph ? held() + step : -50
            event.accepted = true
        }
    }

    Rectangle {
        id: line
        objectName: "line"
        width: root.focused ? 2 : 1
        height: root.height
        color: root.hovered || root.pressed || root.focused ? root.hoveredColor : root.color
        x: {
            refresh.revision
            return root.graph ? root.graph.timeToPx(root.value, root.width) - width / 2 : 20
        }

        GuideLabel {
            id: labelBox
            objectName: "label"
            visible: root.hovered || root.pressed || root.focused
            text: root.label
            textColor: root.color
            border.color: line.color
            border.width: root.focused ? 2 : 1
            x: root.spaceToRight ? 5 : root.width - 5 - width - line.x
            y: {
                const mouseY = mouseArea.mouseY - (mouseArea.pressed ? 25 : 0)
                const reference = root.focused ? (line.height - height) / 2 : mouseY - height - 20
                return Math.max(5, Math.min(reference, line.height - height - 5))
            }
        }
    }

    MouseArea {
        id: mouseArea
        objectName: "mouseArea"

        // Wider while pressed, so that a fast drag keeps the guide; the drag start makes up for it.
        readonly property real margin: pressed ? 30 : 5
        property real dragStart: 0

        x: line.x - margin
        y: -margin
        width: line.width + 2 * margin
        height: line.height + 2 * margin
        hoverEnabled: true

        onPressed: (mouse) => {
            keys.leaveKeyboardMode()
            dragStart = mouse.x - 5 + 30
        }
        onPositionChanged: (mouse) => {
            if (!pressed || !root.graph || !root.graph.values)
                return
            const newX = line.x + (mouse.x - dragStart)
            if (newX < 0 || newX > root.graph.width)
                return
            const series = root.graph.values
            root.holder[root.index] = series.timeFromFrame(series.frameFromTime(root.graph.pxToTime(newX, root.width)))
        }
    }
}
