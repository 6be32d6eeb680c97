import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// A Doppler calibration page of the setup panel's Doppler step: traces one of the view's Doppler
// lines, chooses its length from the panel's list and edits its value in a popup. The time and the
// velocity pages are this page with their own line, list and texts. It calls nothing on the engine:
// the view forwards every new value.
Item {
    id: container

    property var line: null
    property string title: ""
    property string traceIcon: ""
    property string traceTooltip: ""
    property string lengthLabel: ""
    property string lengthTooltip: ""
    property var lengthModel: null
    property int lengthIndex: 0
    property string valueLabel: ""
    property string valueTooltip: ""
    property string popupTitle: ""
    property string fieldLabel: ""
    // The value button's text; "---" for a line not calibrated.
    property var valueText: (value) => "---"
    // Names of the controls, as the keyboard and the tests know them.
    property string traceName: ""
    property string lengthName: ""
    property string valueName: ""
    property string fieldName: ""

    property real calibBeforeEdit: 0
    readonly property bool calibValid: !!line && line.value >= line.minValue && line.value <= line.maxValue
    property bool externalHovered: false
    readonly property bool elementHovered: hoverArea.hovered || externalHovered
    property bool focused: false
    readonly property var focusGroups: [traceButton, lengthBox, valueButton]
    readonly property alias editPopup: editPopup

    signal drawingEnabled()
    signal lengthChosen(int index)

    enabled: false

    Keys.onPressed: (event) => pageKeyPressed(container, event)

    HoverHandler { id: hoverArea }

    Rectangle {
        id: header
        width: parent.width
        height: ovtGS.spcHeaderHeight
        color: container.elementHovered ? ovtGS.spcHeaderColorHovered : ovtGS.spcHeaderColor
        Text {
            anchors.centerIn: parent
            text: container.title
            font.pixelSize: 12
            color: container.elementHovered ? ovtGS.spcTitleColorHovered : ovtGS.spcTitleColor
        }
    }

    Rectangle {
        anchors.top: header.bottom
        width: parent.width
        height: ovtGS.spcContentHeight
        color: container.elementHovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor

        Row {
            anchors.centerIn: parent
            spacing: 10

            ButtonSet02 {
                id: traceButton
                objectName: container.traceName
                width: 50
                height: 50
                imageSource: container.traceIcon
                valid: !!container.line && container.line.valid
                tooltipText: container.traceTooltip
                onClicked: container.drawingEnabled()
            }

            Column {
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter

                Row {
                    spacing: 6
                    Text {
                        width: 80
                        anchors.verticalCenter: parent.verticalCenter
                        text: container.lengthLabel
                        font.pixelSize: 12
                        color: container.enabled ? textElementColorOn : textElementColorOff
                    }
                    ComboBox3 {
                        id: lengthBox
                        objectName: container.lengthName
                        width: 70
                        height: 22
                        visible: dopplerEnabled
                        enabled: dopplerEnabled && !dataCollecting
                        model: container.lengthModel
                        textRole: "text"
                        currentIndex: container.lengthIndex
                        tooltipText: container.lengthTooltip
                        onActivated: (index) => {
                            container.lengthChosen(index)
                            currentIndex = Qt.binding(() => container.lengthIndex)
                        }
                    }
                }
                Row {
                    spacing: 6
                    Text {
                        width: 80
                        anchors.verticalCenter: parent.verticalCenter
                        text: container.valueLabel
                        font.pixelSize: 12
                        color: container.enabled ? textElementColorOn : textElementColorOff
                    }
                    TextButton {
                        id: valueButton
                        objectName: container.valueName
                        width: 70
                        visible: dopplerEnabled
                        textButton: container.line ? container.valueText(container.line.value) : "---"
                        tooltipText: container.valueTooltip
                        onClicked: {
                            container.calibBeforeEdit = container.line ? container.line.value : 0
                            editPopup.open()
                        }
                    }
                }
            }
        }
    }

    Corners {
        anchors.fill: parent
        dim: 10
        visible: container.elementHovered
        colorTrigger: container.elementHovered
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: ovtGS.focusOutlineColor
        visible: focusOutlineShown(container)
    }

    Popup {
        id: editPopup
        objectName: "editPopup"
        y: ovtGS.editY
        width: container.width
        height: container.height
        modal: true
        padding: 0
        closePolicy: ovtGS.editClosePolicy
        Overlay.modal: Rectangle { color: ovtGS.editOverlay }
        background: Rectangle {
            color: ovtGS.editBackground
            border.width: 1
            border.color: ovtGS.editBorder
        }

        readonly property bool fieldValid: !!container.line && valueField.fieldValue >= container.line.minValue
                                           && valueField.fieldValue <= container.line.maxValue
        readonly property var focusGroups: [valueField, cancelValueEditing, saveValueEditing]

        onOpened: {
            valueField.externalValue = container.line ? Math.round(container.line.value * 100) / 100 : 0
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
            x: elementMargin
            y: elementMargin
            spacing: 6
            Row {
                spacing: 8
                Text {
                    width: container.width - 2 * elementMargin - 2 * 25 - 16
                    text: container.popupTitle
                    font.pixelSize: 12
                    color: textElementColorOn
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
                            if (container.calibBeforeEdit > 0)
                                container.line.setValue(container.calibBeforeEdit)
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
                    enabled: editPopup.fieldValid
                    onClicked: {
                        if (container.line && !container.line.valid)
                            container.line.reset()
                        editPopup.close()
                    }
                }
            }
            Row {
                spacing: 8
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: container.fieldLabel
                    font.pixelSize: 14
                    color: textElementColorOn
                }
                ValueInputAd {
                    id: valueField
                    objectName: container.fieldName
                    textFieldWidth: 60
                    valid: editPopup.fieldValid
                    fieldMin: container.line ? container.line.minValue : 0
                    fieldMax: container.line ? container.line.maxValue : 0
                    validatorRule: RegularExpressionValidator { regularExpression: /^\d{1,3}\.\d{1,2}$/ }
                    Keys.onReleased: {
                        if (container.line)
                            container.line.setValue(valueField.fieldValue)
                    }
                }
            }
        }
    }
}
