import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import OVTCommon 1.0

// The strip along the bottom of the carotid analysis view: the live graphs of the Stiffness and IMT
// mode, or the read-outs of the IMT and Plaque modes. Every mode change puts its results on top at once.
Rectangle {
    id: bottomGraphsFrame
    objectName: "bottomGraphsFrame"

    readonly property alias resultsStack: resultsStack
    readonly property var currentResults: resultsStack.currentItem
    // The graph panels of the Stiffness and IMT page, once it is made.
    property Item instantDiameterPanel: null
    property Item imtPanel: null

    function showResults(mode) {
        const component = mode === stiffnessMode ? stiffnessAndIMTResults
                        : mode === imtMode ? imtResults
                        : mode === plaqueMode ? plaquesResults : emptyResults
        resultsStack.replace(null, component, {}, StackView.Immediate)
    }

    height: bottomGraphsHeight
    color: currentAnalysisMode === stiffnessMode ? "black" : "transparent"

    Connections {
        target: carotidAnalysis
        function onCurrentAnalysisModeChanged() {
            bottomGraphsFrame.showResults(carotidAnalysis.currentAnalysisMode)
        }
    }

    Component.onCompleted: showResults(currentAnalysisMode)

    StackView {
        id: resultsStack
        objectName: "resultsStack"
        anchors.fill: parent
        initialItem: emptyResults
    }

    Component {
        id: emptyResults
        Item { objectName: "emptyResults" }
    }

    // A titled read-out box of the IMT, Plaque and Doppler results, at least `minimumWidth` wide and
    // as wide as its content needs.
    component Section: Rectangle {
        id: section
        property string title: ""
        property string secondTitle: ""
        property real minimumWidth: 0
        default property alias content: contentArea.data
        width: Math.max(minimumWidth, contentArea.childrenRect.x + contentArea.childrenRect.width
                                      + 2 * ovtGS.r_sectionMargin)
        height: bottomGraphsHeight
        color: ovtGS.r_sectionBGColor

        Rectangle {
            id: titleBox
            width: parent.width
            height: 22
            color: "transparent"
            border.width: 1
            border.color: ovtGS.r_titleBorderColor
            Text {
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: 5
                text: section.title
                font.pixelSize: 12
                color: ovtGS.r_titleColor
            }
            Text {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 5
                text: section.secondTitle
                font.pixelSize: 12
                color: ovtGS.r_titleColor
                visible: section.secondTitle !== ""
            }
        }
        Item {
            id: contentArea
            anchors.top: titleBox.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: ovtGS.r_sectionMargin
            anchors.rightMargin: ovtGS.r_sectionMargin
        }
    }

    // A label, unit and value row of `minimumWidth`, wider when the font at hand needs more to show
    // them whole.
    component LabelledValue: TextButton1 {
        property int minimumWidth: 140
        valueWidth: Math.max(50, Math.ceil(valueImplicitWidth) + 4)
        width: Math.max(minimumWidth, Math.ceil(splitImplicitWidth))
        Layout.fillWidth: false
    }

    Component {
        id: dopplerComponent
        Section {
            objectName: "dopplerResults"
            minimumWidth: 2 * 140 + 2 * ovtGS.r_sectionMargin + 10
            title: qsTr("DOPPLER VELOCITY [cm/sec]")
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Column {
                    LabelledValue { objectName: "velocityPosDisplay"; label: qsTr("Mean Pos"); value: velocityPosDisplay }
                    LabelledValue { objectName: "velocityNegDisplay"; label: qsTr("Mean Neg"); value: velocityNegDisplay }
                }
                Column {
                    LabelledValue { objectName: "maxVelocityDisplay"; label: qsTr("Max"); value: maxVelocityDisplay }
                    LabelledValue { objectName: "minVelocityDisplay"; label: qsTr("Min"); value: minVelocityDisplay }
                    LabelledValue { objectName: "edVelocityDisplay"; label: qsTr("Min Pos"); value: edVelocityDisplay }
                }
            }
        }
    }

    Component {
        id: stiffnessAndIMTResults
        Item {
            id: stiffnessResults
            objectName: "stiffnessAndIMTResults"

            function flash() {
                instantDiameterPanel.flash()
                imtPanel.flash()
            }

            // The graphs lie inside the hover area so that its hover also holds over them; the area
            // reaches above the strip once it is hovered.
            Item {
                id: bottomGraphsArea
                objectName: "bottomGraphsArea"
                readonly property bool hovered: areaHover.hovered
                anchors.bottom: parent.bottom
                width: parent.width
                height: hovered ? g_sensHeightOn : g_sensHeightOff
                HoverHandler { id: areaHover }

                Rectangle {
                    objectName: "bottomGraphsHeader"
                    anchors.bottom: graphsArea.top
                    width: parent.width
                    height: 40
                    color: "black"
                    visible: bottomGraphsArea.hovered
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: colorOff
                    }
                }

                Row {
                    id: graphsArea
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: bottomGraphsHeight
                    readonly property int cells: dopplerEnabled ? 3 : 2

                    CAR_Analysis_InstantDiameterPanel {
                        id: instantDiameterPanel
                        Component.onCompleted: bottomGraphsFrame.instantDiameterPanel = instantDiameterPanel
                        width: graphsArea.width / graphsArea.cells
                        height: parent.height
                        enabled: true
                        sensHeightOff: g_sensHeightOff
                        sensHeightOn: g_sensHeightOn
                        blockCorner: g_blockCorner
                    }
                    CAR_Analysis_ImtPanel {
                        id: imtPanel
                        Component.onCompleted: bottomGraphsFrame.imtPanel = imtPanel
                        width: graphsArea.width / graphsArea.cells
                        height: parent.height
                        enabled: true
                        sensHeightOff: g_sensHeightOff
                        sensHeightOn: g_sensHeightOn
                        blockCorner: g_blockCorner
                    }
                    Loader {
                        width: graphsArea.width / graphsArea.cells
                        height: parent.height
                        active: dopplerEnabled
                        sourceComponent: dopplerComponent
                    }
                }
            }
        }
    }

    Component {
        id: imtResults
        Row {
            objectName: "imtResults"
            spacing: ovtGS.r_sectionSpacing
            Section {
                minimumWidth: 200
                title: qsTr("DIAMETER [mm]")
                Text {
                    objectName: "diameterDisplay"
                    anchors.verticalCenter: parent.verticalCenter
                    text: diameterDisplay
                    font.pixelSize: 24
                    color: carGS.graphLabelsColorOn
                }
            }
            Section {
                minimumWidth: 360
                title: qsTr("IMT [mm]")
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 20
                    Text {
                        objectName: "imtDisplay"
                        width: 100
                        anchors.verticalCenter: parent.verticalCenter
                        text: imtDisplay
                        font.pixelSize: 24
                        color: carGS.graphLabelsColorOn
                    }
                    Column {
                        LabelledValue { objectName: "imtMaxDisplay"; label: qsTr("Max"); value: imtMaxDisplay }
                        LabelledValue { objectName: "imtMinDisplay"; label: qsTr("Min"); value: imtMinDisplay }
                        LabelledValue { objectName: "imtStdDisplay"; label: qsTr("Std Dev"); value: imtStdDisplay }
                    }
                }
            }
            Loader {
                active: dopplerEnabled
                sourceComponent: dopplerComponent
            }
        }
    }

    component UnitValue: LabelledValue {
        minimumWidth: 150
    }

    Component {
        id: plaquesResults
        Row {
            objectName: "plaquesResults"
            spacing: ovtGS.r_sectionSpacing
            Section {
                minimumWidth: 200
                title: qsTr("DIAMETER [mm]")
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    LabelledValue { objectName: "plaqueMinDiameter"; label: qsTr("Min"); value: plaqueMinDiameter }
                    LabelledValue { objectName: "plaqueMaxDiameter"; label: qsTr("Max"); value: plaqueMaxDiameter }
                }
            }
            Section {
                minimumWidth: 200
                title: qsTr("STENOSIS [%]")
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    LabelledValue { objectName: "plaqueLinearStenosis"; label: qsTr("Linear"); value: plaqueLinearStenosis }
                    LabelledValue { objectName: "plaqueAreaStenosis"; label: qsTr("Area"); value: plaqueAreaStenosis }
                }
            }
            Section {
                objectName: "plaqueSection"
                minimumWidth: 3 * 150 + 2 * 10 + 2 * ovtGS.r_sectionMargin
                title: qsTr("PLAQUE") + " " + plaqueNumber
                secondTitle: qsTr("Black") + ": " + plaqueBlackValue + "   " + qsTr("White") + ": " + plaqueWhiteValue
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10
                    Column {
                        UnitValue { objectName: "plaqueArea"; label: qsTr("Area"); value: plaqueArea; unit_measure: "[mm<sup>2</sup>]" }
                        UnitValue { objectName: "plaquePerimeter"; label: qsTr("Perimeter"); value: plaquePerimeter; unit_measure: "[mm]" }
                    }
                    Column {
                        UnitValue { objectName: "plaqueMean"; label: qsTr("Mean"); value: plaqueMean; unit_measure: "[]" }
                        UnitValue { objectName: "plaqueStdDev"; label: qsTr("Std Dev"); value: plaqueStdDev; unit_measure: "[]" }
                    }
                    Column {
                        UnitValue { objectName: "plaqueSkewness"; label: qsTr("Skewness"); value: plaqueSkewness; unit_measure: "[]" }
                        UnitValue { objectName: "plaqueKurtosis"; label: qsTr("Kurtosis"); value: plaqueKurtosis }
                    }
                }
            }
        }
    }
}
