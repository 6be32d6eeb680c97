import QtQuick
import OVTCommon 1.0
import Nuvrel 1.0
import "validators.js" as Rules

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

    // The user-name and password rules of the main window: the library's user-name rule and the
    // password rule of the program's own file.
    readonly property UsernameValidator usernameValidator: UsernameValidator {}
    readonly property RegularExpressionValidator passwordValidator: RegularExpressionValidator {
        regularExpression: Rules.password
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

    // The program's focus manager as the main window creates it; its timer, once made, stays.
    function resetFocusManager() {
        if (focusManager.timer)
            focusManager.timer.stop()
        focusManager.groups = []
        focusManager.groupStack = []
        focusManager.currentIndex = 0
        focusManager.focusHandled = false
    }

    // Back to the state of a new main window: switches off, no focus groups, default style.
    function reset() {
        enableKeyboardNavigation = false
        enableAccessibility = false
        keyboardActive = false
        enableClose = true
        resetFocusManager()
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
