import QtQuick

// The keyboard model the controls share: the main window's switches `enableKeyboardNavigation`,
// `enableAccessibility` and `keyboardActive` and its `focusManager`, reached through the QML scope.
QtObject {
    // The item that takes the keys and carries the focus outline.
    required property Item target

    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    // The keyboard-focus condition under which a control shows its outline.
    readonly property bool outlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                         && target.activeFocus

    function isActivationKey(event) {
        return event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return
    }

    function enterKeyboardMode() {
        if (!keyboardActive)
            keyboardActive = true
    }

    function leaveKeyboardMode() {
        if (keyboardActive)
            keyboardActive = false
    }

    // Tab and Backtab: with navigation on, one group on or back; the key goes no further either way.
    function nextGroup(event) {
        if (navigationOn) {
            focusManager.focusNextGroup()
            enterKeyboardMode()
        }
        event.accepted = true
    }

    function previousGroup(event) {
        if (navigationOn) {
            focusManager.focusPreviousGroup()
            enterKeyboardMode()
        }
        event.accepted = true
    }
}
