import QtQuick
import OVTCommon 1.0

// The start control of the summary: the go button in a frame with the row look; a click anywhere on
// it, or Space, Enter or Return while it has the focus, asks for the start once the wizard is ready.
Rectangle {
    id: control
    property bool ready: false
    property bool navigationOn: false
    property color colorOn: ovtGS.menuItemColorOn
    readonly property alias pointed: startArea.containsMouse
    readonly property bool hoveredStart: startArea.containsMouse && !keyboardActive && goButton.enabled
    readonly property bool focusedStart: activeFocus && keyboardActive
    signal startRequested()

    width: 120
    height: 70
    color: "transparent"

    Keys.onPressed: event => {
        if (!control.navigationOn)
            return
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            keyboardActive = true
            if (event.key === Qt.Key_Tab)
                focusManager.focusNextGroup()
            else
                focusManager.focusPreviousGroup()
            event.accepted = true
        } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            keyboardActive = true
            if (control.ready)
                control.startRequested()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 5
        color: control.hoveredStart || (control.focusedStart && goButton.enabled)
               ? Qt.rgba(control.colorOn.r, control.colorOn.g, control.colorOn.b, 0.1)
               : "#0c000000"
        border.width: enableKeyboardNavigation && !enableAccessibility && control.focusedStart ? 3 : 1
        border.color: enableKeyboardNavigation && !enableAccessibility && control.focusedStart
                      ? ovtGS.focusOutlineColor
                      : (control.hoveredStart ? control.colorOn : ovtGS.scLineColor)
    }

    ButtonSet02 {
        id: goButton
        objectName: "goButton"
        anchors.centerIn: parent
        width: 50
        height: 50
        enabled: control.ready
        borderOn: false
        imageSource: "qrc:/OVT_Common/images/go.png"
        tooltipText: qsTr("Start the Study")
        colorHovered: ovtGS.menuItemColorOn
    }

    MouseArea {
        id: startArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            keyboardActive = false
            if (control.ready)
                control.startRequested()
        }
    }
}
