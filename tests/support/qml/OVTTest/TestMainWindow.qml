import QtQuick
import OVTCommon 1.0

// The surroundings the shared controls expect from the main window, as the root item of a QML test
// file: everything the test file creates reaches these names through its QML scope.
Item {
    id: root

    width: 1366
    height: 768

    // The keyboard switches; keyboardActive turning true restarts the focus at the first group.
    property bool enableKeyboardNavigation: false
    property bool enableAccessibility: false
    property bool keyboardActive: false
    // False while a message or progress dialog is shown.
    property bool enableClose: true

    // A fresh style object for each test (see reset()), so a test may change its values freely.
    property GlobalStyle ovtGS: firstStyle
    readonly property FocusManager focusManager: FocusManager {}
    readonly property Item mainItem: root
    readonly property Item overlayOVTDialog: overlay

    // The user-name and password rules of the main window.
    readonly property RegularExpressionValidator usernameValidator: RegularExpressionValidator {
        regularExpression: /.{5,}/
    }
    // 8 to 20 letters, digits and the 31 special characters, at least one of each kind. Each look-ahead
    // stops at a character outside the set, so that such a character is refused, not taken as partial.
    readonly property RegularExpressionValidator passwordValidator: RegularExpressionValidator {
        regularExpression: /(?=[A-Z\d~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]*[a-z])(?=[a-z\d~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]*[A-Z])(?=[A-Za-z~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]*\d)(?=[A-Za-z\d]*[~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?])[A-Za-z\d~`!@#$%^&*()\-_+={}\[\]\\|;:"<>,.\/?]{8,20}/
    }

    onKeyboardActiveChanged: {
        if (keyboardActive) {
            focusManager.currentIndex = -1
            focusManager.focusNextGroup()
        }
    }

    GlobalStyle {
        id: firstStyle
    }

    Component {
        id: styleComponent
        GlobalStyle {}
    }

    // Back to the state of a new main window: switches off, no focus groups, default style.
    function reset() {
        enableKeyboardNavigation = false
        enableAccessibility = false
        keyboardActive = false
        enableClose = true
        focusManager.reset()
        const previous = ovtGS
        ovtGS = styleComponent.createObject(root)
        if (previous !== firstStyle)
            previous.destroy()
        parking.forceActiveFocus()
    }

    // Holds the focus between tests; the pointer is parked on it, away from the items under test.
    Item {
        id: parking
        objectName: "parking"
        x: root.width - 1
        y: root.height - 1
        width: 1
        height: 1
    }

    Rectangle {
        id: overlay
        objectName: "overlayOVTDialog"
        anchors.fill: parent
        color: "transparent"
        z: 1000
    }
}
