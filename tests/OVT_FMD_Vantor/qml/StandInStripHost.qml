import QtQuick
import Nuvrel 1.0
import "qrc:/OVT_FMD_Vantor/qml"

// Stands in for the FMD analysis view around its graph strip: the names the strip's panels read from
// their host, with the real phase model, colour table and series, a player whose length, position and
// timeline pointer the tests set, and the strip's hover. Each panel is 410 wide, its plot 400.
Rectangle {
    id: fmdAnalysis

    property string analysisMode: "FMD"
    property bool isProbeSource: false
    property bool isVideoFileSource: true
    property bool dopplerEnabled: true
    property string diameterDisplay: "-.--"
    property string srPosDisplay: "-.--"
    property string velPosDisplay: "-.--"
    property color colorOn: ovtGS.menuItemColorOn
    property color colorOff: ovtGS.menuItemColorOff
    property GraphValues meanDiameterData: GraphValues { fps: 25 }
    property GraphValues instantDiameterVizData: GraphValues { fps: 25 }
    property GraphValues shearPosData: GraphValues { fps: 25 }
    property GraphValues velocityPosData: GraphValues { fps: 25 }
    readonly property bool timelineValid: intervalHolder.intervalsValid && (!isVideoFileSource || intervalHolder.totalValid)
    // What the tests reach: the phase model, the player and the three panels.
    readonly property var phases: intervalHolder
    readonly property var colours: fmdGS
    readonly property var stubPlayer: player
    readonly property var stubProbe: probePanel
    readonly property var strip: bottomGraphs
    readonly property var instantPanel: instantDiameterPanel2
    readonly property var meanPanel: meanDiameterPanel
    readonly property var shearPanel: shearVelocity

    function isFmdAnalysisMode() {
        return analysisMode === "FMD"
    }

    width: 1240
    height: 300
    color: "black"

    FMD_GlobalStyle {
        id: fmdGS
    }

    FMD_IntervalsManager {
        id: intervalHolder
        analysisMode: fmdAnalysis.analysisMode === "FMD" ? "FMD" : "GTN"
        videoLengthRescale: true
        videoLength: fmdAnalysis.isVideoFileSource ? Math.floor(player.durationSeconds) : 0
    }

    QtObject {
        id: player
        property real durationSeconds: 600
        property real realPosition: 0
        property real xPointer: 0
        property bool tlHovered: false
    }

    QtObject {
        id: probePanel
        property QtObject mediaController: QtObject {
            property real realPosition: 0
        }
    }

    Item {
        id: bottomGraphs
        objectName: "bottomGraphs"
        readonly property bool hovered: stripHover.hovered
        anchors.bottom: parent.bottom
        width: parent.width
        height: hovered ? 140 : 75
        HoverHandler { id: stripHover }

        Row {
            anchors.bottom: parent.bottom
            height: 100
            spacing: 5

            FMD_Analysis_InstantDiameterPanel {
                id: instantDiameterPanel2
                width: 410
                height: 100
                sensHeightOff: 75
                sensHeightOn: 140
                blockCorner: true
                valueOnGraph: ""
            }
            FMD_Analysis_MeanDiameterPanel {
                id: meanDiameterPanel
                width: 410
                height: 100
                sensHeightOff: 75
                sensHeightOn: 140
                blockCorner: true
                linecolor: fmdGS.meanDiameterLineColor
                enabled: fmdAnalysis.timelineValid
                vasodilationGripEnable: fmdAnalysis.isVideoFileSource
            }
            FMD_Analysis_ShearVelocityPanel {
                id: shearVelocity
                width: 410
                height: 100
                sensHeightOff: 75
                sensHeightOn: 140
                blockCorner: true
                linecolor_shear: fmdGS.shearLineColor
                linecolor_velocity: fmdGS.velocityLineColor
                enabled: fmdAnalysis.dopplerEnabled
                vasodilationGripEnable: fmdAnalysis.isVideoFileSource
            }
        }
    }
}
