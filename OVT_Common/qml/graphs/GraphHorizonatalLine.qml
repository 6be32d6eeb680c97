import QtQuick
import OVTCommon.Controls

// A draggable horizontal guide over the time range `visualizeIntervals` of its graph that shows and
// edits the value holder[index].
Item {
    id: root

    anchors.fill: parent

    readonly property var graph: parent
    property var holder: []
    property var index
    // Present for change notification.
    property real value: held()
    // [t0, t1] in seconds.
    property var visualizeIntervals: [0, 100]
    property alias pressed: mouseArea.pressed
    property color color: enabled ? "white" : "gray"
    property color hoveredColor: "red"
    property string label: "SET GUIDE LABEL"
    property alias lineY: line.y

    readonly property bool hovered: mouseArea.containsMouse && !keyboardActive
    readonly property bool focused: keys.navigationOn && keyboardActive && activeFocus

    function held() {
        const v = holder && index !== undefined && index !== null ? holder[index] : undefined
        return typeof v === "number" ? v : 0
    }

    function setHeldFromPixel(y) {
        holder[index] = graph.pxToValue(y, height)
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
        } else if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down) && graph) {
            // One second's width of the graph per key.
            const step = graph.timeToPx(1) * (event.key === Qt.Key_Up ? -1 : 1)
            const y = graph.valueToPx(held(), height) + step
            setHeldFromPixel(Math.max(0, Math.min(y, graph.height)))
            event.accepted = true
        }
    }

    Rectangle {
        id: line
        objectName: "line"
        height: root.focused ? 2 : 1
        color: root.hovered || root.pressed || root.focused ? root.hoveredColor : root.color
        y: {
            refresh.revision
            return root.graph ? root.graph.valueToPx(root.value, root.height) - height / 2 : -50
        }
        x: {
            refresh.revision
            return root.graph ? root.graph.timeToPx(root.visualizeIntervals[0], root.width) : 0
        }
        width: {
            refresh.revision
            const range = root.visualizeIntervals
            return root.graph ? root.graph.timeToPx(range[1] - range[0], root.width) : 0
        }
    }

    GuideLabel {
        id: labelBox
        objectName: "label"
        visible: root.hovered || root.pressed || root.focused
        text: root.label
        textColor: root.color
        border.color: line.color
        border.width: root.focused ? 2 : 1
        y: line.y < height + 10 ? 5 : line.y - height - 5
        x: {
            // The pointer's x on the graph; the area's growth while pressed is in mouseArea.x.
            const wanted = root.focused ? line.x + (line.width - width) / 2 : mouseArea.x + mouseArea.mouseX
            return Math.max(5, Math.min(wanted, root.width - width - 5))
        }
    }

    MouseArea {
        id: mouseArea
        objectName: "mouseArea"

        readonly property real margin: pressed ? 30 : 5
        property real dragStart: 0

        x: line.x - margin
        y: line.y - margin
        width: line.width + 2 * margin
        height: line.height + 2 * margin
        hoverEnabled: true

        onPressed: (mouse) => {
            keys.leaveKeyboardMode()
            dragStart = mouse.y - 5 + 30
        }
        onPositionChanged: (mouse) => {
            if (!pressed || !root.graph)
                return
            const newY = line.y + (mouse.y - dragStart)
            if (newY >= 0 && newY <= root.graph.height)
                root.setHeldFromPixel(newY)
        }
    }
}
