import QtQuick

// A button of a view under a popup, counting the clicks that reach it.
Rectangle {
    property int clicks: 0

    width: 60
    height: 30
    z: 1000
    color: "grey"

    MouseArea {
        anchors.fill: parent
        onClicked: parent.clicks++
    }
}
