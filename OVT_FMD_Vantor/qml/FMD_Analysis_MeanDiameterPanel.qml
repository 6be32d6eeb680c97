import QtQuick
import Nuvrel 1.0
import OVTCommon 1.0

// The mean brachial diameter [mm] over the whole test on a fixed time axis, the test phases behind it
// with a guide at the end of each, and a fixed value range: the first valid value v of the series
// shows v ... 1.15 v (a dilation of 15 % reaches the upper reference line); new samples never rescale
// it, only the buttons of the title strip move and zoom it.
FMD_Analysis_GraphPanel {
    id: meanPanel
    objectName: "meanDiameterPanel"

    property color linecolor: "white"
    property bool vasodilationGripEnable: true
    property int buttonDim: 24
    readonly property alias meanDiameterGraph: meanDiameterGraph

    function restore() {
        meanDiameterGraph.resetVisualization()
    }

    title: qsTr("Mean diameter [mm]")
    valueOnGraph: diameterDisplay
    hideValueOnHover: true
    // Only once the strip itself is hovered, and then also over the title strip above the panel.
    sensHeight: stripHovered ? height + headerHeight : 0
    plotColor: "#222222"
    striped: true

    headerRight: [
        RangeButton {
            objectName: "downButton"
            imageSource: "qrc:/OVT_Common/images/MD-Down.png"
            tooltipText: qsTr("Move down")
            onClicked: meanDiameterGraph.moveDown()
        },
        RangeButton {
            objectName: "upButton"
            imageSource: "qrc:/OVT_Common/images/MD-Up.png"
            tooltipText: qsTr("Move up")
            onClicked: meanDiameterGraph.moveUp()
        },
        RangeButton {
            objectName: "zoomPlusButton"
            imageSource: "qrc:/OVT_Common/images/MD-ZoomIn.png"
            tooltipText: qsTr("Zoom in")
            onClicked: meanDiameterGraph.zoomIn()
        },
        RangeButton {
            objectName: "zoomMinusButton"
            imageSource: "qrc:/OVT_Common/images/MD-ZoomOut.png"
            tooltipText: qsTr("Zoom out")
            onClicked: meanDiameterGraph.zoomOut()
        },
        RangeButton {
            objectName: "resetGraphButton"
            imageSource: "qrc:/OVT_Common/images/MD-Restore.png"
            tooltipText: qsTr("Restore")
            onClicked: meanDiameterGraph.resetVisualization()
        }
    ]

    component RangeButton: ButtonSet02 {
        width: meanPanel.buttonDim
        height: meanPanel.buttonDim
    }

    FMD_Analysis_PhaseChart {
        id: meanDiameterGraph
        objectName: "meanDiameterGraph"

        readonly property real zoomStep: 0.8

        // Without a pivot (or 0) the series' first valid value; without a valid one the range 1 ... 2.
        function resetVisualization(pivot) {
            translation = 0
            const value = pivot ? pivot : (values ? values.getFirstValidValue() : NaN)
            if (!values || !values.isValid(value)) {
                min = 1
                max = 2
                return
            }
            min = value
            max = value * 1.15
        }

        function zoomIn() {
            const c = (min + max) / 2
            const lo = (min - c) * zoomStep + c
            max = max * zoomStep + c * (1 - zoomStep)
            min = lo
        }

        function zoomOut() {
            const c = (min + max) / 2
            const lo = min / zoomStep + c * (1 - 1 / zoomStep)
            max = max / zoomStep + c * (1 - 1 / zoomStep)
            min = lo
        }

        // A quarter of the span: lower values put the curve higher.
        function moveUp() {
            const step = (max - min) / 4
            max -= step
            min -= step
        }

        function moveDown() {
            const step = (max - min) / 4
            max += step
            min += step
        }

        anchors.fill: parent
        values: meanDiameterData
        scaling: GraphItem.FixedScaling
        min: 1
        max: 2
        color: meanPanel.linecolor
        valueLabelsColor: meanPanel.hovered ? fmdGS.graphLabelsColorOn : fmdGS.graphLabelsColorOff
        timeLabelsColor: meanPanel.hovered ? fmdGS.timeLabelsColorOn : fmdGS.timeLabelsColorOff
        vasodilationGripEnable: meanPanel.vasodilationGripEnable
        areaOn: meanPanel.hovered
    }

    // The first valid value after creation or after a clear sets the range, whatever was zoomed before.
    Connections {
        target: meanDiameterData
        function onFirstValueInserted(val) { meanDiameterGraph.resetVisualization(val) }
    }
}
