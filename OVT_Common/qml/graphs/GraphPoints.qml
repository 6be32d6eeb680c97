import QtQuick
import "../drawUtils.js" as DrawUtils

// Dots on the curve of its graph at the times of `values`, alternating two colours; a time the series
// holds no value for gets no dot. Redrawn whenever what places them changes (the times, the graph's
// series and its window and range) and on forceRedraw().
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

    onValuesChanged: requestPaint()

    Connections {
        target: root.graph
        ignoreUnknownSignals: true
        function onValuesChanged() { root.requestPaint() }
        function onIntervalChanged() { root.requestPaint() }
        function onMinChanged() { root.requestPaint() }
        function onMaxChanged() { root.requestPaint() }
        function onTranslationChanged() { root.requestPaint() }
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
            if (v === series.nullValue() || !isFinite(v))
                continue
            const point = { x: graph.timeToPx(t, graph.width), y: graph.valueToPx(v) }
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
