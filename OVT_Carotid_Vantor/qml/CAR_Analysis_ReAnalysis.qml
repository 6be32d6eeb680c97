import QtQuick
import ROIs 1.0

// A stored carotid document sent back to the analysis view: the view is put in the document's mode
// with its values, overlays and calibration, so that it can be analysed again and saved over itself.
QtObject {
    required property Item analysis

    function start() {
        const doc = analysis.docToReAnalize
        if (!doc) {
            console.log("initReAnalize: no document to re-analyse")
            return false
        }
        const type = doc.getDocumentType()
        if (type === CAR.documentTypeCarotidStiffnessAndIMT())
            stiffnessAndImt(doc)
        else if (type === CAR.documentTypeCarotidIMT())
            imt(doc)
        else if (type === CAR.documentTypeCarotidPlaque())
            plaque(doc)
        else {
            console.log("initReAnalize: not a carotid document:", type)
            return false
        }
        return true
    }

    function showCalibration(length, p1, p2, value) {
        const line = analysis.diameterCalibrationLine
        if (!line)
            return
        line.visible = true
        line.logicalLength = length
        line.setFromPoints(p1, p2)
        line.value = value
    }

    // The view works on copies of the document's series and per-frame lists, and the document takes
    // them only when it is saved (as it drops its IMT cuts then): a re-analysis left unsaved leaves the
    // document, still listed in its study, as it was.
    function stiffnessAndImt(doc) {
        const view = analysis
        view.setStiffnessAnalysis()
        view.player.seekToPlayer(view.reAnalizeTime)
        view.dopplerEnabled = doc.dopplerEnabled
        view.instantDiameterData.copyFrom(doc.instantDiameter)
        view.unfilteredDiameterData.copyFrom(doc.unfilteredDiameter)
        view.imtData.copyFrom(doc.imt)
        view.velocityPosData.copyFrom(doc.velocityPositive)
        view.velocityNegData.copyFrom(doc.velocityNegative)
        view.velocityMaxData.copyFrom(doc.velocityMax)
        view.velocityMinData.copyFrom(doc.velocityMin)
        view.velocityEdData.copyFrom(doc.velocityEd)
        // In the order of the view's `frameLists`, which hold a frame at its own index: the stored
        // entries go back to the frames they were taken from.
        const stored = [doc.roisDiameter, doc.roisDoppler, doc.calibrationLines, doc.dopplerX_CalibrationLines,
                        doc.dopplerY_CalibrationLines, doc.pointsDiameterLI, doc.pointsDiameterMA, doc.centerPoints,
                        doc.pointsDoppler, doc.posPeakPointsDoppler, doc.negPeakPointsDoppler,
                        doc.edPeakPointsDoppler, doc.zeroLines, doc.updateLines]
        const from = doc.frameListsStartTime()
        for (let i = 0; i < stored.length; ++i)
            view.frameLists[i].copyFromAt(stored[i], from)
        view.pulses = doc.pulses
        view.setRoisAndCalibrationLines(view.reAnalizeTime)
        const strip = view.resultsStrip
        if (strip && strip.imtPanel)
            strip.imtPanel.restore()
        if (strip && strip.instantDiameterPanel) {
            strip.instantDiameterPanel.restore()
            strip.instantDiameterPanel.fixIntervals(doc.endTime)
        }
    }

    // The document's Doppler set-up is not loaded: Doppler keeps the view's state.
    function imt(doc) {
        const view = analysis
        view.setImtAnalysis()
        view.instantDiameter = doc.meanDiameter
        view.imt = doc.meanIMT
        view.imtMax = doc.maxIMT
        view.imtMin = doc.minIMT
        view.imtStd = doc.stdDevIMT
        view.refreshDisplay()
        showCalibration(doc.diameter_CalibrationLogicalLength, doc.getDiameterCalibrationLineP1(),
                        doc.getDiameterCalibrationLineP2(), doc.diameter_CalibrationValue)
        const roi = view.diameterRoi
        if (roi) {
            roi.setRectExt(doc.roiDiameter)
            roi.update()
            roi.visible = true
            roi.enabled = true
            roi.state = AbstractROI.NORMAL
            roi.initialized = true
        }
        view.refreshPausedFrame()
    }

    function loadSpline(canvas, name, points, scale, color) {
        const spline = canvas.createSpline()
        if (color !== "")
            spline.color = color
        spline.scaleFactor = scale
        spline.name = name
        spline.setPolygon(points)
        return spline
    }

    // An edit of a border moves the centre line; any edit recomputes the results.
    function plaque(doc) {
        const view = analysis
        view.setPlaqueAnalysis()
        showCalibration(doc.calibrationLogicalLength, doc.getCalibrationLineP1(), doc.getCalibrationLineP2(),
                        doc.calibrationValue)
        const canvas = view.plaqueCanvas
        if (!canvas)
            return
        canvas.reset()
        const scale = 1 / view.mediaPanel.areaScale.xScale
        const border = (spline) => spline.editingDone.connect(() => {
            view.computeCenterLine()
            view.performComputation()
        })
        const computed = (spline) => spline.editingDone.connect(() => view.performComputation())
        if (doc.getBorder0Size() !== 0) {
            canvas.bordo0 = loadSpline(canvas, "border_0", doc.border0, scale, "")
            border(canvas.bordo0)
        }
        if (doc.getBorder1Size() !== 0) {
            canvas.bordo1 = loadSpline(canvas, "border_1", doc.border1, scale, "")
            border(canvas.bordo1)
        }
        if (doc.getCenterLineSize() !== 0) {
            canvas.centerLine = loadSpline(canvas, "centerLine", doc.centerLine, scale, "#AA0000")
            computed(canvas.centerLine)
        }
        const plaques = doc.plaques
        for (let i = 0; i < plaques.length; ++i) {
            const plaque = canvas.loadConstrainedSpline(canvas.bordo0, canvas.bordo1, plaques[i])
            if (!plaque)
                continue
            plaque.scaleFactor = scale
            plaque.name = "plaque_" + canvas.numPlacche
            computed(plaque)
            canvas.numPlacche += 1
        }
        canvas.deselectAll()
        canvas.modified = false
        canvas.editable = true
        view.performComputation()
    }
}
