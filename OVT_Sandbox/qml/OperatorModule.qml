import QtQuick
import QtQuick.Controls
import OVTCommon 1.0
import Nuvrel 1.0

// The record editor of one operator account in the record popup: user name, picture, class, status and
// personal data; a new account with its first password; the password of a stored account through a
// popup of its own. The User object applies its own rights to every write.
Item {
    id: root

    property string moduleName: qsTr("Operator")
    property User operator: User {}
    readonly property User item: operator
    readonly property int id: operator ? operator.id : -1
    property bool modified: false
    property bool fieldEnabled: false
    property int relatedStudies: -1
    property int relatedDocuments: -1
    // The logged operator's own account: never removed, its class and status never changed here.
    property bool ownAccount: false
    readonly property bool erasable: relatedStudies === 0 && relatedDocuments === 0 && !ownAccount
    property var errorList: []
    // After a save that stored the account but not all of it: true, and what was and was not saved.
    property bool storedInPart: false
    property string saveReport: ""
    readonly property bool hasPassword: true
    property int vSpacing: 12
    property var focusGroups: [o_username, operatorImage, o_comboClass, statusFrame, o_password, o_password2,
                               o_passwordhint, o_first_name, o_middle_name, o_last_name]
                              .concat(o_birthdate.focusGroups).concat([o_telephone, o_email])
    readonly property var operatorClasses: [qsTr("ADMIN"), qsTr("USER"), qsTr("READ-ONLY USER")]
    // A new account starts with the least rights; an administrator grants more on purpose.
    readonly property int defaultClassIndex: 2
    readonly property bool classEnabled: fieldEnabled && authenticationManager.isAdmin() && !ownAccount
    // An operator who is no administrator changes his own password by giving the current one.
    readonly property bool needsOldPassword: ownAccount && !authenticationManager.isAdmin()
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility

    readonly property var textFields: [o_first_name, o_middle_name, o_last_name, o_telephone, o_email]
    readonly property var textProperties: ["first_name", "middle_name", "last_name", "telephone_number", "email"]

    signal changePasswordPopupClosed()

    function load(targetID) {
        operator.load(targetID)
        ownAccount = operator.isCurrentLogged()
        relatedStudies = operator.countStudies()
        relatedDocuments = operator.countDocuments()
        o_username.text = operator.username
        o_comboClass.currentIndex = getOperatorClassIndex(operator)
        sw.o_status = operator.isActive()
        for (let i = 0; i < textFields.length; ++i)
            textFields[i].text = operator[textProperties[i]]
        setDate(operator.birthdate)
        operatorImage.reset()
    }

    // The archive gives a new account its id code when it is first stored.
    function newId() {
    }

    function getOperatorClassIndex(op) {
        if (!op)
            return 2
        // IS_ADMIN, then CAN_WRITE_ARCHIVES, decide the class.
        if (op.permissions & 1)
            return 0
        if (op.permissions & 8)
            return 1
        return 2
    }

    function getOperatorClass(op) {
        return operatorClasses[getOperatorClassIndex(op)]
    }

    function getOperatorPermissions(idx) {
        return [15, 14, 4][idx]
    }

    function flag(field, message) {
        errorList = errorList.concat([message])
        field.error_text = message
        field.errorFlag = true
    }

    function validate() {
        errorList = []
        const name = o_username.text
        if (name === "")
            flag(o_username, qsTr("Please enter the username").toUpperCase())
        if (!o_username.acceptableInput)
            flag(o_username, qsTr("Must contain at least 5 characters").toUpperCase())
        if (name.trim() !== operator.username && operator.usernameExists(name.trim()))
            flag(o_username, qsTr("Username already exists").toUpperCase())
        if (o_first_name.text === "")
            flag(o_first_name, qsTr("Please enter the first name").toUpperCase())
        if (o_last_name.text === "")
            flag(o_last_name, qsTr("Please enter the last name").toUpperCase())
        if (isAddMode())
            checkPasswords(o_password, o_password2, false)
        return errorList.length === 0
    }

    // The password rules of a new account and of a change; an empty password with a filled confirmation
    // flags the confirmation too only in the change-password popup.
    function checkPasswords(password, confirmation, changing) {
        // The rules are run again on the text as it stands: a cleared field keeps no earlier verdict.
        if (password.text !== "")
            password.validatePassword(password.text)
        for (const field of [password, confirmation]) {
            field.errorFlag = false
            field.error_text = ""
        }
        if (password.text === "")
            flag(password, qsTr("Please enter the password").toUpperCase())
        if (confirmation.text === "")
            flag(confirmation, qsTr("Please confirm the password").toUpperCase())
        if ((changing || password.text !== "") && password.text !== confirmation.text)
            flag(confirmation, qsTr("The passwords do not match").toUpperCase())
        if (password.text !== "" && password.passwordError !== "") {
            errorList = errorList.concat([password.passwordError])
            if (!password.errorFlag) {
                password.error_text = password.passwordError
                password.errorFlag = true
            }
        }
    }

    function save() {
        errorList = []
        storedInPart = false
        saveReport = ""
        const adding = isAddMode()
        operator.username = o_username.text.trim()
        operator.setActive(sw.o_status)
        for (let i = 0; i < textFields.length; ++i)
            operator[textProperties[i]] = textFields[i].text.trim()
        operator.birthdate = DateUtils.isValidDate(o_birthdate.dateVal) ? o_birthdate.dateVal
                                                                           : operator.getInvalidDate()
        // A new account has no row the picture could go to before its first store.
        const stored = operator.id !== -1
        if (stored)
            operatorImage.pictureStep(url => operator.saveImage(url))
        // A rename takes the old name's last login with it in the store.
        const accountStored = operator.save()
        if (accountStored) {
            if (!stored)
                operatorImage.pictureStep(url => operator.saveImage(url))
        } else {
            errorList = errorList.concat(["MODULE > SYSTEM error while saving operator item"])
        }
        const notSaved = []
        const bits = getOperatorPermissions(o_comboClass.currentIndex)
        if (bits !== operator.permissions && !operator.setPermissions(bits)) {
            errorList = errorList.concat(["MODULE > SYSTEM error saving permission "])
            notSaved.push(qsTr("its class %1 (only an administrator changes the class of another operator)")
                          .arg(operatorClasses[o_comboClass.currentIndex]))
        }
        if (adding && !operator.setPassword(o_password.text.trim(), o_passwordhint.text.trim())) {
            errorList = errorList.concat(["MODULE > ERROR saving password"])
            notSaved.push(qsTr("its password"))
        }
        if (accountStored && notSaved.length > 0) {
            storedInPart = true
            saveReport = qsTr("The account %1 was saved, but not:").arg(operator.username)
                         + "\n- " + notSaved.join("\n- ")
        }
        return errorList.length === 0
    }

    function clear() {
        operator = operatorComponent.createObject(root)
        ownAccount = false
        relatedStudies = -1
        relatedDocuments = -1
        for (const field of [o_username, o_password, o_password2, o_passwordhint, p_o_oldpassword, p_o_password,
                             p_o_password2, p_o_passwordhint].concat(textFields))
            field.text = ""
        setDate(operator.getInvalidDate())
        o_comboClass.currentIndex = defaultClassIndex
        sw.o_status = true
        operatorImage.reset()
        clearFlags()
    }

    function clearFlags() {
        for (const field of [o_username, o_first_name, o_last_name, o_password, o_password2])
            field.errorFlag = false
    }

    // A refused deletion is told to the popup, which keeps the record shown.
    function remove() {
        if (operator.remove())
            return true
        errorList = [qsTr("The operator was not deleted").toUpperCase()]
        return false
    }

    function openPasswordPopup() {
        changePasswordPopup.open()
    }

    function closePasswordPopup() {
        changePasswordPopup.close()
        changePasswordPopupClosed()
    }

    function validatePassword() {
        errorList = []
        p_o_oldpassword.errorFlag = false
        if (needsOldPassword && p_o_oldpassword.text === "")
            flag(p_o_oldpassword, qsTr("Please enter the current password").toUpperCase())
        checkPasswords(p_o_password, p_o_password2, true)
        return errorList.length === 0
    }

    function changePassword() {
        if (validatePassword())
            savePassword()
    }

    function savePassword() {
        const password = p_o_password.text.trim()
        const hint = p_o_passwordhint.text.trim()
        const written = needsOldPassword ? operator.setPassword(p_o_oldpassword.text, password, hint)
                                         : operator.setPassword(password, hint)
        if (!written) {
            errorList = errorList.concat(["MODULE > ERROR saving password"])
            if (needsOldPassword)
                flag(p_o_oldpassword, qsTr("The current password is wrong").toUpperCase())
            return false
        }
        operator.password_hint = hint
        closePasswordPopup()
        for (const field of [p_o_oldpassword, p_o_password, p_o_password2, p_o_passwordhint])
            field.text = ""
        return true
    }

    // The controls' first values are no edits.
    Component.onCompleted: {
        o_comboClass.currentIndex = defaultClassIndex
        modified = false
    }

    // The control counts only the user's dates as its changes.
    function setDate(date) {
        o_birthdate.dateVal = DateUtils.isValidDate(date) ? date : o_birthdate.invalidDate
    }

    function toggleStatus() {
        modified = true
        sw.o_status = !sw.o_status
    }

    Component {
        id: operatorComponent
        User {}
    }

    Row {
        x: ovtGS.scLeftMargin
        y: ovtGS.scTopMargin
        width: parent.width - ovtGS.scLeftMargin - ovtGS.scRightMargin
        height: parent.height - ovtGS.scTopMargin - ovtGS.scBottomMargin
        spacing: 50

        Column {
            id: leftColumn
            width: (parent.width - parent.spacing) / 2
            spacing: root.vSpacing

            Field {
                id: o_username
                objectName: "o_username"
                label: isViewMode() ? qsTr("USERNAME") : qsTr("USERNAME (AT LEAST 5 CHARACTERS)")
                star: !isViewMode()
                validator: usernameValidator
                onChanged: root.modified = true
            }

            Row {
                width: parent.width
                spacing: 20

                Item {
                    width: 140
                    height: 140

                    PictureBox {
                        id: operatorImage
                        objectName: "operatorImage"
                        enabled: root.fieldEnabled
                        imageProviderUrl: root.operator ? "image://provider/operators/" : ""
                        imageId: root.operator ? root.operator.id : -1
                        onImageSourceChanged: root.modified = true
                    }
                }

                Column {
                    width: parent.width - 140 - parent.spacing

                    Caption {
                        text: qsTr("CLASS")
                    }

                    ComboBox1 {
                        id: o_comboClass
                        objectName: "o_comboClass"
                        width: parent.width
                        height: 40
                        enabled: root.classEnabled
                        model: root.operatorClasses
                        fieldEnabledColor: ovtGS.tfColorEnabled
                        fieldDisabledColor: ovtGS.tfColorDisabled
                        borderEnabledColor: ovtGS.tfBorderColorEnabled
                        borderDisabledColor: ovtGS.tfBorderColorDisabled
                        onActivated: root.modified = true
                    }

                    Item {
                        width: 1
                        height: 12
                    }

                    Caption {
                        text: qsTr("STATUS")
                    }

                    Rectangle {
                        id: statusFrame
                        objectName: "statusFrame"
                        readonly property bool outlined: activeFocus && enableKeyboardNavigation
                                                         && !enableAccessibility && keyboardActive
                        width: parent.width
                        height: 40
                        radius: 2
                        enabled: root.classEnabled
                        color: enabled ? ovtGS.tfColorEnabled : ovtGS.tfColorDisabled
                        border.width: outlined ? 3 : 1
                        border.color: outlined ? ovtGS.focusOutlineColor
                                               : (enabled ? ovtGS.tfBorderColorEnabled : ovtGS.tfBorderColorDisabled)
                        Accessible.name: sw.o_status ? qsTr("STATUS ACTIVE") : qsTr("STATUS DISABLED")

                        Keys.onPressed: (event) => {
                            if (!root.navigationOn)
                                return
                            keyboardActive = true
                            if (event.key === Qt.Key_Tab) {
                                focusManager.focusNextGroup()
                            } else if (event.key === Qt.Key_Backtab) {
                                focusManager.focusPreviousGroup()
                            } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter
                                       || event.key === Qt.Key_Return) {
                                root.toggleStatus()
                            } else {
                                return
                            }
                            event.accepted = true
                        }

                        Rectangle {
                            id: sw
                            objectName: "sw"
                            property bool o_status: true
                            visible: !isViewMode()
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            height: 18
                            radius: 10
                            color: o_status ? colorOn : "#bbb"
                            Behavior on color { ColorAnimation { duration: 80 } }

                            Rectangle {
                                width: 12
                                height: 12
                                radius: 7
                                color: "white"
                                anchors.verticalCenter: parent.verticalCenter
                                x: sw.o_status ? 24 : 4
                                Behavior on x { NumberAnimation { duration: 80 } }

                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 8
                                    height: 8
                                    radius: 4
                                    color: switchArea.containsMouse ? colorOn : "transparent"
                                }
                            }

                            MouseArea {
                                id: switchArea
                                anchors.fill: parent
                                hoverEnabled: true
                                onClicked: {
                                    keyboardActive = false
                                    root.toggleStatus()
                                }
                            }
                        }

                        Text {
                            objectName: "statusText"
                            x: sw.visible ? sw.x + sw.width + 10 : 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: sw.o_status ? qsTr("ACTIVE") : qsTr("DISABLED")
                            color: "#555"
                        }
                    }

                    Item {
                        width: 1
                        height: 12
                    }
                }
            }

            PasswordFieldCustom {
                id: o_password
                objectName: "o_password"
                width: parent.width
                visible: isAddMode()
                label: qsTr("PASSWORD (AT LEAST 8 CHARACTERS)")
                star: true
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }

            PasswordFieldCustom {
                id: o_password2
                objectName: "o_password2"
                width: parent.width
                visible: isAddMode()
                label: qsTr("CONFIRM PASSWORD")
                star: true
                confirmPassword: true
                enabled: root.fieldEnabled
                onChanged: root.modified = true
            }

            Field {
                id: o_passwordhint
                objectName: "o_passwordhint"
                visible: isAddMode()
                label: qsTr("PASSWORD HINT")
                onChanged: root.modified = true
            }

            // The form keeps its height without the password rows.
            Repeater {
                model: isAddMode() ? 0 : 3

                Item {
                    width: 1
                    height: 62
                }
            }
        }

        Column {
            width: leftColumn.width
            spacing: root.vSpacing

            Field {
                id: o_first_name
                objectName: "o_first_name"
                label: qsTr("FIRST NAME")
                star: !isViewMode()
                onChanged: root.modified = true
            }

            Field {
                id: o_middle_name
                objectName: "o_middle_name"
                label: qsTr("MIDDLE NAME")
                onChanged: root.modified = true
            }

            Field {
                id: o_last_name
                objectName: "o_last_name"
                label: qsTr("LAST NAME")
                star: !isViewMode()
                onChanged: root.modified = true
            }

            Column {
                width: parent.width

                Caption {
                    text: qsTr("BIRTHDATE")
                }

                DateInputBlock {
                    id: o_birthdate
                    objectName: "o_birthdate"
                    width: parent.width
                    myHeight: 40
                    height: 40
                    enabled: root.fieldEnabled
                    pTitle: qsTr("ENTER OPERATOR BIRTHDATE")
                    centered: true
                    dateVal: new Date(NaN)
                    onSelectedDateChanged: root.modified = true
                }
            }

            Field {
                id: o_telephone
                objectName: "o_telephone"
                label: qsTr("TELEPHONE")
                onChanged: root.modified = true
            }

            Field {
                id: o_email
                objectName: "o_email"
                label: qsTr("EMAIL")
                onChanged: root.modified = true
            }
        }
    }

    Popup {
        id: changePasswordPopup
        objectName: "changePasswordPopup"
        property bool groupsPushed: false
        parent: root
        anchors.centerIn: parent
        width: 400
        height: root.needsOldPassword ? 474 : 400
        padding: 50
        modal: true
        closePolicy: Popup.CloseOnPressOutside
        background: Rectangle {
            color: "white"
        }

        onVisibleChanged: {
            if (visible && root.navigationOn) {
                focusManager.pushGroups([saveButtonS, cancelButtonS, p_o_oldpassword, p_o_password, p_o_password2,
                                         p_o_passwordhint].filter(item => item.visible))
                groupsPushed = true
            } else if (!visible && groupsPushed) {
                focusManager.popGroups()
                groupsPushed = false
            }
        }

        Column {
            width: parent.width
            spacing: 10

            Row {
                anchors.right: parent.right
                spacing: ovtGS.archiveTopButtonSpacing

                PopupButton {
                    id: saveButtonS
                    objectName: "saveButtonS"
                    imageSource: "qrc:/OVT_Common/images/save.png"
                    tooltipText: qsTr("Save")
                    onClicked: {
                        forceActiveFocus()
                        root.changePassword()
                    }
                }

                PopupButton {
                    id: cancelButtonS
                    objectName: "cancelButtonS"
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Close")
                    onClicked: {
                        forceActiveFocus()
                        root.closePasswordPopup()
                    }
                }
            }

            PasswordFieldCustom {
                id: p_o_oldpassword
                objectName: "p_o_oldpassword"
                width: parent.width
                visible: root.needsOldPassword
                label: qsTr("CURRENT PASSWORD")
                star: true
                // The stored password is checked by the account, not by the rules.
                confirmPassword: true
                enabled: root.fieldEnabled
            }

            PasswordFieldCustom {
                id: p_o_password
                objectName: "p_o_password"
                width: parent.width
                label: qsTr("PASSWORD (AT LEAST 8 CHARACTERS)")
                star: true
                enabled: root.fieldEnabled
            }

            PasswordFieldCustom {
                id: p_o_password2
                objectName: "p_o_password2"
                width: parent.width
                label: qsTr("CONFIRM PASSWORD")
                star: true
                confirmPassword: true
                enabled: root.fieldEnabled
            }

            RecordTextField {
                id: p_o_passwordhint
                objectName: "p_o_passwordhint"
                width: parent.width
                label: qsTr("PASSWORD HINT")
                enabled: root.fieldEnabled
            }
        }
    }

    component Field: RecordTextField {
        width: parent.width
        enabled: root.fieldEnabled
    }

    component Caption: Text {
        font.pixelSize: 10
        color: "#555"
    }

    component PopupButton: ButtonSet02_archive {
        width: ovtGS.archiveTopButtonDim
        height: ovtGS.archiveTopButtonDim
        radius: ovtGS.archiveTopButtonRadius
        // After the button's own margin table, which has no entry for this size.
        Component.onCompleted: margin = 4
        onMinDimChanged: margin = 4
    }
}
