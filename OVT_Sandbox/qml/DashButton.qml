import QtQuick
import QtQuick.Controls.impl

// A square picture button of the dashboard: the picture shows as a silhouette in the button's colour,
// the label under the button only while it is hovered (mouse) or focused (keyboard).
Rectangle {
    id: control

    width: 100
    height: 100
    radius: 4

    property string bt_label: "default button"
    property string img_source: "qrc:/OVT_Common/images/default_button.png"
    property color colorOn: "#999999"
    property color colorOff: "#888888"
    property bool hovered: mouseArea.containsMouse
    property real imageScale: 0.7

    property color bl: enabled ? bl_enabled : bl_disabled
    property color bl_enabled: hovered ? bl_hovered : bl_normal
    property color bl_hovered: colorOn
    property color bl_normal: colorOff
    property color bl_disabled: "gray"

    property color bc: enabled ? bc_enabled : bc_disabled
    property color bc_enabled: hovered ? bc_hovered : bc_normal
    property color bc_hovered: colorOn
    property color bc_normal: colorOff
    property color bc_disabled: "gray"

    property color tc: enabled ? tc_enabled : tc_disabled
    property color tc_enabled: hovered ? tc_hovered : tc_normal
    property color tc_hovered: tc_normal
    property color tc_normal: colorOff
    property color tc_disabled: "red"

    readonly property bool keysHandled: enableKeyboardNavigation || enableAccessibility
    readonly property bool outlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                         && activeFocus
    // Pressed with the pointer still inside: the shade and the smaller picture show.
    readonly property bool holding: mouseArea.pressed && mouseArea.containsMouse

    signal clicked()

    color: holding ? "#20000000" : "transparent"
    border.width: outlineShown ? 3 : 1
    border.color: outlineShown ? ovtGS.focusOutlineColor : bc

    Accessible.role: Accessible.Button
    Accessible.name: bt_label

    Keys.onPressed: (event) => {
        if (!keysHandled)
            return
        if (event.key === Qt.Key_Backtab)
            focusManager.focusPreviousGroup()
        else if (event.key === Qt.Key_Tab)
            focusManager.focusNextGroup()
        else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return)
            control.clicked()
        else
            return
        if (!keyboardActive)
            keyboardActive = true
        event.accepted = true
    }

    // Recoloured when loaded, not masked by a shader effect: it shows with every scene graph renderer.
    ColorImage {
        objectName: "picture"
        readonly property real side: control.width * control.imageScale
        anchors.centerIn: parent
        width: control.holding ? 0.9 * side : side
        height: width
        // Twice the drawn size, so that the picture stays sharp on high-density screens.
        sourceSize: Qt.size(2 * side, 2 * side)
        source: control.img_source
        smooth: true
        color: control.bl
    }

    Text {
        objectName: "label"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.bottom
        anchors.topMargin: 4
        text: control.bt_label
        color: control.tc
        font.family: "Arial"
        font.pixelSize: 18
        opacity: (control.hovered && !keyboardActive) || (keyboardActive && control.activeFocus) ? 1 : 0
    }

    MouseArea {
        id: mouseArea
        objectName: "mouseArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            if (keyboardActive)
                keyboardActive = false
            control.clicked()
        }
    }
}
