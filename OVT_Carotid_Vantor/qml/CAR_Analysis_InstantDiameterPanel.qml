import QtQuick
import OVTCommon 1.0

// The lumen diameter of the live run over the recording window, each complete heart cycle the engine
// reports as a band and its diastolic foot and systolic peak as dots. The bands follow the host's
// `pulses` pair by pair; a stored document's pulse records become bands through fixIntervals().
CAR_Analysis_GraphPanel {
    id: diameterPanel
    objectName: "instantDiameterPanel"

    readonly property alias instantDiameterGraph: diameterPanel.graph
    readonly property alias pulseDots: pts

    function restore() {
        pts.forceRedraw()
    }

    // Records are [start, peak time, end, valid]; the last, incomplete cycle (its end at its peak)
    // reaches endTime. Invalid or malformed records give neither band nor dots.
    function fixIntervals(endTime) {
        const bands = []
        const pairs = []
        const records = carotidAnalysis.pulses
        for (let i = 0; i < records.length; ++i) {
            const record = records[i]
            if (!Array.isArray(record) && !(record && record.length !== undefined))
                continue
            if (record.length !== 4 || record[3] !== true)
                continue
            const start = Number(record[0])
            const peak = Number(record[1])
            const end = Number(record[2])
            bands.push([start, peak !== end ? end : endTime])
            pairs.push(start, peak)
        }
        carotidAnalysis.pulses = pairs
        graph.timedIntervals = bands
    }

    title: qsTr("Diameter [mm]")
    valueOnGraph: diameterDisplay
    graph.objectName: "instantDiameterGraph"
    graph.values: instantDiameterGraphData
    graph.intervalsLabels: false
    graph.drawIntervals: true
    graph.drawIntervalsBoundaries: true
    graph.intervalEvenColor: "darkGray"
    graph.intervalOddColor: "gray"

    GraphPoints {
        id: pts
        objectName: "pulseDots"
        values: carotidAnalysis.pulses
        pointRadius: 3
        evenPointColor: "blue"
        oddPointColor: "red"
    }

    // One band per new pair, from the previous foot to the newest one; one pair or none clears them.
    Connections {
        target: carotidAnalysis
        function onPulsesChanged() {
            const pulses = carotidAnalysis.pulses
            const n = pulses.length
            if (n > 3)
                diameterPanel.graph.addIntervals([pulses[n - 4], pulses[n - 2]])
            else
                diameterPanel.graph.timedIntervals = []
        }
    }

    Connections {
        target: CAR
        function onSettingsChanged() { diameterPanel.restore() }
    }
}
