import QtQuick

// A section button of the settings screen's left column: icon and label, activated by the mouse or, under
// keyboard navigation, by Space, Enter and Return.
Rectangle {
    id: root

    property string label: ""
    property string iconSource: "qrc:/OVT_Common/images/settings-64.png"

    readonly property bool keysHandled: enableKeyboardNavigation || enableAccessibility
    readonly property bool outlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                         && activeFocus

    signal clicked()

    width: 200
    height: 40
    radius: 5
    color: (mouseArea.containsMouse && !keyboardActive) || (keyboardActive && activeFocus) ? "#e0e0e0" : "#e9e9e9"
    border.width: outlineShown ? 3 : 1
    border.color: outlineShown ? ovtGS.focusOutlineColor : "gray"

    Accessible.role: Accessible.Button
    Accessible.name: label

    Keys.onPressed: (event) => {
        if (!keysHandled)
            return
        if (event.key === Qt.Key_Backtab)
            focusManager.focusPreviousGroup()
        else if (event.key === Qt.Key_Tab)
            focusManager.focusNextGroup()
        else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return)
            root.clicked()
        else
            return
        keyboardActive = true
        event.accepted = true
    }

    Row {
        x: 5
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Item {
            width: 30
            height: 30

            Image {
                objectName: "icon"
                anchors.centerIn: parent
                width: 25
                height: 25
                sourceSize: Qt.size(50, 50)
                source: root.iconSource
            }
        }

        Text {
            objectName: "label"
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font.pixelSize: 16
            color: "#333"
        }
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            keyboardActive = false
            root.clicked()
        }
    }
}
