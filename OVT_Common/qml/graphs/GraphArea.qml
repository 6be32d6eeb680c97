import QtQuick
import Nuvrel 1.0

// Fills, column by column, the area between the curve of its graph and the baseline y inside the pixel
// range `areaInterval`, stronger inside `highlightInterval` when `showHighlight`. The columns are
// painted by one item, whatever the width.
Item {
    id: root

    anchors.fill: parent

    property var graph: parent
    // Pixel ranges [x0, x1]; columns strictly inside count.
    property var areaInterval: [0, graph ? graph.width : 0]
    property var highlightInterval: [0, graph ? graph.width / 2 : 0]
    property int graphBaseline: 20
    property int lineSpace: 1
    property int lineNumber: graph && lineSpace > 0 ? Math.floor(graph.width / lineSpace) : 0
    property bool showHighlight: false
    property color positiveColor: "green"
    property real posAlpha: 0.4
    property real hlAlpha: 0.8
    // The curve and baseline dot of each column.
    property bool showPoints: false
    property color pointColor: "white"

    GraphAreaColumns {
        objectName: "columns"
        anchors.fill: parent
        graph: root.graph
        areaFrom: root.areaInterval[0]
        areaTo: root.areaInterval[1]
        highlightFrom: root.highlightInterval[0]
        highlightTo: root.highlightInterval[1]
        baselineY: root.graphBaseline
        lineSpace: root.lineSpace
        lineNumber: root.lineNumber
        showHighlight: root.showHighlight
        positiveColor: root.positiveColor
        posAlpha: root.posAlpha
        hlAlpha: root.hlAlpha
        showPoints: root.showPoints
        pointColor: root.pointColor
    }
}
