import QtQuick
import Nuvrel 1.0
import OVTCommon 1.0

// A chart of the FMD graph strip over the player's whole time span: the phases of the host's phase
// model (`intervalHolder`) as bands, a guide at the end of each phase that moves it, the position
// cursor and the line that follows the pointer over the player's timeline. The guides snap to the
// cursor; dragging one only changes the phase model.
GraphItem {
    id: chart

    // The guides may be shown and dragged (each also needs a valid phase model).
    property bool guidesEnabled: true
    property bool vasodilationGripEnable: true
    // The guides show their snapping marks.
    property bool areaOn: false
    property bool cursorShown: true
    property bool pointerShown: !!player && player.tlHovered
    // The current position in seconds: the probe's recording for a probe source, else the player's.
    readonly property real position: fmdAnalysis.isProbeSource
                                     ? (probePanel ? probePanel.mediaController.realPosition : 0)
                                     : (player ? player.realPosition : 0)
    readonly property real cursorX: interval > 0 ? width * position / interval : 0
    readonly property bool guidePressed: baselineGrip.pressed || ischemiaGrip.pressed || vasodilationGrip.pressed
    readonly property bool guidesUsable: guidesEnabled && intervalHolder.valid
    readonly property alias baselineGrip: baselineGrip
    readonly property alias ischemiaGrip: ischemiaGrip
    readonly property alias vasodilationGrip: vasodilationGrip

    visualize: GraphItem.FixedVisualize
    interval: player ? player.durationSeconds : 0
    intervals: intervalHolder.values
    intervalEvenColor: "#FF252525"
    intervalOddColor: "#FF202020"
    timeLabelsSize: 12

    // A guide not in use is hidden too: it then takes no hover from the guide of a chart under it.
    component Guide: GraphVerticalLineAd {
        visible: enabled
        holder: intervalHolder
        areaOn: chart.areaOn
        snapX: chart.cursorX
    }

    Guide {
        id: baselineGrip
        objectName: "baselineGrip"
        index: 0
        label: qsTr("END BASELINE")
        enabled: chart.guidesUsable
    }

    Guide {
        id: ischemiaGrip
        objectName: "ischemiaGrip"
        index: 1
        label: qsTr("END ISCHEMIA")
        enabled: chart.guidesUsable && fmdAnalysis.isFmdAnalysisMode()
    }

    Guide {
        id: vasodilationGrip
        objectName: "vasodilationGrip"
        index: 2
        label: qsTr("END VASODILATION")
        enabled: chart.guidesUsable && chart.vasodilationGripEnable
    }

    Rectangle {
        objectName: "gripCursor"
        x: chart.cursorX
        width: 1
        height: chart.height
        color: "#66ffff"
        visible: chart.cursorShown
    }

    Rectangle {
        objectName: "mouseXTimeline"
        x: chart.width * (player ? player.xPointer : 0)
        width: 1
        height: chart.height
        color: "white"
        visible: chart.pointerShown

        Repeater {
            model: [-4, chart.height]
            delegate: Rectangle {
                required property real modelData
                x: -2
                y: modelData
                width: 5
                height: 4
                color: "white"
            }
        }
    }
}
