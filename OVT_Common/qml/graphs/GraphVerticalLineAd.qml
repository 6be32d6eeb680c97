import QtQuick
import OVTCommon.Controls

// A draggable vertical guide at the end of phase `index` of a phase-timing object (`holder` with
// `values`, `maxValues` and `updateValueFromGuide`), on a graph in the fixed mode. Drags snap to
// `snapX` within 5 pixels unless Alt is held; the holder clamps and stores the durations.
Item {
    id: root

    anchors.fill: parent
    enabled: false

    readonly property var graph: parent
    property var holder
    property var index
    property bool pressed: false
    property bool areaOn: false
    property real snapX: 0
    property bool showSnappingFlag: false
    property bool snapEnabled: true
    property bool dummyHovering: false
    property color color: "white"
    property color hoveredColor: "red"
    property string label: "SET GUIDE LABEL"
    readonly property bool spaceToRight: width - (line.x + 10) > labelBox.width
    property alias lineX: line.x

    readonly property bool hovered: mouseArea.containsMouse && !keyboardActive
    readonly property bool focused: keys.navigationOn && keyboardActive && activeFocus

    signal released()

    function durations() {
        return holder && holder.values ? holder.values : []
    }

    // The end of the phase, and the latest end its maximum allows.
    function phaseEnd() {
        const values = durations()
        let end = 0
        for (let k = 0; k <= index && k < values.length; ++k)
            end += values[k]
        return end
    }

    function latestEnd() {
        const values = durations()
        const maxima = holder && holder.maxValues ? holder.maxValues : []
        return phaseEnd() - values[index] + maxima[index]
    }

    // Where the phase starts, in pixels.
    function phaseStart() {
        const values = durations()
        if (!graph || index === 0)
            return 0
        if (index === 1)
            return graph.timeToPx(values[0])
        return graph.timeToPx(values[index - 1]) + graph.timeToPx(values[index - 2])
    }

    // A duration whose end lies within 5 pixels of snapX becomes the one that ends on it.
    function snapped(duration, start) {
        if (snapEnabled && Math.abs(graph.timeToPx(duration) + start - snapX) < 5) {
            showSnappingFlag = true
            return graph.pxToTime(snapX - start)
        }
        showSnappingFlag = false
        return duration
    }

    function moveBy(pixels) {
        if (!graph) {
            holder.updateValueFromGuide(index, 15)
            return
        }
        const start = phaseStart()
        holder.updateValueFromGuide(index, snapped(graph.pxToTime(line.x - start + pixels, width), start))
    }

    function handleKey(event) {
        if (!keys.navigationOn)
            return
        if (event.key === Qt.Key_Tab) {
            keys.nextGroup(event)
            return
        }
        if (event.key === Qt.Key_Backtab) {
            keys.previousGroup(event)
            return
        }
        if (graph && (event.key === Qt.Key_Right || event.key === Qt.Key_Left)) {
            const step = graph.timeToPx(1)
            const start = phaseStart()
            const duration = graph.pxToTime(line.x - start + (event.key === Qt.Key_Right ? step : -step))
            holder.updateValueFromGuide(index, snapped(duration, start))
        }
        event.accepted = true
    }

    FocusKeys {
        id: keys
        target: root
    }

    GraphRefresh {
        id: refresh
        target: root.graph
    }

    Keys.onPressed: (event) => handleKey(event)

    Rectangle {
        id: line
        objectName: "line"
        width: 1
        height: root.height
        visible: root.enabled
        color: root.hovered || root.pressed || root.focused || root.dummyHovering ? root.hoveredColor : root.color
        x: {
            refresh.revision
            if (!root.graph || !root.holder)
                return 10
            return Math.min(root.phaseEnd(), root.latestEnd()) * root.width / root.graph.interval - width / 2
        }

        GuideLabel {
            id: labelBox
            objectName: "label"
            visible: root.hovered || root.pressed || root.focused
            text: root.label
            textColor: root.color
            border.color: line.color
            x: root.spaceToRight ? 5 : root.width - 5 - width - line.x
            y: {
                const mouseY = mouseArea.mouseY - (mouseArea.pressed ? 25 : 0)
                const reference = root.focused ? (line.height - height) / 2 : mouseY - height - 20
                return Math.max(5, Math.min(reference, line.height - height - 5))
            }
        }

        // The snapping marks, 2 pixels left and right of the line.
        Repeater {
            model: [-6, line.width + 2]
            delegate: Rectangle {
                objectName: "snapMark"
                required property real modelData
                x: modelData
                y: (line.height - height) / 2
                width: 4
                height: 4
                color: "transparent"
                border.width: 1
                border.color: "white"
                visible: root.areaOn && root.snapEnabled && root.showSnappingFlag
            }
        }
    }

    MouseArea {
        id: mouseArea
        objectName: "mouseArea"

        readonly property real margin: pressed ? 30 : 5
        property real dragStart: 0

        x: line.x - margin
        y: -margin
        width: line.width + 2 * margin
        height: line.height + 2 * margin
        hoverEnabled: true

        onPressed: (mouse) => {
            forceActiveFocus()
            keys.leaveKeyboardMode()
            root.pressed = true
            dragStart = mouse.x - 5 + 30
        }
        onPositionChanged: (mouse) => {
            if (pressed)
                root.moveBy(mouse.x - dragStart)
        }
        onReleased: {
            root.pressed = false
            root.snapEnabled = true
            root.showSnappingFlag = false
            root.released()
        }
        onCanceled: root.pressed = false

        Keys.onPressed: (event) => {
            if (event.modifiers & Qt.AltModifier)
                root.snapEnabled = false
            root.handleKey(event)
        }
        Keys.onReleased: (event) => {
            if (event.key === Qt.Key_Alt || !(event.modifiers & Qt.AltModifier))
                root.snapEnabled = true
        }
    }
}
