import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The setup area of the carotid analysis view: one step of pages at a time (Stiffness and IMT, IMT,
// Plaques, Doppler), the calibration lengths the pages share and the drawing a page started last. The
// pages keep no measurement: they read and write the view's lines, regions and switches, so that a
// step made again shows the same values.
Item {
    id: setupPanel
    objectName: "vantorSetupPanel"

    property int panelIndex: -1
    readonly property int stiffnessPanelIndex: 0
    readonly property int imtPanelIndex: 1
    readonly property int plaquePanelIndex: 2
    readonly property int dopplerPanelIndex: 3

    property alias calibrationLengthModel: calibrationLengths
    property int calibrationIndex: 5
    property int dopplerCalibrationXIndex: 3
    property int dopplerCalibrationYIndex: 0
    property var activeSelector: null
    readonly property var focusGroups: stack.currentItem && stack.currentItem.focusGroups
                                       ? stack.currentItem.focusGroups : []

    property int elementMargin: 5
    property color textElementColorOn: "#cccccc"
    property color textElementColorOff: "gray"

    readonly property var currentStep: stack.currentItem

    ListModel {
        id: calibrationLengths
        ListElement { text: "5"; length: 5 }
        ListElement { text: "10"; length: 10 }
        ListElement { text: "15"; length: 15 }
        ListElement { text: "20"; length: 20 }
        ListElement { text: "25"; length: 25 }
        ListElement { text: "30"; length: 30 }
        ListElement { text: "35"; length: 35 }
        ListElement { text: "40"; length: 40 }
        ListElement { text: "45"; length: 45 }
        ListElement { text: "50"; length: 50 }
    }

    ListModel {
        id: dopplerCalibrationXValues
        ListElement { text: "1"; value: 1 }
        ListElement { text: "2"; value: 2 }
        ListElement { text: "3"; value: 3 }
        ListElement { text: "4"; value: 4 }
        ListElement { text: "5"; value: 5 }
        ListElement { text: "6"; value: 6 }
        ListElement { text: "7"; value: 7 }
        ListElement { text: "8"; value: 8 }
        ListElement { text: "9"; value: 9 }
        ListElement { text: "10"; value: 10 }
    }

    ListModel {
        id: dopplerCalibrationYValues
        ListElement { text: "100"; value: 100 }
        ListElement { text: "110"; value: 110 }
        ListElement { text: "120"; value: 120 }
        ListElement { text: "130"; value: 130 }
        ListElement { text: "140"; value: 140 }
        ListElement { text: "150"; value: 150 }
        ListElement { text: "160"; value: 160 }
        ListElement { text: "170"; value: 170 }
        ListElement { text: "180"; value: 180 }
        ListElement { text: "190"; value: 190 }
        ListElement { text: "200"; value: 200 }
        ListElement { text: "220"; value: 220 }
        ListElement { text: "250"; value: 250 }
        ListElement { text: "300"; value: 300 }
    }

    function findIndexByValue(model, key, value) {
        for (let i = 0; i < model.count; ++i) {
            if (model.get(i)[key] === value)
                return i
        }
        return -1
    }

    function setCalibrationLength(value) {
        const index = findIndexByValue(calibrationLengths, "length", value)
        if (index < 0)
            return false
        calibrationIndex = index
        return true
    }

    function setDopplerCalibrationX(value) {
        const index = findIndexByValue(dopplerCalibrationXValues, "value", value)
        if (index < 0)
            return false
        dopplerCalibrationXIndex = index
        return true
    }

    function setDopplerCalibrationY(value) {
        const index = findIndexByValue(dopplerCalibrationYValues, "value", value)
        if (index < 0)
            return false
        dopplerCalibrationYIndex = index
        return true
    }

    // Until the stored lengths are read, a line keeps its own: a length given earlier would be written
    // into the stored file over the one to be read.
    property bool lengthsRead: false

    // A line made anew by a new work area takes the selected length as well.
    function applyDiameterLength() {
        if (lengthsRead && diameterCalibrationLine)
            diameterCalibrationLine.logicalLength = calibrationLengths.get(calibrationIndex).length
    }

    function applyDopplerXLength() {
        if (lengthsRead && dopplerXCalibrationLine)
            dopplerXCalibrationLine.logicalLength = dopplerCalibrationXValues.get(dopplerCalibrationXIndex).value
    }

    function applyDopplerYLength() {
        if (lengthsRead && dopplerYCalibrationLine)
            dopplerYCalibrationLine.logicalLength = dopplerCalibrationYValues.get(dopplerCalibrationYIndex).value
    }

    onCalibrationIndexChanged: applyDiameterLength()
    onDopplerCalibrationXIndexChanged: applyDopplerXLength()
    onDopplerCalibrationYIndexChanged: applyDopplerYLength()

    Connections {
        target: carotidAnalysis
        function onDiameterCalibrationLineChanged() { setupPanel.applyDiameterLength() }
        function onDopplerXCalibrationLineChanged() { setupPanel.applyDopplerXLength() }
        function onDopplerYCalibrationLineChanged() { setupPanel.applyDopplerYLength() }
    }

    // A reopened stored file brings the lengths it was calibrated with; unlisted ones keep the default.
    Component.onCompleted: {
        const file = CAR.currentStudyFile
        if (sourceType === "Stored video file" && file) {
            setCalibrationLength(file.calLineLength)
            setDopplerCalibrationX(file.dopplerXLength)
            setDopplerCalibrationY(file.dopplerYLength)
        }
        lengthsRead = true
        applyDiameterLength()
        applyDopplerXLength()
        applyDopplerYLength()
    }

    onPanelIndexChanged: {
        if (panelIndex < 0 || panelIndex >= steps.length)
            return
        stack.replace(stack.currentItem, steps[panelIndex])
    }

    // ---- The pages' keyboard model ----

    function keyboardNavigationOn() {
        return enableKeyboardNavigation || enableAccessibility
    }

    function focusOutlineShown(item) {
        return enableKeyboardNavigation && !enableAccessibility && keyboardActive && item.activeFocus
    }

    // Tab and Backtab walk the groups, Space, Enter or Return enter a page, Escape leaves it.
    function pageKeyPressed(page, event) {
        if (!keyboardNavigationOn())
            return
        const key = event.key
        if (key === Qt.Key_Tab) {
            focusManager.focusNextGroup()
        } else if (key === Qt.Key_Backtab) {
            focusManager.focusPreviousGroup()
        } else if ((key === Qt.Key_Space || key === Qt.Key_Enter || key === Qt.Key_Return) && !page.focused) {
            page.focused = true
            focusManager.pushGroups(page.focusGroups)
        } else if (key === Qt.Key_Escape && page.focused) {
            focusManager.popGroups()
            page.focused = false
        } else {
            return
        }
        keyboardActive = true
        event.accepted = true
    }

    // ---- What the pages ask for ----

    function startDiameterLine() {
        diameterCalibrationLine.reset()
        diameterCalibrationLineSelector.enabled = true
        activeSelector = diameterCalibrationLineSelector
    }

    function startDiameterRoi() {
        if (diameterRoi)
            diameterRoi.visible = false
        diameterRoi = mediaPanel.aROI_rectangleVP
        diameterRoi.startCreation()
        activeSelector = diameterRoi
    }

    function startDopplerXLine() {
        dopplerXCalibrationLine.reset()
        dopplerXCalibrationLineSelector.enabled = true
        activeSelector = dopplerXCalibrationLineSelector
    }

    function startDopplerYLine() {
        dopplerYCalibrationLine.reset()
        dopplerYCalibrationLineSelector.enabled = true
        activeSelector = dopplerYCalibrationLineSelector
    }

    function startDopplerRoi() {
        if (dopplerRoi)
            dopplerRoi.visible = false
        dopplerRoi = mediaPanel.aROI_rectangleVP_doppler
        dopplerRoi.startCreation()
        activeSelector = dopplerRoi
    }

    readonly property string calibrationInfo: qsTr("Click the 'Trace the Line' button and draw a line of known length on the image.")
        + " " + qsTr("The length can be chosen from the dropdown menu.")
        + "<br>" + qsTr("You can directly enter or edit the calibration value in the text field.")
        + "<br>" + qsTr("You can resize the calibration line with the mouse, dragging its extremities.")
    readonly property string roiInfo: qsTr("Click the 'Draw the ROI' button and draw a rectangle on the image.")
        + " " + qsTr("If the image is calibrated, you can just click inside the vessel and the ROI is automatically traced.")
        + "<br>" + qsTr("You can directly enter or edit the position, the size and the rotation angle of the ROI in the text fields.")
        + "<br>" + qsTr("You can resize, move and rotate the ROI with the mouse, dragging it or its extremities.")
    readonly property string sensitivityInfo: qsTr("Adjust the Sensitivity value of the algorithm.")

    readonly property var stiffnessInfo: [
        { section: qsTr("CALIBRATION"), content: calibrationInfo },
        { section: qsTr("ROI"), content: roiInfo },
        { section: qsTr("SENSITIVITY"), content: sensitivityInfo },
        { section: qsTr("BLOOD PRESSURE"), content: qsTr("Enter the systolic and diastolic blood pressure values.") }
    ]
    readonly property var imtInfo: [
        { section: qsTr("CALIBRATION"), content: calibrationInfo },
        { section: qsTr("ROI"), content: roiInfo },
        { section: qsTr("SENSITIVITY"), content: sensitivityInfo }
    ]
    readonly property var plaquesInfo: [
        { section: qsTr("CALIBRATION"), content: calibrationInfo },
        { section: qsTr("BORDERS"), content: qsTr("Click the 'Trace the borders' to start drawing the borders.")
            + "<br>" + qsTr("Left-click to set the points of the first border and right-click to finish drawing.")
            + "<br>" + qsTr("Left-click to set the points of the second border and right-click to finish drawing.")
            + "<br>" + qsTr("The central line will be shown automatically.")
            + "<br>" + qsTr("Hovering over the borders and the central line will show the points; you can drag the points to edit the borders and the central line.") },
        { section: qsTr("PLAQUES"), content: qsTr("Click the 'Trace the plaques' button to start drawing a plaque.")
            + "<br>" + qsTr("Left-click to set the points of the plaque and right-click to finish drawing.")
            + "<br>" + qsTr("Hovering over the plaque will show the points; you can drag the points to edit the plaque.")
            + "<br>" + qsTr("Select a plaque to show its results.") },
        { section: qsTr("DELETE"), content: qsTr("Once you have selected a plaque you can click on the 'Delete' button to remove it.") }
    ]
    readonly property var dopplerInfo: [
        { section: qsTr("ENABLE"), content: qsTr("Use the switch to enable or disable the Doppler analysis.") },
        { section: qsTr("X CALIBRATION"), content: qsTr("Click the 'Trace the Line' button and draw a line of known temporal length on the x-axis.")
            + "<br>" + qsTr("You can directly enter or edit the calibration value in the text field.") },
        { section: qsTr("Y CALIBRATION"), content: qsTr("Click the 'Trace the Line' button and draw a line of known velocity on the y-axis.")
            + "<br>" + qsTr("You can directly enter or edit the calibration value in the text field.") },
        { section: qsTr("ROI"), content: qsTr("Click the 'Draw the ROI' button and draw a rectangle on the image.")
            + "<br>" + qsTr("You can directly enter or edit the position and the size of the ROI in the text fields.")
            + "<br>" + qsTr("You can resize and move the ROI with the mouse, dragging it or its extremities.") },
        { section: qsTr("SENSITIVITY"), content: sensitivityInfo },
        { section: qsTr("ZERO LINE"), content: qsTr("Manually adjust the position of the zero line.") }
    ]

    readonly property var steps: [stiffnessStep, imtStep, plaquesStep, dopplerStep]

    StackView {
        id: stack
        objectName: "setupStack"
        anchors.fill: parent
        clip: true
        initialItem: Rectangle {
            objectName: "setupPlaceholder"
            color: "steelblue"
        }

        replaceEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: stack.width; to: 0; duration: 500; easing.type: Easing.OutExpo }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 500 }
            }
        }
        replaceExit: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: 0; to: -stack.width; duration: 500; easing.type: Easing.OutExpo }
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 500 }
            }
        }
    }

    // ---- Steps ----

    component EmptySquare: Item {
        width: 65
        height: 65
    }

    Component {
        id: stiffnessStep
        Item {
            id: stiffness
            objectName: "stiffnessStep"
            readonly property string infoTitle: qsTr("Stiffness and IMT analysis")
            readonly property var infoModel: setupPanel.stiffnessInfo
            readonly property alias infoButton: info.button
            readonly property alias infoPopup: info.popup
            readonly property alias calibrationPage: calibration
            readonly property alias roiPage: roi
            readonly property alias bloodPressurePage: bloodPressure
            readonly property var focusGroups: [calibration, roi, bloodPressure, info.button]

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                spacing: ovtGS.spcSpacing
                EmptySquare {}
                CAR_Analysis_SetupPanel_Calibration {
                    id: calibration
                    width: 240
                    height: ovtGS.spcHeight
                    externalHovered: info.hovered
                    enabled: !dataCollecting && !isProbeSource
                    onDrawingEnabled: setupPanel.startDiameterLine()
                }
                CAR_Analysis_SetupPanel_BModeRoi {
                    id: roi
                    width: 350
                    height: ovtGS.spcHeight
                    externalHovered: info.hovered
                    onDrawingEnabled: setupPanel.startDiameterRoi()
                }
                CAR_Analysis_SetupPanel_BloodPressure {
                    id: bloodPressure
                    width: 240
                    height: ovtGS.spcHeight
                    externalHovered: info.hovered
                    enabled: true
                }
                InfoSquare {
                    id: info
                    title: stiffness.infoTitle
                    model: stiffness.infoModel
                }
            }
        }
    }

    Component {
        id: imtStep
        Item {
            id: imt
            objectName: "imtStep"
            readonly property string infoTitle: qsTr("IMT Analysis")
            readonly property var infoModel: setupPanel.imtInfo
            readonly property alias infoButton: info.button
            readonly property alias infoPopup: info.popup
            readonly property alias calibrationPage: calibration
            readonly property alias roiPage: roi
            readonly property var focusGroups: [calibration, roi, info.button]

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                spacing: ovtGS.spcSpacing
                EmptySquare {}
                CAR_Analysis_SetupPanel_Calibration {
                    id: calibration
                    width: 240
                    height: ovtGS.spcHeight
                    externalHovered: info.hovered
                    enabled: !dataCollecting && !isProbeSource
                    onDrawingEnabled: setupPanel.startDiameterLine()
                }
                CAR_Analysis_SetupPanel_BModeRoi {
                    id: roi
                    width: 350
                    height: ovtGS.spcHeight
                    externalHovered: info.hovered
                    onDrawingEnabled: setupPanel.startDiameterRoi()
                }
                InfoSquare {
                    id: info
                    title: imt.infoTitle
                    model: imt.infoModel
                }
            }
        }
    }

    Component {
        id: plaquesStep
        Item {
            id: plaques
            objectName: "plaquesStep"
            readonly property string infoTitle: qsTr("Plaques Analysis")
            readonly property var infoModel: setupPanel.plaquesInfo
            readonly property alias infoButton: info.button
            readonly property alias infoPopup: info.popup
            readonly property alias calibrationPage: calibration
            readonly property alias plaquesPage: plaquesPage
            readonly property var focusGroups: [calibration, plaquesPage, info.button]

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                spacing: ovtGS.spcSpacing
                EmptySquare {}
                CAR_Analysis_SetupPanel_Calibration {
                    id: calibration
                    width: 240
                    height: ovtGS.spcHeight
                    externalHovered: info.hovered
                    enabled: !dataCollecting && !isProbeSource
                    onDrawingEnabled: setupPanel.startDiameterLine()
                }
                CAR_Analysis_SetupPanel_Plaques {
                    id: plaquesPage
                    width: 350
                    height: ovtGS.spcHeight
                    canvas: mediaPanel ? mediaPanel.canvas : null
                    calibration: diameterCalibrationLine ? diameterCalibrationLine.value : 0
                    externalHovered: info.hovered
                    Component.onCompleted: singleImagePlaquesControls = plaquesPage
                    Component.onDestruction: {
                        if (singleImagePlaquesControls === plaquesPage)
                            singleImagePlaquesControls = null
                    }
                }
                InfoSquare {
                    id: info
                    title: plaques.infoTitle
                    model: plaques.infoModel
                }
            }
        }
    }

    Component {
        id: dopplerStep
        Item {
            id: doppler
            objectName: "dopplerStep"
            readonly property string infoTitle: qsTr("Stiffness and IMT analysis - Doppler setup")
            readonly property var infoModel: setupPanel.dopplerInfo
            readonly property alias infoButton: info.button
            readonly property alias infoPopup: info.popup
            readonly property alias dopplerSwitchBlock: switchBlock
            readonly property alias dopplerXPage: dopplerX
            readonly property alias dopplerYPage: dopplerY
            readonly property alias dopplerRoiPage: dopplerRoiPage
            readonly property var focusGroups: [dopplerSwitch, dopplerX, dopplerY, dopplerRoiPage, info.button]

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                spacing: ovtGS.spcSpacing

                // The Doppler switch: shows and flips the view's `dopplerEnabled`.
                Item {
                    id: switchBlock
                    objectName: "dopplerSwitchBlock"
                    width: 65
                    height: ovtGS.spcHeight
                    enabled: !dataCollecting
                    readonly property bool hovered: blockHover.hovered || dopplerSwitch.hovered
                    readonly property bool lit: hovered || info.hovered

                    HoverHandler { id: blockHover }

                    Rectangle {
                        id: switchHeader
                        width: parent.width
                        height: ovtGS.spcHeaderHeight
                        color: switchBlock.hovered ? ovtGS.spcHeaderColorHovered : ovtGS.spcHeaderColor
                        Text {
                            anchors.centerIn: parent
                            text: qsTr("ENABLE")
                            font.pixelSize: 12
                            color: switchBlock.hovered ? ovtGS.spcTitleColorHovered : ovtGS.spcTitleColor
                        }
                    }
                    Rectangle {
                        anchors.top: switchHeader.bottom
                        width: parent.width
                        height: ovtGS.spcContentHeight
                        color: switchBlock.hovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor

                        SwitchAd {
                            id: dopplerSwitch
                            objectName: "dopplerSwitch"
                            anchors.centerIn: parent
                            enabled: switchBlock.enabled
                            trigger: dopplerEnabled
                            tooltipText: dopplerEnabled ? qsTr("Disable Doppler analysis")
                                                        : qsTr("Enable Doppler analysis")
                            onClicked: dopplerEnabled = !dopplerEnabled

                        }
                    }
                    Corners {
                        anchors.fill: parent
                        dim: 10
                        visible: switchBlock.lit
                        colorTrigger: switchBlock.lit
                    }
                }
                CAR_Analysis_SetupPanel_DopplerCalibrationX {
                    id: dopplerX
                    width: 240
                    height: ovtGS.spcHeight
                    externalHovered: info.hovered
                    enabled: dopplerEnabled && !dataCollecting
                    onDrawingEnabled: setupPanel.startDopplerXLine()
                }
                CAR_Analysis_SetupPanel_DopplerCalibrationY {
                    id: dopplerY
                    width: 240
                    height: ovtGS.spcHeight
                    externalHovered: info.hovered
                    enabled: dopplerEnabled && !dataCollecting
                    onDrawingEnabled: setupPanel.startDopplerYLine()
                }
                CAR_Analysis_SetupPanel_DopplerROI {
                    id: dopplerRoiPage
                    width: 240
                    height: ovtGS.spcHeight
                    externalHovered: info.hovered
                    enabled: dopplerEnabled
                    onDrawingEnabled: setupPanel.startDopplerRoi()
                }
                InfoSquare {
                    id: info
                    title: doppler.infoTitle
                    model: doppler.infoModel
                }
            }
        }
    }

    // The info button of a step in its 65 x 65 square, with the step's info popup.
    component InfoSquare: Item {
        id: square
        property string title: ""
        property var model: []
        readonly property bool hovered: infoButton.hovered
        readonly property alias button: infoButton
        readonly property alias popup: infoPopup
        width: 65
        height: 65

        ButtonSet02 {
            id: infoButton
            objectName: "infoButton"
            anchors.centerIn: parent
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/info.png"
            backgroundOn: true
            tooltipEnabled: false
            onClicked: infoPopup.open()
        }

        InfoMessage {
            id: infoPopup
            objectName: "infoPopup"
            title: square.title
            infoModel: square.model
        }
    }
}
