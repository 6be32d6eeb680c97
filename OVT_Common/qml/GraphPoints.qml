import QtQuick
import "drawUtils.js" as DrawUtils

// Dots on the curve of its graph at the times of `values`, alternating two colours. Redrawn when the
// graph's series changes and on forceRedraw().
Canvas {
    id: root

    anchors.fill: parent
    contextType: "2d"

    readonly property var graph: parent
    property real pointRadius: 3
    property color evenPointColor: "blue"
    property color oddPointColor: "red"
    // Times in seconds.
    property var values: []

    function forceRedraw() {
        requestPaint()
    }

    Connections {
        target: root.graph
        function onValuesChanged() { root.requestPaint() }
    }

    onPaint: {
        const context = getContext("2d")
        context.clearRect(0, 0, width, height)
        const series = graph ? graph.values : null
        if (!series)
            return
        const even = []
        const odd = []
        for (let i = 0; i < values.length; ++i) {
            const t = values[i]
            const v = series.valueAt(t)
            const point = { x: graph.timeToPx(t, graph.width), y: v === series.nullValue() ? -100 : graph.valueToPx(v) }
            if (i % 2 === 0)
                even.push(point)
            else
                odd.push(point)
        }
        context.fillStyle = evenPointColor
        DrawUtils.drawPoints(context, pointRadius, false, even)
        context.fillStyle = oddPointColor
        DrawUtils.drawPoints(context, pointRadius, false, odd)
    }
}
