import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The "B-MODE CALIBRATION" page: traces the view's diameter calibration line, chooses its length from
// the setup panel's list and edits its value. It calls nothing on the engine: the view forwards every
// new value.
Item {
    id: page
    objectName: "calibrationPage"

    property bool externalHovered: false
    readonly property bool elementHovered: hoverArea.hovered || externalHovered
    property bool focused: false
    readonly property var focusGroups: [drawButton, lengthBox, valueButton]
    property real calibBeforeEdit: 0
    readonly property var line: diameterCalibrationLine
    readonly property alias editor: editor

    signal drawingEnabled()

    function valueText() {
        return line && line.value !== 0 ? Number(line.value).toFixed(2) : "---"
    }

    // Two decimals at most, trailing zeros dropped.
    function shortText(value) {
        return String(Math.round(value * 100) / 100)
    }

    Keys.onPressed: (event) => pageKeyPressed(page, event)

    HoverHandler { id: hoverArea }

    Rectangle {
        id: header
        width: parent.width
        height: ovtGS.spcHeaderHeight
        color: page.elementHovered ? ovtGS.spcHeaderColorHovered : ovtGS.spcHeaderColor
        Text {
            anchors.centerIn: parent
            text: qsTr("B-MODE CALIBRATION")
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

        Row {
            anchors.centerIn: parent
            spacing: 10

            ButtonSet02 {
                id: drawButton
                objectName: "drawButton"
                width: 50
                height: 50
                imageSource: "qrc:/OVT_Common/images/edit2-y.png"
                valid: !!page.line && page.line.valid
                tooltipText: qsTr("Trace the Line [mm]")
                onClicked: {
                    if (isReviewMode()) {
                        clearRecordedData()
                        setAnalysisMode()
                    }
                    page.drawingEnabled()
                }
            }

            Column {
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter

                Row {
                    spacing: 6
                    Text {
                        width: 70
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Line length")
                        font.pixelSize: 12
                        color: page.enabled ? textElementColorOn : textElementColorOff
                    }
                    ComboBox3 {
                        id: lengthBox
                        objectName: "lengthBox"
                        width: 70
                        height: 22
                        model: calibrationLengths
                        textRole: "text"
                        currentIndex: calibrationIndex
                        tooltipText: qsTr("Set the length [mm]")
                        onActivated: (index) => calibrationIndex = index
                    }
                }
                Row {
                    spacing: 6
                    Text {
                        width: 70
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Value")
                        font.pixelSize: 12
                        color: page.enabled ? textElementColorOn : textElementColorOff
                    }
                    TextButton {
                        id: valueButton
                        objectName: "valueButton"
                        width: 70
                        textButton: page.valueText()
                        tooltipText: qsTr("Edit the value [px/mm]")
                        onClicked: {
                            page.calibBeforeEdit = page.line ? page.line.value : 0
                            editor.open()
                        }
                    }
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
        id: editor
        objectName: "calibrationEditor"
        x: 0
        y: 0
        width: page.width
        height: page.height
        modal: true
        closePolicy: Popup.NoAutoClose
        padding: elementMargin
        Overlay.modal: Rectangle { color: ovtGS.editOverlay }
        background: Rectangle {
            color: ovtGS.editBackground
            border.width: 1
            border.color: ovtGS.editBorder
        }

        readonly property bool fieldValid: !!page.line && page.line.validValue(valueField.fieldValue)
        readonly property var focusGroups: [valueField, cancelButton, saveButton]

        onOpened: {
            valueField.externalValue = page.line ? Number(page.shortText(page.line.value)) : 0
            if (keyboardNavigationOn())
                focusManager.pushGroups(focusGroups)
            else
                valueField.takeFocus()
        }
        onClosed: {
            if (keyboardNavigationOn())
                focusManager.popGroups()
        }

        Column {
            spacing: 6
            Row {
                spacing: 8
                Text {
                    width: page.width - 2 * elementMargin - 2 * 25 - 16
                    text: qsTr("Calibration Line Edit")
                    font.pixelSize: 12
                    color: textElementColorOn
                }
                ButtonSet02 {
                    id: cancelButton
                    objectName: "cancelButton"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    onClicked: {
                        if (page.line) {
                            if (page.calibBeforeEdit > 0)
                                page.line.setValue(page.calibBeforeEdit)
                            else
                                page.line.reset()
                        }
                        editor.close()
                    }
                }
                ButtonSet02 {
                    id: saveButton
                    objectName: "saveButton"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/ok.png"
                    tooltipText: qsTr("Save")
                    disarmed: !editor.fieldValid
                    onClicked: editor.close()
                    onDisarmedClicked: cannotSaveMessage.open()
                }
            }
            Row {
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Value") + ":"
                    font.pixelSize: 14
                    color: textElementColorOn
                }
                ValueInputAd {
                    id: valueField
                    objectName: "valueField"
                    textFieldWidth: 60
                    valid: editor.fieldValid
                    fieldMin: page.line ? page.line.minValue : 0
                    fieldMax: page.line ? page.line.maxValue : 0
                    validatorRule: RegularExpressionValidator { regularExpression: /^\d{1,3}(\.\d{1,2})?$|^$/ }
                    Keys.onReleased: {
                        if (page.line)
                            page.line.setValue(valueField.fieldValue)
                    }
                }
            }
        }
    }
}
