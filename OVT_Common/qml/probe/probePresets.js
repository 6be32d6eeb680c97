.pragma library

// The probe presets of the live probe panel: which probe settings a preset holds for each probe kind,
// how they are read from and applied to the panel's probe manager, and the built-in default presets of
// the reference models. A preset is a map of string keys; the store keeps it sorted by key, and a
// loaded preset is applied in that ascending order, so "depth" reaches the probe before "pw_baseline",
// and the baseline before the mode change.

const clarius = "Clarius"
const telemed = "Telemed"
const interson = "Interson"
const other = "other"

// Keys without a getter or setter of their own are handled where they are used.
const table = {
    "active_points": { get: "getNumActiveFocusPoints", set: "setNumActiveFocusPoints", kinds: [telemed] },
    "angle": { get: "getAngleValue", set: "setAngleValue", kinds: [telemed, interson] },
    "correction_angle": { get: "getCorrectionAngle", set: "setCorrectionAngle", kinds: [telemed] },
    "depth": { get: "getDepthValue", set: "setDepthValue", kinds: [clarius, telemed, interson] },
    "dynamic": { get: "getDynamicValue", set: "setDynamicValue", kinds: [telemed, interson] },
    "focus": { get: "getFocusPointIndex", set: "setFocusPointIndex", kinds: [telemed, interson] },
    "frame_averaging": { get: "getFrameAveragingValue", set: "setFrameAveragingValue", kinds: [telemed, interson] },
    "frequency": { get: "getFrequencyValue", set: "setFrequencyValue", kinds: [telemed, interson] },
    "gain": { get: "getGainValue", set: "setGainValue", kinds: [telemed, interson] },
    "image_enhancement": { get: "getImageEnhancement", set: "setImageEnhancement", kinds: [telemed],
                           onlyWhile: "getImageEnhancementEnabled" },
    "image_enhancement_enable": { get: "getImageEnhancementEnabled", set: "setImageEnhancementEnabled", kinds: [telemed] },
    "image_resolution": { get: "getImageResolutionIdx", set: "setImageResolution", kinds: [telemed, interson] },
    "invert": { get: "getInvertState", set: "setInvertState", kinds: [telemed] },
    "line_selector_pos": { get: "getLineSelectorPosition", kinds: [telemed] },
    "lines_density": { get: "getLinesDensity", set: "setLinesDensity", kinds: [telemed] },
    "power": { get: "getPowerValue", set: "setPowerValue", kinds: [telemed, interson] },
    "pw_baseline": { get: "getBaseline", set: "setBaseline", kinds: [clarius, telemed] },
    "pw_dynamic": { get: "getPwDynamicValue", set: "setPwDynamicValue", kinds: [telemed] },
    "pw_gain": { get: "getPwGain", set: "setPwGain", kinds: [telemed] },
    "pw_mode": { get: "isPWMode", kinds: [clarius, telemed] },
    "pw_prf": { get: "getPwPrf", set: "setPwPrf", kinds: [telemed] },
    "rejection": { get: "getRejection", set: "setRejection", kinds: [telemed] },
    "scale": { get: "getScaleValue", set: "setScaleValue", kinds: [telemed] },
    "sound_volume": { get: "getSoundVolume", set: "setSoundVolume", kinds: [telemed] },
    "speckle_reduction": { get: "getSpeckleReduction", set: "setSpeckleReduction", kinds: [telemed],
                           onlyWhile: "getSpeckleReductionEnabled" },
    "speckle_reduction_enable": { get: "getSpeckleReductionEnabled", set: "setSpeckleReductionEnabled", kinds: [telemed] },
    "steering_angle": { get: "getPwAngle", set: "setPwAngle", kinds: [telemed] },
    "sweep_speed": { get: "getSweepSpeed", set: "setSweepSpeed", kinds: [telemed] },
    "view_area": { get: "getViewArea", set: "setViewArea", kinds: [telemed] },
    "wall_filter": { get: "getWallFilter", set: "setWallFilter", kinds: [telemed] }
}

