import QtQuick
import OVTCommon 1.0

// One 40 px row of a settings group: a check box whose state is one key of the section's map. The row
// shows the focus outline of its check box; a line separates it from the next row.
Item {
    id: root

    property string label: ""
    property bool checked: false
    property bool lastRow: false
    readonly property alias checkBox: box

    signal clicked()

    width: 400
    height: lastRow ? 40 : 41

    Rectangle {
        objectName: "rowFrame"
        width: parent.width
        height: 40
        radius: 5
        color: "transparent"
        border.width: box.outlineShown ? 3 : 0
        border.color: ovtGS.focusOutlineColor
    }

    CheckBoxRow {
        id: box
        objectName: "checkBox"
        readonly property bool outlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                             && activeFocus
        x: 10
        y: (40 - height) / 2
        label: root.label
        labelColor: settingsPanel.optionTextColor
        checked: root.checked
        onClicked: root.clicked()
    }

    Rectangle {
        visible: !root.lastRow
        y: 40
        width: parent.width
        height: 1
        color: "#e9e9e9"
    }
}
