import QtQuick
import QtQuick.Controls
import OVTCommon 1.0

// The setup area of the FMD analysis view: a stack of four steps (timeline, B-mode, Doppler, blood
// pressure) walked with goNext/goBack, the calibration length lists its pages share, and the wiring that
// turns a page's request to draw into the preparation of the view's line or region. What the pages show
// and edit lives in the view (`fmdAnalysis`).
Item {
    id: setupPanel

    readonly property int idxItem: stack.currentItem ? stack.currentItem.idxItem : -1
    readonly property string title: stack.currentItem ? stack.currentItem.title : ""
    readonly property var focusGroups: stack.currentItem ? stack.currentItem.focusGroups : []
    readonly property ListModel calibrationLengthModel: diameterCalibrationLengths
    property int diameterCalibrationIndex: 5
    property int dopplerCalibrationXIndex: 3
    property int dopplerCalibrationYIndex: 0
    property var activeSelector: null
    property int elementMargin: 5
    property color bgElement: ovtGS.menuItemColorBackground
    property color textElementColorOn: "#cccccc"
    property color textElementColorOff: "gray"
    readonly property int squareSize: 65
    readonly property int moveTime: 500

    property ListModel diameterCalibrationLengths: ListModel {
        ListElement { text: "5"; length: 5 }
        ListElement { text: "10"; length: 10 }
        ListElement { text: "15"; length: 15 }
        ListElement { text: "20"; length: 20 }
        ListElement { text: "25"; length: 25 }
        ListElement { text: "30"; length: 30 }
        ListElement { text: "35"; length: 35 }
        ListElement { text: "40"; length: 40 }
    }

    property ListModel dopplerCalibrationXValues: ListModel {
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

    property ListModel dopplerCalibrationYValues: ListModel {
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

    // The interval manager's minima, as the short-video message names them.
    readonly property int shortVideoSeconds: fmdAnalysis.isFmdAnalysisMode()
                                             ? intervalHolder.baselineTimeMin + intervalHolder.ischemiaTimeMin
                                               + intervalHolder.vasodilationTimeMin
                                             : intervalHolder.baselineTimeMin + intervalHolder.vasodilationTimeMin
    readonly property string shortVideoMessage:
        qsTr("This video is less than %1 sec long.").arg(shortVideoSeconds) + " "
        + qsTr("You will be able to analyze the video but only instantaneous values will be generated.") + " "
        + (fmdAnalysis.isFmdAnalysisMode() ? qsTr("FMD value will not be calculated.")
                                           : qsTr("Vasodilation value will not be calculated."))

    function findIndexByValue(model, key, value) {
        for (let i = 0; i < model.count; ++i) {
            if (model.get(i)[key] === value)
                return i
        }
        return -1
    }

    function setDiameterCalibrationLength(value) {
        const index = findIndexByValue(diameterCalibrationLengths, "length", value)
        if (index < 0)
            return false
        diameterCalibrationIndex = index
        // Also when the entry was chosen already: the line's length may have been set apart from it.
        applyDiameterLength()
        return true
    }

    function setDopplerCalibrationX(value) {
        const index = findIndexByValue(dopplerCalibrationXValues, "value", value)
        if (index < 0)
            return false
        dopplerCalibrationXIndex = index
        applyDopplerXLength()
        return true
    }

    function setDopplerCalibrationY(value) {
        const index = findIndexByValue(dopplerCalibrationYValues, "value", value)
        if (index < 0)
            return false
        dopplerCalibrationYIndex = index
        applyDopplerYLength()
        return true
    }

    // The selections of the stored media file being reopened, taken once, before any line gets a
    // length (the view stores every new length in that file).
    property bool selectionsRestored: false

    function restoreSelections() {
        if (selectionsRestored)
            return
        selectionsRestored = true
        const file = FMD.currentStudyFile
        if (fmdAnalysis.sourceType === "Stored video file" && file) {
            setDiameterCalibrationLength(file.calLineLength)
            setDopplerCalibrationX(file.dopplerXLength)
            setDopplerCalibrationY(file.dopplerYLength)
        }
    }

    function applyDiameterLength() {
        restoreSelections()
        if (fmdAnalysis.diameterCalibrationLine)
            fmdAnalysis.diameterCalibrationLine.logicalLength = diameterCalibrationLengths.get(diameterCalibrationIndex).length
    }

    function applyDopplerXLength() {
        restoreSelections()
        if (fmdAnalysis.dopplerXCalibrationLine)
            fmdAnalysis.dopplerXCalibrationLine.logicalLength = dopplerCalibrationXValues.get(dopplerCalibrationXIndex).value
    }

    function applyDopplerYLength() {
        restoreSelections()
        if (fmdAnalysis.dopplerYCalibrationLine)
            fmdAnalysis.dopplerYCalibrationLine.logicalLength = dopplerCalibrationYValues.get(dopplerCalibrationYIndex).value
    }

    function goNext(currentIdx) {
        if (currentIdx === 0)
            stack.push(bmodeStep)
        else if (currentIdx === 1)
            stack.push(dopplerStep)
        else if (currentIdx === 2)
            stack.push(bloodPressureStep)
    }

    function goBack(currentIdx) {
        if (currentIdx === 1 || currentIdx === 2 || currentIdx === 3)
            stack.pop()
    }

    // Drawing requests of the pages.
    function startLine(line, selector) {
        line.reset()
        selector.enabled = true
        activeSelector = selector
    }

    function startRoi(roi, isDoppler) {
        if (fmdAnalysis.diameterRoi && !isDoppler)
            fmdAnalysis.diameterRoi.visible = false
        if (fmdAnalysis.dopplerRoi && isDoppler)
            fmdAnalysis.dopplerRoi.visible = false
        const target = isDoppler ? fmdAnalysis.mediaPanel.aROI_rectangleVP_doppler : fmdAnalysis.mediaPanel.aROI_rectangleVP
        if (!target) {
            console.log("no region to draw in the media panel")
            return
        }
        if (isDoppler)
            fmdAnalysis.dopplerRoi = target
        else
            fmdAnalysis.diameterRoi = target
        target.rotationEnabled = false
        target.startCreation()
        activeSelector = target
    }

    onDiameterCalibrationIndexChanged: applyDiameterLength()
    onDopplerCalibrationXIndexChanged: applyDopplerXLength()
    onDopplerCalibrationYIndexChanged: applyDopplerYLength()

    // The work area hands its lines over after the panel is made: each takes the selection then.
    Connections {
        target: fmdAnalysis
        function onDiameterCalibrationLineChanged() { setupPanel.applyDiameterLength() }
        function onDopplerXCalibrationLineChanged() { setupPanel.applyDopplerXLength() }
        function onDopplerYCalibrationLineChanged() { setupPanel.applyDopplerYLength() }
    }

    Component.onCompleted: {
        restoreSelections()
        applyDiameterLength()
        applyDopplerXLength()
        applyDopplerYLength()
    }

    StackView {
        id: stack
        objectName: "setupStack"
        anchors.fill: parent
        initialItem: timelineStep

        pushEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: stack.width; to: 0; duration: setupPanel.moveTime; easing.type: Easing.OutExpo }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: setupPanel.moveTime }
            }
        }
        pushExit: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: 0; to: -stack.width; duration: setupPanel.moveTime; easing.type: Easing.OutExpo }
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: setupPanel.moveTime }
            }
        }
        popEnter: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: -stack.width; to: 0; duration: setupPanel.moveTime; easing.type: Easing.OutExpo }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: setupPanel.moveTime }
            }
        }
        popExit: Transition {
            ParallelAnimation {
                NumberAnimation { property: "x"; from: 0; to: stack.width; duration: setupPanel.moveTime; easing.type: Easing.OutExpo }
                NumberAnimation { property: "opacity"; from: 1; to: 0; duration: setupPanel.moveTime }
            }
        }
    }

    // The info button of a step: it opens the step's popup and lights all pages of the step.
    component InfoButton: ButtonSet02 {
        property var infoModel: []
        width: ovtGS.topBarButtonDim
        height: ovtGS.topBarButtonDim
        anchors.verticalCenter: parent.verticalCenter
        imageSource: "qrc:/OVT_Common/images/info.png"
        backgroundOn: true
        tooltipEnabled: false
        onClicked: {
            stepInfo.infoModel = infoModel
            stepInfo.open()
        }
    }

    // Every step's help, under the title of the step on top.
    InfoMessage {
        id: stepInfo
        objectName: "setupInfo"
        title: setupPanel.title
    }

    Component {
        id: timelineStep

        Item {
            readonly property int idxItem: 0
            readonly property string title: qsTr("Timeline setup")
            readonly property var focusGroups: [timelinePage, timelineInfo]
            objectName: "timelineStep"
            enabled: true

            Row {
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: ovtGS.spcSpacing
                height: ovtGS.spcHeight

                Item { width: setupPanel.squareSize; height: setupPanel.squareSize }

                Item {
                    width: 580
                    height: ovtGS.spcHeight

                    FMD_Analysis_SetupPanel_Timeline {
                        id: timelinePage
                        objectName: "timelinePage"
                        enabled: true
                        externalHovered: timelineInfo.hovered
                    }

                    Rectangle {
                        id: shortVideoCover
                        objectName: "shortVideoCover"
                        anchors.fill: parent
                        visible: !intervalHolder.valid
                        color: setupPanel.bgElement

                        // Takes the pointer, so that the timeline cannot be edited.
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            acceptedButtons: Qt.AllButtons
                        }

                        Row {
                            anchors.fill: parent
                            anchors.margins: setupPanel.elementMargin
                            spacing: setupPanel.elementMargin

                            ButtonSet02 {
                                width: 24
                                height: 24
                                imageSource: "qrc:/OVT_Common/images/warning.png"
                                colorOn: "red"
                                borderOn: false
                                tooltipEnabled: false
                            }

                            Text {
                                objectName: "shortVideoText"
                                width: parent.width - 24 - parent.spacing
                                text: setupPanel.shortVideoMessage
                                wrapMode: Text.WordWrap
                                color: setupPanel.textElementColorOn
                                font.pixelSize: 13
                            }
                        }
                    }
                }

                InfoButton {
                    id: timelineInfo
                    objectName: "timelineInfo"
                    infoModel: [{ section: qsTr("TIMELINE"), content: setupPanel.timelineInfoText() }]
                }
            }
        }
    }

    function timelineInfoText() {
        if (!intervalHolder.valid)
            return shortVideoMessage
        const h = intervalHolder
        const note = fmdAnalysis.isVideoFileSource
                     ? (fmdAnalysis.isFmdAnalysisMode()
                        ? qsTr("Note: the sum of the three values cannot be greater than the duration of the video clip.")
                        : qsTr("Note: the sum of the two values cannot be greater than the duration of the video clip."))
                     : qsTr("You can enable an acoustic alert that advises you of the passage from one interval to another.")
        if (fmdAnalysis.isFmdAnalysisMode())
            return qsTr("Set baseline, ischemia and vasodilation time, then press the 'Next' button.") + "<br><br>"
                   + qsTr("Baseline") + qsTr(" [%1..%2 sec]").arg(h.baselineTimeMin).arg(h.baselineTimeMax) + "<br>"
                   + qsTr("Ischemia") + qsTr(" [%1..%2 sec]").arg(h.ischemiaTimeMin).arg(h.ischemiaTimeMax) + "<br>"
                   + qsTr("Vasodilation") + qsTr(" [%1..%2 sec]").arg(h.vasodilationTimeMin).arg(h.vasodilationTimeMax)
                   + "<br><br>" + note
        return qsTr("Set baseline and vasodilation time, then press the NEXT button.") + "<br><br>"
               + qsTr("Baseline") + qsTr(" [%1..%2 sec]").arg(h.baselineTimeMin).arg(h.baselineTimeMax) + "<br>"
               + qsTr("Vasodilation") + qsTr(" [%1..%2 sec]").arg(h.vasodilationTimeMin).arg(h.vasodilationTimeMax)
               + "<br><br>" + note
    }

    Component {
        id: bmodeStep

        Item {
            id: bmodeItem
            readonly property int idxItem: 1
            readonly property string title: qsTr("B-Mode setup")
            readonly property var focusGroups: [calibrationPage, roiPage, bmodeInfo]
            objectName: "bmodeStep"
            enabled: stack.currentItem === bmodeItem

            Row {
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: ovtGS.spcSpacing
                height: ovtGS.spcHeight

                Item { width: setupPanel.squareSize; height: setupPanel.squareSize }

                Item {
                    width: 250
                    height: ovtGS.spcHeight
                    FMD_Analysis_SetupPanel_BModeCalibration {
                        id: calibrationPage
                        objectName: "bmodeCalibrationPage"
                        enabled: !fmdAnalysis.dataCollecting && !fmdAnalysis.isProbeSource
                        externalHovered: bmodeInfo.hovered
                        onDrawingEnabled: setupPanel.startLine(fmdAnalysis.diameterCalibrationLine,
                                                               fmdAnalysis.diameterCalibrationLineSelector)
                    }
                }

                Item {
                    width: 250
                    height: ovtGS.spcHeight
                    FMD_Analysis_SetupPanel_BModeRoi {
                        id: roiPage
                        objectName: "bmodeRoiPage"
                        enabled: true
                        externalHovered: bmodeInfo.hovered
                        onDrawingEnabled: setupPanel.startRoi(fmdAnalysis.diameterRoi, false)
                    }
                }

                InfoButton {
                    id: bmodeInfo
                    objectName: "bmodeInfo"
                    infoModel: [
                        { section: qsTr("CALIBRATION"),
                          content: qsTr("Click the 'Trace the Line' button and draw a line of known length on the image.") + " "
                                   + qsTr("The length can be chosen from the dropdown menu.") + "<br>"
                                   + qsTr("You can directly enter or edit the calibration value in the text field.") + "<br>"
                                   + qsTr("You can resize the calibration line with the mouse, dragging its extremities.") },
                        { section: qsTr("ROI"),
                          content: qsTr("Click the 'Draw the ROI' button and draw a rectangle on the image.") + " "
                                   + qsTr("If the image is calibrated, you can just click inside the vessel and the ROI is automatically traced.") + "<br>"
                                   + qsTr("You can directly enter or edit the position and the size of the ROI in the text fields.") + "<br>"
                                   + qsTr("You can resize and move the ROI with the mouse, dragging it or its extremities.") }
                    ]
                }
            }
        }
    }

    Component {
        id: dopplerStep

        Item {
            readonly property int idxItem: 2
            readonly property string title: qsTr("Doppler setup")
            readonly property var focusGroups: [dopplerSwitch, xPage, yPage, dopplerRoiPage, dopplerInfo]
            objectName: "dopplerStep"
            enabled: true

            Row {
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: ovtGS.spcSpacing
                height: ovtGS.spcHeight

                Item {
                    id: dopplerSwitch
                    objectName: "dopplerSwitchBlock"
                    readonly property bool blockHovered: switchHover.containsMouse || dopplerSwitchControl.hovered
                    width: 65
                    height: ovtGS.spcHeight
                    activeFocusOnTab: false

                    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility

                    function tabKey(event, forward) {
                        if (navigationOn) {
                            if (forward)
                                focusManager.focusNextGroup()
                            else
                                focusManager.focusPreviousGroup()
                            if (!keyboardActive)
                                keyboardActive = true
                        }
                        event.accepted = true
                    }

                    Keys.onTabPressed: (event) => tabKey(event, true)
                    Keys.onBacktabPressed: (event) => tabKey(event, false)
                    Keys.onPressed: (event) => {
                        if (navigationOn && (event.key === Qt.Key_Space || event.key === Qt.Key_Enter
                                             || event.key === Qt.Key_Return)) {
                            fmdAnalysis.dopplerEnabled = !fmdAnalysis.dopplerEnabled
                            if (!keyboardActive)
                                keyboardActive = true
                            event.accepted = true
                        }
                    }

                    MouseArea {
                        id: switchHover
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.NoButton
                    }

                    Rectangle {
                        width: parent.width
                        height: ovtGS.spcHeaderHeight
                        color: dopplerSwitch.blockHovered ? ovtGS.spcHeaderColorHovered : ovtGS.spcHeaderColor
                        Text {
                            anchors.centerIn: parent
                            text: qsTr("ENABLE")
                            font.pixelSize: 12
                            color: dopplerSwitch.blockHovered ? ovtGS.spcTitleColorHovered : ovtGS.spcTitleColor
                        }
                    }

                    Rectangle {
                        y: ovtGS.spcHeaderHeight
                        width: parent.width
                        height: ovtGS.spcContentHeight
                        color: dopplerSwitch.blockHovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor
                        border.width: 1
                        border.color: dopplerSwitch.blockHovered ? ovtGS.colorOn : "transparent"

                        Item {
                            anchors.centerIn: parent
                            width: 44
                            height: 24
                            SwitchAd {
                                id: dopplerSwitchControl
                                objectName: "dopplerSwitch"
                                trigger: fmdAnalysis.dopplerEnabled
                                tooltipText: fmdAnalysis.dopplerEnabled ? qsTr("Disable Doppler analysis")
                                                                        : qsTr("Enable Doppler analysis")
                                onClicked: fmdAnalysis.dopplerEnabled = !fmdAnalysis.dopplerEnabled
                            }
                        }
                    }

                    Corners {
                        anchors.fill: parent
                        dim: 10
                        colorOff: "transparent"
                        colorTrigger: dopplerSwitch.blockHovered || dopplerInfo.hovered
                    }

                    Rectangle {
                        anchors.fill: parent
                        color: "transparent"
                        border.width: 2
                        border.color: ovtGS.focusOutlineColor
                        visible: enableKeyboardNavigation && !enableAccessibility && keyboardActive
                                 && dopplerSwitch.activeFocus
                    }
                }

                Item {
                    width: 240
                    height: ovtGS.spcHeight
                    FMD_Analysis_SetupPanel_DopplerCalibrationX {
                        id: xPage
                        objectName: "dopplerXPage"
                        enabled: fmdAnalysis.dopplerEnabled && !fmdAnalysis.dataCollecting
                        externalHovered: dopplerInfo.hovered
                        onDrawingEnabled: setupPanel.startLine(fmdAnalysis.dopplerXCalibrationLine,
                                                               fmdAnalysis.dopplerXCalibrationLineSelector)
                    }
                }

                Item {
                    width: 240
                    height: ovtGS.spcHeight
                    FMD_Analysis_SetupPanel_DopplerCalibrationY {
                        id: yPage
                        objectName: "dopplerYPage"
                        enabled: fmdAnalysis.dopplerEnabled && !fmdAnalysis.dataCollecting
                        externalHovered: dopplerInfo.hovered
                        onDrawingEnabled: setupPanel.startLine(fmdAnalysis.dopplerYCalibrationLine,
                                                               fmdAnalysis.dopplerYCalibrationLineSelector)
                    }
                }

                Item {
                    width: 240
                    height: ovtGS.spcHeight
                    FMD_Analysis_SetupPanel_DopplerRoi {
                        id: dopplerRoiPage
                        objectName: "dopplerRoiPage"
                        enabled: fmdAnalysis.dopplerEnabled
                        externalHovered: dopplerInfo.hovered
                        onDrawingEnabled: setupPanel.startRoi(fmdAnalysis.dopplerRoi, true)
                    }
                }

                InfoButton {
                    id: dopplerInfo
                    objectName: "dopplerInfo"
                    infoModel: [
                        { section: qsTr("ENABLE"), content: qsTr("Use the switch to enable or disable the Doppler analysis.") },
                        { section: qsTr("X CALIBRATION"),
                          content: qsTr("Click the 'Trace the Line' button and draw a line of known temporal length on the x-axis.") + "<br>"
                                   + qsTr("You can directly enter or edit the calibration value in the text field.") },
                        { section: qsTr("Y CALIBRATION"),
                          content: qsTr("Click the 'Trace the Line' button and draw a line of known velocity on the y-axis.") + "<br>"
                                   + qsTr("You can directly enter or edit the calibration value in the text field.") },
                        { section: qsTr("ROI"),
                          content: qsTr("Click the 'Draw the ROI' button and draw a rectangle on the image.") + "<br>"
                                   + qsTr("You can directly enter or edit the position and the size of the ROI in the text fields.") + "<br>"
                                   + qsTr("You can resize and move the ROI with the mouse, dragging it or its extremities.") },
                        { section: qsTr("SENSITIVITY"), content: qsTr("Adjust the Sensitivity value of the algorithm.") },
                        { section: qsTr("ZERO LINE"), content: qsTr("Manually adjust the position of the zero line.") }
                    ]
                }
            }
        }
    }

    Component {
        id: bloodPressureStep

        Item {
            id: bloodPressureItem
            readonly property int idxItem: 3
            readonly property string title: qsTr("Blood pressure setup")
            readonly property var focusGroups: [bloodPressurePage, bloodPressureInfo]
            objectName: "bloodPressureStep"
            enabled: stack.currentItem === bloodPressureItem

            Row {
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: ovtGS.spcSpacing
                height: ovtGS.spcHeight

                Item {
                    width: 250
                    height: ovtGS.spcHeight
                    FMD_Analysis_SetupPanel_BloodPressure {
                        id: bloodPressurePage
                        enabled: true
                        externalHovered: bloodPressureInfo.hovered
                    }
                }

                InfoButton {
                    id: bloodPressureInfo
                    objectName: "bloodPressureInfo"
                    infoModel: [{ section: qsTr("BLOOD PRESSURE"),
                                  content: qsTr("Enter the systolic and diastolic blood pressure values.") }]
                }
            }
        }
    }
}
