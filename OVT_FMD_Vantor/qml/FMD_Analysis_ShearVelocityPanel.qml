import QtQuick
import Nuvrel 1.0
import OVTCommon 1.0

// The Doppler chart of the FMD graph strip: the mean positive shear rate [1/s] or the mean positive
// flow velocity [cm/s] over the player's time span, with the test phases behind the curve and a guide
// at the end of each phase. The two charts lie on each other and cross-fade; only the one on show takes
// the guides. With Doppler off (the panel disabled) it is veiled and takes no input.
FMD_Analysis_GraphPanel {
    id: doublePanel
    objectName: "shearVelocityPanel"

    property color linecolor_shear: "white"
    property color linecolor_velocity: "white"
    property bool vasodilationGripEnable: true
    property bool shearRateGuideEnable: false
    property bool velocityFlowGuideEnable: false
    readonly property bool guideOnSR: hovered || shearRateGraph.guidePressed
    readonly property bool guideOnVF: hovered || velocityFlowGraph.guidePressed
    // Read once, when the panel is made.
    readonly property bool flowVelocityHidden: settingsManager.getConfigSettingValue("HIDE_FMD_FLOW_VELOCITY") === true
    readonly property alias shearRateGraph: shearRateGraph
    readonly property alias velocityFlowGraph: velocityFlowGraph

    function toggle() {
        state = state === "MeanShearRate" ? "FlowVelocity" : "MeanShearRate"
    }

    plotColor: "#222222"
    striped: true
    state: "MeanShearRate"

    headerLeft: [
        ChartButton {
            id: buttonMeanShearRate
            objectName: "buttonMeanShearRate"
            width: 125
            text: qsTr("Shear Rate [sec<sup>-1</sup>]")
            onClicked: doublePanel.state = "MeanShearRate"
        },
        ChartButton {
            id: buttonFlowVelocity
            objectName: "buttonFlowVelocity"
            width: 145
            visible: !doublePanel.flowVelocityHidden
            text: qsTr("Flow Velocity [cm/sec]")
            onClicked: doublePanel.state = "FlowVelocity"
        }
    ]

    valueItems: [
        ValueText {
            id: srValue
            objectName: "srValue"
            text: srPosDisplay
            visible: doublePanel.state === "MeanShearRate" && !doublePanel.hovered
        },
        ValueText {
            id: velocityValue
            objectName: "velocityValue"
            text: velPosDisplay
            visible: doublePanel.state === "FlowVelocity" && !doublePanel.hovered
        }
    ]

    // The current value of a chart at the panel's top right while the pointer is away.
    component ValueText: Text {
        anchors.top: parent.top
        anchors.topMargin: 5
        anchors.right: parent.right
        anchors.rightMargin: 10
        font.pixelSize: 24
        color: fmdGS.graphLabelsColorOn
    }

    component ChartButton: TextButton {
        height: 24
        fontPixelSize: 13
        hoveredSensitive: true
        tooltipEnabled: false
        textColorEnabled: colorOff
        textColorDisabled: colorOn
    }

    // The chart faded out is hidden too: it would take the pointer's hover from the one on show.
    component Chart: FMD_Analysis_PhaseChart {
        anchors.fill: parent
        visible: opacity > 0
        scaling: GraphItem.ComputedScaling
        valueLabelsColor: doublePanel.hovered ? fmdGS.graphLabelsColorOn : fmdGS.graphLabelsColorOff
        timeLabelsColor: doublePanel.hovered ? fmdGS.timeLabelsColorOn : fmdGS.timeLabelsColorOff
        vasodilationGripEnable: doublePanel.vasodilationGripEnable
        pointerShown: doublePanel.enabled && !!player && player.tlHovered
    }

    Chart {
        id: shearRateGraph
        objectName: "shearRateGraph"
        values: shearPosData
        color: doublePanel.linecolor_shear
        guidesEnabled: doublePanel.shearRateGuideEnable
        areaOn: doublePanel.guideOnSR
        cursorShown: doublePanel.enabled
    }

    Chart {
        id: velocityFlowGraph
        objectName: "velocityFlowGraph"
        opacity: 0
        values: velocityPosData
        color: doublePanel.linecolor_velocity
        guidesEnabled: doublePanel.velocityFlowGuideEnable
        areaOn: doublePanel.guideOnVF
        cursorShown: doublePanel.enabled && !doublePanel.guideOnVF
    }

    states: [
        State {
            name: "MeanShearRate"
            PropertyChanges { target: shearRateGraph; opacity: 1 }
            PropertyChanges { target: velocityFlowGraph; opacity: 0 }
            PropertyChanges { target: doublePanel; shearRateGuideEnable: true; velocityFlowGuideEnable: false }
            PropertyChanges { target: buttonMeanShearRate; enabled: false }
            PropertyChanges { target: buttonFlowVelocity; enabled: true }
        },
        State {
            name: "FlowVelocity"
            PropertyChanges { target: shearRateGraph; opacity: 0 }
            PropertyChanges { target: velocityFlowGraph; opacity: 1 }
            PropertyChanges { target: doublePanel; shearRateGuideEnable: false; velocityFlowGuideEnable: true }
            PropertyChanges { target: buttonMeanShearRate; enabled: true }
            PropertyChanges { target: buttonFlowVelocity; enabled: false }
        }
    ]

    transitions: Transition {
        NumberAnimation { property: "opacity"; duration: 200; easing.type: Easing.InOutQuad }
    }
}
