import QtQuick
import OVTCommon 1.0

// The blood pressure of the FMD document under review, corrected in place: every keystroke writes the
// typed value into the document in memory; Save only ends the editing and marks the pressure modified,
// Cancel puts the earlier values back. Storing the document is the review's business.
Rectangle {
    id: control
    objectName: "fmdReviewBloodPressure"

    property bool inEditing: false
    property bool modified_pressure: false
    property int systolicBeforeEdit: 0
    property int diastolicBeforeEdit: 0

    readonly property int systolic: currentDocument ? currentDocument.systolicPressure : 0
    readonly property int diastolic: currentDocument ? currentDocument.diastolicPressure : 0
    readonly property bool sysValid: systolic >= FMD.systolicPressureMinValue && systolic <= FMD.systolicPressureMaxValue
    readonly property bool diaValid: diastolic >= FMD.diastolicPressureMinValue
                                     && diastolic <= FMD.diastolicPressureMaxValue
    readonly property bool bpValidValues: sysValid && diaValid
    readonly property bool bpLogical: systolic > diastolic
    readonly property bool bpValid: bpValidValues && bpLogical
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility

    property var focusGroups: [pbNotValidPressure, bpAlertButton, cancelEditingButton, saveEditingButton,
                               systolicFieldView, sysP, diastolicFieldView, diaP]

    signal editingEnabled()
    signal notValidPressureClicked()
    signal notLogicalPressureClicked()

    width: 250
    height: 86
    radius: 4
    color: "transparent"
    border.width: outlineShown ? 2 : 1
    border.color: outlineShown ? ovtGS.focusOutlineColor : (inEditing ? ovtGS.colorOn : "transparent")

    readonly property bool outlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                         && activeFocus

    function beginEditing() {
        systolicBeforeEdit = systolic
        diastolicBeforeEdit = diastolic
        // The fields show the document's values as editing begins, then only what is typed.
        sysP.externalValue = -1
        sysP.externalValue = systolic
        diaP.externalValue = -1
        diaP.externalValue = diastolic
        editingEnabled()
        inEditing = true
    }

    function goEditing() {
        beginEditing()
    }

    function popGroupsAfterEditing() {
        if (navigationOn && keyboardActive)
            focusManager.popGroups()
    }

    function cancelEditing() {
        currentDocument.systolicPressure = systolicBeforeEdit
        currentDocument.diastolicPressure = diastolicBeforeEdit
        inEditing = false
        popGroupsAfterEditing()
    }

    function saveEditing() {
        inEditing = false
        modified_pressure = true
        sysP.textFieldFocus = false
        diaP.textFieldFocus = false
        popGroupsAfterEditing()
    }

    // For a host that ends the editing from outside: an invalid pair is not left in the document.
    function close() {
        if (!inEditing)
            return
        if (!bpValid) {
            currentDocument.systolicPressure = 0
            currentDocument.diastolicPressure = 0
        }
        inEditing = false
    }

    // The whole part of the typed value; an empty field is 0.
    function typedValue(field) {
        const value = Math.floor(field.fieldValue)
        return isFinite(value) ? value : 0
    }

    function tabNavigation(event, forward) {
        if (!navigationOn) {
            event.accepted = false
            return
        }
        if (forward)
            focusManager.focusNextGroup()
        else
            focusManager.focusPreviousGroup()
        keyboardActive = true
        event.accepted = true
    }

    Keys.onTabPressed: (event) => tabNavigation(event, true)
    Keys.onBacktabPressed: (event) => tabNavigation(event, false)
    Keys.onPressed: (event) => {
        const activation = event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return
        if (!activation || !navigationOn)
            return
        focusManager.pushGroups(focusGroups, control)
        if (!inEditing)
            beginEditing()
        event.accepted = true
    }

    Rectangle {
        objectName: "topLine"
        width: parent.width
        height: 1
        color: control.inEditing ? "transparent" : lineColor
    }

    // A label and its value button or field, on one row of a face.
    component ValueRow: Item {
        property alias label: rowLabel.text
        width: parent.width
        height: 22

        TextNormal {
            id: rowLabel
            width: 110
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    component PressureField: ValueInputAd {
        x: 110
        width: 120
        anchors.verticalCenter: parent.verticalCenter
        textFieldWidth: 45
        validatorRule: RegularExpressionValidator { regularExpression: /^\d{2,3}$/ }
    }

    // View face.
    Column {
        objectName: "viewFace"
        x: 5
        y: 5
        width: parent.width - 10
        spacing: 5
        visible: !control.inEditing

        Item {
            width: parent.width
            height: 22

            TextNormal {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Blood Pressure")
                font.bold: true
                color: dataLabelColor
            }
            ButtonSet02 {
                id: pbNotValidPressure
                objectName: "pbNotValidPressure"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: infoPointWidth
                height: infoPointWidth
                visible: !control.bpValidValues
                imageSource: "qrc:/OVT_Common/images/warning.png"
                colorOn: "red"
                borderOn: false
                tooltipEnabled: false
                onClicked: control.notValidPressureClicked()
            }
        }

        ValueRow {
            label: qsTr("Systolic [mmHg]")
            TextButton {
                id: systolicFieldView
                objectName: "systolicFieldView"
                x: 110
                width: 70
                height: 22
                text: control.systolic === 0 ? "---" : String(control.systolic)
                tooltipText: qsTr("Edit the systolic value [mmHg]")
                onClicked: {
                    control.goEditing()
                    focusManager.focusGroupItem(sysP)
                }
            }
        }

        ValueRow {
            label: qsTr("Diastolic [mmHg]")
            TextButton {
                id: diastolicFieldView
                objectName: "diastolicFieldView"
                x: 110
                width: 70
                height: 22
                text: control.diastolic === 0 ? "---" : String(control.diastolic)
                tooltipText: qsTr("Edit the diastolic value [mmHg]")
                onClicked: {
                    control.goEditing()
                    focusManager.focusGroupItem(diaP)
                }
            }
        }
    }

    // Edit face.
    Column {
        objectName: "editFace"
        x: 5
        y: 5
        width: parent.width - 10
        spacing: 5
        visible: control.inEditing

        Item {
            width: parent.width
            height: 22

            TextNormal {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Blood Pressure")
                font.bold: true
                color: dataLabelColor
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5

                ButtonSet02 {
                    id: bpAlertButton
                    objectName: "bpAlertButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: infoPointWidth
                    height: infoPointWidth
                    visible: !control.bpValid
                    imageSource: "qrc:/OVT_Common/images/warning.png"
                    colorOn: control.bpValidValues ? "yellow" : "red"
                    borderOn: false
                    tooltipEnabled: false
                    onClicked: {
                        if (control.bpValidValues)
                            control.notLogicalPressureClicked()
                        else
                            control.notValidPressureClicked()
                    }
                }
                ButtonSet02 {
                    id: cancelEditingButton
                    objectName: "cancelEditingButton"
                    width: 22
                    height: 22
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    onClicked: control.cancelEditing()
                }
                ButtonSet02 {
                    id: saveEditingButton
                    objectName: "saveEditingButton"
                    width: 22
                    height: 22
                    enabled: control.bpValid
                    imageSource: "qrc:/OVT_Common/images/ok.png"
                    tooltipText: qsTr("Save")
                    onClicked: control.saveEditing()
                }
            }
        }

        ValueRow {
            label: qsTr("Systolic [mmHg]")
            PressureField {
                id: sysP
                objectName: "sysP"
                fieldMin: FMD.systolicPressureMinValue
                fieldMax: FMD.systolicPressureMaxValue
                valid: control.sysValid
                Keys.onReleased: currentDocument.systolicPressure = control.typedValue(sysP)
            }
        }

        ValueRow {
            label: qsTr("Diastolic [mmHg]")
            PressureField {
                id: diaP
                objectName: "diaP"
                fieldMin: FMD.diastolicPressureMinValue
                fieldMax: FMD.diastolicPressureMaxValue
                valid: control.diaValid
                Keys.onReleased: currentDocument.diastolicPressure = control.typedValue(diaP)
            }
        }
    }
}
