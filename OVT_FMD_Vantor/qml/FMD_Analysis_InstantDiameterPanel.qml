import QtQuick

// Stand-in for the instantaneous-diameter chart of the graph strip: its place and the members the
// strip sets, until the chart itself is built.
Rectangle {
    id: panel

    property int sensHeightOff: 75
    property int sensHeightOn: 140
    property bool blockCorner: true
    property string valueOnGraph: ""

    color: "black"
    border.width: 1
    border.color: "#333333"
}
