import QtQuick
import OVTCommon 1.0

// A group of the settings sections: a bold title above a box of 40 px rows, 1 px lines between them.
Column {
    id: root

    property string title: ""
    default property alias rows: box.data

    spacing: 5

    TextNormal {
        objectName: "groupTitle"
        text: root.title
        font.bold: true
        color: settingsPanel.optionTextColor
    }

    Rectangle {
        width: 400
        height: box.height
        radius: 5
        color: settingsPanel.optionColor
        border.color: settingsPanel.optionBorder

        Column {
            id: box
            width: parent.width
        }
    }
}
