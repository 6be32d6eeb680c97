import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The "DOPPLER ROI" page of the setup panel's Doppler step: starts the drawing of the view's
// `dopplerRoi`, shows and edits its centre in pixels and its size in seconds by cm/s, and, in a strip
// shown while the page is hovered or entered, sets the tracer sensitivity of `CAR` and nudges its
// zero line. Writes to the region go through its own setters, which refuse a place off the frame.
Item {
    id: roi_doppler_edit_controls
    objectName: "dopplerRoiPage"

    readonly property var roi: dopplerRoi
    readonly property real xCalibration: dopplerXCalibrationLine ? dopplerXCalibrationLine.value : 0
    readonly property real yCalibration: dopplerYCalibrationLine ? dopplerYCalibrationLine.value : 0
    readonly property bool roiValid: !!roi && roi.valid
    readonly property bool roiSized: !!roi && roi.roiWidth !== 0 && roi.roiHeight !== 0
    readonly property bool linesValid: !!dopplerXCalibrationLine && dopplerXCalibrationLine.valid
                                       && !!dopplerYCalibrationLine && dopplerYCalibrationLine.valid
    property rect roiBeforeEdit: Qt.rect(0, 0, 0, 0)
    property bool externalHovered: false
    readonly property bool elementHovered: hoverArea.containsMouse || externalHovered
    property real threshold: dopplerThreshold
    property bool focused: false
    readonly property bool zeroLineShown: settingsManager.getConfigSettingValue("HIDE_CAR_ZEROLINE_ADJ") !== true
    readonly property var focusGroups: zeroLineShown
        ? [roiCalibrationButton, roiPosition, roiSize, dopplerThresholdSlider2, testButton1, testButton2]
        : [roiCalibrationButton, roiPosition, roiSize, dopplerThresholdSlider2]
    readonly property alias positionPopup: positionPopup
    readonly property alias sizePopup: sizePopup

    signal drawingEnabled()

    Keys.onPressed: (event) => pageKeyPressed(roi_doppler_edit_controls, event)

    // Whole seconds to two decimals and cm/s to one, trailing zeros dropped; 0 without calibration.
    function seconds(pixels) {
        return xCalibration > 0 ? Number((pixels / xCalibration).toFixed(2)) : 0
    }

    function velocity(pixels) {
        return yCalibration > 0 ? Number((pixels / yCalibration).toFixed(1)) : 0
    }

    function saveRoi() {
        roiBeforeEdit = Qt.rect(Math.floor(roi.roiPosition.x), Math.floor(roi.roiPosition.y),
                                Math.floor(roi.roiWidth), Math.floor(roi.roiHeight))
    }

    function tryPosition() {
        return !!roi && roi.isValidPosition(Qt.point(roiX.fieldValue, roiY.fieldValue), roiBeforeEdit.width,
                                            roiBeforeEdit.height, 0)
    }

    function trySize() {
        return !!roi && roi.isValidPosition(Qt.point(roiBeforeEdit.x, roiBeforeEdit.y), roiW.fieldValue * xCalibration,
                                            roiH.fieldValue * yCalibration, 0)
    }

    // The engine's value within the slider's range.
    function mirrorThreshold() {
        if (Math.floor(dopplerThresholdSlider2.value) !== threshold)
            dopplerThresholdSlider2.value = Math.min(Math.max(threshold, 1), 100)
    }

    onThresholdChanged: mirrorThreshold()
    Component.onCompleted: mirrorThreshold()

    // Grows over the extension strip while hovered, so that the pointer can move into it.
    MouseArea {
        id: hoverArea
        objectName: "hoverArea"
        width: parent.width
        height: parent.height + (containsMouse ? roiViewExtension.height : 0)
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    Rectangle {
        id: header
        width: parent.width
        height: ovtGS.spcHeaderHeight
        color: roi_doppler_edit_controls.elementHovered ? ovtGS.spcHeaderColorHovered : ovtGS.spcHeaderColor
        Text {
            anchors.centerIn: parent
            text: qsTr("DOPPLER ROI")
            font.pixelSize: 12
            color: roi_doppler_edit_controls.elementHovered ? ovtGS.spcTitleColorHovered : ovtGS.spcTitleColor
        }
    }

    Rectangle {
        id: content
        anchors.top: header.bottom
        width: parent.width
        height: ovtGS.spcContentHeight
        color: roi_doppler_edit_controls.elementHovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor

        Row {
            anchors.centerIn: parent
            spacing: 10

            ButtonSet02 {
                id: roiCalibrationButton
                objectName: "roiCalibrationButton"
                width: 50
                height: 50
                imageSource: "qrc:/OVT_Common/images/edit2-roi.png"
                valid: roi_doppler_edit_controls.roiValid
                tooltipText: qsTr("Draw the ROI")
                onClicked: roi_doppler_edit_controls.drawingEnabled()
            }

            Column {
                spacing: 4
                anchors.verticalCenter: parent.verticalCenter

                Row {
                    spacing: 6
                    Text {
                        width: 50
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Position")
                        font.pixelSize: 12
                        color: roi_doppler_edit_controls.enabled ? textElementColorOn : textElementColorOff
                    }
                    TextButton {
                        id: roiPosition
                        objectName: "roiPosition"
                        width: 110
                        visible: dopplerEnabled
                        enabled: roi_doppler_edit_controls.roiValid
                        textButton: roi_doppler_edit_controls.roiSized
                                    ? Math.floor(roi_doppler_edit_controls.roi.roiPosition.x) + " ; "
                                      + Math.floor(roi_doppler_edit_controls.roi.roiPosition.y)
                                    : "---"
                        tooltipText: qsTr("Edit the (x,y) position [px]")
                        onClicked: {
                            roi_doppler_edit_controls.saveRoi()
                            positionPopup.open()
                        }
                    }
                }
                Row {
                    spacing: 6
                    Text {
                        width: 50
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Size")
                        font.pixelSize: 12
                        color: roi_doppler_edit_controls.enabled ? textElementColorOn : textElementColorOff
                    }
                    TextButton {
                        id: roiSize
                        objectName: "roiSize"
                        width: 110
                        visible: dopplerEnabled
                        enabled: roi_doppler_edit_controls.roiValid && roi_doppler_edit_controls.linesValid
                        textButton: roi_doppler_edit_controls.xCalibration > 0 && roi_doppler_edit_controls.yCalibration > 0
                                    && roi_doppler_edit_controls.roiSized
                                    ? roi_doppler_edit_controls.seconds(roi_doppler_edit_controls.roi.roiWidth) + " x "
                                      + roi_doppler_edit_controls.velocity(roi_doppler_edit_controls.roi.roiHeight)
                                    : "---"
                        tooltipText: qsTr("Edit the size [sec] x [cm/sec]")
                        onClicked: {
                            roi_doppler_edit_controls.saveRoi()
                            sizePopup.open()
                        }
                    }
                }
            }
        }
    }

    // Under the content strip, as wide; the hover area grows over it while the page is hovered.
    Rectangle {
        id: roiViewExtension
        objectName: "roiViewExtension"
        anchors.top: content.bottom
        width: parent.width
        height: extensionColumn.height + 2 * ovtGS.spcContentMargin
        visible: roi_doppler_edit_controls.elementHovered || roi_doppler_edit_controls.focused
        color: roi_doppler_edit_controls.elementHovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor

        Column {
            id: extensionColumn
            x: ovtGS.spcContentMargin
            y: ovtGS.spcContentMargin
            width: parent.width - 2 * ovtGS.spcContentMargin
            spacing: 4

            SliderAd {
                id: dopplerThresholdSlider2
                objectName: "dopplerThresholdSlider2"
                width: parent.width
                height: 30
                label: qsTr("Sensitivity")
                sliderModel: "light"
                enabled: dopplerEnabled
                minValue: 1
                maxValue: 100
                decimals: 0
                value: 1
                textColorOn: textElementColorOn
                textColorOff: textElementColorOff
                onSetValue: (newValue) => {
                    refreshPausedFrame()
                    CAR.dopplerThreshold = Math.round(newValue)
                }
            }

            Row {
                objectName: "zeroLineRow"
                visible: roi_doppler_edit_controls.zeroLineShown
                height: visible ? ovtGS.topBarButtonDim : 0
                spacing: 5
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Zero Line")
                    color: textElementColorOff
                    font.pixelSize: 13
                }
                ButtonSet02 {
                    id: testButton1
                    objectName: "testButton1"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    visible: roi_doppler_edit_controls.zeroLineShown
                    imageSource: "qrc:/OVT_Common/images/MD-Up.png"
                    tooltipText: qsTr("Move up")
                    onClicked: {
                        refreshPausedFrame()
                        CAR.dopplerMoveUpZeroLine()
                    }
                }
                ButtonSet02 {
                    id: testButton2
                    objectName: "testButton2"
                    width: ovtGS.topBarButtonDim
                    height: ovtGS.topBarButtonDim
                    visible: roi_doppler_edit_controls.zeroLineShown
                    imageSource: "qrc:/OVT_Common/images/MD-Down.png"
                    tooltipText: qsTr("Move down")
                    onClicked: {
                        refreshPausedFrame()
                        CAR.dopplerMoveDownZeroLine()
                    }
                }
            }
        }
    }

    Corners {
        anchors.fill: parent
        dim: 10
        visible: roi_doppler_edit_controls.elementHovered
        colorTrigger: roi_doppler_edit_controls.elementHovered
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: ovtGS.focusOutlineColor
        visible: focusOutlineShown(roi_doppler_edit_controls)
    }

    component RoiEditor: Popup {
        id: editor
        property string editTitle: ""
        property string label: ""
        property bool trial: false
        property var fields: []
        property alias cancelButton: cancelButton
        property alias saveButton: saveButton
        default property alias fieldData: fieldRow.data
        signal cancelled()

        y: ovtGS.editY
        width: roi_doppler_edit_controls.width
        height: roi_doppler_edit_controls.height
        padding: 0
        modal: true
        closePolicy: ovtGS.editClosePolicy
        Overlay.modal: Rectangle { color: ovtGS.editOverlay }
        background: Rectangle {
            color: ovtGS.editBackground
            border.width: 1
            border.color: ovtGS.editBorder
        }

        onOpened: {
            if (keyboardNavigationOn())
                focusManager.pushGroups(fields.concat([cancelButton, saveButton]))
            else if (fields.length > 0)
                fields[0].takeFocus()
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
                    width: editor.width - 2 * elementMargin - 2 * 25 - 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: editor.editTitle
                    color: textElementColorOn
                    font.pixelSize: 12
                }
                ButtonSet02 {
                    id: cancelButton
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/cancel.png"
                    tooltipText: qsTr("Cancel")
                    onClicked: {
                        editor.cancelled()
                        editor.close()
                    }
                }
                ButtonSet02 {
                    id: saveButton
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/ok.png"
                    tooltipText: qsTr("Save")
                    disarmed: !editor.trial
                    onClicked: {
                        roiX.textFieldFocus = false
                        roiY.textFieldFocus = false
                        roiW.textFieldFocus = false
                        roiH.textFieldFocus = false
                        editor.close()
                    }
                    onDisarmedClicked: cannotSaveMessage.open()
                }
            }
            Row {
                id: fieldRow
                spacing: 5
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: editor.label
                    color: enabled ? textElementColorOn : textElementColorOff
                    font.pixelSize: 14
                }
            }
        }
    }

    component RoiField: ValueInputAd {
        textFieldWidth: 60
        labelOn: false
    }

    RoiEditor {
        id: positionPopup
        objectName: "positionPopup"
        editTitle: qsTr("doppler ROI Edit")
        label: qsTr("Position")
        trial: roi_doppler_edit_controls.tryPosition()
        fields: [roiX, roiY]
        cancelButton.objectName: "cancelEditingPosition"
        saveButton.objectName: "saveEditingPosition"
        onCancelled: roi_doppler_edit_controls.roi.roiPosition = Qt.point(roi_doppler_edit_controls.roiBeforeEdit.x,
                                                                          roi_doppler_edit_controls.roiBeforeEdit.y)

        RoiField {
            id: roiX
            objectName: "roiX"
            externalValue: roi_doppler_edit_controls.roi ? Math.floor(roi_doppler_edit_controls.roi.roiPosition.x) : 0
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}$/ }
            valid: positionPopup.trial
            Keys.onReleased: roi_doppler_edit_controls.roi.roiPosition = Qt.point(fieldValue,
                                                                                  roi_doppler_edit_controls.roi.roiPosition.y)
        }
        RoiField {
            id: roiY
            objectName: "roiY"
            externalValue: roi_doppler_edit_controls.roi ? Math.floor(roi_doppler_edit_controls.roi.roiPosition.y) : 0
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}$/ }
            valid: positionPopup.trial
            Keys.onReleased: roi_doppler_edit_controls.roi.roiPosition = Qt.point(roi_doppler_edit_controls.roi.roiPosition.x,
                                                                                  fieldValue)
        }
    }

    RoiEditor {
        id: sizePopup
        objectName: "sizePopup"
        editTitle: qsTr("Doppler ROI Edit")
        label: qsTr("Size")
        trial: roi_doppler_edit_controls.trySize()
        fields: [roiW, roiH]
        cancelButton.objectName: "cancelSizeEdit"
        saveButton.objectName: "saveSizeEdit"
        onCancelled: roi_doppler_edit_controls.roi.roiSize = Qt.point(roi_doppler_edit_controls.roiBeforeEdit.width,
                                                                      roi_doppler_edit_controls.roiBeforeEdit.height)

        RoiField {
            id: roiW
            objectName: "roiW"
            externalValue: roi_doppler_edit_controls.roi ? roi_doppler_edit_controls.seconds(roi_doppler_edit_controls.roi.roiWidth) : 0
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}\.\d{1,2}$/ }
            valid: sizePopup.trial
            Keys.onReleased: {
                if (fieldValue > 0)
                    roi_doppler_edit_controls.roi.roiSize = Qt.point(fieldValue * roi_doppler_edit_controls.xCalibration,
                                                                     roi_doppler_edit_controls.roi.roiHeight)
            }
        }
        RoiField {
            id: roiH
            objectName: "roiH"
            externalValue: roi_doppler_edit_controls.roi ? roi_doppler_edit_controls.velocity(roi_doppler_edit_controls.roi.roiHeight) : 0
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}\.\d{1,2}$/ }
            valid: sizePopup.trial
            Keys.onReleased: {
                if (fieldValue > 0)
                    roi_doppler_edit_controls.roi.roiSize = Qt.point(roi_doppler_edit_controls.roi.roiWidth,
                                                                     fieldValue * roi_doppler_edit_controls.yCalibration)
            }
        }
    }
}
