import QtQuick

// A rectangular region of interest inside its parent item (its container): moved by its inside,
// resized by its edges and corners between a minimum and a maximum size, never beyond the container.
// Every change is reported with roiChanged; a plain click on the inside asks the host to start its
// processing of the region again (reinit).
Rectangle {
    id: root

    readonly property Item container: parent
    // Keeps the border at its screen size when the container is zoomed.
    readonly property real scaleFactor: parent ? 1 / parent.scale : 1
    // How far the edge and corner areas reach beyond the border.
    readonly property real areaExpansion: 5
    readonly property int toggleElaborationModifier: Qt.AltModifier | Qt.ControlModifier

    property real minWidth: 40
    property real minHeight: 30
    property real maxWidth: 400
    property real maxHeight: 300
    property color stillColor: "red"
    property color resizeColor: "blue"
    property bool editingEnabled: true
    // The host's processing switch for this region.
    property bool elaborate: true
    // True while any of the mouse areas is pressed.
    property bool changing: false
    readonly property bool valid: isValidRect(getRect())

    readonly property real borderWidth: 3 * scaleFactor

    signal roiChanged(rect roi)
    signal reinit()

    x: 0
    y: 0
    width: 0
    height: 0
    color: "transparent"
    radius: 3 * scaleFactor
    border.width: borderWidth
    border.color: stillColor
    // The null region is invisible.
    visible: enabled && width > 0 && height > 0

    state: changing ? "CHANGING" : "STILL"
    states: [
        State {
            name: "STILL"
            PropertyChanges { target: root; border.color: root.stillColor }
        },
        State {
            name: "CHANGING"
            PropertyChanges { target: root; border.color: root.resizeColor }
        }
    ]

    function rectsEqual(a, b) {
        return a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height
    }

    function getRect() {
        return Qt.rect(Math.floor(x), Math.floor(y), Math.floor(width), Math.floor(height))
    }

    function reset() {
        x = 0
        y = 0
        width = 0
        height = 0
        roiChanged(getRect())
    }

    // Applied only when it fits the container and differs from the region; the signal carries the
    // rect as given, fractions included. The size limits are not checked here (see `valid`).
    function setRect(r) {
        if (!r)
            r = Qt.rect(0, 0, 0, 0)
        if (!isContained(r) || rectsEqual(r, getRect()))
            return
        x = r.x
        y = r.y
        width = r.width
        height = r.height
        roiChanged(r)
    }

    function setPosition(pos) {
        const r = getRect()
        setRect(Qt.rect(pos.x, pos.y, r.width, r.height))
    }

    function setSize(size) {
        const r = getRect()
        setRect(Qt.rect(r.x, r.y, size.width, size.height))
    }

    function isContained(r) {
        if (!container)
            return false
        return 0 <= r.x && r.x <= container.width - r.width && 0 <= r.y && r.y <= container.height - r.height
    }

    function isValidRect(r) {
        return !!r && minWidth <= r.width && r.width <= maxWidth && minHeight <= r.height
                && r.height <= maxHeight && isContained(r)
    }

    // Within the size limits and pulled back into the container by its right and bottom borders;
    // left unchanged when the result still does not fit.
    function adjust() {
        if (!container)
            return
        const r = getRect()
        const w = Math.max(minWidth, Math.min(r.width, maxWidth))
        const h = Math.max(minHeight, Math.min(r.height, maxHeight))
        let left = r.x
        let top = r.y
        if (left + w > container.width)
            left -= left + w - container.width
        if (top + h > container.height)
            top -= top + h - container.height
        setRect(Qt.rect(left, top, w, h))
    }

    // One edge step. d is the pointer's move across the edge since the press, in the coordinates of
    // the edge's own area, which moves with the edge: the edge follows the pointer, stopped by the
    // size limits and the container.
    function resizeTop(oldMouse, mouse) {
        let d = mouse.y - oldMouse.y
        d = Math.max(-y, Math.min(d, height - minHeight))
        d = Math.max(-y, Math.max(d, height - maxHeight))
        height = height - d
        y = y + d * scale
    }

    function resizeBottom(oldMouse, mouse) {
        let d = mouse.y - oldMouse.y
        const room = container ? container.height - y - height : 0
        d = Math.min(room, Math.max(d, minHeight - height))
        d = Math.min(room, Math.min(d, maxHeight - height))
        height = height + d
    }

    function resizeLeft(oldMouse, mouse) {
        let d = mouse.x - oldMouse.x
        d = Math.max(-x, Math.min(d, width - minWidth))
        d = Math.max(-x, Math.max(d, width - maxWidth))
        width = width - d
        x = x + d * scale
    }

    function resizeRight(oldMouse, mouse) {
        let d = mouse.x - oldMouse.x
        const room = container ? container.width - x - width : 0
        d = Math.min(room, Math.max(d, minWidth - width))
        d = Math.min(room, Math.min(d, maxWidth - width))
        width = width + d
    }

    // Runs f with the further arguments when cond holds, and reports the region when it changed.
    function modifyROI(cond, f) {
        if (!cond)
            return
        const before = getRect()
        f.apply(root, Array.prototype.slice.call(arguments, 2))
        const after = getRect()
        if (!rectsEqual(before, after))
            roiChanged(after)
    }

    // The edge and corner areas: each resizes with the edges it names, in that order, from one
    // pointer position. Later areas lie above earlier ones.
    component EdgeArea: MouseArea {
        id: area

        // The region this area belongs to (an inline component does not see the file's ids).
        property Item region
        property var steps: []
        property point pressPoint: Qt.point(0, 0)

        enabled: region ? region.editingEnabled : false
        acceptedButtons: Qt.LeftButton

        onPressed: (mouse) => {
            pressPoint = Qt.point(mouse.x, mouse.y)
            region.changing = true
        }
        onPositionChanged: (mouse) => {
            const now = Qt.point(mouse.x, mouse.y)
            region.modifyROI(pressed, function() {
                for (let i = 0; i < area.steps.length; ++i)
                    area.steps[i](area.pressPoint, now)
            })
        }
        onReleased: region.changing = false
        onCanceled: region.changing = false
    }

    EdgeArea {
        region: root
        objectName: "topEdge"
        x: root.borderWidth
        y: -root.areaExpansion
        width: root.width - 2 * root.borderWidth
        height: root.borderWidth + 2 * root.areaExpansion
        cursorShape: enabled ? Qt.SizeVerCursor : Qt.ArrowCursor
        steps: [root.resizeTop]
    }

    EdgeArea {
        region: root
        objectName: "bottomEdge"
        x: root.borderWidth
        y: root.height - root.borderWidth - root.areaExpansion
        width: root.width - 2 * root.borderWidth
        height: root.borderWidth + 2 * root.areaExpansion
        cursorShape: enabled ? Qt.SizeVerCursor : Qt.ArrowCursor
        steps: [root.resizeBottom]
    }

    EdgeArea {
        region: root
        objectName: "leftEdge"
        x: -root.areaExpansion
        y: root.borderWidth
        width: root.borderWidth + 2 * root.areaExpansion
        height: root.height - 2 * root.borderWidth
        cursorShape: enabled ? Qt.SizeHorCursor : Qt.ArrowCursor
        steps: [root.resizeLeft]
    }

    EdgeArea {
        region: root
        objectName: "rightEdge"
        x: root.width - root.borderWidth - root.areaExpansion
        y: root.borderWidth
        width: root.borderWidth + 2 * root.areaExpansion
        height: root.height - 2 * root.borderWidth
        cursorShape: enabled ? Qt.SizeHorCursor : Qt.ArrowCursor
        steps: [root.resizeRight]
    }

    EdgeArea {
        region: root
        objectName: "topLeftCorner"
        x: -root.areaExpansion
        y: -root.areaExpansion
        width: root.borderWidth + 2 * root.areaExpansion
        height: root.borderWidth + 2 * root.areaExpansion
        cursorShape: enabled ? Qt.SizeFDiagCursor : Qt.ArrowCursor
        steps: [root.resizeTop, root.resizeLeft]
    }

    EdgeArea {
        region: root
        objectName: "bottomRightCorner"
        x: root.width - root.borderWidth - root.areaExpansion
        y: root.height - root.borderWidth - root.areaExpansion
        width: root.borderWidth + 2 * root.areaExpansion
        height: root.borderWidth + 2 * root.areaExpansion
        cursorShape: enabled ? Qt.SizeFDiagCursor : Qt.ArrowCursor
        steps: [root.resizeBottom, root.resizeRight]
    }

    EdgeArea {
        region: root
        objectName: "topRightCorner"
        x: root.width - root.borderWidth - root.areaExpansion
        y: -root.areaExpansion
        width: root.borderWidth + 2 * root.areaExpansion
        height: root.borderWidth + 2 * root.areaExpansion
        cursorShape: enabled ? Qt.SizeBDiagCursor : Qt.ArrowCursor
        steps: [root.resizeTop, root.resizeRight]
    }

    EdgeArea {
        region: root
        objectName: "bottomLeftCorner"
        x: -root.areaExpansion
        y: root.height - root.borderWidth - root.areaExpansion
        width: root.borderWidth + 2 * root.areaExpansion
        height: root.borderWidth + 2 * root.areaExpansion
        cursorShape: enabled ? Qt.SizeBDiagCursor : Qt.ArrowCursor
        steps: [root.resizeBottom, root.resizeLeft]
    }

    // Drags the whole region, on both axes, within the container, from the first pointer move on.
    MouseArea {
        id: inside
        objectName: "inside"

        property rect lastRect: Qt.rect(0, 0, 0, 0)
        // The press in container coordinates and the region's position then.
        property point pressPoint: Qt.point(0, 0)
        property point startPos: Qt.point(0, 0)

        x: root.borderWidth
        y: root.borderWidth
        width: root.width - 2 * root.borderWidth
        height: root.height - 2 * root.borderWidth
        enabled: root.editingEnabled
        acceptedButtons: Qt.LeftButton
        cursorShape: !enabled ? Qt.ArrowCursor : (pressed ? Qt.SizeAllCursor : Qt.PointingHandCursor)

        function containerPoint(mouse) {
            return root.container ? mapToItem(root.container, mouse.x, mouse.y) : Qt.point(mouse.x, mouse.y)
        }

        onPressed: (mouse) => {
            pressPoint = containerPoint(mouse)
            startPos = Qt.point(root.x, root.y)
            lastRect = root.getRect()
            root.changing = true
        }
        onPositionChanged: (mouse) => {
            if (!pressed || !root.container)
                return
            const p = containerPoint(mouse)
            root.x = Math.max(0, Math.min(startPos.x + p.x - pressPoint.x, root.container.width - root.width))
            root.y = Math.max(0, Math.min(startPos.y + p.y - pressPoint.y, root.container.height - root.height))
            const now = root.getRect()
            if (!root.rectsEqual(now, lastRect)) {
                lastRect = now
                root.roiChanged(now)
            }
        }
        onReleased: root.changing = false
        onCanceled: root.changing = false
        onClicked: (mouse) => {
            if ((mouse.modifiers & root.toggleElaborationModifier) === root.toggleElaborationModifier)
                root.elaborate = !root.elaborate
            else
                root.reinit()
        }
    }
}
