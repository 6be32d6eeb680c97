import QtQuick
import OVTCommon 1.0

// The data panel of the FMD review under the video: the result, the reference values, the
// calibrations, the blood pressure and the Doppler values of the chart on show, each with a warning
// point where the document reports a problem; a click on a point explains it. Every value is the
// review's (`review`, the FMD_Review root); the panel changes nothing but the blood pressure.
Rectangle {
    id: panel

    property var review
    readonly property bool flowMediated: review.flowMediated
    readonly property bool shearSectionShown: review.dopplerEnabled && review.shearRateGraphVisible
    readonly property bool velocitySectionShown: review.dopplerEnabled && review.flowVelocityGraphVisible
    property alias modified_pressure: bloodPressureSettingsArea.modified_pressure
    readonly property var focusGroups: [baselineFaultButton, baselineAlertButton, maximumFaultButton,
                                        recoveryFaultButton, recoveryAlertButton, noValidCalibrationSet,
                                        noValidCalibrationDopplerXSet, noValidCalibrationDopplerYSet,
                                        bloodPressureSettingsArea, videoFaultButton]
    readonly property var intervals: review.intervalHolder

    color: "#0b0b0b"
    height: Math.max(leftColumn.height, rightColumn.height) + 10

    // The value with `decimals` decimals, else `dashes`.
    function valueText(value, decimals, dashes) {
        return review.isValidValue(value) ? Number(value).toFixed(decimals) : dashes
    }

    function percentText(value) {
        return review.isValidValue(value) ? (value * 100).toFixed(2) + " %" : "-.--"
    }

    // The Doppler rows have nothing to show without Doppler data.
    function dopplerText(value, decimals) {
        return review.dopplerEnabled ? valueText(value, decimals, "-.-") : "-.-"
    }

    function showMessage(popup) {
        popup.open()
    }

    Row {
        y: 5
        spacing: 15

        // ---- Left: the result, the diameters, the calibrations ----
        Column {
            id: leftColumn
            width: 205
            spacing: 5

            TextButton {
                id: fmdDisplay
                objectName: "fmdDisplay"
                width: 205
                height: 60
                splitH: true
                label: panel.flowMediated ? qsTr("FMD") : qsTr("Vasodilation")
                unit_measure: "[%]"
                text: panel.percentText(review.fmd)
                fontPixelSize: 40
                labelColor: review.dataLabelColor
                borderOn: ovtGS.menuItemColorOff
                borderOff: ovtGS.menuItemColorOff
                tooltipEnabled: false
            }

            Separator {}
            SectionTitle { text: qsTr("Diameter") }

            ValueRow {
                id: baselineDisplay
                objectName: "baselineDisplay"
                label: qsTr("Baseline")
                unit: "[mm]"
                text: panel.valueText(review.baselineDiameter, 3, "-.---")
                pressedLine: review.pressedReferenceLine === "baselineDiameter"
                pointShown: baselineFaultButton.visible || baselineAlertButton.visible

                WarningPoint {
                    id: baselineFaultButton
                    objectName: "baselineFaultButton"
                    visible: review.baselineFault && !review.videoDurationFault
                    onClicked: panel.showMessage(baselineNotEnoughDataMessage)
                }
                WarningPoint {
                    id: baselineAlertButton
                    objectName: "baselineAlertButton"
                    accent: "yellow"
                    visible: review.baselineAlert && !review.baselineFault
                    onClicked: panel.showMessage(baselineFewDataMessage)
                }
            }

            ValueRow {
                id: maximumDisplay
                objectName: "maximumDisplay"
                label: qsTr("Maximum")
                unit: "[mm]"
                text: panel.valueText(review.maximumDiameter, 3, "-.---")
                pressedLine: review.pressedReferenceLine === "maximumDiameter"
                pointShown: maximumFaultButton.visible

                WarningPoint {
                    id: maximumFaultButton
                    objectName: "maximumFaultButton"
                    visible: review.maximumFault && !review.videoDurationFault
                    onClicked: panel.showMessage(maximumDiameterFaultMessage)
                }
            }

            ValueRow {
                id: recoveryDisplay
                objectName: "recoveryDisplay"
                visible: panel.flowMediated
                label: qsTr("Recovery")
                unit: "[mm]"
                text: panel.valueText(review.recoveryDiameter, 3, "-.---")
                pressedLine: review.pressedReferenceLine === "recoveryDiameter"
                pointShown: recoveryFaultButton.visible || recoveryAlertButton.visible

                WarningPoint {
                    id: recoveryFaultButton
                    objectName: "recoveryFaultButton"
                    visible: panel.flowMediated && review.recoveryFault && !review.videoDurationFault
                    onClicked: panel.showMessage(recoveryNotEnoughDataMessage)
                }
                WarningPoint {
                    id: recoveryAlertButton
                    objectName: "recoveryAlertButton"
                    accent: "yellow"
                    visible: panel.flowMediated && review.recoveryAlert && !review.recoveryFault
                    onClicked: panel.showMessage(recoveryFewDataMessage)
                }
            }

            // No point of its own: its label moves with the maximum's.
            ValueRow {
                id: maximumTimeDisplay
                objectName: "maximumTimeDisplay"
                label: qsTr("Maximum Time")
                unit: "[sec]"
                text: panel.valueText(review.maximumTimeDiameter, 1, "-.---")
                pressedLine: review.pressedReferenceLine === "maximumTimeDiameter"
                pointShown: maximumFaultButton.visible
            }

            Separator {}
            SectionTitle { text: qsTr("Calibration") }

            ValueRow {
                id: calibrationBModeDisplay
                objectName: "calibrationBModeDisplay"
                label: qsTr("B-Mode")
                unit: "[px/mm]"
                text: panel.valueText(review.calibrationValue, 2, "-.---")
                pointShown: noValidCalibrationSet.visible

                WarningPoint {
                    id: noValidCalibrationSet
                    objectName: "noValidCalibrationSet"
                    visible: !review.isValidValue(review.calibrationValue)
                    onClicked: panel.showMessage(calibrationValueErrorMessage)
                }
            }

            ValueRow {
                id: calibrationDopplerXDisplay
                objectName: "calibrationDopplerXDisplay"
                label: qsTr("Doppler X")
                unit: "[px/sec]"
                text: panel.valueText(review.calibrationValueDopplerX, 2, "-.---")
                pointShown: noValidCalibrationDopplerXSet.visible

                WarningPoint {
                    id: noValidCalibrationDopplerXSet
                    objectName: "noValidCalibrationDopplerXSet"
                    visible: review.dopplerEnabled && !review.isValidValue(review.calibrationValueDopplerX)
                    onClicked: panel.showMessage(calibrationValueErrorMessage)
                }
            }

            ValueRow {
                id: calibrationDopplerYDisplay
                objectName: "calibrationDopplerYDisplay"
                label: qsTr("Doppler Y")
                unit: "[px/cm/sec]"
                text: panel.valueText(review.calibrationValueDopplerY, 3, "-.---")
                pointShown: noValidCalibrationDopplerYSet.visible

                WarningPoint {
                    id: noValidCalibrationDopplerYSet
                    objectName: "noValidCalibrationDopplerYSet"
                    visible: review.dopplerEnabled && !review.isValidValue(review.calibrationValueDopplerY)
                    onClicked: panel.showMessage(calibrationValueErrorMessage)
                }
            }
        }

        // ---- Right: blood pressure, FMDr, the Doppler values, the video's length ----
        Column {
            id: rightColumn
            width: 230
            spacing: 5

            // The blood-pressure editor ("FMDVANTOR_PRESSURE_IN_FMD"); it sets `modified_pressure`
            // after an accepted edit and signals its two warnings.
            FMD_Review_BloodPressure {
                id: bloodPressureSettingsArea
                objectName: "bloodPressureSettingsArea"
                width: parent.width
                visible: review.bloodPressureAreaVisible

                onNotLogicalPressureClicked: panel.showMessage(wrongPressureMessage)
                onNotValidPressureClicked: panel.showMessage(notValidPressureMessage)
            }

            Item {
                id: fmdrBlock
                objectName: "fmdrBlock"
                width: parent.width
                height: 60

                Separator {}

                ValueRow {
                    id: fmdRDisplay
                    objectName: "fmdRDisplay"
                    anchors.bottom: parent.bottom
                    visible: panel.flowMediated
                    valueWidth: 60
                    label: qsTr("FMDr")
                    unit: "[%]"
                    text: panel.percentText(review.fmdr)
                }
            }

            Separator {}

            Column {
                id: shearSection
                objectName: "shearSection"
                width: parent.width
                spacing: 5
                visible: panel.shearSectionShown

                SectionTitle { text: qsTr("Shear Rate") }
                ValueRow {
                    id: baselineShearDisplay
                    objectName: "baselineShearDisplay"
                    valueWidth: 60
                    label: qsTr("Baseline")
                    unit: "[s<sup>-1</sup>]"
                    text: panel.dopplerText(review.baselineShear, 2)
                    pressedLine: review.pressedReferenceLine === "baselineShear"
                }
                ValueRow {
                    id: maximumShearDisplay
                    objectName: "maximumShearDisplay"
                    valueWidth: 60
                    label: qsTr("Maximum")
                    unit: "[s<sup>-1</sup>]"
                    text: panel.dopplerText(review.maximumShear, 2)
                    pressedLine: review.pressedReferenceLine === "maximumShear"
                }
                ValueRow {
                    id: areaShearDisplay
                    objectName: "areaShearDisplay"
                    valueWidth: 60
                    label: qsTr("Vasodilation Area")
                    unit: "[   ]"
                    text: panel.dopplerText(review.areaVasodilationShear, 1)
                }
                ValueRow {
                    id: areaToMaxShearDisplay
                    objectName: "areaToMaxShearDisplay"
                    visible: panel.flowMediated
                    valueWidth: 60
                    label: qsTr("Area To Max")
                    unit: "[   ]"
                    text: panel.dopplerText(review.areaVasodilationToMaxShear, 1)
                }
            }

            Column {
                id: velocitySection
                objectName: "velocitySection"
                width: parent.width
                spacing: 5
                visible: panel.velocitySectionShown

                SectionTitle { text: qsTr("Flow Velocity") }
                ValueRow {
                    id: baselineVelocityDisplay
                    objectName: "baselineVelocityDisplay"
                    valueWidth: 60
                    label: qsTr("Baseline")
                    unit: "[cm/sec]"
                    text: panel.dopplerText(review.baselineVelocity, 2)
                    pressedLine: review.pressedReferenceLine === "baselineVelocity"
                }
                ValueRow {
                    id: maximumVelocityDisplay
                    objectName: "maximumVelocityDisplay"
                    valueWidth: 60
                    label: qsTr("Maximum")
                    unit: "[cm/sec]"
                    text: panel.dopplerText(review.maximumVelocity, 2)
                    pressedLine: review.pressedReferenceLine === "maximumVelocity"
                }
                ValueRow {
                    id: areaVelocityDisplay
                    objectName: "areaVelocityDisplay"
                    valueWidth: 60
                    label: qsTr("Vasodilation Area")
                    unit: "[cm]"
                    text: panel.dopplerText(review.areaVasodilationVelocity, 1)
                }
                ValueRow {
                    id: areaToMaxVelocityDisplay
                    objectName: "areaToMaxVelocityDisplay"
                    visible: panel.flowMediated
                    valueWidth: 60
                    label: qsTr("Area To Max")
                    unit: "[cm]"
                    text: panel.dopplerText(review.areaVasodilationToMaxVelocity, 1)
                }
            }

            Item {
                width: parent.width
                height: 26
                visible: review.videoDurationFault

                WarningPoint {
                    id: videoFaultButton
                    objectName: "videoFaultButton"
                    visible: review.videoDurationFault
                    onClicked: panel.showMessage(videoFaultMessage)
                }
            }
        }
    }

    // ---- Parts ----

    component Separator: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: review.lineColor
    }

    component SectionTitle: TextNormal {
        height: 20
        font.bold: true
        font.pixelSize: 14
        color: review.dataLabelColor
    }

    // A warning point: red for a fault, yellow for an alert, at the left edge of its row.
    component WarningPoint: ButtonSet02 {
        property color accent: "red"
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: review.infoPointWidth
        height: review.infoPointWidth
        imageSource: "qrc:/OVT_Common/images/warning.png"
        colorOn: accent
        borderOn: false
        tooltipEnabled: false
    }

    component ValueRow: TextButton {
        property string unit: ""
        property bool pressedLine: false
        property bool pointShown: false
        width: parent ? parent.width : 0
        height: 26
        split: true
        valueWidth: 50
        leftSpace: pointShown ? 20 : 0
        labelColor: pressedLine ? "white" : review.dataLabelColor
        unit_measure: unit
        borderWidth: pressedLine ? 1 : 0
        borderOn: pressedLine ? "white" : "transparent"
        borderOff: pressedLine ? "white" : "transparent"
        tooltipEnabled: false
    }

    // ---- Messages ----

    WarningMessagePopup {
        id: wrongPressureMessage
        objectName: "wrongPressureMessage"
        accentColor: "yellow"
        message: qsTr("ATTENTION: Diastolic pressure is greater than systolic pressure")
        content: ""
    }

    WarningMessagePopup {
        id: notValidPressureMessage
        objectName: "notValidPressureMessage"
        message: qsTr("ATTENTION: Blood pressure is not set.")
        content: ""
    }

    WarningMessagePopup {
        id: calibrationValueErrorMessage
        objectName: "calibrationValueErrorMessage"
        message: qsTr("WARNING: calibration value error.")
        content: qsTr("Calibration value is not constant during the analysis.")
    }

    WarningMessagePopup {
        id: videoFaultMessage
        objectName: "videoFaultMessage"
        message: qsTr("This video is less than %1 sec long.")
                 .arg(intervals.baselineTimeMin + intervals.ischemiaTimeMin + intervals.vasodilationTimeMin)
        content: qsTr("Only instantaneous values are computed. Results can not be calculated.")
    }

    WarningMessagePopup {
        id: baselineFewDataMessage
        objectName: "baselineFewDataMessage"
        accentColor: "yellow"
        message: qsTr("WARNING: Baseline has few data")
        content: qsTr("A baseline measurement of at least %1 sec is required for a reliable baseline diameter value.")
                 .arg(intervals.baselineTimeAlert)
    }

    WarningMessagePopup {
        id: baselineNotEnoughDataMessage
        objectName: "baselineNotEnoughDataMessage"
        message: qsTr("WARNING: The baseline doesn't have enough data")
        content: (panel.flowMediated
                  ? qsTr("A baseline measurement of at least %1 sec is required to compute a baseline diameter value. The FMD value will not be computed.")
                  : qsTr("A baseline measurement of at least %1 sec is required to compute a baseline diameter value. The Vasodilation value will not be computed."))
                 .arg(intervals.baselineTimeMin)
    }

    WarningMessagePopup {
        id: maximumDiameterFaultMessage
        objectName: "maximumDiameterFaultMessage"
        message: qsTr("WARNING: Maximum diameter value for vasodilation was not found")
        content: (panel.flowMediated
                  ? qsTr("At least one diameter value must be present in the first %1 sec of vasodilation period. The FMD, the FMDr and the Area to Max values will not be computed.")
                  : qsTr("At least one diameter value must be present in the first %1 sec of vasodilation period. The Vasodilation value will not be computed."))
                 .arg(intervals.vasodilationTimeAlert)
    }

    WarningMessagePopup {
        id: recoveryFewDataMessage
        objectName: "recoveryFewDataMessage"
        accentColor: "yellow"
        message: qsTr("WARNING: Recovery has few data")
        content: qsTr("A recovery measurement of at least %1 sec is required for a reliable recovery diameter value.")
                 .arg(intervals.vasodilationTimeAlert)
    }

    WarningMessagePopup {
        id: recoveryNotEnoughDataMessage
        objectName: "recoveryNotEnoughDataMessage"
        message: qsTr("WARNING: Recovery doesn't have enough data")
        content: qsTr("A recovery measurement of at least %1 sec is required to compute a recovery diameter value.")
                 .arg(intervals.vasodilationTimeAlert) + " " + qsTr("The FMDr value will not be computed.")
    }
}
