import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The screen shown while nobody is logged in: the active accounts in an editable list, the password
// when the installation asks for one, the first-login form on an empty archive and the password reset
// of an administrator. Accounts, passwords and hints stay in the archive, behind authenticationManager.
Item {
    id: root
    objectName: "login"

    property string username: ""
    // Fixed for the life of the view; anything but an explicit false asks for a password.
    property bool passwordRequired: settingsManager.getAdvancedSettingValue("require_login_password") !== false
    // Failed password log-ins since the user name last changed, the last log-in or the last reset.
    property int attempts: 0
    property var focusGroups: [edit_username, passwordInput, loginButton, resetText, textUM]
    property color bgColor: "#f8f8f8"
    property color accentColor: "#bbbbbb"
    property int logoDim: 80
    property int plateDim: 140

    readonly property bool partnerLogos: settingsManager.getConfigSettingValue("KORUMI_LOGO") === true
    // The band and the product logo scale against this reference height.
    readonly property real heightRatio: height / 686
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility

    // Values of the deployment shown beside the label symbols.
    readonly property string conformityBody: "0000"
    readonly property string manufacturer: "Nuvrel S.r.l.\nVia dell'Ecografia 1, 00000 Cittadella\nTel. +00 000 0000000 - " + resetPassword.supportEmail
    readonly property string manualAddress: "www.nuvrel.example/manual"

    function outlined(item) {
        return enableKeyboardNavigation && !enableAccessibility && keyboardActive && item.activeFocus
    }

    function login() {
        username = edit_username.editText.trim()
        if (!passwordRequired) {
            if (authenticationManager.loginWithoutPassword(username)) {
                logoutAction.enabled = true
                showDashboardScreen()
                return
            }
            errorText.text = qsTr("Username not found. Please try again.")
            return
        }
        const password = passwordInput.text.trim()
        if (username === "" || password === "") {
            errorText.text = qsTr("Please enter username and password.")
            return
        }
        // The typed password is used once and not kept in the field.
        passwordInput.text = ""
        if (authenticationManager.login(username, password)) {
            attempts = 0
            errorText.text = ""
            resetText.text = ""
            logoutAction.enabled = true
            // Replaces this view: nothing of it is touched afterwards.
            showDashboardScreen()
            return
        }
        attempts += 1
        errorText.text = qsTr("Login failed. Please try again.")
        if (authenticationManager.isLoginUserAdmin(username))
            resetText.text = qsTr("Forgot password?")
        if (attempts >= 3) {
            const hint = authenticationManager.getPasswordHint(username)
            if (hint !== "")
                errorText.text = qsTr("Hint:") + " " + hint
        }
    }

    // Another user name starts over.
    function userNameChanged() {
        passwordInput.text = ""
        errorText.text = ""
        resetText.text = ""
        attempts = 0
    }

    function openPasswordReset() {
        if (resetText.text === "")
            return
        resetPassword.username = edit_username.editText.trim()
        resetPassword.open()
    }

    function refreshUsers() {
        const users = authenticationManager.usersList()
        if (users && users.length > 0)
            edit_username.model = users
    }

    function openManual() {
        userManual.open()
    }

    // Tab and Backtab of the view's own controls, under keyboard navigation only.
    function moveFocus(event, forward) {
        if (!navigationOn)
            return
        if (forward)
            focusManager.focusNextGroup()
        else
            focusManager.focusPreviousGroup()
        keyboardActive = true
        event.accepted = true
    }

    function isActivationKey(event) {
        return event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return
    }

    // The groups go in before the first-login form can push its own over them.
    Component.onCompleted: {
        if (navigationOn) {
            focusManager.groups = focusGroups
            focusManager.currentIndex = -1
            focusManager.focusNextGroup()
        }
        refreshUsers()
        if (!authenticationManager.isUserAccountPresent())
            firstlogin.open()
    }

    Keys.onReturnPressed: (event) => { event.accepted = true }
    Keys.onEnterPressed: (event) => { event.accepted = true }

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        color: root.bgColor
    }

    Rectangle {
        objectName: "topLine"
        width: parent.width
        height: 1
        color: "#bbbbbb"
    }

    Rectangle {
        id: band
        objectName: "band"
        width: parent.width
        height: 550 * root.heightRatio
        anchors.verticalCenter: parent.verticalCenter
        color: root.accentColor

        // The disc's centre lies on the band's top edge; from 30 px above the edge down it shows, so
        // that it merges with the background and bulges into the band.
        Item {
            objectName: "makerPlate"
            visible: !root.partnerLogos
            x: Math.round((band.width - root.plateDim) / 2)
            y: -30
            width: root.plateDim
            height: root.plateDim / 2 + 30
            clip: true

            Rectangle {
                objectName: "disc"
                y: -(root.plateDim / 2 - 30)
                width: root.plateDim
                height: root.plateDim
                radius: root.plateDim / 2
                color: root.bgColor

                Image {
                    objectName: "makerLogo"
                    x: 21
                    y: 40
                    width: root.logoDim
                    height: root.logoDim
                    source: "qrc:/OVT_Common/images/Logo_NUVREL_Q.png"
                    sourceSize: Qt.size(2 * root.logoDim, 2 * root.logoDim)
                }
            }
        }

        Rectangle {
            objectName: "partnerStrip"
            visible: root.partnerLogos
            width: band.width
            height: root.plateDim / 2 - 10
            color: root.bgColor

            Image {
                objectName: "partnerLogo"
                width: 260
                height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 20
                source: root.partnerLogos ? "qrc:/OVT_Common/images/Logo_KORUMI.png" : ""
            }
        }

        Image {
            objectName: "productLogo"
            width: 500
            height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
            x: Math.round((band.width - width) / 2)
            y: (130 - height) * root.heightRatio
            source: root.partnerLogos ? "qrc:/images/pellumor_logo.png" : "qrc:/images/ovt_logo.png"
        }

        Row {
            objectName: "labelRow"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 15
            spacing: 40

            LabelSymbol { objectName: "labelMD"; name: "MD"; symbolWidth: 44 }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                LabelSymbol { objectName: "labelCE"; name: "CE_Mark"; symbolWidth: 46 }
                TextNormal {
                    objectName: "conformityBody"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.conformityBody
                    font.pixelSize: 13
                    color: "black"
                }
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                LabelSymbol { objectName: "labelMfgLocation"; name: "MfgLocation"; symbolWidth: 26 }
                TextNormal {
                    objectName: "manufacturer"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.manufacturer
                    font.pixelSize: 10
                    color: "black"
                }
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                LabelSymbol { objectName: "labelMfgDate"; name: "MfgDate"; symbolWidth: 26 }
                TextNormal {
                    objectName: "fabricationDate"
                    anchors.verticalCenter: parent.verticalCenter
                    text: settingsManager.fabricationDateUDI
                    font.pixelSize: 13
                    color: "black"
                }
            }
            LabelSymbol { objectName: "labelCaution"; name: "Caution"; symbolWidth: 35 }
            // The manual link: picture and text react together.
            Item {
                objectName: "manualLink"
                anchors.verticalCenter: parent.verticalCenter
                width: manualRow.width
                height: manualRow.height

                Row {
                    id: manualRow
                    spacing: 5
                    LabelSymbol { objectName: "labelIFU"; name: "IFU"; symbolWidth: 36 }
                    TextNormal {
                        id: textUM
                        objectName: "textUM"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.manualAddress
                        font.pixelSize: 10
                        color: root.outlined(textUM) ? ovtGS.focusOutlineColor : "black"

                        Keys.onTabPressed: (event) => root.moveFocus(event, true)
                        Keys.onBacktabPressed: (event) => root.moveFocus(event, false)
                        Keys.onPressed: (event) => {
                            if (!root.navigationOn || !root.isActivationKey(event))
                                return
                            keyboardActive = true
                            root.openManual()
                            event.accepted = true
                        }
                    }
                }

                MouseArea {
                    objectName: "manualArea"
                    anchors.fill: parent
                    hoverEnabled: true
                    // The hand while the pointer is over the link. Not looked up before: the first
                    // lookup of a Qt enum costs the window a few milliseconds, and nothing else of this
                    // screen needs one at its start.
                    cursorShape: containsMouse ? Qt.PointingHandCursor : undefined
                    onClicked: {
                        keyboardActive = false
                        root.openManual()
                    }
                }
            }
            LabelSymbol { objectName: "labelRxOnly"; name: "RxOnly"; symbolWidth: 75 }
        }
    }

    // The panel's shadow, 10 px right of and below it. The picture holds the blur around a rounded
    // rectangle (tools/make-login-shadow.sh): 12 px of it beyond each side, corners in its 30 px borders.
    BorderImage {
        objectName: "panelShadow"
        readonly property int offset: 10
        readonly property int blurMargin: 12
        x: panel.x + offset - blurMargin
        y: panel.y + offset - blurMargin
        width: panel.width + 2 * blurMargin
        height: panel.height + 2 * blurMargin
        border { left: 30; top: 30; right: 30; bottom: 30 }
        source: "qrc:/images/login_panel_shadow.png"
    }

    Rectangle {
        id: panel
        objectName: "panel"
        anchors.centerIn: parent
        width: 340
        height: root.passwordRequired ? 265 : 205
        radius: 6
        color: "#222222"

        Column {
            objectName: "panelColumn"
            anchors.centerIn: parent
            spacing: 5

            Rectangle {
                objectName: "usernameBox"
                width: 240
                height: 40
                radius: 4
                color: edit_username.hovered ? "#eeeeee" : "#dddddd"
                border.width: root.outlined(edit_username) ? 3 : 0
                border.color: ovtGS.focusOutlineColor

                Row {
                    ButtonSet02 {
                        objectName: "usernameIcon"
                        width: 40
                        height: 40
                        enabled: false
                        borderOn: false
                        tooltipEnabled: false
                        backLightDisabledColor: "#888888"
                        imageSource: "qrc:/OVT_Common/images/operator.png"
                    }

                    ComboBox3 {
                        id: edit_username
                        objectName: "edit_username"
                        width: 200
                        height: 40
                        editable: true
                        lightMode: true
                        borderColorOn: "transparent"
                        borderColorOff: "transparent"
                        font.pixelSize: 16
                        textColor: "black"
                        tooltipText: qsTr("Log in")
                        model: [""]
                        currentIndex: 0

                        onAccepted: {
                            if (root.passwordRequired)
                                root.username = editText
                            else
                                root.login()
                        }
                        onActivated: root.userNameChanged()
                        onContentTextChanged: root.userNameChanged()
                        onActiveFocusChanged: root.username = editText
                    }
                }
            }

            Rectangle {
                objectName: "passwordBox"
                visible: root.passwordRequired
                width: 240
                height: 40
                radius: 4
                color: passwordInput.hovered ? "#eeeeee" : "#dddddd"
                border.width: root.outlined(passwordInput) ? 3 : 0
                border.color: ovtGS.focusOutlineColor

                Row {
                    ButtonSet02 {
                        objectName: "passwordIcon"
                        width: 40
                        height: 40
                        enabled: false
                        borderOn: false
                        tooltipEnabled: false
                        backLightDisabledColor: "#888888"
                        imageSource: "qrc:/OVT_Common/images/padlock.png"
                    }

                    TextField {
                        id: passwordInput
                        objectName: "passwordInput"
                        width: 200
                        height: 40
                        font.pixelSize: 16
                        color: "black"
                        echoMode: TextInput.Password
                        placeholderText: qsTr("password")
                        background: Item {}

                        onAccepted: root.login()
                        Keys.onTabPressed: (event) => root.moveFocus(event, true)
                        Keys.onBacktabPressed: (event) => root.moveFocus(event, false)
                    }
                }
            }

            Item {
                objectName: "passwordGap"
                visible: root.passwordRequired
                width: 240
                height: 30
            }

            Rectangle {
                id: loginButton
                objectName: "loginButton"
                width: 240
                height: 40
                radius: 4
                color: loginArea.containsMouse ? "#777777" : "#888888"
                border.width: root.outlined(loginButton) ? 3 : 0
                border.color: ovtGS.focusOutlineColor

                Text {
                    anchors.centerIn: parent
                    text: qsTr("Login")
                    font.pixelSize: 16
                    color: "#dddddd"
                }

                MouseArea {
                    id: loginArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        keyboardActive = false
                        root.login()
                    }
                }

                Keys.onTabPressed: (event) => root.moveFocus(event, true)
                Keys.onBacktabPressed: (event) => root.moveFocus(event, false)
                Keys.onPressed: (event) => {
                    if (!root.navigationOn || !root.isActivationKey(event))
                        return
                    keyboardActive = true
                    event.accepted = true
                    root.login()
                }
            }
        }

        Item {
            objectName: "errorStrip"
            width: panel.width
            height: 30
            y: panel.height - (root.passwordRequired ? 95 : 30) - height

            TextNormal {
                id: errorText
                objectName: "errorText"
                anchors.centerIn: parent
                font.bold: true
                color: "#C40808"
                text: ""
            }
        }

        Item {
            objectName: "resetStrip"
            width: panel.width
            height: 30
            y: panel.height - 15 - height

            TextNormal {
                id: resetText
                objectName: "resetText"
                anchors.centerIn: parent
                visible: text !== ""
                font.bold: true
                text: ""
                color: root.outlined(resetText) ? ovtGS.focusOutlineColor
                                                : resetArea.containsMouse ? "#777777" : "#888888"

                Keys.onTabPressed: (event) => root.moveFocus(event, true)
                Keys.onBacktabPressed: (event) => root.moveFocus(event, false)
                Keys.onPressed: (event) => {
                    if (!root.navigationOn || !root.isActivationKey(event))
                        return
                    keyboardActive = true
                    event.accepted = true
                    root.openPasswordReset()
                }
            }

            MouseArea {
                id: resetArea
                objectName: "resetArea"
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    keyboardActive = false
                    root.openPasswordReset()
                }
            }
        }
    }

    FirstLoginPopup {
        id: firstlogin
        objectName: "firstlogin"
        onClosed: root.refreshUsers()
    }

    ResetPasswordPopup {
        id: resetPassword
        objectName: "resetPassword"
        onPasswordChanged: {
            root.attempts = 0
            errorText.text = ""
            resetText.text = ""
        }
    }

    // A label symbol, drawn at twice its size for high-density screens.
    component LabelSymbol: Image {
        property string name
        property int symbolWidth
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: symbolWidth
        height: 30
        source: "qrc:/images/ProductLabels-" + name + ".png"
        sourceSize: Qt.size(2 * symbolWidth, 60)
    }
}
