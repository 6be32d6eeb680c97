import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The timeline page of the FMD setup panel: the phase durations of the view's `intervalHolder` with
// their length warnings, the total against the video for a video file, the acoustic alert switch for a
// live source, and an edit popup that changes the durations as one transaction (Cancel puts back the
// snapshot taken when it opened). Every figure is bound to the interval manager.
FMD_Analysis_SetupPanel_Element {
    id: timeline

    readonly property bool fmdMode: fmdAnalysis.isFmdAnalysisMode()

    title: qsTr("TIMELINE")
    focusGroups: [baselineAlertButton, baselineValue, ischemiaValue, vasodilationAlertButton, vasodilationValue,
                  acousticAlertButton]

    // `field`: the field of the value clicked, which takes the keyboard when the focus manager does not.
    function openEditor(field) {
        intervalHolder.saveValuesBeforeEdit()
        editPopup.firstField = field
        editPopup.open()
    }

    function totalText() {
        return fmdAnalysis.isVideoFileSource ? intervalHolder.total.toFixed(0) + " / " + intervalHolder.videoLength : ""
    }

    component PhaseLabel: Text {
        color: enabled ? vantorSetupPanel.textElementColorOn : vantorSetupPanel.textElementColorOff
        font.pixelSize: 13
        anchors.verticalCenter: parent.verticalCenter
    }

    component AlertButton: ButtonSet02 {
        width: 18
        height: 18
        imageSource: "qrc:/OVT_Common/images/warning.png"
        borderOn: false
        colorOn: "yellow"
        tooltipEnabled: false
    }

    component PhaseBlock: Column {
        id: block
        property alias alertVisible: alert.visible
        property alias alertButton: alert
        property alias label: phaseLabel.text
        default property alias lower: lowerLine.data
        signal alertClicked()
        width: 120
        height: 50
        spacing: 2
        Row {
            height: 18
            spacing: 4
            AlertButton {
                id: alert
                onClicked: block.alertClicked()
            }
            PhaseLabel { id: phaseLabel }
        }
        Item {
            id: lowerLine
            width: parent.width
            height: 28
        }
    }

    PhaseBlock {
        label: qsTr("Baseline")
        alertVisible: intervalHolder.baselineLengthAlert
        onAlertClicked: baselineTooShortMessage.open()
        Component.onCompleted: timeline.baselineAlertButton = alertButton
        TextButton {
            id: baselineValue
            objectName: "baselineValue"
            width: 100
            height: 26
            text: intervalHolder.values[0].toFixed(0)
            tooltipText: qsTr("Set the baseline [sec]")
            onClicked: timeline.openEditor(baselineEditField)
        }
    }

    PhaseBlock {
        visible: timeline.fmdMode
        label: qsTr("Ischemia")
        alertVisible: false
        TextButton {
            id: ischemiaValue
            objectName: "ischemiaValue"
            width: 100
            height: 26
            text: intervalHolder.values[1].toFixed(0)
            tooltipText: qsTr("Set the ischemia [sec]")
            onClicked: timeline.openEditor(ischemiaEditField)
        }
    }

    PhaseBlock {
        label: qsTr("Vasodilation")
        alertVisible: intervalHolder.vasodilationLengthAlert
        onAlertClicked: vasodilationTooShortMessage.open()
        Component.onCompleted: timeline.vasodilationAlertButton = alertButton
        TextButton {
            id: vasodilationValue
            objectName: "vasodilationValue"
            width: 100
            height: 26
            text: intervalHolder.values[2].toFixed(0)
            tooltipText: qsTr("Set the vasodilation [sec]")
            onClicked: timeline.openEditor(vasodilationEditField)
        }
    }

    // The place of the popup's Cancel and Save.
    Item { width: 55; height: 25 }

    // Keeps the following blocks where they stand in the mode "FMD".
    Item { width: 120; height: 50; visible: !timeline.fmdMode }

    Column {
        width: 130
        height: 50
        visible: fmdAnalysis.isVideoFileSource
        spacing: 2
        PhaseLabel {
            anchors.verticalCenter: undefined
            height: 18
            text: qsTr("Total / Video Length")
        }
        TextButton {
            id: totalTime
            objectName: "totalTime"
            width: 120
            height: 26
            text: timeline.totalText()
            tooltipEnabled: false
            borderOn: intervalHolder.totalValid ? ovtGS.colorOff : "red"
            borderOff: borderOn
            borderWidth: intervalHolder.totalValid ? 1 : 3
        }
    }

    Item {
        width: 130
        height: 50
        visible: fmdAnalysis.isOnlineSource
        ButtonSet02 {
            id: acousticAlertButton
            objectName: "acousticAlertButton"
            width: 50
            height: 50
            imageSource: fmdAnalysis.enableAcusticAlert ? "qrc:/OVT_Common/images/soundOn.png"
                                                        : "qrc:/OVT_Common/images/soundOff.png"
            tooltipText: fmdAnalysis.enableAcusticAlert ? qsTr("Disable acoustic alert") : qsTr("Enable acoustic alert")
            onClicked: {
                fmdAnalysis.enableAcusticAlert = !fmdAnalysis.enableAcusticAlert
                console.log("enableAcusticAlert: " + fmdAnalysis.enableAcusticAlert)
            }
        }
    }

    property Item baselineAlertButton: null
    property Item vasodilationAlertButton: null

    Popup {
        id: editPopup
        objectName: "timelineEditPopup"
        parent: timeline
        y: ovtGS.editY
        width: timeline.width
        height: timeline.height
        padding: ovtGS.spcContentMargin
        modal: true
        focus: true
        closePolicy: ovtGS.editClosePolicy
        Overlay.modal: Rectangle { color: ovtGS.editOverlay }
        background: Rectangle {
            color: ovtGS.editBackground
            border.color: ovtGS.editBorder
        }

        readonly property var focusGroups: [baselineAlertButton2, baselineEditField, ischemiaEditField,
                                            vasodilationAlertButton2, vasodilationEditField, cancelEditingValue,
                                            saveEditingValue]
        property bool groupsPushed: false
        property Item firstField: baselineEditField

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
            if (!(enableKeyboardNavigation || enableAccessibility) && firstField)
                firstField.takeFocus()
        }

        // Placed by hand: a positioner would not see the blocks shown or hidden while the popup is
        // closed. In the vasodilation mode the blocks after the ischemia move into its place, and the
        // total keeps its place.
        Item {
            id: popupRow
            readonly property int step: 120 + ovtGS.spcContentMargin
            width: parent.width
            height: 55

            Column {
                x: 0
                width: 120
                height: 55
                spacing: 2
                Item {
                    width: parent.width
                    height: 18
                    AlertButton {
                        id: baselineAlertButton2
                        objectName: "baselineAlertButton2"
                        visible: intervalHolder.baselineLengthAlert
                        onClicked: baselineTooShortMessage.open()
                    }
                    PhaseLabel { x: baselineAlertButton2.visible ? 22 : 0; text: qsTr("Baseline") }
                }
                ValueTextFieldPro {
                    id: baselineEditField
                    objectName: "baselineEditField"
                    holder: intervalHolder
                    index: 0
                    labelUnit: ""
                    valid: intervalHolder.baselineValid
                }
            }

            Column {
                x: popupRow.step
                width: 120
                height: 55
                spacing: 2
                visible: timeline.fmdMode
                PhaseLabel { anchors.verticalCenter: undefined; height: 18; text: qsTr("Ischemia") }
                ValueTextFieldPro {
                    id: ischemiaEditField
                    objectName: "ischemiaEditField"
                    holder: intervalHolder
                    index: 1
                    labelUnit: ""
                    valid: intervalHolder.ischemiaValid
                }
            }

            Column {
                x: timeline.fmdMode ? 2 * popupRow.step : popupRow.step
                width: 120
                height: 55
                spacing: 2
                Item {
                    width: parent.width
                    height: 18
                    AlertButton {
                        id: vasodilationAlertButton2
                        objectName: "vasodilationAlertButton2"
                        visible: intervalHolder.vasodilationLengthAlert
                        onClicked: vasodilationTooShortMessage.open()
                    }
                    PhaseLabel { x: vasodilationAlertButton2.visible ? 22 : 0; text: qsTr("Vasodilation") }
                }
                ValueTextFieldPro {
                    id: vasodilationEditField
                    objectName: "vasodilationEditField"
                    holder: intervalHolder
                    index: 2
                    labelUnit: ""
                    valid: intervalHolder.vasodilationValid
                }
            }

            Row {
                x: timeline.fmdMode ? 3 * popupRow.step : 2 * popupRow.step
                width: 55
                height: 25
                spacing: 5
                ButtonSet02 {
                    id: cancelEditingValue
                    objectName: "cancelEditingValue"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    onClicked: {
                        intervalHolder.restoreValuesBeforeEdit()
                        editPopup.close()
                    }
                }
                ButtonSet02 {
                    id: saveEditingValue
                    objectName: "saveEditingValue"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/ok.png"
                    tooltipText: qsTr("Save")
                    disarmed: !fmdAnalysis.timelineValid
                    onClicked: editPopup.close()
                    onDisarmedClicked: cannotSaveMessage.open()
                }
            }

            Column {
                x: 3 * popupRow.step + 55 + ovtGS.spcContentMargin
                width: 130
                height: 55
                spacing: 2
                visible: fmdAnalysis.isVideoFileSource
                PhaseLabel { anchors.verticalCenter: undefined; height: 18; text: qsTr("Total / Video Length") }
                TextButton {
                    id: totalTime2
                    objectName: "totalTime2"
                    width: 120
                    height: 26
                    text: timeline.totalText()
                    tooltipEnabled: false
                    borderOn: intervalHolder.totalValid ? ovtGS.colorOff : "red"
                    borderOff: borderOn
                    borderWidth: intervalHolder.totalValid ? 1 : 3
                }
            }
        }
    }
}