// The kinds whose presets hold a "tgc_" entry per TGC point; only the first five are restored.
const tgcKinds = [telemed, interson]
const restoredTgcPoints = 5

function kindOf(isClarius, isTelemed, isInterson) {
    return isClarius ? clarius : (isTelemed ? telemed : (isInterson ? interson : other))
}

function modalityKey(model, studyExtension) {
    return model + "." + studyExtension
}

// The probe's current settings of the kind's keys, with the modality key and the name.
function build(manager, kind, modality, name) {
    const preset = { "modalityType": modality, "preset_name": name }
    for (const key of Object.keys(table)) {
        const entry = table[key]
        if (entry.kinds.indexOf(kind) < 0 || (entry.onlyWhile && !manager[entry.onlyWhile]()))
            continue
        const value = manager[entry.get]()
        preset[key] = key === "line_selector_pos" ? { "x": value.x, "y": value.y, "size": value.size } : value
    }
    if (tgcKinds.indexOf(kind) >= 0) {
        for (let i = 0; i < manager.getNumTgcPoints(); ++i)
            preset["tgc_" + i] = manager.getTgcValue(i)
    }
    return preset
}

// Every known key of the preset, in ascending key order; undefined and null values and keys outside
// the table are passed over, and a setter the probe refuses leaves the rest to be applied.
function apply(manager, preset) {
    const applied = []
    for (const key of Object.keys(preset).sort()) {
        const value = preset[key]
        if (value === undefined || value === null)
            continue
        if (applyOne(manager, key, value))
            applied.push(key)
    }
    return applied
}

function applyOne(manager, key, value) {
    if (key === "pw_mode") {
        const doppler = manager.isPWMode()
        if (value && !doppler)
            manager.setBPWDMode()
        else if (!value && doppler)
            manager.setBMode()
        return true
    }
    if (key === "line_selector_pos") {
        manager.presetLineSelectorPosition(value.x, value.y, value.size)
        return true
    }
    const tgc = /^tgc_(\d)$/.exec(key)
    if (tgc) {
        const point = Number(tgc[1])
        if (point >= restoredTgcPoints)
            return false
        manager.setTgcValue(point, value)
        return true
    }
    const entry = table[key]
    if (!entry || !entry.set || typeof manager[entry.set] !== "function")
        return false
    manager[entry.set](value)
    return true
}

// The built-in default preset of a reference model, `tgcPoints` TGC entries where the model has them;
// null for any other model.
function defaultPreset(model, modality, tgcPoints) {
    let preset = null
    if (model === "Clarius") {
        preset = { "pw_mode": true, "pw_baseline": 50, "depth": 10 }
    } else if (model === "MPRO-L40S") {
        preset = {
            "pw_mode": false, "pw_baseline": 128, "depth": 40, "power": 100, "gain": 100, "dynamic": 72,
            "frequency": 12, "frame_averaging": 5, "active_points": 1, "focus": 0, "lines_density": "Medium",
            "view_area": 100, "angle": 0, "image_resolution": 0, "image_enhancement_enable": true,
            "image_enhancement": 1, "speckle_reduction_enable": true, "speckle_reduction": "Pure View 1",
            "rejection": 64, "sound_volume": 10, "wall_filter": 2, "scale": 4,
            "line_selector_pos": { "x": 127, "y": 50, "size": 5 }, "pw_gain": 100, "pw_prf": 2200,
            "pw_dynamic": 40, "sweep_speed": 2, "steering_angle": 0, "correction_angle": 0, "invert": false
        }
    } else if (model === "Curve5.0MHz") {
        preset = {
            "depth": 120, "power": 50, "gain": 127, "dynamic": 65, "frequency": 5, "frame_averaging": 4,
            "focus": 40, "angle": 0, "image_resolution": 0
        }
    } else {
        return null
    }
    if (model !== "Clarius") {
        for (let i = 0; i < tgcPoints; ++i)
            preset["tgc_" + i] = 50
    }
    preset["modalityType"] = modality
    preset["preset_name"] = "default"
    return preset
}
