import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The "BLOOD PRESSURE" page: shows and edits the view's systolic and diastolic pressures [mmHg], 0 for
// a value not entered. The fields write the view at every key release; Cancel restores the pair found
// at opening, and Save never keeps an invalid pair.
Rectangle {
    id: page
    objectName: "bloodPressurePage"

    property bool externalHovered: false
    readonly property bool elementHovered: hoverArea.hovered || externalHovered
    property int systolicBeforeEdit: 0
    property int diastolicBeforeEdit: 0
    readonly property int systolic: carotidAnalysis.systolicPressure
    readonly property int diastolic: carotidAnalysis.diastolicPressure
    readonly property bool sysValid: systolic >= CAR.systolicPressureMinValue && systolic <= CAR.systolicPressureMaxValue
    readonly property bool diaValid: diastolic >= CAR.diastolicPressureMinValue
                                     && diastolic <= CAR.diastolicPressureMaxValue
    readonly property bool bpLogical: systolic > diastolic
    readonly property bool bpValid: sysValid && diaValid && bpLogical
    readonly property bool valid: bpValid
    readonly property string alertMessage: sysValid && diaValid && !bpLogical
                                           ? qsTr("ATTENTION: Diastolic pressure is greater than systolic pressure") : ""
    property bool focused: false
    readonly property var focusGroups: [systolicFieldView, diastolicFieldView]
    readonly property alias pressurePopup: pressurePopup

    function valueText(value) {
        return value !== 0 ? String(value) : "---"
    }

    // `field`: the field of the row clicked, which takes the keyboard when the focus manager does not.
    function openEditor(field) {
        systolicBeforeEdit = carotidAnalysis.systolicPressure
        diastolicBeforeEdit = carotidAnalysis.diastolicPressure
        pressurePopup.firstField = field
        pressurePopup.open()
    }

    function cancelEdit() {
        carotidAnalysis.systolicPressure = systolicBeforeEdit
        carotidAnalysis.diastolicPressure = diastolicBeforeEdit
        pressurePopup.close()
    }

    function saveEdit() {
        if (!bpValid) {
            carotidAnalysis.systolicPressure = 0
            carotidAnalysis.diastolicPressure = 0
        }
        sysP.textFieldFocus = false
        diaP.textFieldFocus = false
        pressurePopup.close()
    }

    color: "transparent"

    // While the popup is open the card's keys wait: an Escape would leave the page under the popup.
    Keys.onPressed: (event) => {
        if (pressurePopup.visible)
            event.accepted = event.key === Qt.Key_Escape
        else
            pageKeyPressed(page, event)
    }

    HoverHandler { id: hoverArea }

    Rectangle {
        id: header
        width: parent.width
        height: ovtGS.spcHeaderHeight
        color: page.elementHovered ? ovtGS.spcHeaderColorHovered : ovtGS.spcHeaderColor
        Text {
            anchors.centerIn: parent
            text: qsTr("BLOOD PRESSURE")
            font.pixelSize: 12
            color: page.elementHovered ? ovtGS.spcTitleColorHovered : ovtGS.spcTitleColor
        }
    }

    Rectangle {
        id: content
        anchors.top: header.bottom
        width: parent.width
        height: ovtGS.spcContentHeight
        color: page.elementHovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor

        Column {
            anchors.fill: parent
            anchors.margins: ovtGS.spcContentMargin
            spacing: 6

            Row {
                width: parent.width
                spacing: 6
                TextNormalElided {
                    width: parent.width - systolicFieldView.width - parent.spacing
                    height: systolicFieldView.height
                    text: qsTr("Systolic [mmHg]")
                    textPixelSize: 12
                }
                TextButton {
                    id: systolicFieldView
                    objectName: "systolicFieldView"
                    width: 70
                    textButton: page.valueText(page.systolic)
                    tooltipText: qsTr("Edit the systolic value [mmHg]")
                    onClicked: page.openEditor(sysP)
                }
            }
            Row {
                width: parent.width
                spacing: 6
                TextNormalElided {
                    width: parent.width - diastolicFieldView.width - parent.spacing
                    height: diastolicFieldView.height
                    text: qsTr("Diastolic [mmHg]")
                    textPixelSize: 12
                }
                TextButton {
                    id: diastolicFieldView
                    objectName: "diastolicFieldView"
                    width: 70
                    textButton: page.valueText(page.diastolic)
                    tooltipText: qsTr("Edit the diastolic value [mmHg]")
                    onClicked: page.openEditor(diaP)
                }
            }
        }
    }

    Corners {
        anchors.fill: parent
        dim: 10
        visible: page.elementHovered
        colorTrigger: page.elementHovered
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: ovtGS.focusOutlineColor
        visible: focusOutlineShown(page)
    }

    Popup {
        id: pressurePopup
        objectName: "pressurePopup"
        x: 0
        y: ovtGS.editY
        width: page.width
        height: page.height
        modal: true
        closePolicy: ovtGS.editClosePolicy
        padding: elementMargin
        Overlay.modal: Rectangle { color: ovtGS.editOverlay }
        background: Rectangle {
            color: ovtGS.editBackground
            border.width: 1
            border.color: ovtGS.editBorder
        }

        readonly property var focusGroups: [sysP, diaP, cancelValueEdit, saveValueEdit]
        property var firstField: sysP

        // The fields start from the view's pair; a text typed at an earlier opening is replaced too.
        function showValues() {
            sysP.externalValue = -1
            sysP.externalValue = carotidAnalysis.systolicPressure
            diaP.externalValue = -1
            diaP.externalValue = carotidAnalysis.diastolicPressure
        }

        onAboutToShow: showValues()

        onVisibleChanged: {
            if (!keyboardNavigationOn())
                return
            if (visible)
                focusManager.pushGroups(focusGroups)
            else
                focusManager.popGroups()
        }
        onOpened: {
            if (!keyboardNavigationOn())
                firstField.takeFocus()
        }

        Item {
            id: popupContent
            anchors.fill: parent

            // Only Cancel and Save close the popup: Escape stops here instead of reaching the card,
            // which would leave the page and take the popup's focus groups with it.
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
                anchors.topMargin: 30
                spacing: 8

                component PressureRow: Row {
                    property alias label: rowLabel.text
                    spacing: 8
                    Text {
                        id: rowLabel
                        width: 110
                        anchors.verticalCenter: parent.verticalCenter
                        font.pixelSize: 14
                        color: textElementColorOn
                    }
                }

                PressureRow {
                    label: qsTr("Systolic [mmHg]")
                    ValueInputAd {
                        id: sysP
                        objectName: "sysP"
                        textFieldWidth: 50
                        fieldMin: CAR.systolicPressureMinValue
                        fieldMax: CAR.systolicPressureMaxValue
                        valid: fieldValue >= fieldMin && fieldValue <= fieldMax
                        validatorRule: RegularExpressionValidator { regularExpression: /^\d{2,3}$/ }
                        Keys.onReleased: carotidAnalysis.systolicPressure = Math.round(sysP.fieldValue)
                    }
                }
                PressureRow {
                    label: qsTr("Diastolic [mmHg]")
                    ValueInputAd {
                        id: diaP
                        objectName: "diaP"
                        textFieldWidth: 50
                        fieldMin: CAR.diastolicPressureMinValue
                        fieldMax: CAR.diastolicPressureMaxValue
                        valid: fieldValue >= fieldMin && fieldValue <= fieldMax
                        validatorRule: RegularExpressionValidator { regularExpression: /^\d{2,3}$/ }
                        Keys.onReleased: carotidAnalysis.diastolicPressure = Math.round(diaP.fieldValue)
                    }
                }
            }

            Rectangle {
                objectName: "alertBand"
                y: pressurePopup.availableHeight + elementMargin + 10
                width: parent.width
                height: 50
                radius: 5
                color: "transparent"
                TextInfo {
                    objectName: "alertText"
                    anchors.fill: parent
                    text: page.alertMessage
                    color: "red"
                    wrapMode: Text.WordWrap
                    textFormat: Text.StyledText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
