import QtQuick

// The labelled field for passwords: masked entry with show and hide buttons, the main window's
// password rule, and the upper-cased message of the first rule the text breaks.
TextFieldCustom {
    id: root

    textFieldPadding: 40
    validator: passwordValidator
    echoMode: showPassword ? TextInput.Normal : TextInput.Password

    property bool showPassword: false
    // A confirmation field runs no rules: the holder compares the two entries.
    property bool confirmPassword: false
    property string passwordError: ""

    // The rules in the order their messages are given; a text holding a character outside the
    // allowed set passes them all and gets the last message.
    readonly property var passwordRules: [
        { test: (p) => /[a-z]/.test(p), message: QT_TR_NOOP("Must contain at least one lowercase letter") },
        { test: (p) => /[A-Z]/.test(p), message: QT_TR_NOOP("Must contain at least one uppercase letter") },
        { test: (p) => /[0-9]/.test(p), message: QT_TR_NOOP("Must contain at least one number") },
        { test: (p) => /[~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]/.test(p),
          message: QT_TR_NOOP("Must contain at least one special character") },
        { test: (p) => p.length <= 20, message: QT_TR_NOOP("Must contain maximum 20 characters") },
        { test: (p) => p.length >= 8, message: QT_TR_NOOP("Must contain at least 8 characters") },
        { test: (p) => false, message: QT_TR_NOOP("Must contain only letters, numbers and special characters") }
    ]

    function validatePassword(password) {
        if (acceptableInput) {
            passwordError = ""
        } else {
            const broken = passwordRules.find((rule) => !rule.test(password))
            passwordError = qsTr(broken.message).toUpperCase()
        }
        if (passwordError !== "" && password !== "") {
            error_text = passwordError
            errorFlag = true
        } else {
            errorFlag = false
        }
    }

    onChanged: {
        if (!confirmPassword)
            validatePassword(text)
    }

    // Runs after the labelled field's own handler, which has moved to the next group: a typed
    // password keeps the focus in this control, on the visible eye button.
    onTabPressed: {
        if (text === "")
            return
        focusManager.focusPreviousGroup()
        const visibleEye = showPassword ? hideButton : showButton
        visibleEye.forceActiveFocus()
    }

    EyeButton {
        id: showButton
        objectName: "showButton"
        visible: !root.showPassword
        imageSource: "qrc:/OVT_Common/images/eye.png"
        field: root.defaultFocusItem
        other: hideButton
        onActivated: root.showPassword = true
    }

    EyeButton {
        id: hideButton
        objectName: "hideButton"
        visible: root.showPassword
        imageSource: "qrc:/OVT_Common/images/eye-off.png"
        field: root.defaultFocusItem
        other: showButton
        onActivated: root.showPassword = false
    }

    // One eye button: a click or an activation key shows or hides the text; the keys then move the
    // focus to the other button, which has just become visible.
    component EyeButton: Rectangle {
        id: eye

        property alias imageSource: picture.source
        property Item field
        property Item other
        signal activated()

        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        color: "transparent"
        border.width: eyeKeys.outlineShown ? 2 : 1
        border.color: eyeKeys.outlineShown ? ovtGS.focusOutlineColor : "transparent"

        FocusKeys {
            id: eyeKeys
            target: eye
        }

        Image {
            id: picture
            objectName: "eyePicture"
            anchors.fill: parent
            sourceSize: Qt.size(60, 60)
        }

        MouseArea {
            anchors.fill: parent
            onClicked: {
                eyeKeys.leaveKeyboardMode()
                eye.activated()
            }
        }

        Keys.onTabPressed: (event) => {
            if (eyeKeys.navigationOn) {
                focusManager.focusNextGroup()
                eyeKeys.enterKeyboardMode()
            }
        }
        Keys.onBacktabPressed: (event) => {
            if (eyeKeys.navigationOn) {
                eye.field.forceActiveFocus()
                eyeKeys.enterKeyboardMode()
            }
        }
        Keys.onPressed: (event) => {
            if (!eyeKeys.isActivationKey(event) || !eyeKeys.navigationOn)
                return
            eye.activated()
            eye.other.forceActiveFocus()
            eyeKeys.enterKeyboardMode()
            event.accepted = true
        }
    }
}
