import QtQuick
import QtQuick.Controls
import OVTCommon 1.0
import Nuvrel 1.0

// A new password for an administrator who forgot it: the popup shows the account's user code, the
// operator obtains the reset code for it from the support service, and the account object proves
// the typed code (the expected code never reaches this view).
Popup {
    id: root

    // Set by the login view before opening.
    property string username: ""
    // The full administrator account of that name, found anew at every opening.
    property User operator: null
    property string userCode: ""
    readonly property string supportEmail: "support@nuvrel.example"
    // The form is built when the popup first shows (most log-ins never ask for it) and then kept.
    property bool built: false
    property var focusGroups: body.item ? body.item.focusGroups : []

    signal passwordChanged()

    width: 400
    height: 410
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0

    background: Rectangle {
        color: "white"
        radius: 12
        border.color: "#ddd"
    }

    onAboutToShow: {
        built = true
        operator = authenticationManager.getAdminUser(username)
        userCode = operator ? operator.getUserCode() : ""
    }

    // However it closes, nothing typed stays behind for the next opening.
    onClosed: {
        if (body.item)
            body.item.clear()
    }

    onVisibleChanged: {
        if (!(enableKeyboardNavigation || enableAccessibility))
            return
        if (visible)
            focusManager.pushGroups(focusGroups)
        else
            focusManager.popGroups()
    }

    // The form's own checks and reset; nothing to do before it is built.
    function validate() {
        return body.item ? body.item.validate() : false
    }

    function reset() {
        if (body.item)
            body.item.reset()
    }

    Loader {
        id: body
        anchors.centerIn: parent
        active: root.built
        sourceComponent: form
    }

    Component {
        id: form

        Column {
            objectName: "content"
            width: root.width - 40
            spacing: 5

            readonly property var focusGroups: [resetCodeField, newPasswordField, confirmPasswordField,
                                                resetPasswordButton]

            // Every check in its order; each error goes into the field's error line in upper case. An empty
            // code is not put to the account, so it never counts as a wrong one.
            function validate() {
                let errors = 0
                const flag = (field, text) => {
                    field.error_text = text.toUpperCase()
                    field.errorFlag = true
                    ++errors
                }
                const code = resetCodeField.text
                if (code === "")
                    flag(resetCodeField, qsTr("Please enter the reset code"))
                else if (!root.operator || !root.operator.checkResetCode(code))
                    flag(resetCodeField, qsTr("Invalid Reset Code"))
                if (newPasswordField.text === "")
                    flag(newPasswordField, qsTr("Please enter the password"))
                if (confirmPasswordField.text === "")
                    flag(confirmPasswordField, qsTr("Please confirm the password"))
                if (newPasswordField.text !== "" && newPasswordField.text !== confirmPasswordField.text)
                    flag(confirmPasswordField, qsTr("The passwords do not match"))
                if (newPasswordField.passwordError !== "") {
                    ++errors
                    if (!newPasswordField.errorFlag) {
                        newPasswordField.error_text = newPasswordField.passwordError
                        newPasswordField.errorFlag = true
                    }
                }
                return errors === 0
            }

            function reset() {
                if (!validate())
                    return
                if (root.operator.resetPassword(newPasswordField.text.trim())) {
                    root.passwordChanged()
                    passwordResetPopup.open()
                    root.close()
                    return
                }
                clear()
                passwordResetFailedPopup.open()
            }

            function clear() {
                resetCodeField.text = ""
                newPasswordField.text = ""
                confirmPasswordField.text = ""
            }

            Text {
                objectName: "heading"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "<b>" + qsTr("Forgot your password?") + "</b>"
                font.bold: true
                font.pixelSize: 18
                color: "#222"
            }

            Item { width: 1; height: 5 }

            Text {
                objectName: "instructions"
                width: parent.width
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignJustify
                font.pixelSize: 14
                color: "#555"
                text: qsTr("To reset your password, please send an email to ")
                      + ("<a href='mailto:%1?subject=Orvanta - Reset Code request&body=User Code: %2'>%1</a>"
                         + " with your User Code: <b>%2</b>.").arg(root.supportEmail).arg(root.userCode)
                      + "<br>"
                      + qsTr("Your request will be processed by our support team that will verify your identity and will send you the password Reset Code. This process may require one or more working days.")
                onLinkActivated: (link) => Qt.openUrlExternally(link)
            }

            Item { width: 1; height: 5 }

            TextFieldCustom {
                id: resetCodeField
                objectName: "resetCodeField"
                width: parent.width
                label: qsTr("ENTER RESET CODE")
            }

            PasswordFieldCustom {
                id: newPasswordField
                objectName: "newPasswordField"
                width: parent.width
                label: qsTr("NEW PASSWORD (AT LEAST 8 CHARACTERS)")
            }

            PasswordFieldCustom {
                id: confirmPasswordField
                objectName: "confirmPasswordField"
                width: parent.width
                label: qsTr("CONFIRM PASSWORD")
                confirmPassword: true
            }

            Rectangle {
                id: resetPasswordButton
                objectName: "resetPasswordButton"
                width: parent.width
                height: 40
                radius: 4
                color: resetArea.containsMouse ? "#777777" : "#888888"
                border.width: enableKeyboardNavigation && !enableAccessibility && keyboardActive && activeFocus ? 3 : 0
                border.color: ovtGS.focusOutlineColor

                Text {
                    anchors.centerIn: parent
                    text: qsTr("Reset Password")
                    font.pixelSize: 16
                    color: "white"
                }

                MouseArea {
                    id: resetArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        keyboardActive = false
                        root.reset()
                    }
                }

                readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
                Keys.onTabPressed: (event) => {
                    if (!navigationOn)
                        return
                    focusManager.focusNextGroup()
                    keyboardActive = true
                    event.accepted = true
                }
                Keys.onBacktabPressed: (event) => {
                    if (!navigationOn)
                        return
                    focusManager.focusPreviousGroup()
                    keyboardActive = true
                    event.accepted = true
                }
                Keys.onPressed: (event) => {
                    if (!navigationOn || (event.key !== Qt.Key_Space && event.key !== Qt.Key_Enter
                                          && event.key !== Qt.Key_Return))
                        return
                    keyboardActive = true
                    event.accepted = true
                    root.reset()
                }
            }
        }
    }

    // Shown over the login view, so that they stay when this popup closes.
    OVTDialog {
        id: passwordResetPopup
        objectName: "passwordResetPopup"
        parent: root.parent
        title: qsTr("Password Reset")
        text: qsTr("Your password has been changed successfully.")
        icon: ovtGS.iconInformation
    }

    OVTDialog {
        id: passwordResetFailedPopup
        objectName: "passwordResetFailedPopup"
        parent: root.parent
        title: qsTr("Password Reset Failed")
        text: qsTr("An unexpected error occurred while resetting the password. Please try again.")
        icon: ovtGS.iconWarning
    }
}
