import QtQuick
import OVTCommon.Text

// One row of an information panel: a bold label and its value (a copyable one when asked), and an
// optional " by:" with a user's name on one elided line.
Row {
    id: root

    property string label
    property string value
    property string valueName
    property bool copyable: false
    property int valueWidth: -1
    property int valueElide: Text.ElideNone
    property string byLabel
    property string byName
    // The text colour of the panel that holds the row.
    readonly property color textColor: infoTextColor

    spacing: 5

    TextNormal {
        objectName: "label"
        text: root.label
        font.bold: true
        color: root.textColor
    }

    TextEditCopy {
        objectName: root.copyable ? root.valueName : ""
        visible: root.copyable
        text: root.value
        color: root.textColor
    }

    TextNormal {
        objectName: root.copyable ? "" : root.valueName
        visible: !root.copyable
        width: root.valueWidth > 0 ? root.valueWidth : implicitWidth
        text: root.value
        color: root.textColor
        elide: root.valueElide
        maximumLineCount: 1
    }

    TextNormal {
        visible: root.byLabel !== ""
        text: root.byLabel
        font.bold: true
        color: root.textColor
    }

    TextNormal {
        objectName: root.valueName + "By"
        visible: root.byLabel !== ""
        width: 350
        text: root.byName
        color: root.textColor
        elide: Text.ElideMiddle
        maximumLineCount: 1
    }
}
