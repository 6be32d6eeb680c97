import QtQuick
import QtQuick.Controls

// The slider of the controls library in the focus-group keyboard model. After every move
// `keyboardActive` tells whether the move came from the keys.
Slider {
    id: root

    // Set just before a move that the keys start; read and cleared by the move handler below.
    property bool keyboardTriggeredClick: false

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    // Left and Right are flagged and passed on: the slider's own key handling makes the step.
    Keys.onPressed: (event) => {
        if (keys.navigationOn && (event.key === Qt.Key_Left || event.key === Qt.Key_Right))
            root.keyboardTriggeredClick = true
        event.accepted = false
    }
    // A key step at the end of the range moves nothing; the flag must not outlive the key.
    Keys.onReleased: (event) => {
        if (event.key === Qt.Key_Left || event.key === Qt.Key_Right)
            root.keyboardTriggeredClick = false
        event.accepted = false
    }

    // Runs before the holder's handler of the same move.
    onMoved: {
        keyboardActive = keyboardTriggeredClick
        keyboardTriggeredClick = false
    }

    Rectangle {
        objectName: "focusOutline"
        anchors.fill: parent
        z: 1000
        color: "transparent"
        border.width: 3
        border.color: ovtGS.focusOutlineColor
        visible: keys.outlineShown
    }
}
