import QtQuick
import OVTCommon 1.0

// A choice between the studies and the documents list: a round indicator whose centre shows while
// chosen and the list's icon. A click, or Space, Enter or Return with keyboard navigation, chooses
// it; the arrows, Escape, Tab and Backtab are reported to its holder (Tab and Backtab also move to
// the next or previous focus group).
Rectangle {
    id: choice

    property bool chosen: false
    property string icon: ""
    property string tip: ""
    property color back: "#202020"
    readonly property bool focusShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive && activeFocus
    readonly property bool lit: choiceMouse.containsMouse || focusShown
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility

    signal choose()
    signal moveLeft()
    signal moveRight()
    signal downPressed()
    signal escapePressed()
    signal tabbed(bool forward)

    width: 70
    height: 30
    radius: 5
    color: lit ? "#D6D6D6" : "transparent"
    border.width: lit ? 2 : 0
    border.color: ovtGS.focusOutlineColor

    Keys.onPressed: (event) => {
        if (!navigationOn)
            return
        switch (event.key) {
        case Qt.Key_Space:
        case Qt.Key_Enter:
        case Qt.Key_Return:
            choose()
            break
        case Qt.Key_Right:
            moveRight()
            break
        case Qt.Key_Left:
            moveLeft()
            break
        case Qt.Key_Down:
            downPressed()
            break
        case Qt.Key_Escape:
            escapePressed()
            break
        case Qt.Key_Tab:
        case Qt.Key_Backtab:
            keyboardActive = true
            tabbed(event.key === Qt.Key_Tab)
            if (event.key === Qt.Key_Tab)
                focusManager.focusNextGroup()
            else
                focusManager.focusPreviousGroup()
            break
        default:
            return
        }
        event.accepted = true
    }

    Row {
        anchors.centerIn: parent
        spacing: 6

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: "white"
            border.color: "#909090"

            Rectangle {
                objectName: "indicatorCentre"
                anchors.centerIn: parent
                width: 8
                height: 8
                radius: 4
                color: colorOn
                visible: choice.chosen
            }
        }

        ButtonSet02 {
            anchors.verticalCenter: parent.verticalCenter
            width: 28
            height: 28
            enabled: false
            imageSource: choice.icon
            tooltipText: choice.tip
            backLightDisabledColor: choice.back
            borderOn: false
        }
    }

    MouseArea {
        id: choiceMouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            if (keyboardActive)
                keyboardActive = false
            choice.choose()
        }
    }
}
