import QtQuick

// Draws its `targetLine` over the parent it shares with the line (the overlay in frame pixels), with the
// mouse or, under keyboard navigation, with a cursor moved by the arrow keys and Space to begin and end.
// Without the diagonal modifier (Shift) the line snaps to the axis of the larger movement. A drawing
// ends with the line lengthened to its minimum and the selector disabled, which hides it; the host
// enables it for the next drawing and learns the result from the line's `modified()`.
MouseArea {
    id: selector

    property CalibrationLine targetLine: null
    property int diagonalModifier: Qt.ShiftModifier
    property bool shiftPressed: false
    property var calibBeforeEdit
    property var beginPos: Qt.point(0, 0)
    property var endPos
    property var pressedKeys: ({})
    readonly property int state_IDLE: 0
    readonly property int state_CURSOR_MOVE: 1
    readonly property int state_DRAWING: 2
    property int drawState: state_IDLE

    anchors.fill: parent
    enabled: true
    visible: enabled
    acceptedButtons: Qt.LeftButton
    cursorShape: enabled && !keyboardActive ? Qt.CrossCursor : Qt.ArrowCursor

    function clamp(v, min, max) {
        return Math.min(Math.max(v, min), max)
    }

    // Limited to the selector; unless diagonal, snapped to the axis of the larger movement from the
    // first point (equal movements give a vertical line).
    function getMousePos(mouseX, mouseY, allow_diagonal) {
        let x = clamp(mouseX, 0, width)
        let y = clamp(mouseY, 0, height)
        if (!allow_diagonal) {
            if (Math.abs(x - beginPos.x) > Math.abs(y - beginPos.y))
                y = beginPos.y
            else
                x = beginPos.x
        }
        return Qt.point(x, y)
    }

    function cursorPoint() {
        return Qt.point(keyboardCursor.x, keyboardCursor.y)
    }

    function beginDrawing(point) {
        calibBeforeEdit = targetLine.value
        beginPos = Qt.point(clamp(point.x, 0, width), clamp(point.y, 0, height))
        endPos = beginPos
        targetLine.setFromDrag(beginPos, endPos)
        targetLine.drawing = true
        targetLine.manageMouseAreaHover(false)
        drawState = state_DRAWING
    }

    function drawTo(point) {
        endPos = point
        targetLine.setFromDrag(beginPos, endPos)
    }

    // Out of drawing: the line's handles react again and the selector hides.
    function leaveDrawing() {
        targetLine.drawing = false
        targetLine.manageMouseAreaHover(true)
        enabled = false
        drawState = state_IDLE
    }

    function finishDrawing(caller) {
        targetLine.adjust()
        leaveDrawing()
        if (targetLine.value !== calibBeforeEdit)
            targetLine.valueUpdate(caller)
    }

    function returnFocus() {
        focusManager.focusGroup(focusManager.currentIndex)
    }

    function isArrow(key) {
        return key === Qt.Key_Left || key === Qt.Key_Right || key === Qt.Key_Up || key === Qt.Key_Down
    }

    function stopKeyboardMove() {
        keyboardMoveTimer.stop()
        pressedKeys = ({})
    }

    // One step of the keyboard cursor: 0.2 % of the selector per held arrow key, within the selector.
    function moveKeyboardCursor() {
        let dx = 0
        let dy = 0
        if (pressedKeys[Qt.Key_Left])
            dx -= 0.002 * width
        if (pressedKeys[Qt.Key_Right])
            dx += 0.002 * width
        if (pressedKeys[Qt.Key_Up])
            dy -= 0.002 * height
        if (pressedKeys[Qt.Key_Down])
            dy += 0.002 * height
        if (dx === 0 && dy === 0)
            return
        keyboardCursor.x = clamp(keyboardCursor.x + dx, 0, width)
        keyboardCursor.y = clamp(keyboardCursor.y + dy, 0, height)
        if (drawState === state_DRAWING)
            drawTo(getMousePos(keyboardCursor.x, keyboardCursor.y, shiftPressed))
    }

    onEnabledChanged: {
        if (!enabled)
            return
        if (keyboardActive)
            forceActiveFocus()
        drawState = state_CURSOR_MOVE
    }

    // A held arrow key would go on moving the cursor once its release reaches another item.
    onActiveFocusChanged: {
        if (!activeFocus)
            stopKeyboardMove()
    }

    onPressed: (mouse) => {
        keyboardActive = false
        forceActiveFocus()
        beginDrawing(Qt.point(mouse.x, mouse.y))
    }
    onPositionChanged: (mouse) => {
        if (drawState === state_DRAWING)
            drawTo(getMousePos(mouse.x, mouse.y, (mouse.modifiers & diagonalModifier) !== 0))
    }
    onReleased: (mouse) => {
        if (drawState !== state_DRAWING)
            return
        focus = false
        drawTo(getMousePos(mouse.x, mouse.y, (mouse.modifiers & diagonalModifier) !== 0))
        finishDrawing("drag")
    }
    // A press taken away (another item grabbed the pointer) ends the drawing as Escape does.
    onCanceled: {
        if (drawState === state_DRAWING)
            leaveDrawing()
    }

    Keys.onPressed: (event) => {
        if (!enableKeyboardNavigation || !keyboardActive) {
            event.accepted = false
            return
        }
        const key = event.key
        if (!isArrow(key) && key !== Qt.Key_Space && key !== Qt.Key_Escape && key !== Qt.Key_Shift) {
            event.accepted = false
            return
        }
        event.accepted = true
        if (event.isAutoRepeat)
            return
        if (isArrow(key)) {
            const keys = pressedKeys
            keys[key] = true
            pressedKeys = keys
            if (!keyboardMoveTimer.running)
                keyboardMoveTimer.start()
        } else if (key === Qt.Key_Shift) {
            shiftPressed = true
        } else if (key === Qt.Key_Escape) {
            // What was drawn stays as it is: no adjustment, no report, no return to the earlier value.
            leaveDrawing()
            returnFocus()
        } else if (drawState === state_CURSOR_MOVE) {
            shiftPressed = false
            beginDrawing(cursorPoint())
        } else if (drawState === state_DRAWING) {
            finishDrawing("keyboard")
            returnFocus()
        }
    }

    Keys.onReleased: (event) => {
        if (event.isAutoRepeat) {
            event.accepted = false
            return
        }
        if (isArrow(event.key)) {
            const keys = pressedKeys
            delete keys[event.key]
            pressedKeys = keys
            if (Object.keys(keys).length === 0)
                keyboardMoveTimer.stop()
            event.accepted = true
        } else if (event.key === Qt.Key_Shift) {
            shiftPressed = false
            event.accepted = true
        } else {
            event.accepted = false
        }
    }

    Timer {
        id: keyboardMoveTimer
        objectName: "keyboardMoveTimer"
        interval: 10
        repeat: true
        running: false
        onTriggered: selector.moveKeyboardCursor()
    }

    // The cursor's position is the point the keyboard draws from; its yellow cross is drawn centred on
    // that point, 16 screen pixels wide at every zoom.
    Item {
        id: keyboardCursor
        objectName: "keyboardCursor"
        readonly property real unit: selector.targetLine ? selector.targetLine.scaleFactor : 1
        x: selector.width / 2
        y: selector.height / 2
        z: 1000
        width: 16 * unit
        height: 16 * unit
        visible: selector.enabled && keyboardActive

        Rectangle {
            x: -parent.width / 2
            y: -height / 2
            width: parent.width
            height: 2 * keyboardCursor.unit
            color: "yellow"
        }

        Rectangle {
            x: -width / 2
            y: -parent.height / 2
            width: 2 * keyboardCursor.unit
            height: parent.height
            color: "yellow"
        }
    }
}
