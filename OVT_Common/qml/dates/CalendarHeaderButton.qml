import QtQuick
import OVTCommon.Controls

// A button of the calendar's page header. Mouse use leaves keyboard mode before the button acts; its
// keys work while navigation is on. Tab leads on to the next group unless the holder takes `tabbed`.
Rectangle {
    id: button

    // Previous, next and TODAY enter keyboard mode before they act, the titles after.
    property bool keyboardModeFirst: true
    property bool tabLeadsOn: true
    readonly property bool outlineShown: keys.outlineShown

    signal activated()
    signal tabbed()

    color: mouseArea.containsMouse || keys.outlineShown ? "#22000000" : "transparent"
    border.width: keys.outlineShown ? 2 : 1
    border.color: keys.outlineShown ? ovtGS.focusOutlineColor : "transparent"

    FocusKeys {
        id: keys
        target: button
    }

    Keys.onPressed: (event) => {
        if (!keys.navigationOn)
            return
        if (keys.isActivationKey(event)) {
            if (keyboardModeFirst)
                keys.enterKeyboardMode()
            activated()
            if (!keyboardModeFirst)
                keys.enterKeyboardMode()
        } else if (event.key === Qt.Key_Tab) {
            if (tabLeadsOn)
                focusManager.focusNextGroup()
            else
                tabbed()
            keys.enterKeyboardMode()
        } else if (event.key === Qt.Key_Backtab) {
            focusManager.focusPreviousGroup()
            keys.enterKeyboardMode()
        } else {
            return
        }
        event.accepted = true
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            keys.leaveKeyboardMode()
            button.activated()
        }
    }
}
