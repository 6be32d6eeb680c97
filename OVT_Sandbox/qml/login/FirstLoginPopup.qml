import QtQuick
import QtQuick.Controls
import OVTCommon 1.0
import Nuvrel 1.0

// The form that creates the first account of a new archive: an active administrator with every
// permission. It cannot be cancelled and logs nobody in; the login screen then offers the new name.
Popup {
    id: root

    property User operator: User {}
    // The error texts the last validation counted.
    property var errorList: []
    // The form is built when the popup first shows (an archive with accounts never shows it) and then kept.
    property bool built: false
    property var focusGroups: body.item ? body.item.focusGroups : []

    width: 500
    height: 700
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.NoAutoClose

    background: Rectangle {
        color: "white"
        radius: 12
        border.color: "#ddd"
    }

    // The form's own checks and saving; nothing to do before it is built.
    function validate() {
        return body.item ? body.item.validate() : false
    }

    function save() {
        if (body.item)
            body.item.save()
    }

    onAboutToShow: built = true

    onVisibleChanged: {
        if (!(enableKeyboardNavigation || enableAccessibility))
            return
        if (visible)
            focusManager.pushGroups(focusGroups)
        else
            focusManager.popGroups()
    }

    Loader {
        id: body
        anchors.fill: parent
        active: root.built
        sourceComponent: form
    }

    Component {
        id: form

        Column {
            objectName: "content"
            anchors.fill: parent
            spacing: ovtGS.archiveTopButtonSpacing

            readonly property var focusGroups: [o_first_name, o_last_name, o_username, o_password, o_password2,
                                                o_passwordhint, saveButton]

            // Every check in its order; each error goes into the field's error line in upper case.
            function validate() {
                const errors = []
                const flag = (field, text) => {
                    field.error_text = text.toUpperCase()
                    field.errorFlag = true
                    errors.push(text)
                }
                for (const field of [o_password, o_password2]) {
                    field.errorFlag = false
                    field.error_text = ""
                }
                // The names are checked as they are stored: trimmed.
                const nameProblem = usernameValidator.problem(o_username.text)
                if (nameProblem === UsernameValidator.Empty)
                    flag(o_username, qsTr("Please enter the username"))
                if (nameProblem === UsernameValidator.Empty || nameProblem === UsernameValidator.TooShort)
                    flag(o_username, qsTr("Must contain at least %1 characters").arg(usernameValidator.minimumLength))
                else if (nameProblem === UsernameValidator.TooLong)
                    flag(o_username, qsTr("Must contain at most %1 characters").arg(usernameValidator.maximumLength))
                else if (nameProblem === UsernameValidator.ControlCharacter)
                    flag(o_username, qsTr("Must not contain control characters"))
                if (o_first_name.text.trim() === "")
                    flag(o_first_name, qsTr("Please enter the first name"))
                if (o_last_name.text.trim() === "")
                    flag(o_last_name, qsTr("Please enter the last name"))
                if (o_password.text === "")
                    flag(o_password, qsTr("Please enter the password"))
                if (o_password2.text === "")
                    flag(o_password2, qsTr("Please confirm the password"))
                if (o_password.text !== "" && o_password.text !== o_password2.text)
                    flag(o_password2, qsTr("The passwords do not match"))
                if (o_password.passwordError !== "") {
                    errors.push(o_password.passwordError)
                    if (!o_password.errorFlag) {
                        o_password.error_text = o_password.passwordError
                        o_password.errorFlag = true
                    }
                }
                root.errorList = errors
                return errors.length === 0
            }

            function save() {
                saveButton.forceActiveFocus()
                if (!validate())
                    return
                if (!root.operator.createFirstAdminUser(o_first_name.text.trim(), o_last_name.text.trim(),
                                                        o_username.text.trim(), o_password.text.trim(),
                                                        o_passwordhint.text.trim()))
                    return
                // The password is stored; the form keeps no copy of it.
                o_password.text = ""
                o_password2.text = ""
                root.close()
            }

            Text {
                objectName: "welcome"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Welcome to")
                font.bold: true
                font.pointSize: 16
                font.family: "Arial"
                color: "black"
            }

            Image {
                objectName: "productLogo"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 230
                height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                source: "qrc:/images/ovt_logo.png"
            }

            // The whole text, as high as its lines: the form has room below for it.
            Text {
                objectName: "introduction"
                width: parent.width
                text: qsTr("To start using the app, please create your user account by filling in the fields below.")
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignJustify
                color: "#555555"
            }

            TextFieldCustom {
                id: o_first_name
                objectName: "o_first_name"
                width: parent.width
                label: qsTr("FIRST NAME")
                star: true
            }

            TextFieldCustom {
                id: o_last_name
                objectName: "o_last_name"
                width: parent.width
                label: qsTr("LAST NAME")
                star: true
            }

            TextFieldCustom {
                id: o_username
                objectName: "o_username"
                width: parent.width
                label: qsTr("USERNAME (AT LEAST 5 CHARACTERS)")
                star: true
                validator: usernameValidator
            }

            PasswordFieldCustom {
                id: o_password
                objectName: "o_password"
                width: parent.width
                label: qsTr("PASSWORD (AT LEAST 8 CHARACTERS)")
                star: true
            }

            PasswordFieldCustom {
                id: o_password2
                objectName: "o_password2"
                width: parent.width
                label: qsTr("CONFIRM PASSWORD")
                star: true
                confirmPassword: true
            }

            TextFieldCustom {
                id: o_passwordhint
                objectName: "o_passwordhint"
                width: parent.width
                label: qsTr("PASSWORD HINT")
            }

            // The whole notice, as high as its lines.
            Text {
                objectName: "dataProtection"
                width: parent.width
                text: qsTr("When you use this software, in case that you manage personal sensitive data, you must do it accordingly to the General Data Protection Regulation 2016/679. Sensitive data must be processed in a manner that ensures appropriate security of personal data including protection against unauthorized or unlawful processing and against accidental loss, destruction or damage, using appropriate technical or organizational measures.")
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignJustify
                font.pixelSize: 12
                font.italic: true
                color: "#555555"
            }

            Item {
                width: parent.width
                height: saveButton.height

                ButtonSet02_archive {
                    id: saveButton
                    objectName: "saveButton"
                    anchors.right: parent.right
                    width: ovtGS.archiveTopButtonDim
                    height: ovtGS.archiveTopButtonDim
                    radius: ovtGS.archiveTopButtonRadius
                    margin: 4
                    imageSource: "qrc:/OVT_Common/images/save.png"
                    tooltipText: qsTr("Save")
                    onClicked: root.save()
                }
            }
        }
    }
}
