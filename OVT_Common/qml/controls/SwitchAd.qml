import QtQuick

// An on/off switch that shows its holder's flag `trigger` and reports clicks; the holder flips the
// flag in its `clicked` handler, the switch never does.
Rectangle {
    id: root

    anchors.fill: parent
    color: "transparent"
    border.width: keys.outlineShown ? 2 : 0
    border.color: ovtGS.focusOutlineColor

    property bool trigger: false
    property string tooltipText: "not set"
    property color colorOn: ovtGS.menuItemColorOn
    property color colorOff: ovtGS.menuItemColorOff
    property bool hovered: mouseArea.containsMouse
    // The tooltip, made at the first hover or here.
    function tooltipItem() {
        return tips.item()
    }

    // The tooltip shows while the switch is hovered, made at the first hover.
    onHoveredChanged: {
        if (hovered)
            tips.item()
    }

    ToolTipOnUse {
        id: tips
        owner: root
        text: root.tooltipText
        follows: true
        shown: root.hovered
    }

    signal clicked()

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        if (!keys.isActivationKey(event) || !keys.navigationOn)
            return
        root.clicked()
        keys.enterKeyboardMode()
        event.accepted = true
    }

    Rectangle {
        id: track
        objectName: "track"
        anchors.centerIn: parent
        width: 40
        height: 20
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: root.colorOff

        Rectangle {
            objectName: "knob"
            x: root.trigger ? 22 : 4
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 7
            color: !root.enabled ? root.colorOff
                                 : (root.hovered ? "white" : (root.trigger ? root.colorOn : "red"))
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        // Disabled items still get hover events; a disabled switch takes none.
        hoverEnabled: root.enabled
        onClicked: {
            keys.leaveKeyboardMode()
            root.clicked()
        }
    }
}
