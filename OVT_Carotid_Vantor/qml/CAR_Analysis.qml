import QtQuick
import OVTCommon 1.0
import Nuvrel 1.0
import ROIs 1.0

// The carotid analysis screen: the frame player (the file player, or the live probe panel while a probe
// is analysed) with the work area over its frame, and the per-frame results of the engine `CAR` kept in
// frame-indexed series and lists. A Stiffness and IMT acquisition records live sources into a new study
// file and ends in review, where the recorded frames are scrolled with their stored overlays.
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
        topBar.startAnalysisButton, topBar.freezePlayButton, previousTile.button]
        .concat(vantorSetupPanel.focusGroups,
                [nextTile.button, testAreaButton, diameterCalibrationLine, diameterRoi, dopplerXCalibrationLine,
                 dopplerYCalibrationLine, dopplerRoi, plaqueCanvas].filter((item) => !!item),
                probePanel && probePanel.focusGroups ? probePanel.focusGroups : [],
                player && player.focusGroups ? player.focusGroups : [],
                [topBar.appIconLeft, topBar.homeButton, topBar.archiveButton, topBar.openSourceButton,
                 topBar.setupPanelButton, topBar.tagButton, topBar.presetInterfaceButton,
                 topBar.generalSettingsButton, topBar.cancelOperation])
    // The presets object of the preset popup.
    readonly property alias analysisSetupPanel: vantorSetupPanel
    readonly property alias resultsStrip: resultsStrip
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

    // ---- Result intake and display ----

    function isNullNumber(value) {
        return value === undefined || value === null || !isFinite(value) || !instantDiameterData.isValid(value)
    }

    function positiveOrNull(value) {
        return value > 0 && !isNullNumber(value) ? value : instantDiameterData.nullValue()
    }

    // A list's entry at a frame; outside the list, or a null entry, is none.
    function isEntry(value) {
        return value !== undefined && value !== null && diameterRectsBuffer.isValid(value)
    }

    // The list's own at() answers 0 past its end: the frame of `seconds` there has no entry.
    function entryAt(list, seconds) {
        const frame = list.frameFromTime(seconds)
        return frame >= 0 && frame < list.listSize() ? list.at(frame) : list.nullValue()
    }

    function pointsOrNull(points) {
        return points && points.length > 0 ? points : diameterRectsBuffer.nullValue()
    }

    function centerRecord(results) {
        const fw = results.fwCentral
        const nw = results.nwCentral
        return { point0: Qt.point(fw ? fw.x : 0, fw ? fw.y : 0), point1: Qt.point(nw ? nw.x : 0, nw ? nw.y : 0) }
    }

    function calibrationRecord(line) {
        if (!line)
            return diameterRectsBuffer.nullValue()
        return { p0: line.getBegin(), p1: line.getEnd(), logicalLength: line.logicalLength, value: line.value }
    }

    function roiRecord(roi) {
        return roi ? roi.getRectExt() : diameterRectsBuffer.nullValue()
    }

    function takeDiameterResults(results) {
        const t = results.timestamp
        if (isImtAnalysis()) {
            instantDiameter = results.diameter
            imt = results.imt
            imtMax = results.imtMax
            imtMin = results.imtMin
            imtStd = results.imtStd
            diameterPointsLIBuffer.insert(pointsOrNull(results.contourLI), t)
            diameterPointsMABuffer.insert(pointsOrNull(results.contourMA), t)
            centerPointsBuffer.insert(centerRecord(results), t)
            dataSaved = false
            return
        }
        if (!isStiffnessAnalysis() || !isAnalysisMode())
            return
        instantDiameter = results.diameter
        imt = results.imt
        if (!dataCollecting)
            return
        const diameter = positiveOrNull(results.diameter)
        const thickness = positiveOrNull(results.imt)
        instantDiameterData.insert(diameter, t)
        instantDiameterGraphData.insert(diameter, t)
        unfilteredDiameterData.insert(positiveOrNull(results.unfilteredDiameter), t)
        imtData.insert(thickness, t)
        imtGraphData.insert(thickness, t)
        dataVoid = false
        dataSaved = false
        if (!hasValidData)
            hasValidData = instantDiameterData.countValidData(0, t, true) > 1 || imtData.countValidData(0, t, true) > 1
        diameterRectsBuffer.insert(roiRecord(diameterRoi), t)
        diameterPointsLIBuffer.insert(pointsOrNull(results.contourLI), t)
        diameterPointsMABuffer.insert(pointsOrNull(results.contourMA), t)
        centerPointsBuffer.insert(centerRecord(results), t)
        diameterCalibrationLinesBuffer.insert(calibrationRecord(diameterCalibrationLine), t)
        if (results.distensibilityAvailable === true && results.timeLocalMin >= 0)
            pulses = pulses.concat([results.timeLocalMin, results.timeLocalMax])
    }

    function takeDopplerPoints(results, t) {
        dopplerPointsBuffer.insert(pointsOrNull(results.pwdContour), t)
        dopplerPosPeakPointsBuffer.insert(pointsOrNull(results.peakPos), t)
        dopplerNegPeakPointsBuffer.insert(pointsOrNull(results.peakNeg), t)
        dopplerEDPeakPointsBuffer.insert(pointsOrNull(results.peakED), t)
        zeroLinesBuffer.insert(pointsOrNull(results.zeroLine), t)
        updateLinesBuffer.insert(pointsOrNull(results.updateLine), t)
    }

    function takeVelocities(results) {
        velocityPos = results.meanVelPos
        velocityNeg = results.meanVelNeg
        maxVelocity = results.maxVel
        minVelocity = results.minVel
        edVelocity = results.edVel
    }

    function takeDopplerResults(results) {
        const t = results.timestamp
        if (isImtAnalysis()) {
            takeVelocities(results)
            takeDopplerPoints(results, t)
            return
        }
        if (!isStiffnessAnalysis() || !isAnalysisMode())
            return
        takeVelocities(results)
        if (!dataCollecting)
            return
        velocityPosData.insert(results.meanVelPos, t)
        velocityNegData.insert(results.meanVelNeg, t)
        velocityMaxData.insert(results.maxVel, t)
        velocityMinData.insert(results.minVel, t)
        velocityEdData.insert(results.edVel, t)
        const samples = results.pwdBuffer || []
        for (let i = 0; i < samples.length; ++i)
            pwVelocityBuffer.append(samples[i])
        pwVelocityExtraBuffer.clear()
        const extra = results.pwdExtraBuffer || []
        for (let j = 0; j < extra.length; ++j)
            pwVelocityExtraBuffer.append(extra[j])
        if (pwVelocityStartTime < 0)
            pwVelocityStartTime = t
        pwVelocityEndTime = t
        dopplerRectsBuffer.insert(roiRecord(dopplerRoi), t)
        takeDopplerPoints(results, t)
        dopplerX_CalibrationLinesBuffer.insert(calibrationRecord(dopplerXCalibrationLine), t)
        dopplerY_CalibrationLinesBuffer.insert(calibrationRecord(dopplerYCalibrationLine), t)
    }

    function displayText(value, decimals, dashes) {
        return isNullNumber(value) ? dashes : Number(value).toFixed(decimals)
    }

    function refreshDisplay() {
        diameterDisplay = displayText(instantDiameter, 2, "-.--")
        imtDisplay = displayText(imt, 3, "-.---")
        imtMaxDisplay = displayText(imtMax, 3, "-.---")
        imtMinDisplay = displayText(imtMin, 3, "-.---")
        imtStdDisplay = displayText(imtStd, 3, "-.---")
        velocityPosDisplay = displayText(velocityPos, 2, "-.--")
        velocityNegDisplay = displayText(velocityNeg, 2, "-.--")
        maxVelocityDisplay = displayText(maxVelocity, 2, "-.--")
        minVelocityDisplay = displayText(minVelocity, 2, "-.--")
        edVelocityDisplay = displayText(edVelocity, 2, "-.--")
    }

    function clearPwVelocityBuffer() {
        pwVelocityBuffer.clear()
        pwVelocityExtraBuffer.clear()
        pwVelocityStartTime = -1.0
        pwVelocityEndTime = -1.0
        CAR.dopplerPwVelocityBufferRestart()
    }

    function clearRecordedData() {
        CAR.restartDiameter()
        if (!isStiffnessAnalysis())
            return
        const series = [unfilteredDiameterData, instantDiameterData, instantDiameterGraphData, postProcDiameterData,
                        imtData, imtGraphData, velocityPosData, velocityNegData, velocityMaxData, velocityMinData,
                        velocityEdData]
        for (let i = 0; i < series.length; ++i)
            series[i].clear()
        clearPwVelocityBuffer()
        for (let j = 0; j < frameLists.length; ++j)
            frameLists[j].clear()
        pulses = []
        dataVoid = true
        hasValidData = false
    }

    function applyCalibrationRecord(line, record) {
        if (!line || !record)
            return false
        line.logicalLength = record.logicalLength
        line.value = record.value
        line.setFromPoints(record.p0, record.p1)
        return true
    }

    function readDataFromTheBuffers(seconds) {
        instantDiameterGraphData.copyFrom(instantDiameterData)
        instantDiameterGraphData.resizeWithDuration(seconds)
        imtGraphData.copyFrom(imtData)
        imtGraphData.resizeWithDuration(seconds)
        if (diameterRoi) {
            const rect = entryAt(diameterRectsBuffer, seconds)
            if (isEntry(rect)) {
                diameterRoi.setRectExt(rect)
                diameterRoi.visible = true
            }
            diameterRoi.update()
        }
        if (diameterCalibrationLine) {
            const record = entryAt(diameterCalibrationLinesBuffer, seconds)
            diameterCalibrationLine.visible = true
            applyCalibrationRecord(diameterCalibrationLine, isEntry(record) ? record : calibValueTemp)
        }
        if (dopplerEnabled) {
            if (dopplerRoi) {
                const dopplerRect = entryAt(dopplerRectsBuffer, seconds)
                if (isEntry(dopplerRect)) {
                    dopplerRoi.setRectExt(dopplerRect)
                    dopplerRoi.visible = true
                }
                dopplerRoi.update()
            }
            const xRecord = entryAt(dopplerX_CalibrationLinesBuffer, seconds)
            applyCalibrationRecord(dopplerXCalibrationLine, isEntry(xRecord) ? xRecord : dopplerXCalibValueTemp)
            const yRecord = entryAt(dopplerY_CalibrationLinesBuffer, seconds)
            applyCalibrationRecord(dopplerYCalibrationLine, isEntry(yRecord) ? yRecord : dopplerYCalibValueTemp)
        }
        const from = Math.max(seconds - studyDuration, 0)
        hasValidData = instantDiameterData.countValidData(from, seconds, true) > 1
                       || imtData.countValidData(from, seconds, true) > 1
        dataSaved = false
    }

    function refreshPausedFrame() {
        if (!player)
            return
        if (isImageFileSource || (isVideoFileSource && !player.isPlaying)
                || (isGrabberSource && recordedVideoLoaded && !player.isPlaying)) {
            player.refreshFrame()
        } else if (isProbeSource && probePanel && !probePanel.mediaController.isPlaying() && !recordedVideoLoaded) {
            probePanel.refreshFrame()
        }
    }

    // The entry at the frame of `time` (the last one beyond the end), else the nearest present entry,
    // backwards first.
    function entryNear(list, time) {
        const size = list.listSize()
        if (size === 0)
            return diameterRectsBuffer.nullValue()
        const index = time < list.actual_length() ? list.frameFromTime(time) : size - 1
        const found = list.at(index)
        if (isEntry(found))
            return found
        for (let back = index - 1; back >= 0; --back) {
            if (isEntry(list.at(back)))
                return list.at(back)
        }
        for (let ahead = index + 1; ahead < size; ++ahead) {
            if (isEntry(list.at(ahead)))
                return list.at(ahead)
        }
        return diameterRectsBuffer.nullValue()
    }

    function restoreRoiAt(roi, list, time) {
        if (!roi || list.actual_length() <= 0)
            return
        const rect = entryNear(list, time)
        if (!isEntry(rect))
            return
        roi.setRectExt(rect)
        roi.update()
        roi.visible = true
        roi.enabled = true
        roi.state = AbstractROI.NORMAL
    }

    function restoreLineAt(line, list, time, show) {
        if (!line || list.actual_length() <= 0)
            return
        const record = entryNear(list, time)
        if (!isEntry(record))
            return
        applyCalibrationRecord(line, record)
        if (show)
            line.visible = true
    }

    function setRoisAndCalibrationLines(time) {
        restoreRoiAt(diameterRoi, diameterRectsBuffer, time)
        restoreLineAt(diameterCalibrationLine, diameterCalibrationLinesBuffer, time, true)
        if (dopplerEnabled) {
            restoreRoiAt(dopplerRoi, dopplerRectsBuffer, time)
            restoreLineAt(dopplerXCalibrationLine, dopplerX_CalibrationLinesBuffer, time, false)
            restoreLineAt(dopplerYCalibrationLine, dopplerY_CalibrationLinesBuffer, time, false)
        }
    }

    // ---- Calibration and regions kept across a change of work area ----

    function saveRoiAndCal() {
        rectRoiTemp = diameterRoi ? diameterRoi.getRectExt() : null
        rectDopplerRoiTemp = dopplerRoi ? dopplerRoi.getRectExt() : null
        calibValueTemp = diameterCalibrationLine ? calibrationRecord(diameterCalibrationLine) : null
        dopplerXCalibValueTemp = dopplerXCalibrationLine ? calibrationRecord(dopplerXCalibrationLine) : null
        dopplerYCalibValueTemp = dopplerYCalibrationLine ? calibrationRecord(dopplerYCalibrationLine) : null
    }

    // The held regions go to the new work area once; the held calibration records stay, review uses
    // them for frames recorded without one.
    function restoreRoiAndCal() {
        if (diameterRoi && rectRoiTemp) {
            diameterRoi.setRectExt(rectRoiTemp)
            diameterRoi.update()
            diameterRoi.visible = true
            rectRoiTemp = null
            if (diameterCalibrationLine)
                diameterCalibrationLine.visible = true
            applyCalibrationRecord(diameterCalibrationLine, calibValueTemp)
        }
        if (dopplerEnabled && dopplerRoi && rectDopplerRoiTemp) {
            dopplerRoi.setRectExt(rectDopplerRoiTemp)
            dopplerRoi.update()
            dopplerRoi.visible = true
            rectDopplerRoiTemp = null
            applyCalibrationRecord(dopplerXCalibrationLine, dopplerXCalibValueTemp)
            applyCalibrationRecord(dopplerYCalibrationLine, dopplerYCalibValueTemp)
        }
    }

    // "(x, y)", each coordinate rounded to 2 decimals in its shortest form.
    function pointFToString(point) {
        const round2 = (v) => Math.round(v * 100) / 100
        return "(" + round2(point.x) + ", " + round2(point.y) + ")"
    }

    // The empty text, or one that is no point, gives undefined.
    function stringToPointF(text) {
        const parts = String(text === undefined || text === null ? "" : text).replace(/[()]/g, "").split(",")
        if (parts.length !== 2 || parts[0].trim() === "" || parts[1].trim() === "")
            return undefined
        const x = Number(parts[0].trim())
        const y = Number(parts[1].trim())
        return isFinite(x) && isFinite(y) ? Qt.point(x, y) : undefined
    }

    function twoDecimals(value) {
        return Math.round(value * 100) / 100
    }

    // Every study file the view makes takes the set-up it was made with.
    function initializeCalDataNewStudyFile(file) {
        if (!file)
            return
        if (diameterCalibrationLine) {
            file.calLineStartPoint = pointFToString(diameterCalibrationLine.getBegin())
            file.calLineEndPoint = pointFToString(diameterCalibrationLine.getEnd())
            file.calLineLength = diameterCalibrationLine.logicalLength
            file.calLineValue = diameterCalibrationLine.value
        }
        file.dopplerEnabled = dopplerEnabled
        if (dopplerXCalibrationLine) {
            file.dopplerXStartPoint = pointFToString(dopplerXCalibrationLine.getBegin())
            file.dopplerXEndPoint = pointFToString(dopplerXCalibrationLine.getEnd())
            file.dopplerXLength = dopplerXCalibrationLine.logicalLength
            file.dopplerXValue = dopplerXCalibrationLine.value
        }
        if (dopplerYCalibrationLine) {
            file.dopplerYStartPoint = pointFToString(dopplerYCalibrationLine.getBegin())
            file.dopplerYEndPoint = pointFToString(dopplerYCalibrationLine.getEnd())
            file.dopplerYLength = dopplerYCalibrationLine.logicalLength
            file.dopplerYValue = dopplerYCalibrationLine.value
        }
        if (dopplerRoi) {
            file.dopplerRoiPos = pointFToString(dopplerRoi.roiPosition)
            file.dopplerRoiSize = pointFToString(dopplerRoi.roiSize)
        }
        file.dopplerSensitivity = dopplerThreshold
        file.dopplerZeroLine = twoDecimals(dopplerZeroLine)
    }

    // ---- Acquisition ----

    function handlePlayerVideoFpsChanged() {
        if (isProbePlayerActive())
            CAR.fps = probePanel ? probePanel.videoFps : 0
        else
            CAR.fps = player ? player.videoFps : 0
    }

    function startAcquisition() {
        if (!isStiffnessAnalysis() || dataCollecting || !recReady)
            return
        clearRecordedData()
        dataCollecting = true
        if (isProbeSource)
            probeStartAnalysis()
        else if (isGrabberSource)
            grabberStartAnalysis()
        else
            videoFileStartAnalysis()
        storeAnalysisImage()
    }

    function stopAcquisition() {
        if (!dataCollecting)
            return
        if (isProbeSource)
            probeStopAnalysis()
        else if (isGrabberSource)
            grabberStopAnalysis()
        else
            videoFileStopAnalysis()
    }

    function videoFileStartAnalysis() {
        if (isReviewMode()) {
            setAnalysisMode()
            CAR.setLastFrameInvalid()
            restoreRoiAndCal()
        }
        if (player.endOfVideo) {
            player.goToStartPlayer()
            playTimer.start()
        } else {
            player.playWithRefreshPlayer()
        }
    }

    function grabberStartAnalysis() {
        if (recordedVideoLoaded) {
            setAnalysisMode()
            CAR.setLastFrameInvalid()
            player.source = ""
            restoreRoiAndCal()
            recordedVideoLoaded = false
        }
        stopWaitingForRecording()
        player.restartPlayer()
        startRecordingPlayerProbe()
    }

    function probeStartAnalysis() {
        if (recordedVideoLoaded) {
            setAnalysisMode()
            restoreRoiAndCal()
            recordedVideoLoaded = false
        }
        stopWaitingForRecording()
        probePanel.mediaController.initialize()
        probePanel.startProbe()
        startRecordingPlayerProbe()
        const fps = probePanel.videoFps
        const series = [instantDiameterData, unfilteredDiameterData, postProcDiameterData, imtData,
                        instantDiameterGraphData, imtGraphData]
        for (let i = 0; i < series.length; ++i)
            series[i].fps = fps
        for (let j = 0; j < frameLists.length; ++j)
            frameLists[j].fps = fps
    }

    function startRecordingPlayerProbe() {
        const study = CAR.currentStudy
        if (!study) {
            console.warn("CAR_Analysis: no study to record into")
            return
        }
        if (!study.save())
            console.warn("CAR_Analysis: the study could not be saved before recording")
        const name = "data_" + file_idx + ".mp4"
        file_idx = file_idx + 1
        const file = study.addStudyFile(name)
        if (!file) {
            console.warn("CAR_Analysis: no study file for", name)
            return
        }
        file.ext = "mp4"
        initializeCalDataNewStudyFile(file)
        CAR.currentStudyFile = file
        if (isGrabberSource) {
            player.outputFile = file.fileUrl()
            player.startRecordingPlayer()
        } else {
            probePanel.outputFile = file.fileUrl()
            probePanel.recording = true
        }
    }

    function videoFileStopAnalysis() {
        player.pausePlayer()
        player.refreshFrame()
        enterVideoReviewTimer.start()
    }

    function enterVideoFileReviewMode() {
        CAR.postProcDiameter(unfilteredDiameterData, instantDiameterData, postProcPulses)
        instantDiameterGraphData.copyFrom(instantDiameterData)
        // Pair by pair, so that the diameter panel's bands follow each cycle.
        pulses = []
        for (let i = 0; i + 1 < postProcPulses.listSize(); i += 2)
            pulses = pulses.concat([postProcPulses.at(i), postProcPulses.at(i + 1)])
        dataCollecting = false
        setReviewMode()
        saveRoiAndCal()
    }

    // The recording is read only once its recorder has closed it.
    function recorderOfPlayer() {
        const video = player ? player.mediaController : null
        return video ? video.mdkEncoder : null
    }

    function stopWaitingForRecording() {
        recordingCloseAwaited = false
        recordingReloadPending = false
        recordingWatch.target = null
        restartTimer.stop()
        recordingWait.stop()
    }

    function loadRecordingForReview() {
        saveRoiAndCal()
        setReviewMode()
        player.source = CAR.currentStudyFile ? CAR.currentStudyFile.fileUrl().toString() : ""
        recordedVideoLoaded = true
        recordingReloadPending = true
        restartTimer.start()
        if (recordingCloseAwaited)
            recordingWait.start()
    }

    function reloadRecordingWhenClosed() {
        if (!recordingReloadPending || recordingCloseAwaited || restartTimer.running)
            return
        stopWaitingForRecording()
        player.restartPlayer()
    }

    function grabberStopAnalysis() {
        dataCollecting = false
        const recorder = recorderOfPlayer()
        recordingCloseAwaited = !!recorder && recorder.recording === true
        recordingWatch.target = recordingCloseAwaited ? recorder : null
        player.stopRecordingPlayer()
        if (!CAR.currentStudy.save())
            console.warn("CAR_Analysis: the study could not be saved after recording")
        if (instantDiameterData.actual_length() > studyDuration) {
            loadRecordingForReview()
        } else {
            stopWaitingForRecording()
            player.pausePlayer()
        }
    }

    function probeStopAnalysis() {
        probePanel.stopProbe()
        dataCollecting = false
        hasValidData = instantDiameterData.isValid(instantDiameterData.getFirstValidValue())
        probePanel.mediaController.stopRecording()
        if (!CAR.currentStudy.save())
            console.warn("CAR_Analysis: the study could not be saved after recording")
        // The probe's recorder has closed its file when its stop returns.
        recordingCloseAwaited = false
        if (instantDiameterData.actual_length() > studyDuration)
            loadRecordingForReview()
        else
            player.pausePlayer()
    }

    // ---- Set-up from elsewhere, filled by the calibration and document flows ----

    function isFilled(value) {
        return value !== undefined && value !== null && String(value) !== ""
    }

    // The line's length choice first (it rescales the line), then its points and its stored value.
    function placeCalibrationLine(line, begin, end, value) {
        if (!line || begin === undefined || end === undefined)
            return
        line.setFromPoints(begin, end)
        line.value = value
        line.visible = true
    }

    // The source's own calibration, applied once, when the file player is ready.
    function setFromDicom() {
        const dicom = dicom_data
        if (!dicom) {
            dicom_data = null
            return
        }
        if (dicom["hasBModeCalibration"] === "TRUE") {
            let x1 = 20
            let y0 = 0
            if (isFilled(dicom["bmode_x0"])) {
                x1 = Number(dicom["bmode_x1"])
                y0 = Number(dicom["bmode_y0"])
            }
            if (isFilled(dicom["bmode_calib"]) && diameterCalibrationLine) {
                const value = Number(dicom["bmode_calib"])
                vantorSetupPanel.setCalibrationLength(20)
                placeCalibrationLine(diameterCalibrationLine, Qt.point(x1 - 10, y0 + 10),
                                     Qt.point(x1 - 10, y0 + 10 + value * 20), value)
            }
        }
        if (dicom["hasDopplerCalibration"] === "TRUE") {
            dopplerEnabled = true
            let x0 = 0
            let x1 = diameterRoi ? diameterRoi.width : 0
            let y1 = 0
            if (isFilled(dicom["doppler_x0"])) {
                x0 = Number(dicom["doppler_x0"])
                x1 = Number(dicom["doppler_x1"])
                y1 = Number(dicom["doppler_y1"])
            }
            if (isFilled(dicom["doppler_calibx"]) && dopplerXCalibrationLine) {
                const xValue = Number(dicom["doppler_calibx"])
                vantorSetupPanel.setDopplerCalibrationX(2)
                placeCalibrationLine(dopplerXCalibrationLine, Qt.point(x0 + 10, y1 - 10),
                                     Qt.point(x0 + 10 + xValue * 2.0, y1 - 10), xValue)
            }
            if (isFilled(dicom["doppler_caliby"]) && dopplerYCalibrationLine) {
                const yValue = Number(dicom["doppler_caliby"])
                vantorSetupPanel.setDopplerCalibrationY(100)
                placeCalibrationLine(dopplerYCalibrationLine, Qt.point(x1 - 10, y1 - 10),
                                     Qt.point(x1 - 10, y1 - 10 - yValue * 100), yValue)
            }
        }
        dicom_data = null
    }

    // A reopened stored file brings back the set-up stored with it; a line without both points stays.
    function setFromDB() {
        const file = CAR.currentStudyFile
        if (!file)
            return
        const lines = [
            { line: diameterCalibrationLine, begin: file.calLineStartPoint, end: file.calLineEndPoint,
              value: file.calLineValue, choose: () => vantorSetupPanel.setCalibrationLength(file.calLineLength) },
            { line: dopplerXCalibrationLine, begin: file.dopplerXStartPoint, end: file.dopplerXEndPoint,
              value: file.dopplerXValue, choose: () => vantorSetupPanel.setDopplerCalibrationX(file.dopplerXLength) },
            { line: dopplerYCalibrationLine, begin: file.dopplerYStartPoint, end: file.dopplerYEndPoint,
              value: file.dopplerYValue, choose: () => vantorSetupPanel.setDopplerCalibrationY(file.dopplerYLength) }
        ]
        for (let i = 0; i < lines.length; ++i) {
            const entry = lines[i]
            if (!isFilled(entry.begin) || !isFilled(entry.end))
                continue
            entry.choose()
            placeCalibrationLine(entry.line, stringToPointF(entry.begin), stringToPointF(entry.end), entry.value)
        }
        const centre = stringToPointF(file.dopplerRoiPos)
        const size = stringToPointF(file.dopplerRoiSize)
        if (dopplerRoi && centre !== undefined && size !== undefined) {
            dopplerRoi.setActive()
            dopplerRoi.setData(centre, size, 0)
            CAR.dopplerThreshold = file.dopplerSensitivity
            CAR.dopplerZeroLine = file.dopplerZeroLine
        }
        if (file.dopplerEnabled)
            dopplerEnabled = true
    }

    // The largest listed length that the imaged depth holds, drawn at the image's right edge from the
    // top of the imaged depth; none below the shortest length.
    function probeCalibrationLength(depth) {
        const lengths = vantorSetupPanel.calibrationLengthModel
        let chosen = 0
        for (let i = 0; i < lengths.count; ++i) {
            const length = lengths.get(i).length
            if (length <= depth && length > chosen)
                chosen = length
        }
        return chosen
    }

    function setProbeCalibrationLine() {
        const line = diameterCalibrationLine
        if (!probePanel || !line)
            return
        const depth = probePanel.depthValue
        const length = probeCalibrationLength(depth)
        const value = probePanel.calibrationValue
        const x = probePanel.videoResolutionWidth - 10
        const y0 = (probePanel.videoResolutionHeight - probePanel.pwGraphHeight - depth * value) / 2
        const y1 = y0 + length * value
        line.x1 = x
        line.y1 = y0
        line.x2 = x
        line.y2 = y1
        // A depth that holds no listed length gives a line of no length: no calibration.
        const listed = vantorSetupPanel.setCalibrationLength(length)
        line.logicalLength = length
        line.value = listed ? value : 0
        line.visible = true
    }

    function updateDiameterROIText() {
        const label = roi_text
        const roi = diameterRoi
        if (!label || !roi)
            return
        const value = diameterCalibrationLine ? diameterCalibrationLine.value : 0
        let text = value === 0 ? "(--- x ---)"
                               : "(" + (roi.roiWidth / value).toFixed(2) + "x" + (roi.roiHeight / value).toFixed(2) + ")"
        if (roi.rotationEnabled)
            text += "\n" + "rot " + Number(roi.roiRotation).toFixed(1) + "°"
        label.text = text
        label.rotation = roi.roiRotation
        label.x = roi.roiPosition.x - label.width / 2
        label.y = roi.roiPosition.y - label.height / 2
    }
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
            vantorSetupPanel.panelIndex = vantorSetupPanel.plaquePanelIndex
        } else {
            CAR.setStaticAnalysis(isImtAnalysis())
            if (isImtAnalysis())
                CAR.setDiameterRoi()
            if (canvas)
                canvas.visible = false
            if (diameterRoi)
                diameterRoi.visible = true
            dopplerEnabled = lastDopplerEnabledState
            vantorSetupPanel.panelIndex = isImtAnalysis() ? vantorSetupPanel.imtPanelIndex
                                                          : vantorSetupPanel.stiffnessPanelIndex
        }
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

    onPlayerSeeked: (seconds) => {
        if (isStiffnessAnalysis() && isAnalysisMode())
            clearTimer.start()
    }
    onPlayerSteppedBackward: (seconds) => {
        if (isStiffnessAnalysis() && isAnalysisMode())
            clearRecordedData()
    }
    onPlayerSteppedForward: (seconds) => {
        if (isStiffnessAnalysis() && isAnalysisMode() && !dataCollecting)
            clearRecordedData()
    }
    onPlayerPositionChanged: (time) => {
        if (isStiffnessAnalysis() && isReviewMode())
            readDataFromTheBuffers(time)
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

    Connections {
        target: CAR
        function onDiameterReady(carotidResults) {
            carotidAnalysis.takeDiameterResults(carotidResults)
        }
        function onDopplerReady(dopplerResults) {
            carotidAnalysis.takeDopplerResults(dopplerResults)
        }
        function onDopplerThresholdChanged() {
            carotidAnalysis.writeStudyFile("dopplerSensitivity", CAR.dopplerThreshold)
        }
        function onDopplerZeroLineChanged() {
            carotidAnalysis.writeStudyFile("dopplerZeroLine", carotidAnalysis.twoDecimals(CAR.dopplerZeroLine))
        }
        // A save writes the file even when nothing changed: the recording is dropped only for a change.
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
        target: carotidAnalysis.player
        ignoreUnknownSignals: true
        function onSeeked(seconds) { carotidAnalysis.playerSeeked(seconds) }
        function onSteppedBackward(seconds) { carotidAnalysis.playerSteppedBackward(seconds) }
        function onSteppedForward(seconds) { carotidAnalysis.playerSteppedForward(seconds) }
        function onPositionChanged(time) { carotidAnalysis.playerPositionChanged(time) }
        function onVideoFpsChanged() { carotidAnalysis.handlePlayerVideoFpsChanged() }
        function onPlayerInitialized() {
            if (carotidAnalysis.reAnalizeMode)
                carotidAnalysis.initReAnalize()
            else if (carotidAnalysis.sourceType === "Stored video file")
                carotidAnalysis.setFromDB()
            else if (carotidAnalysis.dicom_data !== null && carotidAnalysis.dicom_data !== undefined)
                carotidAnalysis.setFromDicom()
            player.videoResolutionChanged()
        }
        function onEndOfVideoReached() {
            if (carotidAnalysis.dataCollecting && carotidAnalysis.isVideoFileSource && carotidAnalysis.isAnalysisMode())
                carotidAnalysis.enterVideoFileReviewMode()
        }
        function onPlayerPaused() {
            if (!carotidAnalysis.isStiffnessAnalysis() && carotidAnalysis.isVideoFileSource
                    && carotidAnalysis.singleImagePlaquesControls)
                carotidAnalysis.singleImagePlaquesControls.performComputation()
        }
    }

    Connections {
        target: carotidAnalysis.probePanel
        ignoreUnknownSignals: true
        function onVideoFpsChanged() { carotidAnalysis.handlePlayerVideoFpsChanged() }
        function onIsScanChanged() {
            if (carotidAnalysis.probePanel.isScan)
                carotidAnalysis.clearRecordedData()
        }
    }

    Connections {
        id: recordingWatch
        target: null
        function onRecordingClosed() {
            carotidAnalysis.recordingCloseAwaited = false
            carotidAnalysis.reloadRecordingWhenClosed()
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

    // ---- Timers ----

    Timer {
        id: startPlayerTimer
        objectName: "startPlayerTimer"
        interval: 50
        onTriggered: {
            if (carotidAnalysis.player)
                carotidAnalysis.player.restartPlayer()
        }
    }

    // The encoder needs time to close the file before it is read.
    Timer {
        id: restartTimer
        objectName: "restartTimer"
        interval: 400
        onTriggered: carotidAnalysis.reloadRecordingWhenClosed()
    }

    // A recorder that never says it closed its file does not keep the review from opening.
    Timer {
        id: recordingWait
        objectName: "recordingWait"
        interval: 3000
        onTriggered: {
            carotidAnalysis.recordingCloseAwaited = false
            carotidAnalysis.reloadRecordingWhenClosed()
        }
    }

    Timer {
        id: playTimer
        objectName: "playTimer"
        interval: 400
        onTriggered: {
            if (carotidAnalysis.isStiffnessAnalysis())
                carotidAnalysis.player.playPlayer()
        }
    }

    // Lets the frame on screen be analysed as a live one before review begins.
    Timer {
        id: enterVideoReviewTimer
        objectName: "enterVideoReviewTimer"
        interval: 10
        onTriggered: carotidAnalysis.enterVideoFileReviewMode()
    }

    Timer {
        id: displayTimer
        objectName: "displayTimer"
        interval: 400
        repeat: true
        running: true
        onTriggered: carotidAnalysis.refreshDisplay()
    }

    // Results of frames before a seek still arrive after it: the clear comes after them.
    Timer {
        id: clearTimer
        objectName: "clearTimer"
        interval: 10
        onTriggered: carotidAnalysis.clearRecordedData()
    }

    Timer {
        id: roiChangeTimer
        objectName: "roiChangeTimer"
        interval: 50
        onTriggered: {
            const roi = carotidAnalysis.diameterRoi
            if (!roi)
                return
            carotidAnalysis.refreshPausedFrame()
            CAR.setDiameterRoi(roi)
            carotidAnalysis.updateDiameterROIText()
            roi.testValidity()
        }
    }

    Timer {
        id: calibrationChangeTimer
        objectName: "calibrationChangeTimer"
        interval: 50
        onTriggered: {
            const line = carotidAnalysis.diameterCalibrationLine
            if (!line)
                return
            carotidAnalysis.updateDiameterROIText()
            CAR.setDiameterCalibration(line.value)
            const file = CAR.currentStudyFile
            if (file) {
                file.calLineValue = line.value
                if (line.value === 0) {
                    file.calLineStartPoint = ""
                    file.calLineEndPoint = ""
                }
            }
        }
    }

    Timer {
        id: porbeCalibrationChangeTimer
        objectName: "porbeCalibrationChangeTimer"
        interval: 50
        onTriggered: {
            if (carotidAnalysis.isProbeSource)
                carotidAnalysis.setProbeCalibrationLine()
        }
    }

    function returnKeyboardFocus() {
        if (enableKeyboardNavigation && keyboardActive)
            focusManager.focusGroup(focusManager.currentIndex)
    }

    Connections {
        target: carotidAnalysis.diameterRoi
        ignoreUnknownSignals: true
        function onRoiChanged() { roiChangeTimer.start() }
        // A single click makes a region of the settings' size, which the engine places on the vessel.
        function onRoiCreated(nullRoi) {
            const roi = carotidAnalysis.diameterRoi
            const line = carotidAnalysis.diameterCalibrationLine
            if (line && line.valid && nullRoi) {
                const settings = carotidAnalysis.currentSettings
                roi.roiSize = Qt.point(settings["bmodeRoiWidth"] * line.value, settings["bmodeRoiHeight"] * line.value)
                CAR.autoSetDiameterROI(roi)
            }
            carotidAnalysis.returnKeyboardFocus()
        }
        function onDoubleClicked() {
            const line = carotidAnalysis.diameterCalibrationLine
            if (line && line.valid) {
                CAR.autoSetDiameterROI(carotidAnalysis.diameterRoi)
                roiChangeTimer.start()
            }
        }
        function onStartDrag() {
            if (carotidAnalysis.isReviewMode()) {
                carotidAnalysis.clearRecordedData()
                carotidAnalysis.setAnalysisMode()
            }
        }
        function onStartResize() {
            if (carotidAnalysis.isReviewMode())
                carotidAnalysis.setAnalysisMode()
        }
    }

    function writeStudyFile(column, value) {
        if (CAR.currentStudyFile)
            CAR.currentStudyFile[column] = value
    }

    Connections {
        target: carotidAnalysis.diameterCalibrationLine
        ignoreUnknownSignals: true
        function onValueChanged() { calibrationChangeTimer.start() }
        function onX1Changed() { carotidAnalysis.writeLineBegin("calLineStartPoint", carotidAnalysis.diameterCalibrationLine) }
        function onY1Changed() { carotidAnalysis.writeLineBegin("calLineStartPoint", carotidAnalysis.diameterCalibrationLine) }
        function onX2Changed() { carotidAnalysis.writeLineEnd("calLineEndPoint", carotidAnalysis.diameterCalibrationLine) }
        function onY2Changed() { carotidAnalysis.writeLineEnd("calLineEndPoint", carotidAnalysis.diameterCalibrationLine) }
        function onLogicalLengthChanged() {
            carotidAnalysis.writeStudyFile("calLineLength", carotidAnalysis.diameterCalibrationLine.logicalLength)
        }
    }

    function writeLineBegin(column, line) {
        writeStudyFile(column, pointFToString(line.getBegin()))
    }

    function writeLineEnd(column, line) {
        writeStudyFile(column, pointFToString(line.getEnd()))
    }

    // The engine keeps only a pair inside its limits.
    function dopplerCalibrationChanged(line, valueColumn, beginColumn, endColumn) {
        refreshPausedFrame()
        CAR.dopplerSetCalibration(Qt.point(dopplerXCalibrationLine ? dopplerXCalibrationLine.value : 0,
                                           dopplerYCalibrationLine ? dopplerYCalibrationLine.value : 0))
        writeStudyFile(valueColumn, line.value)
        if (line.value === 0) {
            writeStudyFile(beginColumn, "")
            writeStudyFile(endColumn, "")
        }
    }

    Connections {
        target: carotidAnalysis.dopplerXCalibrationLine
        ignoreUnknownSignals: true
        function onValueChanged() {
            carotidAnalysis.dopplerCalibrationChanged(carotidAnalysis.dopplerXCalibrationLine, "dopplerXValue",
                                                      "dopplerXStartPoint", "dopplerXEndPoint")
        }
        function onX1Changed() { carotidAnalysis.writeLineBegin("dopplerXStartPoint", carotidAnalysis.dopplerXCalibrationLine) }
        function onY1Changed() { carotidAnalysis.writeLineBegin("dopplerXStartPoint", carotidAnalysis.dopplerXCalibrationLine) }
        function onX2Changed() { carotidAnalysis.writeLineEnd("dopplerXEndPoint", carotidAnalysis.dopplerXCalibrationLine) }
        function onY2Changed() { carotidAnalysis.writeLineEnd("dopplerXEndPoint", carotidAnalysis.dopplerXCalibrationLine) }
        function onLogicalLengthChanged() {
            carotidAnalysis.writeStudyFile("dopplerXLength", carotidAnalysis.dopplerXCalibrationLine.logicalLength)
        }
    }

    Connections {
        target: carotidAnalysis.dopplerYCalibrationLine
        ignoreUnknownSignals: true
        function onValueChanged() {
            carotidAnalysis.dopplerCalibrationChanged(carotidAnalysis.dopplerYCalibrationLine, "dopplerYValue",
                                                      "dopplerYStartPoint", "dopplerYEndPoint")
        }
        function onX1Changed() { carotidAnalysis.writeLineBegin("dopplerYStartPoint", carotidAnalysis.dopplerYCalibrationLine) }
        function onY1Changed() { carotidAnalysis.writeLineBegin("dopplerYStartPoint", carotidAnalysis.dopplerYCalibrationLine) }
        function onX2Changed() { carotidAnalysis.writeLineEnd("dopplerYEndPoint", carotidAnalysis.dopplerYCalibrationLine) }
        function onY2Changed() { carotidAnalysis.writeLineEnd("dopplerYEndPoint", carotidAnalysis.dopplerYCalibrationLine) }
        function onLogicalLengthChanged() {
            carotidAnalysis.writeStudyFile("dopplerYLength", carotidAnalysis.dopplerYCalibrationLine.logicalLength)
        }
    }

    Connections {
        target: carotidAnalysis.dopplerRoi
        ignoreUnknownSignals: true
        function onRoiChanged() {
            const roi = carotidAnalysis.dopplerRoi
            carotidAnalysis.refreshPausedFrame()
            CAR.dopplerSetRoi(roi)
            roi.testValidity()
            if (!CAR.currentStudyFile)
                return
            if (roi.valid) {
                carotidAnalysis.writeStudyFile("dopplerRoiPos", carotidAnalysis.pointFToString(roi.roiPosition))
                carotidAnalysis.writeStudyFile("dopplerRoiSize", carotidAnalysis.pointFToString(roi.roiSize))
            } else {
                carotidAnalysis.writeStudyFile("dopplerRoiPos", "")
                carotidAnalysis.writeStudyFile("dopplerRoiSize", "")
                carotidAnalysis.writeStudyFile("dopplerZeroLine", 0)
            }
        }
        function onRoiCreated(nullRoi) {
            if (carotidAnalysis.isReviewMode())
                carotidAnalysis.setAnalysisMode()
            carotidAnalysis.returnKeyboardFocus()
        }
        function onLeftClicked() { CAR.dopplerReinit() }
        function onStartDrag() {
            if (carotidAnalysis.isReviewMode()) {
                carotidAnalysis.clearRecordedData()
                carotidAnalysis.setAnalysisMode()
            }
        }
        function onStartResize() {
            if (carotidAnalysis.isReviewMode())
                carotidAnalysis.setAnalysisMode()
        }
    }

    // The probe's depth gives the calibration: at once while scanning, at the next scan while frozen.
    function probeGeometryChanged() {
        if (probePanel.isScan)
            porbeCalibrationChangeTimer.start()
        else
            probeCalibrationResetPending = true
    }

    Connections {
        target: carotidAnalysis.probePanel
        ignoreUnknownSignals: true
        function onDepthValueChanged() { carotidAnalysis.probeGeometryChanged() }
        function onVideoResolutionWidthChanged() {
            const panel = carotidAnalysis.probePanel
            if (panel.videoResolutionWidth > 0 && panel.videoResolutionHeight > 0)
                carotidAnalysis.probeGeometryChanged()
        }
        function onIsScanChanged() {
            if (carotidAnalysis.probePanel.isScan && carotidAnalysis.probeCalibrationResetPending) {
                carotidAnalysis.probeCalibrationResetPending = false
                carotidAnalysis.setProbeCalibrationLine()
            }
        }
    }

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
    Rectangle {
        id: setupPanelFrame
        objectName: "setupPanelFrame"

        readonly property bool opacityRule: carotidAnalysis.viewSetupPanel && !carotidAnalysis.objectModifyMode
                                            && !tagsManager.visible && !presetInterface.visible
                                            && !(typeof settingsPopup !== "undefined" && settingsPopup.visible)
        readonly property real shownY: screenArea.y
        readonly property real hiddenY: -height
        readonly property bool setupPanelHovered: frameHover.hovered
        readonly property int sideWidth: 50 + 2 * ovtGS.spcContentMargin

        x: 8
        width: carotidAnalysis.mediaPanel1 ? carotidAnalysis.mediaPanel1.width : parent.width - 16
        height: ovtGS.spcHeight + 10
        color: ovtGS.spColor
        border.width: 1
        border.color: ovtGS.spBorderColor
        enabled: opacity > 0

        Component.onCompleted: {
            opacity = opacityRule ? 1 : 0
            y = carotidAnalysis.viewSetupPanel ? shownY : hiddenY
        }
        onOpacityRuleChanged: {
            fadeAnimation.stop()
            fadeAnimation.from = opacity
            fadeAnimation.to = opacityRule ? 1 : 0
            fadeAnimation.duration = opacityRule ? 180 : 300
            fadeAnimation.start()
        }

        Connections {
            target: carotidAnalysis
            function onViewSetupPanelChanged() {
                if (carotidAnalysis.viewSetupPanel) {
                    hideAnimation.stop()
                    showAnimation.restart()
                } else {
                    showAnimation.stop()
                    hideAnimation.restart()
                }
            }
        }

        NumberAnimation {
            id: fadeAnimation
            target: setupPanelFrame
            property: "opacity"
        }

        SequentialAnimation {
            id: showAnimation
            ScriptAction {
                script: {
                    setupPanelFrameArea.scale = ovtGS.spInitialZoom
                    shadow.opacity = 1
                }
            }
            NumberAnimation {
                target: setupPanelFrame; property: "y"
                from: setupPanelFrame.hiddenY; to: setupPanelFrame.shownY; duration: ovtGS.spDownTime
            }
            ParallelAnimation {
                NumberAnimation { target: shadow; property: "opacity"; to: 0; duration: ovtGS.spZoomInTime }
                NumberAnimation {
                    target: setupPanelFrameArea; property: "scale"; to: 1; duration: ovtGS.spZoomInTime
                }
            }
        }

        SequentialAnimation {
            id: hideAnimation
            ParallelAnimation {
                NumberAnimation {
                    target: setupPanelFrameArea; property: "scale"; from: 1; to: 0.9; duration: ovtGS.spZoomOutTime
                }
                NumberAnimation { target: shadow; property: "opacity"; to: 1; duration: ovtGS.spZoomOutTime }
            }
            NumberAnimation {
                target: setupPanelFrame; property: "y"
                from: setupPanelFrame.shownY; to: setupPanelFrame.hiddenY; duration: ovtGS.spUpTime
            }
        }

        component PageTile: Rectangle {
            id: tile
            property alias button: tileButton
            property alias imageSource: tileButton.imageSource
            property alias tooltipText: tileButton.tooltipText
            signal clicked()
            width: 50
            height: 50
            color: tileHover.hovered ? ovtGS.spcContentColorHovered : ovtGS.spcContentColor
            HoverHandler { id: tileHover }
            ButtonSet02 {
                id: tileButton
                anchors.fill: parent
                onClicked: tile.clicked()
            }
        }

        Item {
            id: setupPanelFrameArea
            objectName: "setupPanelFrameArea"
            anchors.fill: parent
            anchors.topMargin: 5
            anchors.bottomMargin: 5
            HoverHandler { id: frameHover }

            Item {
                id: leftPart
                width: setupPanelFrame.sideWidth
                height: parent.height
                PageTile {
                    id: previousTile
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: ovtGS.spcContentMargin
                    button.objectName: "buttonP"
                    imageSource: "qrc:/OVT_Common/images/previous.png"
                    tooltipText: qsTr("Previous")
                    visible: vantorSetupPanel.panelIndex === vantorSetupPanel.dopplerPanelIndex
                    onClicked: {
                        vantorSetupPanel.panelIndex = carotidAnalysis.isPlaqueAnalysis() ? vantorSetupPanel.plaquePanelIndex
                                                    : carotidAnalysis.isImtAnalysis() ? vantorSetupPanel.imtPanelIndex
                                                    : vantorSetupPanel.stiffnessPanelIndex
                    }
                }
            }

            Item {
                anchors.left: leftPart.right
                anchors.right: rightPart.left
                anchors.leftMargin: 5
                anchors.rightMargin: 5
                height: 150
                clip: true
                CAR_Analysis_SetupPanel {
                    id: vantorSetupPanel
                    anchors.fill: parent
                }
            }

            Item {
                id: rightPart
                anchors.right: parent.right
                width: setupPanelFrame.sideWidth
                height: parent.height
                PageTile {
                    id: nextTile
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: ovtGS.spcContentMargin
                    button.objectName: "buttonN"
                    imageSource: "qrc:/OVT_Common/images/next.png"
                    tooltipText: qsTr("Next")
                    visible: vantorSetupPanel.panelIndex === vantorSetupPanel.stiffnessPanelIndex
                             || vantorSetupPanel.panelIndex === vantorSetupPanel.imtPanelIndex
                    onClicked: {
                        vantorSetupPanel.panelIndex = vantorSetupPanel.dopplerPanelIndex
                        if (enableKeyboardNavigation || enableAccessibility)
                            focusManager.focusGroupItem(previousTile.button)
                    }
                }
            }
        }

        Rectangle {
            id: shadow
            objectName: "setupPanelShadow"
            anchors.fill: parent
            color: ovtGS.spShadowColor
            opacity: 0
        }
    }

    // State indicators for testing builds, only with "ENABLE_TEST_AREAS".
    Item {
        id: testArea
        objectName: "testArea"
        readonly property bool allowed: settingsManager.getConfigSettingValue("ENABLE_TEST_AREAS") === true
        property bool open: false
        x: 8
        y: 120
        width: 400
        height: testIndicators.y + testIndicators.height
        visible: allowed

        ButtonSet02 {
            id: testAreaButton
            objectName: "testAreaButton"
            width: 30
            height: 30
            imageSource: "qrc:/OVT_Common/images/next.png"
            tooltipText: qsTr("TEST AREA")
            onClicked: testArea.open = !testArea.open
        }

        component Flag: Text {
            property bool on: false
            font.pixelSize: 12
            font.bold: true
            color: on ? "lightGreen" : "red"
        }
        component Note: Text {
            font.pixelSize: 12
            font.bold: true
            color: "white"
        }

        Column {
            id: testIndicators
            objectName: "testIndicators"
            y: testAreaButton.height + 20
            spacing: 6
            visible: testArea.allowed && testArea.open

            Column {
                Flag { text: "dataCollecting"; on: carotidAnalysis.dataCollecting }
                Flag { text: "dataVoid"; on: carotidAnalysis.dataVoid }
                Flag { text: "dataSaved"; on: carotidAnalysis.dataSaved }
                Flag { text: "hasValidData"; on: carotidAnalysis.hasValidData }
            }
            Column {
                Flag { text: "bmodeValid"; on: carotidAnalysis.bmodeValid }
                Flag { text: "dopplerValid"; on: carotidAnalysis.dopplerValid }
                Flag { text: "recReady"; on: carotidAnalysis.recReady }
            }
            Column {
                Flag { text: "objectCreationMode"; on: carotidAnalysis.objectCreationMode }
                Flag { text: "objectEditMode"; on: carotidAnalysis.objectEditMode }
                Flag { text: "objectModifyMode"; on: carotidAnalysis.objectModifyMode }
            }
            Flag { text: "isGrabberSource"; on: carotidAnalysis.isGrabberSource }
            Column {
                Note { text: "ROI State: " + (carotidAnalysis.diameterRoi ? carotidAnalysis.diameterRoi.state : "") }
                Note { text: "Doppler ROI State: " + (carotidAnalysis.dopplerRoi ? carotidAnalysis.dopplerRoi.state : "") }
            }
            Column {
                Note { color: "yellow"; text: "sourceOrigin: " + carotidAnalysis.sourceOrigin }
                Note { color: "yellow"; text: "processingMode: " + carotidAnalysis.processingMode }
            }
            Column {
                Note {
                    text: "currentAnalysisMode: " + (carotidAnalysis.isPlaqueAnalysis() ? "plaqueAnalysis"
                                                     : carotidAnalysis.isImtAnalysis() ? "imtAnalysis"
                                                     : "stiffnessAnalysis")
                }
                Note { text: "Player source: " + (carotidAnalysis.player ? carotidAnalysis.player.source : "") }
                Note { text: "Player outputFile: " + (carotidAnalysis.player ? carotidAnalysis.player.outputFile : "") }
                Note {
                    text: "Player grabberDevice: " + (carotidAnalysis.player && carotidAnalysis.player.grabberDevice
                                                      ? carotidAnalysis.player.grabberDevice : "")
                }
            }
        }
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
