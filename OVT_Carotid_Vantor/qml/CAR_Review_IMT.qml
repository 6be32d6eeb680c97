import QtQuick
import OVTCommon 1.0
import ROIs 1.0

// The review of a stored IMT document: the analysed frame, into which the plug-in draws the stored
// contours and Doppler traces, with the stored regions and calibration lines over it and the stored
// results below. Nothing is measured again.
CAR_Review_ImageFrame {
    id: imtReview
    objectName: "imtReview"

    title: qsTr("IMT - Review")
    playerPlugin: CAR

    property bool dopplerEnabled: false
    property string diameterDisplay: "---"
    property string imtDisplay: "---"
    property string imtMaxDisplay: "---"
    property string imtMinDisplay: "---"
    property string imtStdDisplay: "---"
    property string velocityPosDisplay: "-.--"
    property string velocityNegDisplay: "-.--"
    property string maxVelocityDisplay: "-.--"
    property string minVelocityDisplay: "-.--"
    property string edVelocityDisplay: "-.--"

    property var guiDiameterRoi: null
    property var guiDopplerRoi: null
    property var guiDiameterCalibrationLine: null
    property var guiDopplerXCalibrationLine: null
    property var guiDopplerYCalibrationLine: null

    readonly property real overlayScale: workArea ? workArea.scaleFactor : 1

    infoRows: [
        { section: qsTr("DIAMETER"),
          content: qsTr("Value of the mean diameter. It is computed as an average value of the diameter data present in the ROI.") },
        { section: qsTr("IMT"),
          content: qsTr("Intima Media Thickness Mean/Minimum/Maximum/Std Dev [mm]: Mean/Minimum/Maximum/Standard Deviation of the data in the ROI.") }
    ]

    function placeLine(line, logicalLength, p0, p1, value) {
        if (!line)
            return
        line.logicalLength = logicalLength
        line.setFromPoints(p0, p1)
        // The stored value, not the one the line computes from its ends.
        line.value = value
    }

    function placeRoi(roi, rect) {
        if (!roi)
            return
        roi.setRectExt(rect)
        roi.update()
    }

    function loadFromDocument(doc) {
        dopplerEnabled = doc.dopplerEnabled
        diameterDisplay = valueText(doc.meanDiameter, 2)
        imtDisplay = valueText(doc.meanIMT, 3)
        imtMaxDisplay = valueText(doc.maxIMT, 3)
        imtMinDisplay = valueText(doc.minIMT, 3)
        imtStdDisplay = valueText(doc.stdDevIMT, 3)
        if (dopplerEnabled) {
            velocityPosDisplay = valueText(doc.meanPosVel, 2)
            velocityNegDisplay = valueText(doc.meanNegVel, 2)
            maxVelocityDisplay = valueText(doc.maxVel, 2)
            minVelocityDisplay = valueText(doc.minVel, 2)
            edVelocityDisplay = valueText(doc.edVel, 2)
        }
        placeRoi(guiDiameterRoi, doc.roiDiameter)
        placeLine(guiDiameterCalibrationLine, doc.diameter_CalibrationLogicalLength,
                  doc.getDiameterCalibrationLineP1(), doc.getDiameterCalibrationLineP2(), doc.diameter_CalibrationValue)
        if (dopplerEnabled) {
            placeRoi(guiDopplerRoi, doc.roiDoppler)
            placeLine(guiDopplerXCalibrationLine, doc.dopplerX_CalibrationLogicalLength, doc.dopplerX_CalibrationLineP0,
                      doc.dopplerX_CalibrationLineP1, doc.dopplerX_CalibrationValue)
            placeLine(guiDopplerYCalibrationLine, doc.dopplerY_CalibrationLogicalLength, doc.dopplerY_CalibrationLineP0,
                      doc.dopplerY_CalibrationLineP1, doc.dopplerY_CalibrationValue)
        }
    }

    // The shown frame also tells that the image is there.
    Connections {
        target: imtReview.player
        function onPositionChanged(time) {
            if (imtReview.player.realPosition >= 0)
                imtReview.pageReady()
        }
    }

    overlays: Component {
        Item {
            ROI_Rectangle {
                objectName: "diameterRoi"
                anchors.fill: parent
                enabled: false
                scaleFactor: imtReview.overlayScale
                defaultColor: carGS.diameterROInactiveColor
                inactiveColor: carGS.diameterROInactiveColor
                Component.onCompleted: imtReview.guiDiameterRoi = this
            }

            ROI_Rectangle {
                objectName: "dopplerRoi"
                anchors.fill: parent
                enabled: false
                visible: imtReview.dopplerEnabled
                scaleFactor: imtReview.overlayScale
                defaultColor: carGS.dopplerROIstillColor
                modificationColor: carGS.dopplerROIresizeColor
                Component.onCompleted: imtReview.guiDopplerRoi = this
            }

            ReviewLine {
                objectName: "diameterCalibrationLine"
                logicalLength: 30
                orientation: Qt.Vertical
                linePosition: Qt.AlignRight
                unitString: qsTr("mm")
                minValue: CAR.diameterCalibrationMin
                maxValue: CAR.diameterCalibrationMax
                lineColor: carGS.diameterCalibrationLineColor
                Component.onCompleted: imtReview.guiDiameterCalibrationLine = this
            }

            ReviewLine {
                objectName: "dopplerXCalibrationLine"
                visible: imtReview.dopplerEnabled && value > 0
                orientation: Qt.Horizontal
                linePosition: Qt.AlignBottom
                unitString: qsTr("sec")
                minValue: CAR.dopplerCalibrationXMin
                maxValue: CAR.dopplerCalibrationXMax
                lineColor: carGS.dopplerCalibrationLineColor
                Component.onCompleted: imtReview.guiDopplerXCalibrationLine = this
            }

            ReviewLine {
                objectName: "dopplerYCalibrationLine"
                visible: imtReview.dopplerEnabled && value > 0
                orientation: Qt.Vertical
                linePosition: Qt.AlignRight
                unitString: qsTr("cm/sec")
                minValue: CAR.dopplerCalibrationYMin
                maxValue: CAR.dopplerCalibrationYMax
                lineColor: carGS.dopplerCalibrationLineColor
                Component.onCompleted: imtReview.guiDopplerYCalibrationLine = this
            }
        }
    }

    // A stored calibration line: shown with its logical length, not editable (a disabled line would
    // hide itself).
    component ReviewLine: CalibrationLine {
        property color lineColor: "white"
        enabled: false
        visible: value > 0
        resizable: false
        showLogicalValue: true
        activeColor: lineColor
        inactiveColor: lineColor
        scaleFactor: imtReview.overlayScale
    }

    component Secondary: TextButton1 {
        width: parent ? parent.width : 140
    }

    resultSections: Component {
        Row {
            height: parent ? parent.height : 100
            spacing: ovtGS.r_sectionSpacing

            CAR_Review_ResultSection {
                objectName: "diameterSection"
                title: qsTr("DIAMETER [mm]")

                MainValue {
                    objectName: "diameterDisplay"
                    width: Math.max(80, implicitWidth)
                    text: imtReview.diameterDisplay
                }
            }

            CAR_Review_ResultSection {
                objectName: "imtSection"
                title: qsTr("IMT [mm]")

                MainValue {
                    objectName: "imtDisplay"
                    text: imtReview.imtDisplay
                }

                Column {
                    width: 140
                    anchors.verticalCenter: parent.verticalCenter
                    Secondary { objectName: "imtMaxDisplay"; label: qsTr("Max"); value: imtReview.imtMaxDisplay }
                    Secondary { objectName: "imtMinDisplay"; label: qsTr("Min"); value: imtReview.imtMinDisplay }
                    Secondary { objectName: "imtStdDisplay"; label: qsTr("Std Dev"); value: imtReview.imtStdDisplay }
                }
            }

            CAR_Review_ResultSection {
                objectName: "dopplerSection"
                title: qsTr("DOPPLER VELOCITY [cm/sec]")
                visible: imtReview.dopplerEnabled

                Column {
                    width: 140
                    anchors.verticalCenter: parent.verticalCenter
                    Secondary { objectName: "velocityPosDisplay"; label: qsTr("Mean Pos"); value: imtReview.velocityPosDisplay }
                    Secondary { objectName: "velocityNegDisplay"; label: qsTr("Mean Neg"); value: imtReview.velocityNegDisplay }
                }

                Column {
                    width: 140
                    anchors.verticalCenter: parent.verticalCenter
                    Secondary { objectName: "maxVelocityDisplay"; label: qsTr("Max"); value: imtReview.maxVelocityDisplay }
                    Secondary { objectName: "minVelocityDisplay"; label: qsTr("Min"); value: imtReview.minVelocityDisplay }
                    Secondary { objectName: "edVelocityDisplay"; label: qsTr("Min Pos"); value: imtReview.edVelocityDisplay }
                }
            }
        }
    }

    component MainValue: Text {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        font.pixelSize: 24
        color: carGS.graphLabelsColorOn
        verticalAlignment: Text.AlignVCenter
    }
}
