import QtQuick
import ROIs 1.0
import "CAR_Analysis_Records.js" as Records

// The carotid engine's per-frame results into the analysis view's current values, series and frame
// lists, the values' texts, the clearing of what was recorded, and the review of a recording: the
// frame on screen and its overlays kept in step with the review position.
QtObject {
    id: intake

    // The analysis view whose values and lists are filled.
    required property Item analysis

    function isNullNumber(value) {
        return value === undefined || value === null || !isFinite(value)
               || !analysis.instantDiameterData.isValid(value)
    }

    function positiveOrNull(value) {
        return value > 0 && !isNullNumber(value) ? value : analysis.instantDiameterData.nullValue()
    }

    function noEntry() {
        return analysis.diameterRectsBuffer.nullValue()
    }

    // A list's entry at a frame; outside the list, or a null entry, is none.
    function isEntry(value) {
        return value !== undefined && value !== null && analysis.diameterRectsBuffer.isValid(value)
    }

    // The list's own at() answers 0 past its end: the frame of `seconds` there has no entry.
    function entryAt(list, seconds) {
        const frame = list.frameFromTime(seconds)
        return frame >= 0 && frame < list.listSize() ? list.at(frame) : list.nullValue()
    }

    function pointsOrNull(points) {
        return points && points.length > 0 ? points : noEntry()
    }

    function roiRecord(roi) {
        return roi ? roi.getRectExt() : noEntry()
    }

    function takeDiameterResults(results) {
        const view = analysis
        const t = results.timestamp
        if (view.isImtAnalysis()) {
            view.instantDiameter = results.diameter
            view.imt = results.imt
            view.imtMax = results.imtMax
            view.imtMin = results.imtMin
            view.imtStd = results.imtStd
            view.diameterPointsLIBuffer.insert(pointsOrNull(results.contourLI), t)
            view.diameterPointsMABuffer.insert(pointsOrNull(results.contourMA), t)
            view.centerPointsBuffer.insert(Records.centerRecord(results), t)
            view.dataSaved = false
            return
        }
        if (!view.isStiffnessAnalysis() || !view.isAnalysisMode())
            return
        view.instantDiameter = results.diameter
        view.imt = results.imt
        if (!view.dataCollecting)
            return
        const diameter = positiveOrNull(results.diameter)
        const thickness = positiveOrNull(results.imt)
        view.instantDiameterData.insert(diameter, t)
        view.instantDiameterGraphData.insert(diameter, t)
        view.unfilteredDiameterData.insert(positiveOrNull(results.unfilteredDiameter), t)
        view.imtData.insert(thickness, t)
        view.imtGraphData.insert(thickness, t)
        view.dataVoid = false
        view.dataSaved = false
        if (!view.hasValidData)
            view.hasValidData = view.instantDiameterData.countValidData(0, t, true) > 1
                                || view.imtData.countValidData(0, t, true) > 1
        view.diameterRectsBuffer.insert(roiRecord(view.diameterRoi), t)
        view.diameterPointsLIBuffer.insert(pointsOrNull(results.contourLI), t)
        view.diameterPointsMABuffer.insert(pointsOrNull(results.contourMA), t)
        view.centerPointsBuffer.insert(Records.centerRecord(results), t)
        view.diameterCalibrationLinesBuffer.insert(Records.calibrationRecord(view.diameterCalibrationLine, noEntry()), t)
        if (results.distensibilityAvailable === true && results.timeLocalMin >= 0)
            view.pulses = view.pulses.concat([results.timeLocalMin, results.timeLocalMax])
    }

    function takeDopplerPoints(results, t) {
        const view = analysis
        view.dopplerPointsBuffer.insert(pointsOrNull(results.pwdContour), t)
        view.dopplerPosPeakPointsBuffer.insert(pointsOrNull(results.peakPos), t)
        view.dopplerNegPeakPointsBuffer.insert(pointsOrNull(results.peakNeg), t)
        view.dopplerEDPeakPointsBuffer.insert(pointsOrNull(results.peakED), t)
        view.zeroLinesBuffer.insert(pointsOrNull(results.zeroLine), t)
        view.updateLinesBuffer.insert(pointsOrNull(results.updateLine), t)
    }

    function takeVelocities(results) {
        const view = analysis
        view.velocityPos = results.meanVelPos
        view.velocityNeg = results.meanVelNeg
        view.maxVelocity = results.maxVel
        view.minVelocity = results.minVel
        view.edVelocity = results.edVel
    }

    function takeDopplerResults(results) {
        const view = analysis
        const t = results.timestamp
        if (view.isImtAnalysis()) {
            takeVelocities(results)
            takeDopplerPoints(results, t)
            return
        }
        if (!view.isStiffnessAnalysis() || !view.isAnalysisMode())
            return
        takeVelocities(results)
        if (!view.dataCollecting)
            return
        view.velocityPosData.insert(results.meanVelPos, t)
        view.velocityNegData.insert(results.meanVelNeg, t)
        view.velocityMaxData.insert(results.maxVel, t)
        view.velocityMinData.insert(results.minVel, t)
        view.velocityEdData.insert(results.edVel, t)
        const samples = results.pwdBuffer || []
        for (let i = 0; i < samples.length; ++i)
            view.pwVelocityBuffer.append(samples[i])
        view.pwVelocityExtraBuffer.clear()
        const extra = results.pwdExtraBuffer || []
        for (let j = 0; j < extra.length; ++j)
            view.pwVelocityExtraBuffer.append(extra[j])
        if (view.pwVelocityStartTime < 0)
            view.pwVelocityStartTime = t
        view.pwVelocityEndTime = t
        view.dopplerRectsBuffer.insert(roiRecord(view.dopplerRoi), t)
        takeDopplerPoints(results, t)
        view.dopplerX_CalibrationLinesBuffer.insert(Records.calibrationRecord(view.dopplerXCalibrationLine, noEntry()), t)
        view.dopplerY_CalibrationLinesBuffer.insert(Records.calibrationRecord(view.dopplerYCalibrationLine, noEntry()), t)
    }

    function displayText(value, decimals, dashes) {
        return isNullNumber(value) ? dashes : Number(value).toFixed(decimals)
    }

    function refreshDisplay() {
        const view = analysis
        view.diameterDisplay = displayText(view.instantDiameter, 2, "-.--")
        view.imtDisplay = displayText(view.imt, 3, "-.---")
        view.imtMaxDisplay = displayText(view.imtMax, 3, "-.---")
        view.imtMinDisplay = displayText(view.imtMin, 3, "-.---")
        view.imtStdDisplay = displayText(view.imtStd, 3, "-.---")
        view.velocityPosDisplay = displayText(view.velocityPos, 2, "-.--")
        view.velocityNegDisplay = displayText(view.velocityNeg, 2, "-.--")
        view.maxVelocityDisplay = displayText(view.maxVelocity, 2, "-.--")
        view.minVelocityDisplay = displayText(view.minVelocity, 2, "-.--")
        view.edVelocityDisplay = displayText(view.edVelocity, 2, "-.--")
    }

    function clearPwVelocityBuffer() {
        const view = analysis
        view.pwVelocityBuffer.clear()
        view.pwVelocityExtraBuffer.clear()
        view.pwVelocityStartTime = -1.0
        view.pwVelocityEndTime = -1.0
        CAR.dopplerPwVelocityBufferRestart()
    }

    function clearRecordedData() {
        const view = analysis
        CAR.restartDiameter()
        if (!view.isStiffnessAnalysis())
            return
        const series = [view.unfilteredDiameterData, view.instantDiameterData, view.instantDiameterGraphData,
                        view.postProcDiameterData, view.imtData, view.imtGraphData, view.velocityPosData,
                        view.velocityNegData, view.velocityMaxData, view.velocityMinData, view.velocityEdData]
        for (let i = 0; i < series.length; ++i)
            series[i].clear()
        clearPwVelocityBuffer()
        const lists = view.frameLists
        for (let j = 0; j < lists.length; ++j)
            lists[j].clear()
        view.pulses = []
        view.dataVoid = true
        view.hasValidData = false
    }

    function readDataFromTheBuffers(seconds) {
        const view = analysis
        view.instantDiameterGraphData.copyFrom(view.instantDiameterData)
        view.instantDiameterGraphData.resizeWithDuration(seconds)
        view.imtGraphData.copyFrom(view.imtData)
        view.imtGraphData.resizeWithDuration(seconds)
        const roi = view.diameterRoi
        if (roi) {
            const rect = entryAt(view.diameterRectsBuffer, seconds)
            if (isEntry(rect)) {
                roi.setRectExt(rect)
                roi.visible = true
            }
            roi.update()
        }
        const line = view.diameterCalibrationLine
        if (line) {
            const record = entryAt(view.diameterCalibrationLinesBuffer, seconds)
            line.visible = true
            Records.applyCalibrationRecord(line, isEntry(record) ? record : view.calibValueTemp)
        }
        if (view.dopplerEnabled) {
            const dopplerRoi = view.dopplerRoi
            if (dopplerRoi) {
                const dopplerRect = entryAt(view.dopplerRectsBuffer, seconds)
                if (isEntry(dopplerRect)) {
                    dopplerRoi.setRectExt(dopplerRect)
                    dopplerRoi.visible = true
                }
                dopplerRoi.update()
            }
            const xRecord = entryAt(view.dopplerX_CalibrationLinesBuffer, seconds)
            Records.applyCalibrationRecord(view.dopplerXCalibrationLine,
                                           isEntry(xRecord) ? xRecord : view.dopplerXCalibValueTemp)
            const yRecord = entryAt(view.dopplerY_CalibrationLinesBuffer, seconds)
            Records.applyCalibrationRecord(view.dopplerYCalibrationLine,
                                           isEntry(yRecord) ? yRecord : view.dopplerYCalibValueTemp)
        }
        const from = Math.max(seconds - view.studyDuration, 0)
        view.hasValidData = view.instantDiameterData.countValidData(from, seconds, true) > 1
                            || view.imtData.countValidData(from, seconds, true) > 1
        view.dataSaved = false
    }

    function refreshPausedFrame() {
        const view = analysis
        const player = view.player
        if (!player)
            return
        const probePanel = view.probePanel
        if (view.isImageFileSource || (view.isVideoFileSource && !player.isPlaying)
                || (view.isGrabberSource && view.recordedVideoLoaded && !player.isPlaying)) {
            player.refreshFrame()
        } else if (view.isProbeSource && probePanel && !probePanel.mediaController.isPlaying()
                   && !view.recordedVideoLoaded) {
            probePanel.refreshFrame()
        }
    }

    // The entry at the frame of `time` (the last one beyond the end), else the nearest present entry,
    // backwards first.
    function entryNear(list, time) {
        const size = list.listSize()
        if (size === 0)
            return noEntry()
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
        return noEntry()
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
        Records.applyCalibrationRecord(line, record)
        if (show)
            line.visible = true
    }

    function setRoisAndCalibrationLines(time) {
        const view = analysis
        restoreRoiAt(view.diameterRoi, view.diameterRectsBuffer, time)
        restoreLineAt(view.diameterCalibrationLine, view.diameterCalibrationLinesBuffer, time, true)
        if (view.dopplerEnabled) {
            restoreRoiAt(view.dopplerRoi, view.dopplerRectsBuffer, time)
            restoreLineAt(view.dopplerXCalibrationLine, view.dopplerX_CalibrationLinesBuffer, time, false)
            restoreLineAt(view.dopplerYCalibrationLine, view.dopplerY_CalibrationLinesBuffer, time, false)
        }
    }

    property Connections engine: Connections {
        target: CAR
        function onDiameterReady(carotidResults) {
            intake.takeDiameterResults(carotidResults)
        }
        function onDopplerReady(dopplerResults) {
            intake.takeDopplerResults(dopplerResults)
        }
    }

    // In the Stiffness and IMT mode a step back, a step forward while nothing is recorded, or a seek,
    // drops what was recorded; a move in review shows the recording at the new position.
    property Connections navigation: Connections {
        target: intake.analysis
        function onPlayerSeeked(seconds) {
            if (intake.analysis.isStiffnessAnalysis() && intake.analysis.isAnalysisMode())
                intake.clearTimer.start()
        }
        function onPlayerSteppedBackward(seconds) {
            if (intake.analysis.isStiffnessAnalysis() && intake.analysis.isAnalysisMode())
                intake.analysis.clearRecordedData()
        }
        function onPlayerSteppedForward(seconds) {
            if (intake.analysis.isStiffnessAnalysis() && intake.analysis.isAnalysisMode()
                    && !intake.analysis.dataCollecting)
                intake.analysis.clearRecordedData()
        }
        function onPlayerPositionChanged(time) {
            if (intake.analysis.isStiffnessAnalysis() && intake.analysis.isReviewMode())
                intake.analysis.readDataFromTheBuffers(time)
        }
    }

    // The texts follow the values a few times a second, not at every frame.
    readonly property Timer displayTimer: Timer {
        objectName: "displayTimer"
        interval: 400
        repeat: true
        running: true
        onTriggered: intake.analysis.refreshDisplay()
    }

    // Results of frames before a seek still arrive after it: the clear comes after them.
    readonly property Timer clearTimer: Timer {
        objectName: "clearTimer"
        interval: 10
        onTriggered: intake.analysis.clearRecordedData()
    }
}
