import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The B-mode ROI page of the FMD setup panel: starts the drawing of the view's `diameterRoi`, shows
// its centre in pixels and its size in millimetres, and edits each in a small modal editor. The region
// never rotates, so every typed value is tried with rotation 0.
FMD_Analysis_SetupPanel_Element {
    id: roiPage

    readonly property var roi: fmdAnalysis.diameterRoi
    readonly property var line: fmdAnalysis.diameterCalibrationLine
    readonly property bool roiValid: roi !== null && roi.valid
    readonly property bool lineValid: line !== null && line.valid
    readonly property real calibration: line ? line.value : 0
    readonly property bool roiSized: roi !== null && roi.roiWidth !== 0 && roi.roiHeight !== 0
    property rect roiBeforeEdit: Qt.rect(0, 0, 0, 0)

    signal drawingEnabled()

    title: qsTr("B-MODE ROI")
    focusGroups: [roiDrawButton, positionButton, sizeButton]

    // Millimetres with at most two decimals.
    function mm(pixels) {
        return calibration > 0 ? Number((pixels / calibration).toFixed(2)) : 0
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
                                                   roiW.fieldValue * calibration, roiH.fieldValue * calibration, 0)
    }

    ButtonSet02 {
        id: roiDrawButton
        objectName: "roiDrawButton"
        width: 50
        height: 50
        imageSource: roiPage.lineValid ? "qrc:/OVT_Common/images/edit2-roi-star.png"
                                       : "qrc:/OVT_Common/images/edit2-roi.png"
        valid: roiPage.roiValid
        tooltipText: qsTr("Draw the ROI")
        onClicked: roiPage.drawingEnabled()
    }

    Column {
        spacing: 4

        Row {
            spacing: 5
            Text {
                width: 55
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Position")
                color: roiPage.enabled ? vantorSetupPanel.textElementColorOn : vantorSetupPanel.textElementColorOff
                font.pixelSize: 13
            }
            TextButton {
                id: positionButton
                objectName: "positionButton"
                width: 110
                height: 22
                enabled: roiPage.roiValid
                text: roiPage.roiSized ? Math.floor(roiPage.roi.roiPosition.x) + " ; " + Math.floor(roiPage.roi.roiPosition.y)
                                       : "---"
                tooltipText: qsTr("Edit the (x,y) position [px]")
                onClicked: {
                    roiPage.saveRoi()
                    positionPopup.open()
                }
            }
        }

        Row {
            spacing: 5
            Text {
                width: 55
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Size")
                color: roiPage.enabled ? vantorSetupPanel.textElementColorOn : vantorSetupPanel.textElementColorOff
                font.pixelSize: 13
            }
            TextButton {
                id: sizeButton
                objectName: "sizeButton"
                width: 110
                height: 22
                enabled: roiPage.lineValid && roiPage.roiValid
                text: roiPage.lineValid && roiPage.roiSized
                      ? roiPage.mm(roiPage.roi.roiWidth) + " x " + roiPage.mm(roiPage.roi.roiHeight) : "---"
                tooltipText: qsTr("Edit the size [mm]")
                onClicked: {
                    roiPage.saveRoi()
                    sizePopup.open()
                }
            }
        }
    }

    // The two editors: a title row with Cancel and Save, and a label with two fields.
    component RoiEditor: Popup {
        id: editor
        property string label: ""
        property bool trial: false
        property var fields: []
        default property alias fieldData: fieldRow.data
        signal cancelled()
        property bool groupsPushed: false

        parent: roiPage
        y: ovtGS.editY
        width: roiPage.width
        height: roiPage.height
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
                    text: qsTr("ROI Edit")
                    color: vantorSetupPanel.textElementColorOn
                    font.pixelSize: 13
                }
                ButtonSet02 {
                    id: cancelButton
                    objectName: "cancelButton"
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
                    objectName: "saveButton"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/ok.png"
                    tooltipText: qsTr("Save")
                    disarmed: !editor.trial
                    onClicked: {
                        for (const field of editor.fields)
                            field.textFieldFocus = false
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
        label: qsTr("Position")
        trial: roiPage.tryPosition()
        fields: [roiX, roiY]
        onCancelled: roiPage.roi.roiPosition = Qt.point(roiPage.roiBeforeEdit.x, roiPage.roiBeforeEdit.y)

        RoiField {
            id: roiX
            objectName: "roiX"
            externalValue: roiPage.roi ? Math.floor(roiPage.roi.roiPosition.x) : 0
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}$/ }
            valid: positionPopup.trial
            Keys.onReleased: roiPage.roi.roiPosition = Qt.point(fieldValue, roiPage.roi.roiPosition.y)
        }
        RoiField {
            id: roiY
            objectName: "roiY"
            externalValue: roiPage.roi ? Math.floor(roiPage.roi.roiPosition.y) : 0
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}$/ }
            valid: positionPopup.trial
            Keys.onReleased: roiPage.roi.roiPosition = Qt.point(roiPage.roi.roiPosition.x, fieldValue)
        }
    }

    RoiEditor {
        id: sizePopup
        objectName: "sizePopup"
        label: qsTr("Size") + ":"
        trial: roiPage.trySize()
        fields: [roiW, roiH]
        onCancelled: roiPage.roi.roiSize = Qt.point(roiPage.roiBeforeEdit.width, roiPage.roiBeforeEdit.height)

        RoiField {
            id: roiW
            objectName: "roiW"
            externalValue: roiPage.roi ? roiPage.mm(roiPage.roi.roiWidth) : 0
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}(\.\d{1,2})?$/ }
            valid: sizePopup.trial
            Keys.onReleased: {
                if (!isNaN(fieldValue))
                    roiPage.roi.roiSize = Qt.point(fieldValue * roiPage.calibration, roiPage.roi.roiHeight)
            }
        }
        RoiField {
            id: roiH
            objectName: "roiH"
            externalValue: roiPage.roi ? roiPage.mm(roiPage.roi.roiHeight) : 0
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}(\.\d{1,2})?$/ }
            valid: sizePopup.trial
            Keys.onReleased: {
                if (!isNaN(fieldValue))
                    roiPage.roi.roiSize = Qt.point(roiPage.roi.roiWidth, fieldValue * roiPage.calibration)
            }
        }
    }
}
