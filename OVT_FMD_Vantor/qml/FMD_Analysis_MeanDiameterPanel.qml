import QtQuick

// Stand-in for the mean-diameter chart of the graph strip: its place, the members the strip sets and
// the reset of its view, until the chart itself is built.
Rectangle {
    id: panel

    property int sensHeightOff: 75
    property int sensHeightOn: 140
    property bool blockCorner: true
    property color linecolor: "cyan"
    property bool vasodilationGripEnable: false
    // Resets of the chart's view, counted.
    property int restoreCount: 0

    function restore() {
        ++restoreCount
    }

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
