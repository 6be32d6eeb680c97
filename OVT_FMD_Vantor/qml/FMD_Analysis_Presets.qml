import QtQuick
import ROIs 1.0
import "FMD_AnalysisRules.js" as Rules

// The presets object of the FMD analysis view's preset popup: the examination set-up written to and
// applied from the preset store under the owner "FMD". Keys not set are written without a value, which
// applying skips; "acusticAlert" only for a live source.
QtObject {
    id: presets

    // The analysis view whose set-up is stored.
    required property Item analysis
    required property FMD_IntervalsManager intervals
    // The popup whose list is refreshed.
    property var presetInterface: null

    function presetOfTheSetUp(presetName) {
        const view = analysis
        const line = view.diameterCalibrationLine
        const calibrated = line !== null && line.value !== 0
        const doppler = view.dopplerEnabled
        const preset = {
            "preset_name": presetName,
            "modalityType": view.presetModality,
            "analysisMode": view.analysisModes.get(Math.max(0, view.currentAnalysisMode)).name,
            "baseline": intervals.values[0],
            "ischemia": view.isVasodilationAnalysisMode() ? undefined : intervals.values[1],
            "vasodilation": intervals.values[2],
            "diameterCalibrationLength": calibrated ? line.logicalLength : undefined,
            "diameterCalibrationP0": calibrated ? line.getBegin() : undefined,
            "diameterCalibrationP1": calibrated ? line.getEnd() : undefined,
            "diameterRoi": view.diameterRoi && view.diameterRoi.valid ? view.diameterRoi.getRectExt() : undefined,
            "dopplerEnabled": doppler ? true : undefined,
            "dopplerSensivity": doppler ? FMD.dopplerThreshold : undefined,
            "computeNegative": doppler ? view.dopplerShowNegative : undefined,
            "dopplerXCalibrationLength": doppler ? view.dopplerXCalibrationLine.logicalLength : undefined,
            "dopplerXCalibrationP0": doppler ? view.dopplerXCalibrationLine.getBegin() : undefined,
            "dopplerXCalibrationP1": doppler ? view.dopplerXCalibrationLine.getEnd() : undefined,
            "dopplerYCalibrationLength": doppler ? view.dopplerYCalibrationLine.logicalLength : undefined,
            "dopplerYCalibrationP0": doppler ? view.dopplerYCalibrationLine.getBegin() : undefined,
            "dopplerYCalibrationP1": doppler ? view.dopplerYCalibrationLine.getEnd() : undefined,
            "dopplerRoi": doppler ? view.dopplerRoi.getRectExt() : undefined,
            "dopplerZeroline": doppler ? FMD.dopplerResults["zeroLine"] : undefined
        }
        if (view.isOnlineSource)
            preset["acusticAlert"] = view.enableAcusticAlert
        return preset
    }

    function applyPresetDoppler(preset) {
        const view = analysis
        const keys = ["dopplerXCalibrationLength", "dopplerXCalibrationP0", "dopplerXCalibrationP1",
                      "dopplerYCalibrationLength", "dopplerYCalibrationP0", "dopplerYCalibrationP1", "dopplerRoi"]
        if (preset["dopplerEnabled"] !== true || keys.some(key => !Rules.hasValue(preset[key]))
                || !("dopplerSensivity" in preset) || !("computeNegative" in preset))
            return
        const panel = view.vantorSetupPanel
        if (!panel.setDopplerCalibrationX(preset["dopplerXCalibrationLength"])
                || !panel.setDopplerCalibrationY(preset["dopplerYCalibrationLength"]))
            return
        view.dopplerEnabled = true
        view.dopplerXCalibrationLine.setFromPoints(preset["dopplerXCalibrationP0"], preset["dopplerXCalibrationP1"])
        view.dopplerYCalibrationLine.setFromPoints(preset["dopplerYCalibrationP0"], preset["dopplerYCalibrationP1"])
        view.dopplerShowNegative = preset["computeNegative"]
        FMD.dopplerThreshold = preset["dopplerSensivity"]
        const roi = view.dopplerRoi
        roi.setRectExt(preset["dopplerRoi"])
        roi.visible = true
        roi.enabled = true
        roi.testValidity()
        roi.state = AbstractROI.NORMAL
        const zeroLine = preset["dopplerZeroline"]
        if (zeroLine && zeroLine.length > 0)
            FMD.dopplerSetZeroLine(zeroLine[0].y + roi.roiHeight / 2 - roi.center().y)
    }

    function applyPresetKey(preset, key, value) {
        const view = analysis
        switch (key) {
        case "analysisMode":
            if (value === "FMD")
                view.setFmdAnalysis()
            else
                view.setVasodilatioAnalysis()
            break
        case "baseline": {
            const fmd = view.isFmdAnalysisMode()
            const t0 = preset["baseline"]
            const t1 = fmd ? preset["ischemia"] : 0
            const t2 = preset["vasodilation"]
            if (!t0 || !t2 || (fmd && !t1))
                break
            const values = [t0, t1, t2]
            if (view.isVideoFileSource)
                intervals.rescaleIntervals(values)
            else
                intervals.publish(values)
            break
        }
        case "acusticAlert":
            if (view.isOnlineSource)
                view.enableAcusticAlert = value
            break
        case "dopplerSensivity":
            FMD.dopplerThreshold = Math.max(0, Math.min(100, value))
            break
        case "diameterRoi":
            view.diameterRoi.setRectExt(value)
            view.diameterRoi.visible = true
            view.diameterRoi.enabled = true
            view.diameterRoi.state = AbstractROI.NORMAL
            break
        case "diameterCalibrationLength":
            if (!Rules.hasValue(preset["diameterCalibrationP0"]) || !Rules.hasValue(preset["diameterCalibrationP1"])
                    || !view.vantorSetupPanel.setDiameterCalibrationLength(value))
                break
            view.diameterCalibrationLine.visible = true
            view.diameterCalibrationLine.setFromPoints(preset["diameterCalibrationP0"], preset["diameterCalibrationP1"])
            break
        case "dopplerEnabled":
            applyPresetDoppler(preset)
            break
        }
    }

    function savePresetByName(presetName) {
        return presetManager.savePreset(presetOfTheSetUp(presetName), presetName, "FMD")
    }

    function loadPresetbyName(presetName) {
        const view = analysis
        for (const item of [view.diameterCalibrationLine, view.diameterRoi, view.dopplerXCalibrationLine,
                            view.dopplerYCalibrationLine, view.dopplerRoi]) {
            if (item)
                item.reset()
        }
        view.dopplerEnabled = false
        const preset = presetManager.getModalityPreset(view.presetModality, presetName)
        // The store's map is in ascending key order: the mode before the durations, the diameter
        // length before its region, Doppler before its sensitivity.
        for (const key of Object.keys(preset)) {
            if (Rules.hasValue(preset[key]))
                applyPresetKey(preset, key, preset[key])
        }
    }

    function updatePresetsList() {
        presetManager.refresh()
        presetInterface.presetView.model = presetManager.getModalityPresets(analysis.presetModality)
        presetInterface.presetView.update()
    }
}
