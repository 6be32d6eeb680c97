import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The Doppler velocity calibration page of the FMD setup panel: pixels per cm/s of the view's
// `dopplerYCalibrationLine`, traced over a stretch chosen from the panel's list or typed in the value
// popup. The value shows whenever it is not 0, also out of range (then with a red trace icon).
FMD_Analysis_SetupPanel_Element {
    id: container

    readonly property var line: fmdAnalysis.dopplerYCalibrationLine
    readonly property bool y_calibValid: line !== null && line.value >= line.minValue && line.value <= line.maxValue
    readonly property bool calibValid: y_calibValid
    property var calibYBeforeEdit: 0

    signal drawingEnabled()

    title: qsTr("DOPPLER Y CALIBRATION")
    focusGroups: [yCalibrationButton, comboYIndex, yCalibration]

    ButtonSet02 {
        id: yCalibrationButton
        objectName: "yCalibrationButton"
        width: 50
        height: 50
        imageSource: "qrc:/OVT_Common/images/edit2-y.png"
        tooltipText: qsTr("Trace the Line [cm/sec]")
        valid: container.line !== null && container.line.valid
        onClicked: container.drawingEnabled()
    }

    Column {
        spacing: 4

        Row {
            spacing: 5
            Text {
                width: 85
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Y Line Length")
                color: vantorSetupPanel.textElementColorOn
                font.pixelSize: 13
            }
            ComboBox3 {
                id: comboYIndex
                objectName: "comboYIndex"
                width: 70
                height: 22
                visible: fmdAnalysis.dopplerEnabled
                enabled: fmdAnalysis.dopplerEnabled && !fmdAnalysis.dataCollecting
                tooltipText: qsTr("Set the length [cm/sec]")
                model: vantorSetupPanel.dopplerCalibrationYValues
                textRole: "text"
                currentIndex: vantorSetupPanel.dopplerCalibrationYIndex
                onActivated: (index) => {
                    vantorSetupPanel.dopplerCalibrationYIndex = index
                    currentIndex = Qt.binding(function() { return vantorSetupPanel.dopplerCalibrationYIndex })
                }
            }
        }

        Row {
            spacing: 5
            Text {
                width: 85
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Y Value")
                color: vantorSetupPanel.textElementColorOn
                font.pixelSize: 13
            }
            TextButton {
                id: yCalibration
                objectName: "yCalibration"
                width: 70
                height: 22
                visible: fmdAnalysis.dopplerEnabled
                text: container.line && container.line.value !== 0 ? container.line.value.toFixed(3) : "---"
                tooltipText: qsTr("Edit the value [px/cm/sec]")
                onClicked: {
                    container.calibYBeforeEdit = container.line ? container.line.value : 0
                    editPopup.open()
                }
            }
        }
    }

    Popup {
        id: editPopup
        objectName: "editPopup"
        parent: container
        y: ovtGS.editY
        width: container.width
        height: container.height
        padding: ovtGS.spcContentMargin
        modal: true
        focus: true
        closePolicy: ovtGS.editClosePolicy
        Overlay.modal: Rectangle { color: ovtGS.editOverlay }
        background: Rectangle {
            color: ovtGS.editBackground
            border.color: ovtGS.editBorder
        }

        readonly property var focusGroups: [dopplerCalibYTextInput, cancelValueEditing, saveValueEditing]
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
                dopplerCalibYTextInput.takeFocus()
        }

        Column {
            spacing: 8

            Row {
                spacing: 5
                Text {
                    width: container.width - 2 * ovtGS.spcContentMargin - 60
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Doppler Y Calibration Edit")
                    color: vantorSetupPanel.textElementColorOn
                    font.pixelSize: 13
                }
                ButtonSet02 {
                    id: cancelValueEditing
                    objectName: "cancelValueEditing"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    onClicked: {
                        if (container.line) {
                            if (container.calibYBeforeEdit > 0)
                                container.line.setValue(container.calibYBeforeEdit)
                            else
                                container.line.reset()
                        }
                        editPopup.close()
                    }
                }
                ButtonSet02 {
                    id: saveValueEditing
                    objectName: "saveValueEditing"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/ok.png"
                    tooltipText: qsTr("Save")
                    enabled: dopplerCalibYTextInput.valid
                    onClicked: {
                        if (container.line && !container.line.valid)
                            container.line.reset()
                        editPopup.close()
                    }
                }
            }

            Row {
                spacing: 5
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Y Value:")
                    color: vantorSetupPanel.textElementColorOn
                    font.pixelSize: 14
                }
                ValueInputAd {
                    id: dopplerCalibYTextInput
                    objectName: "dopplerCalibYTextInput"
                    textFieldWidth: 60
                    externalValue: container.line ? Number(container.line.value.toFixed(2)) : 0
                    validatorRule: RegularExpressionValidator { regularExpression: /^\d{1,3}\.\d{1,2}$/ }
                    fieldMin: container.line ? container.line.minValue : 0
                    fieldMax: container.line ? container.line.maxValue : 0
                    valid: fieldValue >= fieldMin && fieldValue <= fieldMax
                    Keys.onReleased: {
                        if (container.line && !isNaN(fieldValue))
                            container.line.setValue(fieldValue)
                    }
                }
            }
        }
    }
}
