import QtQuick
import OVTCommon 1.0

// The DICOM server line of the general settings: the add button while no server is configured, else
// the server's address and an edit button that first tries the server. One focus group: the keys open
// the popup without a connection attempt.
Rectangle {
    id: root

    readonly property bool keysHandled: enableKeyboardNavigation || enableAccessibility
    readonly property bool outlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                         && activeFocus

    width: 400
    height: 41
    radius: outlineShown ? 0 : 5
    color: settingsPanel.optionColor
    border.width: outlineShown ? 3 : 1
    border.color: outlineShown ? ovtGS.focusOutlineColor : settingsPanel.optionBorder

    Component.onCompleted: dicomManager.refresh()

    Keys.onPressed: (event) => {
        if (!keysHandled)
            return
        if (event.key === Qt.Key_Backtab)
            focusManager.focusPreviousGroup()
        else if (event.key === Qt.Key_Tab)
            focusManager.focusNextGroup()
        else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return)
            dicomServerPopup.open()
        else
            return
        keyboardActive = true
        event.accepted = true
    }

    AddButton {
        objectName: "addServerButton"
        visible: !dicomManager.hasConfiguration
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        scale: 0.6
        tooltipText: qsTr("Add server configuration")
        onClicked: dicomServerPopup.open()
    }

    Text {
        objectName: "serverAddress"
        visible: dicomManager.hasConfiguration
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        text: dicomManager.ipAddress
        font.family: "Helvetica"
        font.pixelSize: 16
        color: "black"
    }

    ButtonSet02_archive {
        objectName: "editServerButton"
        visible: dicomManager.hasConfiguration
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        scale: 0.6
        imageSource: "qrc:/OVT_Common/images/edit.png"
        tooltipText: qsTr("Edit server configuration")
        onClicked: {
            dicomManager.connectToServer()
            dicomServerPopup.open()
        }
    }
}
