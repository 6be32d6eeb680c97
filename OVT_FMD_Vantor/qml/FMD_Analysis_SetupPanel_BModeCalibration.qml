import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The B-mode calibration page of the FMD setup panel: the pixels per millimetre of the view's
// `diameterCalibrationLine`, traced over a length chosen from the panel's list or typed in the edit
// popup. The line follows the typing at once; Cancel hands back the value held when the popup opened.
FMD_Analysis_SetupPanel_Element {
    id: calibration

    readonly property var line: fmdAnalysis.diameterCalibrationLine
    readonly property bool valid: line !== null && line.valid
    readonly property bool calibValid: line !== null && line.value >= line.minValue && line.value <= line.maxValue
    property var calibBeforeEdit: 0

    signal drawingEnabled()

    title: qsTr("B-MODE CALIBRATION")
    focusGroups: [lineCalibrationButton, calibrationLengthSelectorBox, calibrationValue]

    ButtonSet02 {
        id: lineCalibrationButton
        objectName: "lineCalibrationButton"
        width: 50
        height: 50
        imageSource: "qrc:/OVT_Common/images/edit2-y.png"
        tooltipText: qsTr("Trace the Line [mm]")
        valid: calibration.valid
        onClicked: calibration.drawingEnabled()
    }

    Column {
        spacing: 4

        Row {
            spacing: 5
            Text {
                width: 90
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Line length")
                color: vantorSetupPanel.textElementColorOn
                font.pixelSize: 13
            }
            ComboBox3 {
                id: calibrationLengthSelectorBox
                objectName: "calibrationLengthSelectorBox"
                width: 70
                height: 22
                tooltipText: qsTr("Set the length [mm]")
                model: vantorSetupPanel.diameterCalibrationLengths
                textRole: "text"
                currentIndex: vantorSetupPanel.diameterCalibrationIndex
                onActivated: (index) => {
                    vantorSetupPanel.diameterCalibrationIndex = index
                    currentIndex = Qt.binding(function() { return vantorSetupPanel.diameterCalibrationIndex })
                }
            }
        }

        Row {
            spacing: 5
            Text {
                width: 90
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Value")
                color: vantorSetupPanel.textElementColorOn
                font.pixelSize: 13
            }
            TextButton {
                id: calibrationValue
                objectName: "calibrationValue"
                width: 70
                height: 22
                text: calibration.valid ? calibration.line.value.toFixed(2) : "---"
                tooltipText: qsTr("Edit the value [px/mm]")
                onClicked: {
                    calibration.calibBeforeEdit = calibration.line ? calibration.line.value : 0
                    editPopup.open()
                }
            }
        }
    }

    Popup {
        id: editPopup
        objectName: "calibrationEditPopup"
        parent: calibration
        y: ovtGS.editY
        width: calibration.width
        height: calibration.height
        padding: ovtGS.spcContentMargin
        modal: true
        focus: true
        closePolicy: ovtGS.editClosePolicy
        Overlay.modal: Rectangle { color: ovtGS.editOverlay }
        background: Rectangle {
            color: ovtGS.editBackground
            border.color: ovtGS.editBorder
        }

        readonly property var focusGroups: [calibTextInput, cancelValueEdit, saveValueEdit]
        property bool groupsPushed: false

        onVisibleChanged: {
            if (visible && (enableKeyboardNavigation || enableAccessibility)) {
                focusManager.pushGroups(focusGroups)
                groupsPushed = true
            } else if (!visible && groupsPushed) {
                focusManager.popGroups()
                groupsPushed = false
            }
        }
        onOpened: {
            if (!(enableKeyboardNavigation || enableAccessibility))
                calibTextInput.takeFocus()
        }

        Column {
            spacing: 8

            Row {
                spacing: 5
                Text {
                    width: calibration.width - 2 * ovtGS.spcContentMargin - 60
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Calibration Line Edit")
                    color: vantorSetupPanel.textElementColorOn
                    font.pixelSize: 13
                }
                ButtonSet02 {
                    id: cancelValueEdit
                    objectName: "cancelValueEdit"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    // setValue ignores 0: a line without a calibration before the edit is reset,
                    // so that the value typed meanwhile does not stay.
                    onClicked: {
                        if (calibration.line) {
                            if (calibration.calibBeforeEdit > 0)
                                calibration.line.setValue(calibration.calibBeforeEdit)
                            else
                                calibration.line.reset()
                        }
                        editPopup.close()
                    }
                }
                ButtonSet02 {
                    id: saveValueEdit
                    objectName: "saveValueEdit"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/ok.png"
                    tooltipText: qsTr("Save")
                    disarmed: !calibTextInput.valid
                    onClicked: editPopup.close()
                    onDisarmedClicked: cannotSaveMessage.open()
                }
            }

            Row {
                spacing: 5
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Value") + ":"
                    color: vantorSetupPanel.textElementColorOn
                    font.pixelSize: 14
                }
                ValueInputAd {
                    id: calibTextInput
                    objectName: "calibTextInput"
                    textFieldWidth: 70
                    externalValue: calibration.line ? Number(calibration.line.value.toFixed(2)) : 0
                    validatorRule: RegularExpressionValidator { regularExpression: /^\d{1,3}\.\d{1,2}$/ }
                    fieldMin: calibration.line ? calibration.line.minValue : 0
                    fieldMax: calibration.line ? calibration.line.maxValue : 0
                    valid: fieldValue >= fieldMin && fieldValue <= fieldMax
                    Keys.onReleased: {
                        if (calibration.line && !isNaN(fieldValue))
                            calibration.line.setValue(fieldValue)
                    }
                }
            }
        }
    }
}
