import QtQuick
import QtQuick.Controls
import OVTCommon.Controls

// The presets of one modality in the preset popups: one row per name, a click (or an activation key on
// the focused row) asks for the preset to be applied, the row's second button (or Delete and Backspace)
// for it to be deleted. Rows named `selectedName` are marked selected. The popup owns the model.
ListView {
    id: list

    // Undefined marks no row.
    property var selectedName: undefined
    readonly property bool scrollBarShown: contentHeight > height
    // The rows make way for the scroll bar gradually; a new width of the list itself they take at once.
    property real scrollBarInset: scrollBarShown ? 20 : 0

    Behavior on scrollBarInset {
        NumberAnimation { duration: 600; easing.type: Easing.OutInExpo }
    }

    signal applyRequested(string name)
    signal deleteRequested(string name)

    clip: true
    spacing: 5
    snapMode: ListView.SnapToItem
    boundsBehavior: Flickable.StopAtBounds

    delegate: CustomListElement {
        objectName: "preset_" + index
        text: modelData
        defaultButton: 1
        b1Color: ovtGS.colorOn
        selected: list.selectedName !== undefined && modelData === list.selectedName
        myWidth: list.width - list.scrollBarInset
        focus: ListView.isCurrentItem
        onB1Clicked: list.applyRequested(modelData)
        onB2Clicked: list.deleteRequested(modelData)
    }

    ScrollBar.vertical: ScrollBar {
        id: bar
        objectName: "presetScrollBar"
        policy: ScrollBar.AlwaysOn
        visible: list.scrollBarShown
        width: 8

        background: Rectangle {
            implicitWidth: 8
            color: "transparent"

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 6
                height: parent.height
                radius: 4
                color: "#22ffffff"
            }
        }

        contentItem: Rectangle {
            implicitWidth: 6
            implicitHeight: 100
            radius: width / 2
            color: bar.pressed ? "#44ffffff" : (bar.hovered ? "#33ffffff" : "#22ffffff")
        }
    }
}
