import QtQuick
import QtQuick.Window
import Nuvrel 1.0
import OVTCommon 1.0

// The charts column of the FMD review: the mean-diameter chart, on which outliers are cut and the
// diameter references dragged, the command bar of the editing tools, and the shear-rate or
// flow-velocity chart. Everything it shows and edits is the review's state, reached through `review`;
// the recomputation it asks for is the review's too.
Item {
    id: charts
    objectName: "chartsColumn"

    // The review view (FMD_Review) whose state the charts show and edit.
    property var review

    readonly property var phases: review.intervalHolder
    readonly property var player: review.player
    readonly property var fmdGS: review.fmdGS
    readonly property bool flowMediated: review.analysisMode === "FMD"
    readonly property real ischemiaEnd: phases.values[0] + phases.values[1]
    readonly property real vasodilationEnd: phases.values[0] + phases.values[1] + phases.values[2]
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    readonly property bool flowVelocityHidden: settingsManager.getConfigSettingValue("HIDE_FMD_FLOW_VELOCITY") === true
    readonly property bool dopplerResultsShown: settingsManager.getConfigSettingValue("SHOW_DOPPLER_INST_RESULTS") === true
    readonly property int buttonDim: ovtGS.topBarButtonDim

    readonly property bool baselineGripActive: gripActive(diameterBaselineGrip) || gripActive(shearBaselineGrip)
                                               || gripActive(velocityBaselineGrip)
    readonly property bool ischemiaGripActive: gripActive(diameterIschemiaGrip) || gripActive(shearIschemiaGrip)
                                               || gripActive(velocityIschemiaGrip)
    readonly property bool vasodilationGripActive: gripActive(diameterVasodilationGrip)
                                                   || gripActive(shearVasodilationGrip)
                                                   || gripActive(velocityVasodilationGrip)
    // The column's focus groups, in the review's order.
    readonly property var focusGroups: [meanDiameterPanel, editActionButton, undoButton, redoButton, restoreButton,
                                        recomputeButton, cursorButton, timelineButton, shearRatePanel]
    // The review's property of the reference line under the pointer's press, "" for none.
    readonly property string pressedLine: {
        for (const line of [baselineDiameterLine, maximumDiameterLine, recoveryDiameterLine, maximumTimeDiameterLine,
                            baselineShearLine, baselineShearLineDummy, maximumShearLine, maximumTimeDiameterLineShear,
                            baselineVelocityLine, baselineVelocityLineDummy, maximumVelocityLine,
                            maximumTimeDiameterLineVelocity]) {
            if (line.pressed)
                return line.index
        }
        return ""
    }
    property bool meanDiameterPanelEntered: false
    property bool shearRatePanelEntered: false
    property bool toolGroupsPushed: false
    // Undo and redo recompute themselves: the chart's own signal then does not again.
    property bool recomputingByCommand: false

    // What the review reaches: the focus groups, the chart that replays and reports the cuts, and the
    // lines whose value fields light up while pressed.
    readonly property alias meanDiameterPanel: meanDiameterPanel
    readonly property alias shearRatePanel: shearRatePanel
    readonly property alias meanDiameterGraph: meanDiameterGraph
    readonly property alias shearRateGraph: shearRateGraph
    readonly property alias flowVelocityGraph: flowVelocityGraph
    readonly property alias editActionButton: editActionButton
    readonly property alias undoButton: undoButton
    readonly property alias redoButton: redoButton
    readonly property alias restoreButton: restoreButton
    readonly property alias recomputeButton: recomputeButton
    readonly property alias cursorButton: cursorButton
    readonly property alias timelineButton: timelineButton
    readonly property alias baselineDiameterLine: baselineDiameterLine
    readonly property alias maximumDiameterLine: maximumDiameterLine
    readonly property alias recoveryDiameterLine: recoveryDiameterLine
    readonly property alias maximumTimeDiameterLine: maximumTimeDiameterLine
    readonly property alias baselineShearLine: baselineShearLine
    readonly property alias maximumShearLine: maximumShearLine
    readonly property alias baselineVelocityLine: baselineVelocityLine
    readonly property alias maximumVelocityLine: maximumVelocityLine

    onPressedLineChanged: review.pressedReferenceLine = pressedLine

    function gripActive(grip) {
        return grip.hovered || grip.pressed || grip.focused
    }

    // ---- Tools: at most one is on ----

    // The tool's own focus groups are on the focus manager while it is on; switching straight to
    // another tool takes them off first, so that the stack does not grow.
    function switchTool(flag, groups) {
        const on = !review[flag]
        if (toolGroupsPushed) {
            toolGroupsPushed = false
            focusManager.popGroups()
        }
        review.editAction = false
        review.eyeAction = false
        review.showIntervalsGuides = false
        review[flag] = on
        if (on) {
            toolGroupsPushed = true
            focusManager.pushGroups(groups, review)
        }
    }

    function toggleCut() {
        switchTool("editAction", [meanDiameterGraph, editActionButton])
    }

    function toggleCursor() {
        switchTool("eyeAction", [diameterTooltip, shearRateTooltip, flowVelocityTooltip, cursorButton])
    }

    function toggleTimeline() {
        switchTool("showIntervalsGuides", [diameterBaselineGrip, diameterIschemiaGrip, diameterVasodilationGrip,
                                           timelineButton])
    }

    function undoCut() {
        recomputingByCommand = true
        meanDiameterGraph.undo()
        recomputingByCommand = false
        review.recomputeValues()
    }

    function redoCut() {
        recomputingByCommand = true
        meanDiameterGraph.redo()
        recomputingByCommand = false
        review.recomputeValues()
    }

    // A completed move of a phase boundary.
    function phaseMoved() {
        review.setDocumentTimes()
        review.recomputeValues()
    }

    function showShearRate(shear) {
        review.shearRateGraphVisible = shear
        review.flowVelocityGraphVisible = !shear
    }

    // ---- Keyboard: the two chart panels as group containers ----

    function panelKeys(event, entered, innerGroups, enter) {
        if (!navigationOn)
            return
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            if (event.key === Qt.Key_Tab)
                focusManager.focusNextGroup()
            else
                focusManager.focusPreviousGroup()
            keyboardActive = true
            event.accepted = true
        } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
            if (!entered) {
                enter(true)
                focusManager.pushGroups(innerGroups, review)
            }
            event.accepted = true
        } else if (event.key === Qt.Key_Escape && entered) {
            enter(false)
            focusManager.popGroups()
            event.accepted = true
        }
    }

    // A diameter reference moved by the operator (mouse or keys) changes the diameter chart.
    function markDiameterLine(line) {
        if (line.pressed || line.activeFocus)
            review.modified_meanDiameterGraph = true
    }

    function markDopplerLine(line) {
        if (line.pressed || line.activeFocus)
            review.modified_shearRateGraph = true
    }

    Connections {
        target: charts.review
        function onBaselineDiameterChanged() { charts.markDiameterLine(baselineDiameterLine) }
        function onMaximumDiameterChanged() { charts.markDiameterLine(maximumDiameterLine) }
        function onRecoveryDiameterChanged() { charts.markDiameterLine(recoveryDiameterLine) }
        function onBaselineShearChanged() {
            charts.markDopplerLine(baselineShearLine)
            charts.markDopplerLine(baselineShearLineDummy)
        }
        function onMaximumShearChanged() { charts.markDopplerLine(maximumShearLine) }
        function onBaselineVelocityChanged() {
            charts.markDopplerLine(baselineVelocityLine)
            charts.markDopplerLine(baselineVelocityLineDummy)
        }
        function onMaximumVelocityChanged() { charts.markDopplerLine(maximumVelocityLine) }
    }

    // A cut, undo, redo or restore of the chart; only a cut made with the tool recomputes here, so that
    // the replay of the stored cuts at loading does not.
    Connections {
        target: meanDiameterGraph
        function onEdited() {
            charts.review.modified_meanDiameterGraph = true
            if (charts.review.editAction && !charts.recomputingByCommand)
                charts.review.recomputeValues()
        }
    }

    // An arrow-key step of a focused grip is a completed move; a mouse drag completes on release. The
    // keys go to the grip or, after a press, to its pointer area.
    Connections {
        target: charts.phases
        function onUpdate() {
            const grips = [diameterBaselineGrip, diameterIschemiaGrip, diameterVasodilationGrip,
                           shearBaselineGrip, shearIschemiaGrip, shearVasodilationGrip,
                           velocityBaselineGrip, velocityIschemiaGrip, velocityVasodilationGrip]
            if (grips.some(grip => grip.pressed))
                return
            for (let item = charts.Window.activeFocusItem; item; item = item.parent) {
                if (grips.indexOf(item) >= 0) {
                    charts.phaseMoved()
                    return
                }
            }
        }
    }

    // ---- Parts ----

    // The time axis the three charts share.
    component PhaseChart: GraphItem {
        anchors.fill: parent
        anchors.margins: 8
        clip: true
        interval: charts.player ? Math.floor(charts.player.durationSeconds) : 0
        visualize: GraphItem.FixedVisualize
        intervals: charts.phases.values
        intervalsLabels: charts.review.showIntervalsGuides
        intervalEvenColor: "#FF252525"
        intervalOddColor: "#FF202020"
        valueLabelsColor: charts.fmdGS.graphLabelsColorOn
    }

    component Grip: GraphVerticalLineAd {
        holder: charts.phases
        areaOn: true
        visible: enabled
        snapX: graph && charts.player ? graph.timeToPx(charts.player.realPosition - charts.player.startAt) : 0
        onReleased: charts.phaseMoved()
    }

    component ReferenceLine: GraphHorizonatalLine {
        holder: charts.review
        enabled: !charts.review.toolActive
    }

    component Tooltip: GraphTooltip {
        targetPlayer: charts.player
        enabled: charts.review.eyeAction
        visible: enabled
        verticalBarColor: "yellow"
        playerPointColor: "#A0FFFF00"
        playerLabelColor: "#A0FFFF00"
    }

    component PanelBackground: Item {
        anchors.fill: parent
        anchors.margins: 8

        Image {
            anchors.fill: parent
            source: "qrc:/OVT_Common/images/diagonalStripes.jpg"
            fillMode: Image.Tile
            sourceSize: Qt.size(100, 100)
        }

        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: 0.65
        }
    }

    component RangeButton: ButtonSet02 {
        width: 20
        height: 20
    }

    component BarButton: ButtonSet02 {
        width: charts.buttonDim
        height: charts.buttonDim
    }

    component ChartSwitch: TextButton {
        height: 24
        color: "black"
        fontPixelSize: 13
        hoveredSensitive: true
        tooltipEnabled: false
        textColorEnabled: ovtGS.menuItemColorOff
        textColorDisabled: ovtGS.menuItemColorOn
    }

    // The areas under a Doppler curve above its baseline over the vasodilation, and up to the time of
    // the maximum while that line is adjusted.
    component DopplerArea: GraphArea {
        property var baselineLine
        property var ischemiaGrip
        property var vasodilationGrip
        property var maximumTimeLine
        areaInterval: [ischemiaGrip.lineX, vasodilationGrip.lineX]
        highlightInterval: [ischemiaGrip.lineX, maximumTimeLine.lineX]
        graphBaseline: baselineLine.lineY
        showHighlight: charts.flowMediated && (maximumTimeDiameterLine.hovered || maximumTimeDiameterLine.pressed)
    }

    Column {
        anchors.fill: parent

        // ---- Mean diameter ----
        Rectangle {
            id: meanDiameterPanel
            objectName: "meanDiameterPanel"
            width: parent.width
            height: (parent.height - graphBar.height) / 2
            color: "transparent"
            border.width: 2
            border.color: keyboardActive && (activeFocus || meanDiameterGraph.activeFocus || diameterTooltip.activeFocus)
                          ? ovtGS.focusOutlineColor
                          : (charts.review.editAction && !keyboardActive ? "red" : ovtGS.menuItemColorOff)

            readonly property bool controlsShown: panelHover.hovered || charts.meanDiameterPanelEntered
                                                  || (keyboardActive && activeFocus)

            Keys.onPressed: (event) => charts.panelKeys(event, charts.meanDiameterPanelEntered,
                                                         [moveDownButton, moveUpButton, zoomInButton, zoomOutButton,
                                                          resetGraphButton, baselineDiameterLine, maximumDiameterLine,
                                                          recoveryDiameterLine, maximumTimeDiameterLine],
                                                         entered => charts.meanDiameterPanelEntered = entered)

            HoverHandler {
                id: panelHover
            }

            PanelBackground {}

            EditableGraphItem {
                id: meanDiameterGraph
                objectName: "meanDiameterGraph"

                readonly property real zoomStep: 0.8

                // The pivot, else the series' first valid value; at the first showing the stored range
                // when both its ends are set.
                function resetVisualization(firstTime, pivot) {
                    translation = 0
                    charts.review.modified_meanDiameterGraph = !firstTime
                    const stored = [charts.review.minMeanDiameterChartValue, charts.review.maxMeanDiameterChartValue]
                    if (firstTime && stored[0] > 0 && stored[1] > 0) {
                        min = stored[0]
                        max = stored[1]
                        return
                    }
                    const value = pivot !== undefined ? pivot : (values ? values.getFirstValidValue() : NaN)
                    if (!values || !values.isValid(value) || !isFinite(value)) {
                        min = 1
                        max = 2
                        return
                    }
                    min = value
                    max = value * 1.15
                }

                function zoomIn() {
                    const c = (min + max) / 2
                    const lo = zoomStep * min + (1 - zoomStep) * c
                    max = zoomStep * max + (1 - zoomStep) * c
                    min = lo
                    charts.review.modified_meanDiameterGraph = true
                }

                function zoomOut() {
                    const c = (min + max) / 2
                    const k = (1 - zoomStep) / zoomStep
                    const lo = min / zoomStep - k * c
                    max = max / zoomStep - k * c
                    min = lo
                    charts.review.modified_meanDiameterGraph = true
                }

                // An eighth of the span; lower values put the curve higher.
                function moveUp() {
                    const step = (max - min) / 8
                    max -= step
                    min -= step
                    charts.review.modified_meanDiameterGraph = true
                }

                function moveDown() {
                    const step = (max - min) / 8
                    max += step
                    min += step
                    charts.review.modified_meanDiameterGraph = true
                }

                anchors.fill: parent
                anchors.margins: 8
                clip: true
                values: charts.review.meanDiameterData
                color: charts.fmdGS.meanDiameterLineColor
                scaling: GraphItem.FixedScaling
                min: 1
                max: 2
                interval: charts.player ? Math.floor(charts.player.durationSeconds) : 0
                visualize: GraphItem.FixedVisualize
                intervals: charts.phases.values
                intervalsLabels: charts.review.showIntervalsGuides
                intervalEvenColor: "#FF252525"
                intervalOddColor: "#FF202020"
                valueLabelsColor: charts.fmdGS.graphLabelsColorOn
                editingEnabled: charts.review.editAction
                selectionColor: Qt.rgba(1, 0, 0, 0.2)

                Keys.onEscapePressed: (event) => {
                    if (!charts.meanDiameterPanelEntered) {
                        event.accepted = false
                        return
                    }
                    charts.meanDiameterPanelEntered = false
                    focusManager.popGroups()
                    event.accepted = true
                }

                ReferenceLine {
                    id: baselineDiameterLine
                    objectName: "baselineDiameterLine"
                    index: "baselineDiameter"
                    label: qsTr("BASELINE")
                    visualizeIntervals: charts.review.windows.baseline
                    visible: !charts.review.baselineFault
                }

                ReferenceLine {
                    id: maximumDiameterLine
                    objectName: "maximumDiameterLine"
                    index: "maximumDiameter"
                    label: qsTr("MAXIMUM")
                    visualizeIntervals: charts.review.windows.maximum
                    visible: !charts.review.maximumFault
                }

                ReferenceLine {
                    id: recoveryDiameterLine
                    objectName: "recoveryDiameterLine"
                    index: "recoveryDiameter"
                    label: qsTr("RECOVERY")
                    // No recovery window in the vasodilation mode, where the line stays hidden.
                    visualizeIntervals: charts.review.windows.recovery || [0, 0]
                    visible: !charts.review.recoveryFault
                }

                GraphVerticalLine {
                    id: maximumTimeDiameterLine
                    objectName: "maximumTimeDiameterLine"
                    holder: charts.review
                    index: "maximumTimeDiameter"
                    label: qsTr("MAXIMUM DIAMETER TIME")
                    enabled: !charts.review.toolActive
                    visible: !charts.review.videoDurationFault && !charts.review.maximumFault
                }

                Rectangle {
                    id: pointMaxDiameter
                    objectName: "pointMaxDiameter"
                    width: 5
                    height: 5
                    radius: 2.5
                    color: "white"
                    visible: maximumTimeDiameterLine.visible
                    // The mappings are functions: the range and size they read are named for the binding.
                    x: {
                        meanDiameterGraph.interval + meanDiameterGraph.width
                        return meanDiameterGraph.timeToPx(charts.review.maximumTimeDiameter) - width / 2
                    }
                    y: {
                        meanDiameterGraph.min + meanDiameterGraph.max + meanDiameterGraph.translation
                        + meanDiameterGraph.height
                        return meanDiameterGraph.valueToPx(charts.review.maximumDiameter) - height / 2
                    }
                }

                Grip {
                    id: diameterBaselineGrip
                    objectName: "diameterBaselineGrip"
                    index: 0
                    label: qsTr("END BASELINE")
                    enabled: charts.review.showIntervalsGuides
                    dummyHovering: charts.baselineGripActive
                }

                Grip {
                    id: diameterIschemiaGrip
                    objectName: "diameterIschemiaGrip"
                    index: 1
                    label: qsTr("END ISCHEMIA")
                    enabled: charts.review.showIntervalsGuides && charts.flowMediated
                    dummyHovering: charts.ischemiaGripActive
                }

                Grip {
                    id: diameterVasodilationGrip
                    objectName: "diameterVasodilationGrip"
                    index: 2
                    label: qsTr("END VASODILATION")
                    enabled: charts.review.showIntervalsGuides
                    dummyHovering: charts.vasodilationGripActive
                }

                Tooltip {
                    id: diameterTooltip
                    objectName: "diameterTooltip"
                    decimalDigits: 3
                    xMaxLimit: diameterVasodilationGrip.lineX
                }
            }

            // The title's plate as wide as its text, so that the controls beside it leave it whole.
            Rectangle {
                id: meanDiameterTitle
                objectName: "meanDiameterTitle"
                x: 2
                y: 2
                width: titleText.implicitWidth + 8
                height: 22
                radius: 4
                color: "black"

                TextNormal {
                    id: titleText
                    x: 4
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 13
                    color: ovtGS.colorOn
                    text: qsTr("Mean diameter [mm]")
                }
            }

            Row {
                objectName: "chartControls"
                x: meanDiameterTitle.x + meanDiameterTitle.width + 5
                y: 3
                spacing: 2
                visible: meanDiameterPanel.controlsShown

                RangeButton {
                    id: moveDownButton
                    objectName: "moveDownButton"
                    imageSource: "qrc:/OVT_Common/images/MD-Down.png"
                    tooltipText: qsTr("Move down")
                    onClicked: meanDiameterGraph.moveDown()
                }
                RangeButton {
                    id: moveUpButton
                    objectName: "moveUpButton"
                    imageSource: "qrc:/OVT_Common/images/MD-Up.png"
                    tooltipText: qsTr("Move up")
                    onClicked: meanDiameterGraph.moveUp()
                }
                RangeButton {
                    id: zoomInButton
                    objectName: "zoomInButton"
                    imageSource: "qrc:/OVT_Common/images/MD-ZoomIn.png"
                    tooltipText: qsTr("Zoom in")
                    onClicked: meanDiameterGraph.zoomIn()
                }
                RangeButton {
                    id: zoomOutButton
                    objectName: "zoomOutButton"
                    imageSource: "qrc:/OVT_Common/images/MD-ZoomOut.png"
                    tooltipText: qsTr("Zoom out")
                    onClicked: meanDiameterGraph.zoomOut()
                }
                RangeButton {
                    id: resetGraphButton
                    objectName: "resetGraphButton"
                    imageSource: "qrc:/OVT_Common/images/MD-Restore.png"
                    tooltipText: qsTr("Reset graph visualization")
                    onClicked: meanDiameterGraph.resetVisualization(false)
                }
            }
        }

        // ---- Command bar ----
        Item {
            id: graphBar
            objectName: "graphBar"
            width: parent.width
            height: 40

            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5

                BarButton {
                    id: editActionButton
                    objectName: "editActionButton"
                    imageSource: "qrc:/OVT_Common/images/cut.png"
                    tooltipText: qsTr("Cut")
                    invertMask: charts.review.editAction
                    onClicked: charts.toggleCut()
                }
                BarButton {
                    id: undoButton
                    objectName: "undoButton"
                    imageSource: "qrc:/OVT_Common/images/undo.png"
                    tooltipText: qsTr("Undo")
                    enabled: meanDiameterGraph.canUndo
                    onClicked: charts.undoCut()
                }
                BarButton {
                    id: redoButton
                    objectName: "redoButton"
                    imageSource: "qrc:/OVT_Common/images/redo.png"
                    tooltipText: qsTr("Redo")
                    enabled: meanDiameterGraph.canRedo
                    onClicked: charts.redoCut()
                }
                BarButton {
                    id: restoreButton
                    objectName: "restoreButton"
                    imageSource: "qrc:/OVT_Common/images/restore.png"
                    tooltipText: qsTr("Restore")
                    onClicked: charts.review.restoreDocument()
                }
                Item {
                    width: charts.buttonDim / 2 - 5
                    height: 1
                }
                BarButton {
                    id: recomputeButton
                    objectName: "recomputeButton"
                    imageSource: "qrc:/OVT_Common/images/recompute.png"
                    tooltipText: qsTr("Recompute")
                    onClicked: charts.review.recomputeValues()
                }
                Item {
                    width: charts.buttonDim / 2 - 5
                    height: 1
                }
                BarButton {
                    id: cursorButton
                    objectName: "cursorButton"
                    imageSource: "qrc:/OVT_Common/images/cursor.png"
                    tooltipText: qsTr("Cursor")
                    invertMask: charts.review.eyeAction
                    onClicked: charts.toggleCursor()
                }
                BarButton {
                    id: timelineButton
                    objectName: "timelineButton"
                    imageSource: "qrc:/OVT_Common/images/clock.png"
                    tooltipText: qsTr("Timeline")
                    invertMask: charts.review.showIntervalsGuides
                    onClicked: charts.toggleTimeline()
                }
            }
        }

        // ---- Shear rate or flow velocity ----
        Rectangle {
            id: shearRatePanel
            objectName: "shearRatePanel"
            width: parent.width
            height: (parent.height - graphBar.height) / 2
            color: "transparent"
            border.width: 2
            border.color: keyboardActive && (activeFocus || shearRateTooltip.activeFocus || flowVelocityTooltip.activeFocus)
                          ? ovtGS.focusOutlineColor : ovtGS.menuItemColorOff

            Keys.onPressed: (event) => charts.panelKeys(event, charts.shearRatePanelEntered,
                                                         [buttonShearRate, buttonFlowVelocity, baselineShearLine,
                                                          baselineShearLineDummy, maximumShearLine,
                                                          maximumTimeDiameterLineShear, baselineVelocityLine,
                                                          baselineVelocityLineDummy, maximumVelocityLine,
                                                          maximumTimeDiameterLineVelocity],
                                                         entered => charts.shearRatePanelEntered = entered)

            PanelBackground {}

            Text {
                objectName: "dopplerDisabled"
                anchors.centerIn: parent
                visible: !charts.review.dopplerEnabled
                text: qsTr("Doppler disabled")
                font.pixelSize: 30
                color: "#888"
            }

            PhaseChart {
                id: shearRateGraph
                objectName: "shearRateGraph"
                values: charts.review.shearPosData
                color: charts.fmdGS.shearLineColor
                scaling: GraphItem.ComputedScaling
                visible: charts.review.dopplerEnabled && charts.review.shearRateGraphVisible

                DopplerArea {
                    objectName: "shearArea"
                    baselineLine: baselineShearLine
                    ischemiaGrip: shearIschemiaGrip
                    vasodilationGrip: shearVasodilationGrip
                    maximumTimeLine: maximumTimeDiameterLineShear
                    positiveColor: charts.fmdGS.shearLineColor
                    posAlpha: 0.2
                    hlAlpha: 0.5
                }

                ReferenceLine {
                    id: baselineShearLine
                    objectName: "baselineShearLine"
                    index: "baselineShear"
                    label: qsTr("BASELINE")
                    visualizeIntervals: charts.review.windows.baseline
                    visible: charts.review.dopplerEnabled && !charts.review.videoDurationFault
                }

                ReferenceLine {
                    id: baselineShearLineDummy
                    objectName: "baselineShearLineDummy"
                    index: "baselineShear"
                    label: qsTr("BASELINE2")
                    color: "red"
                    hoveredColor: "green"
                    visualizeIntervals: [charts.ischemiaEnd, charts.vasodilationEnd]
                    visible: baselineShearLine.hovered || baselineShearLine.pressed
                }

                ReferenceLine {
                    id: maximumShearLine
                    objectName: "maximumShearLine"
                    index: "maximumShear"
                    label: qsTr("MAXIMUM")
                    visualizeIntervals: charts.review.windows.maximum
                    visible: charts.review.dopplerEnabled && !charts.review.videoDurationFault
                }

                GraphVerticalLine {
                    id: maximumTimeDiameterLineShear
                    objectName: "maximumTimeDiameterLineShear"
                    holder: charts.review
                    index: "maximumTimeDiameter"
                    label: qsTr("MAXIMUM DIAMETER TIME")
                    color: "red"
                    visible: charts.flowMediated && (maximumTimeDiameterLine.hovered || maximumTimeDiameterLine.pressed)
                }

                Grip {
                    id: shearBaselineGrip
                    objectName: "shearBaselineGrip"
                    index: 0
                    label: qsTr("END BASELINE")
                    enabled: charts.review.showIntervalsGuides
                    dummyHovering: charts.baselineGripActive
                }

                Grip {
                    id: shearIschemiaGrip
                    objectName: "shearIschemiaGrip"
                    index: 1
                    label: qsTr("END ISCHEMIA")
                    enabled: charts.review.showIntervalsGuides && charts.flowMediated
                    dummyHovering: charts.ischemiaGripActive
                }

                Grip {
                    id: shearVasodilationGrip
                    objectName: "shearVasodilationGrip"
                    index: 2
                    label: qsTr("END VASODILATION")
                    enabled: charts.review.showIntervalsGuides
                    dummyHovering: charts.vasodilationGripActive
                }

                Tooltip {
                    id: shearRateTooltip
                    objectName: "shearRateTooltip"
                    decimalDigits: 2
                    xMaxLimit: shearVasodilationGrip.lineX
                }
            }

            PhaseChart {
                id: flowVelocityGraph
                objectName: "flowVelocityGraph"
                values: charts.review.velocityPosData
                color: charts.fmdGS.velocityLineColor
                scaling: GraphItem.ComputedScaling
                visible: charts.review.dopplerEnabled && charts.review.flowVelocityGraphVisible

                DopplerArea {
                    objectName: "velocityArea"
                    baselineLine: baselineVelocityLine
                    ischemiaGrip: velocityIschemiaGrip
                    vasodilationGrip: velocityVasodilationGrip
                    maximumTimeLine: maximumTimeDiameterLineVelocity
                    positiveColor: charts.fmdGS.velocityLineColor
                }

                ReferenceLine {
                    id: baselineVelocityLine
                    objectName: "baselineVelocityLine"
                    index: "baselineVelocity"
                    label: qsTr("BASELINE")
                    visualizeIntervals: charts.review.windows.baseline
                    visible: charts.review.dopplerEnabled && !charts.review.videoDurationFault
                }

                ReferenceLine {
                    id: baselineVelocityLineDummy
                    objectName: "baselineVelocityLineDummy"
                    index: "baselineVelocity"
                    label: qsTr("BASELINE2")
                    color: "red"
                    hoveredColor: "green"
                    visualizeIntervals: [charts.ischemiaEnd, charts.vasodilationEnd]
                    visible: baselineVelocityLine.hovered || baselineVelocityLine.pressed
                }

                ReferenceLine {
                    id: maximumVelocityLine
                    objectName: "maximumVelocityLine"
                    index: "maximumVelocity"
                    label: qsTr("MAXIMUM")
                    visualizeIntervals: charts.review.windows.maximum
                    visible: charts.review.dopplerEnabled && !charts.review.videoDurationFault
                }

                GraphVerticalLine {
                    id: maximumTimeDiameterLineVelocity
                    objectName: "maximumTimeDiameterLineVelocity"
                    holder: charts.review
                    index: "maximumTimeDiameter"
                    label: qsTr("MAXIMUM DIAMETER TIME")
                    color: "red"
                    visible: charts.flowMediated && (maximumTimeDiameterLine.hovered || maximumTimeDiameterLine.pressed)
                }

                Grip {
                    id: velocityBaselineGrip
                    objectName: "velocityBaselineGrip"
                    index: 0
                    label: qsTr("END BASELINE")
                    enabled: charts.review.showIntervalsGuides
                    dummyHovering: charts.baselineGripActive
                }

                Grip {
                    id: velocityIschemiaGrip
                    objectName: "velocityIschemiaGrip"
                    index: 1
                    label: qsTr("END ISCHEMIA")
                    enabled: charts.review.showIntervalsGuides && charts.flowMediated
                    dummyHovering: charts.ischemiaGripActive
                }

                Grip {
                    id: velocityVasodilationGrip
                    objectName: "velocityVasodilationGrip"
                    index: 2
                    label: qsTr("END VASODILATION")
                    enabled: charts.review.showIntervalsGuides
                    dummyHovering: charts.vasodilationGripActive
                }

                // What lies after the end of the vasodilation on the diameter chart.
                Rectangle {
                    objectName: "afterVasodilation"
                    x: diameterVasodilationGrip.lineX
                    width: Math.max(0, parent.width - x)
                    height: parent.height
                    color: "black"
                    opacity: 0.6
                }

                Tooltip {
                    id: flowVelocityTooltip
                    objectName: "flowVelocityTooltip"
                    decimalDigits: 2
                    xMaxLimit: velocityVasodilationGrip.lineX
                }
            }

            Row {
                objectName: "chartSwitch"
                x: 10
                y: 10
                spacing: 2
                visible: charts.review.dopplerEnabled

                ChartSwitch {
                    id: buttonShearRate
                    objectName: "buttonShearRate"
                    width: 125
                    text: qsTr("Shear Rate [sec<sup>-1</sup>]")
                    enabled: !charts.review.shearRateGraphVisible
                    onClicked: {
                        charts.showShearRate(true)
                        // The buttons are focus groups only inside the entered panel.
                        if (charts.shearRatePanelEntered && buttonFlowVelocity.visible)
                            focusManager.focusGroupItem(buttonFlowVelocity)
                    }
                }
                ChartSwitch {
                    id: buttonFlowVelocity
                    objectName: "buttonFlowVelocity"
                    width: 145
                    text: qsTr("Flow Velocity [cm/sec]")
                    visible: !charts.flowVelocityHidden
                    enabled: !charts.review.flowVelocityGraphVisible
                    onClicked: {
                        charts.showShearRate(false)
                        if (charts.shearRatePanelEntered)
                            focusManager.focusGroupItem(buttonShearRate)
                    }
                }
            }

            Rectangle {
                id: dopplerResults
                objectName: "dopplerResults"
                width: 200
                height: 100
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 8
                color: "#A0000000"
                visible: charts.review.dopplerEnabled && charts.dopplerResultsShown

                readonly property real time: charts.player ? charts.player.realPosition - charts.player.startAt : 0

                Column {
                    anchors.fill: parent
                    anchors.margins: 4

                    Repeater {
                        model: [
                            { label: qsTr("Mean Pos"), series: charts.review.velocityPosData },
                            { label: qsTr("Mean Neg"), series: charts.review.velocityNegData },
                            { label: qsTr("Max"), series: charts.review.velocityMaxData },
                            { label: qsTr("Min"), series: charts.review.velocityMinData },
                            { label: qsTr("Min Pos"), series: charts.review.velocityEdData }
                        ]

                        TextButton {
                            required property var modelData
                            readonly property real sample: modelData.series ? modelData.series.valueAt(dopplerResults.time)
                                                                            : NaN
                            width: parent.width
                            height: 18
                            label: modelData.label
                            unit_measure: "[cm/sec]"
                            split: true
                            valueWidth: 50
                            labelColor: "#AAA"
                            borderWidth: 0
                            borderOn: "transparent"
                            borderOff: "transparent"
                            tooltipEnabled: false
                            text: modelData.series && modelData.series.isValid(sample) && isFinite(sample)
                                  ? sample.toFixed(2) : "---"
                        }
                    }
                }
            }
        }
    }
}
