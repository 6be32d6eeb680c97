import QtQuick
import OVTCommon 1.0
import Nuvrel 1.0
import "CAR_Review_StiffnessAndIMT_Logic.js" as Logic

// The data panel of the stiffness and IMT review: the document's IMT, diameter and Doppler results on the
// left, the blood pressure editor, the elastic parameters and the calibrations on the right, with the
// warning icons the review's alerts show. A click on an icon asks the review for its warning.
Rectangle {
    id: dataPanel

    // Also read by name by the blood pressure editor, with the three look constants.
    property OVTCarotidDocumentStiffnessAndIMT currentDocument: null
    property color lineColor: "#666666"
    property color dataLabelColor: "#AAA"
    property int infoPointWidth: 18
    // A series whose null value the values are told apart from.
    property GraphValues nullCheck: null
    property bool dopplerEnabled: false
    property bool noValidHeartCycles: false
    property bool fewValidHeartCycles: false
    property bool noValidImtValues: false
    property bool fewValidImtValues: false
    property bool calibrationError: false
    property real calibrationValue: 0
    property real calibrationValueDopplerX: 0
    property real calibrationValueDopplerY: 0

    readonly property alias bloodPressureSettingsArea: bloodPressureSettingsArea
    property alias modified_pressure: bloodPressureSettingsArea.modified_pressure
    // The icons and the editor in the review's focus order.
    readonly property var focusGroups: [noValidImtIcon, fewValidImtIcon, bloodPressureSettingsArea, noValidCyclesIcon,
                                        fewValidCyclesIcon, calibrationIcon]

    // A warning icon or the editor asks for the message of its warning.
    signal warning(string accent, string message, string content)

    // The document's value of the property `name`, with its decimals or its placeholder.
    function docText(name, decimals) {
        const value = currentDocument && nullCheck ? currentDocument[name] : undefined
        return Logic.valueText(value, decimals, nullCheck, currentDocument)
    }

    function calibrationText(value, decimals) {
        return nullCheck ? Logic.calibrationText(value, decimals, nullCheck) : "-.--"
    }

    visible: height > 0
    clip: true
    color: "#0b0b0b"

    // Two columns of 210 and 240 px 20 px apart would not fit the 450 px of the side: the
    // left one and the gap give way, so that nothing of the right one is cut off.
    Row {
        anchors.fill: parent
        anchors.topMargin: 5
        spacing: 10

        // Left column: IMT, diameter and Doppler velocities.
        Column {
            width: Math.min(210, dataPanel.width - 240 - parent.spacing)
            spacing: 2

            SectionHeader {
                objectName: "imtHeader"
                text: qsTr("IMT [mm]")
                value: dataPanel.docText("meanImt", 3)

                WarningIcon {
                    id: noValidImtIcon
                    objectName: "noValidImtIcon"
                    accent: "red"
                    visible: dataPanel.noValidImtValues
                    onClicked: dataPanel.warning("red", qsTr("ATTENTION: no valid IMT values."),
                        qsTr("Mean, minimum, maximum and std dev IMT are not computed."))
                }
                WarningIcon {
                    id: fewValidImtIcon
                    objectName: "fewValidImtIcon"
                    accent: "yellow"
                    visible: dataPanel.fewValidImtValues
                    onClicked: dataPanel.warning("yellow", qsTr("ATTENTION: few valid IMT values."),
                        qsTr("The quality of the IMT analysis may be poor."))
                }
            }
            DataRow { objectName: "minImtRow"; label: qsTr("Min"); text: dataPanel.docText("minImt", 3) }
            DataRow { objectName: "maxImtRow"; label: qsTr("Max"); text: dataPanel.docText("maxImt", 3) }
            DataRow { objectName: "stdImtRow"; label: qsTr("Std dev"); text: dataPanel.docText("stdImt", 3) }
            Separator {}
            SectionHeader {
                objectName: "diameterHeader"
                text: qsTr("Diameter [mm]")
                value: dataPanel.docText("meanDiameter", 2)
            }
            DataRow { objectName: "systolicDiameterRow"; label: qsTr("Systolic"); text: dataPanel.docText("meanSystolicDiameter", 2) }
            DataRow { objectName: "diastolicDiameterRow"; label: qsTr("Diastolic"); text: dataPanel.docText("meanDiastolicDiameter", 2) }
            Column {
                id: dopplerSection
                objectName: "dopplerSection"
                width: parent.width
                spacing: 2
                visible: dataPanel.dopplerEnabled
                Separator {}
                SectionHeader { text: qsTr("Doppler Velocity [cm/sec]") }
                DataRow { objectName: "meanPosVelRow"; label: qsTr("Mean Pos"); text: dataPanel.docText("meanPosVel", 2) }
                DataRow { objectName: "meanNegVelRow"; label: qsTr("Mean Neg"); text: dataPanel.docText("meanNegVel", 2) }
                DataRow { objectName: "maxVelRow"; label: qsTr("Max"); text: dataPanel.docText("maxVel", 2) }
                DataRow { objectName: "minVelRow"; label: qsTr("Min"); text: dataPanel.docText("minVel", 2) }
                DataRow { objectName: "edVelRow"; label: qsTr("Min Pos"); text: dataPanel.docText("edVel", 2) }
            }
        }

        // Right column: blood pressure, elastic parameters and calibrations.
        Column {
            width: 240
            spacing: 2

            CAR_Review_StiffnessAndIMT_BloodPressure {
                id: bloodPressureSettingsArea
                objectName: "bloodPressureSettingsArea"
                width: 240
                onNotLogicalPressureClicked: dataPanel.warning("yellow",
                    qsTr("ATTENTION: Diastolic pressure is greater than systolic pressure"), "")
                onNotValidPressureClicked: dataPanel.warning("red",
                    qsTr("ATTENTION: Blood pressure is not set."), qsTr("Stiffness parameters are not computed."))
            }
            Separator {}
            SectionHeader {
                objectName: "elasticHeader"
                text: qsTr("Elastic Parameters")

                WarningIcon {
                    id: noValidCyclesIcon
                    objectName: "noValidCyclesIcon"
                    accent: "red"
                    visible: dataPanel.noValidHeartCycles
                    onClicked: dataPanel.warning("red", qsTr("ATTENTION: no valid heart cycles."),
                        qsTr("The report does not contain stiffness values."))
                }
                WarningIcon {
                    id: fewValidCyclesIcon
                    objectName: "fewValidCyclesIcon"
                    accent: "yellow"
                    visible: dataPanel.fewValidHeartCycles
                    onClicked: dataPanel.warning("yellow", qsTr("ATTENTION: less than three heart cycles."),
                        qsTr("The quality of the stiffness analysis may be poor."))
                }
            }
            DataRow { objectName: "distensionRow"; label: qsTr("Distension"); unit: "[mm]"; text: dataPanel.docText("distension", 3) }
            DataRow { objectName: "distensibilityRow"; label: qsTr("Distensibility"); unit: "[10<sup>-3</sup>·kPa<sup>-1</sup>]"; text: dataPanel.docText("distensibility", 2) }
            DataRow { objectName: "complianceRow"; label: qsTr("Compliance"); unit: "[10<sup>-6</sup>·m<sup>2</sup>·kPa<sup>-1</sup>]"; text: dataPanel.docText("compliance", 3) }
            DataRow { objectName: "stiffnessRow"; label: qsTr("Stiffness"); unit: "[m·s<sup>-1</sup>]"; text: dataPanel.docText("stiffness", 3) }
            DataRow { objectName: "youngsModulusRow"; label: qsTr("Young's modulus"); unit: "[kPa]"; text: dataPanel.docText("youngsModulus", 1) }
            Separator {}
            SectionHeader {
                objectName: "calibrationHeader"
                text: qsTr("Calibration")

                WarningIcon {
                    id: calibrationIcon
                    objectName: "calibrationIcon"
                    accent: "red"
                    visible: dataPanel.calibrationError
                    onClicked: dataPanel.warning("red", qsTr("ATTENTION: calibration value error."),
                        qsTr("Calibration value is not constant during the analysis."))
                }
            }
            DataRow { objectName: "bmodeCalibrationRow"; label: qsTr("B-Mode"); unit: "[px/mm]"; text: dataPanel.calibrationText(dataPanel.calibrationValue, 2) }
            DataRow { objectName: "dopplerXCalibrationRow"; visible: dataPanel.dopplerEnabled; label: qsTr("Doppler X"); unit: "[px/sec]"; text: dataPanel.calibrationText(dataPanel.calibrationValueDopplerX, 2) }
            DataRow { objectName: "dopplerYCalibrationRow"; visible: dataPanel.dopplerEnabled; label: qsTr("Doppler Y"); unit: "[px/cm/sec]"; text: dataPanel.calibrationText(dataPanel.calibrationValueDopplerY, 3) }
        }
    }

    // ---- The panel's parts ----

    component Separator: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: dataPanel.lineColor
    }

    component WarningIcon: ButtonSet02 {
        property color accent: "red"
        width: dataPanel.infoPointWidth
        height: dataPanel.infoPointWidth
        imageSource: "qrc:/OVT_Common/images/warning.png"
        colorOn: accent
        borderOn: false
        tooltipEnabled: false
    }

    component SectionHeader: Item {
        id: sectionHeader
        property string text: ""
        property string value: ""
        default property alias icons: iconRow.data
        width: parent ? parent.width : 0
        height: 28

        TextNormal {
            id: headerLabel
            anchors.verticalCenter: parent.verticalCenter
            text: sectionHeader.text
            font.bold: true
            color: dataPanel.dataLabelColor
        }

        Row {
            id: iconRow
            anchors.left: headerLabel.right
            anchors.leftMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
        }

        Text {
            objectName: "headerValue"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: sectionHeader.value !== ""
            text: sectionHeader.value
            font.pixelSize: 20
            color: "white"
        }
    }

    component DataRow: TextButton {
        property string unit: ""
        width: parent ? parent.width : 0
        height: 18
        split: true
        valueWidth: 50
        labelColor: dataPanel.dataLabelColor
        unit_measure: unit
        borderWidth: 0
        borderOn: "transparent"
        borderOff: "transparent"
        tooltipEnabled: false
    }
}
