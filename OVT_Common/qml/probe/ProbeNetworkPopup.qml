import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts
import OVTCommon.Controls

// The Wi-Fi Direct networks of the probes, for the live probe panel to offer when the computer is on
// none of them: searching until the first scan has published its list, the list or the text that
// there is none, and the reason a join failed. The panel joins the network chosen and closes the popup.
Popup {
    id: networkPopup

    // The probes' Wi-Fi Direct networks found.
    property var networks: []
    // Unknown until the first scan has published its list.
    property var networksAvailable: undefined
    // Why the last join failed; empty while none did.
    property alias errorText: errorMessage.text
    readonly property var focusGroups: [networkList, cancelButton]
    property bool groupsPushed: false

    // The operator picked a network to join.
    signal networkChosen(string network)
    // The operator gave up the choice: the popup is not offered again.
    signal cancelled()

    anchors.centerIn: parent
    width: 300
    height: 400
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose

    Overlay.modal: Rectangle {
        color: ovtGS.bgDimColorDark
    }

    background: Rectangle {
        color: ovtGS.scContentColor
    }

    onVisibleChanged: {
        if (visible) {
            if (enableKeyboardNavigation || enableAccessibility) {
                focusManager.pushGroups(focusGroups)
                groupsPushed = true
            }
        } else if (groupsPushed) {
            groupsPushed = false
            focusManager.popGroups()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: ovtGS.scTopHeight
            color: ovtGS.scTopColor

            Text {
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Select Wi-Fi Network")
                font.family: "Helvetica"
                font.pixelSize: 20
                font.weight: Font.Thin
                color: "#999"
            }

            ButtonSet02 {
                id: cancelButton
                objectName: "cancelButton"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                width: 25
                height: 25
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                colorOn: "#888"
                colorHovered: "#444"
                darkBackground: false
                tooltipText: qsTr("Cancel")
                onClicked: networkPopup.cancelled()
            }

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: ovtGS.scLineColor
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 250
            Layout.topMargin: 20
            Layout.leftMargin: 30
            Layout.rightMargin: 30
            Layout.bottomMargin: 10
            color: "transparent"
            border.color: "steelblue"
            clip: true

            ListView {
                id: networkList
                objectName: "networkList"
                anchors.fill: parent
                spacing: 5
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                focus: true
                visible: networkPopup.networksAvailable === true
                model: networkPopup.networks

                delegate: CustomListElement {
                    objectName: "network_" + index
                    height: 40
                    text: modelData
                    elide: Text.ElideMiddle
                    darkBackground: false
                    defaultButton: 1
                    b2Visible: false
                    clip: true
                    focus: ListView.isCurrentItem
                    onB1Clicked: networkPopup.networkChosen(modelData)
                }

                ScrollBar.vertical: ScrollBar {
                    id: networkScrollBar
                    width: 8
                    active: true
                    policy: ScrollBar.AlwaysOn

                    background: Rectangle {
                        implicitWidth: 8
                        color: "white"
                        border.color: "#888"
                        radius: 4
                    }

                    contentItem: Rectangle {
                        implicitWidth: 8
                        implicitHeight: 100
                        radius: width / 2
                        color: networkScrollBar.pressed ? "#555" : (networkScrollBar.hovered ? "#777" : "#999")
                    }
                }
            }

            Text {
                objectName: "networkListText"
                anchors.fill: parent
                anchors.margins: 5
                visible: !networkList.visible
                font.pixelSize: 14
                wrapMode: Text.WordWrap
                text: networkPopup.networksAvailable === undefined
                      ? qsTr("Searching for networks...")
                      : qsTr("There are no available direct Wi-Fi networks. Please ensure that the Clarius ultrasound is properly connected to the mobile app.")
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 30
            Layout.rightMargin: 30
            Layout.bottomMargin: 10
            clip: true

            Text {
                id: errorMessage
                objectName: "errorMessage"
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: "red"
                font.pixelSize: 14
                wrapMode: Text.WordWrap
            }
        }
    }
}
