import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The "BLOOD PRESSURE" page of the FMD setup panel: shows and edits the view's systolic and diastolic
// pressures [mmHg], 0 for a value not entered. The fields write the view at every key release; Cancel
// restores the pair found at opening, and Save never keeps an invalid pair. A pair whose systolic
// value is not the greater one shows only through the disarmed Save.
FMD_Analysis_SetupPanel_Element {
    id: page
    objectName: "bloodPressurePage"

    property int systolicBeforeEdit: 0
    property int diastolicBeforeEdit: 0
    readonly property int systolic: fmdAnalysis.systolicPressure
    readonly property int diastolic: fmdAnalysis.diastolicPressure
    readonly property bool sysValid: systolic >= FMD.systolicPressureMinValue && systolic <= FMD.systolicPressureMaxValue
    readonly property bool diaValid: diastolic >= FMD.diastolicPressureMinValue
                                     && diastolic <= FMD.diastolicPressureMaxValue
    readonly property bool bpLogical: systolic > diastolic
    readonly property bool bpValid: sysValid && diaValid && bpLogical
    readonly property bool valid: bpValid
    readonly property string alertMessage: sysValid && diaValid && !bpLogical
                                           ? qsTr("ATTENTION: Diastolic pressure is greater than systolic pressure") : ""
    readonly property alias editPopup: editPopup

    function valueText(value) {
        return value !== 0 ? String(value) : "---"
    }

    // `field`: the field of the row clicked, which takes the keyboard when the focus manager does not.
    function openEditor(field) {
        systolicBeforeEdit = fmdAnalysis.systolicPressure
        diastolicBeforeEdit = fmdAnalysis.diastolicPressure
        editPopup.firstField = field
        editPopup.open()
    }

    function cancelEdit() {
        fmdAnalysis.systolicPressure = systolicBeforeEdit
        fmdAnalysis.diastolicPressure = diastolicBeforeEdit
        editPopup.close()
    }

    function saveEdit() {
        if (!bpValid) {
            fmdAnalysis.systolicPressure = 0
            fmdAnalysis.diastolicPressure = 0
        }
        sysP.textFieldFocus = false
        diaP.textFieldFocus = false
        editPopup.close()
    }

    title: qsTr("BLOOD PRESSURE")
    focusGroups: [systolicFieldView, diastolicFieldView]
    headerLineColor: colorOff
    contentFilled: false
    keysHeld: editPopup.visible

    component PressureLabel: TextNormalElided {
        width: 240 - 2 * ovtGS.spcContentMargin - 76
        height: 22
        textPixelSize: 12
    }

    component PressureButton: TextButton {
        property Item field: null
        width: 70
        height: 22
        onClicked: page.openEditor(field)
    }

    Grid {
        columns: 2
        columnSpacing: 6
        rowSpacing: 4

        PressureLabel { text: qsTr("Systolic [mmHg]") }
        PressureButton {
            id: systolicFieldView
            objectName: "systolicFieldView"
            field: sysP
            textButton: page.valueText(page.systolic)
            tooltipText: qsTr("Edit the systolic value [mmHg]")
        }
        PressureLabel { text: qsTr("Diastolic [mmHg]") }
        PressureButton {
            id: diastolicFieldView
            objectName: "diastolicFieldView"
            field: diaP
            textButton: page.valueText(page.diastolic)
            tooltipText: qsTr("Edit the diastolic value [mmHg]")
        }
    }

    Popup {
        id: editPopup
        objectName: "editPopup"
        x: 0
        y: ovtGS.editY
        width: page.width
        height: page.height
        modal: true
        closePolicy: ovtGS.editClosePolicy
        padding: ovtGS.spcContentMargin
        Overlay.modal: Rectangle { color: ovtGS.editOverlay }
        background: Rectangle {
            color: ovtGS.editBackground
            border.width: 1
            border.color: ovtGS.editBorder
        }

        readonly property var focusGroups: [sysP, diaP, cancelValueEdit, saveValueEdit]
        property bool groupsPushed: false
        property Item firstField: sysP

        // The fields start from the view's pair; a text typed at an earlier opening is replaced too.
        onAboutToShow: {
            sysP.externalValue = -1
            sysP.externalValue = fmdAnalysis.systolicPressure
            diaP.externalValue = -1
            diaP.externalValue = fmdAnalysis.diastolicPressure
        }

        onVisibleChanged: {
            if (visible && page.navigationOn) {
                focusManager.pushGroups(focusGroups)
                groupsPushed = true
            } else if (!visible && groupsPushed) {
                focusManager.popGroups()
                groupsPushed = false
            }
        }
        onOpened: {
            if (!page.navigationOn && firstField)
                firstField.takeFocus()
        }

        Item {
            anchors.fill: parent

            // Only Cancel and Save close the popup: Escape stops here.
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_Escape)
                    event.accepted = true
            }

            Row {
                anchors.top: parent.top
                anchors.right: parent.right
                spacing: 8
                ButtonSet02 {
                    id: cancelValueEdit
                    objectName: "cancelValueEdit"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    onClicked: page.cancelEdit()
                }
                ButtonSet02 {
                    id: saveValueEdit
                    objectName: "saveValueEdit"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/ok.png"
                    tooltipText: qsTr("Save")
                    disarmed: !page.bpValid
                    onClicked: page.saveEdit()
                    onDisarmedClicked: cannotSaveMessage.open()
                }
            }

            Column {
                anchors.top: parent.top
                anchors.topMargin: 28
                spacing: 4

                component PressureRow: Item {
                    property alias label: rowLabel.text
                    default property alias field: fieldPlace.data
                    width: 200
                    height: 24
                    Text {
                        id: rowLabel
                        width: 110
                        anchors.verticalCenter: parent.verticalCenter
                        font.pixelSize: 14
                        color: vantorSetupPanel.textElementColorOn
                    }
                    Item {
                        id: fieldPlace
                        x: rowLabel.width + 8
                        width: parent.width - x
                        height: parent.height
                    }
                }

                PressureRow {
                    label: qsTr("Systolic [mmHg]")
                    ValueInputAd {
                        id: sysP
                        objectName: "sysP"
                        anchors.verticalCenter: parent.verticalCenter
                        textFieldWidth: 50
                        fieldMin: FMD.systolicPressureMinValue
                        fieldMax: FMD.systolicPressureMaxValue
                        valid: fieldValue >= fieldMin && fieldValue <= fieldMax
                        validatorRule: RegularExpressionValidator { regularExpression: /^\d{2,3}$/ }
                        Keys.onReleased: fmdAnalysis.systolicPressure = Math.round(sysP.fieldValue)
                    }
                }
                PressureRow {
                    label: qsTr("Diastolic [mmHg]")
                    ValueInputAd {
                        id: diaP
                        objectName: "diaP"
                        anchors.verticalCenter: parent.verticalCenter
                        textFieldWidth: 50
                        fieldMin: FMD.diastolicPressureMinValue
                        fieldMax: FMD.diastolicPressureMaxValue
                        valid: fieldValue >= fieldMin && fieldValue <= fieldMax
                        validatorRule: RegularExpressionValidator { regularExpression: /^\d{2,3}$/ }
                        Keys.onReleased: fmdAnalysis.diastolicPressure = Math.round(diaP.fieldValue)
                    }
                }
            }
        }
    }
}
