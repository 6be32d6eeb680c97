import QtQuick
import QtQuick.Controls
import Nuvrel 1.0
import ROIs 1.0
import OVTCommon 1.0

// The review of one stored FMD or vasodilation document (`analysisMode` "FMD" or "GTN", set by the
// wrapper file): the recorded video with the stored regions and calibration lines over each frame, the
// charts column, the data panel and the top bar. The reference values come from the document and may
// be adjusted on the charts; the results follow them at once. The document object is changed only by
// the operations below, the archive copy only on save.
Rectangle {
    id: root
    objectName: "fmdReview"

    // ---- Contract with the host ----

    property string analysisMode
    property OVTFMDDocumentFMD currentFMDDocument: null
    property OVTFMDDocumentGTN currentGTNDocument: null
    // The host gives the document as an initial property, which replaces this default.
    property var currentDocument: analysisMode === "FMD" ? currentFMDDocument : currentGTNDocument
    property var currentStudy: null
    // The top bar's groups first (filled by the top bar), then the charts', the video's and the data
    // panel's.
    readonly property var topBarFocusGroups: topBar.focusGroups
    property var focusGroups: topBarFocusGroups.concat(chartsColumn.focusGroups || [], [videoSection],
                                                       dataPanel.focusGroups)

    // ---- Derived and display values ----

    readonly property bool flowMediated: analysisMode === "FMD"
    property string title: flowMediated ? qsTr("FMD - Review") : qsTr("Vasodilation - Review")
    readonly property bool hasValidData: currentDocument ? currentDocument.hasValidData() : false
    readonly property var player: playerMDK
    readonly property alias intervalHolder: intervalHolder
    readonly property real videoDuration: playerMDK.durationSeconds
    readonly property var timings: [intervalHolder.values[0], intervalHolder.values[0] + intervalHolder.values[1],
                                    intervalHolder.values[0] + intervalHolder.values[1] + intervalHolder.values[2]]
    // The spans the values are taken over (and the charts draw their lines over): "baseline",
    // "maximum" and, in mode "FMD", "recovery", each [from, to] in seconds.
    readonly property var windows: reviewValues.windows(intervalHolder.values, flowMediated)
    readonly property bool bloodPressureAreaVisible: settingsManager.getConfigSettingValue("FMDVANTOR_PRESSURE_IN_FMD") === true
    property int nTagSaved: 0
    readonly property real nullValue: meanDiameterData.nullValue()

    // ---- Reference values (the document's, then the operator's) ----

    property real baselineDiameter: nullValue
    property real maximumDiameter: nullValue
    property real recoveryDiameter: nullValue
    property real maximumTimeDiameter: 130
    property real baselineShear: nullValue
    property real maximumShear: nullValue
    property real baselineVelocity: nullValue
    property real maximumVelocity: nullValue

    // ---- Results, with the documents' own formulas ----

    readonly property var results: reviewValues.results(flowMediated, intervalHolder.values, {
        baselineDiameter: baselineDiameter, maximumDiameter: maximumDiameter, recoveryDiameter: recoveryDiameter,
        maximumTimeDiameter: maximumTimeDiameter, baselineShear: baselineShear, maximumShear: maximumShear,
        baselineVelocity: baselineVelocity, maximumVelocity: maximumVelocity }, shearPosData, velocityPosData)
    readonly property real fmd: results.fmd
    readonly property real fmdr: results.fmdr
    readonly property real areaVasodilationShear: results.areaVasodilationShear
    readonly property real areaVasodilationToMaxShear: results.areaVasodilationToMaxShear
    readonly property real areaVasodilationVelocity: results.areaVasodilationVelocity
    readonly property real areaVasodilationToMaxVelocity: results.areaVasodilationToMaxVelocity

    // ---- Series (working copies; only the mean diameter is cut) ----

    readonly property GraphValues meanDiameterData: GraphValues {}
    readonly property GraphValues shearPosData: GraphValues {}
    readonly property GraphValues velocityPosData: GraphValues {}
    readonly property GraphValues velocityNegData: GraphValues {}
    readonly property GraphValues velocityMaxData: GraphValues {}
    readonly property GraphValues velocityMinData: GraphValues {}
    readonly property GraphValues velocityEdData: GraphValues {}

    // The document's own lists, only read.
    property var diameterRects: null
    property var dopplerRects: null
    property var diameterCalibrationLines: null
    property var dopplerX_CalibrationLines: null
    property var dopplerY_CalibrationLines: null

    property bool dopplerEnabled: false
    property real calibrationValue: nullValue
    property real calibrationValueDopplerX: nullValue
    property real calibrationValueDopplerY: nullValue
    property real minMeanDiameterChartValue: 0
    property real maxMeanDiameterChartValue: 0

    // Registered by the work area's items when they are made.
    property var guiDiameterRoi: null
    property var guiDopplerRoi: null
    property var guiDiameterCalibrationLine: null
    property var guiDopplerXCalibrationLine: null
    property var guiDopplerYCalibrationLine: null

    // ---- Alerts, computed by the document ----

    readonly property bool baselineAlert: currentDocument ? currentDocument.baselineAlert : false
    readonly property bool baselineFault: currentDocument ? currentDocument.baselineFault : false
    readonly property bool maximumFault: currentDocument ? currentDocument.maximumFault : false
    readonly property bool videoDurationFault: currentDocument ? currentDocument.videoDurationFault : false
    // A vasodilation test has no recovery: every recovery element stays hidden.
    readonly property bool recoveryAlert: flowMediated && currentDocument ? currentDocument.recoveryAlert : false
    readonly property bool recoveryFault: flowMediated && currentDocument ? currentDocument.recoveryFault : true

    // ---- Modifications ----

    // The notes and tags popups' flags.
    property alias modified_notes: topBar.modified_notes
    property alias modified_tags: topBar.modified_tags
    property alias modified_pressure: dataPanel.modified_pressure
    property bool modified_meanDiameterGraph: false
    property bool modified_shearRateGraph: false
    readonly property bool modifiedDocument: modified_notes || modified_tags || modified_pressure
                                             || modified_meanDiameterGraph || modified_shearRateGraph

    // ---- Tools and chart choice ----

    property bool editAction: false
    property bool eyeAction: false
    property bool showIntervalsGuides: false
    readonly property bool toolActive: editAction || eyeAction || showIntervalsGuides
    property bool shearRateGraphVisible: true
    property bool flowVelocityGraphVisible: false
    // The view property of the reference line the operator holds pressed on a chart
    // ("baselineDiameter", "maximumShear", ...), "" for none: the data panel lights its row.
    property string pressedReferenceLine: ""
    // The cuttable chart of the charts column (its history, undo, redo, restore).
    readonly property var meanDiameterGraph: chartsColumn.meanDiameterGraph || null

    property bool bLoadedDocument: false
    property bool pageShown: false
    property bool videoSectionEntered: false
    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility

    readonly property FMD_GlobalStyle fmdGS: FMD_GlobalStyle {}
    readonly property color colorOn: ovtGS.menuItemColorOn
    readonly property color colorOff: ovtGS.menuItemColorOff
    readonly property color lineColor: "#333333"
    readonly property color dataLabelColor: "#AAA"
    readonly property int infoPointWidth: 18

    color: "#0d0d0d"
    state: "default"
    states: [
        State { name: "default" },
        State { name: "enlarged" }
    ]

    function isValidValue(value) {
        return value !== undefined && value !== null && isFinite(value) && meanDiameterData.isValid(value)
    }

    // ---- Loading ----

    function loadFromDocument(doc) {
        meanDiameterData.copyFrom(doc.meanDiameter)
        shearPosData.copyFrom(doc.shearPositive)
        velocityPosData.copyFrom(doc.velocityPositive)
        velocityNegData.copyFrom(doc.velocityNegative)
        velocityMaxData.copyFrom(doc.velocityMax)
        velocityMinData.copyFrom(doc.velocityMin)
        velocityEdData.copyFrom(doc.velocityEd)

        // One assignment each, so that what follows the phases is told once.
        const values = [doc.baselineDuration, flowMediated ? doc.ischemiaDuration : 0, doc.vasodilationDuration]
        let originals = [doc.originalBaselineDuration, flowMediated ? doc.originalIschemiaDuration : 0,
                         doc.originalVasodilationDuration]
        if (originals[0] === 0 && originals[1] === 0 && originals[2] === 0) {
            // A document without stored original durations: the stored ones are the originals.
            originals = values.slice()
            doc.originalBaselineDuration = values[0]
            if (flowMediated)
                doc.originalIschemiaDuration = values[1]
            doc.originalVasodilationDuration = values[2]
        }
        intervalHolder.values = values
        intervalHolder.originalValues = originals

        takeValues(doc)

        dopplerEnabled = doc.dopplerEnabled
        diameterRects = doc.roisDiameter
        dopplerRects = doc.roisDoppler
        diameterCalibrationLines = doc.calibrationLines
        dopplerX_CalibrationLines = doc.dopplerX_CalibrationLines
        dopplerY_CalibrationLines = doc.dopplerY_CalibrationLines
        calibrationValue = doc.calibrationValue
        calibrationValueDopplerX = doc.calibrationValueDopplerX
        calibrationValueDopplerY = doc.calibrationValueDopplerY
        minMeanDiameterChartValue = doc.minMeanDiameterChartValue
        maxMeanDiameterChartValue = doc.maxMeanDiameterChartValue

        // The stored cuts, in their order; the history keeps only those that removed something.
        const cuts = doc.meanDiameterEditing || []
        if (meanDiameterGraph) {
            for (let i = 0; i < cuts.length; ++i)
                meanDiameterGraph.deleteInterval([cuts[i][0], cuts[i][1]])
        } else if (cuts.length > 0) {
            console.log("FMD_Review: no mean-diameter chart; the stored cuts are not applied")
        }
    }

    // The reference values as the document holds them; the maximum time last, so that its rules see
    // the maximum diameter it came with.
    function takeValues(doc) {
        baselineDiameter = doc.baselineDiameter
        maximumDiameter = doc.maximumDiameter
        recoveryDiameter = flowMediated ? doc.recoveryDiameter : 0
        baselineShear = doc.baselineShear
        maximumShear = doc.maximumShear
        baselineVelocity = doc.baselineVelocity
        maximumVelocity = doc.maximumVelocity
        maximumTimeDiameter = doc.maximumTimeDiameter
    }

    // The work area has its size: the overlays of the frame on show are placed (a paused player's
    // position does not change by itself); the first time, what loading set counts as no change.
    function pageReady() {
        if (!pageShown) {
            pageShown = true
            resetModifications()
        }
        drawOverlay(Math.max(0, playerMDK.realPosition))
    }

    // Saving and exports: the top bar's.
    function saveToDocument(doc) {
        topBar.saveToDocument(doc)
    }

    function saveDocument(doc) {
        return topBar.saveDocument(doc)
    }

    function makeExport_fromReviewDocument() {
        topBar.exports.makeExport_fromReviewDocument()
    }

    function exportToFile(fileUrl) {
        topBar.exports.exportToFile(fileUrl)
    }

    function resetModifications() {
        modified_notes = false
        modified_tags = false
        modified_pressure = false
        modified_meanDiameterGraph = false
        modified_shearRateGraph = false
    }

    // ---- Recomputation ----

    function setDocumentTimes() {
        const values = intervalHolder.values
        currentDocument.baselineDuration = values[0]
        if (flowMediated)
            currentDocument.ischemiaDuration = values[1]
        currentDocument.vasodilationDuration = values[2]
        modified_meanDiameterGraph = true
        modified_shearRateGraph = true
    }

    function computeAlerts() {
        if (!currentDocument)
            return
        if (meanDiameterGraph)
            currentDocument.meanDiameterEditing = meanDiameterGraph.getAppliedHistory()
        currentDocument.computeAlerts()
    }

    // Every manual adjustment of the reference values gives way to the document's computation.
    function recomputeValues() {
        computeAlerts()
        currentDocument.computeImplicitValues()
        takeValues(currentDocument)
    }

    function restoreDocument() {
        intervalHolder.restoreOriginalTimeIntervals()
        setDocumentTimes()
        if (meanDiameterGraph && meanDiameterGraph.history.length > 0)
            meanDiameterGraph.restore()
        recomputeValues()
    }

    // The time of the maximum stays in its window; the maximum diameter follows it where the (cut)
    // curve has a value. Writing the kept time runs this once more, which then leaves it.
    onMaximumTimeDiameterChanged: {
        const kept = reviewValues.maximumTimeInWindow(maximumTimeDiameter, intervalHolder.values, flowMediated)
        if (kept !== maximumTimeDiameter) {
            maximumTimeDiameter = kept
            return
        }
        modified_shearRateGraph = true
        const value = meanDiameterData.valueAt(maximumTimeDiameter)
        if (isValidValue(value))
            maximumDiameter = value
    }

    onVideoDurationChanged: computeAlerts()

    // ---- Overlays of the shown frame ----

    // The list's entry of the frame at `t`; null past its end or for an empty entry (`at` answers 0
    // past the end, which would pass for an entry).
    function entryAt(list, t) {
        if (!list || t > list.actual_length())
            return null
        const frame = list.frameFromTime(t)
        if (frame < 0 || frame >= list.listSize())
            return null
        const entry = list.at(frame)
        return entry === undefined || entry === null || !list.isValid(entry) ? null : entry
    }

    function showRoi(roi, list, t) {
        if (!roi)
            return
        const entry = entryAt(list, t)
        roi.visible = entry !== null
        if (entry !== null) {
            roi.setRectExt(entry)
            roi.update()
        }
    }

    function showLine(line, list, t) {
        if (!line)
            return
        const entry = entryAt(list, t)
        line.visible = entry !== null
        if (entry !== null) {
            line.logicalLength = entry.logicalLength
            line.value = entry.value
            line.setFromPoints(entry.p0, entry.p1)
        }
    }

    function drawOverlay(time) {
        if (!diameterRects) {
            if (guiDiameterRoi)
                guiDiameterRoi.reset()
            if (guiDopplerRoi)
                guiDopplerRoi.reset()
            return
        }
        showRoi(guiDiameterRoi, diameterRects, time)
        showLine(guiDiameterCalibrationLine, diameterCalibrationLines, time)
        if (dopplerEnabled) {
            showRoi(guiDopplerRoi, dopplerRects, time)
            showLine(guiDopplerXCalibrationLine, dopplerX_CalibrationLines, time)
            showLine(guiDopplerYCalibrationLine, dopplerY_CalibrationLines, time)
        }
    }

    // ---- Keyboard ----

    function tabNavigation(event, forward) {
        if (!navigationOn)
            return
        if (forward)
            focusManager.focusNextGroup()
        else
            focusManager.focusPreviousGroup()
        keyboardActive = true
        event.accepted = true
    }

    Connections {
        target: root.meanDiameterData
        function onUpdated() { root.modified_meanDiameterGraph = true }
    }

    Connections {
        target: playerMDK
        function onRealPositionChanged() {
            if (playerMDK.realPosition >= 0)
                root.drawOverlay(playerMDK.realPosition)
        }
    }

    Component.onCompleted: {
        if (currentDocument) {
            loadFromDocument(currentDocument)
            bLoadedDocument = true
        } else {
            console.log("FMD_Review: no document to review")
        }
        computeAlerts()
        if (meanDiameterGraph && meanDiameterGraph.resetVisualization)
            meanDiameterGraph.resetVisualization(true)
        if (!hasValidData)
            invalidDataDialog.open()
    }

    FMDReviewValues {
        id: reviewValues
    }

    FMD_IntervalsManager {
        id: intervalHolder
        objectName: "intervalHolder"
        analysisMode: root.analysisMode
        videoLength: playerMDK.durationSeconds
    }

    // ---- Layout ----

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: 30
        anchors.topMargin: 20

        // The commands: previous, next, tags, notes, information, export, delete, save, re-analysis,
        // close.
        FMD_Review_TopBar {
            id: topBar
            objectName: "topBar"
            width: parent.width
            review: root
            meanDiameterGraph: root.meanDiameterGraph
            player: playerMDK
            onTagsModelUpdated: (tags) => tagsOSD.model = tags
        }

        Row {
            id: mainRow
            y: topBar.height + 30
            width: parent.width
            height: parent.height - y
            spacing: 30

            FMD_Review_Charts {
                id: chartsColumn
                objectName: "chartsColumn"
                review: root
                width: root.state === "enlarged" ? 350 : mainRow.width - videoColumn.width - mainRow.spacing
                height: parent.height
            }

            Column {
                id: videoColumn
                objectName: "videoColumn"
                width: root.state === "enlarged" ? mainRow.width - 350 - mainRow.spacing : 450
                height: parent.height

                Rectangle {
                    id: videoSection
                    objectName: "videoSection"
                    width: parent.width
                    height: parent.height - tagsStrip.height - (dataPanel.visible ? dataPanel.height : 0)
                    color: "transparent"
                    readonly property bool focusShown: keyboardActive && enableKeyboardNavigation && !enableAccessibility
                                                       && activeFocus
                    border.width: focusShown ? 3 : 1
                    border.color: focusShown ? ovtGS.focusOutlineColor : "transparent"

                    Keys.onPressed: (event) => {
                        if (!root.navigationOn)
                            return
                        if (event.key === Qt.Key_Tab) {
                            root.tabNavigation(event, true)
                        } else if (event.key === Qt.Key_Backtab) {
                            root.tabNavigation(event, false)
                        } else if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter
                                   || event.key === Qt.Key_Return) {
                            if (!root.videoSectionEntered) {
                                root.videoSectionEntered = true
                                focusManager.pushGroups([enlargeButton].concat(playerMDK.focusGroups), root)
                            }
                            keyboardActive = true
                            event.accepted = true
                        } else if (event.key === Qt.Key_Escape && root.videoSectionEntered) {
                            root.videoSectionEntered = false
                            focusManager.popGroups()
                            event.accepted = true
                        }
                    }

                    HoverHandler {
                        id: videoHover
                    }

                    MediaPanel {
                        id: mediaPanel
                        objectName: "mediaPanel"
                        anchors.fill: parent
                        anchors.margins: 2
                        clip: true

                        property AbstractROI aROI_rectangleVP_doppler: null
                    }

                    PlayerMdk {
                        id: playerMDK
                        objectName: "playerMDK"
                        anchors.fill: mediaPanel
                        plugin: FMD
                        zoomable: true
                        mouseAreaEnabled: true
                        source: root.currentDocument ? root.currentDocument.fileUrl().toString() : ""
                        videoAreaLoader.sourceComponent: workAreaComponent
                        Component.onCompleted: restartPlayer()
                        onRightClicked: topBar.openPreviewMenu()
                    }

                    ButtonSet02 {
                        id: enlargeButton
                        objectName: "enlargeButton"
                        width: 30
                        height: 30
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 5
                        visible: videoHover.hovered || videoSection.activeFocus || activeFocus
                        imageSource: root.state === "enlarged" ? "qrc:/OVT_Common/images/reduce.png"
                                                               : "qrc:/OVT_Common/images/enlarge.png"
                        tooltipText: root.state === "enlarged" ? qsTr("Reduce") : qsTr("Enlarge")
                        onClicked: root.state = root.state === "enlarged" ? "default" : "enlarged"
                    }

                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 2
                        visible: !videoSection.focusShown
                        color: ovtGS.menuItemColorOff
                    }
                }

                Item {
                    id: tagsStrip
                    objectName: "tagsStrip"
                    width: parent.width
                    height: 40

                    TagsOSD {
                        id: tagsOSD
                        objectName: "tagsOSD"
                        anchors.fill: parent
                        verticalMode: false
                        tagLimit: true
                        tagMaxWidth: 100
                    }
                }

                FMD_Review_DataPanel {
                    id: dataPanel
                    objectName: "dataPanel"
                    review: root
                    width: parent.width
                    visible: root.state !== "enlarged"
                }
            }
        }
    }

    // ---- The work area over the frame ----

    Component {
        id: workAreaComponent

        WorkArea {
            id: workArea
            objectName: "reviewWorkArea"
            targetPlayer: playerMDK
            targetMedia: playerMDK

            function reportReady() {
                if (width > 0 && height > 0 && pw > 0 && ph > 0)
                    root.pageReady()
            }

            onWidthChanged: reportReady()
            onHeightChanged: reportReady()
            onPwChanged: reportReady()
            onPhChanged: reportReady()
            Component.onCompleted: {
                mediaPanel.aWorkAreaVP = workArea
                reportReady()
            }

            ROI_Rectangle {
                objectName: "diameterRoi"
                anchors.fill: parent
                visible: false
                enabled: false
                scaleFactor: workArea.scaleFactor
                defaultColor: root.fmdGS.diameterROIstillColor
                inactiveColor: root.fmdGS.diameterROIstillColor
                Component.onCompleted: root.guiDiameterRoi = this
            }

            ROI_Rectangle {
                objectName: "dopplerRoi"
                anchors.fill: parent
                visible: false
                enabled: false
                rotationEnabled: false
                scaleFactor: workArea.scaleFactor
                defaultColor: root.fmdGS.dopplerROIstillColor
                inactiveColor: root.fmdGS.dopplerROIstillColor
                modificationColor: root.fmdGS.dopplerROIresizeColor
                Component.onCompleted: root.guiDopplerRoi = this
            }

            CalibrationLine {
                objectName: "diameterCalibrationLine"
                resizable: false
                showLogicalValue: true
                orientation: Qt.Vertical
                linePosition: Qt.AlignRight
                unitString: qsTr("mm")
                minValue: FMD.diameterCalibrationMin
                maxValue: FMD.diameterCalibrationMax
                activeColor: root.fmdGS.diameterCalibrationLineColor
                inactiveColor: root.fmdGS.diameterCalibrationLineColor
                scaleFactor: workArea.scaleFactor
                visible: false
                Component.onCompleted: root.guiDiameterCalibrationLine = this
            }

            CalibrationLine {
                objectName: "dopplerXCalibrationLine"
                resizable: false
                showLogicalValue: true
                orientation: Qt.Horizontal
                linePosition: Qt.AlignBottom
                unitString: qsTr("sec")
                minValue: FMD.dopplerCalibrationXMin
                maxValue: FMD.dopplerCalibrationXMax
                activeColor: root.fmdGS.dopplerCalibrationLineColor
                inactiveColor: root.fmdGS.dopplerCalibrationLineColor
                scaleFactor: workArea.scaleFactor
                visible: false
                Component.onCompleted: root.guiDopplerXCalibrationLine = this
            }

            CalibrationLine {
                objectName: "dopplerYCalibrationLine"
                resizable: false
                showLogicalValue: true
                orientation: Qt.Vertical
                linePosition: Qt.AlignRight
                unitString: qsTr("cm/sec")
                minValue: FMD.dopplerCalibrationYMin
                maxValue: FMD.dopplerCalibrationYMax
                activeColor: root.fmdGS.dopplerCalibrationLineColor
                inactiveColor: root.fmdGS.dopplerCalibrationLineColor
                scaleFactor: workArea.scaleFactor
                visible: false
                Component.onCompleted: root.guiDopplerYCalibrationLine = this
            }
        }
    }

    OVTDialog {
        id: invalidDataDialog
        objectName: "invalidDataDialog"
        icon: ovtGS.iconCritical
        title: "Invalid Data"
        text: qsTr("This document does not contain valid data. It may be corrupted or it may be created with a more recent version of the software")
        onOk: reviewPopup.close()
    }
}
