import QtQuick
import QtQuick.Controls
import "comboItems.js" as ComboItems

// The compact drop-down list of the forms, with a gradient button at its right end, in a light or a
// dark look. The holder keeps the chosen value.
ComboBox {
    id: root

    implicitWidth: 60
    implicitHeight: 24
    padding: 0
    rightPadding: indicator.width

    property bool darkMode: false
    property string modelCombo: "medium"
    property var startColor: ["#FFacacac", "#FF8eb1d3", "#FF6cb3f6"]
    property var endColor: ["#FF808080", "#FF5687c3", "#FF1f83fa"]
    property color fromColor: enabled ? startColor[stringToModel()] : "lightgray"
    property color toColor: enabled ? endColor[stringToModel()] : "gray"

    property color fieldEnabledColor: darkMode ? "#333333" : "white"
    property color fieldDisabledColor: darkMode ? "#555555" : "#FFCCCCCC"
    property color fieldFocusColor: darkMode ? "#444444" : "#eee"
    property color cbColor: !enabled ? fieldDisabledColor : (activeFocus ? fieldFocusColor : fieldEnabledColor)
    property color borderEnabledColor: darkMode ? "#aaaaaa" : "darkgray"
    property color borderDisabledColor: darkMode ? "#777777" : "#ccc"
    property color borderFocusColor: darkMode ? "#80c0ff" : "steelblue"
    property color cbBorderColor: !enabled ? borderDisabledColor : (focus ? borderFocusColor : borderEnabledColor)

    // The colour set of `modelCombo`; an unknown name is the standard set.
    function stringToModel() {
        switch (modelCombo) {
        case "medium": return 1
        case "applestyle": return 2
        default: return 0
        }
    }

    FocusKeys {
        id: keys
        target: root
    }

    ComboKeys {
        id: comboKeys
        box: root
        focusKeys: keys
    }

    Keys.onTabPressed: (event) => keys.nextGroup(event)
    Keys.onBacktabPressed: (event) => keys.previousGroup(event)
    Keys.onPressed: (event) => comboKeys.pressed(event)
    Keys.onReleased: (event) => comboKeys.released(event)

    background: Rectangle {
        objectName: "field"
        implicitWidth: root.implicitWidth
        implicitHeight: root.implicitHeight
        radius: 4
        color: root.cbColor
        border.width: keys.outlineShown ? 3 : 1
        border.color: keys.outlineShown ? ovtGS.focusOutlineColor : root.cbBorderColor
    }

    contentItem: Text {
        objectName: "fieldText"
        leftPadding: 10
        text: root.displayText
        font: root.font
        color: root.darkMode ? "white" : "black"
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    // Only the right 25 px of the rounded gradient button show: its left edge is cut straight.
    indicator: Item {
        objectName: "indicator"
        x: root.width - width
        width: 25
        height: root.height
        clip: true

        Rectangle {
            objectName: "gradientButton"
            x: parent.width - width
            width: 30
            height: parent.height
            radius: 4
            border.width: 1
            border.color: root.darkMode ? "#bbbbbb" : "#FF9a9a9a"
            gradient: Gradient {
                GradientStop { position: 0; color: root.fromColor }
                GradientStop { position: 1; color: root.toColor }
            }
        }

        Image {
            objectName: "arrow"
            anchors.centerIn: parent
            width: 20
            height: 20
            // Twice the drawn size, for sharpness.
            sourceSize: Qt.size(40, 40)
            source: "qrc:/OVT_Common/images/combo.png"
        }
    }

    popup: Popup {
        objectName: "popup"
        y: root.height
        width: root.width
        padding: 0
        implicitHeight: contentItem.implicitHeight

        background: Rectangle {
            radius: 4
            color: root.darkMode ? "#222222" : "white"
            border.color: root.darkMode ? "#888888" : "#cccccc"
        }

        contentItem: ListView {
            objectName: "list"
            clip: true
            implicitHeight: contentHeight
            model: root.delegateModel
            currentIndex: root.highlightedIndex
        }
    }

    delegate: ItemDelegate {
        id: entry
        objectName: "entry" + index
        width: root.width
        height: root.height
        padding: 0
        highlighted: root.highlightedIndex === index
        hoverEnabled: true

        contentItem: Text {
            objectName: "entryText"
            leftPadding: 12
            text: ComboItems.textMemberOrSelf(model.modelData)
            font: root.font
            color: root.darkMode ? (entry.highlighted ? "white" : "#dddddd") : "black"
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            objectName: "entryBackground"
            radius: 2
            border.width: 1
            border.color: root.darkMode ? "#666666" : "#cccccc"
            color: root.darkMode ? (entry.highlighted ? "#336699" : "#2b2b2b")
                                 : (entry.highlighted ? "#dcdcdc" : "white")
        }
    }

    // The mouse leaves the keyboard mode on a press; the press goes on to the box.
    MouseArea {
        objectName: "mouseUse"
        anchors.fill: parent
        z: 10
        onPressed: (mouse) => {
            keys.leaveKeyboardMode()
            mouse.accepted = false
        }
    }
}
