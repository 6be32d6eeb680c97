import QtQuick
import Nuvrel 1.0

// The brachial diameter [mm] of every frame as an eight-second sweep, like a monitor trace: a white
// marker runs left to right with the newest sample, the current sweep to its left and the previous one
// still to its right. No input but hover.
FMD_Analysis_GraphPanel {
    id: graphContainer
    objectName: "instantDiameterPanel"

    readonly property alias instantDiameterGraph: instantDiameterGraph

    title: qsTr("Instant diameter [mm]")
    valueOnGraph: "value on graph"
    valueSize: 36
    veiled: false

    GraphItem {
        id: instantDiameterGraph
        objectName: "instantDiameterGraph"
        anchors.fill: parent
        values: instantDiameterVizData
        visualize: GraphItem.WrappedVisualize
        scaling: GraphItem.ComputedOnVisibleScaling
        interval: 8.0
        marker: true
        markerColor: "white"
        color: fmdGS.istantDiameterLineColor
        valueLabelsColor: graphContainer.hovered ? fmdGS.graphLabelsColorOn : fmdGS.graphLabelsColorOff
    }
}
