import QtQuick
import QtQuick.Controls

// The labelled single-line text entry of the forms: label line, 40 px field, error line, optional
// required star. The holder switches the error state on; the field's gaining the focus clears it.
// The text is one line of at most `maximumLength` characters: control characters (a pasted tab,
// escape or NUL) are taken out as they come, and a longer entry is cut there with the error line
// saying so until the next edit or until the field is disabled.
Rectangle {
    id: root

    width: 450
    // One error line fits below the field; a longer error wraps, and the control grows by its lines.
    height: errorLine.visible ? Math.max(64, errorLine.y + errorLine.height) : 64
    color: "transparent"

    property string label: "NOT SET"
    property string error_text: "ERROR TEXT HERE"
    property bool star: false
    property bool errorFlag: false
    // 1: a red bar inside the field's left edge, 2: the error line, 3: a dot in the top-left corner.
    property int errorFlagIndex: 2
    property int textFieldPadding: 0
    property int cstyle: 0
    property Item defaultFocusItem: field
    property alias text: field.text
    property alias readOnly: field.readOnly
    property alias validator: field.validator
    property alias acceptableInput: field.acceptableInput
    property alias echoMode: field.echoMode
    // The toolkit's own length unless the holder gives one; a cut at it is told all the same.
    property int maximumLength: 32767
    // The error shown is the field's own message of a cut.
    property bool cutShown: false

    property color tfColorEnabled: ovtGS.tfColorEnabled
    property color tfColorDisabled: ovtGS.tfColorDisabled
    property color tfColorActive: ovtGS.tfColorActive
    property color tfColor: enabled ? tfColorEnabled : tfColorDisabled
    property color bcEnabled: ovtGS.tfBorderColorEnabled
    property color bcDisabled: ovtGS.tfBorderColorDisabled
    property color bcActive: ovtGS.tfBorderColorActive
    property color bcError: ovtGS.tfBorderColorError
    property color tfBorderColor: keys.outlineShown ? ovtGS.focusOutlineColor
                                                    : errorFlag ? bcError
                                                    : !enabled ? bcDisabled
                                                    : field.activeFocus ? bcActive
                                                    : bcEnabled

    signal changed()
    signal gotFocus()
    signal tabPressed()

    function release() {
        field.focus = false
    }

    // The field's text without control characters and cut to the length, the cursor keeping its place
    // in what stays; true when the text had to change (its change is then announced anew).
    function keepOneLine() {
        const controls = /[\u0000-\u001f\u007f]/g
        const clean = field.text.replace(controls, "")
        const kept = clean.substring(0, maximumLength)
        if (kept === field.text) {
            if (cutShown)
                dropCutMessage()
            return false
        }
        const cursor = Math.min(field.text.substring(0, field.cursorPosition).replace(controls, "").length,
                                kept.length)
        field.text = kept
        field.cursorPosition = cursor
        if (clean.length > kept.length) {
            error_text = qsTr("Must contain at most %1 characters").arg(maximumLength).toUpperCase()
            errorFlag = true
            cutShown = true
        }
        return true
    }

    function dropCutMessage() {
        cutShown = false
        errorFlag = false
    }

    onEnabledChanged: {
        if (!enabled && cutShown)
            dropCutMessage()
    }
    onErrorFlagChanged: {
        if (!errorFlag)
            cutShown = false
    }

    onTabPressed: focusManager.focusNextGroup()

    FocusKeys {
        id: keys
        target: field
    }

    // After a Tab or Backtab that starts the keyboard mode (whose restart focuses the first group),
    // the focus comes back to this control.
    function keepFocusOnEnteringKeyboardMode() {
        if (!keyboardActive) {
            keyboardActive = true
            focusManager.focusGroupItem(root)
        }
    }

    Text {
        id: labelText
        objectName: "label"
        text: root.label
        font.pixelSize: 10
        color: "#555"
    }

    Text {
        objectName: "star"
        visible: root.star
        x: labelText.x + labelText.implicitWidth + 6
        y: -2
        text: "*"
        font.pixelSize: 20
        color: "#666"
    }

    TextField {
        id: field
        objectName: "field"
        y: 12 - (root.cstyle === 1 ? 6 : 0)
        width: root.width
        height: 40
        rightPadding: root.textFieldPadding
        placeholderText: "..."
        placeholderTextColor: "#888"
        // One more than the holder's length, so that a longer entry reaches keepOneLine, which tells the cut.
        maximumLength: root.maximumLength + 1
        selectionColor: "cyan"
        color: acceptableInput ? "#222" : "red"
        // Larger bullets for a masked text.
        font.pixelSize: echoMode === TextInput.Password && text.length > 0 ? 22 : 14

        Accessible.role: Accessible.EditableText
        Accessible.name: root.label

        background: Rectangle {
            objectName: "fieldBackground"
            radius: 2
            color: field.activeFocus ? root.tfColorActive : root.tfColor
            border.width: keys.outlineShown ? 3 : 1
            border.color: root.tfBorderColor
        }

        onTextChanged: {
            if (!root.keepOneLine())
                root.changed()
        }
        onActiveFocusChanged: {
            if (!activeFocus)
                return
            root.gotFocus()
            root.errorFlag = false
            selectAll()
        }
        onPressed: keys.leaveKeyboardMode()

        Keys.onTabPressed: (event) => {
            if (!keys.navigationOn) {
                event.accepted = false
                return
            }
            root.tabPressed()
            root.keepFocusOnEnteringKeyboardMode()
        }
        Keys.onBacktabPressed: (event) => {
            if (!keys.navigationOn) {
                event.accepted = false
                return
            }
            focusManager.focusPreviousGroup()
            root.keepFocusOnEnteringKeyboardMode()
        }
        // Enter on the keypad stays the field's own.
        Keys.onReturnPressed: (event) => {
            if (!keys.navigationOn) {
                event.accepted = false
                return
            }
            focusManager.focusNextGroup()
            keys.enterKeyboardMode()
        }
    }

    Text {
        id: errorLine
        objectName: "errorLine"
        visible: root.errorFlag && root.errorFlagIndex === 2
        x: 10
        y: field.y + field.height
        width: root.width - x
        wrapMode: Text.WordWrap
        text: root.error_text
        font.pixelSize: 10
        color: "red"
    }

    // Only the left half of the rounded bar shows through the strip.
    Item {
        objectName: "errorBar"
        visible: root.errorFlag && root.errorFlagIndex === 1
        clip: true
        x: 2
        y: field.y + 2
        width: 5
        height: field.height - 4

        Rectangle {
            width: 10
            height: parent.height
            radius: 2
            color: "#aaff0000"
        }
    }

    Rectangle {
        objectName: "errorDot"
        visible: root.errorFlag && root.errorFlagIndex === 3
        x: field.x + 2
        y: field.y + 2
        width: 6
        height: 6
        radius: 3
        color: root.enabled ? "transparent" : "red"
    }
}
