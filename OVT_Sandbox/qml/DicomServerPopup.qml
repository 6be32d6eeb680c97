import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// Edits the one DICOM server configuration (address, port, user name, password) and shows whether the
// server answers. The configuration itself lives in dicomManager: the popup only holds the typed texts.
// Credentials are never saved for an address written with "http://", since they would go in clear.
Popup {
    id: root

    property bool modified: false
    property var focusGroups: [saveButton, cancelButton, address, port, username, password, deleteButton]
    property bool groupsPushed: false

    // A host name or IPv4 address, optionally after the scheme; never a path, user, port or query.
    readonly property var addressRule: /^(https?:\/\/)?((\d{1,3}\.){3}\d{1,3}|([a-zA-Z0-9-]+\.)*[a-zA-Z0-9-]+)$/
    // What may still become such an address as typing goes on. Anything else is refused with the
    // field's mark, and kept as typed: dropping the refused characters would join the rest into
    // another address.
    readonly property var addressBeginning: /^(https?:\/{0,2}|(https?:\/\/)?([a-zA-Z0-9-]+\.)*[a-zA-Z0-9-]*)$/
    readonly property string addressRefusal: qsTr("Only a host name or an IPv4 address, without port or path")
    readonly property var portRule: /^(6553[0-5]|655[0-2]\d|65[0-4]\d{2}|6[0-4]\d{3}|[1-5]\d{4}|\d{1,4})$/

    width: 550
    height: 560
    anchors.centerIn: parent
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    background: Rectangle {
        color: ovtGS.scContentColor
    }

    onAboutToShow: loadData()

    onVisibleChanged: {
        dicomManager.checkConnection = visible
        if (visible && (enableKeyboardNavigation || enableAccessibility)) {
            focusManager.pushGroups(focusGroups)
            groupsPushed = true
        } else if (!visible && groupsPushed) {
            focusManager.popGroups()
            groupsPushed = false
        }
    }

    // A popup that goes while shown leaves no periodic check running and no groups behind it.
    Component.onDestruction: {
        if (visible)
            dicomManager.checkConnection = false
        if (groupsPushed)
            focusManager.popGroups()
    }

    function loadData() {
        if (dicomManager.hasConfiguration) {
            address.text = dicomManager.ipAddress
            port.text = dicomManager.port > 0 ? "" + dicomManager.port : ""
            username.text = dicomManager.username
            password.text = dicomManager.password
        } else {
            address.text = ""
            port.text = ""
            username.text = ""
            password.text = ""
        }
        clearMarks()
        modified = false
    }

    // The marks of the link's answers go; those of the address and the password themselves stay.
    function clearMarks() {
        for (const field of [address, username, password])
            field.errorFlag = false
        markAddress()
        if (!dicomManager.passwordKept)
            mark(password, qsTr("The password was not saved: the desktop's keyring refused it"))
    }

    // Read from the text each time: a binding on it may not have followed the change yet.
    function addressRefused() {
        return address.text !== "" && !addressBeginning.test(address.text)
    }

    function markAddress() {
        if (addressRefused())
            mark(address, addressRefusal)
        else if (address.errorFlag && address.error_text === addressRefusal.toUpperCase())
            address.errorFlag = false
    }

    function isConfigurationModified() {
        modified = address.text !== dicomManager.ipAddress
                || username.text !== dicomManager.username
                || password.text !== dicomManager.password
                || (dicomManager.port > 0 && parseInt(port.text, 10) !== dicomManager.port)
    }

    function mark(field, text) {
        field.error_text = text.toUpperCase()
        field.errorFlag = true
    }

    function save() {
        saveButton.forceActiveFocus()
        if (address.text === "") {
            mark(address, qsTr("Please enter the server address"))
            return
        }
        if (addressRefused()) {
            mark(address, addressRefusal)
            return
        }
        if (!addressRule.test(address.text)) {
            mark(address, qsTr("Please enter a host name or an IPv4 address"))
            return
        }
        if (address.text.startsWith("http://") && (username.text !== "" || password.text !== "")) {
            mark(address, qsTr("Credentials go only over https: remove \"http://\" or the username and password"))
            return
        }
        dicomManager.ipAddress = address.text
        dicomManager.port = port.text === "" ? 0 : parseInt(port.text, 10)
        dicomManager.username = username.text
        dicomManager.password = password.text
        dicomManager.save()
        dicomManager.connectToServer()
        loadData()
    }

    function deleteConfiguration() {
        dicomManager.deleteConfiguration()
        loadData()
    }

    Connections {
        target: dicomManager

        function onAuthenticationRequired() {
            if (username.text === "")
                root.mark(username, qsTr("Authentication required, please enter the username"))
            // A password the keyring refused was entered: its own mark says so.
            if (password.text === "" && dicomManager.passwordKept)
                root.mark(password, qsTr("Authentication required, please enter the password"))
        }

        function onAuthenticationFailed() {
            const text = qsTr("Authentication failed, please re-enter your credentials")
            root.mark(username, text)
            root.mark(password, text)
        }

        function onHostNotFound() {
            root.mark(address, qsTr("Host not found, please check the address"))
        }

        function onConnectionRestored() {
            root.clearMarks()
        }

        function onConnectionFailed() {
            console.log("Connection failed, please check your configuration")
        }
    }

    Rectangle {
        id: topBar
        objectName: "topBar"
        width: parent.width
        height: ovtGS.scTopHeight
        color: ovtGS.scTopColor

        MultiLabel {
            objectName: "title"
            anchors.centerIn: parent
            index: 4
            text: qsTr("DICOM Server")
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: ovtGS.scRightMargin
            anchors.verticalCenter: parent.verticalCenter
            spacing: ovtGS.archiveTopButtonGroupSpacing

            ButtonSet02_archive {
                id: saveButton
                objectName: "saveButton"
                width: ovtGS.archiveTopButtonDim
                height: width
                radius: ovtGS.archiveTopButtonRadius
                imageSource: "qrc:/OVT_Common/images/save.png"
                tooltipText: qsTr("Save")
                viewBadge: root.modified
                badgeValue: "*"
                badgeColor: "red"
                badgeTextSize: 16
                onClicked: root.save()
            }

            ButtonSet02_archive {
                id: cancelButton
                objectName: "cancelButton"
                width: ovtGS.archiveTopButtonDim
                height: width
                radius: ovtGS.archiveTopButtonRadius
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                tooltipText: qsTr("Cancel")
                onClicked: root.close()
            }
        }

        Rectangle {
            visible: ovtGS.scTopLine
            anchors.top: parent.bottom
            width: parent.width
            height: 1
            color: ovtGS.scLineColor
        }
    }

    Column {
        id: fields
        objectName: "fields"
        x: 80
        y: topBar.height + 30
        width: parent.width - 160
        spacing: 10

        TextFieldCustom {
            id: address
            objectName: "address"
            width: parent.width
            label: qsTr("SERVER ADDRESS")
            star: true
            onChanged: {
                root.markAddress()
                root.isConfigurationModified()
            }
            // The field drops its mark as it takes the focus; a refused address keeps it.
            onGotFocus: Qt.callLater(root.markAddress)
        }

        TextFieldCustom {
            id: port
            objectName: "port"
            width: parent.width
            label: qsTr("PORT")
            validator: RegularExpressionValidator { regularExpression: root.portRule }
            onChanged: root.isConfigurationModified()
        }

        TextFieldCustom {
            id: username
            objectName: "username"
            width: parent.width
            label: qsTr("USERNAME")
            onChanged: root.isConfigurationModified()
        }

        // Masked always: there is no control that shows the text.
        TextFieldCustom {
            id: password
            objectName: "password"
            width: parent.width
            label: qsTr("PASSWORD")
            echoMode: TextInput.Password
            onChanged: root.isConfigurationModified()
        }

        Rectangle {
            objectName: "statusLine"
            width: parent.width
            height: 35
            color: ovtGS.scBottomColor

            Row {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                Item {
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter

                    Rectangle {
                        objectName: "indicator"
                        anchors.fill: parent
                        radius: 9
                        visible: !dicomManager.loading
                        color: dicomManager.connected ? "green" : "red"

                        Image {
                            objectName: "indicatorPicture"
                            anchors.centerIn: parent
                            width: 12
                            height: 12
                            sourceSize: Qt.size(24, 24)
                            source: dicomManager.connected ? "qrc:/OVT_Common/images/ok.png"
                                                           : "qrc:/OVT_Common/images/cancel.png"
                        }
                    }

                    BusyIndicator {
                        objectName: "busy"
                        anchors.centerIn: parent
                        scale: 0.4
                        visible: dicomManager.loading
                        running: visible
                    }
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Connection status")
                    font.pixelSize: 18
                    color: ovtGS.textLabelColor
                }
            }
        }
    }

    // Why the server is not reached, with what to do about it; shrunk to its room rather than cut.
    Text {
        objectName: "connectionError"
        x: 20
        y: fields.y + fields.height + 10
        width: parent.width - 40
        height: bottomBar.y - 10 - y
        visible: text !== "" && !dicomManager.loading && !dicomManager.connected
        text: dicomManager.connectionError
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        fontSizeMode: Text.Fit
        font.pixelSize: 14
        minimumPixelSize: 8
        verticalAlignment: Text.AlignTop
        color: "red"
    }

    Rectangle {
        id: bottomBar
        objectName: "bottomBar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: ovtGS.scBottomHeight
        color: ovtGS.scBottomColor

        Rectangle {
            visible: ovtGS.scBottomLine
            width: parent.width
            height: 1
            color: ovtGS.scLineColor
        }

        ButtonSet02_archive {
            id: deleteButton
            objectName: "deleteButton"
            anchors.centerIn: parent
            width: ovtGS.archiveTopButtonDim
            height: width
            radius: ovtGS.archiveTopButtonRadius
            imageSource: "qrc:/OVT_Common/images/trash.png"
            tooltipText: qsTr("Delete")
            onClicked: root.deleteConfiguration()
        }
    }
}
