import QtQuick
import QtQuick.Controls
import QtMultimedia
import Nuvrel 1.0
import ROIs 1.0
import OVTCommon 1.0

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

    readonly property bool navigationOn: enableKeyboardNavigation || enableAccessibility
    property var focusGroups: [modeSelectorCenter, stopAnalysisButton, startAnalysisButton, buttonP]
        .concat(vantorSetupPanel.focusGroups,
                [buttonN, diameterCalibrationLine, diameterRoi, dopplerXCalibrationLine, dopplerYCalibrationLine, dopplerRoi],
                probePanel ? probePanel.focusGroups : [], isProbeSource ? [] : player.focusGroups,
                [appIconLeft, homeButton, archiveButton, openSourceButton, setupPanelButton, tagButton,
                 generalSettingsButton])
    property bool groupsPushed: false
    // What the unsaved-data question leads to on Yes.
    property var pendingExit: null

    signal documentSaved(var doc)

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

    function displayed(value) {
        return value === nullValue ? "-.--" : value.toFixed(2)
    }

    function refreshDisplay() {
        diameterDisplay = displayed(meanDiameter)
        srPosDisplay = displayed(shearPos)
        velPosDisplay = displayed(velocityPos)
        velNegDisplay = displayed(velocityNeg)
        maxVelocityDisplay = displayed(maxVelocity)
        minVelocityDisplay = displayed(minVelocity)
        edVelocityDisplay = displayed(edVelocity)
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

    // "(x, y)", each coordinate with at most two decimals.
    function pointFToString(point) {
        return "(" + Number(point.x.toFixed(2)) + ", " + Number(point.y.toFixed(2)) + ")"
    }

    function updateDiameterROIText() {
        if (!roi_text || !diameterRoi)
            return
        const calibration = diameterCalibrationLine ? diameterCalibrationLine.value : 0
        roi_text.text = RoiUtils.sizeToTextUnit(diameterRoi.roiSize, calibration) + " " + qsTr("mm")
        const centre = diameterRoi.center()
        roi_text.x = centre.x - roi_text.width / 2
        roi_text.y = centre.y - roi_text.height / 2
        roi_text.rotation = diameterRoi.roiRotation
    }

    function clearPwVelocityBuffer() {
        pwVelocityBuffer.clear()
        pwVelocityExtraBuffer.clear()
        pwVelocityStartTime = -1.0
        pwVelocityEndTime = -1.0
        FMD.dopplerPwVelocityBufferRestart()
    }

    // A live recording ends by itself at the total phase time.
    function stopAtTotal() {
        player.pausePlayer()
        player.stopRecordingPlayer()
        if (isProbeSource && probePanel) {
            probePanel.stopProbe()
            probePanel.mediaController.stopRecording()
        }
        if (enableAcusticAlert)
            playAlert()
        dataCollecting = false
        viewSetupPanel = true
    }

    // The set-up of a line kept with the media file, so that a later analysis of the video restores it.
    function storeLineValue(line, valueKey, startKey, endKey) {
        const file = FMD.currentStudyFile
        if (!file)
            return
        file[valueKey] = line.value
        if (line.value === 0) {
            file[startKey] = ""
            file[endKey] = ""
        }
    }

    function storeLinePoint(key, point) {
        if (FMD.currentStudyFile)
            FMD.currentStudyFile[key] = pointFToString(point)
    }

    function storeLineLength(key, line) {
        if (FMD.currentStudyFile)
            FMD.currentStudyFile[key] = line.logicalLength
    }

    function applyDopplerCalibration() {
        FMD.dopplerSetCalibration(Qt.point(dopplerXCalibrationLine ? dopplerXCalibrationLine.value : 0,
                                           dopplerYCalibrationLine ? dopplerYCalibrationLine.value : 0))
    }

    function returnFocusAfterCreation() {
        if (enableKeyboardNavigation && keyboardActive)
            focusManager.focusGroup(focusManager.currentIndex)
    }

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

    // Leaving, or adding a source, with unsaved data asks first.
    function leave(exit) {
        if (dataSaved) {
            exit()
            return
        }
        pendingExit = exit
        unsavedDataDialog.open()
    }

    function discardAndLeave() {
        const exit = pendingExit
        pendingExit = null
        if (isOnlineSource && !dataSaved && FMD.currentStudy && FMD.currentStudyFile)
            FMD.currentStudy.removeStudyFile(FMD.currentStudyFile)
        if (exit)
            exit()
    }

    function openPluginSettings() {
        settingsManager.pluginUuid = FMD.getPluginUUID().toString()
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
            source: "qrc:/OVT_FMD_Vantor/sounds/alert.wav"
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

        onTotalReached: stopAtTotal()
        onAlert: playAlert()
        onRecorded: {
            dataVoid = false
            dataSaved = false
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
            if (!reAnalizeMode) {
                FMD.resetProcessing()
                setFmdAnalysis()
            }
            if (isProbeSource && probePanel)
                probePanel.mediaController.durationSeconds = intervalHolder.total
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
        function onDopplerThresholdChanged() {
            if (FMD.currentStudyFile)
                FMD.currentStudyFile.dopplerSensitivity = FMD.dopplerThreshold
        }
        function onDopplerZeroLineChanged() {
            if (FMD.currentStudyFile)
                FMD.currentStudyFile.dopplerZeroLine = Number(FMD.dopplerZeroLine.toFixed(2))
        }
        function onSettingsChanged() { fmdAnalysis.currentSettings = FMD.getPluginSettings() }
    }

    Connections {
        target: diameterRoi
        function onRoiChanged() {
            if (!roiChangeTimer.running)
                roiChangeTimer.start()
        }
        function onRoiCreated(nullRoi) {
            if (diameterCalibrationLine && diameterCalibrationLine.valid && nullRoi) {
                const calibration = diameterCalibrationLine.value
                diameterRoi.roiSize = Qt.point(currentSettings["bmodeRoiWidth"] * calibration,
                                               currentSettings["bmodeRoiHeight"] * calibration)
                FMD.diameterAutoSetROI(diameterRoi)
            }
            returnFocusAfterCreation()
        }
        function onDoubleClicked() {
            if (diameterCalibrationLine && diameterCalibrationLine.valid)
                FMD.diameterAutoSetROI(diameterRoi)
        }
        function onLeftClicked() { FMD.diameterReinit() }
    }

    Connections {
        target: diameterCalibrationLine
        function onValueChanged() {
            refreshPausedFrame()
            updateDiameterROIText()
            FMD.diameterSetCalibration(diameterCalibrationLine.value)
            storeLineValue(diameterCalibrationLine, "calLineValue", "calLineStartPoint", "calLineEndPoint")
        }
        function onX1Changed() { storeLinePoint("calLineStartPoint", diameterCalibrationLine.getBegin()) }
        function onY1Changed() { storeLinePoint("calLineStartPoint", diameterCalibrationLine.getBegin()) }
        function onX2Changed() { storeLinePoint("calLineEndPoint", diameterCalibrationLine.getEnd()) }
        function onY2Changed() { storeLinePoint("calLineEndPoint", diameterCalibrationLine.getEnd()) }
        function onLogicalLengthChanged() { storeLineLength("calLineLength", diameterCalibrationLine) }
    }

    Connections {
        target: dopplerRoi
        function onRoiChanged() {
            refreshPausedFrame()
            FMD.dopplerSetRoi(dopplerRoi)
            dopplerRoi.testValidity()
            const file = FMD.currentStudyFile
            if (!file)
                return
            if (dopplerRoi.valid) {
                file.dopplerRoiPos = pointFToString(dopplerRoi.roiPosition)
                file.dopplerRoiSize = pointFToString(dopplerRoi.roiSize)
            } else {
                file.dopplerRoiPos = ""
                file.dopplerRoiSize = ""
                file.dopplerZeroLine = 0
            }
        }
        function onRoiCreated(nullRoi) { returnFocusAfterCreation() }
        function onLeftClicked() { FMD.dopplerReinit() }
    }

    Connections {
        target: dopplerXCalibrationLine
        function onValueChanged() {
            refreshPausedFrame()
            applyDopplerCalibration()
            storeLineValue(dopplerXCalibrationLine, "dopplerXValue", "dopplerXStartPoint", "dopplerXEndPoint")
        }
        function onX1Changed() { storeLinePoint("dopplerXStartPoint", dopplerXCalibrationLine.getBegin()) }
        function onY1Changed() { storeLinePoint("dopplerXStartPoint", dopplerXCalibrationLine.getBegin()) }
        function onX2Changed() { storeLinePoint("dopplerXEndPoint", dopplerXCalibrationLine.getEnd()) }
        function onY2Changed() { storeLinePoint("dopplerXEndPoint", dopplerXCalibrationLine.getEnd()) }
        function onLogicalLengthChanged() { storeLineLength("dopplerXLength", dopplerXCalibrationLine) }
    }

    Connections {
        target: dopplerYCalibrationLine
        function onValueChanged() {
            refreshPausedFrame()
            applyDopplerCalibration()
            storeLineValue(dopplerYCalibrationLine, "dopplerYValue", "dopplerYStartPoint", "dopplerYEndPoint")
        }
        function onX1Changed() { storeLinePoint("dopplerYStartPoint", dopplerYCalibrationLine.getBegin()) }
        function onY1Changed() { storeLinePoint("dopplerYStartPoint", dopplerYCalibrationLine.getBegin()) }
        function onX2Changed() { storeLinePoint("dopplerYEndPoint", dopplerYCalibrationLine.getEnd()) }
        function onY2Changed() { storeLinePoint("dopplerYEndPoint", dopplerYCalibrationLine.getEnd()) }
        function onLogicalLengthChanged() { storeLineLength("dopplerYLength", dopplerYCalibrationLine) }
    }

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

    // The command bar.
    Row {
        id: commandBar
        objectName: "commandBar"
        x: windowMargin
        y: windowTopMargin
        height: ovtGS.topBarHeight
        spacing: ovtGS.topBarSpacing

        AppIcon {
            id: appIconLeft
            objectName: "appIconLeft"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            plugin: FMD
            onClicked: appInfo.open()
        }

        ButtonSet02 {
            id: homeButton
            objectName: "homeButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/home.png"
            tooltipText: qsTr("Home")
            onClicked: leave(goToHome)
        }

        ButtonSet02 {
            id: archiveButton
            objectName: "archiveButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/study.png"
            tooltipText: qsTr("Archive")
            onClicked: leave(goToArchive)
        }

        ButtonSet02 {
            id: openSourceButton
            objectName: "openSourceButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/new.png"
            tooltipText: qsTr("Add a new source")
            onClicked: leave(openSource)
        }

        ModeSelector {
            id: modeSelectorCenter
            objectName: "modeSelectorCenter"
            model: analysisModes
            modelIndex: currentAnalysisMode
            locked: reAnalizeMode || dataCollecting
            showLabel: true
            onTargetIndexChanged: {
                if (targetIndex >= 0)
                    currentAnalysisMode = targetIndex
            }
        }

        ButtonSet02 {
            id: startAnalysisButton
            objectName: "startAnalysisButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            visible: !dataCollecting
            disarmed: objectModifyMode || !recReady || (isOnlineSource && player.realPosition >= intervalHolder.total)
                      || (isProbeSource && !(probePanel && probePanel.isScan))
            imageSource: "qrc:/OVT_Common/images/go.png"
            tooltipText: isOnlineSource ? qsTr("Start recording") : qsTr("Start the analysis")
        }

        ButtonSet02 {
            id: stopAnalysisButton
            objectName: "stopAnalysisButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            visible: dataCollecting
            disarmed: objectModifyMode
            imageSource: "qrc:/OVT_Common/images/pause.png"
            tooltipText: isOnlineSource ? qsTr("Pause recording") : qsTr("Pause the analysis")
        }

        ButtonSet02 {
            id: setupPanelButton
            objectName: "setupPanelButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/settingsvideo.png"
            tooltipText: qsTr("Setup")
            onClicked: viewSetupPanel = !viewSetupPanel
        }

        ButtonSet02 {
            id: tagButton
            objectName: "tagButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            imageSource: "qrc:/OVT_Common/images/tag.png"
            tooltipText: qsTr("Tags")
            viewBadge: nTagSaved > 0
            badgeValue: nTagSaved
            onClicked: tagsManager.open()
        }

        ButtonSet02 {
            id: generalSettingsButton
            objectName: "generalSettingsButton"
            width: ovtGS.topBarButtonDim
            height: ovtGS.topBarButtonDim
            tooltipText: qsTr("Settings")
            onClicked: openPluginSettings()
        }
    }

    // The setup frame over the top of the frame area: Previous, the setup panel's steps, Next.
    Rectangle {
        id: setupPanelFrame
        objectName: "setupPanelFrame"
        z: 2
        x: mediaPanel1.x
        y: mediaPanel1.y
        width: mediaPanel1.width
        height: ovtGS.spcHeight + 10
        visible: viewSetupPanel
        color: ovtGS.spColor
        border.width: 1
        border.color: ovtGS.spBorderColor

        Item {
            id: setupPanelFrameArea
            objectName: "setupPanelFrameArea"
            anchors.fill: parent
            anchors.topMargin: 5
            anchors.bottomMargin: 5

            HoverHandler {
                onHoveredChanged: fmdAnalysis.setupPanelHovered = hovered
            }

            Rectangle {
                id: buttonPArea
                objectName: "buttonPArea"
                x: 5
                width: 50
                height: 50
                anchors.bottom: parent.bottom
                visible: vantorSetupPanel.idxItem !== 0
                color: buttonP.hovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor

                ButtonSet02 {
                    id: buttonP
                    objectName: "buttonP"
                    anchors.fill: parent
                    imageSource: "qrc:/OVT_Common/images/previous.png"
                    tooltipText: qsTr("Previous")
                    onClicked: vantorSetupPanel.goBack(vantorSetupPanel.idxItem)
                }
            }

            Item {
                id: setupPanelArea
                objectName: "setupPanelArea"
                x: 60 + 5
                width: parent.width - 2 * (60 + 5)
                height: 150
                clip: true

                FMD_Analysis_SetupPanel {
                    id: vantorSetupPanel
                    objectName: "vantorSetupPanel"
                    anchors.fill: parent
                }
            }

            Rectangle {
                id: buttonNArea
                objectName: "buttonNArea"
                x: parent.width - 5 - width
                width: 50
                height: 50
                anchors.bottom: parent.bottom
                visible: vantorSetupPanel.idxItem !== (bloodPressureBlockVisible ? 3 : 2)
                color: buttonN.hovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor

                ButtonSet02 {
                    id: buttonN
                    objectName: "buttonN"
                    anchors.fill: parent
                    imageSource: "qrc:/OVT_Common/images/next.png"
                    tooltipText: qsTr("Next")
                    onClicked: {
                        vantorSetupPanel.goNext(vantorSetupPanel.idxItem)
                        if (!buttonNArea.visible && navigationOn)
                            buttonP.forceActiveFocus()
                    }
                }
            }
        }
    }

    MediaPanel {
        id: mediaPanel1
        objectName: "mediaPanel1"

        property AbstractROI aROI_rectangleVP_doppler: null

        x: windowMargin
        y: commandBar.y + commandBar.height + mediaPanelTopMargin
        width: parent.width - 2 * windowMargin
        height: parent.height - y - bottomGraphsHeight - mediaPanelBottomMargin

        PlayerMdk {
            id: playerMDK
            objectName: "playerMDK"
            anchors.fill: parent
            visible: !isProbeSource
            zoomable: true
            plugin: FMD
            cropArea: fmdAnalysis.cropArea
            // A stored video or a still image; a grabber has no file.
            source: (isVideoFileSource || isImageFileSource) && FMD.currentStudyFile ? FMD.currentStudyFile.fileUrl()
                                                                                     : ""
            grabberDevice: isGrabberSource && fmdAnalysis.grabberDevice ? fmdAnalysis.grabberDevice : null
            durationSeconds: intervalHolder.total
        }

        Loader {
            id: probeLoader
            objectName: "probeLoader"
            anchors.fill: parent
            active: isProbeSource
            sourceComponent: ProbePanel {
                plugin: FMD
            }
        }
    }

    TagsOSD {
        id: tagsOSD
        objectName: "tagsOSD"
        x: mediaPanel1.x + 10
        y: mediaPanel1.y + 10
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

    OVTDialog {
        id: unsavedDataDialog
        objectName: "unsavedDataDialog"
        title: qsTr("Unsaved data")
        text: qsTr("There are unsaved data. Are you sure you want to discard unsaved data?")
        icon: ovtGS.iconQuestion
        standardButtons: ovtGS.buttonYes | ovtGS.buttonNo
        onYes: discardAndLeave()
        onNo: pendingExit = null
    }

    Rectangle {
        id: profilePanel
        objectName: "profilePanel"
        visible: settingsManager.getConfigSettingValue("ENABLE_PROFILING") === true
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 150
        height: 100
        color: "blue"

        Grid {
            anchors.fill: parent
            anchors.margins: 5
            columns: 2

            Text { text: qsTr("Diameter:"); color: "white" }
            Text { id: diameterTime; color: "white"; horizontalAlignment: Text.AlignRight }
            Text { text: qsTr("Doppler:"); color: "white" }
            Text { id: dopplerTime; color: "white"; horizontalAlignment: Text.AlignRight }
        }

        Timer {
            interval: 250
            repeat: true
            running: profilePanel.visible
            onTriggered: {
                diameterTime.text = Math.round(profilingManager.profileData0 / 1000).toLocaleString(Qt.locale(), "f", 0)
                                    + " us"
                dopplerTime.text = Math.round(profilingManager.profileData1 / 1000).toLocaleString(Qt.locale(), "f", 0)
                                   + " us"
            }
        }
    }
}
