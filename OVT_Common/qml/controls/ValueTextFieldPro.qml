import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Text

// A whole-number field for one entry of a holder's value arrays: the holder gets the text at every key
// release and stores the value, which comes back as the field's text.
Item {
    id: root

    implicitWidth: row.implicitWidth
    implicitHeight: 24
    width: implicitWidth

    // Gives `values`, `minValues`, `maxValues` (arrays of numbers) and `updateValueFromPro(index, text)`.
    property var holder: null
    property int index: 0
    property bool valid: false
    property string labelUnit: "..."
    property color borderColor: valid ? "darkgray" : "red"
    property color bcolor: ovtGS.bgValid
    property color colorFocusOn: "gray"
    property color colorFocusOff: "black"
    property color colorRange: field.activeFocus ? colorFocusOn : colorFocusOff
    readonly property bool hoverField: field.hovered
    property var defaultFocusItem: field

    FocusKeys {
        id: keys
        target: field
    }

    // The keyboard for the field, as a click into it gives it; an editor that opens calls it.
    function takeFocus() {
        field.forceActiveFocus()
    }

    RowLayout {
        id: row
        spacing: 5

        TextField {
            id: field
            objectName: "field"
            hoverEnabled: true
            text: root.holder ? root.holder.values[root.index].toFixed(0) : ""
            color: "black"
            font.family: ovtGS.textNormalFontFamily
            font.pixelSize: ovtGS.textNormalSize
            validator: IntValidator {
                bottom: 0
                top: 9999
            }

            background: Rectangle {
                objectName: "fieldBackground"
                implicitWidth: 50
                implicitHeight: 24
                radius: 4
                color: root.bcolor
                border.width: keys.outlineShown || root.valid ? 3 : 1
                border.color: keys.outlineShown ? ovtGS.focusOutlineColor : root.borderColor
            }

            onActiveFocusChanged: {
                if (activeFocus)
                    selectAll()
            }

            Keys.onTabPressed: (event) => keys.nextGroup(event)
            Keys.onBacktabPressed: (event) => keys.previousGroup(event)
            Keys.onReturnPressed: (event) => {
                if (!keys.navigationOn) {
                    event.accepted = false
                    return
                }
                focusManager.focusNextGroup()
                keys.enterKeyboardMode()
            }
            Keys.onReleased: (event) => {
                if (root.holder)
                    root.holder.updateValueFromPro(root.index, text)
            }
        }

        TextNormal {
            objectName: "hint"
            Layout.preferredWidth: 60
            text: field.activeFocus && root.holder
                  ? root.holder.minValues[root.index] + ".." + root.holder.maxValues[root.index]
                  : root.labelUnit
            color: root.colorRange
        }
    }
}
