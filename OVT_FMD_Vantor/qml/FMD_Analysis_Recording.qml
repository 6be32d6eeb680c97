import QtQuick
import Nuvrel 1.0
import "FMD_AnalysisRules.js" as Rules

// How the FMD analysis view starts, pauses, discards and saves a recording, and how it turns the
// recorded series and overlay lists into an FMD or vasodilation document of the current study. It works
// on the view's state flags, series and lists; the failure message it asks for by signal.
QtObject {
    id: recording

    required property Item analysis
    required property FMD_IntervalsManager intervals
    readonly property FMDPhaseIntervals phaseRules: FMDPhaseIntervals {}
    // The documents whose save signals reach the analysis.
    property var watchedDocuments: []
    property var probeStoredImage: null

    signal saveFailed()

    function recordingPosition() {
        if (analysis.isProbeSource)
            return analysis.probePanel ? analysis.probePanel.mediaController.realPosition : 0
        return analysis.player.realPosition
    }

    // The nine recorded series, the twelve overlay lists.
    function recordedSeries() {
        return [analysis.instantDiameterData, analysis.meanDiameterData, analysis.shearPosData, analysis.shearNegData,
                analysis.velocityPosData, analysis.velocityNegData, analysis.velocityMaxData, analysis.velocityMinData,
                analysis.velocityEdData]
    }

    function sizedLists() {
        return [analysis.diameterRects, analysis.diameterPoints, analysis.dopplerRects, analysis.dopplerPoints,
                analysis.dopplerPosPeakPoints, analysis.dopplerNegPeakPoints, analysis.dopplerEDPeakPoints,
                analysis.diameterCalibrationLines, analysis.dopplerX_CalibrationLines, analysis.dopplerY_CalibrationLines]
    }

    function overlayLists() {
        return sizedLists().concat([analysis.zeroLines, analysis.updateLines])
    }

    // The start command; false when the source did not start.
    function start() {
        if (analysis.isProbeSource) {
            if (!probeStartAnalysis())
                return false
        } else if (analysis.isVideoFileSource) {
            analysis.player.playWithRefreshPlayer()
        } else if (analysis.isGrabberSource) {
            if (!onlineStartAnalysis())
                return false
        } else {
            return false
        }
        analysis.dataCollecting = true
        storeAnalysisImage()
        return true
    }

    // The pause of the source; the result of the last frame in flight is still recorded.
    function pause() {
        if (analysis.isProbeSource) {
            if (analysis.probePanel)
                analysis.probePanel.stopProbe()
        } else if (analysis.isGrabberSource) {
            analysis.player.pauseRecordingPlayer()
        } else if (analysis.isVideoFileSource) {
            analysis.player.pausePlayer()
            analysis.player.refreshFrame()
        }
    }

    // Nothing new, or the save of the recording already runs (a second Yes of the question).
    function runSave() {
        if (analysis.savingDocument || analysis.dataVoid || analysis.dataSaved)
            return
        if (analysis.isProbeSource)
            probeSaveDocument()
        else if (analysis.isGrabberSource)
            onlineSaveDocument()
        else
            createAndSaveDocument()
    }

    // Yes of the reset question.
    function discard() {
        if (analysis.isOnlineSource) {
            analysis.player.stopRecordingPlayer()
            if (analysis.isProbeSource && analysis.probePanel) {
                analysis.probePanel.stopProbe()
                analysis.probePanel.mediaController.stopRecording()
            }
            removeUnsavedRecording()
        } else {
            analysis.player.goToStartPlayer()
        }
        analysis.dataCollecting = false
        analysis.viewSetupPanel = true
        clearRecordedData()
    }

    // A live recording ends by itself at the total phase time.
    function stopAtTotal() {
        analysis.player.pausePlayer()
        analysis.player.stopRecordingPlayer()
        if (analysis.isProbeSource && analysis.probePanel) {
            analysis.probePanel.stopProbe()
            analysis.probePanel.mediaController.stopRecording()
        }
        if (analysis.enableAcusticAlert)
            analysis.playAlert()
        analysis.dataCollecting = false
        analysis.viewSetupPanel = true
    }

    // A live recording not yet saved leaves the study with its media file; a stored video never does, nor
    // the media file of a document being saved.
    function removeUnsavedRecording() {
        if (analysis.isOnlineSource && !analysis.dataSaved && !analysis.savingDocument && FMD.currentStudy && FMD.currentStudyFile)
            FMD.currentStudy.removeStudyFile(FMD.currentStudyFile)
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
        if (analysis.dataSaved)
            analysis.player.outputFile = addRecordingFile().fileUrl()
        analysis.player.startRecordingPlayer()
        return true
    }

    function probeStartAnalysis() {
        const probePanel = analysis.probePanel
        if (!FMD.currentStudy || !probePanel) {
            console.log("probeStartAnalysis: no current study or probe")
            return false
        }
        FMD.currentStudy.save()
        if (analysis.dataSaved) {
            probePanel.mediaController.initialize()
            probePanel.outputFile = addRecordingFile().fileUrl()
            const fps = probePanel.videoFps
            for (const series of recordedSeries().concat([analysis.instantDiameterVizData]))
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
        analysis.player.stopRecordingPlayer()
        createAndSaveDocument()
        analysis.dataCollecting = false
        analysis.viewSetupPanel = true
    }

    function probeSaveDocument() {
        if (analysis.probePanel) {
            analysis.probePanel.stopProbe()
            analysis.probePanel.mediaController.stopRecording()
        }
        createAndSaveDocument()
        analysis.dataCollecting = false
        analysis.viewSetupPanel = true
    }

    function clearPwVelocityBuffer() {
        analysis.pwVelocityBuffer.clear()
        analysis.pwVelocityExtraBuffer.clear()
        analysis.pwVelocityStartTime = -1.0
        analysis.pwVelocityEndTime = -1.0
        FMD.dopplerPwVelocityBufferRestart()
    }

    function clearRecordedData() {
        for (const series of recordedSeries())
            series.clear()
        analysis.instantDiameterVizData.clear()
        for (const list of overlayLists())
            list.clear()
        clearPwVelocityBuffer()
        analysis.dataVoid = true
        analysis.dataSaved = true
    }

    // [baseline, ischemia, vasodilation] of the document: a live recording's cut at its position.
    function recordedDurations() {
        const values = intervals.values
        const fmd = analysis.isFmdAnalysisMode()
        if (!analysis.isOnlineSource)
            return [values[0], fmd ? values[1] : 0, values[2]]
        return phaseRules.cutAt(values, Math.floor(recordingPosition()), fmd)
    }

    // The document of the recording, built, computed, added to the study and saved on a pool thread;
    // null when there is no document to save.
    function createAndSaveDocument() {
        if (analysis.savingDocument) {
            console.log("createAndSaveDocument: a save is running")
            return null
        }
        const doc = analysis.reAnalizeMode && analysis.docToReAnalize ? analysis.docToReAnalize
                                                              : FMD.createPluginStudyDocument(analysis.getDocumentType())
        if (!doc || !FMD.currentStudy) {
            console.log("createAndSaveDocument: no document or study")
            recording.saveFailed()
            return null
        }
        const user = authenticationManager.getLoggedUser()
        const operatorId = user ? user.id : -1
        doc.creator_id = operatorId
        doc.last_modifier_id = operatorId

        const fmd = analysis.isFmdAnalysisMode()
        const durations = recordedDurations()
        doc.baselineDuration = durations[0]
        doc.vasodilationDuration = durations[2]
        doc.originalBaselineDuration = durations[0]
        doc.originalVasodilationDuration = durations[2]
        if (fmd) {
            doc.ischemiaDuration = durations[1]
            doc.originalIschemiaDuration = durations[1]
        }

        const instantDiameterData = analysis.instantDiameterData
        const duration = analysis.isVideoFileSource ? analysis.player.durationSeconds
                                                : instantDiameterData.datasize() / instantDiameterData.fps
        for (const series of recordedSeries())
            series.resizeWithDuration(duration)
        for (const list of sizedLists())
            list.resizeWithDuration(duration)

        doc.instantDiameter = instantDiameterData
        doc.meanDiameter = analysis.meanDiameterData
        doc.shearPositive = analysis.shearPosData
        doc.shearNegative = analysis.shearNegData
        doc.velocityPositive = analysis.velocityPosData
        doc.velocityNegative = analysis.velocityNegData
        doc.velocityMax = analysis.velocityMaxData
        doc.velocityMin = analysis.velocityMinData
        doc.velocityEd = analysis.velocityEdData
        doc.zeroLines = analysis.zeroLines
        doc.updateLines = analysis.updateLines
        doc.systolicPressure = analysis.systolicPressure
        doc.diastolicPressure = analysis.diastolicPressure
        doc.dopplerEnabled = analysis.velocityPosData.isValid(analysis.velocityPosData.getFirstValidValue())

        doc.computeAlerts()
        doc.computeImplicitValues()
        doc.computeResults()

        const picture = analysis.isProbeSource ? probeStoredImage : analysis.player.getStoredImage()
        if (picture)
            doc.picture = picture

        doc.roisDiameter = analysis.diameterRects
        doc.pointsDiameter = analysis.diameterPoints
        doc.roisDoppler = analysis.dopplerRects
        doc.pointsDoppler = analysis.dopplerPoints
        doc.posPeakPointsDoppler = analysis.dopplerPosPeakPoints
        doc.negPeakPointsDoppler = analysis.dopplerNegPeakPoints
        doc.edPeakPointsDoppler = analysis.dopplerEDPeakPoints
        doc.calibrationLines = analysis.diameterCalibrationLines
        doc.dopplerX_CalibrationLines = analysis.dopplerX_CalibrationLines
        doc.dopplerY_CalibrationLines = analysis.dopplerY_CalibrationLines
        doc.calibrationValue = Rules.computeCalibrationValue(doc, doc.calibrationLines)
        doc.calibrationValueDopplerX = Rules.computeCalibrationValue(doc, doc.dopplerX_CalibrationLines)
        doc.calibrationValueDopplerY = Rules.computeCalibrationValue(doc, doc.dopplerY_CalibrationLines)

        doc.pwVelBuffer = analysis.pwVelocityBuffer
        const extraBuffer = analysis.pwVelocityExtraBuffer
        const extra = extraBuffer.datasize()
        for (let i = 0; i < extra; ++i)
            doc.pwVelBuffer.append(extraBuffer.valueAtPosition(i))
        doc.pwVelStartTime = analysis.pwVelocityStartTime
        doc.pwVelEndTime = analysis.pwVelocityEndTime

        FMD.currentStudy.addDocument(doc)
        FMD.currentStudy.save()
        console.log("Saved study", FMD.currentStudy.id)
        if (!analysis.reAnalizeMode)
            doc.addFile(FMD.currentStudyFile)

        if (watchedDocuments.indexOf(doc) < 0) {
            watchedDocuments = watchedDocuments.concat([doc])
            doc.documentSaved.connect(analysis.documentSaved)
            doc.documentSaveFailed.connect(analysis.documentSaveFailed)
        }
        analysis.savingDocument = true
        analysis.recordedWhileSaving = false
        doc.saveStudyDocumentAsync()
        return doc
    }

    // The player keeps the frame with its overlays at the frame's own resolution; a probe keeps its image.
    function storeAnalysisImage() {
        if (analysis.isProbeSource) {
            probeStoredImage = analysis.probePanel ? analysis.probePanel.storeImage() : null
            return
        }
        const player = analysis.player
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
        const target = analysis
        container.grabToImage(function(result) {
            player.storeImage(result.image, w0, h0, false, 0, 0, 0, 0)
            target.analysisImageStored()
        }, size)
    }

    // The view's documentSaved.
    function documentDone(doc) {
        console.log("Saved document", doc.id)
        analysis.savingDocument = false
        if (analysis.isOnlineSource)
            clearRecordedData()
        analysis.dataSaved = !analysis.recordedWhileSaving
        analysis.lastdocsaved = doc
    }

    // The recording stays as it was, unsaved; a new document that failed leaves the study's list.
    function documentFailed(doc) {
        analysis.savingDocument = false
        if (doc !== analysis.docToReAnalize && FMD.currentStudy)
            FMD.currentStudy.removeDocument(doc)
        recording.saveFailed()
    }
}
