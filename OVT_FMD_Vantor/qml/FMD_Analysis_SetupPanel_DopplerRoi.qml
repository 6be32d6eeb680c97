import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The Doppler ROI page of the FMD setup panel: starts the drawing of the view's `dopplerRoi`, shows and
// edits its centre in pixels and its size in seconds by cm/s, and, in a strip shown while the page is
// hovered or entered, sets the tracer sensitivity of `FMD` and nudges its zero line. The slider shows
// the engine's threshold as it stands, also outside the slider's range.
FMD_Analysis_SetupPanel_Element {
    id: roi_doppler_edit_controls

    readonly property var roi: fmdAnalysis.dopplerRoi
    readonly property real xCalibration: fmdAnalysis.dopplerXCalibrationLine ? fmdAnalysis.dopplerXCalibrationLine.value : 0
    readonly property real yCalibration: fmdAnalysis.dopplerYCalibrationLine ? fmdAnalysis.dopplerYCalibrationLine.value : 0
    readonly property bool roiValid: roi !== null && roi.valid
    readonly property bool roiSized: roi !== null && roi.roiWidth !== 0 && roi.roiHeight !== 0
    readonly property bool linesValid: fmdAnalysis.dopplerXCalibrationLine !== null && fmdAnalysis.dopplerXCalibrationLine.valid
                                       && fmdAnalysis.dopplerYCalibrationLine !== null
                                       && fmdAnalysis.dopplerYCalibrationLine.valid
    property rect roiBeforeEdit: Qt.rect(0, 0, 0, 0)
    property real threshold: fmdAnalysis.dopplerThreshold
    readonly property bool zeroLineShown: settingsManager.getConfigSettingValue("HIDE_FMD_ZEROLINE_ADJ") !== true
    readonly property bool extensionShown: elementHovered || focused

    signal drawingEnabled()

    title: qsTr("DOPPLER ROI")
    hoverExtension: roiViewExtension.height
    focusGroups: [roiCalibrationButton, roiPosition, roiSize, dopplerThresholdSlider2, testButton1, testButton2]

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
        return roi !== null && roi.isValidPosition(Qt.point(roiX.fieldValue, roiY.fieldValue), roiBeforeEdit.width,
                                                   roiBeforeEdit.height, 0)
    }

    function trySize() {
        return roi !== null && roi.isValidPosition(Qt.point(roiBeforeEdit.x, roiBeforeEdit.y),
                                                   roiW.fieldValue * xCalibration, roiH.fieldValue * yCalibration, 0)
    }

    // The engine's value as it stands, without clamping it to the slider's range.
    function mirrorThreshold() {
        if (Math.floor(dopplerThresholdSlider2.value) !== threshold)
            dopplerThresholdSlider2.value = threshold
    }

    onThresholdChanged: mirrorThreshold()
    Component.onCompleted: mirrorThreshold()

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

        Row {
            spacing: 5
            Text {
                width: 50
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Position")
                color: roi_doppler_edit_controls.enabled ? vantorSetupPanel.textElementColorOn
                                                         : vantorSetupPanel.textElementColorOff
                font.pixelSize: 13
            }
            TextButton {
                id: roiPosition
                objectName: "roiPosition"
                width: 110
                height: 22
                visible: fmdAnalysis.dopplerEnabled
                enabled: roi_doppler_edit_controls.roiValid
                text: roi_doppler_edit_controls.roiSized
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
            spacing: 5
            Text {
                width: 50
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Size")
                color: roi_doppler_edit_controls.enabled ? vantorSetupPanel.textElementColorOn
                                                         : vantorSetupPanel.textElementColorOff
                font.pixelSize: 13
            }
            TextButton {
                id: roiSize
                objectName: "roiSize"
                width: 110
                height: 22
                visible: fmdAnalysis.dopplerEnabled
                enabled: roi_doppler_edit_controls.roiValid && roi_doppler_edit_controls.linesValid
                text: roi_doppler_edit_controls.xCalibration > 0 && roi_doppler_edit_controls.yCalibration > 0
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

    // Under the content bar, as wide; shown while the page is hovered or entered.
    Rectangle {
        id: roiViewExtension
        objectName: "roiViewExtension"
        parent: roi_doppler_edit_controls
        y: ovtGS.spcHeight
        width: roi_doppler_edit_controls.width
        height: extensionColumn.height + 2 * ovtGS.spcContentMargin
        visible: roi_doppler_edit_controls.extensionShown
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
                enabled: fmdAnalysis.dopplerEnabled
                minValue: 1
                maxValue: 100
                decimals: 0
                value: 1
                textColorOn: vantorSetupPanel.textElementColorOn
                textColorOff: vantorSetupPanel.textElementColorOff
                onSetValue: (newValue) => {
                    fmdAnalysis.refreshPausedFrame()
                    FMD.dopplerThreshold = Math.round(newValue)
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
                    color: vantorSetupPanel.textElementColorOff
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
                        fmdAnalysis.refreshPausedFrame()
                        FMD.dopplerMoveUpZeroLine()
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
                        fmdAnalysis.refreshPausedFrame()
                        FMD.dopplerMoveDownZeroLine()
                    }
                }
            }
        }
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
        property bool groupsPushed: false

        parent: roi_doppler_edit_controls
        y: ovtGS.editY
        width: roi_doppler_edit_controls.width
        height: ovtGS.spcHeight
        padding: ovtGS.spcContentMargin
        modal: true
        focus: true
        closePolicy: ovtGS.editClosePolicy
        Overlay.modal: Rectangle { color: ovtGS.editOverlay }
        background: Rectangle {
            color: ovtGS.editBackground
            border.color: ovtGS.editBorder
        }

        onVisibleChanged: {
            if (visible && (enableKeyboardNavigation || enableAccessibility)) {
                focusManager.pushGroups(fields.concat([cancelButton, saveButton]))
                groupsPushed = true
            } else if (!visible && groupsPushed) {
                focusManager.popGroups()
                groupsPushed = false
            }
        }
        onOpened: {
            if (!(enableKeyboardNavigation || enableAccessibility) && fields.length > 0)
                fields[0].takeFocus()
        }

        Column {
            spacing: 8
            Row {
                spacing: 5
                Text {
                    width: editor.width - 2 * editor.padding - 60
                    anchors.verticalCenter: parent.verticalCenter
                    text: editor.editTitle
                    color: vantorSetupPanel.textElementColorOn
                    font.pixelSize: 13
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
                    color: enabled ? vantorSetupPanel.textElementColorOn : vantorSetupPanel.textElementColorOff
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
