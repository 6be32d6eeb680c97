import QtQuick
import QtQuick.Controls
import QtMultimedia
import Nuvrel 1.0
import ROIs 1.0
import OVTCommon 1.0
import "FMD_AnalysisRules.js" as Rules

// The analysis screen of the FMD plug-in: one source (a probe, a grabber, a stored video or an image),
// the examination kind and its phase timing, the regions and calibration lines of the work area, and
// the per-frame results of `FMD` kept in series and overlay lists while recording. The main window
// loads it with the properties that name the source; it leaves through the dashboard, the archive or
// a new source, asking first while recorded data is unsaved.
Item {
    id: fmdAnalysis
    objectName: "fmdAnalysis"

    // Set by the loader.
    property string sourceOrigin: ""
    property string processingMode: ""
    property var grabberDevice
    property var dicom_data: null
    property var sourceType
    property bool reAnalizeMode: false
    property var docToReAnalize: null
    property int docToReAnalizeID: -1
    property real reAnalizeTime: 0.0

    // An image source has none of them: it is shown and set up, never recorded.
    readonly property bool isProbeSource: sourceOrigin === "PROBE"
    readonly property bool isGrabberSource: sourceOrigin === "GRABBER"
    readonly property bool isVideoFileSource: sourceOrigin === "VIDEOFILE"
    readonly property bool isOnlineSource: isProbeSource || isGrabberSource
    readonly property bool isImageFileSource: sourceOrigin === "IMAGEFILE"

    property int currentAnalysisMode: -1
    readonly property int fmdMode: 0
    readonly property int vasodilationMode: 1
    property int ischemiaTempFMD: FMD.ischemiaTimeDefaultFMD
    property ListModel analysisModes: ListModel {
        ListElement { value: 0; name: "FMD"; iconPath: "qrc:/OVT_Common/images/fmd.png"; text: ".1."; enabled: true }
        ListElement {
            value: 1; name: "Vasodilation"; iconPath: "qrc:/OVT_Common/images/vasodilation.png"; text: ".2."
            enabled: true
        }
    }

    property var currentSettings: FMD.getPluginSettings()
    readonly property string presetModality: "fmd"
    property rect cropArea: Qt.rect(0, 0, 0, 0)
    readonly property bool bloodPressureBlockVisible:
        settingsManager.getConfigSettingValue("FMDVANTOR_PRESSURE_IN_FMD") === true
    property int systolicPressure: 0
    property int diastolicPressure: 0

    // State.
    property bool dataCollecting: false
    property bool dataVoid: true
    property bool dataSaved: true
    // A document of the view is being saved on the pool: until it is done nothing may record into its
    // media file, save it a second time or discard what it was made of.
    property bool savingDocument: false
    // Frames recorded while it was saved (a stored video plays on) are not in it.
    property bool recordedWhileSaving: false
    property var lastdocsaved
    property bool dopplerEnabled: false
    readonly property bool timelineValid: (intervalHolder.intervalsValid && (isOnlineSource || intervalHolder.totalValid))
                                          || (isVideoFileSource && !intervalHolder.valid)
    readonly property bool bmodeValid: diameterCalibrationLine !== null && diameterCalibrationLine.valid
                                       && diameterRoi !== null && diameterRoi.valid
    readonly property bool dopplerValid: dopplerXCalibrationLine !== null && dopplerXCalibrationLine.value > 0
                                         && dopplerYCalibrationLine !== null && dopplerYCalibrationLine.value > 0
                                         && dopplerRoi !== null && dopplerRoi.valid
    readonly property bool recReady: timelineValid && bmodeValid && (!dopplerEnabled || dopplerValid)
    property bool viewSetupPanel: true
    property int nTagSaved: 0

    // Editing.
    readonly property bool bMode_LineCreation: diameterCalibrationLineSelector !== null
                                               && diameterCalibrationLineSelector.enabled
    readonly property bool bMode_LineEdit: diameterCalibrationLine !== null && diameterCalibrationLine.inEditing
    readonly property bool bMode_RoiCreation: diameterRoi !== null && diameterRoi.state === AbstractROI.CREATION
    readonly property bool bMode_RoiEdit: diameterRoi !== null && diameterRoi.inEditing && !bMode_RoiCreation
    readonly property bool doppler_XLineCreation: dopplerXCalibrationLineSelector !== null
                                                  && dopplerXCalibrationLineSelector.enabled
    readonly property bool doppler_YLineCreation: dopplerYCalibrationLineSelector !== null
                                                  && dopplerYCalibrationLineSelector.enabled
    readonly property bool doppler_XLineEdit: dopplerXCalibrationLine !== null && dopplerXCalibrationLine.inEditing
    readonly property bool doppler_YLineEdit: dopplerYCalibrationLine !== null && dopplerYCalibrationLine.inEditing
    readonly property bool doppler_RoiCreation: dopplerRoi !== null && dopplerRoi.state === AbstractROI.CREATION
    readonly property bool doppler_RoiEdit: dopplerRoi !== null && dopplerRoi.inEditing && !doppler_RoiCreation
    readonly property bool objectCreationMode: bMode_LineCreation || bMode_RoiCreation || doppler_XLineCreation
                                               || doppler_YLineCreation || doppler_RoiCreation
    readonly property bool objectEditMode: bMode_LineEdit || bMode_RoiEdit || doppler_XLineEdit || doppler_YLineEdit
                                           || doppler_RoiEdit
    readonly property bool objectModifyMode: objectCreationMode || objectEditMode

    // Handed over by the work area when it is made.
    property AbstractROI diameterRoi: null
    property Item roi_text: null
    property CalibrationLine diameterCalibrationLine: null
    property CalibrationLine dopplerXCalibrationLine: null
    property CalibrationLine dopplerYCalibrationLine: null
    property CalibrationLineSelector diameterCalibrationLineSelector: null
    property CalibrationLineSelector dopplerXCalibrationLineSelector: null
    property CalibrationLineSelector dopplerYCalibrationLineSelector: null
    property AbstractROI dopplerRoi: null

    readonly property var player: playerMDK
    readonly property var probePanel: probeLoader.item
    readonly property var mediaPanel: isProbeSource && probePanel ? probePanel.mediaPanel : mediaPanel1
    readonly property real sourceFps: isProbeSource ? (probePanel ? probePanel.videoFps : 0) : player.videoFps
    // The series' frame axis; the series' own default until the source tells its rate.
    readonly property real frameRate: sourceFps > 0 ? sourceFps : 25

    // Current values, kept by the frame recorder; a measurement may hold the null value.
    readonly property real nullValue: instantDiameterData.nullValue()
    property alias instantDiameter: frameRecorder.instantDiameter
    property alias meanDiameter: frameRecorder.meanDiameter
    readonly property alias velocityPos: frameRecorder.velocityPos
    readonly property alias velocityNeg: frameRecorder.velocityNeg
    readonly property alias shearPos: frameRecorder.shearPos
    readonly property alias shearNeg: frameRecorder.shearNeg
    readonly property alias maxVelocity: frameRecorder.maxVelocity
    readonly property alias minVelocity: frameRecorder.minVelocity
    readonly property alias edVelocity: frameRecorder.edVelocity

    // Refreshed once a second.
    property string diameterDisplay: "-.--"
    property string srPosDisplay: "-.--"
    property string velPosDisplay: "-.--"
    property string velNegDisplay: "-.--"
    property string maxVelocityDisplay: "-.--"
    property string minVelocityDisplay: "-.--"
    property string edVelocityDisplay: "-.--"

    property GraphValues instantDiameterData: GraphValues { fps: fmdAnalysis.frameRate }
    property GraphValues instantDiameterVizData: GraphValues { fps: fmdAnalysis.frameRate }
    property GraphValues meanDiameterData: GraphValues { fps: fmdAnalysis.frameRate }
    property GraphValues shearPosData: GraphValues { fps: fmdAnalysis.frameRate }
    property GraphValues shearNegData: GraphValues { fps: fmdAnalysis.frameRate }
    property GraphValues velocityPosData: GraphValues { fps: fmdAnalysis.frameRate }
    property GraphValues velocityNegData: GraphValues { fps: fmdAnalysis.frameRate }
    property GraphValues velocityMaxData: GraphValues { fps: fmdAnalysis.frameRate }
    property GraphValues velocityMinData: GraphValues { fps: fmdAnalysis.frameRate }
    property GraphValues velocityEdData: GraphValues { fps: fmdAnalysis.frameRate }
    property GraphValues pwVelocityBuffer: GraphValues { fps: 1 }
    property GraphValues pwVelocityExtraBuffer: GraphValues { fps: 1 }
    property alias pwVelocityStartTime: frameRecorder.pwVelocityStartTime
    property alias pwVelocityEndTime: frameRecorder.pwVelocityEndTime

    property TimedList diameterRects: TimedList { fps: fmdAnalysis.frameRate }
    property TimedList diameterPoints: TimedList { fps: fmdAnalysis.frameRate }
    property TimedList diameterCalibrationLines: TimedList { fps: fmdAnalysis.frameRate }
    property TimedList dopplerRects: TimedList { fps: fmdAnalysis.frameRate }
    property TimedList dopplerPoints: TimedList { fps: fmdAnalysis.frameRate }
    property TimedList dopplerPosPeakPoints: TimedList { fps: fmdAnalysis.frameRate }
    property TimedList dopplerNegPeakPoints: TimedList { fps: fmdAnalysis.frameRate }
    property TimedList dopplerEDPeakPoints: TimedList { fps: fmdAnalysis.frameRate }
    property TimedList dopplerX_CalibrationLines: TimedList { fps: fmdAnalysis.frameRate }
    property TimedList dopplerY_CalibrationLines: TimedList { fps: fmdAnalysis.frameRate }
    property TimedList zeroLines: TimedList { fps: fmdAnalysis.frameRate }
    property TimedList updateLines: TimedList { fps: fmdAnalysis.frameRate }

    property int dopplerThreshold: FMD.dopplerThreshold
    property real dopplerZeroLine: FMD.dopplerZeroLine
    property bool dopplerShowNegative: true

    property bool enableAcusticAlert: isOnlineSource
    readonly property int alertTime1: intervalHolder.values[0] - 2
    readonly property int alertTime2: intervalHolder.values[0] + intervalHolder.values[1] - 2
    // Made at the first alert; anything with play() may stand in for it.
    property QtObject alertSound: null
    readonly property url alertSoundSource: "qrc:/OVT_FMD_Vantor/fmd_beep.wav"

    // Time of the last recorded diameter frame, and of the last recorded Doppler frame of a video.
    property alias lastFrameProcessed: frameRecorder.lastFrameProcessed
    property alias dopplerLastFrameProcessed: frameRecorder.dopplerLastFrameProcessed

    // The second line of the information panel's plug-in page.
    property string title: qsTr("FMD - Analysis")

    // Layout.
    property bool windowBorderVisible: false
    property int borderWindowMargin: 1
    property int windowMargin: 8
    property int windowTopMargin: 0
    property color windowBackgroundColor: "#0d0d0d"
    property color colorOn: ovtGS.menuItemColorOn
    property color colorOff: ovtGS.menuItemColorOff
    property color pluginColor: FMD.getPluginColor()
    property int mediaPanelTopMargin: 0
    property int mediaPanelBottomMargin: 0
    property int bottomGraphsHeight: 100
    property int g_sensHeightOff: 75
    property int g_sensHeightOn: 140
    property bool g_blockCorner: true
    property bool setupPanelHovered: false
    property color cOn: "#88ffffff"
    property color cOff: "transparent"
    property bool presetExtended: false
    property int presetAreaWidth: 200
    property int presetAreaGap: 50
    property int presetAreaMargin: 5
    property bool editPreset: false
    property bool testLayout: false

    // The panels of the content that the view's own functions reach.
    readonly property Item vantorSetupPanel: setupPanelFrame.setupPanel
    readonly property Item meanDiameterPanel: bottomGraphs.meanDiameterChart

    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    property var focusGroups: topBar.leadingGroups
        .concat([setupPanelFrame.previousButton], vantorSetupPanel.focusGroups,
                [setupPanelFrame.nextButton, testArea.button, diameterCalibrationLine, diameterRoi,
                 dopplerXCalibrationLine, dopplerYCalibrationLine, dopplerRoi],
                probePanel ? probePanel.focusGroups : [], isProbeSource ? [] : player.focusGroups,
                topBar.trailingGroups)
    property bool groupsPushed: false

    signal documentSaved(var doc)
    signal documentSaveFailed(var doc)
    // The picture of the analysis is kept (the grab is asynchronous).
    signal analysisImageStored()

    function isFmdAnalysisMode() {
        return currentAnalysisMode === fmdMode
    }

    function isVasodilationAnalysisMode() {
        return currentAnalysisMode === vasodilationMode
    }

    function setFmdAnalysis() {
        currentAnalysisMode = fmdMode
    }

    function setVasodilatioAnalysis() {
        currentAnalysisMode = vasodilationMode
    }

    function getDocumentType() {
        return isFmdAnalysisMode() ? FMD.documentTypeFMD() : FMD.documentTypeGTN()
    }

    function refreshDisplay() {
        diameterDisplay = Rules.valueText(meanDiameter, nullValue)
        srPosDisplay = Rules.valueText(shearPos, nullValue)
        velPosDisplay = Rules.valueText(velocityPos, nullValue)
        velNegDisplay = Rules.valueText(velocityNeg, nullValue)
        maxVelocityDisplay = Rules.valueText(maxVelocity, nullValue)
        minVelocityDisplay = Rules.valueText(minVelocity, nullValue)
        edVelocityDisplay = Rules.valueText(edVelocity, nullValue)
    }

    function playAlert() {
        if (!alertSound)
            alertSound = alertSoundComponent.createObject(fmdAnalysis)
        alertSound.play()
    }

    function alertSoundCheck(frameTime0, frameTime1) {
        if (frameRecorder.alertCrossed(frameTime0, frameTime1))
            playAlert()
    }

    // The source does not move on by itself: have the plug-in measure the shown frame again.
    function refreshPausedFrame() {
        if (isVideoFileSource && !player.isPlaying)
            player.refreshFrame()
        else if (isProbeSource && probePanel && !probePanel.mediaController.isPlaying())
            probePanel.refreshFrame()
    }

    // The null value is the series' one.
    function computeShear(vel, diameter, nullValue) {
        return frameRecorder.computeShear(vel, diameter)
    }

    function pointFToString(point) { return Rules.pointFToString(point) }
    function stringToPointF(text) { return Rules.stringToPointF(text) }
    function computeCalibrationValue(doc, calibrationLines) { return Rules.computeCalibrationValue(doc, calibrationLines) }

    function openSource() {
        const component = addDocumentWindowComponent
        if (!component || component.status !== Component.Ready) {
            console.log("component not ready")
            return
        }
        const popup = component.createObject(mainItem, { newStudy: false, fromAnalysis: true,
                                                         study: FMD.currentStudy, plugin: FMD })
        if (popup)
            popup.open()
    }

    function goToHome() {
        if (player.isPlaying)
            player.stopPlayer()
        if (isGrabberSource)
            player.stopRecordingPlayer()
        if (isProbeSource && probePanel) {
            probePanel.stopProbe()
            probePanel.mediaController.stopRecording()
        }
        showDashboardScreen()
    }

    function goToArchive() {
        showArchiveScreenAndOpenStudy(FMD.currentStudy.id)
    }

    function discardAndDo(exit) {
        documentRecording.removeUnsavedRecording()
        exit()
    }

    function openDocumentsReview() {
        reviewDocumentsArea.plugin_ = FMD
        reviewDocumentsArea.listSavedDocuments()
        reviewDocumentsArea.open()
    }

    // Ends the drawing the setup panel started: a region is reset, a line's selector switched off.
    function cancelCurrentOperation() {
        const selector = vantorSetupPanel.activeSelector
        if (!selector)
            return
        if (selector === diameterRoi)
            diameterRoi.reset()
        else if (selector === dopplerRoi)
            dopplerRoi.reset()
        else
            selector.enabled = false
    }

    function openPluginSettings() {
        settingsManager.pluginUuid = FMD.getPluginUUID().toString()
    }

    function focusCommand(button) {
        if (navigationOn)
            focusManager.focusGroupItem(button)
    }

    // --- Recording and saving ---

    readonly property QtObject documentRecording: FMD_Analysis_Recording {
        analysis: fmdAnalysis
        intervals: intervalHolder
        onSaveFailed: fmdAnalysis.showSaveFailure()
    }

    function startAnalysis() {
        if (documentRecording.start())
            focusCommand(topBar.stopButton)
    }

    function pauseAnalysis() {
        documentRecording.pause()
        topBar.pauseTimer.start()
        focusCommand(topBar.startButton)
    }

    // The save command: a live recording asks first, since the save ends it.
    function saveAnalysis() {
        if (isOnlineSource && dataCollecting) {
            saveOfflineDialog.open()
            return
        }
        topBar.saveTimer.start()
    }

    function runSave() { documentRecording.runSave() }
    function discardRecordedData() { documentRecording.discard() }
    function onlineStartAnalysis() { return documentRecording.onlineStartAnalysis() }
    function probeStartAnalysis() { return documentRecording.probeStartAnalysis() }
    function onlineSaveDocument() { documentRecording.onlineSaveDocument() }
    function probeSaveDocument() { documentRecording.probeSaveDocument() }
    function clearRecordedData() { documentRecording.clearRecordedData() }
    function clearPwVelocityBuffer() { documentRecording.clearPwVelocityBuffer() }
    function createAndSaveDocument() { return documentRecording.createAndSaveDocument() }
    function storeAnalysisImage() { documentRecording.storeAnalysisImage() }

    function showSaveFailure() {
        saveFailedMessage.open()
    }

    onDocumentSaved: (doc) => {
        documentRecording.documentDone(doc)
        tagsManager.saveAssociation(doc.id)
    }
    onDocumentSaveFailed: (doc) => documentRecording.documentFailed(doc)

    // --- Set-up restore and re-analysis ---

    readonly property QtObject setUpRestore: FMD_Analysis_SetupRestore {
        analysis: fmdAnalysis
        intervals: intervalHolder
    }

    function setFromDB() { setUpRestore.setFromDB() }
    function setFromDicom() { setUpRestore.setFromDicom() }
    function setProbeCalibrationLine() { setUpRestore.setProbeCalibrationLine() }
    function setRoisAndCalibrationLines(time) { setUpRestore.setRoisAndCalibrationLines(time) }
    function restoreReAnalysedSetUp() { setUpRestore.restoreReAnalysedSetUp() }
    function updateDiameterROIText() { setUpRestore.updateDiameterROIText() }

    // The document's regions and lines go on the frame on the next turn of the event loop.
    function initReAnalize() {
        if (setUpRestore.initReAnalize())
            reAnalizeTimer.start()
    }

    // --- Presets ---

    property QtObject presets: FMD_Analysis_Presets {
        analysis: fmdAnalysis
        intervals: intervalHolder
        presetInterface: presetInterface
    }

    // What the operator's changes of the regions and lines do.
    readonly property QtObject setUpReactions: FMD_Analysis_SetupReactions {
        analysis: fmdAnalysis
        roiTimer: roiChangeTimer
        onRegionCreated: fmdAnalysis.returnFocusAfterCreation()
    }

    function returnFocusAfterCreation() {
        if (enableKeyboardNavigation && keyboardActive)
            focusManager.focusGroup(focusManager.currentIndex)
    }

    onCurrentAnalysisModeChanged: {
        if (currentAnalysisMode === fmdMode) {
            intervalHolder.analysisMode = "FMD"
            intervalHolder.updateValue(1, ischemiaTempFMD)
        } else if (currentAnalysisMode === vasodilationMode) {
            intervalHolder.analysisMode = "Vasodilation"
            ischemiaTempFMD = intervalHolder.values[1]
            intervalHolder.updateValue(1, 0)
        }
        viewSetupPanel = true
    }

    onDopplerEnabledChanged: {
        if (FMD.currentStudyFile)
            FMD.currentStudyFile.dopplerEnabled = dopplerEnabled
        FMD.enableDoppler = dopplerEnabled
        if (dopplerRoi)
            dopplerRoi.visible = dopplerEnabled
        refreshPausedFrame()
    }

    onDataCollectingChanged: {
        if (dataCollecting)
            viewSetupPanel = false
    }

    Component.onCompleted: {
        if (isProbeSource) {
            if (probePanel)
                probePanel.areaLoader.source = "qrc:/OVT_FMD_Vantor/qml/FMD_Analysis_MediaPanel.qml"
        } else {
            player.videoAreaLoader.source = "qrc:/OVT_FMD_Vantor/qml/FMD_Analysis_MediaPanel.qml"
        }
        startPlayerTimer.start()
        if (navigationOn) {
            focusManager.pushGroups(focusGroups, fmdAnalysis)
            groupsPushed = true
        }
    }

    Component.onDestruction: {
        if (groupsPushed)
            focusManager.popGroups()
    }

    FMD_GlobalStyle {
        id: fmdGS
    }

    FMD_IntervalsManager {
        id: intervalHolder
        objectName: "intervalHolder"
        videoLengthRescale: true
        videoLength: isVideoFileSource ? (player.durationSeconds !== 0 ? Math.floor(player.durationSeconds)
                                                                       : baselineTimeDefault + ischemiaTimeDefault
                                                                         + vasodilationTimeDefault)
                                       : 0
    }

    Component {
        id: alertSoundComponent
        SoundEffect {
            source: fmdAnalysis.alertSoundSource
            volume: 1.0
        }
    }

    // Each frame's results into the series, lists and current values while recording.
    FMDFrameRecorder {
        id: frameRecorder
        plugin: FMD
        collecting: fmdAnalysis.dataCollecting
        sourceRecording: player.recording || (isProbeSource && probePanel !== null && probePanel.recording)
        onlineSource: isOnlineSource
        videoFileSource: isVideoFileSource
        grabberSource: isGrabberSource
        dopplerEnabled: fmdAnalysis.dopplerEnabled
        total: intervalHolder.total
        alertEnabled: enableAcusticAlert
        fmdMode: fmdAnalysis.currentAnalysisMode === fmdAnalysis.fmdMode
        alertTime1: fmdAnalysis.alertTime1
        alertTime2: fmdAnalysis.alertTime2
        diameterRoi: fmdAnalysis.diameterRoi
        dopplerRoi: fmdAnalysis.dopplerRoi
        diameterCalibrationLine: fmdAnalysis.diameterCalibrationLine
        dopplerXCalibrationLine: fmdAnalysis.dopplerXCalibrationLine
        dopplerYCalibrationLine: fmdAnalysis.dopplerYCalibrationLine
        instantDiameterData: fmdAnalysis.instantDiameterData
        instantDiameterVizData: fmdAnalysis.instantDiameterVizData
        meanDiameterData: fmdAnalysis.meanDiameterData
        shearPosData: fmdAnalysis.shearPosData
        shearNegData: fmdAnalysis.shearNegData
        velocityPosData: fmdAnalysis.velocityPosData
        velocityNegData: fmdAnalysis.velocityNegData
        velocityMaxData: fmdAnalysis.velocityMaxData
        velocityMinData: fmdAnalysis.velocityMinData
        velocityEdData: fmdAnalysis.velocityEdData
        pwVelocityBuffer: fmdAnalysis.pwVelocityBuffer
        pwVelocityExtraBuffer: fmdAnalysis.pwVelocityExtraBuffer
        diameterRects: fmdAnalysis.diameterRects
        diameterPoints: fmdAnalysis.diameterPoints
        diameterCalibrationLines: fmdAnalysis.diameterCalibrationLines
        dopplerRects: fmdAnalysis.dopplerRects
        dopplerPoints: fmdAnalysis.dopplerPoints
        dopplerPosPeakPoints: fmdAnalysis.dopplerPosPeakPoints
        dopplerNegPeakPoints: fmdAnalysis.dopplerNegPeakPoints
        dopplerEDPeakPoints: fmdAnalysis.dopplerEDPeakPoints
        dopplerX_CalibrationLines: fmdAnalysis.dopplerX_CalibrationLines
        dopplerY_CalibrationLines: fmdAnalysis.dopplerY_CalibrationLines
        zeroLines: fmdAnalysis.zeroLines
        updateLines: fmdAnalysis.updateLines

        onTotalReached: documentRecording.stopAtTotal()
        onAlert: playAlert()
        onRecorded: {
            dataVoid = false
            dataSaved = false
            if (savingDocument)
                recordedWhileSaving = true
        }
    }

    Timer {
        id: startPlayerTimer
        objectName: "startPlayerTimer"
        // Lets the window finish its construction before the video renderer starts.
        interval: 50
        repeat: false
        onTriggered: {
            player.restartPlayer()
            if (reAnalizeMode) {
                initReAnalize()
            } else {
                FMD.resetProcessing()
                setFmdAnalysis()
                if (sourceType === "Stored video file")
                    setFromDB()
                else if (dicom_data !== null && dicom_data !== undefined)
                    setFromDicom()
            }
            if (isProbeSource && probePanel)
                probePanel.mediaController.durationSeconds = Qt.binding(() => intervalHolder.total)
        }
    }

    Timer {
        id: reAnalizeTimer
        objectName: "reAnalizeTimer"
        interval: 0
        repeat: false
        onTriggered: restoreReAnalysedSetUp()
    }

    Timer {
        id: porbeCalibrationChangeTimer
        objectName: "porbeCalibrationChangeTimer"
        interval: 50
        repeat: false
        onTriggered: {
            if (isProbeSource)
                setProbeCalibrationLine()
        }
    }

    Timer {
        id: displayTimer
        interval: 1000
        repeat: true
        running: true
        onTriggered: refreshDisplay()
    }

    // At most one update of the plug-in every 50 ms during a drag, always with the latest geometry.
    Timer {
        id: roiChangeTimer
        interval: 50
        repeat: false
        onTriggered: {
            refreshPausedFrame()
            FMD.diameterSetRoi(diameterRoi)
            updateDiameterROIText()
            diameterRoi.testValidity()
        }
    }

    Connections {
        target: FMD
        function onSettingsChanged() { fmdAnalysis.currentSettings = FMD.getPluginSettings() }
    }

    onDiameterRoiChanged: restoreReAnalysedSetUp()

    Connections {
        target: player
        function onEndOfVideoReached() {
            if (!isVideoFileSource)
                return
            player.pausePlayer()
            dataCollecting = false
            viewSetupPanel = true
        }
        function onSeeked(seconds) { clearPwVelocityBuffer() }
    }

    // No frame may arrive while the application ends.
    Connections {
        target: mainItem
        ignoreUnknownSignals: true
        function onClosing() {
            if (player.isPlaying)
                player.pausePlayer()
        }
    }

    Connections {
        target: typeof quitAction !== "undefined" ? quitAction : null
        function onTriggered() {
            if (player.isPlaying)
                player.pausePlayer()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: windowBackgroundColor

        Rectangle {
            anchors.fill: parent
            anchors.margins: borderWindowMargin
            color: "transparent"
            border.width: 1
            border.color: "red"
            visible: windowBorderVisible
        }
    }

    // The screen's content; a later item lies above the earlier ones where they overlap.
    Rectangle {
        id: fmdContent
        objectName: "fmdContent"
        anchors.fill: parent
        anchors.leftMargin: windowMargin
        anchors.rightMargin: windowMargin
        anchors.bottomMargin: windowMargin
        anchors.topMargin: windowTopMargin
        color: "transparent"

        FMD_Analysis_TopBar {
            id: topBar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
        }

        OVTDialog {
            id: cancelAnalysisDialog
            objectName: "cancelAnalysisDialog"
            //: title in the reset dialog
            title: qsTr("Reset")
            text: qsTr("Are you sure you want to discard the recorded data?")
            icon: ovtGS.iconWarning
            standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
            onYes: discardRecordedData()
        }

        OVTDialog {
            id: saveOfflineDialog
            objectName: "saveOfflineDialog"
            title: qsTr("Saving document?")
            text: qsTr("Saving data will stop the analysis. Are you sure you want to continue?")
            icon: ovtGS.iconWarning
            standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
            onYes: topBar.saveTimer.start()
        }

        OVTDialog {
            id: exitHomeDialog
            objectName: "exitHomeDialog"
            title: qsTr("Discard data?")
            text: qsTr("There are unsaved data. Are you sure you want to discard unsaved data?")
            icon: ovtGS.iconWarning
            standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
            onYes: discardAndDo(goToHome)
        }

        OVTDialog {
            id: exitArchiveDialog
            objectName: "exitArchiveDialog"
            title: qsTr("Discard data?")
            text: qsTr("There are unsaved data. Are you sure you want to discard unsaved data?")
            icon: ovtGS.iconWarning
            standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
            onYes: discardAndDo(goToArchive)
        }

        OVTDialog {
            id: openSourceDialog
            objectName: "openSourceDialog"
            title: qsTr("Open a new video?")
            text: qsTr("There are unsaved data. Are you sure you want to discard unsaved data?")
            icon: ovtGS.iconWarning
            standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
            onYes: discardAndDo(openSource)
        }

        ReviewDocumentsPanel {
            id: reviewDocumentsArea
            objectName: "reviewDocumentsArea"
        }

        MediaPanel {
            id: mediaPanel1
            objectName: "mediaPanel1"

            property AbstractROI aROI_rectangleVP_doppler: null

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: topBar.bottom
            anchors.topMargin: mediaPanelTopMargin
            anchors.bottom: bottomGraphs.top
            anchors.bottomMargin: mediaPanelBottomMargin
            visible: !isProbeSource

            PlayerMdk {
                id: playerMDK
                objectName: "playerMDK"
                anchors.fill: parent
                zoomable: true
                plugin: FMD
                cropArea: fmdAnalysis.cropArea
                // A stored video or a still image; a grabber has no file.
                source: (isVideoFileSource || isImageFileSource) && FMD.currentStudyFile ? FMD.currentStudyFile.fileUrl()
                                                                                         : ""
                grabberDevice: isGrabberSource && fmdAnalysis.grabberDevice ? fmdAnalysis.grabberDevice : null
                outputFile: FMD.currentStudyFile ? FMD.currentStudyFile.fileUrl() : ""
                durationSeconds: intervalHolder.total
                validIntervals: isVideoFileSource ? instantDiameterData.validIntervals : []
            }
        }

        // Made only for a probe source, in the media panel's place.
        Loader {
            id: probeLoader
            objectName: "probeLoader"
            anchors.fill: mediaPanel1
            active: isProbeSource
            sourceComponent: ProbePanel {
                objectName: "probePanel"

                // The depth changed while frozen: the line is rebuilt when scanning starts.
                property bool resetCalibrationLine: false

                plugin: FMD
                outputFile: FMD.currentStudyFile ? FMD.currentStudyFile.fileUrl() : ""

                Component.onCompleted: initialize(fmdAnalysis.grabberDevice)
                onIsScanChanged: {
                    if (isScan && resetCalibrationLine) {
                        resetCalibrationLine = false
                        fmdAnalysis.setProbeCalibrationLine()
                    }
                }
                onDepthValueChanged: {
                    if (isScan)
                        porbeCalibrationChangeTimer.start()
                    else
                        resetCalibrationLine = true
                }
                onVideoResolutionWidthChanged: {
                    if (videoResolutionWidth > 0 && videoResolutionHeight > 0)
                        porbeCalibrationChangeTimer.start()
                }
            }
        }

        // The tags chosen for the next document, over the frame.
        Rectangle {
            id: tagsOverlay
            objectName: "tagsOverlay"
            x: mediaPanel1.x
            y: mediaPanel1.y
            width: mediaPanel1.width
            height: mediaPanel1.height
            color: "transparent"

            TagsOSD {
                id: tagsOSD
                objectName: "tagsOSD"
                x: 10
                y: 10
            }
        }

        FMD_Analysis_GraphStrip {
            id: bottomGraphs
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
        }

        FMD_Analysis_SetupFrame {
            id: setupPanelFrame
            x: mediaPanel1.x
            width: mediaPanel1.width
            shownY: mediaPanel1.y
        }
    }

    FMD_Analysis_TestArea {
        id: testArea
        x: 0
        y: 120
    }

    // Counts as they were before the frame is recorded.
    Connections {
        target: frameRecorder
        function onDiameterArriving() { testArea.refresh() }
    }
    TagsArea {
        id: tagsManager
        objectName: "tagsManager"
        documentType: getDocumentType()
        onModelUpdated: tagsOSD.model = tagsManager.selectedTags
    }

    WarningMessagePopup {
        id: cannotSaveMessage
        objectName: "cannotSaveMessage"
        info: true
        accentColor: "steelblue"
        message: qsTr("INFO")
        content: qsTr("You cannot save because the values you entered are not valid.")
    }

    WarningMessagePopup {
        id: baselineTooShortMessage
        objectName: "baselineTooShortMessage"
        info: true
        accentColor: "orange"
        message: qsTr("WARNING: Baseline is too short")
        content: qsTr("A baseline measurement of at least %1 sec is required for a reliable baseline diameter value.")
                 .arg(intervalHolder.baselineTimeAlert)
    }

    WarningMessagePopup {
        id: vasodilationTooShortMessage
        objectName: "vasodilationTooShortMessage"
        info: true
        accentColor: "orange"
        message: isFmdAnalysisMode() ? qsTr("WARNING: Vasodilation is too short") : ""
        content: isFmdAnalysisMode()
                 ? qsTr("A vasodilation measurement of at least %1 sec is required to compute the Recovery diameter and the FMDr values.")
                   .arg(intervalHolder.vasodilationTimeAlert)
                   + qsTr("Note: this does not affect the computation of the Maximum diameter and the FMD values.")
                 : ""
    }

    InfoGlobal {
        id: appInfo
        objectName: "appInfo"
        plugin: FMD
        study: FMD.currentStudy
    }

    WarningMessagePopup {
        id: saveFailedMessage
        objectName: "saveFailedMessage"
        message: qsTr("ERROR: The document could not be saved")
        content: qsTr("The recorded data are kept. Check the archive and save again.")
    }

    PresetInterface {
        id: presetInterface
        objectName: "presetInterface"
        presets: fmdAnalysis.presets
        study_modality: presetModality
        accentColor: colorOn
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
            presetManager.deletePreset("FMD", presetModality, presetName)
            presets.updatePresetsList()
        }
    }

    FMD_Analysis_ProfilePanel {
        id: profilePanel
        objectName: "profilePanel"
        visible: settingsManager.getConfigSettingValue("ENABLE_PROFILING") === true
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
