import QtQuick
import QtQuick.Layouts
import OVTCommon 1.0

// The live charts of the FMD analysis view along its bottom edge: instantaneous diameter, mean
// diameter over the examination, shear rate or velocity, and optionally the instantaneous Doppler
// readout. Its pointer area grows upwards while hovered, so the pointer can reach the charts'
// headers above the strip without the strip losing its hovered state; the charts read `hovered`
// through the strip's id in the view, `bottomGraphs`.
Rectangle {
    id: strip
    objectName: "bottomGraphs"

    readonly property bool hovered: areaHover.hovered
    readonly property bool dopplerResultsVisible:
        settingsManager.getConfigSettingValue("SHOW_DOPPLER_INST_RESULTS") === true
    readonly property alias meanDiameterChart: meanDiameterPanel

    height: fmdAnalysis.bottomGraphsHeight
    color: "black"

    component DopplerRow: TextButton {
        Layout.fillWidth: true
        Layout.preferredHeight: 18
        split: true
        valueWidth: 50
        labelColor: "#AAA"
        unit_measure: "[cm/sec]"
        borderWidth: 0
        borderOn: "transparent"
        borderOff: "transparent"
        tooltipEnabled: false
    }

    // The charts lie inside the hover area, so that its hover holds over them too.
    Item {
        id: bottomGraphsArea
        objectName: "bottomGraphsArea"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: strip.hovered ? fmdAnalysis.g_sensHeightOn : fmdAnalysis.g_sensHeightOff

        HoverHandler {
            id: areaHover
        }

        Rectangle {
            id: graphAreaHeader
            objectName: "graphAreaHeader"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: graphsArea.top
            height: 40
            color: "black"
            visible: strip.hovered

            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: 1
                color: "#333333"
            }
        }

        RowLayout {
            id: graphsArea
            objectName: "graphsArea"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: fmdAnalysis.bottomGraphsHeight

            FMD_Analysis_InstantDiameterPanel {
                id: instantDiameterPanel2
                objectName: "instantDiameterPanel2"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                sensHeightOff: fmdAnalysis.g_sensHeightOff
                sensHeightOn: fmdAnalysis.g_sensHeightOn
                blockCorner: fmdAnalysis.g_blockCorner
                valueOnGraph: ""
            }

            FMD_Analysis_MeanDiameterPanel {
                id: meanDiameterPanel
                objectName: "meanDiameterPanel"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                sensHeightOff: fmdAnalysis.g_sensHeightOff
                sensHeightOn: fmdAnalysis.g_sensHeightOn
                blockCorner: fmdAnalysis.g_blockCorner
                linecolor: fmdGS.meanDiameterLineColor
                enabled: fmdAnalysis.timelineValid
                vasodilationGripEnable: fmdAnalysis.isVideoFileSource
            }

            FMD_Analysis_ShearVelocityPanel {
                id: shearVelocity
                objectName: "shearVelocity"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                sensHeightOff: fmdAnalysis.g_sensHeightOff
                sensHeightOn: fmdAnalysis.g_sensHeightOn
                blockCorner: fmdAnalysis.g_blockCorner
                linecolor_shear: fmdGS.shearLineColor
                linecolor_velocity: fmdGS.velocityLineColor
                enabled: fmdAnalysis.dopplerEnabled
                vasodilationGripEnable: fmdAnalysis.isVideoFileSource
            }

            Rectangle {
                id: dopplerResults
                objectName: "dopplerResults"
                Layout.preferredWidth: 250
                Layout.fillHeight: true
                visible: strip.dopplerResultsVisible
                enabled: fmdAnalysis.dopplerEnabled
                color: "black"

                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0

                    DopplerRow {
                        objectName: "velPos_display"
                        label: qsTr("Mean Positive")
                        textButton: fmdAnalysis.velPosDisplay
                    }
                    DopplerRow {
                        objectName: "velNeg_display"
                        label: qsTr("Mean Negative")
                        textButton: fmdAnalysis.velNegDisplay
                    }
                    DopplerRow {
                        objectName: "velMax_display"
                        label: qsTr("Maximum")
                        textButton: fmdAnalysis.maxVelocityDisplay
                    }
                    DopplerRow {
                        objectName: "velMin_display"
                        label: qsTr("Minimum")
                        textButton: fmdAnalysis.minVelocityDisplay
                    }
                    DopplerRow {
                        objectName: "velEd_display"
                        label: qsTr("Minimum Positive")
                        textButton: fmdAnalysis.edVelocityDisplay
                    }
                }
            }
        }
    }
}
