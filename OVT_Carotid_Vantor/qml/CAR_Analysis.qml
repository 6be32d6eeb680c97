import QtQuick
import OVTCommon 1.0
import Nuvrel 1.0
import ROIs 1.0
import "CAR_Analysis_Records.js" as Records

// The carotid analysis screen: the frame player (the file player, or the live probe panel while a probe
// is analysed) with the work area over its frame, and the per-frame results of the engine `CAR` kept in
// frame-indexed series and lists. A Stiffness and IMT acquisition records live sources into a new study
// file and ends in review, where the recorded frames are scrolled with their stored overlays.
// Its flows (result intake, acquisition, calibration, documents, re-analysis, presets) are objects of
// their own that the members here forward to.
Rectangle {
    id: carotidAnalysis
    objectName: "carotidAnalysis"

    // Entry properties, set by the host when it loads the view.
    property string sourceOrigin: ""
    property string processingMode: ""
    property var grabberDevice
    property var dicom_data: null
    property var sourceType
    property bool reAnalizeMode: false
    property var docToReAnalize: null
    property int docToReAnalizeID: -1
    property real reAnalizeTime: 0.0
    property rect cropArea: Qt.rect(0, 0, 0, 0)
    // The file that holds the file player `player` in its media panel `mediaPanel1`.
    property url filePlayerSource: "CAR_Analysis_FilePlayer.qml"

    readonly property bool isProbeSource: sourceOrigin === "PROBE"
    readonly property bool isGrabberSource: sourceOrigin === "GRABBER"
    readonly property bool isVideoFileSource: sourceOrigin === "VIDEOFILE"
    readonly property bool isImageFileSource: sourceOrigin === "IMAGEFILE"
    readonly property bool isOnlineSource: isProbeSource || isGrabberSource
    readonly property bool isFileSource: isVideoFileSource || isImageFileSource

    readonly property string workAreaUrl: "qrc:/OVT_Carotid_Vantor/qml/CAR_Analysis_MediaPanel.qml"

    // Players: `player` is always the file player; `mediaPanel` is the panel of the active one.
    readonly property var player: filePlayerLoader.item ? filePlayerLoader.item.player : null
    readonly property var mediaPanel1: filePlayerLoader.item ? filePlayerLoader.item.mediaPanel1 : null
    readonly property var probePanel: probePanelLoader.item
    readonly property var mediaPanel: isProbePlayerActive() && probePanel ? probePanel.mediaPanel : mediaPanel1

    signal playerSeeked(real seconds)
    signal playerSteppedBackward(real seconds)
    signal playerSteppedForward(real seconds)
    signal playerPositionChanged(var time)

    // Analysis modes.
    readonly property int stiffnessMode: 0
    readonly property int imtMode: 1
    readonly property int plaqueMode: 2
    property int currentAnalysisMode: -1
    property ListModel analysisModes: ListModel {
        ListElement { value: 0; name: qsTr("Stiffness and IMT"); iconPath: "qrc:/OVT_Common/images/stiffness.png"; enabled: true }
        ListElement { value: 1; name: qsTr("IMT"); iconPath: "qrc:/OVT_Common/images/imt.png"; enabled: true }
        ListElement { value: 2; name: qsTr("Plaque"); iconPath: "qrc:/OVT_Common/images/plaque.png"; enabled: true }
    }

    // What the plug-in's information popup names the screen.
    readonly property string title: (currentAnalysisMode >= 0 && currentAnalysisMode < analysisModes.count
                                     ? analysisModes.get(currentAnalysisMode).name : "") + " - " + qsTr("Analysis")

    // Settings.
    property var currentSettings: CAR.getPluginSettings()
    property real studyDuration: currentSettings["recordingTime"]
    readonly property string presetModality: "car"

    // Engine parameters mirrored here.
    property int imtThreshold: CAR.imtThreshold
    property int dopplerThreshold: CAR.dopplerThreshold
    property real dopplerZeroLine: CAR.dopplerZeroLine
    property bool dopplerShowNegative: true
    property bool dopplerEnabled: false
    property bool lastDopplerEnabledState: false

    // The last frame's results.
    property real instantDiameter: 0
    property real imt: 0
    property real imtMax: 0
    property real imtMin: 0
    property real imtStd: 0
    property real velocityPos: 0
    property real velocityNeg: 0
    property real maxVelocity: 0
    property real minVelocity: 0
    property real edVelocity: 0

    // Their texts, refreshed by the display timer.
    property string diameterDisplay: "---"
    property string imtDisplay: "---"
    property string imtMaxDisplay: "---"
    property string imtMinDisplay: "---"
    property string imtStdDisplay: "---"
    property string velocityPosDisplay: "---"
    property string velocityNegDisplay: "---"
    property string maxVelocityDisplay: "---"
    property string minVelocityDisplay: "---"
    property string edVelocityDisplay: "---"

    // Stiffness and IMT data.
    property int systolicPressure: 0
    property int diastolicPressure: 0
    property real pwVelocityStartTime: -1.0
    property real pwVelocityEndTime: -1.0

    // An image source puts every result on frame 0.
    readonly property real seriesFps: isImageFileSource ? 0 : (player ? player.videoFps : 0)

    readonly property GraphValues unfilteredDiameterData: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues instantDiameterData: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues instantDiameterGraphData: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues postProcDiameterData: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues imtData: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues imtGraphData: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues velocityPosData: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues velocityNegData: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues velocityMaxData: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues velocityMinData: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues velocityEdData: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues pwVelocityBuffer: GraphValues { fps: carotidAnalysis.seriesFps }
    readonly property GraphValues pwVelocityExtraBuffer: GraphValues { fps: carotidAnalysis.seriesFps }

    // A re-analysis makes them the document's own lists.
    property TimedList diameterRectsBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList dopplerRectsBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList diameterCalibrationLinesBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList dopplerX_CalibrationLinesBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList dopplerY_CalibrationLinesBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList diameterPointsLIBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList diameterPointsMABuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList centerPointsBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList dopplerPointsBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList dopplerPosPeakPointsBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList dopplerNegPeakPointsBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList dopplerEDPeakPointsBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList zeroLinesBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    property TimedList updateLinesBuffer: TimedList { fps: carotidAnalysis.seriesFps }
    readonly property var frameLists: [diameterRectsBuffer, dopplerRectsBuffer, diameterCalibrationLinesBuffer,
        dopplerX_CalibrationLinesBuffer, dopplerY_CalibrationLinesBuffer, diameterPointsLIBuffer,
        diameterPointsMABuffer, centerPointsBuffer, dopplerPointsBuffer, dopplerPosPeakPointsBuffer,
        dopplerNegPeakPointsBuffer, dopplerEDPeakPointsBuffer, zeroLinesBuffer, updateLinesBuffer]

    // Heart cycles: foot, peak, next foot, next peak ... [s].
    property var pulses: []
    readonly property TimedList postProcPulses: TimedList { fps: 1 }

    // Data flags.
    property bool dataSaved: false
    property bool dataVoid: true
    property bool hasValidData: false
    property bool dataCollecting: false
    property bool recordedVideoLoaded: false
    property int file_idx: 0
    property int frameNumber: 0

    // Items the work area registers.
    property var diameterRoi: null
    property var dopplerRoi: null
    property var diameterCalibrationLine: null
    property var dopplerXCalibrationLine: null
    property var dopplerYCalibrationLine: null
    property var diameterCalibrationLineSelector: null
    property var dopplerXCalibrationLineSelector: null
    property var dopplerYCalibrationLineSelector: null
    property var roi_text: null
    // The set-up kept while the work area is replaced.
    property var rectRoiTemp: null
    property var rectDopplerRoiTemp: null
    property var calibValueTemp: null
    property var dopplerXCalibValueTemp: null
    property var dopplerYCalibValueTemp: null
    property var singleImagePlaquesControls: null

    // Plaque read-outs.
    property string plaqueMinDiameter: "-.--"
    property string plaqueMaxDiameter: "-.--"
    property string plaqueNumber: ""
    property string plaqueArea: "-.-"
    property string plaquePerimeter: "-.-"
    property string plaqueMean: "-.-"
    property string plaqueStdDev: "-.-"
    property string plaqueSkewness: "-.--"
    property string plaqueKurtosis: "-.--"
    property string plaqueLinearStenosis: "-.-"
    property string plaqueAreaStenosis: "-.-"
    property string plaqueBlackValue: "---"
    property string plaqueWhiteValue: "---"

    // Readiness and editing.
    readonly property bool bmodeValid: !!diameterCalibrationLine && !!diameterRoi && diameterCalibrationLine.valid
                                       && diameterRoi.valid
    readonly property bool dopplerValid: !!dopplerXCalibrationLine && !!dopplerYCalibrationLine && !!dopplerRoi
                                         && dopplerXCalibrationLine.value > 0 && dopplerYCalibrationLine.value > 0
                                         && dopplerRoi.valid
    readonly property bool recReady: bmodeValid && (!dopplerEnabled || dopplerValid)
    readonly property var plaqueCanvas: mediaPanel ? mediaPanel.canvas : null
    readonly property bool bMode_LineCreation: !!diameterCalibrationLineSelector && diameterCalibrationLineSelector.enabled
    readonly property bool bMode_LineEdit: !!diameterCalibrationLine && diameterCalibrationLine.inEditing
    readonly property bool bMode_RoiCreation: !!diameterRoi && diameterRoi.state === AbstractROI.CREATION
    readonly property bool bMode_RoiEdit: !!diameterRoi && diameterRoi.inEditing && !bMode_RoiCreation
    readonly property bool plaque_border1Creation: !!plaqueCanvas && plaqueCanvas.drawingBorder0
    readonly property bool plaque_border2Creation: !!plaqueCanvas && plaqueCanvas.drawingBorder1
    readonly property bool plaque_plaqueCreation: !!plaqueCanvas && plaqueCanvas.drawingPlaque
    readonly property bool doppler_XLineCreation: !!dopplerXCalibrationLineSelector && dopplerXCalibrationLineSelector.enabled
    readonly property bool doppler_XLineEdit: !!dopplerXCalibrationLine && dopplerXCalibrationLine.inEditing
    readonly property bool doppler_YLineCreation: !!dopplerYCalibrationLineSelector && dopplerYCalibrationLineSelector.enabled
    readonly property bool doppler_YLineEdit: !!dopplerYCalibrationLine && dopplerYCalibrationLine.inEditing
    readonly property bool doppler_RoiCreation: !!dopplerRoi && dopplerRoi.state === AbstractROI.CREATION
    readonly property bool doppler_RoiEdit: !!dopplerRoi && dopplerRoi.inEditing && !doppler_RoiCreation
    readonly property bool objectCreationMode: bMode_LineCreation || bMode_RoiCreation || plaque_border1Creation
                                               || plaque_border2Creation || plaque_plaqueCreation
                                               || doppler_XLineCreation || doppler_YLineCreation
                                               || doppler_RoiCreation
    readonly property bool objectEditMode: bMode_LineEdit || bMode_RoiEdit || doppler_XLineEdit || doppler_YLineEdit
                                           || doppler_RoiEdit
    readonly property bool objectModifyMode: objectEditMode || objectCreationMode

    // Shared with the hosted components.
    readonly property color colorOn: ovtGS.menuItemColorOn
    readonly property color colorOff: ovtGS.menuItemColorOff
    readonly property CAR_GlobalStyle carGS: CAR_GlobalStyle {}
    property int nTagSaved: 0
    property bool viewSetupPanel: true
    readonly property int bottomGraphsHeight: 100
    readonly property int g_sensHeightOff: 75
    readonly property int g_sensHeightOn: 170
    readonly property bool g_blockCorner: true
    // Tab order of the screen; the focus manager skips what is hidden, disabled or disarmed.
    readonly property var focusGroups: [topBar.modeSelectorCenter, topBar.reviewDocumentsButton,
        topBar.saveDocumentButton, topBar.cancelAnalysisButton, topBar.stopAnalysisButton,
        topBar.startAnalysisButton, topBar.freezePlayButton, setupPanelFrame.previousButton]
        .concat(vantorSetupPanel.focusGroups,
                [setupPanelFrame.nextButton, testArea.button, diameterCalibrationLine, diameterRoi,
                 dopplerXCalibrationLine, dopplerYCalibrationLine, dopplerRoi, plaqueCanvas].filter((item) => !!item),
                probePanel && probePanel.focusGroups ? probePanel.focusGroups : [],
                player && player.focusGroups ? player.focusGroups : [],
                [topBar.appIconLeft, topBar.homeButton, topBar.archiveButton, topBar.openSourceButton,
                 topBar.setupPanelButton, topBar.tagButton, topBar.presetInterfaceButton,
                 topBar.generalSettingsButton, topBar.cancelOperation])
    readonly property alias analysisSetupPanel: vantorSetupPanel
    readonly property alias resultsStrip: resultsStrip
    // The presets object of the preset popup.
    property QtObject presets: CAR_Analysis_Presets {
        analysis: carotidAnalysis
        presetInterface: presetInterface
    }

    // A recording the grabber is still closing: reloaded once the recorder says it is complete.
    property bool recordingCloseAwaited: false
    property bool recordingReloadPending: false
    // A depth changed while the probe was frozen: the calibration follows at the next scan.
    property bool probeCalibrationResetPending: false

    color: "#0d0d0d"

    // Processing mode.
    function isAnalysisMode() { return processingMode === "ANALYSIS_MODE" }
    function isReviewMode() { return processingMode === "REVIEW_MODE" }
    function setAnalysisMode() { processingMode = "ANALYSIS_MODE" }
    function setReviewMode() { processingMode = "REVIEW_MODE" }
    function isProbePlayerActive() { return isProbeSource && isAnalysisMode() }
    function isFilePlayerActive() { return !isProbePlayerActive() }

    function isStiffnessAnalysis() { return currentAnalysisMode === stiffnessMode }
    function isImtAnalysis() { return currentAnalysisMode === imtMode }
    function isPlaqueAnalysis() { return currentAnalysisMode === plaqueMode }
    function setStiffnessAnalysis() { currentAnalysisMode = stiffnessMode }
    function setImtAnalysis() { currentAnalysisMode = imtMode }
    function setPlaqueAnalysis() { currentAnalysisMode = plaqueMode }

    function getCurrentDocumentType() {
        if (isImtAnalysis())
            return CAR.documentTypeCarotidIMT()
        if (isPlaqueAnalysis())
            return CAR.documentTypeCarotidPlaque()
        return CAR.documentTypeCarotidStiffnessAndIMT()
    }

    // The setup panel's page of the current mode.
    function setupPageOfMode() {
        return isPlaqueAnalysis() ? vantorSetupPanel.plaquePanelIndex
                                  : isImtAnalysis() ? vantorSetupPanel.imtPanelIndex
                                                    : vantorSetupPanel.stiffnessPanelIndex
    }

    // ---- Result intake and review display ----

    function isEntry(value) { return resultIntake.isEntry(value) }
    function entryAt(list, seconds) { return resultIntake.entryAt(list, seconds) }
    function refreshDisplay() { resultIntake.refreshDisplay() }
    function clearPwVelocityBuffer() { resultIntake.clearPwVelocityBuffer() }
    function clearRecordedData() { resultIntake.clearRecordedData() }
    function readDataFromTheBuffers(seconds) { resultIntake.readDataFromTheBuffers(seconds) }
    function refreshPausedFrame() { resultIntake.refreshPausedFrame() }
    function setRoisAndCalibrationLines(time) { resultIntake.setRoisAndCalibrationLines(time) }

    // ---- Acquisition ----

    function handlePlayerVideoFpsChanged() { acquisitionControl.handlePlayerVideoFpsChanged() }
    function startAcquisition() { acquisitionControl.startAcquisition() }
    function stopAcquisition() { acquisitionControl.stopAcquisition() }
    function videoFileStartAnalysis() { acquisitionControl.videoFileStartAnalysis() }
    function grabberStartAnalysis() { acquisitionControl.grabberStartAnalysis() }
    function probeStartAnalysis() { acquisitionControl.probeStartAnalysis() }
    function startRecordingPlayerProbe() { acquisitionControl.startRecordingPlayerProbe() }
    function videoFileStopAnalysis() { acquisitionControl.videoFileStopAnalysis() }
    function enterVideoFileReviewMode() { acquisitionControl.enterVideoFileReviewMode() }
    function grabberStopAnalysis() { acquisitionControl.grabberStopAnalysis() }
    function probeStopAnalysis() { acquisitionControl.probeStopAnalysis() }

    // ---- Calibration and regions ----

    function saveRoiAndCal() { calibrationSetUp.saveRoiAndCal() }
    function restoreRoiAndCal() { calibrationSetUp.restoreRoiAndCal() }
    function initializeCalDataNewStudyFile(file) { calibrationSetUp.initializeCalDataNewStudyFile(file) }
    function setFromDicom() { calibrationSetUp.setFromDicom() }
    function setFromDB() { calibrationSetUp.setFromDB() }
    function setProbeCalibrationLine() { calibrationSetUp.setProbeCalibrationLine() }
    function updateDiameterROIText() { calibrationSetUp.updateDiameterROIText() }
    function pointFToString(point) { return Records.pointFToString(point) }
    function stringToPointF(text) { return Records.stringToPointF(text) }

    readonly property QtObject reAnalysis: CAR_Analysis_ReAnalysis { analysis: carotidAnalysis }
    function initReAnalize() { return reAnalysis.start() }

    // ---- Documents ----

    function getCurrentImage() { return documentSaver.getCurrentImage() }
    function storeAnalysisImage() { documentSaver.storeAnalysisImage() }
    function createAndSaveDocument() { return documentSaver.createAndSaveDocument() }
    function computeValidPulses(pulses, tstart, tend) { return documentSaver.computeValidPulses(pulses, tstart, tend) }
    function computeCalibrationValue(doc, calibrationLines) {
        return documentSaver.computeCalibrationValue(doc, calibrationLines)
    }

    // The save command: the Stiffness and IMT mode keeps the picture taken at the start.
    function saveDocument() {
        if (isStiffnessAnalysis())
            createAndSaveDocument()
        else
            storeAnalysisImage()
    }

    // ---- Commands ----

    function stopLiveRecording() {
        if (isStiffnessAnalysis() && isOnlineSource && player)
            player.stopRecordingPlayer()
    }

    function leaveToDashboard() {
        stopLiveRecording()
        showDashboardScreen()
    }

    function leaveToArchive() {
        showArchiveScreenAndOpenStudy(CAR.currentStudy ? CAR.currentStudy.id : -1)
    }

    function goHome() {
        if (dataSaved)
            leaveToDashboard()
        else
            exitHomeDialog.open()
    }

    function goToArchive() {
        if (dataSaved)
            leaveToArchive()
        else
            exitArchiveDialog.open()
    }

    function newSource() {
        if (dataSaved)
            openSource()
        else
            openSourceDialog.open()
    }

    // The study creation popup adds a source to the current study and loads this view again.
    function openSource() {
        const component = typeof addDocumentWindowComponent !== "undefined" ? addDocumentWindowComponent : null
        if (!component || component.status !== Component.Ready) {
            console.log("component not ready")
            return
        }
        const popup = component.createObject(mainItem, { newStudy: false, fromAnalysis: true,
                                                         study: CAR.currentStudy, plugin: CAR })
        if (popup)
            popup.open()
    }

    function reviewDocuments() {
        if (isGrabberSource) {
            if (isStiffnessAnalysis())
                grabberStopAnalysis()
            else if (player)
                player.pausePlayer()
        }
        reviewDocumentsArea.plugin_ = CAR
        reviewDocumentsArea.listSavedDocuments()
        reviewDocumentsArea.open()
    }

    // Ends the drawing started last from the setup panel.
    function cancelCurrentOperation() {
        const selector = vantorSetupPanel.activeSelector
        if (selector && (selector === diameterRoi || selector === dopplerRoi))
            selector.reset()
        else if (selector && (bMode_LineCreation || doppler_XLineCreation || doppler_YLineCreation))
            selector.enabled = false
        const canvas = plaqueCanvas
        if (isPlaqueAnalysis() && canvas) {
            if (plaque_border1Creation || plaque_border2Creation) {
                canvas.deselectAll()
                canvas.reset()
            } else if (plaque_plaqueCreation) {
                canvas.abortPlaqueCreation()
            }
        }
    }

    function computeCenterLine() {
        if (singleImagePlaquesControls)
            singleImagePlaquesControls.computeCenterLine()
    }

    function performComputation() {
        if (singleImagePlaquesControls)
            singleImagePlaquesControls.performComputation()
    }

    // ---- Reactions ----

    onCurrentAnalysisModeChanged: {
        if (currentAnalysisMode < 0)
            return
        if (CAR.currentStudy)
            CAR.currentStudy.measurements = currentAnalysisMode
        refreshPausedFrame()
        const canvas = plaqueCanvas
        if (isPlaqueAnalysis()) {
            if (canvas)
                canvas.visible = true
            if (diameterRoi)
                diameterRoi.visible = false
            dopplerEnabled = false
        } else {
            CAR.setStaticAnalysis(isImtAnalysis())
            if (isImtAnalysis())
                CAR.setDiameterRoi()
            if (canvas)
                canvas.visible = false
            if (diameterRoi)
                diameterRoi.visible = true
            dopplerEnabled = lastDopplerEnabledState
        }
        vantorSetupPanel.panelIndex = setupPageOfMode()
        if (isReviewMode())
            setAnalysisMode()
        viewSetupPanel = true
    }

    onProcessingModeChanged: {
        if (isReviewMode()) {
            const doc = CAR.reviewDoc
            if (doc) {
                doc.pointsDiameterLI.copyFrom(diameterPointsLIBuffer)
                doc.pointsDiameterMA.copyFrom(diameterPointsMABuffer)
                doc.centerPoints.copyFrom(centerPointsBuffer)
                doc.pointsDoppler.copyFrom(dopplerPointsBuffer)
                doc.posPeakPointsDoppler.copyFrom(dopplerPosPeakPointsBuffer)
                doc.negPeakPointsDoppler.copyFrom(dopplerNegPeakPointsBuffer)
                doc.edPeakPointsDoppler.copyFrom(dopplerEDPeakPointsBuffer)
                doc.zeroLines.copyFrom(zeroLinesBuffer)
                doc.updateLines.copyFrom(updateLinesBuffer)
                doc.dopplerEnabled = dopplerEnabled
            }
            if (player)
                player.disablePlayButton = true
            if (diameterRoi)
                diameterRoi.defaultColor = carGS.diameterROInactiveColor
            if (dopplerRoi)
                dopplerRoi.defaultColor = carGS.dopplerROInactiveColor
        } else {
            if (player)
                player.disablePlayButton = false
            if (diameterRoi)
                diameterRoi.defaultColor = carGS.diameterROIstillColor
            if (dopplerRoi)
                dopplerRoi.defaultColor = carGS.dopplerROIstillColor
        }
        CAR.isReviewMode = isReviewMode()
    }

    onDopplerEnabledChanged: {
        if (isStiffnessAnalysis())
            lastDopplerEnabledState = dopplerEnabled
        if (CAR.currentStudyFile)
            CAR.currentStudyFile.dopplerEnabled = dopplerEnabled
        CAR.enableDoppler = dopplerEnabled
        if (dopplerRoi)
            dopplerRoi.visible = dopplerEnabled
        refreshPausedFrame()
    }

    onImtThresholdChanged: {
        CAR.imtThreshold = imtThreshold
        refreshPausedFrame()
    }

    onDataCollectingChanged: {
        if (!isStiffnessAnalysis())
            return
        const lines = [diameterCalibrationLine, dopplerXCalibrationLine, dopplerYCalibrationLine]
        for (let i = 0; i < lines.length; ++i) {
            if (lines[i])
                lines[i].resizable = !dataCollecting
        }
        if (dataCollecting)
            viewSetupPanel = false
        // The command that takes over from the one that hides, also when a video's end stops it.
        if (enableKeyboardNavigation || enableAccessibility)
            focusManager.focusGroupItem(dataCollecting ? topBar.stopAnalysisButton : topBar.startAnalysisButton)
    }

    // A new work area's items take the mode's state.
    onDiameterRoiChanged: {
        if (!diameterRoi)
            return
        diameterRoi.defaultColor = isReviewMode() ? carGS.diameterROInactiveColor : carGS.diameterROIstillColor
        diameterRoi.visible = !isPlaqueAnalysis()
    }
    onPlaqueCanvasChanged: {
        if (plaqueCanvas)
            plaqueCanvas.visible = isPlaqueAnalysis()
    }
    onDopplerRoiChanged: {
        if (dopplerRoi) {
            dopplerRoi.defaultColor = isReviewMode() ? carGS.dopplerROInactiveColor : carGS.dopplerROIstillColor
            dopplerRoi.visible = dopplerEnabled
        }
    }

    Component.onCompleted: {
        startPlayerTimer.start()
        currentAnalysisMode = CAR.currentStudy ? CAR.currentStudy.measurements : stiffnessMode
        CAR.resetProcessing()
        if (!isImageFileSource) {
            handlePlayerVideoFpsChanged()
            for (let i = 0; i < analysisModes.count; ++i)
                analysisModes.setProperty(i, "enabled", true)
        } else {
            if (diameterRoi)
                diameterRoi.reset()
            if (isStiffnessAnalysis())
                setImtAnalysis()
            analysisModes.setProperty(stiffnessMode, "enabled", false)
        }
        playerChanged()
        if (enableKeyboardNavigation || enableAccessibility)
            focusManager.pushGroups(focusGroups, carotidAnalysis)
    }

    Component.onDestruction: {
        if (enableKeyboardNavigation || enableAccessibility)
            focusManager.popGroups()
    }

    // A save writes the file even when nothing changed: the recording is dropped only for a change.
    Connections {
        target: CAR
        function onSettingsChanged() {
            const settings = CAR.getPluginSettings()
            if (JSON.stringify(settings) === JSON.stringify(carotidAnalysis.currentSettings))
                return
            carotidAnalysis.currentSettings = settings
            carotidAnalysis.studyDuration = settings["recordingTime"]
            carotidAnalysis.clearRecordedData()
        }
    }

    Connections {
        target: mainItem
        ignoreUnknownSignals: true
        function onClosing() { carotidAnalysis.pauseOnLeaving() }
    }

    Connections {
        target: typeof quitAction !== "undefined" ? quitAction : null
        function onTriggered() { carotidAnalysis.pauseOnLeaving() }
    }

    function pauseOnLeaving() {
        if (isStiffnessAnalysis() && player && player.isPlaying)
            player.pausePlayer()
    }

    // ---- Flows ----

    CAR_Analysis_Intake {
        id: resultIntake
        analysis: carotidAnalysis
    }

    CAR_Analysis_Acquisition {
        id: acquisitionControl
        analysis: carotidAnalysis
    }

    CAR_Analysis_Calibration {
        id: calibrationSetUp
        analysis: carotidAnalysis
    }

    // The flows' timers, members of the view under their own names.
    property alias startPlayerTimer: acquisitionControl.startPlayerTimer
    property alias playTimer: acquisitionControl.playTimer
    property alias enterVideoReviewTimer: acquisitionControl.enterVideoReviewTimer
    property alias displayTimer: resultIntake.displayTimer
    property alias clearTimer: resultIntake.clearTimer
    property alias roiChangeTimer: calibrationSetUp.roiChangeTimer
    property alias calibrationChangeTimer: calibrationSetUp.calibrationChangeTimer
    property alias porbeCalibrationChangeTimer: calibrationSetUp.porbeCalibrationChangeTimer

    // ---- Layout ----

    CAR_Analysis_TopBar {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        anchors.rightMargin: 8
    }

    Item {
        id: screenArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: topBar.bottom
        anchors.bottom: resultsStrip.top
        anchors.leftMargin: 8
        anchors.rightMargin: 8

        Loader {
            id: filePlayerLoader
            objectName: "filePlayerLoader"
            anchors.fill: parent
            visible: carotidAnalysis.isFilePlayerActive()
            source: carotidAnalysis.filePlayerSource
        }

        // Made only for a probe source.
        Loader {
            id: probePanelLoader
            objectName: "probePanelLoader"
            anchors.fill: parent
            active: carotidAnalysis.isProbeSource
            visible: carotidAnalysis.isProbePlayerActive()
            sourceComponent: ProbePanel {
                objectName: "probePanel"
                plugin: CAR
                outputFile: CAR.currentStudyFile ? CAR.currentStudyFile.fileUrl().toString() : ""
                areaLoader.source: carotidAnalysis.isProbePlayerActive() && carotidAnalysis.mediaPanel
                                   ? carotidAnalysis.workAreaUrl : ""

                Component.onCompleted: {
                    if (carotidAnalysis.isProbePlayerActive())
                        initialize(carotidAnalysis.grabberDevice)
                }
            }
        }
    }

    CAR_Analysis_ResultsStrip {
        id: resultsStrip
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.bottomMargin: 8
    }

    // The setup panel slid over the top of the frame area; it fades out of the way while something is
    // drawn or edited.
    CAR_Analysis_SetupPanelFrame {
        id: setupPanelFrame
        x: 8
        width: carotidAnalysis.mediaPanel1 ? carotidAnalysis.mediaPanel1.width : parent.width - 16
        shown: carotidAnalysis.viewSetupPanel
        covered: carotidAnalysis.objectModifyMode || tagsManager.visible || presetInterface.visible
                 || (typeof settingsPopup !== "undefined" && settingsPopup.visible)
        shownY: screenArea.y
        previousShown: vantorSetupPanel.panelIndex === vantorSetupPanel.dopplerPanelIndex
        nextShown: vantorSetupPanel.panelIndex === vantorSetupPanel.stiffnessPanelIndex
                   || vantorSetupPanel.panelIndex === vantorSetupPanel.imtPanelIndex
        onPreviousClicked: vantorSetupPanel.panelIndex = carotidAnalysis.setupPageOfMode()
        onNextClicked: {
            vantorSetupPanel.panelIndex = vantorSetupPanel.dopplerPanelIndex
            if (enableKeyboardNavigation || enableAccessibility)
                focusManager.focusGroupItem(setupPanelFrame.previousButton)
        }

        CAR_Analysis_SetupPanel {
            id: vantorSetupPanel
            anchors.fill: parent
        }
    }

    // State indicators for testing builds, only with "ENABLE_TEST_AREAS".
    CAR_Analysis_TestArea {
        id: testArea
        analysis: carotidAnalysis
        x: 8
        y: 120
    }

    // One work area at a time, over the active player's frame.
    Binding {
        target: carotidAnalysis.player ? carotidAnalysis.player.videoAreaLoader : null
        property: "source"
        value: carotidAnalysis.isFilePlayerActive() && carotidAnalysis.mediaPanel ? carotidAnalysis.workAreaUrl : ""
    }

    CAR_Analysis_Documents {
        id: documentSaver
        onSaveFailed: (reason) => {
            saveFailedMessage.content = reason
            saveFailedMessage.open()
        }
    }

    TagsOSD {
        id: tagsOSD
        objectName: "tagsOSD"
        x: screenArea.x + 10
        y: screenArea.y + 10
    }

    TagsArea {
        id: tagsManager
        objectName: "tagsManager"
        documentType: carotidAnalysis.getCurrentDocumentType()
        // A re-analysed document keeps the tags it had.
        docId: carotidAnalysis.reAnalizeMode && carotidAnalysis.docToReAnalize ? carotidAnalysis.docToReAnalize.id : -1
        onModelUpdated: tagsOSD.model = tagsManager.selectedTags
    }

    InfoGlobal {
        id: appInfo
        objectName: "appInfo"
        plugin: CAR
        study: CAR.currentStudy
    }

    ReviewDocumentsPanel {
        id: reviewDocumentsArea
        objectName: "reviewDocumentsArea"
        plugin_: CAR
    }

    PresetInterface {
        id: presetInterface
        objectName: "presetInterface"
        presets: carotidAnalysis.presets
        study_modality: carotidAnalysis.presetModality
        accentColor: carotidAnalysis.colorOn
    }

    OVTDialog {
        id: presetOverwriteDialog
        objectName: "presetOverwriteDialog"
        property string newPresetName: ""
        title: qsTr("Overwrite confirmation")
        text: qsTr("Preset already exists! Overwrite?")
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        // Through the popup, which tells a save the store refused.
        onYes: presetInterface.savePreset(newPresetName)
    }

    OVTDialog {
        id: confirmPresetDeletion
        objectName: "confirmPresetDeletion"
        property string presetName: ""
        title: qsTr("Preset deletion confirmation")
        text: qsTr("Are you sure you want to delete the preset") + " \"" + presetName + "\"?"
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: {
            presetManager.deletePreset("CAR", carotidAnalysis.presetModality, presetName)
            carotidAnalysis.presets.updatePresetsList()
        }
    }

    readonly property string unsavedDataText: qsTr("There is unsaved data.") + "<br>"
        + qsTr("Are you sure you want to discard unsaved data and exit Carotid Vantor?")

    OVTDialog {
        id: exitHomeDialog
        objectName: "exitHomeDialog"
        title: qsTr("Exit Carotid Vantor?")
        text: carotidAnalysis.unsavedDataText
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: carotidAnalysis.leaveToDashboard()
    }

    OVTDialog {
        id: exitArchiveDialog
        objectName: "exitArchiveDialog"
        title: qsTr("Exit Carotid Vantor?")
        text: carotidAnalysis.unsavedDataText
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: carotidAnalysis.leaveToArchive()
    }

    OVTDialog {
        id: openSourceDialog
        objectName: "openSourceDialog"
        title: carotidAnalysis.isStiffnessAnalysis() ? qsTr("Open a new video?") : qsTr("Open a new video/image?")
        text: qsTr("There is unsaved data. Are you sure you want to discard unsaved data?")
        icon: ovtGS.iconWarning
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: carotidAnalysis.openSource()
    }

    WarningMessagePopup {
        id: saveFailedMessage
        objectName: "saveFailedMessage"
        message: qsTr("ERROR: The document could not be saved")
        content: ""
    }

    WarningMessagePopup {
        id: cannotSaveMessage
        objectName: "cannotSaveMessage"
        message: qsTr("INFO")
        content: qsTr("You cannot save because the values you entered are not valid.")
        accentColor: "pink"
        info: true
    }
}
