import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon.Controls

// A value row of the probe control pages: its title above a minus and a plus button and the list of
// values. The buttons step through the list one entry at a time, never past either end, and a step
// counts as a choice made in the list: it emits the list's `activated`. The host owns the values and
// the selection.
Rectangle {
    id: root

    property alias title: titleText.text
    property alias model: comboBox.model
    property alias currentIndex: comboBox.currentIndex
    readonly property alias combo: comboBox
    readonly property alias edit: textEdit
    property alias textValue: textEdit.text
    // The list, or in its place a free text editor.
    property bool useCombo: true
    property real componentsHeight: 40
    // The popup's width; 0 gives it the list's own.
    property real comboPopupWidth: 0
    readonly property var focusGroups: [minusButton, plusButton, comboBox]

    implicitHeight: 85
    color: "#11EEEEEE"

    // One entry on or back, as a choice in the list would be.
    function step(delta) {
        const index = comboBox.currentIndex + delta
        if (index < 0 || index >= comboBox.count)
            return
        comboBox.currentIndex = index
        comboBox.activated(index)
    }

    Text {
        id: titleText
        objectName: "title"
        anchors.top: parent.top
        anchors.topMargin: 5
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: 18
        color: "#EEE"
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.bottomMargin: 5
        height: root.componentsHeight

        KeyboardButton {
            id: minusButton
            objectName: "minusButton"
            Layout.fillHeight: true
            Layout.preferredWidth: root.componentsHeight
            Layout.maximumWidth: root.componentsHeight
            Layout.maximumHeight: root.componentsHeight
            text: "-"
            font.bold: true
            onClicked: root.step(-1)
        }

        KeyboardButton {
            id: plusButton
            objectName: "plusButton"
            Layout.fillHeight: true
            Layout.preferredWidth: root.componentsHeight
            Layout.maximumWidth: root.componentsHeight
            Layout.maximumHeight: root.componentsHeight
            text: "+"
            font.bold: true
            onClicked: root.step(1)
        }

        TextField {
            id: textEdit
            objectName: "edit"
            visible: !root.useCombo
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumHeight: root.componentsHeight
        }

        ComboBox {
            id: comboBox
            objectName: "combo"
            visible: root.useCombo
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumHeight: root.componentsHeight
            popup.width: root.comboPopupWidth !== 0 ? root.comboPopupWidth : comboBox.width

            FocusKeys {
                id: keys
                target: comboBox
            }

            // Under the keyboard model Tab moves between the groups; otherwise the default focus chain has it.
            Keys.onTabPressed: (event) => {
                if (keys.navigationOn)
                    keys.nextGroup(event)
                else
                    event.accepted = false
            }
            Keys.onBacktabPressed: (event) => {
                if (keys.navigationOn)
                    keys.previousGroup(event)
                else
                    event.accepted = false
            }

            Rectangle {
                objectName: "focusOutline"
                anchors.fill: parent
                z: 1000
                color: "transparent"
                border.width: 3
                border.color: ovtGS.focusOutlineColor
                visible: keys.outlineShown
            }
        }
    }
}
