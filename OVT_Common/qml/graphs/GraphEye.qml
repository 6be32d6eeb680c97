import QtQuick

// Two concentric discs on the curve of its graph at `time`; dimmed where the series has no value.
Item {
    id: root

    readonly property var graph: parent
    property real time: -100
    property real outerSize: 9
    property real innerSize: 3
    readonly property var series: graph ? graph.values : null
    readonly property real value: {
        refresh.revision
        return series ? series.valueAt(time) : 0
    }
    readonly property bool hasValue: !!series && value !== series.nullValue()
    property string outerColor: hasValue ? "#60FFFF00" : "#60000000"
    property string innerColor: hasValue ? "yellow" : "darkgray"

    width: 0
    height: 0
    x: {
        refresh.revision
        return graph ? graph.timeToPx(time, graph.width) : 0
    }
    y: {
        refresh.revision
        if (!graph)
            return 0
        return hasValue ? graph.valueToPx(value, graph.height) : graph.height / 2
    }

    GraphRefresh {
        id: refresh
        target: root.graph
    }

    Rectangle {
        objectName: "outer"
        visible: root.enabled
        anchors.centerIn: parent
        width: 2 * root.outerSize
        height: width
        radius: root.outerSize
        color: root.outerColor

        Rectangle {
            objectName: "inner"
            anchors.centerIn: parent
            width: 2 * root.innerSize
            height: width
            radius: root.innerSize
            color: root.innerColor
        }
    }
}
