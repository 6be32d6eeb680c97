import QtQuick

// A calibration segment over the frame: its length in frame pixels over `logicalLength` (the stretch's
// real length in the unit) is `value`, pixels per unit, kept to four significant digits. The item lies
// along the segment: its position is the begin point, its width the length, its rotation the angle. It
// lives in its parent (the host's work area, in frame pixels) and is moved and resized with the mouse
// and the keyboard; `scaleFactor` (frame pixels per screen pixel) keeps strokes and handles on screen.
Rectangle {
    id: calibrationLine

    property alias x1: calibrationLine.x
    property alias y1: calibrationLine.y
    property real x2: x1
    property real y2: y1
    property real logicalLength: 1
    property string unitString: ""
    property bool showLogicalValue: false
    property bool drawing: false
    property color activeColor: "blue"
    property color inactiveColor: "pink"
    property int orientation: Qt.Vertical
    property int linePosition: Qt.AlignRight
    property real value: 0
    property double minValue
    property double maxValue
    readonly property bool valid: value >= minValue && value <= maxValue
    property bool resizable: true
    readonly property bool inEditing: moveArea.pressed || resizeAreaTop.pressed || resizeAreaBottom.pressed
    property real scaleFactor
    readonly property Item container: parent
    property var pressedKeys: ({})

    signal modified()

    // The label adds the px/unit value while the line is pointed at, edited or drawn.
    readonly property bool showsDetail: drawing || moveArea.pressed || moveArea.containsMouse
                                        || resizeAreaTop.pressed || resizeAreaTop.containsMouse
                                        || resizeAreaBottom.pressed || resizeAreaBottom.containsMouse
    readonly property bool pointsBackwards: rotation > 90 && rotation <= 270

    width: distance(x1, y1, x2, y2)
    height: 3 * scaleFactor
    rotation: getSlope()
    transformOrigin: Item.Left
    smooth: true
    color: enabled ? activeColor : inactiveColor
    visible: enabled && value > 0

    onLogicalLengthChanged: {
        updateValue()
        modified()
    }

    // A held arrow key would go on moving the line once its release reaches another item.
    onActiveFocusChanged: {
        if (!activeFocus)
            stopKeyboardMove()
    }

    // Number forms of the label and the stored points.
    function round4(x) {
        return Number(x.toPrecision(4))
    }

    function round2(x) {
        return Number(x.toFixed(2))
    }

    // Recomputed after every geometric change the line makes itself; a length over a non-positive
    // logical length gives no calibration.
    function updateValue() {
        const length = distance(x1, y1, x2, y2)
        value = logicalLength > 0 ? round4(length / logicalLength) : 0
    }

    function getBegin() {
        return Qt.point(x1, y1)
    }

    function getEnd() {
        return Qt.point(x2, y2)
    }

    function distance(ax, ay, bx, by) {
        return Math.sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay))
    }

    function getWidth() {
        return distance(x1, y1, x2, y2)
    }

    // Degrees in (-90, 270]; a vertical or empty segment gives 90, or 270 pointing up.
    function getSlope() {
        const dx = x2 - x1
        const dy = y2 - y1
        if (dx === 0)
            return dy < 0 ? 270 : 90
        const angle = Math.atan(dy / dx) * 180 / Math.PI
        return dx < 0 ? angle + 180 : angle
    }

    function getDir() {
        return Qt.point(x2 - x1, y2 - y1)
    }

    function dot(a, b) {
        return a.x * b.x + a.y * b.y
    }

    function length(v) {
        return Math.sqrt(v.x * v.x + v.y * v.y)
    }

    function normalize(v) {
        const l = length(v)
        return l > 0 ? Qt.point(v.x / l, v.y / l) : Qt.point(0, 0)
    }

    function abs(v) {
        return Math.abs(v)
    }

    function validValue(v) {
        return minValue <= v && v <= maxValue
    }

    function isContained(p) {
        return !!container && p.x >= 0 && p.x <= container.width && p.y >= 0 && p.y <= container.height
    }

    // The end point at `reach` from (bx, by) in the direction of (ex, ey), each offset to two decimals.
    function endAtReach(bx, by, ex, ey, reach) {
        const alpha = Math.atan((ex - bx) / (ey - by))
        const sx = round2(reach * Math.sin(alpha))
        const sy = round2(reach * Math.cos(alpha))
        return by > ey ? Qt.point(bx - sx, by - sy) : Qt.point(bx + sx, by + sy)
    }

    function setFromDrag(begin, end) {
        const v = distance(begin.x, begin.y, end.x, end.y) / logicalLength
        if (!(v > 0)) {
            reset()
            return
        }
        x1 = begin.x
        y1 = begin.y
        const last = v <= maxValue ? end : endAtReach(begin.x, begin.y, end.x, end.y, maxValue * logicalLength)
        x2 = last.x
        y2 = last.y
        updateValue()
    }

    // Lengthens a line below the minimum to it along its own direction. Coinciding points give no
    // direction: such a line keeps its points and no calibration (hidden, not valid).
    function adjust() {
        if (x1 === x2 && y1 === y2) {
            reset()
            return
        }
        const v = distance(x1, y1, x2, y2) / logicalLength
        if (!(v >= 0 && v < minValue))
            return
        const last = endAtReach(x1, y1, x2, y2, minValue * logicalLength)
        x2 = last.x
        y2 = last.y
        updateValue()
    }

    function setFromPoints(begin, end) {
        if (isContained(begin) || isContained(end))
            setFromDrag(begin, end)
        else
            setValue(distance(begin.x, begin.y, end.x, end.y) / logicalLength)
    }

    // Lays the line out at its default place, 30 units from the borders that `orientation` and
    // `linePosition` name; a value outside the limits is only stored.
    function setValue(v) {
        if (!container || !(v > 0))
            return
        if (!validValue(v)) {
            value = v
            return
        }
        const w = v * logicalLength
        const W = container.width
        const H = container.height
        const border = 30
        if (orientation === Qt.Vertical) {
            let top = (H - w) / 2
            let bottom = (H + w) / 2
            if (linePosition & Qt.AlignTop) {
                top = border
                bottom = border + w
            } else if (linePosition & Qt.AlignBottom) {
                top = H - border - w
                bottom = H - border
            }
            let across = W / 2
            if (linePosition & Qt.AlignLeft)
                across = border
            else if (linePosition & Qt.AlignRight)
                across = W - border
            // At the left the line points up, so that its label lies between it and the border.
            const up = (linePosition & Qt.AlignLeft) !== 0
            x1 = across
            x2 = across
            y1 = up ? bottom : top
            y2 = up ? top : bottom
        } else if (orientation === Qt.Horizontal) {
            let left = (W - w) / 2
            let right = (W + w) / 2
            if (linePosition & Qt.AlignLeft) {
                left = border
                right = border + w
            } else if (linePosition & Qt.AlignRight) {
                left = W - border - w
                right = W - border
            }
            let across = H / 2
            if (linePosition & Qt.AlignTop)
                across = border
            else if (linePosition & Qt.AlignBottom)
                across = H - border
            // At the bottom the line points left, for the same reason.
            const leftwards = (linePosition & Qt.AlignTop) === 0 && (linePosition & Qt.AlignBottom) !== 0
            y1 = across
            y2 = across
            x1 = leftwards ? right : left
            x2 = leftwards ? left : right
        } else {
            return
        }
        updateValue()
    }

    function reset() {
        value = 0
    }

    function setExplicitValue() {
        value = round4(width / logicalLength)
    }

    function valueUpdate(caller) {
        modified()
    }

    function manageMouseAreaHover(enable) {
        moveArea.hoverEnabled = enable
        resizeAreaTop.hoverEnabled = enable
        resizeAreaBottom.hoverEnabled = enable
    }

    // A candidate end point from a resize step: taken only strictly within the limits and the container.
    function acceptBegin(candidate) {
        const v = distance(candidate.x, candidate.y, x2, y2) / logicalLength
        if (!(minValue < v && v < maxValue) || !isContained(candidate))
            return
        x1 = candidate.x
        y1 = candidate.y
        updateValue()
        adjust()
    }

    function acceptEnd(candidate) {
        const v = distance(x1, y1, candidate.x, candidate.y) / logicalLength
        if (!(minValue < v && v < maxValue) || !isContained(candidate))
            return
        x2 = candidate.x
        y2 = candidate.y
        updateValue()
        adjust()
    }

    // The point `from` slid along `towards - from` by the pointer's displacement projected on it.
    function slid(from, towards, displacement) {
        const u = normalize(Qt.point(towards.x - from.x, towards.y - from.y))
        const along = dot(u, displacement)
        return Qt.point(from.x + u.x * along, from.y + u.y * along)
    }

    function handleBorderColor(handle, area, otherHandle) {
        if (handle.activeFocus && keyboardActive)
            return "yellow"
        if (!resizable || inEditing)
            return "transparent"
        if (((area.containsMouse || moveArea.containsMouse) && !keyboardActive)
                || ((calibrationLine.activeFocus || otherHandle.activeFocus) && keyboardActive))
            return "#f400a1"
        return "transparent"
    }

    function resizeCursor() {
        return Math.abs(x2 - x1) > Math.abs(y2 - y1) ? Qt.SizeHorCursor : Qt.SizeVerCursor
    }

    function stopKeyboardMove() {
        moveTimer.stop()
        pressedKeys = ({})
    }

    function isArrow(key) {
        return key === Qt.Key_Left || key === Qt.Key_Right || key === Qt.Key_Up || key === Qt.Key_Down
    }

    function navigationOn() {
        return enableKeyboardNavigation || enableAccessibility
    }

    function keysActive() {
        return enableKeyboardNavigation && keyboardActive
    }

    // Tab and Backtab walk the focus groups (the view's, or after Space the two handles).
    function walkGroups(event) {
        if (!navigationOn()) {
            event.accepted = false
            return
        }
        if (event.key === Qt.Key_Tab)
            focusManager.focusNextGroup()
        else
            focusManager.focusPreviousGroup()
        keyboardActive = true
        event.accepted = true
    }

    // One keyboard resize step of a handle: Right and Down move it towards the line's right or lower
    // end, Left and Up the other way, one screen pixel at a time.
    function stepHandle(event, isBegin) {
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            walkGroups(event)
            return
        }
        if (!keysActive()) {
            event.accepted = false
            return
        }
        event.accepted = true
        if (event.key === Qt.Key_Escape) {
            focusManager.popGroups()
            return
        }
        const forward = event.key === Qt.Key_Right || event.key === Qt.Key_Down
        if (!forward && event.key !== Qt.Key_Left && event.key !== Qt.Key_Up)
            return
        const r = pointsBackwards ? -1 : 1
        const step = (forward ? 1 : -1) * scaleFactor * r
        if (isBegin) {
            const u = normalize(Qt.point(x2 - x1, y2 - y1))
            acceptBegin(Qt.point(x1 + step * u.x, y1 + step * u.y))
        } else {
            const u = normalize(Qt.point(x1 - x2, y1 - y2))
            acceptEnd(Qt.point(x2 - step * u.x, y2 - step * u.y))
        }
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            walkGroups(event)
            return
        }
        if (!keysActive()) {
            event.accepted = false
            return
        }
        if (isArrow(event.key)) {
            event.accepted = true
            if (event.isAutoRepeat)
                return
            const keys = pressedKeys
            keys[event.key] = true
            pressedKeys = keys
            if (!moveTimer.running)
                moveTimer.start()
        } else if (event.key === Qt.Key_Space) {
            event.accepted = true
            if (!event.isAutoRepeat)
                focusManager.pushGroups([resizerTop, resizerBottom])
        } else {
            event.accepted = false
        }
    }

    // Releases count in any mode, so that a key held across a change of mode still stops the move.
    Keys.onReleased: (event) => {
        if (!isArrow(event.key) || event.isAutoRepeat) {
            event.accepted = false
            return
        }
        const keys = pressedKeys
        delete keys[event.key]
        pressedKeys = keys
        if (Object.keys(keys).length === 0)
            moveTimer.stop()
        event.accepted = true
    }

    // 0.2 % of the container per tick: 10 % a second. A tick that would put an end outside is dropped.
    Timer {
        id: moveTimer
        objectName: "moveTimer"
        interval: 20
        repeat: true
        onTriggered: {
            const container = calibrationLine.container
            if (!container)
                return
            const keys = calibrationLine.pressedKeys
            let dx = 0
            let dy = 0
            if (keys[Qt.Key_Down])
                dy += 0.002 * container.height
            if (keys[Qt.Key_Up])
                dy -= 0.002 * container.height
            if (keys[Qt.Key_Right])
                dx += 0.002 * container.width
            if (keys[Qt.Key_Left])
                dx -= 0.002 * container.width
            if (dx === 0 && dy === 0)
                return
            const b = Qt.point(calibrationLine.x1 + dx, calibrationLine.y1 + dy)
            const e = Qt.point(calibrationLine.x2 + dx, calibrationLine.y2 + dy)
            if (!calibrationLine.isContained(b) || !calibrationLine.isContained(e))
                return
            calibrationLine.x1 = b.x
            calibrationLine.y1 = b.y
            calibrationLine.x2 = e.x
            calibrationLine.y2 = e.y
            calibrationLine.updateValue()
        }
    }

    Text {
        id: label
        objectName: "label"
        readonly property real gap: 5 * calibrationLine.scaleFactor
        anchors.horizontalCenter: parent.horizontalCenter
        // The scaled box's bottom sits `gap` above the line's upper edge.
        y: -gap - height * (1 + calibrationLine.scaleFactor) / 2
        scale: calibrationLine.scaleFactor
        transformOrigin: Item.Center
        color: "white"
        font.pixelSize: 14
        font.weight: Font.DemiBold
        text: {
            const shown = calibrationLine.showLogicalValue ? calibrationLine.logicalLength : calibrationLine.value
            let t = String(calibrationLine.round4(shown))
            if (calibrationLine.unitString !== "")
                t += " " + calibrationLine.unitString
            if (calibrationLine.showsDetail)
                t += "  (" + calibrationLine.value.toPrecision(4) + " px/" + calibrationLine.unitString + ")"
            return t
        }

        states: State {
            name: "FLIPORIENTATION"
            when: calibrationLine.pointsBackwards
            PropertyChanges {
                target: label
                rotation: 180
            }
        }
    }

    Rectangle {
        id: moveRect
        objectName: "moveRect"
        readonly property real handleAllowance: calibrationLine.resizable ? 28 * calibrationLine.scaleFactor : 0
        anchors.centerIn: parent
        width: Math.max(0, calibrationLine.width - handleAllowance)
        height: calibrationLine.height + 11 * calibrationLine.scaleFactor
        color: "transparent"

        MouseArea {
            id: moveArea
            objectName: "moveArea"
            property point lastBegin: Qt.point(0, 0)

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: containsMouse ? Qt.SizeAllCursor : Qt.OpenHandCursor
            drag.target: calibrationLine
            drag.axis: Drag.XAndYAxis
            drag.threshold: 0
            // The line follows the pointer from the press on, its first step included.
            drag.smoothed: false
            drag.minimumX: Math.max(0, calibrationLine.x1 - calibrationLine.x2)
            drag.maximumX: (calibrationLine.container ? calibrationLine.container.width : 0)
                           - Math.max(0, calibrationLine.x2 - calibrationLine.x1)
            drag.minimumY: Math.max(0, calibrationLine.y1 - calibrationLine.y2)
            drag.maximumY: (calibrationLine.container ? calibrationLine.container.height : 0)
                           - Math.max(0, calibrationLine.y2 - calibrationLine.y1)

            onPressed: {
                keyboardActive = false
                lastBegin = Qt.point(calibrationLine.x1, calibrationLine.y1)
            }
            // The end point follows the begin point that the drag moved.
            onPositionChanged: {
                if (!pressed)
                    return
                const dx = calibrationLine.x1 - lastBegin.x
                const dy = calibrationLine.y1 - lastBegin.y
                lastBegin = Qt.point(calibrationLine.x1, calibrationLine.y1)
                calibrationLine.x2 += dx
                calibrationLine.y2 += dy
                calibrationLine.updateValue()
            }
        }
    }

    Rectangle {
        objectName: "tickTop"
        anchors.horizontalCenter: resizerTop.horizontalCenter
        anchors.verticalCenter: resizerTop.verticalCenter
        width: 3 * calibrationLine.scaleFactor
        height: resizerTop.height
        color: resizeAreaTop.pressed || moveArea.pressed ? calibrationLine.color : "transparent"
    }

    Rectangle {
        objectName: "tickBottom"
        anchors.horizontalCenter: resizerBottom.horizontalCenter
        anchors.verticalCenter: resizerBottom.verticalCenter
        width: 3 * calibrationLine.scaleFactor
        height: resizerBottom.height
        color: resizeAreaBottom.pressed || moveArea.pressed ? calibrationLine.color : "transparent"
    }

    Rectangle {
        id: resizerTop
        objectName: "resizerTop"
        width: 25 * calibrationLine.scaleFactor
        height: width
        x: -width / 2
        y: (calibrationLine.height - height) / 2
        enabled: calibrationLine.resizable
        color: "transparent"
        border.width: 3 * calibrationLine.scaleFactor
        border.color: calibrationLine.handleBorderColor(resizerTop, resizeAreaTop, resizerBottom)

        Keys.onPressed: (event) => calibrationLine.stepHandle(event, true)

        MouseArea {
            id: resizeAreaTop
            objectName: "resizeAreaTop"
            property point startPoint: Qt.point(0, 0)
            property point startPointer: Qt.point(0, 0)

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: calibrationLine.resizeCursor()

            function pointer(mouse) {
                return mapToItem(calibrationLine.container, mouse.x, mouse.y)
            }

            onPressed: (mouse) => {
                keyboardActive = false
                startPoint = calibrationLine.getBegin()
                startPointer = pointer(mouse)
            }
            onPositionChanged: (mouse) => {
                if (!pressed)
                    return
                const p = pointer(mouse)
                const d = Qt.point(p.x - startPointer.x, p.y - startPointer.y)
                calibrationLine.acceptBegin(calibrationLine.slid(startPoint, calibrationLine.getEnd(), d))
            }
            onReleased: calibrationLine.valueUpdate("top resizing")
        }
    }

    Rectangle {
        id: resizerBottom
        objectName: "resizerBottom"
        width: 25 * calibrationLine.scaleFactor
        height: width
        x: calibrationLine.width - width / 2
        y: (calibrationLine.height - height) / 2
        enabled: calibrationLine.resizable
        color: "transparent"
        border.width: 3 * calibrationLine.scaleFactor
        border.color: calibrationLine.handleBorderColor(resizerBottom, resizeAreaBottom, resizerTop)

        Keys.onPressed: (event) => calibrationLine.stepHandle(event, false)

        MouseArea {
            id: resizeAreaBottom
            objectName: "resizeAreaBottom"
            property point startPoint: Qt.point(0, 0)
            property point startPointer: Qt.point(0, 0)

            anchors.fill: parent
            hoverEnabled: true
            cursorShape: calibrationLine.resizeCursor()

            function pointer(mouse) {
                return mapToItem(calibrationLine.container, mouse.x, mouse.y)
            }

            onPressed: (mouse) => {
                keyboardActive = false
                startPoint = calibrationLine.getEnd()
                startPointer = pointer(mouse)
            }
            onPositionChanged: (mouse) => {
                if (!pressed)
                    return
                const p = pointer(mouse)
                const d = Qt.point(p.x - startPointer.x, p.y - startPointer.y)
                calibrationLine.acceptEnd(calibrationLine.slid(startPoint, calibrationLine.getBegin(), d))
            }
            onReleased: calibrationLine.valueUpdate("bottom resizing")
        }
    }
}
