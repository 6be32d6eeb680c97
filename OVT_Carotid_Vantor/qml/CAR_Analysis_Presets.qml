import QtQuick
import ROIs 1.0

// The presets object of the carotid analysis view's preset popup: the set-up written to and applied
// from the preset store under the owner "CAR". Keys not set are written without a value, which
// applying skips; the Plaque mode writes only its calibration group.
QtObject {
    id: presets

    // The analysis view whose set-up is stored.
    required property Item analysis
    // The popup whose list is refreshed.
    property var presetInterface: null

    // The stored mode names, whatever the language of the mode selector.
    readonly property var modeNames: ["Stiffness and IMT", "IMT", "Plaque"]

    function hasValue(value) {
        return value !== undefined && value !== null
    }

    function presetOfTheSetUp(presetName) {
        const view = analysis
        const line = view.diameterCalibrationLine
        const calibrated = !!line && line.value !== 0
        const preset = {
            "preset_name": presetName,
            "modalityType": view.presetModality,
            "analysisMode": modeNames[Math.max(0, view.currentAnalysisMode)],
            "diameterCalibrationLength": calibrated ? line.logicalLength : undefined,
            "diameterCalibrationP0": calibrated ? line.getBegin() : undefined,
            "diameterCalibrationP1": calibrated ? line.getEnd() : undefined
        }
        if (view.isPlaqueAnalysis())
            return preset
        if (view.isStiffnessAnalysis())
            preset["examDuration"] = view.studyDuration
        const roi = view.diameterRoi
        preset["diameterRoi"] = roi && roi.valid ? roi.getRectExt() : undefined
        preset["sensivity"] = view.imtThreshold
        const doppler = view.dopplerEnabled
        const x = view.dopplerXCalibrationLine
        const y = view.dopplerYCalibrationLine
        preset["dopplerEnabled"] = doppler ? true : undefined
        preset["dopplerSensivity"] = doppler ? CAR.dopplerThreshold : undefined
        preset["computeNegative"] = doppler ? view.dopplerShowNegative : undefined
        preset["dopplerXCalibrationLength"] = doppler ? x.logicalLength : undefined
        preset["dopplerXCalibrationP0"] = doppler ? x.getBegin() : undefined
        preset["dopplerXCalibrationP1"] = doppler ? x.getEnd() : undefined
        preset["dopplerYCalibrationLength"] = doppler ? y.logicalLength : undefined
        preset["dopplerYCalibrationP0"] = doppler ? y.getBegin() : undefined
        preset["dopplerYCalibrationP1"] = doppler ? y.getEnd() : undefined
        preset["dopplerRoi"] = doppler ? view.dopplerRoi.getRectExt() : undefined
        preset["dopplerZeroline"] = doppler ? CAR.dopplerResults.zeroLine : undefined
        return preset
    }

    // The threshold properties are whole numbers: they take the clamped value toward zero.
    function clamped(value) {
        return Math.max(0, Math.min(100, value))
    }

    // All or nothing: any missing part leaves the Doppler set-up off.
    function applyDoppler(preset) {
        const view = analysis
        const keys = ["dopplerXCalibrationLength", "dopplerXCalibrationP0", "dopplerXCalibrationP1",
                      "dopplerYCalibrationLength", "dopplerYCalibrationP0", "dopplerYCalibrationP1", "dopplerRoi"]
        if (preset["dopplerEnabled"] !== true || keys.some(key => !hasValue(preset[key]))
                || !("dopplerSensivity" in preset) || !("computeNegative" in preset))
            return
        if (!view.analysisSetupPanel.setDopplerCalibrationX(preset["dopplerXCalibrationLength"])
                || !view.analysisSetupPanel.setDopplerCalibrationY(preset["dopplerYCalibrationLength"]))
            return
        view.dopplerEnabled = true
        view.dopplerXCalibrationLine.setFromPoints(preset["dopplerXCalibrationP0"], preset["dopplerXCalibrationP1"])
        view.dopplerYCalibrationLine.setFromPoints(preset["dopplerYCalibrationP0"], preset["dopplerYCalibrationP1"])
        view.dopplerShowNegative = preset["computeNegative"] === true
        CAR.dopplerThreshold = clamped(preset["dopplerSensivity"])
        const roi = view.dopplerRoi
        roi.setRectExt(preset["dopplerRoi"])
        roi.visible = true
        roi.enabled = true
        roi.testValidity()
        roi.state = AbstractROI.NORMAL
        // The engine counts the zero line's row from the region's top.
        const zeroLine = preset["dopplerZeroline"]
        if (hasValue(zeroLine) && zeroLine.length > 0)
            CAR.dopplerSetZeroLine(zeroLine[0].y + roi.roiHeight / 2 - roi.center().y)
    }

    function applyKey(preset, key, value) {
        const view = analysis
        switch (key) {
        case "analysisMode":
            if (value === modeNames[view.stiffnessMode])
                view.setStiffnessAnalysis()
            else if (value === modeNames[view.imtMode])
                view.setImtAnalysis()
            else
                view.setPlaqueAnalysis()
            break
        case "diameterCalibrationLength":
            if (!hasValue(preset["diameterCalibrationP0"]) || !hasValue(preset["diameterCalibrationP1"])
                    || !view.analysisSetupPanel.setCalibrationLength(value))
                break
            view.diameterCalibrationLine.visible = true
            view.diameterCalibrationLine.setFromPoints(preset["diameterCalibrationP0"], preset["diameterCalibrationP1"])
            break
        case "diameterRoi":
            view.diameterRoi.setRectExt(value)
            view.diameterRoi.visible = !view.isPlaqueAnalysis()
            view.diameterRoi.enabled = true
            view.diameterRoi.state = AbstractROI.NORMAL
            break
        case "dopplerEnabled":
            applyDoppler(preset)
            break
        case "examDuration":
            view.studyDuration = value
            break
        case "sensivity":
            view.imtThreshold = clamped(value)
            break
        }
    }

    function savePresetByName(presetName) {
        return presetManager.savePreset(presetOfTheSetUp(presetName), presetName, "CAR")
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
        // The store's map is in ascending key order: the mode first, the diameter length before its
        // region, Doppler before the duration and the sensitivity.
        for (const key of Object.keys(preset)) {
            if (hasValue(preset[key]))
                applyKey(preset, key, preset[key])
        }
    }

    function updatePresetsList() {
        presetManager.refresh()
        if (!presetInterface)
            return
        presetInterface.presetView.model = presetManager.getModalityPresets(analysis.presetModality)
        presetInterface.presetView.update()
    }
}
