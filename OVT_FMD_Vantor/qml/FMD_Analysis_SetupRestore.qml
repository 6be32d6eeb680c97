import QtQuick
import ROIs 1.0
import "FMD_AnalysisRules.js" as Rules

// How the FMD analysis view brings its calibration lines, regions and phase durations into a known
// state at start: from the set-up kept with a stored media file, the calibration of a DICOM file, the
// live probe's depth, or the document under re-analysis. The lengths each line may take are the setup
// panel's lists. Works on the view's regions, lines and series.
QtObject {
    id: restore

    required property Item analysis
    required property FMD_IntervalsManager intervals
    // The re-analysed document's regions and lines are still to be put on the frame.
    property bool setUpPending: false

    // A line from two stored point texts, its value and the panel's length; false when either text is
    // not set. The length goes first: the points over a length of 1 could lie beyond the line's limits,
    // which would cut the line short.
    function restoreStoredLine(line, value, startText, endText, length, setLength) {
        const p0 = Rules.stringToPointF(startText)
        const p1 = Rules.stringToPointF(endText)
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
        const panel = analysis.vantorSetupPanel
        restoreStoredLine(analysis.diameterCalibrationLine, file.calLineValue, file.calLineStartPoint,
                          file.calLineEndPoint, file.calLineLength, panel.setDiameterCalibrationLength)
        restoreStoredLine(analysis.dopplerXCalibrationLine, file.dopplerXValue, file.dopplerXStartPoint,
                          file.dopplerXEndPoint, file.dopplerXLength, panel.setDopplerCalibrationX)
        restoreStoredLine(analysis.dopplerYCalibrationLine, file.dopplerYValue, file.dopplerYStartPoint,
                          file.dopplerYEndPoint, file.dopplerYLength, panel.setDopplerCalibrationY)
        const centre = Rules.stringToPointF(file.dopplerRoiPos)
        const size = Rules.stringToPointF(file.dopplerRoiSize)
        const dopplerRoi = analysis.dopplerRoi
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
            analysis.dopplerEnabled = true
    }

    function setFromDicom() {
        const dicom = analysis.dicom_data
        if (dicom) {
            const panel = analysis.vantorSetupPanel
            const diameterLine = analysis.diameterCalibrationLine
            if (dicom["hasBModeCalibration"] === "TRUE" && diameterLine) {
                let x1 = 20
                let y0 = 0
                if (Rules.isSet(dicom["bmode_x0"])) {
                    x1 = Number(dicom["bmode_x1"])
                    y0 = Number(dicom["bmode_y0"])
                }
                if (Rules.isSet(dicom["bmode_calib"])) {
                    const value = Number(dicom["bmode_calib"])
                    panel.setDiameterCalibrationLength(20)
                    diameterLine.value = value
                    diameterLine.setFromPoints(Qt.point(x1 - 10, y0 + 10), Qt.point(x1 - 10, y0 + 10 + value * 20))
                }
            }
            if (dicom["hasDopplerCalibration"] === "TRUE") {
                analysis.dopplerEnabled = true
                let x0 = 0
                let x1 = analysis.diameterRoi ? analysis.diameterRoi.width : 0
                let y1 = 0
                if (Rules.isSet(dicom["doppler_x0"])) {
                    x0 = Number(dicom["doppler_x0"])
                    x1 = Number(dicom["doppler_x1"])
                    y1 = Number(dicom["doppler_y1"])
                }
                const xLine = analysis.dopplerXCalibrationLine
                if (Rules.isSet(dicom["doppler_calibx"]) && xLine) {
                    const xValue = Number(dicom["doppler_calibx"])
                    panel.setDopplerCalibrationX(2)
                    xLine.value = xValue
                    xLine.setFromPoints(Qt.point(x0 + 10, y1 - 10), Qt.point(x0 + 10 + xValue * 2, y1 - 10))
                }
                const yLine = analysis.dopplerYCalibrationLine
                if (Rules.isSet(dicom["doppler_caliby"]) && yLine) {
                    const yValue = Number(dicom["doppler_caliby"])
                    panel.setDopplerCalibrationY(100)
                    yLine.value = yValue
                    yLine.setFromPoints(Qt.point(x1 - 10, y1 - 10), Qt.point(x1 - 10, y1 - 10 - yValue * 100))
                }
            }
        }
        analysis.dicom_data = null
    }

    // The largest listed length not above the probe's depth; 0 below the shortest.
    function setProbeCalibrationLine() {
        const probePanel = analysis.probePanel
        const line = analysis.diameterCalibrationLine
        if (!probePanel || !line)
            return
        const depth = probePanel.depthValue
        const panel = analysis.vantorSetupPanel
        const length = Rules.probeCalibrationLength(panel.diameterCalibrationLengths, depth)
        // No listed length: no calibration.
        if (!panel.setDiameterCalibrationLength(length))
            line.logicalLength = length
        const value = probePanel.calibrationValue
        line.value = value
        const x = probePanel.videoResolutionWidth - 10
        const y0 = (probePanel.videoResolutionHeight - probePanel.pwGraphHeight - depth * value) / 2
        const y1 = y0 + length * value
        const p0 = Qt.point(x, y0)
        const p1 = Qt.point(x, y1)
        console.log("p0: ", p0)
        console.log("p1: ", p1)
        line.setFromPoints(p0, p1)
    }

    // False without a document; otherwise the document's set-up waits for restoreReAnalysedSetUp().
    function initReAnalize() {
        const doc = analysis.docToReAnalize
        if (!doc) {
            console.log("initReAnalize: no document to re-analyse")
            return false
        }
        const type = doc.getDocumentType()
        const fmd = type === FMD.documentTypeFMD()
        // Until the video tells its length the player's duration is the phases' total, and a rescale on
        // every change of it would feed back into the total; the video's own length rescales later.
        intervals.videoLengthRescale = false
        if (fmd)
            analysis.setFmdAnalysis()
        else
            analysis.setVasodilatioAnalysis()
        doc.meanDiameterEditing = []
        analysis.player.seekToPlayer(analysis.reAnalizeTime)
        analysis.dopplerEnabled = doc.dopplerEnabled
        intervals.analysisMode = type
        intervals.values = [doc.baselineDuration, fmd ? doc.ischemiaDuration : 0, doc.vasodilationDuration]
        intervals.originalValues = [doc.originalBaselineDuration, fmd ? doc.originalIschemiaDuration : 0,
                                    doc.originalVasodilationDuration]
        intervals.values = intervals.values.slice()
        const originals = intervals.originalValues
        if (originals[0] === 0 && originals[1] === 0 && originals[2] === 0) {
            const current = intervals.values
            intervals.originalValues = current.slice()
            doc.originalBaselineDuration = current[0]
            if (fmd)
                doc.originalIschemiaDuration = current[1]
            doc.originalVasodilationDuration = current[2]
        }
        intervals.videoLengthRescale = true
        analysis.instantDiameterData = doc.instantDiameter
        analysis.meanDiameterData.copyFrom(doc.meanDiameter)
        analysis.shearPosData.copyFrom(doc.shearPositive)
        analysis.shearNegData.copyFrom(doc.shearNegative)
        analysis.velocityPosData.copyFrom(doc.velocityPositive)
        analysis.velocityNegData.copyFrom(doc.velocityNegative)
        analysis.velocityMaxData.copyFrom(doc.velocityMax)
        analysis.velocityMinData.copyFrom(doc.velocityMin)
        analysis.velocityEdData.copyFrom(doc.velocityEd)
        analysis.diameterRects = doc.roisDiameter
        analysis.dopplerRects = doc.roisDoppler
        analysis.diameterPoints = doc.pointsDiameter
        analysis.dopplerPoints = doc.pointsDoppler
        analysis.dopplerPosPeakPoints = doc.posPeakPointsDoppler
        analysis.dopplerNegPeakPoints = doc.negPeakPointsDoppler
        analysis.dopplerEDPeakPoints = doc.edPeakPointsDoppler
        analysis.diameterCalibrationLines = doc.calibrationLines
        analysis.dopplerX_CalibrationLines = doc.dopplerX_CalibrationLines
        analysis.dopplerY_CalibrationLines = doc.dopplerY_CalibrationLines
        analysis.zeroLines = doc.zeroLines
        analysis.updateLines = doc.updateLines
        analysis.meanDiameterPanel.restore()
        setUpPending = true
        return true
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
        const rect = Rules.searchEntry(list, list.frameFromTime(time))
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
        const record = Rules.searchEntry(list, start)
        if (record !== undefined)
            applyCalibrationRecord(line, record)
    }

    // The regions take no geometry outside the frame: the document's set-up waits until the work area
    // spans the frame, which comes after the start-up when the video opens.
    function restoreReAnalysedSetUp() {
        const diameterRoi = analysis.diameterRoi
        if (!setUpPending || !diameterRoi || !(diameterRoi.width > 0 && diameterRoi.height > 0))
            return
        setUpPending = false
        setRoisAndCalibrationLines(analysis.reAnalizeTime)
    }

    function setRoisAndCalibrationLines(time) {
        restoreRegionAt(analysis.diameterRoi, analysis.diameterRects, time)
        const diameterLines = analysis.diameterCalibrationLines
        if (analysis.diameterCalibrationLine && time < diameterLines.actual_length()) {
            const record = Rules.searchEntry(diameterLines, diameterLines.frameFromTime(time))
            if (record !== undefined)
                applyCalibrationRecord(analysis.diameterCalibrationLine, record)
        }
        if (!analysis.dopplerEnabled)
            return
        restoreRegionAt(analysis.dopplerRoi, analysis.dopplerRects, time)
        if (analysis.dopplerY_CalibrationLines.actual_length() > 0) {
            restoreDopplerLineAt(analysis.dopplerXCalibrationLine, analysis.dopplerX_CalibrationLines, time)
            restoreDopplerLineAt(analysis.dopplerYCalibrationLine, analysis.dopplerY_CalibrationLines, time)
        }
    }

    // The size text over the diameter region, centred on it and turned with it.
    function updateDiameterROIText() {
        const text = analysis.roi_text
        const roi = analysis.diameterRoi
        if (!text || !roi)
            return
        const calibration = analysis.diameterCalibrationLine ? analysis.diameterCalibrationLine.value : 0
        text.text = Rules.diameterRoiSizeText(roi.roiSize, calibration)
        const centre = roi.center()
        text.x = centre.x - text.width / 2
        text.y = centre.y - text.height / 2
        text.rotation = roi.roiRotation
    }

    // The work area spans the frame once the diameter region has a size.
    readonly property Connections regionSize: Connections {
        target: restore.analysis.diameterRoi
        function onWidthChanged() { restore.restoreReAnalysedSetUp() }
        function onHeightChanged() { restore.restoreReAnalysedSetUp() }
    }
}
