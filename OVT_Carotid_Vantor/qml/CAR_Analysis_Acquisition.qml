import QtQuick

// The frame sources of the carotid analysis view: a Stiffness and IMT acquisition started and stopped
// for a video file, a grabber or a probe, a live one recorded into a new file of the study, and the
// finished acquisition turned into review, a live recording reloaded once its recorder closed it.
QtObject {
    id: acquisition

    // The analysis view whose sources are driven.
    required property Item analysis

    function handlePlayerVideoFpsChanged() {
        const view = analysis
        if (view.isProbePlayerActive())
            CAR.fps = view.probePanel ? view.probePanel.videoFps : 0
        else
            CAR.fps = view.player ? view.player.videoFps : 0
    }

    function startAcquisition() {
        const view = analysis
        if (!view.isStiffnessAnalysis() || view.dataCollecting || !view.recReady)
            return
        view.clearRecordedData()
        view.dataCollecting = true
        if (view.isProbeSource)
            probeStartAnalysis()
        else if (view.isGrabberSource)
            grabberStartAnalysis()
        else
            videoFileStartAnalysis()
        view.storeAnalysisImage()
    }

    function stopAcquisition() {
        const view = analysis
        if (!view.dataCollecting)
            return
        if (view.isProbeSource)
            probeStopAnalysis()
        else if (view.isGrabberSource)
            grabberStopAnalysis()
        else
            videoFileStopAnalysis()
    }

    function videoFileStartAnalysis() {
        const view = analysis
        if (view.isReviewMode()) {
            view.setAnalysisMode()
            CAR.setLastFrameInvalid()
            view.restoreRoiAndCal()
        }
        if (view.player.endOfVideo) {
            view.player.goToStartPlayer()
            playTimer.start()
        } else {
            view.player.playWithRefreshPlayer()
        }
    }

    function grabberStartAnalysis() {
        const view = analysis
        if (view.recordedVideoLoaded) {
            view.setAnalysisMode()
            CAR.setLastFrameInvalid()
            view.player.source = ""
            view.restoreRoiAndCal()
            view.recordedVideoLoaded = false
        }
        stopWaitingForRecording()
        view.player.restartPlayer()
        startRecordingPlayerProbe()
    }

    function probeStartAnalysis() {
        const view = analysis
        if (view.recordedVideoLoaded) {
            view.setAnalysisMode()
            view.restoreRoiAndCal()
            view.recordedVideoLoaded = false
        }
        stopWaitingForRecording()
        const probePanel = view.probePanel
        probePanel.mediaController.initialize()
        probePanel.startProbe()
        startRecordingPlayerProbe()
        const fps = probePanel.videoFps
        const series = [view.instantDiameterData, view.unfilteredDiameterData, view.postProcDiameterData,
                        view.imtData, view.instantDiameterGraphData, view.imtGraphData]
        for (let i = 0; i < series.length; ++i)
            series[i].fps = fps
        const lists = view.frameLists
        for (let j = 0; j < lists.length; ++j)
            lists[j].fps = fps
    }

    function startRecordingPlayerProbe() {
        const view = analysis
        const study = CAR.currentStudy
        if (!study) {
            console.warn("CAR_Analysis: no study to record into")
            return
        }
        if (!study.save())
            console.warn("CAR_Analysis: the study could not be saved before recording")
        const name = "data_" + view.file_idx + ".mp4"
        view.file_idx = view.file_idx + 1
        const file = study.addStudyFile(name)
        if (!file) {
            console.warn("CAR_Analysis: no study file for", name)
            return
        }
        file.ext = "mp4"
        view.initializeCalDataNewStudyFile(file)
        CAR.currentStudyFile = file
        if (view.isGrabberSource) {
            view.player.outputFile = file.fileUrl()
            view.player.startRecordingPlayer()
        } else {
            view.probePanel.outputFile = file.fileUrl()
            view.probePanel.recording = true
        }
    }

    function videoFileStopAnalysis() {
        analysis.player.pausePlayer()
        analysis.player.refreshFrame()
        enterVideoReviewTimer.start()
    }

    function enterVideoFileReviewMode() {
        const view = analysis
        const cycles = view.postProcPulses
        CAR.postProcDiameter(view.unfilteredDiameterData, view.instantDiameterData, cycles)
        view.instantDiameterGraphData.copyFrom(view.instantDiameterData)
        // Pair by pair, so that the diameter panel's bands follow each cycle.
        view.pulses = []
        for (let i = 0; i + 1 < cycles.listSize(); i += 2)
            view.pulses = view.pulses.concat([cycles.at(i), cycles.at(i + 1)])
        view.dataCollecting = false
        view.setReviewMode()
        view.saveRoiAndCal()
    }

    // The recording is read only once its recorder has closed it.
    function recorderOfPlayer() {
        const video = analysis.player ? analysis.player.mediaController : null
        return video ? video.mdkEncoder : null
    }

    function stopWaitingForRecording() {
        analysis.recordingCloseAwaited = false
        analysis.recordingReloadPending = false
        recordingWatch.target = null
        restartTimer.stop()
        recordingWait.stop()
    }

    function loadRecordingForReview() {
        const view = analysis
        view.saveRoiAndCal()
        view.setReviewMode()
        view.player.source = CAR.currentStudyFile ? CAR.currentStudyFile.fileUrl().toString() : ""
        view.recordedVideoLoaded = true
        view.recordingReloadPending = true
        restartTimer.start()
        if (view.recordingCloseAwaited)
            recordingWait.start()
    }

    function reloadRecordingWhenClosed() {
        const view = analysis
        if (!view.recordingReloadPending || view.recordingCloseAwaited || restartTimer.running)
            return
        stopWaitingForRecording()
        view.player.restartPlayer()
    }

    function grabberStopAnalysis() {
        const view = analysis
        view.dataCollecting = false
        const recorder = recorderOfPlayer()
        view.recordingCloseAwaited = !!recorder && recorder.recording === true
        recordingWatch.target = view.recordingCloseAwaited ? recorder : null
        view.player.stopRecordingPlayer()
        if (!CAR.currentStudy.save())
            console.warn("CAR_Analysis: the study could not be saved after recording")
        if (view.instantDiameterData.actual_length() > view.studyDuration) {
            loadRecordingForReview()
        } else {
            stopWaitingForRecording()
            view.player.pausePlayer()
        }
    }

    function probeStopAnalysis() {
        const view = analysis
        view.probePanel.stopProbe()
        view.dataCollecting = false
        view.hasValidData = view.instantDiameterData.isValid(view.instantDiameterData.getFirstValidValue())
        view.probePanel.mediaController.stopRecording()
        if (!CAR.currentStudy.save())
            console.warn("CAR_Analysis: the study could not be saved after recording")
        // The probe's recorder has closed its file when its stop returns.
        view.recordingCloseAwaited = false
        if (view.instantDiameterData.actual_length() > view.studyDuration)
            loadRecordingForReview()
        else
            view.player.pausePlayer()
    }

    property Connections playerEvents: Connections {
        target: acquisition.analysis.player
        ignoreUnknownSignals: true
        function onSeeked(seconds) { acquisition.analysis.playerSeeked(seconds) }
        function onSteppedBackward(seconds) { acquisition.analysis.playerSteppedBackward(seconds) }
        function onSteppedForward(seconds) { acquisition.analysis.playerSteppedForward(seconds) }
        function onPositionChanged(time) { acquisition.analysis.playerPositionChanged(time) }
        function onVideoFpsChanged() { acquisition.handlePlayerVideoFpsChanged() }
        function onPlayerInitialized() {
            const view = acquisition.analysis
            if (view.reAnalizeMode)
                view.initReAnalize()
            else if (view.sourceType === "Stored video file")
                view.setFromDB()
            else if (view.dicom_data !== null && view.dicom_data !== undefined)
                view.setFromDicom()
            view.player.videoResolutionChanged()
        }
        function onEndOfVideoReached() {
            const view = acquisition.analysis
            if (view.dataCollecting && view.isVideoFileSource && view.isAnalysisMode())
                acquisition.enterVideoFileReviewMode()
        }
        function onPlayerPaused() {
            const view = acquisition.analysis
            if (!view.isStiffnessAnalysis() && view.isVideoFileSource && view.singleImagePlaquesControls)
                view.singleImagePlaquesControls.performComputation()
        }
    }

    property Connections probeEvents: Connections {
        target: acquisition.analysis.probePanel
        ignoreUnknownSignals: true
        function onVideoFpsChanged() { acquisition.handlePlayerVideoFpsChanged() }
        function onIsScanChanged() {
            if (acquisition.analysis.probePanel.isScan)
                acquisition.analysis.clearRecordedData()
        }
    }

    property Connections recordingWatch: Connections {
        target: null
        function onRecordingClosed() {
            acquisition.analysis.recordingCloseAwaited = false
            acquisition.reloadRecordingWhenClosed()
        }
    }

    // The player's renderer starts only once the window is complete.
    readonly property Timer startPlayerTimer: Timer {
        objectName: "startPlayerTimer"
        interval: 50
        onTriggered: {
            if (acquisition.analysis.player)
                acquisition.analysis.player.restartPlayer()
        }
    }

    // The encoder needs time to close the file before it is read.
    readonly property Timer restartTimer: Timer {
        objectName: "restartTimer"
        interval: 400
        onTriggered: acquisition.reloadRecordingWhenClosed()
    }

    // A recorder that never says it closed its file does not keep the review from opening.
    readonly property Timer recordingWait: Timer {
        objectName: "recordingWait"
        interval: 3000
        onTriggered: {
            acquisition.analysis.recordingCloseAwaited = false
            acquisition.reloadRecordingWhenClosed()
        }
    }

    // A video sent back to its start plays once the seek has landed.
    readonly property Timer playTimer: Timer {
        objectName: "playTimer"
        interval: 400
        onTriggered: {
            if (acquisition.analysis.isStiffnessAnalysis())
                acquisition.analysis.player.playPlayer()
        }
    }

    // Lets the frame on screen be analysed as a live one before review begins.
    readonly property Timer enterVideoReviewTimer: Timer {
        objectName: "enterVideoReviewTimer"
        interval: 10
        onTriggered: acquisition.analysis.enterVideoFileReviewMode()
    }
}
