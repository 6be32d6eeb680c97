import QtQuick
import Nuvrel 1.0
import OVTCommon.Controls
import OVTCommon.Text

// A graph on which the operator deletes stretches of the series by dragging over them, or with the
// keyboard, with a linear undo and redo history, a restore to the unedited series and a "SAVED" flash.
GraphItem {
    id: root

    clip: true

    property bool editingEnabled: true
    property alias selectionColor: band.color
    property bool editing: false
    property alias originalValues: edits.originalValues
    // Deletions [from, to] in seconds, oldest first; insertIndex of them are applied.
    property alias history: edits.history
    property alias insertIndex: edits.insertIndex
    readonly property alias canRedo: edits.canRedo
    readonly property alias canUndo: edits.canUndo
    readonly property bool hovered: editArea.containsMouse && !keyboardActive
    readonly property bool focused: keys.navigationOn && keyboardActive && activeFocus
    property bool keyboardSelecting: false
    property real keyboardCursorX: 20

    signal edited()
    signal restored()

    function deleteInterval(interval) {
        edits.deleteInterval(interval)
    }

    function undo() {
        edits.undo()
    }

    function redo() {
        edits.redo()
    }

    function restore() {
        edits.restore()
    }

    function getAppliedHistory() {
        return edits.getAppliedHistory()
    }

    function flash() {
        flashBox.opacity = 1
        fade.restart()
    }

    function deleteSelection() {
        if (firstEnd.x === secondEnd.x)
            return
        deleteInterval([pxToTime(Math.min(firstEnd.x, secondEnd.x)), pxToTime(Math.max(firstEnd.x, secondEnd.x))])
    }

    function startSelection(x) {
        firstEnd.x = x
        secondEnd.x = x
        cutStart.x = x
        editing = true
    }

    GraphEditHistory {
        id: edits
        series: root.values
        onEdited: root.edited()
        onRestored: root.restored()
    }

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onPressed: (event) => {
        if (!keys.navigationOn)
            return
        if (event.key === Qt.Key_Tab) {
            keys.nextGroup(event)
        } else if (event.key === Qt.Key_Backtab) {
            keys.previousGroup(event)
        } else if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
            const step = event.key === Qt.Key_Right ? 1 : -1
            keyboardCursorX = Math.max(0, Math.min(keyboardCursorX + step, width))
            if (!keyboardSelecting)
                firstEnd.x = keyboardCursorX
            secondEnd.x = keyboardCursorX
            event.accepted = true
        } else if (keys.isActivationKey(event)) {
            if (!keyboardSelecting) {
                keyboardSelecting = true
                startSelection(keyboardCursorX)
            } else {
                keyboardSelecting = false
                editing = false
                deleteSelection()
            }
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            event.accepted = true
        }
    }

    Rectangle {
        id: flashBox
        objectName: "flash"
        anchors.centerIn: editArea
        width: editArea.width
        height: editArea.height
        color: "#F0FFFFFF"
        opacity: 0

        TextNormal {
            anchors.centerIn: parent
            text: qsTr("SAVED")
            font.pixelSize: ovtGS.savedSize
            color: ovtGS.savedColor
        }

        NumberAnimation {
            id: fade
            target: flashBox
            property: "opacity"
            to: 0
            duration: 1000
            easing.type: Easing.OutCubic
        }
    }

    MouseArea {
        id: editArea
        objectName: "editArea"
        anchors.fill: parent
        enabled: root.editingEnabled
        hoverEnabled: true

        onPressed: (mouse) => {
            keys.leaveKeyboardMode()
            root.startSelection(mouse.x)
        }
        onPositionChanged: (mouse) => {
            if (pressed)
                secondEnd.x = mouse.x
        }
        onReleased: {
            root.editing = false
            root.deleteSelection()
        }
        onCanceled: root.editing = false

        Rectangle {
            objectName: "cursorLine"
            width: 1
            height: parent.height
            x: root.focused ? root.keyboardCursorX : editArea.mouseX
            visible: root.focused || root.hovered
            color: Qt.rgba(1, 0, 0, 0.7)
        }
    }

    Rectangle {
        id: cutStart
        objectName: "cutStart"
        x: -100
        width: 1
        height: root.height
        visible: root.editing
        color: Qt.rgba(1, 0, 0, 0.7)
    }

    Item {
        id: firstEnd
    }

    Item {
        id: secondEnd
    }

    Rectangle {
        id: band
        objectName: "selection"
        x: Math.min(firstEnd.x, secondEnd.x)
        width: Math.abs(secondEnd.x - firstEnd.x)
        height: root.height
        visible: root.editing
        color: "#80ffff00"
    }
}
