import QtQuick

// The check box with an optional label at its right: two-state (`checked`) or tri-state (none, some
// or all of `total` selected). It never changes its own state: the holder does in its `clicked` handler.
Item {
    id: root

    width: 16 + 4 + (labelText.implicitWidth > 0 ? labelText.implicitWidth + 5 : 0)
    height: 16 + 4

    property string label: "Check Box Ad"
    property color labelColor: "black"
    property real labelSize: 16
    property alias color: labelText.color
    property alias radius: box.radius
    property color colorOn: "#FF429bf8"
    property color colorOff: "#FF888888"
    // In place of the item's own flag: false selects the disabled looks and drops the mouse, while
    // the item stays enabled for the focus manager's test and the keys.
    property bool enabled: true
    property bool tristate: false
    property bool checked: false
    property int selection: 0
    property int total: 0
    property bool mouseOver: mouseArea.containsMouse

    signal clicked()

    readonly property bool empty: tristate ? selection === 0 : !checked
    readonly property bool partial: tristate && selection > 0 && selection !== total
    readonly property bool full: tristate ? selection > 0 && selection === total : checked

    FocusKeys {
        id: keys
        target: root
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => {
        // A check box switched off by its holder takes no action from the keys either.
        if (!keys.isActivationKey(event) || !keys.navigationOn || !root.enabled)
            return
        root.clicked()
        keys.enterKeyboardMode()
        event.accepted = true
    }

    Rectangle {
        id: box
        objectName: "box"
        x: 2
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        radius: 3
        border.width: 1
        color: "white"
        border.color: "#FFb8b8b8"

        Behavior on color {
            ColorAnimation { duration: 100 }
        }

        Image {
            id: fullTick
            objectName: "fullTick"
            anchors.centerIn: parent
            width: 16
            height: 16
            // Twice the shown size, for a sharp tick.
            sourceSize: Qt.size(32, 32)
            visible: false
            source: "qrc:/OVT_Common/images/ok.png"
        }

        Rectangle {
            id: partialTick
            objectName: "partialTick"
            anchors.centerIn: parent
            width: 8
            height: 2
            color: "black"
            visible: false
        }
    }

    Text {
        id: labelText
        objectName: "label"
        x: box.x + box.width + 5
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        color: root.labelColor
        font.pixelSize: root.labelSize
    }

    MouseArea {
        id: mouseArea
        objectName: "mouseArea"
        anchors.fill: parent
        hoverEnabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            keys.leaveKeyboardMode()
            root.clicked()
        }
    }

    // No state matches a negative selection: the base look above stays.
    states: [
        State {
            name: "unchecked"
            when: root.enabled && root.empty
        },
        State {
            name: "partiallyChecked"
            when: root.enabled && root.partial
            PropertyChanges { target: box; border.color: root.colorOn }
            PropertyChanges { target: partialTick; visible: true }
        },
        State {
            name: "fullChecked"
            when: root.enabled && root.full
            PropertyChanges { target: box; color: root.tristate ? root.colorOn : "white"; border.color: root.colorOn }
            PropertyChanges {
                target: fullTick
                visible: true
                source: root.tristate ? "qrc:/OVT_Common/images/ok-W.png" : "qrc:/OVT_Common/images/ok.png"
            }
        },
        State {
            name: "uncheckedDisabled"
            when: !root.enabled && root.empty
            PropertyChanges { target: mouseArea; visible: false }
            PropertyChanges { target: box; color: root.colorOff; border.color: root.colorOff }
        },
        State {
            name: "partiallyCheckedDisabled"
            when: !root.enabled && root.partial
            PropertyChanges { target: mouseArea; visible: false }
            PropertyChanges { target: box; color: root.colorOff; border.color: root.colorOff }
            PropertyChanges { target: partialTick; visible: true }
        },
        State {
            name: "fullCheckedDisabled"
            when: !root.enabled && root.full
            PropertyChanges { target: mouseArea; visible: false }
            PropertyChanges { target: box; color: root.colorOff; border.color: root.colorOff }
            PropertyChanges { target: fullTick; visible: true }
        }
    ]
}
