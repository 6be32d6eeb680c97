import QtQuick

// The IMT of the live run over the recording window, beside the diameter panel.
CAR_Analysis_GraphPanel {
    id: imtPanel
    objectName: "imtPanel"

    readonly property alias imtGraph: imtPanel.graph

    // Nothing of its own to redraw: the host calls it with the diameter panel's.
    function restore() {
    }

    title: qsTr("IMT [mm]")
    valueOnGraph: imtDisplay
    graph.objectName: "imtGraph"
    graph.values: imtGraphData

    Connections {
        target: CAR
        function onSettingsChanged() { imtPanel.restore() }
    }
}
