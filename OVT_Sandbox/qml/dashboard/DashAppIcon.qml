import QtQuick

// The dashboard tile of one analysis plug-in: its picture grows a little under the mouse and its name
// shows under the tile while hovered (mouse) or focused (keyboard).
Rectangle {
    id: dashappiconrect

    property int iconDim: 120
    property int iconDimZoom: 125
    property string app_name: "app name"
    property string img_source: "qrc:/OVT_Common/images/default_button.png"
    property bool hovered: mouseArea.containsMouse
    property bool pressed: mouseArea.pressed

    readonly property bool keysHandled: enableKeyboardNavigation || enableAccessibility
    readonly property bool outlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                         && activeFocus
    readonly property bool mouseOver: hovered && !keyboardActive

    signal clicked()

    width: iconDimZoom
    height: iconDimZoom
    radius: 6
    color: "transparent"
    border.width: outlineShown ? 3 : 0
    border.color: ovtGS.focusOutlineColor

    Accessible.role: Accessible.Button
    Accessible.name: app_name

    Keys.onPressed: (event) => {
        if (!keysHandled)
            return
        if (event.key === Qt.Key_Backtab)
            focusManager.focusPreviousGroup()
        else if (event.key === Qt.Key_Tab)
            focusManager.focusNextGroup()
        else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return)
            dashappiconrect.clicked()
        else
            return
        if (!keyboardActive)
            keyboardActive = true
        event.accepted = true
    }

    Image {
        objectName: "picture"
        readonly property int side: dashappiconrect.mouseOver && !dashappiconrect.pressed
                                    ? dashappiconrect.iconDimZoom : dashappiconrect.iconDim
        anchors.centerIn: parent
        width: side
        height: side
        source: dashappiconrect.img_source
        smooth: true

        Behavior on width {
            NumberAnimation { duration: 50 }
        }
        Behavior on height {
            NumberAnimation { duration: 50 }
        }
    }

    MouseArea {
        id: mouseArea
        objectName: "mouseArea"
        anchors.centerIn: parent
        width: dashappiconrect.mouseOver ? dashappiconrect.iconDimZoom : dashappiconrect.iconDim
        height: width
        hoverEnabled: true
        onClicked: {
            if (keyboardActive)
                keyboardActive = false
            dashappiconrect.clicked()
        }
    }

    Text {
        objectName: "label"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.bottom
        anchors.topMargin: 10
        text: dashappiconrect.app_name
        color: "#222222"
        font.family: "Arial"
        font.pixelSize: 20
        opacity: dashappiconrect.mouseOver || (keyboardActive && dashappiconrect.activeFocus) ? 1 : 0

        Behavior on opacity {
            NumberAnimation { duration: 100 }
        }
    }
}
