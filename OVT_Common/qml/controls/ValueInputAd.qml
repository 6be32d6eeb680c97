import QtQuick
import QtQuick.Controls
import OVTCommon.Text

// A numeric input showing a value of its holder, with the range as hint while focused and the unit
// otherwise. The holder judges validity and writes `fieldValue` back, as a rule at every key release:
// the field leaves key releases to it.
Item {
    id: root

    implicitWidth: textFieldWidth + (labelOn ? hint.implicitWidth + 5 : 0)
    implicitHeight: textFieldHeight

    property real externalValue: 0
    readonly property real fieldValue: field.text === "" ? defaultValue : Number(field.text)
    property int defaultValue: 0
    property var validatorRule: null
    property bool valid: false
    property real fieldMin: 0
    property real fieldMax: 0
    property string labelUnit: ""
    property bool labelOn: true
    property int labelPixelSize: 14
    property int textFieldWidth: 50
    property int textFieldHeight: 22
    property bool validOnBorder: true
    property bool validOnBackground: false

    property color borderColorEnabled: "darkgray"
    property color borderColorValid: borderColorEnabled
    property color borderColorInvalid: "red"
    property color borderColorDisabled: "transparent"
    property color backgroundColorEnabled: "white"
    property color backgroundColorValid: ovtGS.bgValid
    property color backgroundColorInvalid: ovtGS.bgWrong
    property color backgroundColorDisabled: "transparent"
    property color textValueColorValid: "black"
    property color textValueColorInvalid: validOnBackground ? "white" : textValueColorValid
    property color labelColorFocusOn: "gray"
    property color labelColorFocusOff: ovtGS.textPanelSectionColor
    property alias selectionColor: field.selectionColor
    property alias selectedTextColor: field.selectedTextColor
    property alias textFieldFocus: field.focus
    property var defaultFocusItem: field
    readonly property bool hovered: field.hovered

    // The steps of the colour rules, first rule that holds.
    property color backgroundValid: valid ? backgroundColorValid : backgroundColorInvalid
    property color backgroundEnabled: validOnBackground ? backgroundValid : backgroundColorEnabled
    property color backgroundColor: enabled ? backgroundEnabled : backgroundColorDisabled
    property color textValueColor: valid ? textValueColorValid : textValueColorInvalid
    property int borderWidth: valid ? 1 : 3
    property color borderValid: valid ? borderColorValid : borderColorInvalid
    property color borderEnabled: validOnBorder ? borderValid : borderColorEnabled
    property color borderColor: enabled ? borderEnabled : borderColorDisabled
    property string fieldRange: !labelOn ? "" : (field.activeFocus ? fieldMin + " .. " + fieldMax : labelUnit)
    property color labelColorEnabled: field.activeFocus ? labelColorFocusOn : labelColorFocusOff
    property color labelColor: enabled ? labelColorEnabled : ovtGS.disabledTextColor

    FocusKeys {
        id: keys
        target: field
    }

    // The keyboard for the field, as a click into it gives it: an editor that opens calls it, since
    // setting `textFieldFocus` does not reach a popup that holds no focus itself.
    function takeFocus() {
        field.forceActiveFocus()
    }

    // After a Tab or Backtab that starts the keyboard mode (whose restart focuses the first group),
    // the focus comes back to this control.
    function keepFocusOnEnteringKeyboardMode() {
        if (!keyboardActive) {
            keyboardActive = true
            focusManager.focusGroupItem(root)
        }
    }

    TextField {
        id: field
        objectName: "field"
        width: root.textFieldWidth
        height: root.textFieldHeight
        padding: 0
        hoverEnabled: true
        text: String(root.externalValue)
        validator: root.validatorRule
        color: root.textValueColor
        selectionColor: ovtGS.colorOn
        selectedTextColor: "white"
        font.family: ovtGS.textNormalFontFamily
        font.pixelSize: root.labelPixelSize

        background: Rectangle {
            objectName: "fieldBackground"
            radius: 4
            color: root.backgroundColor
            border.width: root.borderWidth
            border.color: root.borderColor
        }

        onActiveFocusChanged: {
            if (activeFocus)
                selectAll()
        }

        Keys.onTabPressed: (event) => {
            if (!keys.navigationOn) {
                event.accepted = false
                return
            }
            focusManager.focusNextGroup()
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
    }

    TextNormal {
        id: hint
        objectName: "hint"
        visible: root.labelOn
        x: root.textFieldWidth + 5
        anchors.verticalCenter: field.verticalCenter
        text: root.fieldRange
        color: root.labelColor
        font.pixelSize: root.labelPixelSize
    }
}
