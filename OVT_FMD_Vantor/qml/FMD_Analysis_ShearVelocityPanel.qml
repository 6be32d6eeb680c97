import QtQuick

// Stand-in for the shear rate and velocity chart of the graph strip: its place and the members the
// strip sets, until the chart itself is built.
Rectangle {
    id: panel

    property int sensHeightOff: 75
    property int sensHeightOn: 140
    property bool blockCorner: true
    property bool vasodilationGripEnable: false

    color: "black"
    border.width: 1
    border.color: "#333333"

    // The dark mask of a disabled chart.
    Rectangle {
        anchors.fill: parent
        color: "#99000000"
        visible: !panel.enabled
    }
}
