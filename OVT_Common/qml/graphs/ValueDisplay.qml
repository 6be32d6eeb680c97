import QtQuick
import QtQuick.Layouts
import OVTCommon.Text

// A labelled value with its unit (rich text, so "mm<sup>2</sup>" shows a superscript), at least 60
// pixels wide.
Rectangle {
    id: root

    color: "transparent"
    Layout.fillHeight: true
    width: Math.max(labelText.implicitWidth, valueText.implicitWidth, 60)
    implicitHeight: column.implicitHeight

    property string value: "9.99"
    // The carotid style object of the hosting view, when there is one.
    property color valueColor: typeof carGS !== "undefined" ? carGS.graphLabelsColorOn : "#CCCCCC"
    property int valueSize: 24
    property string label: "My Label"
    property color labelColor: colorOn
    property int labelSize: 13
    property color colorOn: ovtGS.menuItemColorOn
    property string uom: "MM"
    property string uomFormat: "[" + uom + "]"
    property int uomSize: 12
    property color uomColor: "#AAAAAA"
    property int borderWidth: 1

    border.width: borderWidth
    border.color: "transparent"

    Column {
        id: column
        spacing: 5

        TextNormal {
            id: labelText
            objectName: "label"
            text: root.label
            color: root.labelColor
            font.pixelSize: root.labelSize
        }

        TextNormal {
            id: valueText
            objectName: "value"
            text: root.value
            color: root.valueColor
            font.pixelSize: root.valueSize
        }

        TextNormal {
            objectName: "unit"
            text: root.uomFormat
            textFormat: Text.RichText
            color: root.uomColor
            font.pixelSize: root.uomSize
        }
    }
}
