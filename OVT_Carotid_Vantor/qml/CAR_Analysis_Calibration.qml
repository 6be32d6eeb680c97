import QtQuick
import "CAR_Analysis_Records.js" as Records

// The calibration lines and regions of the carotid analysis view: taken from a DICOM source, a stored
// study file or the probe's depth, kept with every study file the view makes, held while the work
// area is replaced, and each change handed to the engine and written to the current study file.
QtObject {
    id: calibration

    // The analysis view whose lines and regions are set up.
    required property Item analysis

    readonly property Item setupPanel: analysis.analysisSetupPanel

    // ---- Set-up kept across a change of work area ----

    function saveRoiAndCal() {
        const view = analysis
        view.rectRoiTemp = view.diameterRoi ? view.diameterRoi.getRectExt() : null
        view.rectDopplerRoiTemp = view.dopplerRoi ? view.dopplerRoi.getRectExt() : null
        view.calibValueTemp = Records.calibrationRecord(view.diameterCalibrationLine, null)
        view.dopplerXCalibValueTemp = Records.calibrationRecord(view.dopplerXCalibrationLine, null)
        view.dopplerYCalibValueTemp = Records.calibrationRecord(view.dopplerYCalibrationLine, null)
    }

    // The held regions go to the new work area once; the held calibration records stay, review uses
    // them for frames recorded without one.
    function restoreRoiAndCal() {
        const view = analysis
        const roi = view.diameterRoi
        if (roi && view.rectRoiTemp) {
            roi.setRectExt(view.rectRoiTemp)
            roi.update()
            roi.visible = true
            view.rectRoiTemp = null
            if (view.diameterCalibrationLine)
                view.diameterCalibrationLine.visible = true
            Records.applyCalibrationRecord(view.diameterCalibrationLine, view.calibValueTemp)
        }
        const dopplerRoi = view.dopplerRoi
        if (view.dopplerEnabled && dopplerRoi && view.rectDopplerRoiTemp) {
            dopplerRoi.setRectExt(view.rectDopplerRoiTemp)
            dopplerRoi.update()
            dopplerRoi.visible = true
            view.rectDopplerRoiTemp = null
            Records.applyCalibrationRecord(view.dopplerXCalibrationLine, view.dopplerXCalibValueTemp)
            Records.applyCalibrationRecord(view.dopplerYCalibrationLine, view.dopplerYCalibValueTemp)
        }
    }

    // Every study file the view makes takes the set-up it was made with.
    function initializeCalDataNewStudyFile(file) {
        if (!file)
            return
        const view = analysis
        const line = view.diameterCalibrationLine
        if (line) {
            file.calLineStartPoint = Records.pointFToString(line.getBegin())
            file.calLineEndPoint = Records.pointFToString(line.getEnd())
            file.calLineLength = line.logicalLength
            file.calLineValue = line.value
        }
        file.dopplerEnabled = view.dopplerEnabled
        const xLine = view.dopplerXCalibrationLine
        if (xLine) {
            file.dopplerXStartPoint = Records.pointFToString(xLine.getBegin())
            file.dopplerXEndPoint = Records.pointFToString(xLine.getEnd())
            file.dopplerXLength = xLine.logicalLength
            file.dopplerXValue = xLine.value
        }
        const yLine = view.dopplerYCalibrationLine
        if (yLine) {
            file.dopplerYStartPoint = Records.pointFToString(yLine.getBegin())
            file.dopplerYEndPoint = Records.pointFToString(yLine.getEnd())
            file.dopplerYLength = yLine.logicalLength
            file.dopplerYValue = yLine.value
        }
        if (view.dopplerRoi) {
            file.dopplerRoiPos = Records.pointFToString(view.dopplerRoi.roiPosition)
            file.dopplerRoiSize = Records.pointFToString(view.dopplerRoi.roiSize)
        }
        file.dopplerSensitivity = view.dopplerThreshold
        file.dopplerZeroLine = Records.twoDecimals(view.dopplerZeroLine)
    }

    // ---- Set-up from elsewhere ----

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
        const view = analysis
        const dicom = view.dicom_data
        if (!dicom) {
            view.dicom_data = null
            return
        }
        if (dicom["hasBModeCalibration"] === "TRUE") {
            let x1 = 20
            let y0 = 0
            if (isFilled(dicom["bmode_x0"])) {
                x1 = Number(dicom["bmode_x1"])
                y0 = Number(dicom["bmode_y0"])
            }
            if (isFilled(dicom["bmode_calib"]) && view.diameterCalibrationLine) {
                const value = Number(dicom["bmode_calib"])
                setupPanel.setCalibrationLength(20)
                placeCalibrationLine(view.diameterCalibrationLine, Qt.point(x1 - 10, y0 + 10),
                                     Qt.point(x1 - 10, y0 + 10 + value * 20), value)
            }
        }
        if (dicom["hasDopplerCalibration"] === "TRUE") {
            view.dopplerEnabled = true
            let x0 = 0
            let x1 = view.diameterRoi ? view.diameterRoi.width : 0
            let y1 = 0
            if (isFilled(dicom["doppler_x0"])) {
                x0 = Number(dicom["doppler_x0"])
                x1 = Number(dicom["doppler_x1"])
                y1 = Number(dicom["doppler_y1"])
            }
            if (isFilled(dicom["doppler_calibx"]) && view.dopplerXCalibrationLine) {
                const xValue = Number(dicom["doppler_calibx"])
                setupPanel.setDopplerCalibrationX(2)
                placeCalibrationLine(view.dopplerXCalibrationLine, Qt.point(x0 + 10, y1 - 10),
                                     Qt.point(x0 + 10 + xValue * 2.0, y1 - 10), xValue)
            }
            if (isFilled(dicom["doppler_caliby"]) && view.dopplerYCalibrationLine) {
                const yValue = Number(dicom["doppler_caliby"])
                setupPanel.setDopplerCalibrationY(100)
                placeCalibrationLine(view.dopplerYCalibrationLine, Qt.point(x1 - 10, y1 - 10),
                                     Qt.point(x1 - 10, y1 - 10 - yValue * 100), yValue)
            }
        }
        view.dicom_data = null
    }

    // A reopened stored file brings back the set-up stored with it; a line without both points stays.
    function setFromDB() {
        const view = analysis
        const file = CAR.currentStudyFile
        if (!file)
            return
        const panel = setupPanel
        const lines = [
            { line: view.diameterCalibrationLine, begin: file.calLineStartPoint, end: file.calLineEndPoint,
              value: file.calLineValue, choose: () => panel.setCalibrationLength(file.calLineLength) },
            { line: view.dopplerXCalibrationLine, begin: file.dopplerXStartPoint, end: file.dopplerXEndPoint,
              value: file.dopplerXValue, choose: () => panel.setDopplerCalibrationX(file.dopplerXLength) },
            { line: view.dopplerYCalibrationLine, begin: file.dopplerYStartPoint, end: file.dopplerYEndPoint,
              value: file.dopplerYValue, choose: () => panel.setDopplerCalibrationY(file.dopplerYLength) }
        ]
        for (let i = 0; i < lines.length; ++i) {
            const entry = lines[i]
            if (!isFilled(entry.begin) || !isFilled(entry.end))
                continue
            entry.choose()
            placeCalibrationLine(entry.line, Records.stringToPointF(entry.begin), Records.stringToPointF(entry.end),
                                 entry.value)
        }
        const centre = Records.stringToPointF(file.dopplerRoiPos)
        const size = Records.stringToPointF(file.dopplerRoiSize)
        if (view.dopplerRoi && centre !== undefined && size !== undefined) {
            view.dopplerRoi.setActive()
            view.dopplerRoi.setData(centre, size, 0)
            CAR.dopplerThreshold = file.dopplerSensitivity
            CAR.dopplerZeroLine = file.dopplerZeroLine
        }
        if (file.dopplerEnabled)
            view.dopplerEnabled = true
    }

    // The largest listed length that the imaged depth holds, drawn at the image's right edge from the
    // top of the imaged depth; none below the shortest length.
    function probeCalibrationLength(depth) {
        const lengths = setupPanel.calibrationLengthModel
        let chosen = 0
        for (let i = 0; i < lengths.count; ++i) {
            const length = lengths.get(i).length
            if (length <= depth && length > chosen)
                chosen = length
        }
        return chosen
    }

    function setProbeCalibrationLine() {
        const probePanel = analysis.probePanel
        const line = analysis.diameterCalibrationLine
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
        const listed = setupPanel.setCalibrationLength(length)
        line.logicalLength = length
        line.value = listed ? value : 0
        line.visible = true
    }

    // The probe's depth gives the calibration: at once while scanning, at the next scan while frozen.
    function probeGeometryChanged() {
        if (analysis.probePanel.isScan)
            porbeCalibrationChangeTimer.start()
        else
            analysis.probeCalibrationResetPending = true
    }

    function updateDiameterROIText() {
        const label = analysis.roi_text
        const roi = analysis.diameterRoi
        if (!label || !roi)
            return
        const line = analysis.diameterCalibrationLine
        const value = line ? line.value : 0
        let text = value === 0 ? "(--- x ---)"
                               : "(" + (roi.roiWidth / value).toFixed(2) + "x" + (roi.roiHeight / value).toFixed(2) + ")"
        if (roi.rotationEnabled)
            text += "\n" + "rot " + Number(roi.roiRotation).toFixed(1) + "°"
        label.text = text
        label.rotation = roi.roiRotation
        label.x = roi.roiPosition.x - label.width / 2
        label.y = roi.roiPosition.y - label.height / 2
    }

    // ---- Changes handed on ----

    function returnKeyboardFocus() {
        if (enableKeyboardNavigation && keyboardActive)
            focusManager.focusGroup(focusManager.currentIndex)
    }

    function writeStudyFile(column, value) {
        if (CAR.currentStudyFile)
            CAR.currentStudyFile[column] = value
    }

    function writeLineBegin(column, line) {
        writeStudyFile(column, Records.pointFToString(line.getBegin()))
    }

    function writeLineEnd(column, line) {
        writeStudyFile(column, Records.pointFToString(line.getEnd()))
    }

    // The engine keeps only a pair inside its limits.
    function dopplerCalibrationChanged(line, valueColumn, beginColumn, endColumn) {
        const view = analysis
        view.refreshPausedFrame()
        CAR.dopplerSetCalibration(Qt.point(view.dopplerXCalibrationLine ? view.dopplerXCalibrationLine.value : 0,
                                           view.dopplerYCalibrationLine ? view.dopplerYCalibrationLine.value : 0))
        writeStudyFile(valueColumn, line.value)
        if (line.value === 0) {
            writeStudyFile(beginColumn, "")
            writeStudyFile(endColumn, "")
        }
    }

    // A region dragged in review drops the recording and returns to analysis; one resized only returns.
    function regionDragStarted() {
        if (analysis.isReviewMode()) {
            analysis.clearRecordedData()
            analysis.setAnalysisMode()
        }
    }

    function regionResizeStarted() {
        if (analysis.isReviewMode())
            analysis.setAnalysisMode()
    }

    property Connections engine: Connections {
        target: CAR
        function onDopplerThresholdChanged() {
            calibration.writeStudyFile("dopplerSensitivity", CAR.dopplerThreshold)
        }
        function onDopplerZeroLineChanged() {
            calibration.writeStudyFile("dopplerZeroLine", Records.twoDecimals(CAR.dopplerZeroLine))
        }
    }

    property Connections diameterRoiEvents: Connections {
        target: calibration.analysis.diameterRoi
        ignoreUnknownSignals: true
        function onRoiChanged() { calibration.roiChangeTimer.start() }
        // A single click makes a region of the settings' size, which the engine places on the vessel.
        function onRoiCreated(nullRoi) {
            const view = calibration.analysis
            const roi = view.diameterRoi
            const line = view.diameterCalibrationLine
            if (line && line.valid && nullRoi) {
                const settings = view.currentSettings
                roi.roiSize = Qt.point(settings["bmodeRoiWidth"] * line.value, settings["bmodeRoiHeight"] * line.value)
                CAR.autoSetDiameterROI(roi)
            }
            calibration.returnKeyboardFocus()
        }
        function onDoubleClicked() {
            const line = calibration.analysis.diameterCalibrationLine
            if (line && line.valid) {
                CAR.autoSetDiameterROI(calibration.analysis.diameterRoi)
                calibration.roiChangeTimer.start()
            }
        }
        function onStartDrag() { calibration.regionDragStarted() }
        function onStartResize() { calibration.regionResizeStarted() }
    }

    property Connections diameterLineEvents: Connections {
        target: calibration.analysis.diameterCalibrationLine
        ignoreUnknownSignals: true
        function onValueChanged() { calibration.calibrationChangeTimer.start() }
        function onX1Changed() { calibration.writeLineBegin("calLineStartPoint", calibration.analysis.diameterCalibrationLine) }
        function onY1Changed() { calibration.writeLineBegin("calLineStartPoint", calibration.analysis.diameterCalibrationLine) }
        function onX2Changed() { calibration.writeLineEnd("calLineEndPoint", calibration.analysis.diameterCalibrationLine) }
        function onY2Changed() { calibration.writeLineEnd("calLineEndPoint", calibration.analysis.diameterCalibrationLine) }
        function onLogicalLengthChanged() {
            calibration.writeStudyFile("calLineLength", calibration.analysis.diameterCalibrationLine.logicalLength)
        }
    }

    property Connections dopplerXLineEvents: Connections {
        target: calibration.analysis.dopplerXCalibrationLine
        ignoreUnknownSignals: true
        function onValueChanged() {
            calibration.dopplerCalibrationChanged(calibration.analysis.dopplerXCalibrationLine, "dopplerXValue",
                                                  "dopplerXStartPoint", "dopplerXEndPoint")
        }
        function onX1Changed() { calibration.writeLineBegin("dopplerXStartPoint", calibration.analysis.dopplerXCalibrationLine) }
        function onY1Changed() { calibration.writeLineBegin("dopplerXStartPoint", calibration.analysis.dopplerXCalibrationLine) }
        function onX2Changed() { calibration.writeLineEnd("dopplerXEndPoint", calibration.analysis.dopplerXCalibrationLine) }
        function onY2Changed() { calibration.writeLineEnd("dopplerXEndPoint", calibration.analysis.dopplerXCalibrationLine) }
        function onLogicalLengthChanged() {
            calibration.writeStudyFile("dopplerXLength", calibration.analysis.dopplerXCalibrationLine.logicalLength)
        }
    }

    property Connections dopplerYLineEvents: Connections {
        target: calibration.analysis.dopplerYCalibrationLine
        ignoreUnknownSignals: true
        function onValueChanged() {
            calibration.dopplerCalibrationChanged(calibration.analysis.dopplerYCalibrationLine, "dopplerYValue",
                                                  "dopplerYStartPoint", "dopplerYEndPoint")
        }
        function onX1Changed() { calibration.writeLineBegin("dopplerYStartPoint", calibration.analysis.dopplerYCalibrationLine) }
        function onY1Changed() { calibration.writeLineBegin("dopplerYStartPoint", calibration.analysis.dopplerYCalibrationLine) }
        function onX2Changed() { calibration.writeLineEnd("dopplerYEndPoint", calibration.analysis.dopplerYCalibrationLine) }
        function onY2Changed() { calibration.writeLineEnd("dopplerYEndPoint", calibration.analysis.dopplerYCalibrationLine) }
        function onLogicalLengthChanged() {
            calibration.writeStudyFile("dopplerYLength", calibration.analysis.dopplerYCalibrationLine.logicalLength)
        }
    }

    property Connections dopplerRoiEvents: Connections {
        target: calibration.analysis.dopplerRoi
        ignoreUnknownSignals: true
        function onRoiChanged() {
            const roi = calibration.analysis.dopplerRoi
            calibration.analysis.refreshPausedFrame()
            CAR.dopplerSetRoi(roi)
            roi.testValidity()
            if (!CAR.currentStudyFile)
                return
            if (roi.valid) {
                calibration.writeStudyFile("dopplerRoiPos", Records.pointFToString(roi.roiPosition))
                calibration.writeStudyFile("dopplerRoiSize", Records.pointFToString(roi.roiSize))
            } else {
                calibration.writeStudyFile("dopplerRoiPos", "")
                calibration.writeStudyFile("dopplerRoiSize", "")
                calibration.writeStudyFile("dopplerZeroLine", 0)
            }
        }
        function onRoiCreated(nullRoi) {
            if (calibration.analysis.isReviewMode())
                calibration.analysis.setAnalysisMode()
            calibration.returnKeyboardFocus()
        }
        function onLeftClicked() { CAR.dopplerReinit() }
        function onStartDrag() { calibration.regionDragStarted() }
        function onStartResize() { calibration.regionResizeStarted() }
    }

    property Connections probeEvents: Connections {
        target: calibration.analysis.probePanel
        ignoreUnknownSignals: true
        function onDepthValueChanged() { calibration.probeGeometryChanged() }
        function onVideoResolutionWidthChanged() {
            const panel = calibration.analysis.probePanel
            if (panel.videoResolutionWidth > 0 && panel.videoResolutionHeight > 0)
                calibration.probeGeometryChanged()
        }
        function onIsScanChanged() {
            const view = calibration.analysis
            if (view.probePanel.isScan && view.probeCalibrationResetPending) {
                view.probeCalibrationResetPending = false
                view.setProbeCalibrationLine()
            }
        }
    }

    // A burst of changes (a drag, typed digits) reaches the engine once, 50 ms after its first.
    readonly property Timer roiChangeTimer: Timer {
        objectName: "roiChangeTimer"
        interval: 50
        onTriggered: {
            const view = calibration.analysis
            const roi = view.diameterRoi
            if (!roi)
                return
            view.refreshPausedFrame()
            CAR.setDiameterRoi(roi)
            view.updateDiameterROIText()
            roi.testValidity()
        }
    }

    // Likewise the diameter line's value.
    readonly property Timer calibrationChangeTimer: Timer {
        objectName: "calibrationChangeTimer"
        interval: 50
        onTriggered: {
            const line = calibration.analysis.diameterCalibrationLine
            if (!line)
                return
            calibration.analysis.updateDiameterROIText()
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

    // A new depth and its new image size come together: one line for both.
    readonly property Timer porbeCalibrationChangeTimer: Timer {
        objectName: "porbeCalibrationChangeTimer"
        interval: 50
        onTriggered: {
            if (calibration.analysis.isProbeSource)
                calibration.analysis.setProbeCalibrationLine()
        }
    }
}
