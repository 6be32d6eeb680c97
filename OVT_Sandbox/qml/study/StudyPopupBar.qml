import QtQuick
import OVTCommon 1.0

// The top bar of the study view's editor popups: the title at the left, the popup's buttons at the
// right.
Rectangle {
    id: bar

    property string title: ""
    default property alias buttons: buttonRow.data

    width: parent ? parent.width : 0
    height: ovtGS.scTopHeight
    color: ovtGS.scTopColor

    MultiLabel {
        objectName: "title"
        anchors.left: parent.left
        anchors.leftMargin: ovtGS.scLeftMargin
        anchors.verticalCenter: parent.verticalCenter
        index: 4
        text: bar.title
    }

    Row {
        id: buttonRow
        anchors.right: parent.right
        anchors.rightMargin: ovtGS.scRightMargin
        anchors.verticalCenter: parent.verticalCenter
    }

    Rectangle {
        visible: ovtGS.scTopLine
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: ovtGS.scLineColor
    }
}
