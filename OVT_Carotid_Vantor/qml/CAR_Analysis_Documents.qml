import QtQuick
import OVTCommon 1.0

// Turns what the carotid analysis view shows into a stored document of the current study: a
// StiffnessAndIMT document from the recorded series and lists, an IMT document from the frame on
// screen, a Plaque document from the plaque drawing. It reads the view's members by name. A save
// counts only once both the study and the document are stored; a re-analysed document's former row
// goes only after its new one is stored, so a failed save loses nothing.
QtObject {
    id: documents

    // Why the last save did not happen, for the operator; empty after a save that did.
    property string lastError: ""

    signal saveFailed(string reason)

    function fail(reason) {
        lastError = reason
        saveFailed(reason)
        return false
    }

    // The frame on screen.
    function getCurrentImage() {
        if (isProbePlayerActive())
            return probePanel ? probePanel.storeImage() : null
        return player ? player.getImage() : null
    }

    function frameSize() {
        if (isProbePlayerActive() && probePanel)
            return Qt.size(probePanel.videoResolutionWidth, probePanel.videoResolutionHeight)
        return player ? player.videoResolution : Qt.size(0, 0)
    }

    // The picture of the analysis: the display area with its overlays, grabbed at the frame's own
    // resolution; in the Stiffness and IMT mode cut near a valid diameter region. In the IMT and
    // Plaque modes the document follows.
    function storeAnalysisImage() {
        if (!player)
            return
        const stiffness = isStiffnessAnalysis()
        const frame = frameSize()
        const w0 = frame.width
        const h0 = frame.height
        const store = function(image) {
            const roi = diameterRoi
            if (stiffness && roi && roi.valid) {
                player.storeImage(image, w0, h0, true, roi.roiPosition.x - roi.roiWidth / 2,
                                  roi.roiPosition.y - roi.roiHeight / 2, roi.roiWidth, roi.roiHeight)
            } else {
                player.storeImage(image, w0, h0, false, 0, 0, 0, 0)
            }
            if (!stiffness)
                createAndSaveDocument()
        }
        // The probe's own frame is the picture: nothing to grab.
        if (isProbePlayerActive()) {
            store(getCurrentImage())
            return
        }
        const area = player.mediaContainerArea
        const w1 = (area ? area.width : 0) || 1
        const h1 = (area ? area.height : 0) || 1
        const r0 = (w0 || 1) / w1
        const r1 = (h0 || 1) / h1
        const size = r0 > r1 ? Qt.size(w0, h1 * r0) : Qt.size(w1 * r1, h0)
        if (!area || !area.grabToImage((result) => store(result.image), size)) {
            console.log("storeAnalysisImage: the display area could not be grabbed")
            store(getCurrentImage())
        }
    }

    // Heart-cycle records [foot, peak, end, valid] of the feet in [tstart, tend]; `pulses` alternates
    // foot and peak times. The last cycle is incomplete: it ends at its peak.
    function computeValidPulses(pulses, tstart, tend) {
        const records = []
        if (!pulses || tstart >= tend)
            return records
        const size = Array.isArray(pulses) ? pulses.length : pulses.listSize()
        const at = (i) => Array.isArray(pulses) ? pulses[i] : pulses.at(i)
        let earlier = null
        for (let i = 1; i < size; i += 2) {
            const foot = Number(at(i - 1))
            const peak = Number(at(i))
            if (!(foot >= tstart && foot <= tend))
                continue
            if (earlier)
                records.push([earlier[0], earlier[1], foot, true])
            earlier = [foot, peak]
        }
        if (earlier)
            records.push([earlier[0], earlier[1], earlier[1], true])
        return records
    }

    // The value of the first present calibration record, or the null value when a later one differs
    // from it by more than 0.005 (a difference of 0.005 that the sums' rounding made larger counts as
    // 0.005) or none is present.
    function computeCalibrationValue(doc, calibrationLines) {
        let first = undefined
        const size = calibrationLines ? calibrationLines.listSize() : 0
        for (let i = 0; i < size; ++i) {
            const record = calibrationLines.at(i)
            if (!isEntry(record) || record.value === undefined)
                continue
            if (first === undefined)
                first = record.value
            else if (Math.abs(record.value - first) > 0.005 + 1e-9)
                return doc.nullValue()
        }
        return first === undefined ? doc.nullValue() : first
    }

    function listsOf(doc) {
        return [[doc.roisDiameter, diameterRectsBuffer], [doc.roisDoppler, dopplerRectsBuffer],
                [doc.calibrationLines, diameterCalibrationLinesBuffer],
                [doc.dopplerX_CalibrationLines, dopplerX_CalibrationLinesBuffer],
                [doc.dopplerY_CalibrationLines, dopplerY_CalibrationLinesBuffer],
                [doc.pointsDiameterLI, diameterPointsLIBuffer], [doc.pointsDiameterMA, diameterPointsMABuffer],
                [doc.centerPoints, centerPointsBuffer], [doc.pointsDoppler, dopplerPointsBuffer],
                [doc.posPeakPointsDoppler, dopplerPosPeakPointsBuffer],
                [doc.negPeakPointsDoppler, dopplerNegPeakPointsBuffer],
                [doc.edPeakPointsDoppler, dopplerEDPeakPointsBuffer], [doc.zeroLines, zeroLinesBuffer],
                [doc.updateLines, updateLinesBuffer]]
    }

    function fillStiffnessValues(doc) {
        const endTime = instantDiameterGraphData.actual_length()
        // IMT cuts made in a review belong to the former series, not to this analysis.
        doc.imtEditing = []
        doc.maxDuration = studyDuration
        doc.endTime = endTime
        CAR.postProcDiameter(unfilteredDiameterData, postProcDiameterData, postProcPulses)
        const series = [[doc.instantDiameter, postProcDiameterData], [doc.unfilteredDiameter, unfilteredDiameterData],
                        [doc.imt, imtData], [doc.velocityPositive, velocityPosData],
                        [doc.velocityNegative, velocityNegData], [doc.velocityMax, velocityMaxData],
                        [doc.velocityMin, velocityMinData], [doc.velocityEd, velocityEdData]]
        for (const [own, recorded] of series) {
            own.copyFrom(recorded)
            own.resizeWithDuration(endTime)
        }
        doc.dopplerEnabled = dopplerEnabled
        // The frame lists hold the analysed window, `studyDuration` up to the end time (the review
        // position, which the player stands on, or the last recorded frame of a recording just loaded
        // for review): the reviews read entry i as the frame i after the document's start time. A
        // re-analysis works on copies of the document's lists, so these are always the view's own.
        for (const [own, recorded] of listsOf(doc))
            own.copyFromInterval(recorded, endTime, studyDuration)
        doc.systolicPressure = systolicPressure
        doc.diastolicPressure = diastolicPressure
        doc.picture = player.getStoredImage()
        doc.pulses = computeValidPulses(postProcPulses, 0, endTime)
        doc.computeImplicitValues()
        doc.computeResults()
        doc.calibrationValue = computeCalibrationValue(doc, doc.calibrationLines)
        doc.calibrationValueDopplerX = computeCalibrationValue(doc, doc.dopplerX_CalibrationLines)
        doc.calibrationValueDopplerY = computeCalibrationValue(doc, doc.dopplerY_CalibrationLines)
        doc.pwVelBuffer.copyFrom(pwVelocityBuffer)
        const extra = pwVelocityExtraBuffer.datasize()
        for (let i = 0; i < extra; ++i)
            doc.pwVelBuffer.append(pwVelocityExtraBuffer.valueAtPosition(i))
        doc.pwVelStartTime = pwVelocityStartTime
        doc.pwVelEndTime = pwVelocityEndTime
        return true
    }

    function pointsAt(list, t) {
        const entry = entryAt(list, t)
        return isEntry(entry) ? entry : []
    }

    // False when no centre record is stored for the frame on screen.
    function fillImtValues(doc) {
        const t = isImageFileSource ? 0 : player.realPosition
        const centre = entryAt(centerPointsBuffer, t)
        if (!isEntry(centre))
            return false
        doc.meanDiameter = instantDiameter
        doc.meanIMT = imt
        doc.maxIMT = imtMax
        doc.minIMT = imtMin
        doc.stdDevIMT = imtStd
        if (dopplerEnabled) {
            doc.meanPosVel = velocityPos
            doc.meanNegVel = velocityNeg
            doc.maxVel = maxVelocity
            doc.minVel = minVelocity
            doc.edVel = edVelocity
        }
        doc.dopplerEnabled = dopplerEnabled
        doc.roiDiameter = diameterRoi.getRectExt()
        doc.pointsDiameterLI = pointsAt(diameterPointsLIBuffer, t)
        doc.pointsDiameterMA = pointsAt(diameterPointsMABuffer, t)
        doc.centerPoint0 = centre.point0
        doc.centerPoint1 = centre.point1
        const line = diameterCalibrationLine
        doc.setDiameterCalibrationLine(line.getBegin(), line.getEnd())
        doc.diameter_CalibrationLogicalLength = line.logicalLength
        doc.diameter_CalibrationValue = line.value
        if (dopplerEnabled) {
            doc.roiDoppler = dopplerRoi.getRectExt()
            doc.pointsDoppler = pointsAt(dopplerPointsBuffer, t)
            doc.posPeakPointsDoppler = pointsAt(dopplerPosPeakPointsBuffer, t)
            doc.negPeakPointsDoppler = pointsAt(dopplerNegPeakPointsBuffer, t)
            doc.edPeakPointsDoppler = pointsAt(dopplerEDPeakPointsBuffer, t)
            const xLine = dopplerXCalibrationLine
            doc.dopplerX_CalibrationLineP0 = xLine.getBegin()
            doc.dopplerX_CalibrationLineP1 = xLine.getEnd()
            doc.dopplerX_CalibrationLogicalLength = xLine.logicalLength
            doc.dopplerX_CalibrationValue = xLine.value
            const yLine = dopplerYCalibrationLine
            doc.dopplerY_CalibrationLineP0 = yLine.getBegin()
            doc.dopplerY_CalibrationLineP1 = yLine.getEnd()
            doc.dopplerY_CalibrationLogicalLength = yLine.logicalLength
            doc.dopplerY_CalibrationValue = yLine.value
            doc.zeroline = pointsAt(zeroLinesBuffer, t)
            doc.updateline = pointsAt(updateLinesBuffer, t)
        }
        diameterRoi.modified = false
        return true
    }

    function fillPlaqueValues(doc) {
        if (singleImagePlaquesControls)
            singleImagePlaquesControls.performComputation()
        const line = diameterCalibrationLine
        doc.setCalibrationLine(line.getBegin(), line.getEnd())
        doc.calibrationLogicalLength = line.logicalLength
        doc.calibrationValue = line.value
        const canvas = plaqueCanvas
        if (canvas) {
            if (canvas.bordo0)
                doc.border0 = canvas.bordo0.polygon()
            if (canvas.bordo1)
                doc.border1 = canvas.bordo1.polygon()
            if (canvas.centerLine)
                doc.centerLine = canvas.centerLine.polygon()
            const result = canvas.result
            if (result) {
                doc.minDiam = result.getDiameterMin()
                doc.maxDiam = result.getDiameterMax()
                doc.stenosi = result.getStenosi()
                doc.stenosiCirc = result.getStenosiCirc()
                doc.blackValue = result.getBlackValue()
                doc.whiteValue = result.getWhiteValue()
            }
            doc.plaques = canvas.plaquesData()
            canvas.modified = false
        }
        return true
    }

    function isLinked(doc, file) {
        const files = doc.files
        for (let i = 0; i < files.length; ++i) {
            if (files[i] === file)
                return true
        }
        return false
    }

    function link(doc, file) {
        if (file && !isLinked(doc, file))
            doc.addFile(file)
    }

    // The picture file of an IMT or Plaque document from a video or a live source; null (logged) when
    // it cannot be written.
    function addPictureFile(doc, image) {
        const study = CAR.currentStudy
        frameNumber = frameNumber + 1
        const name = isVideoFileSource && CAR.currentStudyFile ? CAR.currentStudyFile.namePrefix + frameNumber + ".jpg"
                                                              : "grab" + frameNumber + ".jpg"
        const file = study.addStudyFile(name)
        if (!file)
            return null
        initializeCalDataNewStudyFile(file)
        if (!image || !doc.saveImage(image, study.filePath(file.computePath()))) {
            console.log("Error while saving current image")
            study.removeStudyFile(file)
            return null
        }
        return file
    }

    // The row a re-analysed document left when it was stored anew: a stand-in of that id, listed and
    // dropped, makes the study's save delete the row, its links, preview and data file.
    function dropFormerRow(study, formerId) {
        const former = CAR.createPluginStudyDocument(getCurrentDocumentType())
        if (!former)
            return
        former.id = formerId
        study.addDocument(former)
        study.removeDocument(former)
        if (!study.save())
            console.log("createAndSaveDocument: the former row", formerId, "stays until the next save")
        former.destroy()
    }

    // The document of the current mode, filled, stored with the study and tagged; false, with the
    // reason in `lastError`, when nothing was stored.
    function createAndSaveDocument() {
        const study = CAR.currentStudy
        const reAnalysis = reAnalizeMode && !!docToReAnalize
        const doc = reAnalysis ? docToReAnalize : (study ? CAR.createPluginStudyDocument(getCurrentDocumentType()) : null)
        if (!study || !doc) {
            console.log("createAndSaveDocument: no study or no document")
            return fail(qsTr("The document could not be created."))
        }
        const user = authenticationManager.getLoggedUser()
        doc.creator_id = user ? user.id : -1
        doc.last_modifier_id = user ? user.id : -1

        const stiffness = isStiffnessAnalysis()
        const plaque = isPlaqueAnalysis()
        if (isImtAnalysis() && !fillImtValues(doc)) {
            console.log("createAndSaveDocument: no centre line at the frame on screen")
            return fail(qsTr("There is no measurement on the frame shown: let the frame be analysed and save again."))
        }
        if (stiffness)
            fillStiffnessValues(doc)
        else if (plaque)
            fillPlaqueValues(doc)

        const formerId = doc.id
        doc.id = -1
        if (!reAnalysis)
            study.addDocument(doc)
        const undo = function(pictureFile) {
            if (reAnalysis)
                doc.id = formerId
            else
                study.removeDocument(doc)
            if (pictureFile) {
                doc.removeFile(pictureFile)
                study.removeStudyFile(pictureFile)
            }
        }

        let pictureFile = null
        if (stiffness) {
            link(doc, CAR.currentStudyFile)
        } else {
            const image = getCurrentImage()
            doc.picture = image
            if (isImageFileSource) {
                link(doc, CAR.currentStudyFile)
            } else {
                pictureFile = addPictureFile(doc, image)
                if (!pictureFile) {
                    undo(null)
                    return fail(qsTr("Error while saving current image"))
                }
                doc.addFile(pictureFile)
            }
        }

        if (!study.save() || !doc.save()) {
            console.log("createAndSaveDocument: the study or the document could not be stored")
            undo(pictureFile)
            return fail(qsTr("The document could not be saved in the archive."))
        }
        if (reAnalysis && formerId >= 0)
            dropFormerRow(study, formerId)
        tagsManager.saveAssociation(doc.id)
        lastError = ""
        if (!plaque)
            dataSaved = true
        return true
    }
}
