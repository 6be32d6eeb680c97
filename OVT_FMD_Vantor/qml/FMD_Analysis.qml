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
    // The re-analysed document's regions and lines are still to be put on the frame.
    property bool reAnalysedSetUpPending: false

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
    // The documents whose save signals reach the view.
    property var watchedDocuments: []
    property var probeStoredImage: null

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

    // "(x, y)" back to a point; undefined for a text that is no point (the empty text of an unset field).
    function stringToPointF(text) {
        const parts = String(text).replace("(", "").replace(")", "").split(",")
        if (parts.length !== 2 || parts[0].trim() === "" || parts[1].trim() === "")
            return undefined
        const x = Number(parts[0].trim())
        const y = Number(parts[1].trim())
        return isFinite(x) && isFinite(y) ? Qt.point(x, y) : undefined
    }

    // "(w x h)" in mm with two decimals, or "(--- x ---)" without a calibration.
    function diameterRoiSizeText(size, calibration) {
        if (!(calibration > 0))
            return "(--- x ---)"
        return "(" + (size.x / calibration).toFixed(2) + " x " + (size.y / calibration).toFixed(2) + ")"
    }

    function updateDiameterROIText() {
        if (!roi_text || !diameterRoi)
            return
        const calibration = diameterCalibrationLine ? diameterCalibrationLine.value : 0
        roi_text.text = diameterRoiSizeText(diameterRoi.roiSize, calibration)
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

    // A live recording not yet saved leaves the study with its media file; a stored video never does, nor
    // the media file of a document being saved.
    function removeUnsavedRecording() {
        if (isOnlineSource && !dataSaved && !savingDocument && FMD.currentStudy && FMD.currentStudyFile)
            FMD.currentStudy.removeStudyFile(FMD.currentStudyFile)
    }

    function discardAndDo(exit) {
        removeUnsavedRecording()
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

    // --- Recording and saving ---

    function recordingPosition() {
        if (isProbeSource)
            return probePanel ? probePanel.mediaController.realPosition : 0
        return player.realPosition
    }

    // The nine recorded series, the twelve overlay lists.
    function recordedSeries() {
        return [instantDiameterData, meanDiameterData, shearPosData, shearNegData, velocityPosData, velocityNegData,
                velocityMaxData, velocityMinData, velocityEdData]
    }

    function sizedLists() {
        return [diameterRects, diameterPoints, dopplerRects, dopplerPoints, dopplerPosPeakPoints, dopplerNegPeakPoints,
                dopplerEDPeakPoints, diameterCalibrationLines, dopplerX_CalibrationLines, dopplerY_CalibrationLines]
    }

    function overlayLists() {
        return sizedLists().concat([zeroLines, updateLines])
    }

    function focusCommand(button) {
        if (navigationOn)
            focusManager.focusGroupItem(button)
    }

    // The start command.
    function startAnalysis() {
        if (isProbeSource) {
            if (!probeStartAnalysis())
                return
        } else if (isVideoFileSource) {
            player.playWithRefreshPlayer()
        } else if (isGrabberSource) {
            if (!onlineStartAnalysis())
                return
        } else {
            return
        }
        dataCollecting = true
        storeAnalysisImage()
        focusCommand(topBar.stopButton)
    }

    // The pause command; the result of the last frame in flight is still recorded.
    function pauseAnalysis() {
        if (isProbeSource) {
            if (probePanel)
                probePanel.stopProbe()
        } else if (isGrabberSource) {
            player.pauseRecordingPlayer()
        } else if (isVideoFileSource) {
            player.pausePlayer()
            player.refreshFrame()
        }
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

    // Nothing new, or the save of the recording already runs (a second Yes of the question).
    function runSave() {
        if (savingDocument || dataVoid || dataSaved)
            return
        if (isProbeSource)
            probeSaveDocument()
        else if (isGrabberSource)
            onlineSaveDocument()
        else
            createAndSaveDocument()
    }

    // Yes of the reset question.
    function discardRecordedData() {
        if (isOnlineSource) {
            player.stopRecordingPlayer()
            if (isProbeSource && probePanel) {
                probePanel.stopProbe()
                probePanel.mediaController.stopRecording()
            }
            removeUnsavedRecording()
        } else {
            player.goToStartPlayer()
        }
        dataCollecting = false
        viewSetupPanel = true
        clearRecordedData()
    }

    // The media file of a new live recording, the plug-in's current one from now on.
    function addRecordingFile() {
        const file = FMD.currentStudy.addStudyFile("data.mp4")
        file.ext = "mp4"
        console.log("file path = " + file.computePath())
        FMD.currentStudyFile = file
        return file
    }

    function onlineStartAnalysis() {
        if (!FMD.currentStudy) {
            console.log("onlineStartAnalysis: no current study")
            return false
        }
        FMD.currentStudy.save()
        if (dataSaved)
            player.outputFile = addRecordingFile().fileUrl()
        player.startRecordingPlayer()
        return true
    }

    function probeStartAnalysis() {
        if (!FMD.currentStudy || !probePanel) {
            console.log("probeStartAnalysis: no current study or probe")
            return false
        }
        FMD.currentStudy.save()
        if (dataSaved) {
            probePanel.mediaController.initialize()
            probePanel.outputFile = addRecordingFile().fileUrl()
            const fps = probePanel.videoFps
            for (const series of recordedSeries().concat([instantDiameterVizData]))
                series.fps = fps
            for (const list of overlayLists())
                list.fps = fps
        }
        probePanel.recording = true
        return true
    }

    // A live recording is cleared only once its save has completed (documentSaved): a failed save keeps
    // it on screen to be saved again.
    function onlineSaveDocument() {
        player.stopRecordingPlayer()
        createAndSaveDocument()
        dataCollecting = false
        viewSetupPanel = true
    }

    function probeSaveDocument() {
        if (probePanel) {
            probePanel.stopProbe()
            probePanel.mediaController.stopRecording()
        }
        createAndSaveDocument()
        dataCollecting = false
        viewSetupPanel = true
    }

    function clearRecordedData() {
        for (const series of recordedSeries())
            series.clear()
        instantDiameterVizData.clear()
        for (const list of overlayLists())
            list.clear()
        clearPwVelocityBuffer()
        dataVoid = true
        dataSaved = true
    }

    // [baseline, ischemia, vasodilation] of the document: a live recording's cut at its position.
    function recordedDurations() {
        const values = intervalHolder.values
        if (!isOnlineSource)
            return [values[0], isFmdAnalysisMode() ? values[1] : 0, values[2]]
        return phaseRules.cutAt(values, Math.floor(recordingPosition()), isFmdAnalysisMode())
    }

    // The common value of a document's calibration records, or the null value when two differ.
    function computeCalibrationValue(doc, calibrationLines) {
        let reference = undefined
        const size = calibrationLines ? calibrationLines.listSize() : 0
        for (let i = 0; i < size; ++i) {
            const record = calibrationLines.at(i)
            if (!calibrationLines.isValid(record))
                continue
            if (reference === undefined)
                reference = record.value
            else if (Math.abs(record.value - reference) > 0.005)
                return doc.nullValue()
        }
        return reference === undefined ? doc.nullValue() : reference
    }

    // The document of the recording, built, computed, added to the study and saved on a pool thread;
    // null when there is no document to save.
    function createAndSaveDocument() {
        if (savingDocument) {
            console.log("createAndSaveDocument: a save is running")
            return null
        }
        const doc = reAnalizeMode && docToReAnalize ? docToReAnalize
                                                    : FMD.createPluginStudyDocument(getDocumentType())
        if (!doc || !FMD.currentStudy) {
            console.log("createAndSaveDocument: no document or study")
            showSaveFailure()
            return null
        }
        const user = authenticationManager.getLoggedUser()
        const operatorId = user ? user.id : -1
        doc.creator_id = operatorId
        doc.last_modifier_id = operatorId

        const fmd = isFmdAnalysisMode()
        const durations = recordedDurations()
        doc.baselineDuration = durations[0]
        doc.vasodilationDuration = durations[2]
        doc.originalBaselineDuration = durations[0]
        doc.originalVasodilationDuration = durations[2]
        if (fmd) {
            doc.ischemiaDuration = durations[1]
            doc.originalIschemiaDuration = durations[1]
        }

        const duration = isVideoFileSource ? player.durationSeconds
                                            : instantDiameterData.datasize() / instantDiameterData.fps
        for (const series of recordedSeries())
            series.resizeWithDuration(duration)
        for (const list of sizedLists())
            list.resizeWithDuration(duration)

        doc.instantDiameter = instantDiameterData
        doc.meanDiameter = meanDiameterData
        doc.shearPositive = shearPosData
        doc.shearNegative = shearNegData
        doc.velocityPositive = velocityPosData
        doc.velocityNegative = velocityNegData
        doc.velocityMax = velocityMaxData
        doc.velocityMin = velocityMinData
        doc.velocityEd = velocityEdData
        doc.zeroLines = zeroLines
        doc.updateLines = updateLines
        doc.systolicPressure = systolicPressure
        doc.diastolicPressure = diastolicPressure
        doc.dopplerEnabled = velocityPosData.isValid(velocityPosData.getFirstValidValue())

        doc.computeAlerts()
        doc.computeImplicitValues()
        doc.computeResults()

        const picture = isProbeSource ? probeStoredImage : player.getStoredImage()
        if (picture)
            doc.picture = picture

        doc.roisDiameter = diameterRects
        doc.pointsDiameter = diameterPoints
        doc.roisDoppler = dopplerRects
        doc.pointsDoppler = dopplerPoints
        doc.posPeakPointsDoppler = dopplerPosPeakPoints
        doc.negPeakPointsDoppler = dopplerNegPeakPoints
        doc.edPeakPointsDoppler = dopplerEDPeakPoints
        doc.calibrationLines = diameterCalibrationLines
        doc.dopplerX_CalibrationLines = dopplerX_CalibrationLines
        doc.dopplerY_CalibrationLines = dopplerY_CalibrationLines
        doc.calibrationValue = computeCalibrationValue(doc, doc.calibrationLines)
        doc.calibrationValueDopplerX = computeCalibrationValue(doc, doc.dopplerX_CalibrationLines)
        doc.calibrationValueDopplerY = computeCalibrationValue(doc, doc.dopplerY_CalibrationLines)

        doc.pwVelBuffer = pwVelocityBuffer
        const extra = pwVelocityExtraBuffer.datasize()
        for (let i = 0; i < extra; ++i)
            doc.pwVelBuffer.append(pwVelocityExtraBuffer.valueAtPosition(i))
        doc.pwVelStartTime = pwVelocityStartTime
        doc.pwVelEndTime = pwVelocityEndTime

        FMD.currentStudy.addDocument(doc)
        FMD.currentStudy.save()
        console.log("Saved study", FMD.currentStudy.id)
        if (!reAnalizeMode)
            doc.addFile(FMD.currentStudyFile)

        if (watchedDocuments.indexOf(doc) < 0) {
            watchedDocuments = watchedDocuments.concat([doc])
            doc.documentSaved.connect(fmdAnalysis.documentSaved)
            doc.documentSaveFailed.connect(fmdAnalysis.documentSaveFailed)
        }
        savingDocument = true
        recordedWhileSaving = false
        doc.saveStudyDocumentAsync()
        return doc
    }

    function showSaveFailure() {
        saveFailedMessage.open()
    }

    // The player keeps the frame with its overlays at the frame's own resolution; a probe keeps its image.
    function storeAnalysisImage() {
        if (isProbeSource) {
            probeStoredImage = probePanel ? probePanel.storeImage() : null
            return
        }
        const container = player.mediaContainerArea
        if (!container)
            return
        const w0 = player.videoResolution.width || 1
        const h0 = player.videoResolution.height || 1
        const w1 = container.width || 1
        const h1 = container.height || 1
        const r0 = w0 / w1
        const r1 = h0 / h1
        const size = r0 > r1 ? Qt.size(w0, h1 * r0) : Qt.size(w1 * r1, h0)
        container.grabToImage(function(result) {
            player.storeImage(result.image, w0, h0, false, 0, 0, 0, 0)
            fmdAnalysis.analysisImageStored()
        }, size)
    }

    onDocumentSaved: (doc) => {
        console.log("Saved document", doc.id)
        savingDocument = false
        if (isOnlineSource)
            clearRecordedData()
        dataSaved = !recordedWhileSaving
        lastdocsaved = doc
        tagsManager.saveAssociation(doc.id)
    }

    // The recording stays as it was, unsaved; a new document that failed leaves the study's list.
    onDocumentSaveFailed: (doc) => {
        savingDocument = false
        if (doc !== docToReAnalize && FMD.currentStudy)
            FMD.currentStudy.removeDocument(doc)
        showSaveFailure()
    }

    // --- Set-up restore and re-analysis ---

    // A line from two stored point texts, its value and the panel's length; false when either text is
    // not set. The length goes first: the points over a length of 1 could lie beyond the line's limits,
    // which would cut the line short.
    function restoreStoredLine(line, value, startText, endText, length, setLength) {
        const p0 = stringToPointF(startText)
        const p1 = stringToPointF(endText)
        if (!line || p0 === undefined || p1 === undefined)
            return false
        setLength(length)
        line.value = value
        line.setFromPoints(p0, p1)
        return true
    }

    function setFromDB() {
        const file = FMD.currentStudyFile
        if (!file)
            return
        restoreStoredLine(diameterCalibrationLine, file.calLineValue, file.calLineStartPoint, file.calLineEndPoint,
                          file.calLineLength, vantorSetupPanel.setDiameterCalibrationLength)
        restoreStoredLine(dopplerXCalibrationLine, file.dopplerXValue, file.dopplerXStartPoint, file.dopplerXEndPoint,
                          file.dopplerXLength, vantorSetupPanel.setDopplerCalibrationX)
        restoreStoredLine(dopplerYCalibrationLine, file.dopplerYValue, file.dopplerYStartPoint, file.dopplerYEndPoint,
                          file.dopplerYLength, vantorSetupPanel.setDopplerCalibrationY)
        const centre = stringToPointF(file.dopplerRoiPos)
        const size = stringToPointF(file.dopplerRoiSize)
        if (dopplerRoi && centre !== undefined && size !== undefined) {
            // Read before the region's change writes the file again.
            const sensitivity = file.dopplerSensitivity
            const zeroLine = file.dopplerZeroLine
            dopplerRoi.setActive()
            dopplerRoi.setData(centre, size, 0)
            FMD.dopplerThreshold = sensitivity
            FMD.dopplerZeroLine = zeroLine
        }
        if (file.dopplerEnabled)
            dopplerEnabled = true
    }

    function isSet(text) {
        return text !== undefined && text !== null && String(text) !== ""
    }

    function setFromDicom() {
        const dicom = dicom_data
        if (dicom) {
            if (dicom["hasBModeCalibration"] === "TRUE" && diameterCalibrationLine) {
                let x1 = 20
                let y0 = 0
                if (isSet(dicom["bmode_x0"])) {
                    x1 = Number(dicom["bmode_x1"])
                    y0 = Number(dicom["bmode_y0"])
                }
                if (isSet(dicom["bmode_calib"])) {
                    const value = Number(dicom["bmode_calib"])
                    vantorSetupPanel.setDiameterCalibrationLength(20)
                    diameterCalibrationLine.value = value
                    diameterCalibrationLine.setFromPoints(Qt.point(x1 - 10, y0 + 10), Qt.point(x1 - 10, y0 + 10 + value * 20))
                }
            }
            if (dicom["hasDopplerCalibration"] === "TRUE") {
                dopplerEnabled = true
                let x0 = 0
                let x1 = diameterRoi ? diameterRoi.width : 0
                let y1 = 0
                if (isSet(dicom["doppler_x0"])) {
                    x0 = Number(dicom["doppler_x0"])
                    x1 = Number(dicom["doppler_x1"])
                    y1 = Number(dicom["doppler_y1"])
                }
                if (isSet(dicom["doppler_calibx"]) && dopplerXCalibrationLine) {
                    const xValue = Number(dicom["doppler_calibx"])
                    vantorSetupPanel.setDopplerCalibrationX(2)
                    dopplerXCalibrationLine.value = xValue
                    dopplerXCalibrationLine.setFromPoints(Qt.point(x0 + 10, y1 - 10), Qt.point(x0 + 10 + xValue * 2, y1 - 10))
                }
                if (isSet(dicom["doppler_caliby"]) && dopplerYCalibrationLine) {
                    const yValue = Number(dicom["doppler_caliby"])
                    vantorSetupPanel.setDopplerCalibrationY(100)
                    dopplerYCalibrationLine.value = yValue
                    dopplerYCalibrationLine.setFromPoints(Qt.point(x1 - 10, y1 - 10), Qt.point(x1 - 10, y1 - 10 - yValue * 100))
                }
            }
        }
        dicom_data = null
    }

    // The largest listed length not above the probe's depth; 0 below the shortest.
    function setProbeCalibrationLine() {
        if (!probePanel || !diameterCalibrationLine)
            return
        const depth = probePanel.depthValue
        let length = 0
        const lengths = vantorSetupPanel.diameterCalibrationLengths
        for (let i = 0; i < lengths.count; ++i) {
            const listed = lengths.get(i).length
            if (listed <= depth)
                length = Math.max(length, listed)
        }
        // No listed length: no calibration.
        if (!vantorSetupPanel.setDiameterCalibrationLength(length))
            diameterCalibrationLine.logicalLength = length
        const value = probePanel.calibrationValue
        diameterCalibrationLine.value = value
        const x = probePanel.videoResolutionWidth - 10
        const y0 = (probePanel.videoResolutionHeight - probePanel.pwGraphHeight - depth * value) / 2
        const y1 = y0 + length * value
        const p0 = Qt.point(x, y0)
        const p1 = Qt.point(x, y1)
        console.log("p0: ", p0)
        console.log("p1: ", p1)
        diameterCalibrationLine.setFromPoints(p0, p1)
    }

    function initReAnalize() {
        const doc = docToReAnalize
        if (!doc) {
            console.log("initReAnalize: no document to re-analyse")
            return
        }
        const type = doc.getDocumentType()
        const fmd = type === FMD.documentTypeFMD()
        // Until the video tells its length the player's duration is the phases' total, and a rescale on
        // every change of it would feed back into the total; the video's own length rescales later.
        intervalHolder.videoLengthRescale = false
        if (fmd)
            setFmdAnalysis()
        else
            setVasodilatioAnalysis()
        doc.meanDiameterEditing = []
        player.seekToPlayer(reAnalizeTime)
        dopplerEnabled = doc.dopplerEnabled
        intervalHolder.analysisMode = type
        intervalHolder.values = [doc.baselineDuration, fmd ? doc.ischemiaDuration : 0, doc.vasodilationDuration]
        intervalHolder.originalValues = [doc.originalBaselineDuration, fmd ? doc.originalIschemiaDuration : 0,
                                         doc.originalVasodilationDuration]
        intervalHolder.values = intervalHolder.values.slice()
        const originals = intervalHolder.originalValues
        if (originals[0] === 0 && originals[1] === 0 && originals[2] === 0) {
            const current = intervalHolder.values
            intervalHolder.originalValues = current.slice()
            doc.originalBaselineDuration = current[0]
            if (fmd)
                doc.originalIschemiaDuration = current[1]
            doc.originalVasodilationDuration = current[2]
        }
        intervalHolder.videoLengthRescale = true
        instantDiameterData = doc.instantDiameter
        meanDiameterData.copyFrom(doc.meanDiameter)
        shearPosData.copyFrom(doc.shearPositive)
        shearNegData.copyFrom(doc.shearNegative)
        velocityPosData.copyFrom(doc.velocityPositive)
        velocityNegData.copyFrom(doc.velocityNegative)
        velocityMaxData.copyFrom(doc.velocityMax)
        velocityMinData.copyFrom(doc.velocityMin)
        velocityEdData.copyFrom(doc.velocityEd)
        diameterRects = doc.roisDiameter
        dopplerRects = doc.roisDoppler
        diameterPoints = doc.pointsDiameter
        dopplerPoints = doc.pointsDoppler
        dopplerPosPeakPoints = doc.posPeakPointsDoppler
        dopplerNegPeakPoints = doc.negPeakPointsDoppler
        dopplerEDPeakPoints = doc.edPeakPointsDoppler
        diameterCalibrationLines = doc.calibrationLines
        dopplerX_CalibrationLines = doc.dopplerX_CalibrationLines
        dopplerY_CalibrationLines = doc.dopplerY_CalibrationLines
        zeroLines = doc.zeroLines
        updateLines = doc.updateLines
        meanDiameterPanel.restore()
        reAnalysedSetUpPending = true
        reAnalizeTimer.start()
    }

    // The entry at `start`; while empty, back to the second entry, then on from the one after `start`.
    function searchEntry(list, start) {
        const size = list.listSize()
        if (size === 0 || start < 0)
            return undefined
        const index = Math.min(start, size - 1)
        if (list.isValid(list.at(index)))
            return list.at(index)
        for (let i = index - 1; i >= 1; --i) {
            if (list.isValid(list.at(i)))
                return list.at(i)
        }
        for (let i = index + 1; i < size; ++i) {
            if (list.isValid(list.at(i)))
                return list.at(i)
        }
        return undefined
    }

    function applyCalibrationRecord(line, record) {
        line.visible = true
        line.logicalLength = record.logicalLength
        line.value = record.value
        line.setFromPoints(record.p0, record.p1)
    }

    function restoreRegionAt(roi, list, time) {
        if (!roi || !(time < list.actual_length()))
            return
        const rect = searchEntry(list, list.frameFromTime(time))
        if (rect === undefined)
            return
        roi.setRectExt(rect)
        roi.update()
        roi.visible = true
        roi.enabled = true
        roi.state = AbstractROI.NORMAL
    }

    // The Doppler lines take the last record beyond the end of the recording.
    function restoreDopplerLineAt(line, list, time) {
        if (!line)
            return
        const start = time < list.actual_length() ? list.frameFromTime(time) : list.listSize() - 1
        const record = searchEntry(list, start)
        if (record !== undefined)
            applyCalibrationRecord(line, record)
    }

    // The regions take no geometry outside the frame: the document's set-up waits until the work area
    // spans the frame, which comes after the start-up when the video opens.
    function restoreReAnalysedSetUp() {
        if (!reAnalysedSetUpPending || !diameterRoi || !(diameterRoi.width > 0 && diameterRoi.height > 0))
            return
        reAnalysedSetUpPending = false
        setRoisAndCalibrationLines(reAnalizeTime)
    }

    function setRoisAndCalibrationLines(time) {
        restoreRegionAt(diameterRoi, diameterRects, time)
        if (diameterCalibrationLine && time < diameterCalibrationLines.actual_length()) {
            const record = searchEntry(diameterCalibrationLines, diameterCalibrationLines.frameFromTime(time))
            if (record !== undefined)
                applyCalibrationRecord(diameterCalibrationLine, record)
        }
        if (!dopplerEnabled)
            return
        restoreRegionAt(dopplerRoi, dopplerRects, time)
        if (dopplerY_CalibrationLines.actual_length() > 0) {
            restoreDopplerLineAt(dopplerXCalibrationLine, dopplerX_CalibrationLines, time)
            restoreDopplerLineAt(dopplerYCalibrationLine, dopplerY_CalibrationLines, time)
        }
    }

    // --- Presets ---

    function hasValue(value) {
        return value !== undefined && value !== null
    }

    // Keys that are not set are written without a value; "acusticAlert" only for a live source.
    function presetOfTheSetUp(presetName) {
        const calibrated = diameterCalibrationLine !== null && diameterCalibrationLine.value !== 0
        const doppler = dopplerEnabled
        const preset = {
            "preset_name": presetName,
            "modalityType": presetModality,
            "analysisMode": analysisModes.get(Math.max(0, currentAnalysisMode)).name,
            "baseline": intervalHolder.values[0],
            "ischemia": isVasodilationAnalysisMode() ? undefined : intervalHolder.values[1],
            "vasodilation": intervalHolder.values[2],
            "diameterCalibrationLength": calibrated ? diameterCalibrationLine.logicalLength : undefined,
            "diameterCalibrationP0": calibrated ? diameterCalibrationLine.getBegin() : undefined,
            "diameterCalibrationP1": calibrated ? diameterCalibrationLine.getEnd() : undefined,
            "diameterRoi": diameterRoi && diameterRoi.valid ? diameterRoi.getRectExt() : undefined,
            "dopplerEnabled": doppler ? true : undefined,
            "dopplerSensivity": doppler ? FMD.dopplerThreshold : undefined,
            "computeNegative": doppler ? dopplerShowNegative : undefined,
            "dopplerXCalibrationLength": doppler ? dopplerXCalibrationLine.logicalLength : undefined,
            "dopplerXCalibrationP0": doppler ? dopplerXCalibrationLine.getBegin() : undefined,
            "dopplerXCalibrationP1": doppler ? dopplerXCalibrationLine.getEnd() : undefined,
            "dopplerYCalibrationLength": doppler ? dopplerYCalibrationLine.logicalLength : undefined,
            "dopplerYCalibrationP0": doppler ? dopplerYCalibrationLine.getBegin() : undefined,
            "dopplerYCalibrationP1": doppler ? dopplerYCalibrationLine.getEnd() : undefined,
            "dopplerRoi": doppler ? dopplerRoi.getRectExt() : undefined,
            "dopplerZeroline": doppler ? FMD.dopplerResults["zeroLine"] : undefined
        }
        if (isOnlineSource)
            preset["acusticAlert"] = enableAcusticAlert
        return preset
    }

    function applyPresetDoppler(preset) {
        const keys = ["dopplerXCalibrationLength", "dopplerXCalibrationP0", "dopplerXCalibrationP1",
                      "dopplerYCalibrationLength", "dopplerYCalibrationP0", "dopplerYCalibrationP1", "dopplerRoi"]
        if (preset["dopplerEnabled"] !== true || keys.some(key => !hasValue(preset[key]))
                || !("dopplerSensivity" in preset) || !("computeNegative" in preset))
            return
        if (!vantorSetupPanel.setDopplerCalibrationX(preset["dopplerXCalibrationLength"])
                || !vantorSetupPanel.setDopplerCalibrationY(preset["dopplerYCalibrationLength"]))
            return
        dopplerEnabled = true
        dopplerXCalibrationLine.setFromPoints(preset["dopplerXCalibrationP0"], preset["dopplerXCalibrationP1"])
        dopplerYCalibrationLine.setFromPoints(preset["dopplerYCalibrationP0"], preset["dopplerYCalibrationP1"])
        dopplerShowNegative = preset["computeNegative"]
        FMD.dopplerThreshold = preset["dopplerSensivity"]
        dopplerRoi.setRectExt(preset["dopplerRoi"])
        dopplerRoi.visible = true
        dopplerRoi.enabled = true
        dopplerRoi.testValidity()
        dopplerRoi.state = AbstractROI.NORMAL
        const zeroLine = preset["dopplerZeroline"]
        if (zeroLine && zeroLine.length > 0)
            FMD.dopplerSetZeroLine(zeroLine[0].y + dopplerRoi.roiHeight / 2 - dopplerRoi.center().y)
    }

    function applyPresetKey(preset, key, value) {
        switch (key) {
        case "analysisMode":
            if (value === "FMD")
                setFmdAnalysis()
            else
                setVasodilatioAnalysis()
            break
        case "baseline": {
            const fmd = isFmdAnalysisMode()
            const t0 = preset["baseline"]
            const t1 = fmd ? preset["ischemia"] : 0
            const t2 = preset["vasodilation"]
            if (!t0 || !t2 || (fmd && !t1))
                break
            const values = [t0, t1, t2]
            if (isVideoFileSource)
                intervalHolder.rescaleIntervals(values)
            else
                intervalHolder.publish(values)
            break
        }
        case "acusticAlert":
            if (isOnlineSource)
                enableAcusticAlert = value
            break
        case "dopplerSensivity":
            FMD.dopplerThreshold = Math.max(0, Math.min(100, value))
            break
        case "diameterRoi":
            diameterRoi.setRectExt(value)
            diameterRoi.visible = true
            diameterRoi.enabled = true
            diameterRoi.state = AbstractROI.NORMAL
            break
        case "diameterCalibrationLength":
            if (!hasValue(preset["diameterCalibrationP0"]) || !hasValue(preset["diameterCalibrationP1"])
                    || !vantorSetupPanel.setDiameterCalibrationLength(value))
                break
            diameterCalibrationLine.visible = true
            diameterCalibrationLine.setFromPoints(preset["diameterCalibrationP0"], preset["diameterCalibrationP1"])
            break
        case "dopplerEnabled":
            applyPresetDoppler(preset)
            break
        }
    }

    property QtObject presets: QtObject {
        function savePresetByName(presetName) {
            return presetManager.savePreset(fmdAnalysis.presetOfTheSetUp(presetName), presetName, "FMD")
        }

        function loadPresetbyName(presetName) {
            for (const item of [diameterCalibrationLine, diameterRoi, dopplerXCalibrationLine, dopplerYCalibrationLine,
                                dopplerRoi]) {
                if (item)
                    item.reset()
            }
            fmdAnalysis.dopplerEnabled = false
            const preset = presetManager.getModalityPreset(presetModality, presetName)
            // The store's map is in ascending key order: the mode before the durations, the diameter
            // length before its region, Doppler before its sensitivity.
            for (const key of Object.keys(preset)) {
                if (fmdAnalysis.hasValue(preset[key]))
                    fmdAnalysis.applyPresetKey(preset, key, preset[key])
            }
        }

        function updatePresetsList() {
            presetManager.refresh()
            presetInterface.presetView.model = presetManager.getModalityPresets(presetModality)
            presetInterface.presetView.update()
        }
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

    FMDPhaseIntervals {
        id: phaseRules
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

        onTotalReached: stopAtTotal()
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

    onDiameterRoiChanged: restoreReAnalysedSetUp()

    Connections {
        target: diameterRoi
        function onWidthChanged() { restoreReAnalysedSetUp() }
        function onHeightChanged() { restoreReAnalysedSetUp() }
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
