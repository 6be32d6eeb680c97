import QtQuick
import QtQuick.Layouts
import OVTCommon 1.0

// The frame of the wizard's patient, institute and protocol steps: back, the plug-in's icon with the
// step's title, info and cancel over the step's content.
Item {
    id: frame
    property var plugin: null
    property string title
    property alias backButton: back
    property alias infoButton: info
    property alias cancelButton: cancel
    default property alias content: area.data
    signal backRequested()
    signal infoRequested()
    signal cancelRequested()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: ovtGS.scTopHeight
            color: ovtGS.scTopColor
            radius: 10

            Rectangle {
                visible: ovtGS.scTopLine
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: ovtGS.scLineColor
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10 + ovtGS.scLeftMargin
                anchors.rightMargin: ovtGS.scRightMargin
                spacing: 8

                ButtonSet02_archive {
                    id: back
                    Layout.preferredWidth: ovtGS.archiveTopButtonDim
                    Layout.preferredHeight: ovtGS.archiveTopButtonDim
                    radius: ovtGS.archiveTopButtonRadius
                    imageSource: "qrc:/OVT_Common/images/previous.png"
                    tooltipText: qsTr("Back")
                    onClicked: frame.backRequested()
                }
                Item { Layout.fillWidth: true }
                AppIcon {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    plugin: frame.plugin
                }
                MultiLabel {
                    index: 4
                    text: frame.title
                }
                ButtonSet02_archive {
                    id: info
                    Layout.preferredWidth: ovtGS.archiveTopButtonDim
                    Layout.preferredHeight: ovtGS.archiveTopButtonDim
                    radius: ovtGS.archiveTopButtonRadius
                    imageSource: "qrc:/OVT_Common/images/info.png"
                    tooltipText: qsTr("Info")
                    onClicked: frame.infoRequested()
                }
                Item { Layout.fillWidth: true }
                ButtonSet02_archive {
                    id: cancel
                    Layout.preferredWidth: ovtGS.archiveTopButtonDim
                    Layout.preferredHeight: ovtGS.archiveTopButtonDim
                    radius: ovtGS.archiveTopButtonRadius
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    onClicked: frame.cancelRequested()
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: ovtGS.scContentColor

            Item {
                id: area
                anchors.fill: parent
                anchors.topMargin: ovtGS.scTopMargin
                anchors.bottomMargin: ovtGS.scBottomMargin
                anchors.leftMargin: ovtGS.scLeftMargin
                anchors.rightMargin: ovtGS.scRightMargin
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: ovtGS.scBottomHeight
            color: ovtGS.scBottomColor
            radius: 10
        }
    }
}
