import QtQuick
import OVTCommon 1.0
import Nuvrel 1.0
import "CAR_Review_StiffnessAndIMT_Logic.js" as Logic

// The charts' side of the stiffness and IMT review: the diameter chart with its heart cycles, the command
// bar of the chart editing, the IMT chart and the box of the instantaneous Doppler velocities. It edits
// the IMT chart itself; the heart-cycle edits and the modes it reports to the review.
Item {
    id: charts

    property GraphValues instantDiameterData: null
    property GraphValues imtData: null
    property GraphValues velocityPosData: null
    property GraphValues velocityNegData: null
    property GraphValues velocityMaxData: null
    property GraphValues velocityMinData: null
    property GraphValues velocityEdData: null
    // Heart-cycle records [t0, t1, t2, valid] and the end of the analysed interval.
    property var pulses: []
    property real endTime: 0
    // Display lists of the valid cycles.
    property var pulseIntervals: []
    property var intervalIndices: []
    property var minMax: []
    property real maxDuration: 0
    property var player: null
    property bool editAction: false
    property bool eyeAction: false
    property bool navigationOn: false
    property bool showDopplerInstResults: false
    property color graphLabelsColor: "#CCCCCC"
    property color lineColor: "#666666"

    readonly property alias diameterGraph: diameterGraph
    readonly property alias imtGraph: imtGraph
    readonly property alias cycleArea: cycleArea
    readonly property alias diameterTooltip: diameterTooltip
    readonly property alias imtTooltip: imtTooltip
    readonly property alias cutButton: cutButton
    readonly property alias cursorButton: cursorButton
    // The command bar in the review's focus order.
    readonly property var focusGroups: [cutButton, undoButton, redoButton, restoreButton, cursorButton]

    // A click on the diameter chart in Cut mode, at the time `t`.
    signal cycleClicked(real t)
    // Space, Enter or Return on the cycle area: the hovered cycle is to be invalidated.
    signal hoveredCycleChosen()
    // Tab or Backtab on a chart.
    signal navigate(var event, bool forward)
    signal cutClicked()
    signal restoreClicked()
    signal cursorClicked()

    // Both charts show "SAVED" and fade it out.
    function flash() {
        diameterFlash.opacity = 1
        diameterFade.restart()
        imtGraph.flash()
    }

    Column {
        anchors.fill: parent

        Rectangle {
            id: diameterPanel
            objectName: "diameterPanel"
            width: parent.width
            height: (parent.height - commandBar.height) / 2
            color: "transparent"
            border.width: 2
            border.color: keyboardActive && (diameterTooltip.activeFocus || cycleArea.activeFocus)
                          ? ovtGS.focusOutlineColor
                          : (charts.editAction && !keyboardActive ? "red" : ovtGS.menuItemColorOff)

            GraphItem {
                id: diameterGraph
                objectName: "diameterGraph"
                anchors.fill: parent
                anchors.margins: 8
                clip: true
                values: charts.instantDiameterData
                visualize: GraphItem.ScrollingVisualize
                scaling: GraphItem.ComputedOnVisibleScaling
                interval: charts.maxDuration
                color: "white"
                valueLabelsColor: charts.graphLabelsColor
                timedIntervals: charts.pulseIntervals
                intervalIndices: charts.intervalIndices
                drawIntervals: charts.editAction
                intervalsLabels: false
                drawIntervalsBoundaries: true
                intervalEvenColor: "#998888"
                intervalOddColor: "#888899"
                intervalBoundaryColor: "black"

                GraphPoints {
                    objectName: "diameterPoints"
                    anchors.fill: parent
                    values: charts.minMax
                    evenPointColor: "blue"
                    oddPointColor: "red"
                    pointRadius: 3
                }

                MouseArea {
                    id: cycleArea
                    objectName: "cycleArea"
                    anchors.fill: parent
                    enabled: charts.editAction
                    hoverEnabled: true
                    onPositionChanged: (mouse) => {
                        diameterGraph.hoverInterval = Logic.validCycleCountAt(charts.pulses, diameterGraph.pxToTime(mouse.x),
                                                                          charts.endTime)
                        diameterGraph.update()
                    }
                    onExited: {
                        diameterGraph.hoverInterval = -1
                        diameterGraph.update()
                    }
                    onClicked: (mouse) => {
                        keyboardActive = false
                        charts.cycleClicked(diameterGraph.pxToTime(mouse.x))
                    }
                    Keys.onPressed: (event) => {
                        if (!charts.navigationOn)
                            return
                        if (event.key === Qt.Key_Tab) {
                            charts.navigate(event, true)
                        } else if (event.key === Qt.Key_Backtab) {
                            charts.navigate(event, false)
                        } else if (event.key === Qt.Key_Left) {
                            if (diameterGraph.hoverInterval > -1)
                                diameterGraph.hoverInterval -= 1
                            diameterGraph.update()
                            event.accepted = true
                        } else if (event.key === Qt.Key_Right) {
                            if (diameterGraph.hoverInterval < charts.pulses.length)
                                diameterGraph.hoverInterval += 1
                            diameterGraph.update()
                            event.accepted = true
                        } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter
                                   || event.key === Qt.Key_Return) {
                            charts.hoveredCycleChosen()
                            event.accepted = true
                        } else if (event.key === Qt.Key_Escape) {
                            event.accepted = true
                        }
                    }
                }

                GraphTooltip {
                    id: diameterTooltip
                    objectName: "diameterTooltip"
                    anchors.fill: parent
                    targetPlayer: charts.player
                    enabled: charts.eyeAction && !charts.editAction
                    visible: enabled
                    verticalBarColor: "yellow"
                    playerPointColor: "#A0FFFF00"
                    playerLabelColor: "#A0FFFF00"
                    decimalDigits: 2
                }
            }

            GraphTitle {
                x: 2
                y: 2
                text: qsTr("Diameter [mm]")
            }

            Rectangle {
                id: diameterFlash
                objectName: "diameterFlash"
                anchors.fill: diameterGraph
                color: "#F0FFFFFF"
                opacity: 0

                TextNormal {
                    anchors.centerIn: parent
                    text: qsTr("SAVED")
                    font.pixelSize: ovtGS.savedSize
                    color: ovtGS.savedColor
                }

                NumberAnimation {
                    id: diameterFade
                    target: diameterFlash
                    property: "opacity"
                    to: 0
                    duration: 1000
                    easing.type: Easing.OutCubic
                }
            }
        }

        Item {
            id: commandBar
            objectName: "commandBar"
            width: parent.width
            height: 40

            Rectangle {
                width: parent.width
                height: 1
                color: charts.lineColor
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: charts.lineColor
            }

            Row {
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5

                ButtonSet02 {
                    id: cutButton
                    objectName: "cutButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/cut.png"
                    tooltipText: qsTr("Cut")
                    invertMask: charts.editAction
                    onClicked: charts.cutClicked()
                }

                ButtonSet02 {
                    id: undoButton
                    objectName: "undoButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/undo.png"
                    tooltipText: qsTr("Undo")
                    enabled: imtGraph.canUndo
                    onClicked: imtGraph.undo()
                }

                ButtonSet02 {
                    id: redoButton
                    objectName: "redoButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/redo.png"
                    tooltipText: qsTr("Redo")
                    enabled: imtGraph.canRedo
                    onClicked: imtGraph.redo()
                }

                ButtonSet02 {
                    id: restoreButton
                    objectName: "restoreButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/restore.png"
                    tooltipText: qsTr("Restore")
                    onClicked: charts.restoreClicked()
                }

                ButtonSet02 {
                    id: cursorButton
                    objectName: "cursorButton"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    imageSource: "qrc:/OVT_Common/images/cursor.png"
                    tooltipText: qsTr("Cursor")
                    invertMask: charts.eyeAction
                    onClicked: charts.cursorClicked()
                }
            }
        }

        Rectangle {
            id: imtPanel
            objectName: "imtPanel"
            width: parent.width
            height: (parent.height - commandBar.height) / 2
            color: "transparent"
            border.width: 2
            border.color: keyboardActive && (imtTooltip.activeFocus || imtGraph.activeFocus)
                          ? ovtGS.focusOutlineColor
                          : (charts.editAction && !keyboardActive ? "red" : ovtGS.menuItemColorOff)

            EditableGraphItem {
                id: imtGraph
                objectName: "imtGraph"
                anchors.fill: parent
                anchors.margins: 8
                values: charts.imtData
                visualize: GraphItem.ScrollingVisualize
                scaling: GraphItem.ComputedOnVisibleScaling
                interval: charts.maxDuration
                color: "white"
                valueLabelsColor: charts.graphLabelsColor
                editingEnabled: charts.editAction
                selectionColor: Qt.rgba(1, 0, 0, 0.2)

                GraphTooltip {
                    id: imtTooltip
                    objectName: "imtTooltip"
                    anchors.fill: parent
                    targetPlayer: charts.player
                    enabled: charts.eyeAction && !charts.editAction
                    visible: enabled
                    verticalBarColor: "yellow"
                    playerPointColor: "#A0FFFF00"
                    playerLabelColor: "#A0FFFF00"
                    decimalDigits: 3
                }
            }

            GraphTitle {
                x: 2
                y: 2
                text: qsTr("IMT [mm]")
            }
        }
    }

    Rectangle {
        id: dopplerInstBox
        objectName: "dopplerInstBox"
        width: 200
        height: 100
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        color: "#A0000000"
        visible: charts.showDopplerInstResults

        readonly property real time: charts.player ? charts.player.realPosition - charts.player.startAt : 0

        Column {
            anchors.fill: parent
            anchors.margins: 4

            Repeater {
                model: [
                    { label: qsTr("Mean Pos"), series: charts.velocityPosData },
                    { label: qsTr("Mean Neg"), series: charts.velocityNegData },
                    { label: qsTr("Max"), series: charts.velocityMaxData },
                    { label: qsTr("Min"), series: charts.velocityMinData },
                    { label: qsTr("Min Pos"), series: charts.velocityEdData }
                ]

                TextButton1 {
                    required property var modelData
                    width: parent.width
                    height: 18
                    label: modelData.label
                    unit_measure: "[cm/sec]"
                    split: true
                    borderWidth: 0
                    tooltipEnabled: false
                    readonly property real sample: modelData.series.valueAt(dopplerInstBox.time)
                    text: Logic.isValidNumber(sample, charts.instantDiameterData) ? sample.toFixed(2) : "---"
                }
            }
        }
    }
}
