import QtQuick
import OVTCommon 1.0

// The blood pressure of the reviewed document, corrected in place. Each keystroke writes the typed
// value into the document, so that the review recomputes the elastic results as the operator types;
// Save only ends the editing and marks the document modified, Cancel puts the earlier values back.
Rectangle {
    id: bloodPressureArea

    property bool inEditing: false
    property int systolicBeforeEdit: 0
    property int diastolicBeforeEdit: 0
    property bool modified_pressure: false

    readonly property int systolic: currentDocument ? currentDocument.systolicPressure : 0
    readonly property int diastolic: currentDocument ? currentDocument.diastolicPressure : 0
    readonly property bool sysValid: systolic >= CAR.systolicPressureMinValue && systolic <= CAR.systolicPressureMaxValue
    readonly property bool diaValid: diastolic >= CAR.diastolicPressureMinValue
                                     && diastolic <= CAR.diastolicPressureMaxValue
    readonly property bool bpValidValues: sysValid && diaValid
    readonly property bool bpLogical: systolic > diastolic
    readonly property bool bpValid: bpValidValues && bpLogical
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property bool outlineShown: enableKeyboardNavigation && !enableAccessibility && keyboardActive && activeFocus

    property var focusGroups: [pressureWarning, editingAlert, cancelButton, saveButton, systolicButton, systolicField,
                               diastolicButton, diastolicField]

    signal notValidPressureClicked()
    signal notLogicalPressureClicked()
    signal editingEnabled()

    width: 250
    height: 86
    radius: 4
    color: "transparent"
    border.width: outlineShown ? 2 : 1
    border.color: outlineShown ? ovtGS.focusOutlineColor : (inEditing ? ovtGS.colorOn : "transparent")

    function startEditing(field, fromKeys) {
        systolicBeforeEdit = systolic
        diastolicBeforeEdit = diastolic
        showInField(systolicField, systolic)
        showInField(diastolicField, diastolic)
        editingEnabled()
        inEditing = true
        if (fromKeys)
            focusManager.pushGroups(focusGroups, bloodPressureArea)
        else if (field)
            focusManager.focusGroupItem(field)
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
        if (!bpValid)
            return
        inEditing = false
        modified_pressure = true
        systolicField.textFieldFocus = false
        diastolicField.textFieldFocus = false
        popGroupsAfterEditing()
    }

    // The field's text follows its external value only when that changes: set it anew each time.
    function showInField(field, value) {
        field.externalValue = -1
        field.externalValue = value
    }

    // The typed value, rounded down; an empty field is no value.
    function typedValue(field) {
        const value = Math.floor(field.fieldValue)
        return isFinite(value) ? value : 0
    }

    function tabNavigation(event, forward) {
        if (navigationOn) {
            if (forward)
                focusManager.focusNextGroup()
            else
                focusManager.focusPreviousGroup()
            keyboardActive = true
        }
        event.accepted = true
    }

    Keys.onTabPressed: (event) => tabNavigation(event, true)
    Keys.onBacktabPressed: (event) => tabNavigation(event, false)
    Keys.onPressed: (event) => {
        const activation = event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return
        if (!activation || !navigationOn || inEditing)
            return
        startEditing(null, true)
        event.accepted = true
    }

    Rectangle {
        objectName: "topLine"
        width: parent.width
        height: 1
        color: lineColor
        visible: !bloodPressureArea.inEditing
    }

    // Header row, the same in both layouts but for its icon and buttons.
    Item {
        id: header
        x: 5
        y: 5
        width: parent.width - 10
        height: 22

        TextNormal {
            objectName: "header"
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
                id: pressureWarning
                objectName: "pressureWarning"
                width: infoPointWidth
                height: infoPointWidth
                anchors.verticalCenter: parent.verticalCenter
                visible: !bloodPressureArea.inEditing && !bloodPressureArea.bpValidValues
                imageSource: "qrc:/OVT_Common/images/warning.png"
                colorOn: "red"
                borderOn: false
                tooltipEnabled: false
                onClicked: bloodPressureArea.notValidPressureClicked()
            }

            ButtonSet02 {
                id: editingAlert
                objectName: "editingAlert"
                width: infoPointWidth
                height: infoPointWidth
                anchors.verticalCenter: parent.verticalCenter
                visible: bloodPressureArea.inEditing && !bloodPressureArea.bpValid
                imageSource: "qrc:/OVT_Common/images/warning.png"
                colorOn: bloodPressureArea.bpValidValues ? "yellow" : "red"
                borderOn: false
                tooltipEnabled: false
                onClicked: {
                    if (bloodPressureArea.bpValidValues)
                        bloodPressureArea.notLogicalPressureClicked()
                    else
                        bloodPressureArea.notValidPressureClicked()
                }
            }

            ButtonSet02 {
                id: cancelButton
                objectName: "pressureCancelButton"
                width: 22
                height: 22
                visible: bloodPressureArea.inEditing
                imageSource: "qrc:/OVT_Common/images/cancel.png"
                tooltipText: qsTr("Cancel")
                onClicked: bloodPressureArea.cancelEditing()
            }

            ButtonSet02 {
                id: saveButton
                objectName: "pressureSaveButton"
                width: 22
                height: 22
                visible: bloodPressureArea.inEditing
                enabled: bloodPressureArea.bpValid
                imageSource: "qrc:/OVT_Common/images/ok.png"
                tooltipText: qsTr("Save")
                onClicked: bloodPressureArea.saveEditing()
            }
        }
    }

    Column {
        x: 5
        y: header.y + header.height + 5
        width: parent.width - 10
        spacing: 5

        Item {
            width: parent.width
            height: 22

            TextNormal {
                width: 120
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Systolic [mmHg]")
                color: dataLabelColor
            }

            TextButton {
                id: systolicButton
                objectName: "systolicButton"
                x: 120
                width: 70
                height: 22
                visible: !bloodPressureArea.inEditing
                text: bloodPressureArea.systolic === 0 ? "---" : String(bloodPressureArea.systolic)
                tooltipText: qsTr("Edit the systolic value [mmHg]")
                onClicked: bloodPressureArea.startEditing(systolicField, false)
            }

            ValueInputAd {
                id: systolicField
                objectName: "systolicField"
                x: 120
                width: 120
                height: 22
                visible: bloodPressureArea.inEditing
                textFieldWidth: 45
                fieldMin: CAR.systolicPressureMinValue
                fieldMax: CAR.systolicPressureMaxValue
                valid: bloodPressureArea.sysValid
                validatorRule: RegularExpressionValidator { regularExpression: /^\d{2,3}$/ }
                Keys.onReleased: currentDocument.systolicPressure = bloodPressureArea.typedValue(systolicField)
            }
        }

        Item {
            width: parent.width
            height: 22

            TextNormal {
                width: 120
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Diastolic [mmHg]")
                color: dataLabelColor
            }

            TextButton {
                id: diastolicButton
                objectName: "diastolicButton"
                x: 120
                width: 70
                height: 22
                visible: !bloodPressureArea.inEditing
                text: bloodPressureArea.diastolic === 0 ? "---" : String(bloodPressureArea.diastolic)
                tooltipText: qsTr("Edit the diastolic value [mmHg]")
                onClicked: bloodPressureArea.startEditing(diastolicField, false)
            }

            ValueInputAd {
                id: diastolicField
                objectName: "diastolicField"
                x: 120
                width: 120
                height: 22
                visible: bloodPressureArea.inEditing
                textFieldWidth: 45
                fieldMin: CAR.diastolicPressureMinValue
                fieldMax: CAR.diastolicPressureMaxValue
                valid: bloodPressureArea.diaValid
                validatorRule: RegularExpressionValidator { regularExpression: /^\d{2,3}$/ }
                Keys.onReleased: currentDocument.diastolicPressure = bloodPressureArea.typedValue(diastolicField)
            }
        }
    }
}
