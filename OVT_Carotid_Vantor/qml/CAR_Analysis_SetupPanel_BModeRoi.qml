import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The "B-MODE ROI" page: starts drawing the view's diameter region, shows and edits its centre, size
// and rotation, and carries the wall tracker's sensitivity. It calls nothing on the engine: the view
// forwards every change of the region and of `imtThreshold`.
Item {
    id: page
    objectName: "bmodeRoiPage"

    property bool externalHovered: false
    readonly property bool elementHovered: hoverArea.hovered || rowHover.hovered || externalHovered
    property bool focused: false
    readonly property var focusGroups: [drawButton, positionButton, sizeButton, rotationButton, sensitivitySlider]
    property rect roiBeforeEdit: Qt.rect(0, 0, 0, 0)
    property real roiAngleBeforeEdit: 0
    readonly property var roi: diameterRoi
    readonly property var line: diameterCalibrationLine
    readonly property real calibration: line ? line.value : 0
    readonly property bool calibrated: !!line && line.valid
    readonly property bool roiValid: !!roi && roi.valid
    readonly property bool hasExtent: !!roi && roi.roiWidth !== 0 && roi.roiHeight !== 0
    readonly property alias positionEditor: positionEditor
    readonly property alias sizeEditor: sizeEditor
    readonly property alias rotationEditor: rotationEditor
    readonly property alias sensitivityRow: sensitivityRow

    signal drawingEnabled()

    // Two decimals at most, trailing zeros dropped.
    function shortText(value) {
        return String(Math.round(value * 100) / 100)
    }

    function positionText() {
        return hasExtent ? Math.floor(roi.roiPosition.x) + " ; " + Math.floor(roi.roiPosition.y) : "---"
    }

    function sizeText() {
        return calibrated && hasExtent
               ? shortText(roi.roiWidth / calibration) + " x " + shortText(roi.roiHeight / calibration) : "---"
    }

    function rotationText() {
        return hasExtent ? Number(roi.roiRotation).toFixed(1) : "--.-"
    }

    function saveBeforeEdit() {
        roiBeforeEdit = Qt.rect(Math.floor(roi.roiPosition.x), Math.floor(roi.roiPosition.y),
                                Math.floor(roi.roiWidth), Math.floor(roi.roiHeight))
        roiAngleBeforeEdit = roi.roiRotation
    }

    function trial(cx, cy, w, h, angle) {
        return !!roi && roi.isValidPosition(Qt.point(cx, cy), w, h, angle)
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
            text: qsTr("B-MODE ROI")
            font.pixelSize: 12
            color: page.elementHovered ? ovtGS.spcTitleColorHovered : ovtGS.spcTitleColor
        }
    }

    component ValueColumn: Column {
        property alias label: labelText.text
        default property alias button: holder.data
        spacing: 2
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        Text {
            id: labelText
            font.pixelSize: 12
            color: page.enabled ? textElementColorOn : textElementColorOff
        }
        Item {
            id: holder
            width: childrenRect.width
            height: 22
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
                imageSource: page.calibrated ? "qrc:/OVT_Common/images/edit2-roi-star.png"
                                             : "qrc:/OVT_Common/images/edit2-roi.png"
                valid: page.roiValid
                tooltipText: qsTr("Draw the ROI")
                onClicked: {
                    if (isReviewMode()) {
                        clearRecordedData()
                        setAnalysisMode()
                    }
                    page.drawingEnabled()
                }
            }

            ValueColumn {
                label: qsTr("Position")
                TextButton {
                    id: positionButton
                    objectName: "positionButton"
                    width: 80
                    enabled: page.roiValid
                    textButton: page.positionText()
                    tooltipText: qsTr("Edit the (x,y) position [px]")
                    onClicked: {
                        page.saveBeforeEdit()
                        positionEditor.open()
                    }
                }
            }

            ValueColumn {
                label: qsTr("Size")
                TextButton {
                    id: sizeButton
                    objectName: "sizeButton"
                    width: 90
                    enabled: page.calibrated && page.roiValid
                    textButton: page.sizeText()
                    tooltipText: qsTr("Edit the size [mm]")
                    onClicked: {
                        page.saveBeforeEdit()
                        sizeEditor.open()
                    }
                }
            }

            ValueColumn {
                label: qsTr("Rotation")
                TextButton {
                    id: rotationButton
                    objectName: "rotationButton"
                    width: 50
                    enabled: page.roiValid
                    textButton: page.rotationText()
                    tooltipText: qsTr("Edit the rotation [degree]")
                    onClicked: {
                        page.saveBeforeEdit()
                        rotationEditor.open()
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

    Item {
        id: sensitivityRow
        objectName: "sensitivityRow"
        anchors.top: parent.bottom
        width: parent.width
        height: 34
        visible: page.elementHovered || page.focused

        // Shown under the pointer, the row keeps the page lit: the pointer can move down onto it.
        HoverHandler { id: rowHover }

        SliderAd {
            id: sensitivitySlider
            objectName: "sensitivitySlider"
            anchors.centerIn: parent
            width: 220
            sliderModel: "light"
            color: "transparent"
            label: qsTr("Sensitivity")
            minValue: 1
            maxValue: 100
            decimals: 0
            value: imtThreshold
            textColorOnStyle: [textElementColorOn, textElementColorOn]
            textColorOffStyle: [textElementColorOff, textElementColorOff]
            onSetValue: (newValue) => imtThreshold = Math.floor(newValue)
        }
    }

    // The editors share their frame: a modal card over the page, closed only by its two buttons.
    component EditorPopup: Popup {
        id: popup
        property string title: ""
        property bool trialPassed: true
        property bool messageOnDisarmed: true
        property var focusGroups: []
        property var firstField: null
        default property alias fields: fieldRow.data
        signal cancelled()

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

        onOpened: {
            if (keyboardNavigationOn())
                focusManager.pushGroups(focusGroups)
            else if (firstField)
                firstField.takeFocus()
        }
        onClosed: {
            if (keyboardNavigationOn())
                focusManager.popGroups()
        }

        readonly property alias cancelButton: cancelButton
        readonly property alias saveButton: saveButton

        Column {
            spacing: 6
            Row {
                spacing: 8
                Text {
                    width: page.width - 2 * elementMargin - 2 * 25 - 16
                    text: popup.title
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
                        popup.cancelled()
                        popup.close()
                    }
                }
                ButtonSet02 {
                    id: saveButton
                    objectName: "saveButton"
                    width: 25
                    height: 25
                    imageSource: "qrc:/OVT_Common/images/ok.png"
                    tooltipText: qsTr("Save")
                    disarmed: !popup.trialPassed
                    onClicked: {
                        page.forceActiveFocus()
                        popup.close()
                    }
                    onDisarmedClicked: {
                        if (popup.messageOnDisarmed)
                            cannotSaveMessage.open()
                    }
                }
            }
            Row {
                id: fieldRow
                spacing: 8
            }
        }
    }

    component EditorLabel: Text {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        font.pixelSize: 14
        color: textElementColorOn
    }

    component EditorField: ValueInputAd {
        textFieldWidth: 60
        labelOn: false
    }

    EditorPopup {
        id: positionEditor
        objectName: "positionEditor"
        title: qsTr("ROI Position Edit")
        firstField: xField
        focusGroups: [xField, yField, positionEditor.cancelButton, positionEditor.saveButton]
        trialPassed: page.trial(xField.fieldValue, yField.fieldValue, page.roiBeforeEdit.width,
                                page.roiBeforeEdit.height, page.roiAngleBeforeEdit)
        onAboutToShow: {
            xField.externalValue = Math.floor(page.roi.roiPosition.x)
            yField.externalValue = Math.floor(page.roi.roiPosition.y)
        }
        onCancelled: page.roi.roiPosition = Qt.point(page.roiBeforeEdit.x, page.roiBeforeEdit.y)

        EditorLabel { text: qsTr("Position") + ":" }
        EditorField {
            id: xField
            objectName: "xField"
            valid: positionEditor.trialPassed
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}$/ }
            Keys.onReleased: page.roi.roiPosition = Qt.point(xField.fieldValue, page.roi.roiPosition.y)
        }
        EditorField {
            id: yField
            objectName: "yField"
            valid: positionEditor.trialPassed
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}$/ }
            Keys.onReleased: page.roi.roiPosition = Qt.point(page.roi.roiPosition.x, yField.fieldValue)
        }
    }

    EditorPopup {
        id: sizeEditor
        objectName: "sizeEditor"
        title: qsTr("ROI Size Edit")
        firstField: wField
        focusGroups: [wField, hField, sizeEditor.cancelButton, sizeEditor.saveButton]
        trialPassed: page.trial(page.roiBeforeEdit.x, page.roiBeforeEdit.y, wField.fieldValue * page.calibration,
                                hField.fieldValue * page.calibration, page.roiAngleBeforeEdit)
        onAboutToShow: {
            wField.externalValue = page.calibration !== 0 ? Number(page.shortText(page.roi.roiWidth / page.calibration)) : 0
            hField.externalValue = page.calibration !== 0 ? Number(page.shortText(page.roi.roiHeight / page.calibration)) : 0
        }
        onCancelled: page.roi.roiSize = Qt.point(page.roiBeforeEdit.width, page.roiBeforeEdit.height)

        EditorLabel { text: qsTr("Size") + ":" }
        EditorField {
            id: wField
            objectName: "wField"
            valid: sizeEditor.trialPassed
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}(\.\d{1,2})?$/ }
            Keys.onReleased: page.roi.roiSize = Qt.point(wField.fieldValue * page.calibration, page.roi.roiHeight)
        }
        EditorField {
            id: hField
            objectName: "hField"
            valid: sizeEditor.trialPassed
            validatorRule: RegularExpressionValidator { regularExpression: /^\d{0,3}(\.\d{1,2})?$/ }
            Keys.onReleased: page.roi.roiSize = Qt.point(page.roi.roiWidth, hField.fieldValue * page.calibration)
        }
    }

    EditorPopup {
        id: rotationEditor
        objectName: "rotationEditor"
        title: qsTr("ROI Rotation Edit")
        firstField: rField
        messageOnDisarmed: false
        focusGroups: [rField, rotationEditor.cancelButton, rotationEditor.saveButton]
        trialPassed: page.trial(page.roiBeforeEdit.x, page.roiBeforeEdit.y, page.roiBeforeEdit.width,
                                page.roiBeforeEdit.height, rField.fieldValue)
        onAboutToShow: rField.externalValue = Number(Number(page.roi.roiRotation).toFixed(1))
        onCancelled: page.roi.roiRotation = page.roiAngleBeforeEdit

        EditorLabel { text: qsTr("Rotation") + ":" }
        EditorField {
            id: rField
            objectName: "rField"
            valid: rotationEditor.trialPassed
            validatorRule: RegularExpressionValidator { regularExpression: /^[+-]?\d{0,2}(\.\d)?$/ }
            Keys.onReleased: page.roi.roiRotation = rField.fieldValue
        }
    }
}
