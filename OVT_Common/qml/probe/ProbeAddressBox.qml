import QtQuick
import QtQuick.Layouts
import OVTCommon.Controls

// An address or port entry of the live probe panel's right column: its title above a framed field.
// Under the keyboard model the field's frame shows the focus outline.
Rectangle {
    id: box

    property alias title: boxTitle.text
    readonly property alias field: boxField

    Layout.fillWidth: true
    Layout.preferredHeight: 70
    color: "#11EEEEEE"

    Text {
        id: boxTitle
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: 14
        color: "#EEE"
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        height: 30
        color: "#EEE"
        border.width: keys.outlineShown ? 2 : 1
        border.color: keys.outlineShown ? ovtGS.focusOutlineColor : "lightgray"

        TextInput {
            id: boxField
            anchors.fill: parent
            clip: true
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            font.pixelSize: 14
            color: "#353637"

            FocusKeys {
                id: keys
                target: boxField
            }

            // Under the keyboard model Tab moves between the groups; otherwise it is the field's.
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

            TapHandler {
                onTapped: {
                    keys.leaveKeyboardMode()
                    boxField.forceActiveFocus()
                }
            }
        }
    }
}
