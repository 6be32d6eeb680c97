import QtQuick
import "FMD_AnalysisRules.js" as Rules

// What the FMD analysis view does when the operator changes the set-up on the frame: each change of a
// region or calibration line reaches the plug-in, a frame that stands still is measured again, and the
// current media file keeps the set-up, so that a later analysis of the same video restores it.
QtObject {
    id: reactions

    required property Item analysis
    // Runs the plug-in's update of the diameter region; started by its moves, not restarted.
    required property Timer roiTimer

    // A region was drawn: the keyboard focus goes back where it was.
    signal regionCreated()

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
            FMD.currentStudyFile[key] = Rules.pointFToString(point)
    }

    function storeLineLength(key, line) {
        if (FMD.currentStudyFile)
            FMD.currentStudyFile[key] = line.logicalLength
    }

    function applyDopplerCalibration() {
        const xLine = analysis.dopplerXCalibrationLine
        const yLine = analysis.dopplerYCalibrationLine
        FMD.dopplerSetCalibration(Qt.point(xLine ? xLine.value : 0, yLine ? yLine.value : 0))
    }

    readonly property Connections diameterRegion: Connections {
        target: reactions.analysis.diameterRoi
        function onRoiChanged() {
            if (!reactions.roiTimer.running)
                reactions.roiTimer.start()
        }
        function onRoiCreated(nullRoi) {
            const view = reactions.analysis
            const line = view.diameterCalibrationLine
            if (line && line.valid && nullRoi) {
                const calibration = line.value
                view.diameterRoi.roiSize = Qt.point(view.currentSettings["bmodeRoiWidth"] * calibration,
                                                    view.currentSettings["bmodeRoiHeight"] * calibration)
                FMD.diameterAutoSetROI(view.diameterRoi)
            }
            reactions.regionCreated()
        }
        function onDoubleClicked() {
            const view = reactions.analysis
            if (view.diameterCalibrationLine && view.diameterCalibrationLine.valid)
                FMD.diameterAutoSetROI(view.diameterRoi)
        }
        function onLeftClicked() { FMD.diameterReinit() }
    }

    readonly property Connections diameterLine: Connections {
        readonly property var line: reactions.analysis.diameterCalibrationLine
        target: line
        function onValueChanged() {
            reactions.analysis.refreshPausedFrame()
            reactions.analysis.updateDiameterROIText()
            FMD.diameterSetCalibration(line.value)
            reactions.storeLineValue(line, "calLineValue", "calLineStartPoint", "calLineEndPoint")
        }
        function onX1Changed() { reactions.storeLinePoint("calLineStartPoint", line.getBegin()) }
        function onY1Changed() { reactions.storeLinePoint("calLineStartPoint", line.getBegin()) }
        function onX2Changed() { reactions.storeLinePoint("calLineEndPoint", line.getEnd()) }
        function onY2Changed() { reactions.storeLinePoint("calLineEndPoint", line.getEnd()) }
        function onLogicalLengthChanged() { reactions.storeLineLength("calLineLength", line) }
    }

    readonly property Connections dopplerRegion: Connections {
        readonly property var roi: reactions.analysis.dopplerRoi
        target: roi
        function onRoiChanged() {
            reactions.analysis.refreshPausedFrame()
            FMD.dopplerSetRoi(roi)
            roi.testValidity()
            const file = FMD.currentStudyFile
            if (!file)
                return
            if (roi.valid) {
                file.dopplerRoiPos = Rules.pointFToString(roi.roiPosition)
                file.dopplerRoiSize = Rules.pointFToString(roi.roiSize)
            } else {
                file.dopplerRoiPos = ""
                file.dopplerRoiSize = ""
                file.dopplerZeroLine = 0
            }
        }
        function onRoiCreated(nullRoi) { reactions.regionCreated() }
        function onLeftClicked() { FMD.dopplerReinit() }
    }

    // An inline component does not see this file's ids: it is handed its owner.
    component DopplerLine: Connections {
        required property QtObject owner
        // "dopplerX" or "dopplerY": the prefix of the media file's fields.
        required property string fields
        required property var line
        target: line
        function onValueChanged() {
            owner.analysis.refreshPausedFrame()
            owner.applyDopplerCalibration()
            owner.storeLineValue(line, fields + "Value", fields + "StartPoint", fields + "EndPoint")
        }
        function onX1Changed() { owner.storeLinePoint(fields + "StartPoint", line.getBegin()) }
        function onY1Changed() { owner.storeLinePoint(fields + "StartPoint", line.getBegin()) }
        function onX2Changed() { owner.storeLinePoint(fields + "EndPoint", line.getEnd()) }
        function onY2Changed() { owner.storeLinePoint(fields + "EndPoint", line.getEnd()) }
        function onLogicalLengthChanged() { owner.storeLineLength(fields + "Length", line) }
    }

    readonly property Connections dopplerXLine: DopplerLine {
        owner: reactions
        fields: "dopplerX"
        line: reactions.analysis.dopplerXCalibrationLine
    }

    readonly property Connections dopplerYLine: DopplerLine {
        owner: reactions
        fields: "dopplerY"
        line: reactions.analysis.dopplerYCalibrationLine
    }

    // The plug-in's Doppler settings, kept with the media file.
    readonly property Connections dopplerSettings: Connections {
        target: FMD
        function onDopplerThresholdChanged() {
            if (FMD.currentStudyFile)
                FMD.currentStudyFile.dopplerSensitivity = FMD.dopplerThreshold
        }
        function onDopplerZeroLineChanged() {
            if (FMD.currentStudyFile)
                FMD.currentStudyFile.dopplerZeroLine = Number(FMD.dopplerZeroLine.toFixed(2))
        }
    }
}
